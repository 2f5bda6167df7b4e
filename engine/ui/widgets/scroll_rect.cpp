/*
 * Moves a content rect by writing its anchored position, with all bounds measured in the view's
 * local space. Pointer handlers turn drags and wheel steps into a position, and LateUpdate then
 * applies the spring or inertia, samples drag speed and publishes changes. CalculateOffset is the
 * shared edge test: drag, wheel and LateUpdate ask it how far a proposed position leaves a gap.
 * Scrollbars are wired both ways, and a flag keeps the outgoing update from coming back as input.
 * The previous position and bounds kept by LateUpdate decide whether anything is published and
 * give the drag speed.
 */
#include "engine/ui/widgets/scroll_rect.h"

#include "engine/math/mathf.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/widgets/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Share of a very small overshoot that is shown: near the edge the content follows at about 55% of
// the pointer's travel, and less further out.
constexpr float kRubberStiffness = 0.55f;
// Speeds below this (units per second) count as stopped.
constexpr float kRestSpeed = 1.0f;

// Maps an overshoot to the smaller distance shown, keeping its sign. The result approaches
// viewSize but does not pass it. With a view of 200 and an overshoot of 100, 100 * 0.55 / 200 + 1
// = 1.275, and (1 - 1 / 1.275) * 200 gives about 43.
float RubberDelta(float overStretching, float viewSize) {
    // A view without extent would mean a division by zero below.
    if (viewSize <= 0.0f)
        return 0.0f;
    const float shown = (1.0f - 1.0f / (std::fabs(overStretching) * kRubberStiffness / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -shown : shown;
}

} // namespace

ScrollRect::ScrollRect() = default;
ScrollRect::~ScrollRect() = default;

// Registers the settings, references and event. Motion state such as velocity, drag start and
// previous bounds is left out, since it is rebuilt while running.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& type) {
    type.Base<Behaviour>()
        .Field("_content", &ScrollRect::_content)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical)
        .Field("_movementType", &ScrollRect::_movementType)
        .Field("_elasticity", &ScrollRect::_elasticity)
        .Field("_inertia", &ScrollRect::_inertia)
        .Field("_decelerationRate", &ScrollRect::_decelerationRate)
        .Field("_scrollSensitivity", &ScrollRect::_scrollSensitivity)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_horizontalScrollbar", &ScrollRect::_horizontalScrollbar)
        .Field("_verticalScrollbar", &ScrollRect::_verticalScrollbar)
        .Field("_onValueChanged", &ScrollRect::_onValueChanged);
}

void ScrollRect::SetHorizontalScrollbar(Ref<Scrollbar> value) {
    _horizontalScrollbar = std::move(value);
    // While inactive the reference is only stored; OnEnable subscribes to it later.
    if (isActiveAndEnabled())
        ListenToScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Ref<Scrollbar> value) {
    _verticalScrollbar = std::move(value);
    if (isActiveAndEnabled())
        ListenToScrollbars();
}

// Rebuilds both subscriptions from the current references, so it can be called again after either
// bar changes. Dropping the old ones first keeps a replaced bar from still moving the content.
void ScrollRect::ListenToScrollbars() {
    _horizontalListener.Reset();
    _verticalListener.Reset();
    // The callbacks hold a Ref and test it on each call instead of keeping a raw this, so a bar
    // that outlives this object does not reach a dead pointer.
    const Ref<ScrollRect> self(this);
    if (Scrollbar* bar = _horizontalScrollbar.TryGet()) {
        _horizontalListener = Subscription(bar->onValueChanged(), bar->onValueChanged().AddListener([self](float v) {
            if (ScrollRect* s = self.TryGet(); s != nullptr && !s->_settingFromScrollbar)
                s->SetNormalizedPositionOnAxis(v, 0);
        }));
    }
    if (Scrollbar* bar = _verticalScrollbar.TryGet()) {
        _verticalListener = Subscription(bar->onValueChanged(), bar->onValueChanged().AddListener([self](float v) {
            if (ScrollRect* s = self.TryGet(); s != nullptr && !s->_settingFromScrollbar)
                s->SetNormalizedPositionOnAxis(v, 1);
        }));
    }
}

