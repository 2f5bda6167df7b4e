/*
 * Tracks how the pointer and the selection touch a control and turns that into one state and its
 * look. The event handlers only set or clear flags; currentSelectionState weighs them on demand,
 * and the transition getters map the result to a color, sprite or trigger. Nothing is cached, so a
 * change of the interactable flag or of a canvas group shows at the next query. Selection goes
 * through the event system: Select asks for it, and the flag follows in OnSelect.
 */
#include "engine/ui/selectable.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& type) {
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Reflect(TypeBuilder<SpriteState>& type) {
    type.Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
}

void AnimationTriggers::Reflect(TypeBuilder<AnimationTriggers>& type) {
    type.Field("normalTrigger", &AnimationTriggers::normalTrigger)
        .Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
        .Field("pressedTrigger", &AnimationTriggers::pressedTrigger)
        .Field("selectedTrigger", &AnimationTriggers::selectedTrigger)
        .Field("disabledTrigger", &AnimationTriggers::disabledTrigger);
}

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

// The pointer and selection flags are left out: they are run-time state and are not described to
// the type system.
void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Base<Behaviour>()
        .Field("_transition", &Selectable::_transition)
        .Field("_colors", &Selectable::_colors)
        .Field("_spriteState", &Selectable::_spriteState)
        .Field("_animationTriggers", &Selectable::_animationTriggers)
        .Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic);
}

bool Selectable::IsInteractable() const {
    // The control's own flag is tested first, so the groups are not consulted when it is off.
    return _interactable && CanvasGroup::GroupsAllowInteraction(sceneObject());
}

SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the precedence. A control that is held down, selected and under
    // the pointer reports Pressed; after the release it reports Selected, and Highlighted only
    // once it is deselected too.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_pointerDown)
        return SelectionState::Pressed;
    if (_hasSelection)
        return SelectionState::Selected;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::transitionColor() const {
    Color tint = _colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = _colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = _colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = _colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = _colors.disabledColor;
        break;
    }
    // The multiplier applies to every state's color, the disabled one included.
    return tint * _colors.colorMultiplier;
}

Ref<Sprite> Selectable::transitionSprite() const {
    switch (currentSelectionState()) {
    case SelectionState::Highlighted:
        return _spriteState.highlightedSprite;
    case SelectionState::Pressed:
        return _spriteState.pressedSprite;
    case SelectionState::Selected:
        return _spriteState.selectedSprite;
    case SelectionState::Disabled:
        return _spriteState.disabledSprite;
    default:
        // There is no sprite for Normal: the empty Ref means that the state brings no sprite of
        // its own.
        return {};
    }
}

// Returns a reference into this control's own triggers, so it must not be kept beyond the
// control's life.
const std::string& Selectable::transitionTrigger() const {
    switch (currentSelectionState()) {
    case SelectionState::Highlighted:
        return _animationTriggers.highlightedTrigger;
    case SelectionState::Pressed:
        return _animationTriggers.pressedTrigger;
    case SelectionState::Selected:
        return _animationTriggers.selectedTrigger;
    case SelectionState::Disabled:
        return _animationTriggers.disabledTrigger;
    default:
        return _animationTriggers.normalTrigger;
    }
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // A selection change that is already under way is not interrupted by a second one, as could
    // happen when a handler calls Select.
    if (system == nullptr || system->alreadySelecting())
        return;
    system->SetSelectedGameObject(Ref<SceneObject>(&sceneObject()));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // A control that is not interactable does not take the selection, but the press is still
    // recorded. It stays hidden behind Disabled, and shows as Pressed if the control becomes
    // interactable before the release.
    if (IsInteractable())
        Select();
    _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Only the left button sets the flag, so releasing another one must not end the press.
    if (eventData.button == PointerEventData::InputButton::Left)
        _pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
}
void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
}
void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
}

void Selectable::OnDisable() {
    // Drops all three flags together, so a control that is enabled again does not start with a
    // press, hover or selection left from before.
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
}

} // namespace engine
