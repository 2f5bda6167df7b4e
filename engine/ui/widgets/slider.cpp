/*
 * Keeps a value inside a range and shows it through the anchors of a fill and a handle. Setters
 * and pointer input meet in Set, which clamps and rounds through ClampValue, stores, redraws and
 * only then raises the event, so listeners find the new value and anchors in place. Drawing and
 * dragging work on the normalised 0..1 value, mirrored for the reversed directions.
 */
#include "engine/ui/widgets/slider.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/events/event_data.h"

#include <cmath>

namespace engine {

namespace {
// Puts a child rect's anchors at [low, high] along the axis (the other axis spans the parent).
void SetAnchorsAlong(RectTransform& rect, int axis, float low, float high) {
    Vector2 min = Vector2::zero;
    Vector2 max = Vector2::one;
    min[axis] = low;
    max[axis] = high;
    // Skips writes that would change nothing, as when a setter redraws twice in a row. The match
    // is exact, so even a tiny move gets through.
    if (!rect.anchorMin().ExactlyEquals(min))
        rect.SetAnchorMin(min);
    if (!rect.anchorMax().ExactlyEquals(max))
        rect.SetAnchorMax(max);
}
} // namespace

Slider::Slider() = default;
Slider::~Slider() = default;

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Field("_direction", &Slider::_direction)
        .Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_onValueChanged", &Slider::_onValueChanged);
}

void Slider::SetFillRect(Ref<RectTransform> value) {
    _fillRect = std::move(value);
    UpdateVisuals();
}

void Slider::SetHandleRect(Ref<RectTransform> value) {
    _handleRect = std::move(value);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection value) {
    _direction = value;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    if (_minValue == value)
        return;
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits, yet its normalised place has moved: value 5 in
    // 0..10 sits at 0.5, and with min -10 at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (_maxValue == value)
        return;
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (_wholeNumbers == value)
        return;
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float input) const {
    float clamped = Mathf::Clamp(input, _minValue, _maxValue);
    if (_wholeNumbers)
        clamped = std::nearbyint(clamped);
    return clamped;
}

// Rounds again on reading, which covers a _value that was stored without going through Set.
float Slider::value() const {
    return _wholeNumbers ? std::nearbyint(_value) : _value;
}

void Slider::Set(float input, bool notify) {
    const float next = ClampValue(input);
    if (_value == next)
        return;
    _value = next;
    UpdateVisuals();
    if (notify)
        _onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue))
        return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, value());
}

// Goes through SetValue, so whole numbers apply: in 0..10, 0.37 becomes 3.7, is stored as 4 and
// reads back as 0.4.
void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

int Slider::axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float v = normalizedValue();
    if (RectTransform* fill = _fillRect.TryGet()) {
        // A reversed fill grows from the high edge: 0.3 spans 0.7 to 1 instead of 0 to 0.3.
        if (reverseValue())
            SetAnchorsAlong(*fill, axis(), 1.0f - v, 1.0f);
        else
            SetAnchorsAlong(*fill, axis(), 0.0f, v);
    }
    if (RectTransform* handle = _handleRect.TryGet()) {
        const float at = reverseValue() ? 1.0f - v : v;
        // Both anchors meet at one point, so the handle keeps its own length along the axis and
        // only its place follows the value.
        SetAnchorsAlong(*handle, axis(), at, at);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* area = nullptr;
    if (const RectTransform* handle = _handleRect.TryGet())
        area = dynamic_cast<const RectTransform*>(handle->parent());
    if (area == nullptr) {
        if (const RectTransform* fill = _fillRect.TryGet())
            area = dynamic_cast<const RectTransform*>(fill->parent());
    }
    if (area == nullptr)
        area = dynamic_cast<const RectTransform*>(&transform());
    if (area == nullptr)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    const Rect rect = area->rect();
    const float size = rect.size()[axis()];
    if (size <= 0.0f)
        return;
    // The area's whole length counts: with a width of 200 and a min x of -100, a local x of 50
    // gives 150 / 200 = 0.75, set as 0.25 when reversed.
    const float t = Mathf::Clamp01((local[axis()] - rect.min()[axis()]) / size);
    SetNormalizedValue(reverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Tested at each drag event, so a control turned off during a drag stops following the
    // pointer.
    if (eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a _value stored outside Set into range without raising the event. UpdateVisuals still
    // has to follow, because Set draws nothing when the value already fits.
    Set(_value, false);
    UpdateVisuals();
}

} // namespace engine