void ScrollRect::OnEnable() {
    ListenToScrollbars();
    // Forces the next LateUpdate to refresh the bars and raise the event, and keeps a position
    // from before the disable out of the drag speed.
    _hasPrev = false;
}

// Ends the drag and clears the velocity so that enabling again does not resume an old movement.
void ScrollRect::OnDisable() {
    _horizontalListener.Reset();
    _verticalListener.Reset();
    _dragging = false;
    _velocity = Vector2::zero;
}

// Falls back to this object's own rect when no viewport is alive; the result is null if that
// transform is not a RectTransform, so callers check it.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = _viewport.TryGet())
        return view;
    return dynamic_cast<RectTransform*>(&transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const RectTransform* view = viewRect();
    if (view == nullptr)
        return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.TryGet();
    const RectTransform* view = viewRect();
    if (content == nullptr || view == nullptr)
        return {};
    // Starting inverted at infinity lets the first corner set both ends; the loop then grows the
    // box around all corners in view space.
    Box box{Vector2(Mathf::Infinity, Mathf::Infinity), Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity)};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 local = view->InverseTransformPoint(corner);
        box.min = Vector2(std::min(box.min.x, local.x), std::min(box.min.y, local.y));
        box.max = Vector2(std::max(box.max.x, local.x), std::max(box.max.y, local.y));
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Box viewBox = ViewBounds();
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // The missing size is shared out by the pivot. A view of 200 with content of 120 lacks 80:
        // pivot 0.5 adds 40 at each end, pivot 0 adds all 80 at the max end. Afterwards the box is
        // at least as large as the view, which CalculateOffset relies on.
        const float excess = viewBox.size()[axis] - box.size()[axis];
        if (excess > 0.0f) {
            box.min[axis] -= excess * pivot[axis];
            box.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return box;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || !_content.IsAlive())
        return offset;
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        const float min = content.min[axis] + delta[axis];
        const float max = content.max[axis] + delta[axis];
        // A gap at the start gives a negative offset, one at the end a positive offset. With a
        // view of 0 to 100 and a content min of 10, the offset is -10. Because the content box is
        // no smaller than the view, closing one gap does not open the other.
        if (min > view.min[axis])
            offset[axis] = view.min[axis] - min;
        else if (max < view.max[axis])
            offset[axis] = view.max[axis] - max;
    }
    return offset;
}

// Common exit for drag, wheel and LateUpdate movement: an axis that is switched off keeps its
// present coordinate, and an unchanged position is not written.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.TryGet();
    if (content == nullptr)
        return;
    const Vector2 now = content->anchoredPosition();
    if (!_horizontal)
        position.x = now.x;
    if (!_vertical)
        position.y = now.y;
    if (!position.ExactlyEquals(now))
        content->SetAnchoredPosition(position);
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    // Nothing is hidden, so the division below has no usable divisor; only the side the content
    // was pushed to is reported.
    if (hidden <= 0.0f)
        return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // For a view of 0 to 100 and content of -50 to 150, 100 units are hidden and the result is 50
    // / 100 = 0.5. It is not clamped, so an overshoot reads below 0 or above 1.
    return (view.min[axis] - content.min[axis]) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = _content.TryGet();
    if (content == nullptr)
        return;
    const Box view = ViewBounds();
    const Box bounds = ContentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // Where the content's min edge must lie for this value. With view min 0, 100 hidden and value
    // 0.25 it is -25; if the edge is now at -50, the anchored position grows by 25.
    const float targetMin = view.min[axis] - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float moved = position[axis] + targetMin - bounds.min[axis];
    // Differences up to 0.01 are treated as rounding and not written, though the velocity is still
    // cleared.
    if (std::fabs(moved - position[axis]) > 0.01f) {
        position[axis] = moved;
        content->SetAnchoredPosition(position);
    }
    _velocity[axis] = 0.0f;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    // While this is set the bar listeners return early, so an event raised by a bar during the
    // update cannot move the content.
    _settingFromScrollbar = true;
    if (Scrollbar* bar = _horizontalScrollbar.TryGet()) {
        // An overshoot shrinks the handle: a view of 100, content of 400 and an offset of 20 give
        // 80 / 400 = 0.2 instead of 0.25.
        bar->SetSize(content.size().x > 0.0f ? Mathf::Clamp01((view.size().x - std::fabs(offset.x)) / content.size().x)
                                             : 1.0f);
        bar->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* bar = _verticalScrollbar.TryGet()) {
        bar->SetSize(content.size().y > 0.0f ? Mathf::Clamp01((view.size().y - std::fabs(offset.y)) / content.size().y)
                                             : 1.0f);
        bar->SetValueWithoutNotify(verticalNormalizedPosition());
    }
    _settingFromScrollbar = false;
}

