#include "game/store_day/minigames/mini_game_templates.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/goods_item.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/events/fire_event.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/standalone_mini_game_event.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/checkout_station_art.h"

#include <cmath>
#include <map>

namespace Velmont::Stockvale {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Ref<engine::RectTransform> AddRect(SceneObject& object, const Vector2& position, const Vector2& size) {
    const Ref<engine::RectTransform> rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vector2::zero);
    rect->SetAnchorMax(Vector2::zero);
    rect->SetPivot(Vector2::zero);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A visual that takes no pointer.
Ref<engine::Image> AddVisual(engine::Transform& parent, const std::string& name) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    const Ref<engine::Image> image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

void AddTriggerBox(SceneObject& object, float size) {
    const Ref<engine::BoxCollider2D> box = object.AddComponent<engine::BoxCollider2D>();
    box->SetSize(Vector2(size, size));
    box->SetIsTrigger(true);
}

Ref<engine::Rigidbody2D> AddKinematicBody(SceneObject& object) {
    const Ref<engine::Rigidbody2D> body = object.AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return body;
}

const std::map<char, engine::Color>& TerminalColours() {
    static const std::map<char, engine::Color> colours = {{'R', engine::Color(0.9f, 0.2f, 0.2f, 1.0f)},
                                                          {'G', engine::Color(0.2f, 0.8f, 0.3f, 1.0f)},
                                                          {'B', engine::Color(0.2f, 0.4f, 0.9f, 1.0f)},
                                                          {'Y', engine::Color(0.95f, 0.85f, 0.2f, 1.0f)}};
    return colours;
}

// The puzzle's own screen overlay, taking the UI's pointer events. With `column`, it lays out the
// screens' 1080 x 1920 portrait layout in a column the window's height holds (as the Gameplay
// scene's screens do), and the column is returned.
engine::Transform& AddOverlayCanvas(SceneObject& root, bool column = false) {
    const Ref<SceneObject> canvas = SceneObject::Create("Puzzle Canvas", root.transform());
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(10);
    canvas->AddComponent<engine::GraphicRaycaster>();
    if (!column)
        return canvas->transform();
    const Ref<engine::CanvasScaler> scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(MiniGameContent::kLayoutSize);
    scaler->SetMatchWidthOrHeight(1.0f);
    const Ref<SceneObject> screens = SceneObject::Create("Column", canvas->transform());
    const Ref<engine::RectTransform> rect = screens->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vector2(0.5f, 0.5f));
    rect->SetAnchorMax(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(MiniGameContent::kLayoutSize);
    return screens->transform();
}

// A rect of the layout filling its parent.
void FillParent(SceneObject& object) {
    const Ref<engine::RectTransform> rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vector2::zero);
    rect->SetAnchorMax(Vector2::one);
    rect->SetSizeDelta(Vector2::zero);
}

// A rect of `size` centred on `centre` (from the parent's lower-left), turned by `degrees` about
// its centre.
Ref<engine::RectTransform> AddCentredRect(SceneObject& object, const Vector2& centre, const Vector2& size,
                                          float degrees = 0.0f) {
    const Ref<engine::RectTransform> rect = AddRect(object, centre, size);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(centre);
    rect->SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees));
    return rect;
}

// A picture of the placeholder art (white where the content has none, so it still shows).
Ref<engine::Image> AddPicture(engine::Transform& parent, const std::string& name, const std::string& art,
                              const engine::Rect& pixels) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    AddRect(*object, Vector2(pixels.x, pixels.y), Vector2(pixels.width, pixels.height));
    const Ref<engine::Image> image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(PlaceholderSprite(art));
    return image;
}

Ref<engine::Text> AddCaption(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                             const std::string& caption) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    AddRect(*object, Vector2(pixels.x, pixels.y), Vector2(pixels.width, pixels.height));
    const Ref<engine::Text> text = object->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    text->SetFontSize(pixels.height * 0.5f);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color(0.1f, 0.1f, 0.12f, 1.0f));
    text->SetText(caption);
    return text;
}

