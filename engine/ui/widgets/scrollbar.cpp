/*
 * Turns a 0..1 value and a handle length into the handle's anchors, and a pointer position back
 * into a value. A left press or drag goes through UpdateDrag to SetValue and Set, which stores the
 * value, moves the handle and then raises the event. _value keeps the clamped but unrounded input;
 * value() applies the steps on reading, so drawing and listeners get the rounded result.
 */
#include "engine/ui/widgets/scrollbar.h"

#include "engine/base/error.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/events/event_data.h"

#include <cmath>

namespace engine {

Scrollbar::Scrollbar() = default;
Scrollbar::~Scrollbar() = default;

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& type) {
    type.Base<Selectable>()
        .Field("_handleRect", &Scrollbar::_handleRect)
        .Field("_direction", &Scrollbar::_direction)
        .Field("_value", &Scrollbar::_value)
        .Field("_size", &Scrollbar::_size)
        .Field("_numberOfSteps", &Scrollbar::_numberOfSteps)
        .Field("_onValueChanged", &Scrollbar::_onValueChanged);
}

void Scrollbar::SetHandleRect(Ref<RectTransform> value) {
    _handleRect = std::move(value);
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection value) {
    _direction = value;
    UpdateVisuals();
}

// With 5 steps there are 4 gaps, so a stored 0.3 gives 1.2, rounds to 1 and reads as 0.25. Counts
// 0 and 1 leave the value continuous, which also keeps the divisor above zero.
float Scrollbar::value() const {
    if (_numberOfSteps > 1)
        return std::nearbyint(_value * static_cast<float>(_numberOfSteps - 1)) / static_cast<float>(_numberOfSteps - 1);
    return _value;
}

void Scrollbar::Set(float input, bool notify) {
    const float before = value();
    _value = Mathf::Clamp01(input);
    // Compares what readers see, not _value: with 5 steps, going from 0.3 to 0.35 still reads
    // 0.25, so nothing is redrawn or raised.
    if (before == value())
        return;
    UpdateVisuals();
    if (notify)
        _onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float value) {
    _size = Mathf::Clamp01(value);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int value) {
    if (value < 0 || value > 11)
        throw ArgumentOutOfRangeError("value");
    _numberOfSteps = value;
    Set(_value, true);
}

int Scrollbar::axis() const {
    return _direction == ScrollbarDirection::LeftToRight || _direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::reverseValue() const {
    return _direction == ScrollbarDirection::RightToLeft || _direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.TryGet();
    if (handle == nullptr)
        return;
    // The handle moves only over the part of the track it doesn't fill: value 0.5 with size 0.2
    // gives anchors 0.4 to 0.6. Reversed, value 0 gives 0.8 to 1.
    const float start = value() * (1.0f - _size);
    float low = start;
    float high = start + _size;
    if (reverseValue()) {
        low = 1.0f - high;
        high = 1.0f - start;
    }
    Vector2 min = Vector2::zero;
    Vector2 max = Vector2::one;
    min[axis()] = low;
    max[axis()] = high;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* handle = _handleRect.TryGet();
    const auto* track = handle != nullptr ? dynamic_cast<const RectTransform*>(handle->parent()) : nullptr;
    if (track == nullptr)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    const Rect rect = track->rect();
    const float length = rect.size()[axis()];
    const float travel = length * (1.0f - _size);
    // A handle that fills the track has nowhere to go, and travel is the divisor below.
    if (travel <= 0.0f)
        return;
    // Takes off half the handle's length to get from its centre to its low edge: on a track 200
    // long with size 0.2, a pointer 100 from the low end gives 80 / 160 = 0.5.
    const float handleStart = local[axis()] - rect.min()[axis()] - length * _size * 0.5f;
    const float t = Mathf::Clamp01(handleStart / travel);
    SetValue(reverseValue() ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

} // namespace engine
