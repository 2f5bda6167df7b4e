/*
 * Builds the scene objects that hints are shown with and hands each one to a TutorialObject
 * through its setters. BuildHintRunner puts the runner on an object that fills the given screen
 * and hangs the screen parts below it, while the world hand and the reminder bubble are created as
 * scene objects of their own. The pieces are wired as they are made, so the returned runner
 * already holds its references.
 */
#include "game/screens/tutorials/hint_layout_builder.h"

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screen_builder.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/station/checkout_station_art.h"

namespace Velmont::Stockvale {

namespace {

using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using namespace ScreenBuilder;

const engine::Color kBubble{0.98f, 0.97f, 0.9f, 1.0f};
const engine::Color kInk{0.12f, 0.12f, 0.16f, 1.0f};

// Keeps a picture from taking touches meant for what lies beneath it. The object must already
// carry an Image, since the result of the lookup is used unchecked; both callers pass objects
// built with the last argument true.
Ref<engine::Image> Untouchable(const Ref<SceneObject>& object) {
    const Ref<engine::Image> image = object->GetComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// The reminder bubble: a world-space canvas of 2.6 x 0.9 units, shown by its panel.
void AddReminderBubble(TutorialObject& runner) {
    const Ref<SceneObject> bubble = SceneObject::Create("Reminder Bubble");
    bubble->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(2.6f, 0.9f));
    const Ref<engine::Canvas> canvas = bubble->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    Panel(bubble, false);
    const Ref<SceneObject> panel = Fill(bubble->transform(), "Panel");
    const Ref<engine::Image> image = Untouchable(Fill(panel->transform(), "Bubble", true));
    image->SetColor(kBubble);
    // Leaves a margin of 0.1 units on every side: 0.1 + 2.4 + 0.1 = 2.6 across and 0.1 + 0.7 + 0.1
    // = 0.9 up.
    const Ref<engine::TextGraphic> text = Text(panel->transform(), "Text", Rect(0.1f, 0.1f, 2.4f, 0.7f));
    text->SetFontSize(0.3f);
    text->SetColor(kInk);
    runner.SetWorldReminderCanvas(canvas);
    runner.SetWorldReminderPositionOffset(engine::Vector3(0.6f, 0.9f, 0.0f));
    runner.SetPanelReminder(panel->GetComponent<engine::RectTransform>());
    runner.SetImageBubble(image);
    // The helper returns a TextGraphic while the runner is given the engine::Text, so that
    // component is fetched from the same object.
    runner.SetTextReminder(text->sceneObject().GetComponent<engine::Text>());
}

} // namespace

// The runner lives on the "Hints" object, and the caller gets a Ref to it. The screen's own size
// is not read: the rectangles below are fixed numbers for the 1080 x 1920 column.
Ref<TutorialObject> BuildHintRunner(engine::Transform& screen) {
    const Ref<SceneObject> root = Fill(screen, "Hints");
    const Ref<TutorialObject> runner = root->AddComponent<TutorialObject>();
    engine::Transform& at = root->transform();

    // Pointing hands: one in the world (its picture on a child, so the runner's scale resets keep
    // the picture's size), one on the screen; both off until a hint points.
    const Ref<SceneObject> hand = SceneObject::Create("Hint Hand");
    AddPlaceholderArt(hand->transform(), "hand", engine::Vector2(0.8f, 0.8f), 30);
    hand->SetActive(false);
    runner->SetHandObject(hand);
    const Ref<SceneObject> uiHand = Area(at, "Hint UI Hand", Rect(0, 0, 140, 140), true);
    if (const Ref<engine::Sprite> art = Art("hand"))
        Untouchable(uiHand)->SetSprite(art);
    uiHand->SetActive(false);
    runner->SetUIHandObject(uiHand);

    AddReminderBubble(*runner);

    // The focus overlay dims the screen around its hole and lets hits through only there.
    const Ref<SceneObject> overlay = Fill(at, "Focus Overlay", true);
    runner->SetUIFocusMaskUIController(Panel(overlay, false));
    // Black at 0.55 opacity leaves the screen beneath visible but dimmed.
    overlay->GetComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.55f));
    const Ref<SceneObject> hole = Area(overlay->transform(), "Hole", Rect(0, 0, 100, 100));
    const Ref<engine::CutoutMask> mask = hole->AddComponent<engine::CutoutMask>();
    // The filter sits on the overlay while the mask sits on its child, so the link has to be set
    // by hand. The runner gets the same mask and its rectangle, which keeps the gap for touches
    // and the visible hole one object.
    overlay->AddComponent<engine::CutoutRaycastFilter>()->SetTargetCutout(mask);
    runner->SetUIFocusMask(mask);
    runner->SetUIMaskRectTransform(hole->GetComponent<engine::RectTransform>());

    // The screen-wide reminder: a panel of text near the top.
    const Ref<SceneObject> reminder = Area(at, "Screen Reminder", Rect(90, 1350, 900, 220), true);
    runner->SetUIAbstractReminder(Panel(reminder, false));
    const Ref<engine::TextGraphic> line = Text(reminder->transform(), "Text", Rect(30, 20, 840, 180));
    line->SetFontSize(52.0f);
    runner->SetTextAbstractReminder(line->sceneObject().GetComponent<engine::Text>());

    // Tapping anywhere goes on; the layer takes the touch.
    const Ref<SceneObject> tap = Fill(at, "Tap To Continue", true);
    runner->SetUITapToContinue(Panel(tap, false));
    // Fully transparent, yet the image stays a raycast target: it is not passed through
    // Untouchable, because this layer has to receive the tap.
    tap->GetComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    Text(tap->transform(), "Text", Rect(140, 120, 800, 100))->SetText("Tap to continue");
    return runner;
}

} // namespace Velmont::Stockvale