// A panel that a hidden state takes out of sight and out of the pointer's way.
Ref<UIBase> AddFadingPanel(SceneObject& object, bool shown) {
    const Ref<engine::CanvasGroup> group = object.AddComponent<engine::CanvasGroup>();
    const Ref<UIBase> panel = object.AddComponent<UIBase>();
    panel->SetCanvasGroupController(group);
    panel->SetFadeAlphaSpeed(-1.0f); // snaps
    panel->SetIsShown(shown);
    group->SetAlpha(shown ? 1.0f : 0.0f);
    return panel;
}

// The trigger button and the puzzle panel of a mini-game event; the puzzle goes under the panel.
template <class Event>
void AddEventPanels(SceneObject& root, Event& event, engine::Transform* panelParent = nullptr) {
    // The trigger stands at the machine it belongs to, in the world.
    const Ref<SceneObject> trigger = SceneObject::Create("Trigger", root.transform());
    event.SetTriggerUI(trigger->AddComponent<UIBase>());
    event.SetClickablePosition(Ref<engine::Transform>(trigger->transform()));
    const Ref<SceneObject> panel =
        SceneObject::Create("Mini Game Panel", panelParent != nullptr ? *panelParent : root.transform());
    panel->AddComponent<engine::RectTransform>();
    event.SetMiniGameUIParent(panel->AddComponent<UIBase>());
    event.SetGameplayUIParent(Ref<engine::Transform>(panel->transform()));
    const Ref<SceneObject> done =
        SceneObject::Create("Done Panel", panelParent != nullptr ? *panelParent : root.transform());
    done->AddComponent<engine::RectTransform>();
    event.SetDoneUI(done->AddComponent<UIBase>());
}

} // namespace

namespace MiniGameContent {

const std::vector<std::string>& WiringLayout() {
    static const std::vector<std::string> layout = {
        "R...G", "..B..", ".....", ".Y.B.", "R.Y.G",
    };
    return layout;
}

const std::vector<std::string>& EasyWiringLayout() {
    static const std::vector<std::string> layout = {
        "R...R", ".....", ".....", ".....", "B...B",
    };
    return layout;
}

} // namespace MiniGameContent

Ref<UIRepairScalePuzzle> BuildRepairScalePuzzleTemplate() {
    namespace D = MiniGameContent::Dial;
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Repair Scale Puzzle");
    AddRect(*root, Vector2::zero, MiniGameContent::kLayoutSize);
    const Ref<UIRepairScalePuzzle> dial = root->AddComponent<UIRepairScalePuzzle>();
    AddPicture(root->transform(), "Card", "dial_card", D::kCard);
    AddCaption(root->transform(), "Title", D::kTitle, "Tap when the needle is on green");
    // Each arc turns about the dial's centre; its picture covers the 10 degrees below its left edge.
    const float half = D::kArcDegrees * 0.5f * 3.14159265f / 180.0f;
    const Vector2 arcCentre(D::kArcRadius * std::sin(half), D::kArcRadius * std::cos(half));
    for (int i = 0; i < 12; ++i) {
        const Ref<SceneObject> arc = SceneObject::Create("Arc " + std::to_string(i), root->transform());
        AddRect(*arc, D::kCentre, Vector2::zero);
        const Ref<UIArcRadial> radial = arc->AddComponent<UIArcRadial>();
        const Ref<SceneObject> highlight = SceneObject::Create("Highlight", arc->transform());
        AddCentredRect(*highlight, arcCentre, D::kArcSize, -D::kArcDegrees * 0.5f);
        const Ref<engine::Image> image = highlight->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        image->SetSprite(PlaceholderSprite("dial_arc"));
        radial->highlightVisualIMG = image;
        radial->normalColor = engine::Color(0.82f, 0.84f, 0.88f, 1.0f);
        radial->safeZoneColor = D::kSafeColour;
        radial->deadZoneColor = D::kDangerColour;
        radial->highlightColor = engine::Color(1.0f, 1.0f, 0.6f, 1.0f);
        dial->UiArcRadials().push_back(radial);
    }
    const Ref<SceneObject> pointer = SceneObject::Create("Pointer", root->transform());
    AddRect(*pointer, D::kCentre, Vector2::zero);
    const Ref<SceneObject> needle = SceneObject::Create("Needle", pointer->transform());
    const Ref<engine::RectTransform> needleRect = AddRect(*needle, Vector2::zero, D::kNeedleSize);
    needleRect->SetPivot(Vector2(0.5f, 0.0f));
    needleRect->SetAnchoredPosition(Vector2::zero);
    const Ref<engine::Image> needleImage = needle->AddComponent<engine::Image>();
    needleImage->SetRaycastTarget(false);
    needleImage->SetSprite(PlaceholderSprite("dial_needle"));
    needleImage->SetColor(D::kNeedleColour);
    dial->Pointer = Ref<engine::Transform>(pointer->transform());
    AddPicture(root->transform(), "Hub", "dial_hub",
               engine::Rect(D::kCentre.x - 60.0f, D::kCentre.y - 60.0f, 120.0f, 120.0f));
    dial->SetTextProgress(AddCaption(root->transform(), "Progress", D::kProgress, "0/0"));
    dial->SetPointerSpeed(MiniGameContent::kDialPointerSpeed);
    return dial;
}

