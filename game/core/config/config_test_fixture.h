#pragma once
// Test fixture of the configuration assets: a fresh world with the engine's and this library's types
// registered (asset types included), a content folder and a data folder of its own, and helpers to
// write content files and to make sprites owned by the test.

#include "engine/assets/sprite.h"
#include "engine/scene/ref.h"
#include "engine/testing/world_fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Velmont::testing {

class ConfigAssetTest : public engine::testing::WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void RegisterTypes(engine::TypeRegistry& registry) override;

    // Writes a file of the content folder under its key.
    void WriteContent(const std::string& key, const std::string& text);
    // A size-only sprite named `name`, owned by the fixture until DestroySprite or the test's end.
    engine::Ref<engine::Sprite> MakeSprite(const std::string& name);
    void DestroySprite(const engine::Ref<engine::Sprite>& sprite);

    const std::filesystem::path& contentRoot() const { return _contentRoot; }

private:
    std::filesystem::path _contentRoot;
    std::vector<std::unique_ptr<engine::Sprite>> _sprites;
};

} // namespace Velmont::testing
