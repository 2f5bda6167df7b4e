/*
 * Assembles screen elements from a few nested helpers. Area and Fill create the object and its
 * rect, and the widget builders add components, colours and event calls on top of them. Placement
 * is fixed at build time for Area, while Fill follows its parent's size. Event targets are stored
 * as an object plus a method name, so the name must match one the target registers. Graphics laid
 * over a control have their raycast target switched off, which leaves pointer hits to the
 * control's own image.
 */
#include "game/screens/screen_builder.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/picture_file.h"
#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/station/checkout_station_art.h"

#include <algorithm>
#include <filesystem>

namespace Velmont::Stockvale::ScreenBuilder {

namespace {

// Negative: the alpha jumps to the shown state, so a hidden panel is gone the frame it hides.
constexpr float kPanelFadeSpeed = -1.0f;

// Placeholder colours until the screens get their art: a panel's backdrop is dark and lets the
// counter show through a little; controls stand out from it.
const engine::Color kPanelBackdrop{0.08f, 0.1f, 0.14f, 0.88f};
const engine::Color kControl{0.3f, 0.48f, 0.74f, 1.0f};
const engine::Color kScreenBackdrop{0.16f, 0.24f, 0.32f, 1.0f};
const engine::Color kCheckmark{0.95f, 0.85f, 0.3f, 1.0f};
const engine::Color kSliderTrack{0.55f, 0.6f, 0.66f, 1.0f};
const engine::Color kSliderFill{0.35f, 0.8f, 0.45f, 1.0f};
// A text's size against the height of its rect.
constexpr float kTextHeightShare = 0.5f;
// A caption's, a little smaller, so it stays inside the button's edges.
constexpr float kLabelHeightShare = 0.42f;
constexpr float kLabelMaxSize = 56.0f;

// An object without an image is left as it is, so Panel can be used on a bare rect and simply gets
// no backdrop colour.
void Paint(const engine::Ref<engine::SceneObject>& object, const engine::Color& color) {
    if (const engine::Ref<engine::Image> image = object->GetComponent<engine::Image>())
        image->SetColor(color);
}

} // namespace

engine::Ref<engine::SceneObject> Area(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                      bool image) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name, parent);
    engine::Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    // With both anchors and the pivot at the parent's lower-left corner, the size delta is the
    // plain size and the anchored position is the rect's own lower-left corner. Moving any of the
    // three would shift or resize each rect placed in pixels.
    rect->SetAnchorMin(engine::Vector2::zero);
    rect->SetAnchorMax(engine::Vector2::zero);
    rect->SetPivot(engine::Vector2::zero);
    rect->SetSizeDelta(pixels.size());
    rect->SetAnchoredPosition(pixels.position());
    if (image)
        object->AddComponent<engine::Image>();
    return object;
}

engine::Ref<engine::SceneObject> Fill(engine::Transform& parent, const std::string& name, bool image) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name, parent);
    engine::Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the rect exactly as large as the
    // parent and keep it so when the parent is resized.
    rect->SetAnchorMin(engine::Vector2::zero);
    rect->SetAnchorMax(engine::Vector2::one);
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAnchoredPosition(engine::Vector2::zero);
    if (image)
        object->AddComponent<engine::Image>();
    return object;
}

engine::Ref<engine::SceneObject> Backdrop(engine::Transform& parent, const std::string& name) {
    engine::Ref<engine::SceneObject> object = Fill(parent, name, true);
    const engine::Ref<engine::Image> image = object->GetComponent<engine::Image>();
    image->SetColor(kScreenBackdrop);
    image->SetRaycastTarget(false);
    return object;
}