Ref<UIElectronicPuzzle> BuildElectronicPuzzleTemplate(const std::vector<std::string>& layout) {
    const float cell = MiniGameContent::kWiringCellSize;
    const int rows = static_cast<int>(layout.size());
    const int columns = rows > 0 ? static_cast<int>(layout.front().size()) : 0;
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Electronic Puzzle");
    AddRect(*root, Vector2::zero, Vector2(cell * static_cast<float>(columns), cell * static_cast<float>(rows)));
    root->AddComponent<engine::Image>(); // a release anywhere on the grid reaches the puzzle
    const Ref<UIElectronicPuzzle> puzzle = root->AddComponent<UIElectronicPuzzle>();
    puzzle->rows = rows;
    puzzle->columns = columns;
    puzzle->gridParent = Ref<engine::Transform>(root->transform());
    std::map<char, bool> used;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Ref<SceneObject> object =
                SceneObject::Create("Cell " + std::to_string(r) + "," + std::to_string(c), root->transform());
            AddRect(*object, Vector2(cell * static_cast<float>(c), cell * static_cast<float>(rows - 1 - r)),
                    Vector2(cell, cell));
            object->AddComponent<engine::Image>();
            const Ref<UIElectronicCell> wire = object->AddComponent<UIElectronicCell>();
            wire->hoverVisual = SceneObject::Create("Hover", object->transform());
            wire->connectedVisual = AddVisual(object->transform(), "Connected");
            wire->completedVisual = AddVisual(object->transform(), "Completed");
            for (int d = 0; d < 4; ++d)
                wire->wireConnectedVisuals[static_cast<std::size_t>(d)] =
                    AddVisual(object->transform(), "Wire " + std::to_string(d));
            const char mark = layout[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const auto colour = TerminalColours().find(mark);
            if (colour != TerminalColours().end()) {
                wire->electronicCellType = ElectronicCellType::Circuit;
                wire->circuitColorID = colour->second;
                used[mark] = true;
            }
            puzzle->uiElectronicCells.push_back(wire);
        }
    }
    for (const auto& [mark, _] : used) {
        const Ref<SceneObject> lamp = SceneObject::Create(std::string("Lamp ") + mark, root->transform());
        lamp->AddComponent<UIElectronicLight>()->SetCircuitColorID(TerminalColours().at(mark));
    }
    return puzzle;
}

