#pragma once
// ConfigAsset: the base of configuration assets (the original's scriptable objects): records of the
// reflection registry kept as engine objects and read from JSON files of the content by overlay,
// so a key absent from the file keeps the default the constructor gave.
//
//     class GameSettings : public engine::ConfigAsset {
//     public:
//         static void Reflect(engine::TypeBuilder<GameSettings>& type);   // type.Base<engine::ConfigAsset>()...
//     private:
//         int _tutorialMapCount = 5;
//     };
//     engine::Ref<GameSettings> settings = store.Load<GameSettings>("config/game_settings.json");
//
// A derived class is registered (after RegisterAssetTypes) and default-constructible. OnValidate is
// the editor's validation hook: content is authored already validated, so the store does not call
// it; tools and tests do.

#include "engine/reflect/fwd.h"
#include "engine/scene/object.h"

namespace engine {

class ConfigAsset : public Object {
public:
    ConfigAsset() = default;
    ~ConfigAsset() override = default;

    static void Reflect(TypeBuilder<ConfigAsset>& type);

    virtual void OnValidate() {}
};

} // namespace engine