// Stops a coasting content before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        _velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = viewRect();
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || view == nullptr ||
        !_content.IsAlive())
        return;
    _pointerStartLocal = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera(),
                                                             _pointerStartLocal);
    // OnDrag works from this position and the pointer start, not from the previous event, so edge
    // corrections do not add up over a drag.
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = viewRect();
    if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        view == nullptr || !_content.IsAlive())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // This puts the content exactly on the edge. Elastic then lets part of the overshoot back in:
    // pulled 100 past the start of a 200 view, the offset is -100, and subtracting about -43
    // leaves the content 43 past the edge.
    position = position + offset;
    if (_movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate carries on from the drag's speed.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.TryGet();
    if (!isActiveAndEnabled() || content == nullptr)
        return;
    Vector2 delta = eventData.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    // With one axis enabled, the stronger movement of the other axis drives it, so a sideways
    // wheel still scrolls a vertical list.
    if (_vertical && !_horizontal && std::fabs(delta.x) > std::fabs(delta.y))
        delta.y = delta.x;
    if (_horizontal && !_vertical && std::fabs(delta.y) > std::fabs(delta.x))
        delta.x = delta.y;
    Vector2 position = content->anchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (_movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.TryGet();
    if (content == nullptr)
        return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!_dragging && dt > 0.0f && (!offset.ExactlyEquals(Vector2::zero) || !_velocity.ExactlyEquals(Vector2::zero))) {
        const Vector2 current = content->anchoredPosition();
        Vector2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            // Chosen per axis, so one axis can spring back while the other still coasts.
            // SmoothDamp updates speed in place, which carries the spring's motion to the next
            // frame.
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                position[axis] = Mathf::SmoothDamp(current[axis], current[axis] + offset[axis], speed, _elasticity,
                                                   Mathf::Infinity, dt);
                if (std::fabs(speed) < kRestSpeed)
                    speed = 0.0f;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // Raising the rate to dt makes the decay independent of frame length: at 0.135, a
                // speed of 1000 falls to about 367 after half a second and 135 after a whole one.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::fabs(_velocity[axis]) < kRestSpeed)
                    _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - current);
        SetContentAnchoredPosition(position);
    }
    // Needs a previous position and a positive dt to divide by. Blending by dt * 10 smooths uneven
    // pointer steps, about 16% per frame at 0.016 s, and lets the speed fade when the pointer is
    // held still before release.
    if (_dragging && _inertia && dt > 0.0f && _hasPrev) {
        const Vector2 dragVelocity = (content->anchoredPosition() - _prevPosition) * (1.0f / dt);
        _velocity = Vector2::Lerp(_velocity, dragVelocity, dt * 10.0f);
    }
    // Read after the movement above, so the comparison and the stored values describe this frame's
    // final state.
    const Box view = ViewBounds();
    const Box bounds = ContentBounds();
    const bool changed = !_hasPrev || !content->anchoredPosition().ExactlyEquals(_prevPosition) ||
                         !view.min.ExactlyEquals(_prevViewBounds.min) || !view.max.ExactlyEquals(_prevViewBounds.max) ||
                         !bounds.min.ExactlyEquals(_prevContentBounds.min) ||
                         !bounds.max.ExactlyEquals(_prevContentBounds.max);
    if (changed) {
        UpdateScrollbars(CalculateOffset(Vector2::zero));
        // Stored before the event is raised, so a listener that moves the content is noticed as a
        // change in the next LateUpdate.
        _prevPosition = content->anchoredPosition();
        _prevViewBounds = view;
        _prevContentBounds = bounds;
        _hasPrev = true;
        _onValueChanged.Invoke(normalizedPosition());
    }
}

} // namespace engine
