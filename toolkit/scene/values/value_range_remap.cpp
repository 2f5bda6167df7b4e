/*
 * Turns an input number into up to three events: the raw mapped value, the value after optional
 * snapping, and an integer made from that second value. SetValue copies both ranges under the lock
 * and works on the copies with the lock released, so a listener may call the range accessors
 * without deadlock. Out-of-range input raises none of these events unless clamping is chosen,
 * which retries with the nearest bound.
 */
#include "toolkit/scene/values/value_range_remap.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

void ValueRangeRemap::Reflect(engine::TypeBuilder<ValueRangeRemap>& type) {
    using R = ValueRangeRemap;
    type.Base<engine::Behaviour>()
        .Field("_inputRange", &R::_inputRange)
        .Field("_outputRange", &R::_outputRange)
        .Field("_outOfRangeAction", &R::_outOfRangeAction)
        .Field("_valueRounding", &R::_valueRounding)
        .Field("_intValueRounding", &R::_intValueRounding)
        .Field("_interval", &R::_interval)
        .Attr(engine::Tooltip{
            "Representing the amount of step for output range to work with. A value of 0 means no step."})
        .Field("_onFloatValueChanged", &R::_onFloatValueChanged)
        .Field("_onValueChangedRaw", &R::_onValueChangedRaw)
        .Field("_onIntValueChanged", &R::_onIntValueChanged)
        .Method("SetValue", &R::SetValue);
}

engine::Vector2 ValueRangeRemap::InputRange() const {
    std::lock_guard lock(syncRoot);
    return _inputRange;
}

void ValueRangeRemap::SetInputRange(engine::Vector2 value) {
    std::lock_guard lock(syncRoot);
    // SetValue tests x <= value <= y, so an unsorted pair would accept nothing. The output pair is
    // not sorted: (10, 0) maps backwards.
    if (value.x > value.y)
        std::swap(value.x, value.y);
    _inputRange = value;
}

engine::Vector2 ValueRangeRemap::OutputRange() const {
    std::lock_guard lock(syncRoot);
    return _outputRange;
}

void ValueRangeRemap::SetOutputRange(engine::Vector2 value) {
    std::lock_guard lock(syncRoot);
    _outputRange = value;
}

void ValueRangeRemap::SetValue(float value) {
    const engine::Vector2 input = InputRange();
    const engine::Vector2 output = OutputRange();
    const float a = input.x, a2 = input.y, b = output.x, c = output.y;
    if (a <= value && value <= a2) {
        // A single-point range such as (3, 3) would divide by zero below, so even a value of 3
        // raises nothing.
        if (a2 - a <= 0.0f)
            return;
        const float t = (value - a) / (a2 - a);
        const float raw = b + (c - b) * std::clamp(t, 0.0f, 1.0f);
        _onValueChangedRaw.Invoke(raw);
        float out = raw;
        if (_interval > 0.0f && _valueRounding != RoundingBehaviour::Nothing) {
            // The grid starts at b, not at zero: with output 1 to 10, interval 4 and raw 6, steps
            // is 1.25, lower is 5 and upper is 9.
            const float steps = (raw - b) / _interval;
            const float lower = b + _interval * std::floor(steps);
            const float upper = b + _interval * std::ceil(steps);
            bool snapped = true;
            switch (_valueRounding) {
            case RoundingBehaviour::Floor:
                out = lower;
                break;
            case RoundingBehaviour::Ceil:
                out = upper;
                break;
            case RoundingBehaviour::ToClosestValue:
                // A tie goes up: on that grid 7 lies 2 from both 5 and 9 and becomes 9.
                out = (raw - lower) < (upper - raw) ? lower : upper;
                break;
            default:
                snapped = false;
                break;
            }
            // A grid point can pass the end of the range: from 1 to 10 in fours, Ceil takes 9.5 to
            // 13, which is cut to 10. The min and max allow for an inverted output range.
            if (snapped)
                out = std::clamp(out, std::min(b, c), std::max(b, c));
        }
        _onFloatValueChanged.Invoke(out);
        float whole = 0.0f;
        switch (_intValueRounding) {
        case RoundingBehaviour::ToClosestValue:
            whole = std::nearbyint(out);
            break;
        case RoundingBehaviour::Floor:
            whole = std::floor(out);
            break;
        case RoundingBehaviour::Ceil:
            whole = std::ceil(out);
            break;
        default:
            // Nothing cuts toward zero, so -2.7 gives -2 where Floor gives -3.
            whole = std::trunc(out);
            break;
        }
        _onIntValueChanged.Invoke(static_cast<std::int32_t>(whole));
        return;
    }
    switch (_outOfRangeAction) {
    case OutOfRangeBehaviour::Clamp: {
        const engine::Vector2 range = InputRange();
        // The nearest bound lies in range, so the second call takes the mapping branch: 1.7 with
        // input 0 to 1 is mapped as 1.
        SetValue(std::clamp(value, range.x, range.y));
        break;
    }
    case OutOfRangeBehaviour::LogException:
        engine::Log::Error(engine::Format("[{0}]{1} - Input value out of range.", "ValueRangeRemap", name()), *this);
        break;
    case OutOfRangeBehaviour::ThrowException:
        throw engine::ArgumentOutOfRangeError(
            "value",
            engine::Format("Input value out of range. Expected {0}, got {1} instead", input.ToString(), value));
    default:
        break;
    }
}

void ValueRangeRemap::OnValidate() {
    // Fields filled in without the setters may be unsorted or negative, so they are put in order
    // here. Each getter releases the lock before the setter takes it, as a std::mutex must not be
    // locked twice by one thread.
    SetInputRange(InputRange());
    SetOutputRange(OutputRange());
    _interval = std::max(_interval, 0.0f);
}

} // namespace Kestrov::Utilities
