#pragma once
// Test fixture of the screens: the level fixture (an initialised game manager with its save folder
// and settings asset, the checkout station and the level on demand) plus the screens' types, a
// goods catalogue owned by the test, an event system and an overlay canvas of 1080 x 1920 pixels,
// and taps on the centre of a widget's rect.

#include "engine/scene/ref.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/store_day/level/level_test_fixture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velmont::Stockvale::testing {

class ScreensTest : public LevelTest {
protected:
    ScreensTest();
    ~ScreensTest() override;
    void SetUp() override;
    void TearDown() override;
    void RegisterTypes(engine::TypeRegistry& registry) override;

    GoodsItemAssetDatabase& Catalogue() { return *_catalogue; }
    // A catalogue row of quality 1, rank 1 unlocked from the final level `unlockLevel`.
    GoodsItem AddGoodsRow(const std::string& type, std::int32_t unlockLevel = 0);
    engine::Transform& Canvas() { return _canvas->transform(); }
    // Press and release on the centre of the component's rect.
    void TapOn(const engine::Component& widget);
    static engine::Vector2 CentreOf(const engine::Component& widget);

private:
    std::unique_ptr<GoodsItemAssetDatabase> _catalogue;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::EventSystem> _events;
};

} // namespace Velmont::Stockvale::testing
