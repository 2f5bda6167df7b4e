/*
 * Builds, in code, the object trees for the store day's mini-games, fires and fire extinguisher,
 * and registers the four event trees with the asset store. Small helpers make rects, pictures,
 * captions, buttons and panels; the puzzle builders assemble them into a dial, a wiring grid and a
 * sorting board. Each mini-game event builder then ties a trigger, a puzzle panel and a done panel
 * to its event and fills the event's normal and easy puzzle lists. On the overlay, objects made
 * later draw over earlier ones, so the order of creation is also the order of layers.
 * AddEventTemplates is the way in for the store, which gets a builder under each event's key.
 */
#include "game/store_day/minigames/mini_game_templates.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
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
#include "game/store_day/level/store_day_level.h"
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

// Anchors and pivot all sit at the lower-left corner, so `position` is where the rect's own
// lower-left corner goes, measured from the parent's lower-left corner. Layout constants can
// therefore be used as plain x, y, width and height, whatever the parent's size.
Ref<engine::RectTransform> AddRect(SceneObject& object, const Vector2& position, const Vector2& size) {
    const Ref<engine::RectTransform> rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vector2::zero);
    rect->SetAnchorMax(Vector2::zero);
    rect->SetPivot(Vector2::zero);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A trigger reports overlaps but pushes nothing away, so items, slots and fires can lie over each
// other without being shoved apart.
void AddTriggerBox(SceneObject& object, float size) {
    const Ref<engine::BoxCollider2D> box = object.AddComponent<engine::BoxCollider2D>();
    box->SetSize(Vector2(size, size));
    box->SetIsTrigger(true);
}

// Kinematic bodies ignore gravity and forces and move only when code moves them, which suits
// things carried by the pointer.
Ref<engine::Rigidbody2D> AddKinematicBody(SceneObject& object) {
    const Ref<engine::Rigidbody2D> body = object.AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return body;
}

// Maps a layout letter to its terminal colour. The colour does double duty as the circuit's
// identity on cells and lamps, so two letters must not share one. A letter that is not a key here
// stands for a cell without a terminal.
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
    // An explicit sorting order places this canvas over canvases with a lower one.
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(10);
    canvas->AddComponent<engine::GraphicRaycaster>();
    if (!column)
        return canvas->transform();
    // Matching fully on height makes the scale the window's height over the layout's height. A
    // window 960 units high scales the 1920 layout by 0.5, so the column comes out 540 wide
    // however wide the window is.
    const Ref<engine::CanvasScaler> scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(MiniGameContent::kLayoutSize);
    scaler->SetMatchWidthOrHeight(1.0f);
    const Ref<SceneObject> screens = SceneObject::Create("Column", canvas->transform());
    const Ref<engine::RectTransform> rect = screens->AddComponent<engine::RectTransform>();
    // Both anchors at the parent's middle keep the column centred and make the size delta its full
    // size, so spare width is left equally on both sides.
    rect->SetAnchorMin(Vector2(0.5f, 0.5f));
    rect->SetAnchorMax(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(MiniGameContent::kLayoutSize);
    return screens->transform();
}

// A rect of the layout filling its parent.
void FillParent(SceneObject& object) {
    // With the anchors at opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent, and the rect follows when the parent is resized.
    const Ref<engine::RectTransform> rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vector2::zero);
    rect->SetAnchorMax(Vector2::one);
    rect->SetSizeDelta(Vector2::zero);
    rect->SetAnchoredPosition(Vector2::zero); // the rect adopted the object's place in its parent
}

