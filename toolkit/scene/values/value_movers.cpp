/*
 * Steps numbers toward a target or maps them into a range, and raises events with the results. The
 * curve, toward-target and ranged behaviours pick a scaled or unscaled frame delta, give their
 * updater a step length and then ask it how many steps are due, in that order. ValueLerp has no
 * per-frame work and raises events from its setter, from InvokeValueChange and on validation.
 * WeightedValues entries receive a target first and move in a later Update or FixedUpdate, after
 * which the owner emits the mean.
 */
#include "toolkit/scene/values/value_movers.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

namespace {

float FrameDelta(bool unscaled) {
    return unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

float MoveToward(float current, float target, float maxDistance) {
    if (std::abs(target - current) <= maxDistance)
        return target;
    return target - current >= 0.0f ? current + maxDistance : current - maxDistance;
}

// MoveToValueByCurve

void MoveToValueByCurve::Reflect(engine::TypeBuilder<MoveToValueByCurve>& type) {
    using M = MoveToValueByCurve;
    // _isMoving and updater are not registered; InvokeEvent works out _isMoving afresh whenever it
    // runs.
    type.Base<engine::Behaviour>()
        .Field("_curve", &M::_curve)
        .Field("_multiplier", &M::_multiplier)
        .Field("_speed", &M::_speed)
        .Field("_reverse", &M::_reverse)
        .Field("_loop", &M::_loop)
        .Field("_resetWhenEnable", &M::_resetWhenEnable)
        .Field("_customDeltaTime", &M::_customDeltaTime)
        .Attr(engine::Tooltip{"Negative: each step is one frame delta, scaled or unscaled."})
        .Field("_useUnscaledDeltaTime", &M::_useUnscaledDeltaTime)
        .Field("_maxUpdatesPerFrame", &M::_maxUpdatesPerFrame)
        .Field("_onEvaluateCurve", &M::_onEvaluateCurve)
        .Field("_onMoving", &M::_onMoving)
        .Field("_updateInEditMode", &M::_updateInEditMode)
        .Field("_currentValue", &M::_currentValue)
        .Method("InvokeEvent", &M::InvokeEvent);
}

void MoveToValueByCurve::SetSpeed(float value) noexcept {
    _speed = std::max(value, 0.0f);
}

void MoveToValueByCurve::InvokeEvent() {
    // Stored before the events, so a listener that asks IsMoving() gets the state it is being told
    // about. The multiplier scales the curve's output, not the progress fed into it.
    _isMoving = _currentValue != TargetValue();
    _onMoving.Invoke(_isMoving);
    _onEvaluateCurve.Invoke(_curve.Evaluate(_currentValue) * _multiplier);
}

// The rewind comes before the events, so listeners receive the output for the starting progress
// and not for where the last run stopped.
void MoveToValueByCurve::OnEnable() {
    if (_resetWhenEnable)
        _currentValue = StartValue();
    InvokeEvent();
}

void MoveToValueByCurve::Update() {
    const float end = TargetValue();
    // Arrival is handled one frame late: the end value stands until the next Update, which with
    // _loop only rewinds. That frame raises nothing and takes no step, so the first event of the
    // new pass carries the progress after its first step.
    if (_currentValue == end) {
        if (_loop)
            _currentValue = StartValue();
        return;
    }
    const float frame = FrameDelta(_useUnscaledDeltaTime);
    // Zero counts as a custom step; only a negative value selects the frame delta. A custom delta
    // of 0.02 with speed 0.5 advances the progress by 0.01 per step.
    const float dt = _customDeltaTime >= 0.0f ? _customDeltaTime : frame;
    updater.SetFixedDeltaTime(std::max(dt, 0.0f));
    // Steps above the cap are not run in this call: with 4 due and a cap of 1, one is taken. A cap
    // of 0 stops all movement.
    const std::int32_t count = std::min(updater.ProgressAndGetUpdateCount(frame), _maxUpdatesPerFrame);
    for (std::int32_t i = 0; i < count; ++i) {
        // Checked per step, so the end value is announced once even when steps remain, and a
        // listener that sets the speed to 0 halts the rest.
        if (_currentValue == end || !(_speed > 0.0f))
            continue;
        _currentValue = MoveToward(_currentValue, end, _speed * dt);
        InvokeEvent();
    }
}

// Reflected fields can be written without going through SetSpeed, so its lower bound is applied
// again here.
void MoveToValueByCurve::OnValidate() {
    _speed = std::max(_speed, 0.0f);
    if (_updateInEditMode)
        InvokeEvent();
}

// MoveTowardValue

void MoveTowardValue::Reflect(engine::TypeBuilder<MoveTowardValue>& type) {
    using M = MoveTowardValue;
    type.Base<engine::Behaviour>()
        .Field("_targetValue", &M::_targetValue)
        .Field("_useUnscaledDeltaTime", &M::_useUnscaledDeltaTime)
        .Field("_customDeltaTime", &M::_customDeltaTime)
        .Field("_speed", &M::_speed)
        .Field("_onMoveToward", &M::_onMoveToward)
        .Field("_onMoved", &M::_onMoved)
        .Field("_currentValue", &M::_currentValue)
        .Field("_isMoving", &M::_isMoving);
}

void MoveTowardValue::SetIsMoving(bool value) {
    if (value == _isMoving)
        return;
    // Stored before the event, so a listener that calls SetIsMoving with the same value returns at
    // once instead of recursing.
    _isMoving = value;
    _onMoved.Invoke(value);
}

void MoveTowardValue::OnEnable() {
    SetIsMoving(_currentValue != _targetValue);
    // Reports the state even when SetIsMoving saw no change, so listeners learn it on enabling.
    _onMoved.Invoke(_isMoving);
}

void MoveTowardValue::Update() {
    // The state is taken before the step. In the frame that lands on the target it is still true,
    // and OnMoved(false) follows in the next Update.
    SetIsMoving(_currentValue != _targetValue);
    if (!_isMoving || !(_speed > 0.0f))
        return;
    const float frame = FrameDelta(_useUnscaledDeltaTime);
    const float dt = _customDeltaTime >= 0.0f ? _customDeltaTime : frame;
    updater.SetFixedDeltaTime(std::max(dt, 0.0f));
    const std::int32_t count = updater.ProgressAndGetUpdateCount(frame);
    // count decides only whether to move, not how far: 3 due steps still give one move of dt *
    // _speed. A step length of zero never moves the value.
    if (updater.fixedDeltaTime() == 0.0f || count < 1)
        return;
    _currentValue = MoveToward(_currentValue, _targetValue, dt * _speed);
    _onMoveToward.Invoke(_currentValue);
}

void MoveTowardValue::OnValidate() {
    _speed = std::max(_speed, 0.0f);
}

// RangedMoveTowardValue

void RangedMoveTowardValue::Reflect(engine::TypeBuilder<RangedMoveTowardValue>& type) {
    using R = RangedMoveTowardValue;
    type.Base<engine::Behaviour>()
        .Field("_valueRange", &R::_valueRange)
        .Field("_updateInEditor", &R::_updateInEditor)
        .Field("_loop", &R::_loop)
        .Field("_reverse", &R::_reverse)
        .Field("_pingPong", &R::_pingPong)
        .Field("_speed", &R::_speed)
        .Field("_updateFPS", &R::_updateFPS)
        .Field("_useUnscaledTime", &R::_useUnscaledTime)
        .Field("_resetValueOnEnable", &R::_resetValueOnEnable)
        .Field("_onValueMoved", &R::_onValueMoved)
        .Field("_currentValue", &R::_currentValue)
        .Method("ResetValue", &R::ResetValue)
        .Method("UpdateValueNow", &R::UpdateValueNow);
}

// The range may run downward, such as (1, 0), while std::clamp requires its lower bound first.
// Clamping therefore goes through MinValue and MaxValue.
float RangedMoveTowardValue::MinValue() const noexcept {
    return std::min(_valueRange.x, _valueRange.y);
}

float RangedMoveTowardValue::MaxValue() const noexcept {
    return std::max(_valueRange.x, _valueRange.y);
}

void RangedMoveTowardValue::UpdateValueNow() {
    // The step length is whatever updater holds, which Update sets to 1 / _updateFPS. At 50
    // updates and speed 2, one call moves the value by 0.04.
    const float dt = updater.fixedDeltaTime();
    if (dt <= 0.0f || _speed <= 0.0f)
        return;
    // The clamp also pulls in a value that was set outside the range: 5 in a range of 0 to 1
    // becomes 1 in a single step.
    const float moved = std::clamp(MoveToward(_currentValue, TravelEnd(), _speed * dt), MinValue(), MaxValue());
    if (moved != _currentValue) {
        // Raised before the store: CurrentValue() still returns the previous value inside a
        // listener, and the assignment below replaces anything a listener sets.
        _onValueMoved.Invoke(moved);
        _currentValue = moved;
    }
    // Ping-pong takes precedence over loop. Flipping _reverse at the end of 0 to 1 makes 1 the new
    // start and 0 the new end, so the next step heads back.
    if (_pingPong) {
        if (_currentValue == TravelEnd() || _currentValue == TravelStart())
            _reverse = !_reverse;
    } else if (_loop) {
        if (_currentValue == TravelEnd()) {
            // The jump back raises no event. Listeners hear the end value, then the start plus one
            // step.
            _currentValue = TravelStart();
        } else if (_currentValue == TravelStart()) {
            _currentValue = TravelEnd();
        }
    }
}

void RangedMoveTowardValue::Awake() {
    _currentValue = std::clamp(_currentValue, MinValue(), MaxValue());
}

void RangedMoveTowardValue::OnEnable() {
    if (_resetValueOnEnable)
        _currentValue = TravelStart();
    _onValueMoved.Invoke(_currentValue);
}

void RangedMoveTowardValue::Update() {
    // Zero means stopped, and returning here also keeps the division below away from zero.
    if (_updateFPS <= 0 || !(engine::PlayMode::IsPlaying() || _updateInEditor))
        return;
    updater.SetFixedDeltaTime(std::max(1.0f / static_cast<float>(_updateFPS), 0.0f));
    const std::int32_t count = updater.ProgressAndGetUpdateCount(FrameDelta(_useUnscaledTime));
    // No cap applies here, unlike in MoveToValueByCurve: each due step runs and can raise its own
    // event.
    for (std::int32_t i = 0; i < count; ++i)
        UpdateValueNow();
}

void RangedMoveTowardValue::OnValidate() {
    _speed = std::max(_speed, 0.0f);
    _updateFPS = std::max(_updateFPS, 0);
}

// ValueLerp

void ValueLerp::Reflect(engine::TypeBuilder<ValueLerp>& type) {
    type.Base<engine::Behaviour>()
        .Field("_currentValue", &ValueLerp::_currentValue)
        .Attr(engine::Range{0, 1})
        .Field("_currentRange", &ValueLerp::_currentRange)
        .Field("_onValueChanged", &ValueLerp::_onValueChanged)
        .Field("_onValueChangedInverse", &ValueLerp::_onValueChangedInverse)
        .Method("SetCurrentValue", &ValueLerp::SetCurrentValue)
        .Method("SetValueWithoutTriggerEvent", &ValueLerp::SetValueWithoutTriggerEvent)
        .Method("InvokeValueChange", &ValueLerp::InvokeValueChange);
}

void ValueLerp::SetCurrentValue(float value) {
    const float clamped = Clamp01(value);
    // Compared after clamping, so setting 3 while the value is 1 is silent. A changed range alone
    // is not noticed here.
    if (clamped == _currentValue)
        return;
    _currentValue = clamped;
    InvokeValueChange();
}

// For a range of 10 to 20 and a value of 0.25 this gives 12.5, and the inverse 17.5. A range that
// runs downward works the same way. The clamp matters because the reflected field can be written
// without the setter.
float ValueLerp::FinalValue() const noexcept {
    return _currentRange.x + (_currentRange.y - _currentRange.x) * Clamp01(_currentValue);
}

float ValueLerp::InvertFinalValue() const noexcept {
    return _currentRange.x + (_currentRange.y - _currentRange.x) * Clamp01(1.0f - _currentValue);
}

void ValueLerp::SetValueWithoutTriggerEvent(float value) noexcept {
    _currentValue = Clamp01(value);
}

// The inverse is computed after the first event, so it reflects any change its listeners made to
// the value or range.
void ValueLerp::InvokeValueChange() {
    _onValueChanged.Invoke(_currentRange.x + Clamp01(_currentValue) * (_currentRange.y - _currentRange.x));
    _onValueChangedInverse.Invoke(_currentRange.x +
                                  Clamp01(1.0f - _currentValue) * (_currentRange.y - _currentRange.x));
}

void ValueLerp::OnValidate() {
    InvokeValueChange();
}

// WeightedValues

void WeightedValues::ValueData::Reflect(engine::TypeBuilder<ValueData>& type) {
    using V = ValueData;
    type.Field("_name", &V::_name)
        .Field("_currentValue", &V::_currentValue)
        .Field("_minValue", &V::_minValue)
        .Field("_maxValue", &V::_maxValue)
        .Field("_moveToValueSpeed", &V::_moveToValueSpeed)
        .Attr(engine::Tooltip{"Should the value Move along time or Snap to intended value? (0 means Snap)"})
        .Field("_moveUpdateMode", &V::_moveUpdateMode)
        .Attr(engine::Tooltip{"Which Timeline the value will be moving?"})
        .Field("_invokeOnEnable", &V::_invokeOnEnable)
        .Attr(engine::Tooltip{"Should all the events be invoked on Component Enabled?"})
        .Field("_OnValueChanged", &V::_OnValueChanged)
        .Field("_OnValueChangedNormalized", &V::_OnValueChangedNormalized);
}

void WeightedValues::ValueData::SetCurrentValue(float value) {
    // The limits can be in either order until Validate sorts them, hence the min and max around
    // them.
    targetValue = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

float WeightedValues::ValueData::ValueRange() const noexcept {
    return std::abs(_maxValue - _minValue);
}

float WeightedValues::ValueData::NormalizedValue() const noexcept {
    const float range = ValueRange();
    // A range of zero width gives 0 instead of dividing by zero. Otherwise 15 within 10 to 20
    // gives 0.5.
    return range == 0.0f ? 0.0f : (_currentValue - _minValue) / range;
}

void WeightedValues::ValueData::SetNormalizedValue(float value) {
    // Only the target changes: 0.25 within 10 to 20 aims at 12.5.
    targetValue = _minValue + Clamp01(value) * ValueRange();
}

void WeightedValues::ValueData::InvokeEvent() {
    _OnValueChanged.Invoke(_currentValue);
    _OnValueChangedNormalized.Invoke(NormalizedValue());
}

void WeightedValues::ValueData::OnEnable() {
    // The target is not a reflected field, so without this an entry whose value is 0.7 would drift
    // to the default target 0. It also abandons a move left unfinished before the entry was
    // enabled.
    targetValue = _currentValue;
    if (_invokeOnEnable)
        InvokeEvent();
}

void WeightedValues::ValueData::Validate() {
    // The swap must come first, since the clamps below need ordered limits. The target is clamped
    // too, or Update would carry the value out of range again.
    if (_minValue > _maxValue)
        std::swap(_minValue, _maxValue);
    _currentValue = std::clamp(_currentValue, _minValue, _maxValue);
    targetValue = std::clamp(targetValue, _minValue, _maxValue);
    _moveToValueSpeed = std::max(_moveToValueSpeed, 0.0f);
    InvokeEvent();
}

bool WeightedValues::ValueData::Update(float deltaTime) {
    // A delta of zero blocks even a snap, so an entry on a halted clock keeps its value.
    if (deltaTime <= 0.0f || _currentValue == targetValue)
        return false;
    _currentValue =
        _moveToValueSpeed > 0.0f ? MoveToward(_currentValue, targetValue, _moveToValueSpeed * deltaTime) : targetValue;
    InvokeEvent();
    // Tells the owner that its total is out of date.
    return true;
}

void WeightedValues::Reflect(engine::TypeBuilder<WeightedValues>& type) {
    using W = WeightedValues;
    type.Base<engine::Behaviour>()
        .Field("_invokeOnEnable", &W::_invokeOnEnable)
        .Attr(engine::Tooltip{"Should all the events be invoked on Component Enabled?"})
        .Field("listValues", &W::listValues)
        .Field("OnTotalWeightedValue", &W::OnTotalWeightedValue)
        .Method("SetNormalizedValueAs_0", &W::SetNormalizedValueAs_0)
        .Method("SetNormalizedValueAs_1", &W::SetNormalizedValueAs_1);
}

// Stops at the first entry with this name, so later duplicates stay as they are; an unknown name
// does nothing.
void WeightedValues::SetNormalizedValueAs(const std::string& name, float value) {
    for (ValueData& entry : listValues) {
        if (entry.name() == name) {
            entry.SetNormalizedValue(value);
            return;
        }
    }
}

void WeightedValues::EmitTotal() {
    // With no entries there is no mean, and the division below would be by zero.
    if (listValues.empty())
        return;
    float sum = 0.0f;
    for (const ValueData& entry : listValues)
        sum += entry.NormalizedValue();
    // A plain mean in which entries count equally: 0.2 and 0.6 give 0.4.
    OnTotalWeightedValue.Invoke(sum / static_cast<float>(listValues.size()));
}

void WeightedValues::OnEnable() {
    for (ValueData& entry : listValues)
        entry.OnEnable();
    // This flag governs the total only; entries consult their own flag for their events.
    if (_invokeOnEnable)
        EmitTotal();
}

void WeightedValues::Update() {
    bool changed = false;
    for (std::size_t i = 0; i < listValues.size(); ++i) {
        ValueData& entry = listValues[i];
        // Left to FixedUpdate, so that an entry is not moved by both passes.
        if (entry.MoveUpdateMode() == engine::AnimatorUpdateMode::AnimatePhysics)
            continue;
        changed |= entry.Update(FrameDelta(entry.MoveUpdateMode() == engine::AnimatorUpdateMode::UnscaledTime));
    }
    // One total per pass, however many entries moved, and after their own events.
    if (changed)
        EmitTotal();
}

void WeightedValues::FixedUpdate() {
    bool changed = false;
    for (std::size_t i = 0; i < listValues.size(); ++i) {
        if (listValues[i].MoveUpdateMode() == engine::AnimatorUpdateMode::AnimatePhysics)
            changed |= listValues[i].Update(engine::Time::fixedDeltaTime());
    }
    if (changed)
        EmitTotal();
}

// Entries raise their events while being validated, but no total is emitted.
void WeightedValues::OnValidate() {
    for (ValueData& entry : listValues)
        entry.Validate();
}

} // namespace Kestrov::Utilities
