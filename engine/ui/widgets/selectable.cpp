/*
 * Keeps the state that interactive controls share: flags set by pointer and selection events, and
 * a list of the enabled controls. The state to show is worked out from the flags and
 * IsInteractable at each request, and the tint, sprite and trigger getters choose by it. Presses
 * and moves both lead to Select, which asks the event system for the selection; _hasSelection
 * itself changes only in OnSelect, OnDeselect and OnDisable. Moves find their target in the list,
 * so OnEnable and OnDisable must run in pairs.
 */
#include "engine/ui/widgets/selectable.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/graphic.h"

#include <algorithm>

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

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Base<Behaviour>()
        .Field("_transition", &Selectable::_transition)
        .Field("_colors", &Selectable::_colors)
        .Field("_spriteState", &Selectable::_spriteState)
        .Field("_animationTriggers", &Selectable::_animationTriggers)
        .Field("_navigation", &Selectable::_navigation)
        .Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::GroupsAllowInteraction(sceneObject());
}

// Nothing is cached, so a change to the control's flag or to a canvas group shows at the next
// call. The order of the tests decides: a selected control under the pointer reports Selected, and
// a held one that is turned off reports Disabled though _pointerDown stays set.
SelectionState Selectable::currentSelectionState() const {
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
        return {};
    }
}

// The reference points into _animationTriggers, so it lives no longer than the control, and its
// text changes when SetAnimationTriggers replaces the names.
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
    if (system == nullptr || system->alreadySelecting())
        return;
    system->SetSelectedGameObject(Ref<SceneObject>(&sceneObject()));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    if (IsInteractable())
        Select();
    // Set even when the control isn't interactable, so if it becomes so during the hold it reports
    // Pressed. Only a left release or OnDisable clears it.
    _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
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

namespace {
// The list holds plain pointers and owns nothing, so a control must leave it through OnDisable
// before it is destroyed. As a function-local static it is built on first use, whatever order
// other statics start in.
std::vector<Selectable*>& Enabled() {
    static std::vector<Selectable*> selectables;
    return selectables;
}

// A RectTransform's position is its pivot, not its middle: with the pivot at the left edge of a
// rect 100 wide, the local centre is at x 50. Measuring from centres keeps navigation independent
// of pivots.
Vector3 WorldCentre(const Transform& transform) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&transform))
        return transform.TransformPoint(Vector3(rect->rect().center()));
    return transform.position();
}
} // namespace

// This is the live list, not a copy: enabling or disabling a control while looping over it can
// invalidate the iterators.
const std::vector<Selectable*>& Selectable::AllSelectables() {
    return Enabled();
}

void Selectable::OnEnable() {
    Enabled().push_back(this);
}

void Selectable::OnDisable() {
    std::vector<Selectable*>& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Cleared so that a control enabled again doesn't start out hovered, pressed or selected from
    // before.
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
}

Selectable* Selectable::FindSelectable(const Vector3& direction) const {
    const Vector3 dir = direction.normalized();
    const Vector3 from = WorldCentre(transform());
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* other : Enabled()) {
        // A control set to None is passed over as a target too; the other modes limit only a
        // control's own moves, not which moves may reach it.
        if (other == this || !other->isActiveAndEnabled() || !other->IsInteractable() ||
            other->_navigation == NavigationMode::None)
            continue;
        const Vector3 offset = WorldCentre(other->transform()) - from;
        const float along = Vector3::Dot(dir, offset);
        const float distanceSquared = offset.sqrMagnitude();
        // Drops controls to the side or behind, and those with the same centre, which would divide
        // by zero.
        if (along <= 0.0f || distanceSquared <= 0.0f)
            continue;
        // The dot product carries one factor of the distance, so this equals the cosine divided by
        // the distance. Moving right, an offset of (10, 0) scores 10 / 100 = 0.1, while (10, 10)
        // and (20, 0) both score 0.05.
        const float score = along / distanceSquared;
        // Strictly greater, so on a tie the control enabled first wins.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::OnMove(AxisEventData& eventData) {
    Vector3 direction;
    const bool horizontal = _navigation == NavigationMode::Horizontal || _navigation == NavigationMode::Automatic;
    const bool vertical = _navigation == NavigationMode::Vertical || _navigation == NavigationMode::Automatic;
    switch (eventData.moveDir) {
    case MoveDirection::Left:
        if (horizontal)
            direction = Vector3::left;
        break;
    case MoveDirection::Right:
        if (horizontal)
            direction = Vector3::right;
        break;
    case MoveDirection::Up:
        if (vertical)
            direction = Vector3::up;
        break;
    case MoveDirection::Down:
        if (vertical)
            direction = Vector3::down;
        break;
    case MoveDirection::None:
        break;
    }
    // Still zero when the event has no direction or the navigation mode excludes its axis.
    if (direction.sqrMagnitude() == 0.0f)
        return;
    // Directions are the control's own (a turned canvas turns them too).
    if (Selectable* next = FindSelectable(transform().rotation() * direction)) {
        // Used only once a target is found, so a move that leads nowhere isn't marked here.
        eventData.Use();
        next->Select();
    }
}

} // namespace engine