// A rect of `size` centred on `centre` (from the parent's lower-left), turned by `degrees` about
// its centre.
Ref<engine::RectTransform> AddCentredRect(SceneObject& object, const Vector2& centre, const Vector2& size,
                                          float degrees = 0.0f) {
    // AddRect places the lower-left corner, so the pivot is moved to the middle and the position
    // written again; from then on `centre` names the middle and the turn happens about it. A
    // positive angle turns counter-clockwise.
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
    // Pictures are decoration: with the raycast off, a press goes through to whatever lies
    // beneath, such as a button or a grid cell.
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
    // The font size follows the box: a caption box 80 units high gets size 40, so resizing the
    // rect in the layout constants also resizes the text.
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
    // The panel works through the group, so it has to be handed over before the shown state is
    // set.
    panel->SetCanvasGroupController(group);
    panel->SetFadeAlphaSpeed(-1.0f); // snaps
    panel->SetIsShown(shown);
    // The alpha is also written directly, so the group already matches the shown flag from the
    // start.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    return panel;
}

// A picture filling its parent, `inset` units in from each side.
Ref<engine::Image> AddInsetPicture(engine::Transform& parent, const std::string& name, const std::string& art,
                                   float inset = 0.0f) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    FillParent(*object);
    // A negative delta shrinks the rect below its parent, half from each side. An inset of 10
    // gives -20, so in a 100-unit cell the picture is 80 wide with 10 free on either side.
    object->GetComponent<engine::RectTransform>()->SetSizeDelta(Vector2(-2.0f * inset, -2.0f * inset));
    const Ref<engine::Image> image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(PlaceholderSprite(art));
    return image;
}

// A button showing `art` whose click opens the event's mini-game.
Ref<engine::Button> AddOpenButton(SceneObject& object, GameLevelEvent& event, const std::string& art) {
    // Unlike AddPicture, this leaves the image's raycast setting alone, because the button gets
    // its clicks through the image.
    const Ref<engine::Image> image = object.AddComponent<engine::Image>();
    image->SetSprite(PlaceholderSprite(art));
    const Ref<engine::Button> button = object.AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // The click is bound by target and method name. The compiler does not check the string, so
    // renaming the event's method means changing it here too. Mode None calls it without an
    // argument.
    engine::PersistentCall open;
    open.target = Ref<engine::Object>(Ref<GameLevelEvent>(&event));
    open.methodName = "OpenMiniGame";
    open.mode = engine::PersistentArgumentMode::None;
    button->onClick().AddPersistentCall(std::move(open));
    return button;
}

// The column's trigger of a mini-game event: a button on `pixels` that opens it.
template <class Event>
void AddColumnTrigger(engine::Transform& column, Event& event, const engine::Rect& pixels, const std::string& art) {
    const Ref<SceneObject> trigger = SceneObject::Create("Trigger", column);
    AddRect(*trigger, Vector2(pixels.x, pixels.y), Vector2(pixels.width, pixels.height));
    AddOpenButton(*trigger, event, art);
    // The fading panel goes on the same object as the button, so hiding the trigger also takes the
    // button away from the pointer.
    event.SetTriggerUI(AddFadingPanel(*trigger, true));
}

// The world point where the hints show the player to tap for the event.
void SetTriggerPoint(SceneObject& root, GameLevelEvent& event, const Vector3& position) {
    const Ref<SceneObject> point = SceneObject::Create("Trigger Point", root.transform());
    // Set as a world position after parenting, so the point lands there wherever the root stands
    // at that moment; later moves of the root carry it along.
    point->transform().SetPosition(position);
    event.SetClickablePosition(Ref<engine::Transform>(point->transform()));
}

// The puzzle's screen over the column: a dimming backdrop, shown only while the puzzle is open. It
// stays inactive until opened, so the puzzle neither runs nor takes the pointer before.
template <class Event>
SceneObject& AddPuzzlePanel(engine::Transform& column, Event& event) {
    const Ref<SceneObject> panel = SceneObject::Create("Mini Game Panel", column);
    FillParent(*panel);
    const Ref<engine::Image> backdrop = panel->AddComponent<engine::Image>();
    backdrop->SetColor(MiniGameContent::Dial::kBackdropColour);
    backdrop->SetRaycastTarget(false);
    // One object plays both parts: the panel that is shown and hidden, and the parent for the
    // puzzle. A puzzle under it is therefore hidden and shown with it.
    event.SetMiniGameUIParent(AddFadingPanel(*panel, false));
    event.SetGameplayUIParent(Ref<engine::Transform>(panel->transform()));
    // Comes last, once the backdrop and the event's references are in place. Callers may still add
    // children to the returned panel while it is inactive.
    panel->SetActive(false);
    return *panel;
}