Ref<SortGameLevel> BuildSortGameTemplate() {
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Sort Board");
    const Ref<SortGameLevel> board = root->AddComponent<SortGameLevel>();

    const Ref<SceneObject> itemObject = SceneObject::CreateTemplate("Sort Item");
    const Ref<engine::Rigidbody2D> body = AddKinematicBody(*itemObject);
    AddTriggerBox(*itemObject, 0.4f);
    const Ref<Draggable_SortItem> itemTemplate = itemObject->AddComponent<Draggable_SortItem>();
    itemTemplate->SetRigidBody2DComponent(body);

    const GoodsItem bread("bread", 1);
    const GoodsItem milk("milk", 1);
    const std::vector<std::vector<GoodsItem>> shelves = {{bread, milk, bread}, {milk, bread, milk}, {}};
    for (std::size_t s = 0; s < shelves.size(); ++s) {
        const Ref<SceneObject> shelfObject = SceneObject::Create("Shelf " + std::to_string(s), root->transform());
        shelfObject->transform().SetLocalPosition(Vector3(0.0f, -1.5f * static_cast<float>(s), 0.0f));
        const Ref<SortGame_SlotCollection> shelf = shelfObject->AddComponent<SortGame_SlotCollection>();
        for (int i = 0; i < 3; ++i) {
            const Ref<SceneObject> slot = SceneObject::Create("Slot " + std::to_string(i), shelfObject->transform());
            slot->transform().SetLocalPosition(Vector3(static_cast<float>(i - 1), 0.0f, 0.0f));
            AddTriggerBox(*slot, 0.8f);
            shelf->ListSlots().push_back(slot->AddComponent<ItemReceiver_SortItemSlot>());
        }
        shelf->SetItemTemplate(itemTemplate);
        shelf->ListSpawnItems() = shelves[s];
        // The first two shelves are sorted; the bottom one is the spare room to sort with.
        (s < 2 ? board->ListSlots() : board->ListTemporarySlots()).push_back(shelf);
    }
    return board;
}

Ref<ScaleMiniGameEvent> BuildScaleEventTemplate() {
    namespace D = MiniGameContent::Dial;
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Scale Event");
    engine::Transform& column = AddOverlayCanvas(*root, true);
    const Ref<ScaleMiniGameEvent> event = root->AddComponent<ScaleMiniGameEvent>();

    // The trigger: a button over the broken scale; hints point at the scale itself.
    const Ref<SceneObject> trigger = SceneObject::Create("Trigger", column);
    AddRect(*trigger, Vector2(D::kTrigger.x, D::kTrigger.y), Vector2(D::kTrigger.width, D::kTrigger.height));
    const Ref<engine::Image> triggerImage = trigger->AddComponent<engine::Image>();
    triggerImage->SetSprite(PlaceholderSprite("repair"));
    const Ref<engine::Button> button = trigger->AddComponent<engine::Button>();
    button->SetTargetGraphic(triggerImage);
    engine::PersistentCall open;
    open.target = Ref<engine::Object>(event);
    open.methodName = "OpenMiniGame";
    open.mode = engine::PersistentArgumentMode::None;
    button->onClick().AddPersistentCall(std::move(open));
    event->SetTriggerUI(AddFadingPanel(*trigger, true));
    const Ref<SceneObject> point = SceneObject::Create("Trigger Point", root->transform());
    point->transform().SetPosition(CheckoutStationLayout::kScale);
    event->SetClickablePosition(Ref<engine::Transform>(point->transform()));

    // The puzzle's screen: a backdrop that keeps the taps from the day below, and the dial on it.
    // It stays inactive until opened, so the dial neither turns nor counts taps before.
    const Ref<SceneObject> panel = SceneObject::Create("Mini Game Panel", column);
    FillParent(*panel);
    const Ref<engine::Image> backdrop = panel->AddComponent<engine::Image>();
    backdrop->SetColor(D::kBackdropColour);
    backdrop->SetRaycastTarget(false);
    event->SetMiniGameUIParent(AddFadingPanel(*panel, false));
    event->SetGameplayUIParent(Ref<engine::Transform>(panel->transform()));
    panel->SetActive(false);
    const Ref<SceneObject> done = SceneObject::Create("Done Panel", column);
    FillParent(*done);
    event->SetDoneUI(done->AddComponent<UIBase>());

    event->ListPuzzleTemplates().push_back(BuildRepairScalePuzzleTemplate());
    event->ListEzPuzzleTemplates().push_back(BuildRepairScalePuzzleTemplate());
    return event;
}

