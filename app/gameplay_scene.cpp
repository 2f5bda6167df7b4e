#include "app/game_scenes.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/screen_builder.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/checkout_station_art.h"

namespace Velmont::Stockvale::App {

namespace {

using engine::Ref;
using engine::SceneObject;

// The overhead panel of a customer: its extra needs as icons, the satisfaction slider and the mood
// face, on a world-space canvas above the customer's head.
void AddCustomerOverhead(const Ref<Customer>& customer) {
    const Ref<SceneObject> overhead = SceneObject::Create("Overhead UI", customer->transform());
    overhead->transform().SetLocalPosition(engine::Vector3(0.0f, 1.4f, 0.0f));
    overhead->AddComponent<engine::RectTransform>();
    const Ref<engine::Canvas> canvas = overhead->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    const Ref<CustomerUI> ui = overhead->AddComponent<CustomerUI>();
    ui->SetParentCustomer(customer);
    ui->SetUIBaseController(ScreenBuilder::Panel(overhead, false));

    const Ref<SceneObject> needs = SceneObject::Create("Needs", overhead->transform());
    needs->AddComponent<engine::RectTransform>();
    ui->SetCustomerNeedsPanel(ScreenBuilder::Panel(needs, false));
    ui->SetUINeedsParent(Ref<engine::Transform>(&needs->transform()));

    const Ref<SceneObject> icon = SceneObject::CreateTemplate("Need");
    icon->AddComponent<engine::RectTransform>();
    const Ref<CustomerNeedsUI> iconUI = icon->AddComponent<CustomerNeedsUI>();
    iconUI->SetItemImage(icon->AddComponent<engine::Image>());
    const Ref<SceneObject> missing = SceneObject::Create("Missing", icon->transform());
    missing->AddComponent<engine::RectTransform>();
    missing->AddComponent<engine::Image>();
    iconUI->SetMissingIcon(Ref<engine::Transform>(&missing->transform()));
    ui->SetCustomerNeedsUITemplate(iconUI);

    const Ref<SceneObject> satisfaction = SceneObject::Create("Satisfaction", overhead->transform());
    satisfaction->AddComponent<engine::RectTransform>();
    ScreenBuilder::Panel(satisfaction, false);
    ui->SetSliderCustomerSatisfaction(satisfaction->AddComponent<engine::Slider>());
}

} // namespace

void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    const CheckoutStation station = BuildCheckoutStation();
    const StoreDayLevel level = BuildStoreDayLevel(station);
    AddCheckoutStationArt(station);
    for (const Ref<Customer>& customer : level.level->ListCustomerTemplates()) {
        AddCustomerArt(customer);
        AddCustomerOverhead(customer);
    }

    engine::Transform& column = AddScreenCanvas();
    const GameplayHud hud = BuildGameplayHud(column);
    BuildLoadingPanel(column);
    // The HUD's change, card and management panels lock play while shown.
    station.itemMover->SetGameplayUI(hud.hud);
}

} // namespace Velmont::Stockvale::App
