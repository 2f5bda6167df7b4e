#pragma once
// Scrollbar: a value in 0..1 with a handle whose length is `size` of the track (the handle's parent).
//
// Choices:
// - value and size are clamped to 0..1; with numberOfSteps above 1 the value reads rounded to the
//   nearest of those steps. onValueChanged is raised when the read value changes.
// - A press or drag puts the handle's centre under the pointer (within the track).

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class RectTransform;

ENGINE_ENUM(ScrollbarDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class ScrollEvent : public SceneEvent<float> {};

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Scrollbar();
    ~Scrollbar() override;

    static void Reflect(TypeBuilder<Scrollbar>& type);

    const Ref<RectTransform>& handleRect() const noexcept { return _handleRect; }
    void SetHandleRect(Ref<RectTransform> value);
    ScrollbarDirection direction() const noexcept { return _direction; }
    void SetDirection(ScrollbarDirection value);
    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const noexcept { return _size; }
    void SetSize(float value);
    int numberOfSteps() const noexcept { return _numberOfSteps; }
    // ArgumentOutOfRangeError("value") outside 0..11.
    void SetNumberOfSteps(int value);
    ScrollEvent& onValueChanged() noexcept { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float input, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const;
    bool reverseValue() const;

    Ref<RectTransform> _handleRect;
    ScrollbarDirection _direction = ScrollbarDirection::LeftToRight;
    float _value = 0.0f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    ScrollEvent _onValueChanged;
};

} // namespace engine
