/*
 * Puts a small world of its own around each screen test, on top of the level fixture. Set-up
 * publishes a test-owned goods catalogue through the settings and then builds the event system and
 * canvas; tests add rows, parent screens to the canvas and tap widgets. Tear-down undoes this in
 * reverse, the world first and the base fixture last.
 */
#include "game/screens/screens_test_fixture.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "game/screens/screens_types.h"

namespace Velmont::Stockvale::testing {

ScreensTest::ScreensTest() = default;
ScreensTest::~ScreensTest() = default;

void ScreensTest::RegisterTypes(engine::TypeRegistry& registry) {
    LevelTest::RegisterTypes(registry);
    RegisterScreensTypes(registry);
}

// The base runs first because the settings used here belong to its set-up.
void ScreensTest::SetUp() {
    LevelTest::SetUp();
    _catalogue = engine::Object::New<GoodsItemAssetDatabase>();
    Settings().SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase>(_catalogue.get()));
    _events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Ref<engine::SceneObject> canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    _canvas = canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
}

void ScreensTest::TearDown() {
    // The settings hold only a reference to the catalogue, so it is cleared before the owning
    // pointer frees the object, and the world ends while both still exist.
    EndWorld();
    Settings().SetItemRenderDatabase({});
    _catalogue.reset();
    LevelTest::TearDown();
}

GoodsItem ScreensTest::AddGoodsRow(const std::string& type, std::int32_t unlockLevel) {
    GoodsItemAssetDatabase::GoodsItemInfo row;
    row.SetItem(GoodsItem(type, 1));
    row.SetItemName(type);
    row.SetI(1);
    row.SetRank(1);
    row.SetLevelUnlock(unlockLevel);
    // The list keeps a copy, and nothing checks for duplicates: adding "milk" twice leaves two
    // rows.
    _catalogue->ListGoodsItemDisplayInfo().push_back(row);
    return row.Item();
}

engine::Vector2 ScreensTest::CentreOf(const engine::Component& widget) {
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre whatever the pivot:
    // (100, 200) and (300, 600) give (200, 400). The widget must have a RectTransform.
    const std::array<engine::Vector3, 4> corners = widget.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::Vector2(centre.x, centre.y);
}

void ScreensTest::TapOn(const engine::Component& widget) {
    Tap(CentreOf(widget));
}

} // namespace Velmont::Stockvale::testing