engine::Ref<engine::TextGraphic> Text(engine::Transform& parent, const std::string& name, const engine::Rect& pixels) {
    engine::Ref<engine::TextGraphic> text = Area(parent, name, pixels)->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    // The size follows the height alone: a rect 60 high gives 30. Width is not considered, unlike
    // in Label, so a long string needs a wide enough rect.
    text->SetFontSize(pixels.height * kTextHeightShare);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

namespace {

engine::PersistentCall MakeCall(const engine::Ref<engine::Object>& target, std::string_view method,
                                engine::PersistentArgumentMode mode, engine::Value argument = {}) {
    engine::PersistentCall call;
    call.target = target;
    call.methodName = std::string(method);
    call.mode = mode;
    call.argument = std::move(argument);
    return call;
}

} // namespace

engine::PersistentCall Call(const engine::Ref<engine::Object>& target, std::string_view method,
                            engine::Value argument) {
    // Read before the argument is moved. Function arguments have no fixed order of evaluation, so
    // testing it inside the call could look at a value already moved from.
    const bool none = argument.IsNone();
    return MakeCall(target, method,
                    none ? engine::PersistentArgumentMode::None : engine::PersistentArgumentMode::Static,
                    std::move(argument));
}

engine::Ref<engine::Button> Button(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                   const engine::Ref<engine::Object>& target, std::string_view method,
                                   engine::Value argument) {
    engine::Ref<engine::SceneObject> object = Area(parent, name, pixels, true);
    Paint(object, kControl);
    engine::Ref<engine::Button> button = object->AddComponent<engine::Button>();
    // The press and hover tints show on the button's own image.
    button->SetTargetGraphic(object->GetComponent<engine::Image>());
    // Without a target or a method name the button is still built, but its click event gets no
    // call here.
    if (target.IsSet() && !method.empty())
        button->onClick().AddPersistentCall(Call(target, method, std::move(argument)));
    return button;
}

engine::Ref<engine::TextGraphic> Label(const engine::Ref<engine::Button>& button, const std::string& caption) {
    engine::Ref<engine::TextGraphic> text = Fill(button->transform(), "Label")->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->transform());
    // The button's rect must have its size by now, because the font size is worked out once. A
    // transform that is not a rect gives 0 for both sides and so a font size of 0.
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    // One line: a glyph of the UI font is about 0.6 of its size wide.
    const float fitsWidth = width * 0.9f / (0.6f * static_cast<float>(std::max<std::size_t>(caption.size(), 1)));
    // The smallest of three limits wins. On a 300 by 100 button, an 8-letter caption gets min(56,
    // 42, 270 / 4.8 = 56.25) = 42, and a 16-letter one gets 270 / 9.6, about 28. The length is
    // counted in bytes, so multi-byte characters shrink the text further, and an empty caption
    // counts as one to avoid dividing by zero. Changing the text later does not refit it.
    text->SetFontSize(std::min({kLabelMaxSize, height * kLabelHeightShare, fitsWidth}));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetText(caption);
    return text;
}

engine::Ref<engine::Sprite> Art(const std::string& name) {
    return PlaceholderSprite(name);
}

engine::Ref<engine::Toggle> Toggle(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                   const engine::Ref<engine::Object>& target, std::string_view method) {
    engine::Ref<engine::SceneObject> object = Area(parent, name, pixels, true);
    Paint(object, kControl);
    engine::Ref<engine::Toggle> toggle = object->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(object->GetComponent<engine::Image>());
    // The check mark: a light square in the middle, drawn while the toggle is on.
    const float side = std::min(pixels.width, pixels.height) * 0.6f;
    // Positions are relative to the toggle, not to its parent. A toggle of 100 by 60 gets a side
    // of 36, placed at x = 32 and y = 12.
    const engine::Ref<engine::SceneObject> mark =
        Area(object->transform(), "Checkmark",
             engine::Rect((pixels.width - side) / 2.0f, (pixels.height - side) / 2.0f, side, side), true);
    const engine::Ref<engine::Image> markImage = mark->GetComponent<engine::Image>();
    markImage->SetColor(kCheckmark);
    // The mark covers the middle of the toggle, so it must let pointer hits through to the image
    // below.
    markImage->SetRaycastTarget(false);
    toggle->SetGraphic(markImage);
    // Uses MakeCall directly because Call chooses only between no argument and a fixed one.
    // Dynamic mode hands over the toggle's new value, so the method has to accept a bool.
    if (target.IsSet() && !method.empty())
        toggle->onValueChanged().AddPersistentCall(MakeCall(target, method, engine::PersistentArgumentMode::Dynamic));
    return toggle;
}

engine::Ref<engine::Slider> Slider(engine::Transform& parent, const std::string& name, const engine::Rect& pixels) {
    engine::Ref<engine::SceneObject> object = Area(parent, name, pixels, true);
    Paint(object, kSliderTrack);
    engine::Ref<engine::Slider> slider = object->AddComponent<engine::Slider>();
    // The slider only displays a value; the player cannot drag it.
    slider->SetInteractable(false);
    // The fill shows the value: the slider stretches it across the track up to its share.
    const engine::Ref<engine::SceneObject> fill = Fill(object->transform(), "Fill", true);
    const engine::Ref<engine::Image> fillImage = fill->GetComponent<engine::Image>();
    fillImage->SetColor(kSliderFill);
    fillImage->SetRaycastTarget(false);
    // From here the slider controls this rect, so the full-size placement made by Fill is only its
    // starting state.
    slider->SetFillRect(fill->GetComponent<engine::RectTransform>());
    return slider;
}

engine::Ref<UIBase> Panel(const engine::Ref<engine::SceneObject>& object, bool shown) {
    engine::Ref<engine::CanvasGroup> group = object->AddComponent<engine::CanvasGroup>();
    Paint(object, kPanelBackdrop);
    engine::Ref<UIBase> panel = object->AddComponent<UIBase>();
    // The panel needs its group before SetIsShown below, since the group is what it fades.
    panel->SetCanvasGroupController(group);
    // The base drives the group's alpha only with a fade speed: without one a hidden panel stays drawn.
    panel->SetFadeAlphaSpeed(kPanelFadeSpeed);
    panel->SetIsShown(shown);
    // Set directly as well, so the first frame is already right without waiting for the panel to
    // update the alpha.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    return panel;
}

} // namespace Velmont::Stockvale::ScreenBuilder
