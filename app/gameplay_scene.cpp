/*
 * Builds the scene of a store day. The checkout station comes first because the level is built
 * from it, and the level then supplies the cashier and the customer templates that get their art
 * and overhead panels. The fire spots and extinguisher stand in the world, while the HUD, hint
 * runner and loading panel share one screen column. The last step links the two halves by giving
 * the HUD to the station's item mover.
 */
#include "app/game_scenes.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/slider.h"
#include "foundation/graphics/sprite_swapper.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/screen_builder.h"
#include "game/screens/tutorials/hint_layout_builder.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/fire_event.h"
#include "game/store_day/events/map_object.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/checkout_station_art.h"

namespace Velmont::Stockvale::App {

namespace {

using engine::Ref;
using engine::SceneObject;

// The overhead panel of a customer: its extra needs as icons, the satisfaction slider and the mood
// face, on a world-space canvas above the customer's head (sizes in world units).
void AddCustomerOverhead(const Ref<Customer>& customer) {
    using engine::Rect;
    // A child of the customer, so the panel follows wherever the customer walks and the offset
    // below is local to it.
    const Ref<SceneObject> overhead = SceneObject::Create("Overhead UI", customer->transform());
    // Beside the customer, so it stays in view at the counter.
    overhead->transform().SetLocalPosition(engine::Vector3(1.4f, 0.2f, 0.0f));
    overhead->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1.6f, 1.2f));
    const Ref<engine::Canvas> canvas = overhead->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    const Ref<CustomerUI> ui = overhead->AddComponent<CustomerUI>();
    ui->SetParentCustomer(customer);
    ui->SetUIBaseController(ScreenBuilder::Panel(overhead, false));

    // The three areas share the 1.6 by 1.2 panel: the needs strip spans 0.7 to 1.2 of its height,
    // the slider takes 0 to 1.1 of its width and the face 1.2 to 1.6. Resizing the panel means
    // reworking these numbers too.
    const Ref<SceneObject> needs = ScreenBuilder::Area(overhead->transform(), "Needs", Rect(0.0f, 0.7f, 1.6f, 0.5f));
    ui->SetCustomerNeedsPanel(ScreenBuilder::Panel(needs, false));
    ui->SetUINeedsParent(Ref<engine::Transform>(&needs->transform()));

    // A template rather than a live object: it is the pattern for a need's icon, with the red
    // missing mark as its child.
    const Ref<SceneObject> icon = SceneObject::CreateTemplate("Need");
    icon->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(0.45f, 0.45f));
    const Ref<CustomerNeedsUI> iconUI = icon->AddComponent<CustomerNeedsUI>();
    iconUI->SetItemImage(icon->AddComponent<engine::Image>());
    const Ref<SceneObject> missing = SceneObject::Create("Missing", icon->transform());
    missing->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(0.2f, 0.2f));
    missing->AddComponent<engine::Image>()->SetColor(engine::Color(0.9f, 0.2f, 0.2f, 1.0f));
    iconUI->SetMissingIcon(Ref<engine::Transform>(&missing->transform()));
    ui->SetCustomerNeedsUITemplate(iconUI);

    const Ref<engine::Slider> satisfaction =
        ScreenBuilder::Slider(overhead->transform(), "Satisfaction", Rect(0.0f, 0.1f, 1.1f, 0.2f));
    // The slider gets a panel of its own, apart from those of the overhead and the needs strip.
    ScreenBuilder::Panel(Ref<SceneObject>(&satisfaction->sceneObject()), false);
    ui->SetSliderCustomerSatisfaction(satisfaction);

    // The mood face: a picture by mood (no mood shows the happy one).
    const Ref<SceneObject> mood =
        ScreenBuilder::Area(overhead->transform(), "Mood", Rect(1.2f, 0.0f, 0.4f, 0.4f), true);
    const Ref<Kestrov::Utilities::Ui::SpriteSwapper> faces =
        mood->AddComponent<Kestrov::Utilities::Ui::SpriteSwapper>();
    // This looks the Image up and does not add one, so it must already be on the object from the
    // Area call above.
    faces->targetGraphic = mood->GetComponent<engine::Image>();
    // The pictures the catalogue's mood rows name (the catalogue itself loads after the scene is built).
    engine::AssetStore& store = engine::AssetStore::Main();
    const Ref<engine::Sprite> happy = store.Load<engine::Sprite>("sprites/moods/happy.sprite.json");
    // The order is the rule here: entries 0 and 1 are both the happy face and entry 2 is the sad
    // one.
    faces->SpriteList() = {happy, happy, store.Load<engine::Sprite>("sprites/moods/sad.sprite.json")};
    ui->SetEmoSprites(faces);
}

// The fire event's pieces at the counter: the spots where fires break out and the extinguisher.
void AddFireEventPieces() {
    // World positions, one spot object for each entry, so a new row is enough to add a spot.
    const engine::Vector3 spots[] = {{-5.0f, -2.0f, 0.0f}, {3.0f, -2.2f, 0.0f}, {5.5f, 0.8f, 0.0f}};
    for (const engine::Vector3& at : spots) {
        const Ref<SceneObject> spot = SceneObject::Create("Fire Spot");
        spot->transform().SetPosition(at);
        const Ref<MapObject> point = spot->AddComponent<MapObject>();
        point->SetEvents(SupportEvents::Fire);
        point->SetIsInPlayArea(true);
    }
    // Placed at x -6.2, just left of the leftmost fire spot at x -5.
    const Ref<DraggableFireExtinguisher> extinguisher = BuildFireExtinguisher(engine::Vector3(-6.2f, 1.2f, 0.0f));
    AddPlaceholderArt(extinguisher->transform(), "extinguisher", engine::Vector2(0.5f, 0.8f), 0);
}

} // namespace

// The order of the calls carries the dependencies: station before level, level before the
// cashier's and customers' art, column before the screens. The scene argument is not needed, as
// objects are created without naming a scene.
void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    const CheckoutStation station = BuildCheckoutStation();
    const StoreDayLevel level = BuildStoreDayLevel(station);
    AddCheckoutStationArt(station);
    AddCashRegisterArt(level.cashier);
    // Works on the level's templates, so the art and overhead are set up once per template.
    for (const Ref<Customer>& customer : level.level->ListCustomerTemplates()) {
        AddCustomerArt(customer);
        AddCustomerOverhead(customer);
    }

    AddFireEventPieces();
    // The column is the common parent of the three screen builders below.
    engine::Transform& column = AddScreenCanvas();
    const GameplayHud hud = BuildGameplayHud(column);
    BuildHintRunner(column);
    BuildLoadingPanel(column);
    // The HUD's change, card and management panels lock play while shown.
    station.itemMover->SetGameplayUI(hud.hud);
}

} // namespace Velmont::Stockvale::App
