#pragma once
// Slider: a value between minValue and maxValue, set by code or by pressing and dragging along its
// direction, shown by a fill rect and a handle rect (their anchors follow the normalised value).
//
// Choices:
// - Every write clamps: SetValue clamps to [minValue, maxValue] (the lower bound tested first, so
//   with min above max the value is min) and rounds to a whole number (halves to even) when
//   wholeNumbers is on. SetMinValue / SetMaxValue / SetWholeNumbers store and then clamp the current
//   value again, with notification. So the order of writes matters: with max 1, writing value 5 and
//   then max 10 leaves the value at 1.
// - onValueChanged is raised only when the stored value changes; SetValueWithoutNotify never raises it.
// - normalizedValue is 0 when min and max are (nearly) equal.
// - The pointer sets the value where it lies in the handle's parent rect (else the fill's parent,
//   else the slider's own rect), along the direction; the drag needs no threshold.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class RectTransform;

ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class SliderEvent : public SceneEvent<float> {};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Slider();
    ~Slider() override;

    static void Reflect(TypeBuilder<Slider>& type);

    const Ref<RectTransform>& fillRect() const noexcept { return _fillRect; }
    void SetFillRect(Ref<RectTransform> value);
    const Ref<RectTransform>& handleRect() const noexcept { return _handleRect; }
    void SetHandleRect(Ref<RectTransform> value);
    SliderDirection direction() const noexcept { return _direction; }
    void SetDirection(SliderDirection value);
    float minValue() const noexcept { return _minValue; }
    void SetMinValue(float value);
    float maxValue() const noexcept { return _maxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const noexcept { return _wholeNumbers; }
    void SetWholeNumbers(bool value);
    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    SliderEvent& onValueChanged() noexcept { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    float ClampValue(float input) const;
    void Set(float input, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const;
    bool reverseValue() const;

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    SliderEvent _onValueChanged;
};

} // namespace engine
