/*
 * Gives config tests their own content root and data folder and owns the sprites they use. SetUp
 * points the engine's global paths at folders below dataFolder(), and WriteContent then fills the
 * content root. MakeSprite keeps each sprite in _sprites and hands out a reference, which stays
 * alive until DestroySprite or TearDown.
 */
#include "game/core/config/config_test_fixture.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/content_root.h"
#include "engine/base/file_io.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/reflect/type_registry.h"
#include "engine/services/data_folder.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/game_core_types.h"

#include <algorithm>

namespace Velmont::testing {

void ConfigAssetTest::SetUp() {
    WorldFixture::SetUp();
    _contentRoot = dataFolder() / "content";
    engine::CreateDirectories(_contentRoot);
    engine::ContentRoot::SetPath(_contentRoot);
    engine::DataFolder::SetPathForTesting(dataFolder() / "data");
}

void ConfigAssetTest::TearDown() {
    // Sprites and global state go before the base tears down its world, the reverse of SetUp.
    // Without the resets, the next test would inherit this one's paths and assets.
    _sprites.clear();
    engine::AssetStore::ResetForTesting();
    engine::ContentRoot::ResetForTesting();
    engine::DataFolder::ResetForTesting();
    WorldFixture::TearDown();
}

void ConfigAssetTest::RegisterTypes(engine::TypeRegistry& registry) {
    WorldFixture::RegisterTypes(registry);
    Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
    RegisterGameCoreTypes(registry);
}

void ConfigAssetTest::WriteContent(const std::string& key, const std::string& text) {
    const std::filesystem::path path = _contentRoot / key;
    // A key may contain folders: "a/b.json" needs "a" to exist before the write.
    engine::CreateDirectories(path.parent_path());
    engine::WriteWholeFileAtomic(path, text);
}

engine::Ref<engine::Sprite> ConfigAssetTest::MakeSprite(const std::string& name) {
    _sprites.push_back(engine::Sprite::Create({}, engine::Rect(0.0f, 0.0f, 4.0f, 4.0f), engine::Vector2(0.5f, 0.5f),
                                              engine::Sprite::kDefaultPixelsPerUnit, name));
    // The vector holds owning pointers, so its growth moves the pointers and not the sprites, and
    // earlier references stay valid.
    return engine::Ref<engine::Sprite>(_sprites.back().get());
}

void ConfigAssetTest::DestroySprite(const engine::Ref<engine::Sprite>& sprite) {
    // Erasing the owner destroys the sprite, which lets a test see a dead reference. A reference
    // to a sprite not held here matches nothing.
    std::erase_if(_sprites, [&](const std::unique_ptr<engine::Sprite>& owned) { return owned.get() == sprite.TryGet(); });
}

} // namespace Velmont::testing
