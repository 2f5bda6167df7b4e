// The shipped content (content/) read as the game reads it: the first ten days open every feature
// gate on a day of their own, each goods of the catalogue has a picture of its own, and the level
// database's random events and the picture tutorials' screens name templates that exist.

#include "app/game_scenes.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/content_root.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/save/player_data.h"
#include "game/screens/tutorials/tutorial_screens_builder.h"
#include "game/store_day/events/game_level_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef TILLSTORM_SHIPPED_CONTENT_DIR
#error "TILLSTORM_SHIPPED_CONTENT_DIR must name the repository's content folder"
#endif

namespace Velmont::Stockvale::App {
namespace {

using engine::Ref;

constexpr int kFirstDays = 10;

class DefaultContentTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterGameTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::ContentRoot::SetPath(TILLSTORM_SHIPPED_CONTENT_DIR);
        engine::AssetStore::ResetForTesting();
        RegisterGameScenes(); // and the random events' templates
        _settings = engine::AssetStore::Main().Load<GameSettings>(kGameSettingsKey);
        ASSERT_TRUE(_settings.IsAlive());
    }
    void TearDown() override {
        engine::AssetStore::ResetForTesting();
        engine::ContentRoot::ResetForTesting();
        WorldFixture::TearDown();
    }

    Ref<GameSettings> _settings;
};

// The first day (1 to 10) on which `open` holds and it held on no day before; 0 when none.
int OpeningDay(const std::function<bool(int)>& open) {
    for (int day = 1; day <= kFirstDays; ++day) {
        if (open(day))
            return open(day - 1) ? 0 : day;
    }
    return 0;
}

TEST_F(DefaultContentTest, EveryFeatureGateOpensWithinTheFirstTenDays) {
    const GameSettings& settings = *_settings;
    // A day's record: the tutorial level rises to the tutorial map count, the player level after it;
    // the day's level is their sum + 1.
    const auto record = [&settings](int day) {
        PlayerData player;
        const int tutorial = std::min(day - 1, static_cast<int>(settings.TutorialMapCount()));
        player.SetTutorialLevel(tutorial);
        player.SetCurrentPlayerLevel(day - 1 - tutorial);
        return player;
    };
    const struct {
        const char* gate;
        std::function<bool(int)> open;
    } gates[] = {
        {"cashier", [&](int day) { return settings.IsCashierUnlocked(day); }},
        {"both bags", [&](int day) { return settings.HasMultipleBags(record(day)); }},
        {"trash can", [&](int day) { return settings.HasTrashCan(record(day)); }},
        {"restocking", [&](int day) { return settings.HasRestockMechanics(record(day)); }},
        {"stage timer", [&](int day) { return settings.HasStageTimer(record(day)); }},
        {"scale", [&](int day) { return settings.IsScaleUnlocked(day); }},
        {"customer satisfaction", [&](int day) { return settings.HasCustomerSatisfaction(record(day)); }},
        {"main menu", [&](int day) { return settings.CanReturnToMainMenu(record(day)); }},
        {"random events", [&](int day) { return settings.AreRandomEventsUnlocked(day); }},
        {"card payments", [&](int day) { return settings.IsCardAllowed(day); }},
    };
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate.gate);
        EXPECT_GE(OpeningDay(gate.open), 2) << "opens on a day of the first ten, after the first";
    }

    // On the events' day there are events to schedule, each a template with its event behaviour.
    const Ref<GameLevelConfigDatabase> levels = settings.GameLevelConfigDatabase();
    ASSERT_TRUE(levels.IsAlive());
    const int eventsDay = OpeningDay([&](int day) { return settings.AreRandomEventsUnlocked(day); });
    int eventsThatDay = 0;
    for (const RandomEventInfo& event : levels->ListRandomEvents()) {
        ASSERT_TRUE(event.Event().IsAlive()) << "a random event names a template that does not exist";
        EXPECT_TRUE(event.Event()->GetComponent<GameLevelEvent>().IsAlive()) << event.Event()->name();
        if (event.StartAtLevel() <= eventsDay)
            ++eventsThatDay;
    }
    EXPECT_GT(eventsThatDay, 0);

    // Every goods can be had within the ten days.
    const Ref<GoodsItemAssetDatabase> catalogue = settings.ItemRenderDatabase();
    ASSERT_TRUE(catalogue.IsAlive());
    for (const auto& goods : catalogue->ListGoodsItemDisplayInfo())
        EXPECT_LE(goods.LevelUnlock(), kFirstDays) << goods.ItemName();
}

TEST_F(DefaultContentTest, EachGoodsHasAPictureOfItsOwn) {
    const Ref<GoodsItemAssetDatabase> catalogue = _settings->ItemRenderDatabase();
    ASSERT_TRUE(catalogue.IsAlive());
    ASSERT_FALSE(catalogue->ListGoodsItemDisplayInfo().empty());
    std::set<std::vector<std::uint8_t>> pictures;
    for (const auto& goods : catalogue->ListGoodsItemDisplayInfo()) {
        SCOPED_TRACE(goods.ItemName());
        const Ref<engine::Sprite> sprite = goods.Sprite();
        ASSERT_TRUE(sprite.IsAlive());
        ASSERT_TRUE(sprite->texture().IsAlive());
        const engine::Texture2D& texture = *sprite->texture();
        ASSERT_TRUE(texture.HasPixelData());
        // The sprite's rect of the atlas, row by row (rows counted from the bottom).
        const engine::Rect r = sprite->rect();
        std::vector<std::uint8_t> pixels;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            const auto row = texture.pixelData().begin() +
                             (static_cast<std::ptrdiff_t>(y) * texture.width() + static_cast<std::ptrdiff_t>(r.x)) * 4;
            pixels.insert(pixels.end(), row, row + static_cast<std::ptrdiff_t>(r.width) * 4);
        }
        EXPECT_GE(r.width, 32.0f) << "a picture, not a colour swatch";
        EXPECT_TRUE(pictures.insert(pixels).second) << "shares its picture with another goods";
    }
}

TEST_F(DefaultContentTest, ThePictureTutorialsNameScreensThatExist) {
    RegisterTutorialScreens(engine::AssetStore::Main());
    ASSERT_FALSE(_settings->ListTutorials().empty());
    for (const TutorialInfo& tutorial : _settings->ListTutorials()) {
        ASSERT_FALSE(tutorial.ListTutorialObject().empty()) << tutorial.Name();
        for (const TutorialAssetReference& screen : tutorial.ListTutorialObject()) {
            SCOPED_TRACE(screen.RuntimeKey());
            EXPECT_TRUE(engine::AssetStore::Main().HasTemplate(screen.RuntimeKey()));
            EXPECT_TRUE(engine::AssetStore::Main().Load<engine::SceneObject>(screen.RuntimeKey()).IsAlive());
        }
    }
}

} // namespace
} // namespace Velmont::Stockvale::App