// The done state over the column: a tick and a caption, shown while the event's game is done.
void AddDonePanel(engine::Transform& column, GameLevelEvent& event, const std::string& caption) {
    namespace D = MiniGameContent::Done;
    // Call this after the trigger and the puzzle panel have been made, so that the tick and
    // caption cover both. Unlike the puzzle panel it stays active and is hidden by its alpha
    // alone.
    const Ref<SceneObject> done = SceneObject::Create("Done Panel", column);
    FillParent(*done);
    AddPicture(done->transform(), "Plate", "panel", D::kPlate);
    AddPicture(done->transform(), "Tick", "icon_check", D::kTick);
    AddCaption(done->transform(), "Caption", D::kCaption, caption);
    event.SetDoneUI(AddFadingPanel(*done, false));
}

} // namespace

namespace MiniGameContent {

// One string per row, top row first. Rows must be equally long, since the builder takes the column
// count from the first, and each letter appears exactly twice to make a pair. Counting row and
// column from 0, the pairs can be joined without sharing a cell: R down column 0, G down column 4,
// B from (1,2) through (2,2) and (2,3) to (3,3), and Y from (3,1) through (4,1) to (4,2).
const std::vector<std::string>& WiringLayout() {
    static const std::vector<std::string> layout = {
        "R...G", "..B..", ".....", ".Y.B.", "R.Y.G",
    };
    return layout;
}

// Same format with two pairs only, each joined by a straight run along its own row: R across the
// top and B across the bottom. The grid is as large as the normal one, but just two lamps are made
// for it.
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
    // The root covers the whole layout from its lower-left corner, so the children's constants are
    // layout coordinates as they stand.
    AddRect(*root, Vector2::zero, MiniGameContent::kLayoutSize);
    const Ref<UIRepairScalePuzzle> dial = root->AddComponent<UIRepairScalePuzzle>();
    AddPicture(root->transform(), "Card", "dial_card", D::kCard);
    AddCaption(root->transform(), "Title", D::kTitle, "Tap when the needle is on green");
    // Each arc turns about the dial's centre; its picture covers the 10 degrees below its left edge.
    const float half = D::kArcDegrees * 0.5f * 3.14159265f / 180.0f;
    // The picture's middle lies half an arc clockwise from straight up, hence sine for x and
    // cosine for y. For a 10-degree arc that is 5 degrees: at a radius of 100 the middle is about
    // (8.7, 99.6).
    const Vector2 arcCentre(D::kArcRadius * std::sin(half), D::kArcRadius * std::cos(half));
    for (int i = 0; i < 12; ++i) {
        const Ref<SceneObject> arc = SceneObject::Create("Arc " + std::to_string(i), root->transform());
        // A rect without size has its pivot exactly on the dial's centre, so turning the arc
        // object carries its highlight round the dial. All twelve leave this loop at the same
        // angle; only their order in the list tells them apart.
        AddRect(*arc, D::kCentre, Vector2::zero);
        const Ref<UIArcRadial> radial = arc->AddComponent<UIArcRadial>();
        const Ref<SceneObject> highlight = SceneObject::Create("Highlight", arc->transform());
        // Turned clockwise by the same half arc, so the picture lies square to the radius that
        // runs through its middle.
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
    // As with the arcs, the sizeless rect is the axis: the dial is given this object as its
    // Pointer, and the needle is a child that swings with it.
    AddRect(*pointer, D::kCentre, Vector2::zero);
    const Ref<SceneObject> needle = SceneObject::Create("Needle", pointer->transform());
    const Ref<engine::RectTransform> needleRect = AddRect(*needle, Vector2::zero, D::kNeedleSize);
    // The pivot moves to the middle of the needle's foot and the position is then reset to zero,
    // which puts the foot on the axis. With AddRect's corner pivot the needle would stand to one
    // side of it.
    needleRect->SetPivot(Vector2(0.5f, 0.0f));
    needleRect->SetAnchoredPosition(Vector2::zero);
    const Ref<engine::Image> needleImage = needle->AddComponent<engine::Image>();
    needleImage->SetRaycastTarget(false);
    needleImage->SetSprite(PlaceholderSprite("dial_needle"));
    needleImage->SetColor(D::kNeedleColour);
    dial->Pointer = Ref<engine::Transform>(pointer->transform());
    // Made after the pointer so that it covers the needle's foot. Taking 60 off each coordinate
    // centres the 120-unit square on the dial.
    AddPicture(root->transform(), "Hub", "dial_hub",
               engine::Rect(D::kCentre.x - 60.0f, D::kCentre.y - 60.0f, 120.0f, 120.0f));
    dial->SetTextProgress(AddCaption(root->transform(), "Progress", D::kProgress, "0/0"));
    dial->SetPointerSpeed(MiniGameContent::kDialPointerSpeed);
    return dial;
}

Ref<UIElectronicPuzzle> BuildElectronicPuzzleTemplate(const std::vector<std::string>& layout) {
    namespace W = MiniGameContent::Wiring;
    const float cell = MiniGameContent::kWiringCellSize;
    const int rows = static_cast<int>(layout.size());
    // The row check comes first because calling front() on an empty vector is undefined; an empty
    // layout gives a grid of no cells.
    const int columns = rows > 0 ? static_cast<int>(layout.front().size()) : 0;
    const Vector2 gridSize(cell * static_cast<float>(columns), cell * static_cast<float>(rows));
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Electronic Puzzle");
    // Centred across the layout, with the top edge held at kGridTop whatever the row count. On the
    // 1080-wide layout, five columns of 100 would start at x = (1080 - 500) / 2 = 290.
    AddRect(*root, Vector2((MiniGameContent::kLayoutSize.x - gridSize.x) * 0.5f, W::kGridTop - gridSize.y), gridSize);
    // The board under the cells; a release anywhere on the grid reaches the puzzle through it.
    root->AddComponent<engine::Image>()->SetSprite(PlaceholderSprite("wire_board"));
    const Ref<UIElectronicPuzzle> puzzle = root->AddComponent<UIElectronicPuzzle>();
    puzzle->rows = rows;
    puzzle->columns = columns;
    puzzle->gridParent = Ref<engine::Transform>(root->transform());
    // Collects the letters that occur, so each colour gets one lamp although it has two terminals.
    // Only the keys matter.
    std::map<char, bool> used;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Ref<SceneObject> object =
                SceneObject::Create("Cell " + std::to_string(r) + "," + std::to_string(c), root->transform());
            // Row 0 is the top line of the layout but y grows upwards, so the row is flipped: in a
            // grid of five, row 0 sits four cells up and row 4 at y = 0.
            AddRect(*object, Vector2(cell * static_cast<float>(c), cell * static_cast<float>(rows - 1 - r)),
                    Vector2(cell, cell));
            object->AddComponent<engine::Image>()->SetSprite(PlaceholderSprite("wire_cell"));
            const Ref<UIElectronicCell> wire = object->AddComponent<UIElectronicCell>();
            // Drawn in this order: the wires under the joint, the terminal over both, then the marks.
            static const char* const kWireArt[4] = {"wire_left", "wire_up", "wire_right", "wire_down"};
            // The index picks both the picture and the place in wireConnectedVisuals: 0 left, 1
            // up, 2 right, 3 down. Reordering the art would show wires pointing the wrong way.
            for (std::size_t d = 0; d < 4; ++d)
                wire->wireConnectedVisuals[d] =
                    AddInsetPicture(object->transform(), "Wire " + std::to_string(d), kWireArt[d]);
            // Every picture laid over the cell ignores raycasts, so the cell's own image
            // underneath remains the one the pointer hits.
            wire->connectedVisual = AddInsetPicture(object->transform(), "Connected", "wire_node", W::kJointInset);
            const char mark = layout[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Marks outside the colour table, such as the dot, fall through and keep the cell's
            // default type and colour.
            const auto colour = TerminalColours().find(mark);
            if (colour != TerminalColours().end()) {
                wire->electronicCellType = ElectronicCellType::Circuit;
                // Taken from the same table entry as the lamp's colour further down, so the two
                // compare equal exactly, with no rounding between them.
                wire->circuitColorID = colour->second;
                AddInsetPicture(object->transform(), "Terminal", "wire_terminal", W::kTerminalInset)
                    ->SetColor(colour->second);
                used[mark] = true;
            }
            wire->completedVisual = AddInsetPicture(object->transform(), "Completed", "wire_done");
            wire->hoverVisual =
                Ref<SceneObject>(&AddInsetPicture(object->transform(), "Hover", "wire_hover")->sceneObject());
            // Cells are stored row by row, so cell (r, c) is at r * columns + c; with five
            // columns, (3, 1) is entry 16. Changing the loop order would break that.
            puzzle->uiElectronicCells.push_back(wire);
        }
    }
    // A lamp per colour in a row above the grid: dim until its circuit is finished, when the lit
    // picture in its colour shows.
    float lampX = gridSize.x * 0.5f - W::kLampSpacing * 0.5f * (static_cast<float>(used.size()) - 1.0f);
    // The map is sorted by letter, so the lamps run B, G, R, Y from left to right whatever the
    // order of the terminals in the grid.
    for (const auto& [mark, _] : used) {
        const engine::Color& colour = TerminalColours().at(mark);
        const Ref<engine::Image> off =
            AddPicture(root->transform(), std::string("Lamp ") + mark, "lamp_off",
                       engine::Rect(lampX - W::kLampSize * 0.5f, gridSize.y + W::kLampGap, W::kLampSize, W::kLampSize));
        SceneObject& lamp = off->sceneObject();
        const Ref<engine::Image> lit = AddInsetPicture(lamp.transform(), "Lit", "lamp_on");
        lit->SetColor(colour);
        // Off at first, leaving only the dim picture underneath to be seen.
        lit->sceneObject().SetActive(false);
        const Ref<UIElectronicLight> light = lamp.AddComponent<UIElectronicLight>();
        light->SetCircuitColorID(colour);
        // Dynamic mode passes on the value the event is raised with, instead of one fixed here, so
        // the light's own state decides whether the lit picture is active. The method is again
        // found by its name.
        engine::PersistentCall show;
        show.target = Ref<engine::Object>(Ref<SceneObject>(&lit->sceneObject()));
        show.methodName = "SetActive";
        show.mode = engine::PersistentArgumentMode::Dynamic;
        light->OnStateOn().OnEvent.AddPersistentCall(std::move(show));
        lampX += W::kLampSpacing;
    }
    return puzzle;
}

