#pragma once
// TutorialInfo: one picture tutorial of the game settings: an editor name, the 1-based level whose
// start shows it, its screens in showing order and its identifier, the key of the tutorial queue and
// of the save record's seen list.
//
// Identifiers are compared exactly (letter case included). Validate gives an empty identifier a new
// random one in the lowercase 8-4-4-4-12 form; content is authored already validated.

#include "engine/assets/sprite.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/config/tutorial_asset_reference.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmont::Stockvale {

class TutorialInfo {
public:
    TutorialInfo() = default;

    static void Reflect(engine::TypeBuilder<TutorialInfo>& type);

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::int32_t AtLevel() const noexcept { return _atLevel; }
    void SetAtLevel(std::int32_t level) noexcept { _atLevel = level; }
    // Configured pictures; nothing reads them.
    const std::vector<engine::Ref<engine::Sprite>>& ListTutorialSprites() const noexcept { return _listTutorialSprites; }
    // The screens. Non-const access is for starting their loads, which the references keep.
    std::vector<TutorialAssetReference>& ListTutorialObject() noexcept { return _listTutorialObject; }
    const std::vector<TutorialAssetReference>& ListTutorialObject() const noexcept { return _listTutorialObject; }
    const std::string& GUID() const noexcept { return _guid; }
    void SetGUID(std::string guid) { _guid = std::move(guid); }

    // The editor's validation: an empty identifier gets a new one; an empty name becomes
    // "Tutorial Level <atLevel>" when the level is 0 or more.
    void Validate();

private:
    std::string _name;
    std::int32_t _atLevel = 0;
    std::vector<engine::Ref<engine::Sprite>> _listTutorialSprites;
    std::vector<TutorialAssetReference> _listTutorialObject;
    std::string _guid;
};

} // namespace Velmont::Stockvale
