#pragma once
// Maps a value from an input range to an output range, optionally snaps it to a step grid, and emits
// the raw, snapped and integer results; input outside the range is ignored, clamped, logged or
// refused with an ArgumentOutOfRangeError. The two ranges are guarded by the component's own lock.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "foundation/events/typed_events.h"

#include <mutex>

namespace Kestrov::Utilities {

class ValueRangeRemap : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(RoundingBehaviour, Nothing = 0, ToClosestValue = 1, Floor = 2, Ceil = 3)
    ENGINE_NESTED_ENUM(OutOfRangeBehaviour, Nothing = 0, Clamp = 1, LogException = 2, ThrowException = 3)

    static void Reflect(engine::TypeBuilder<ValueRangeRemap>& type);

    void SetValue(float value);

    engine::Vector2 InputRange() const;
    // Stored with x <= y.
    void SetInputRange(engine::Vector2 value);
    engine::Vector2 OutputRange() const;
    void SetOutputRange(engine::Vector2 value);
    OutOfRangeBehaviour OutOfRangeAction() const noexcept { return _outOfRangeAction; }
    void SetOutOfRangeAction(OutOfRangeBehaviour value) noexcept { _outOfRangeAction = value; }
    RoundingBehaviour ValueRounding() const noexcept { return _valueRounding; }
    void SetValueRounding(RoundingBehaviour value) noexcept { _valueRounding = value; }
    RoundingBehaviour IntValueRounding() const noexcept { return _intValueRounding; }
    void SetIntValueRounding(RoundingBehaviour value) noexcept { _intValueRounding = value; }
    float Interval() const noexcept { return _interval; }
    void SetInterval(float value) noexcept { _interval = value <= 0.0f ? 0.0f : value; }
    FloatEvent& OnFloatValueChanged() noexcept { return _onFloatValueChanged; }
    FloatEvent& OnValueChangedRaw() noexcept { return _onValueChangedRaw; }
    IntEvent& OnIntValueChanged() noexcept { return _onIntValueChanged; }

protected:
    void OnValidate() override;

private:
    engine::Vector2 _inputRange{0.0f, 1.0f};
    engine::Vector2 _outputRange{0.0f, 1.0f};
    OutOfRangeBehaviour _outOfRangeAction = OutOfRangeBehaviour::Nothing;
    RoundingBehaviour _valueRounding = RoundingBehaviour::Nothing;
    RoundingBehaviour _intValueRounding = RoundingBehaviour::Nothing;
    float _interval = 0.0f;
    FloatEvent _onFloatValueChanged;
    FloatEvent _onValueChangedRaw;
    IntEvent _onIntValueChanged;

    mutable std::mutex syncRoot;
};

} // namespace Kestrov::Utilities