Ref<SortGameLevel> BuildSortGameTemplate() {
    namespace S = MiniGameContent::Sort;
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Sort Board");
    const Ref<SortGameLevel> board = root->AddComponent<SortGameLevel>();
    AddSpriteArt(root->transform(), PlaceholderSprite("sort_board"), Vector3(), S::kBoardSize, S::kBoardOrder);

    // The item is a template of its own, not a child of the board, and all three shelves share it.
    const Ref<SceneObject> itemObject = SceneObject::CreateTemplate("Sort Item");
    const Ref<engine::Rigidbody2D> body = AddKinematicBody(*itemObject);
    AddTriggerBox(*itemObject, S::kItemSize);
    const Ref<Draggable_SortItem> itemTemplate = itemObject->AddComponent<Draggable_SortItem>();
    itemTemplate->SetRigidBody2DComponent(body);
    // The goods' catalogue picture, which the item sets each frame, standing on the item's foot.
    const Ref<SceneObject> picture = SceneObject::Create("Picture", itemObject->transform());
    // The scale is on the child only, so the picture's size can change without touching the item's
    // trigger box.
    picture->transform().SetLocalScale(Vector3(S::kPictureScale, S::kPictureScale, 1.0f));
    const Ref<engine::SpriteRenderer> renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(StoreDayLevelLayout::kItemSortingOrder);
    itemTemplate->SetItemSpriteRenderer(renderer);
    const Ref<SceneObject> foot = SceneObject::Create("Foot", itemObject->transform());
    // The foot hangs below the item's origin, so the drop has to agree with where the goods should
    // rest on the plank.
    foot->transform().SetLocalPosition(Vector3(0.0f, -S::kFootDrop, 0.0f));
    itemTemplate->SetGroundPosition(Ref<engine::Transform>(foot->transform()));

    const GoodsItem bread("bread", 1);
    const GoodsItem milk("milk", 1);
    // Three breads and three milks are spread over two shelves of three slots, so each kind can
    // fill a shelf by itself. The empty third list leaves its shelf free.
    const std::vector<std::vector<GoodsItem>> shelves = {{bread, milk, bread}, {milk, bread, milk}, {}};
    // Height of the top shelf, with the group centred on the board. Three shelves at a spacing of
    // 2 give top = 2 and heights of 2, 0 and -2.
    const float top = S::kShelfSpacing * 0.5f * static_cast<float>(shelves.size() - 1);
    for (std::size_t s = 0; s < shelves.size(); ++s) {
        const Ref<SceneObject> shelfObject = SceneObject::Create("Shelf " + std::to_string(s), root->transform());
        shelfObject->transform().SetLocalPosition(Vector3(0.0f, top - S::kShelfSpacing * static_cast<float>(s), 0.0f));
        AddSpriteArt(shelfObject->transform(), PlaceholderSprite("sort_shelf"), Vector3(0.0f, -S::kPlankDrop, 0.0f),
                     S::kPlankSize, S::kPlankOrder);
        const Ref<SortGame_SlotCollection> shelf = shelfObject->AddComponent<SortGame_SlotCollection>();
        for (int i = 0; i < 3; ++i) {
            const Ref<SceneObject> slot = SceneObject::Create("Slot " + std::to_string(i), shelfObject->transform());
            // The slots stand at x = -1, 0 and 1, one unit apart about the shelf's middle, so a
            // slot size above 1 would make neighbouring trigger boxes overlap.
            slot->transform().SetLocalPosition(Vector3(static_cast<float>(i - 1), 0.0f, 0.0f));
            AddTriggerBox(*slot, S::kSlotSize);
            AddSpriteArt(slot->transform(), PlaceholderSprite("sort_slot"), Vector3(),
                         Vector2(S::kSlotSize, S::kSlotSize), S::kSlotOrder);
            // Added from left to right, in the same order as the goods in the shelf's list.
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
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Scale Event");
    engine::Transform& column = AddOverlayCanvas(*root, true);
    const Ref<ScaleMiniGameEvent> event = root->AddComponent<ScaleMiniGameEvent>();

    // The trigger: a button over the broken scale; hints point at the scale itself.
    AddColumnTrigger(column, *event, MiniGameContent::Dial::kTrigger, "repair");
    SetTriggerPoint(*root, *event, CheckoutStationLayout::kScale);

    AddPuzzlePanel(column, *event);
    AddDonePanel(column, *event, "Scale repaired");
    // The normal and easy lists get separate templates from the same builder, so a change to the
    // dial reaches both.
    event->ListPuzzleTemplates().push_back(BuildRepairScalePuzzleTemplate());
    event->ListEzPuzzleTemplates().push_back(BuildRepairScalePuzzleTemplate());
    return event;
}

Ref<BrokenMachineMiniGameEvent> BuildBrokenMachineEventTemplate() {
    namespace W = MiniGameContent::Wiring;
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Broken Machine Event");
    engine::Transform& column = AddOverlayCanvas(*root, true);
    const Ref<BrokenMachineMiniGameEvent> event = root->AddComponent<BrokenMachineMiniGameEvent>();

    // The trigger moves to the machine that breaks, in the world: a canvas of its own there, with
    // the repair button below the machine, where the hints point.
    const Ref<SceneObject> trigger = SceneObject::Create("Trigger", root->transform());
    // Without a size, all anchors of this canvas fall on its origin, so the button's offset is
    // measured from the trigger's own position.
    trigger->AddComponent<engine::RectTransform>()->SetSizeDelta(Vector2::zero);
    trigger->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    trigger->AddComponent<engine::GraphicRaycaster>();
    const Ref<SceneObject> button = SceneObject::Create("Button", trigger->transform());
    AddCentredRect(*button, W::kTriggerOffset, W::kTriggerSize);
    AddOpenButton(*button, *event, "repair");
    // The panel sits on the trigger's canvas, not on the button, so hiding it covers everything
    // under that canvas.
    event->SetTriggerUI(AddFadingPanel(*trigger, true));
    // The hints follow the button itself here, because a fixed point would be left behind when the
    // trigger moves.
    event->SetClickablePosition(Ref<engine::Transform>(button->transform()));

    // The card and the title go in as children of the panel, so they appear and vanish together
    // with the puzzle.
    SceneObject& panel = AddPuzzlePanel(column, *event);
    AddPicture(panel.transform(), "Card", "dial_card", W::kCard);
    AddCaption(panel.transform(), "Title", W::kTitle, "Join each pair of colours");
    AddDonePanel(column, *event, "Machine repaired");
    // Here the two lists do differ: the easy one gets the grid with two pairs.
    event->ListPuzzleTemplates().push_back(BuildElectronicPuzzleTemplate(MiniGameContent::WiringLayout()));
    event->ListEzPuzzleTemplates().push_back(BuildElectronicPuzzleTemplate(MiniGameContent::EasyWiringLayout()));
    return event;
}

Ref<SortMiniGameEvent> BuildSortEventTemplate(const Vector3& boardPosition) {
    const Ref<SceneObject> root = SceneObject::CreateTemplate("Sort Event");
    engine::Transform& column = AddOverlayCanvas(*root, true);
    const Ref<SortMiniGameEvent> event = root->AddComponent<SortMiniGameEvent>();
    // The event hides its trigger as it starts: the way in is the HUD's button to the sort area,
    // where the hints point.
    AddColumnTrigger(column, *event, MiniGameContent::Sort::kTrigger, "sort");
    // The HUD point is an offset from the gameplay area, so the sum gives the world position the
    // hints need.
    SetTriggerPoint(*root, *event, CheckoutStationLayout::kGameplayArea + MiniGameContent::Sort::kHudButtonPoint);
    // The board stands in the world, at the sort area.
    const Ref<SceneObject> panel = SceneObject::Create("Mini Game Panel", root->transform());
    panel->transform().SetPosition(boardPosition);
    // This UIBase gets no canvas group, as the board is made of world sprites and not of canvas
    // graphics. The panel also stays active here, unlike the one from AddPuzzlePanel.
    event->SetMiniGameUIParent(panel->AddComponent<UIBase>());
    event->SetGameplayUIParent(Ref<engine::Transform>(panel->transform()));
    AddDonePanel(column, *event, "Shelves sorted");
    event->ListPuzzleTemplates().push_back(BuildSortGameTemplate());
    event->ListEzPuzzleTemplates().push_back(BuildSortGameTemplate());
    return event;
}

// Carries only the trigger box and the receiver; the picture is left to the caller, and
// AddEventTemplates adds one of the same 0.8 size.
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
    // Held inactive while it is put together, so it goes live only once its position, body,
    // trigger box and body reference are all in place. This is an object in the scene, not a
    // template to be copied.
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
    // The store deals in scene objects while the builders return components. A dead reference
    // becomes an empty one instead of being dereferenced. The lambdas below capture this helper by
    // copy, so they hold nothing that ends with this function.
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