Ref<BrokenMachineMiniGameEvent> BuildBrokenMachineEventTemplate() {
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Broken Machine Event");
    engine::Transform& canvas = AddOverlayCanvas(*root);
    const Ref<BrokenMachineMiniGameEvent> event = root->AddComponent<BrokenMachineMiniGameEvent>();
    AddEventPanels(*root, *event, &canvas);
    event->ListPuzzleTemplates().push_back(BuildElectronicPuzzleTemplate(MiniGameContent::WiringLayout()));
    event->ListEzPuzzleTemplates().push_back(BuildElectronicPuzzleTemplate(MiniGameContent::EasyWiringLayout()));
    return event;
}

Ref<SortMiniGameEvent> BuildSortEventTemplate(const Vector3& boardPosition) {
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Sort Event");
    const Ref<SortMiniGameEvent> event = root->AddComponent<SortMiniGameEvent>();
    AddEventPanels(*root, *event);
    event->MiniGameUIParent()->transform().SetPosition(boardPosition);
    event->ListPuzzleTemplates().push_back(BuildSortGameTemplate());
    event->ListEzPuzzleTemplates().push_back(BuildSortGameTemplate());
    return event;
}

Ref<ItemReceiver_Fire> BuildFireTemplate() {
    const Ref<SceneObject> object = SceneObject::CreateTemplate("Fire");
    AddTriggerBox(*object, 0.8f);
    return object->AddComponent<ItemReceiver_Fire>();
}

Ref<FireEvent> BuildFireEventTemplate(bool inPlayArea) {
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Fire Event");
    const Ref<FireEvent> event = root->AddComponent<FireEvent>();
    event->SetFireTemplate(BuildFireTemplate());
    event->SetIsInPlayArea(inPlayArea);
    return event;
}

Ref<DraggableFireExtinguisher> BuildFireExtinguisher(const Vector3& position) {
    const Ref<SceneObject> object = SceneObject::Create("Fire Extinguisher");
    object->SetActive(false);
    object->transform().SetPosition(position);
    const Ref<engine::Rigidbody2D> body = AddKinematicBody(*object);
    AddTriggerBox(*object, 0.4f);
    const Ref<DraggableFireExtinguisher> extinguisher = object->AddComponent<DraggableFireExtinguisher>();
    extinguisher->SetRigidBody2DComponent(body);
    object->SetActive(true);
    return extinguisher;
}

void AddEventTemplates(engine::AssetStore& store) {
    const auto root = [](const auto& component) {
        return component.IsAlive() ? Ref<SceneObject>(&component->sceneObject()) : Ref<SceneObject>();
    };
    store.AddTemplate(EventTemplateKeys::kFire, [root] {
        const Ref<FireEvent> event = BuildFireEventTemplate(true);
        // Above the goods, so a fire on the counter shows over what lies there.
        if (event && event->FireTemplate())
            AddPlaceholderArt(event->FireTemplate()->transform(), "fire", Vector2(0.8f, 0.8f), 20);
        return root(event);
    });
    store.AddTemplate(EventTemplateKeys::kScale, [root] { return root(BuildScaleEventTemplate()); });
    store.AddTemplate(EventTemplateKeys::kBrokenMachine, [root] { return root(BuildBrokenMachineEventTemplate()); });
    store.AddTemplate(EventTemplateKeys::kSort,
                      [root] { return root(BuildSortEventTemplate(CheckoutStationLayout::kSortArea)); });
}

} // namespace Velmont::Stockvale
