/*
 * Declares the behaviours and the step function they share. Setters mostly just store: apart from
 * SetIsMoving and ValueLerp::SetCurrentValue they raise no event, and the effect shows when a
 * later Update runs or the matching invoke method is called. Events are handed out by non-const
 * reference so that callers can add listeners. Limits enforced in setters are partly repeated in
 * OnValidate, because reflected fields can change without them.
 */
#pragma once
// Components that move or map one number over time and announce it through events:
// MoveToValueByCurve (a 0..1 progress through a min-max curve), MoveTowardValue (toward a target,
// at most one move a frame), RangedMoveTowardValue (sweeps a range at a fixed rate with loop, reverse
// and ping-pong), ValueLerp (a 0..1 value mapped into a range, with its mirror image) and
// WeightedValues (named values whose mean normalized value is emitted).
//
// Choices:
// - Every move toward a target is MoveToward below (the target when within reach, else one step).
// - Update modes are the engine's AnimatorUpdateMode (Normal, AnimatePhysics, UnscaledTime).

#include "engine/anim/animator.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "foundation/routines/fixed_updater.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

// The target when |target - current| <= maxDistance, else one step of maxDistance toward it.
float MoveToward(float current, float target, float maxDistance);

// Progress runs from 0 to 1, or from 1 to 0 when reversed, and listeners receive the curve's value
// at that progress times the multiplier. Speed is progress per unit of delta time, so at 0.5 a
// full pass takes 2 units.
class MoveToValueByCurve : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<MoveToValueByCurve>& type);

    const engine::MinMaxCurve& Curve() const noexcept { return _curve; }
    void SetCurve(engine::MinMaxCurve value) { _curve = std::move(value); }
    float Multiplier() const noexcept { return _multiplier; }
    void SetMultiplier(float value) noexcept { _multiplier = value; }
    float Speed() const noexcept { return _speed; }
    // Negative speeds become 0, which holds the progress where it is.
    void SetSpeed(float value) noexcept;
    bool Reverse() const noexcept { return _reverse; }
    // Swaps start and target at once. Progress resting at 1 is then no longer at its target, and
    // the next Update moves it toward 0.
    void SetReverse(bool value) noexcept { _reverse = value; }
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool value) noexcept { _loop = value; }
    bool ResetWhenEnable() const noexcept { return _resetWhenEnable; }
    void SetResetWhenEnable(bool value) noexcept { _resetWhenEnable = value; }
    float CustomDeltaTime() const noexcept { return _customDeltaTime; }
    // Any negative input is stored as -1, the mark for using the frame delta. Zero is kept as a
    // real custom value.
    void SetCustomDeltaTime(float value) noexcept { _customDeltaTime = value < 0.0f ? -1.0f : value; }
    bool UseUnscaleDeltaTime() const noexcept { return _useUnscaledDeltaTime; }
    void SetUseUnscaleDeltaTime(bool value) noexcept { _useUnscaledDeltaTime = value; }
    std::int32_t MaxUpdatesPerFrame() const noexcept { return _maxUpdatesPerFrame; }
    // Zero is allowed and stops the movement while the component stays enabled.
    void SetMaxUpdatesPerFrame(std::int32_t value) noexcept { _maxUpdatesPerFrame = value < 0 ? 0 : value; }
    bool UpdateInEditMode() const noexcept { return _updateInEditMode; }
    void SetUpdateInEditMode(bool value) noexcept { _updateInEditMode = value; }
    float CurrentValue() const noexcept { return _currentValue; }
    // Neither clamped nor announced; call InvokeEvent to publish it. Progress outside 0 to 1 is
    // stepped back toward the target like any other.
    void SetCurrentValue(float value) noexcept { _currentValue = value; }
    FloatEvent& OnEvaluateCurve() noexcept { return _onEvaluateCurve; }
    BoolEventsGroup& OnMoving() noexcept { return _onMoving; }
    // A progress value, not the curve's output at the end.
    float TargetValue() const noexcept { return _reverse ? 0.0f : 1.0f; }
    // Refreshed only by InvokeEvent, so after SetCurrentValue or a loop's rewind it keeps its old
    // answer until the next event.
    bool IsMoving() const noexcept { return _isMoving; }

    void InvokeEvent();

protected:
    void OnEnable() override;
    void Update() override;
    void OnValidate() override;

private:
    float StartValue() const noexcept { return _reverse ? 1.0f : 0.0f; }

    engine::MinMaxCurve _curve;
    float _multiplier = 1.0f;
    float _speed = 1.0f;
    bool _reverse = false;
    bool _loop = false;
    bool _resetWhenEnable = true;
    float _customDeltaTime = -1.0f;
    bool _useUnscaledDeltaTime = false;
    std::int32_t _maxUpdatesPerFrame = 1;
    FloatEvent _onEvaluateCurve;
    BoolEventsGroup _onMoving;
    bool _updateInEditMode = false;
    float _currentValue = 0.0f;

    FixedUpdater updater{0.0f};
    bool _isMoving = false;
};

// Follows a target that may change at any time. OnMoveToward carries each new value, while OnMoved
// carries the moving state.
class MoveTowardValue : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<MoveTowardValue>& type);

    float TargetValue() const noexcept { return _targetValue; }
    // Raises nothing by itself. If the value rests at 1 and the target becomes 3, the next Update
    // sees the difference, raises OnMoved(true) and resumes.
    void SetTargetValue(float value) noexcept { _targetValue = value; }
    bool UseUnscaleDeltaTime() const noexcept { return _useUnscaledDeltaTime; }
    void SetUseUnscaleDeltaTime(bool value) noexcept { _useUnscaledDeltaTime = value; }
    float CurrentValue() const noexcept { return _currentValue; }
    // Stored without an event; the next Update compares it with the target and goes on from there.
    void SetCurrentValue(float value) noexcept { _currentValue = value; }
    float CustomDeltaTime() const noexcept { return _customDeltaTime; }
    void SetCustomDeltaTime(float value) noexcept { _customDeltaTime = value < 0.0f ? -1.0f : value; }
    float Speed() const noexcept { return _speed; }
    // A speed of 0 stops the steps, but IsMoving() stays true as long as value and target differ.
    void SetSpeed(float value) noexcept { _speed = value <= 0.0f ? 0.0f : value; }
    FloatEvent& OnMoveToward() noexcept { return _onMoveToward; }
    BoolEventsGroup& OnMoved() noexcept { return _onMoved; }
    bool IsMoving() const noexcept { return _isMoving; }
    // A change is stored and raises OnMoved with it.
    void SetIsMoving(bool value);

protected:
    void OnEnable() override;
    void Update() override;
    void OnValidate() override;

private:
    float _targetValue = 1.0f;
    bool _useUnscaledDeltaTime = false;
    float _customDeltaTime = -1.0f;
    float _speed = 1.0f;
    FloatEvent _onMoveToward;
    BoolEventsGroup _onMoved;
    float _currentValue = 0.0f;
    // Update derives this again from value and target, so a state set by hand lasts only until
    // then.
    bool _isMoving = false;

    FixedUpdater updater{0.0f};
};

// Sweeps between the two ends of a range in steps of fixed length. Without loop or ping-pong the
// value stays at the far end and no further events are raised, since a step that changes nothing
// is silent.
class RangedMoveTowardValue : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RangedMoveTowardValue>& type);

    engine::Vector2 ValueRange() const noexcept { return _valueRange; }
    // Does not touch the current value. A value of 4 under a new range of 0 to 1 stays 4 until the
    // next step clamps it to 1.
    void SetValueRange(engine::Vector2 value) noexcept { _valueRange = value; }
    bool UpdateInEditor() const noexcept { return _updateInEditor; }
    void SetUpdateInEditor(bool value) noexcept { _updateInEditor = value; }
    bool Loop() const noexcept { return _loop; }
    // Has no effect while ping-pong is on.
    void SetLoop(bool value) noexcept { _loop = value; }
    bool Reverse() const noexcept { return _reverse; }
    // Changes direction from the current position, without a jump.
    void SetReverse(bool value) noexcept { _reverse = value; }
    bool PingPong() const noexcept { return _pingPong; }
    void SetPingPong(bool value) noexcept { _pingPong = value; }
    bool UseUnscaledTime() const noexcept { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool value) noexcept { _useUnscaledTime = value; }
    bool ResetValueOnEnable() const noexcept { return _resetValueOnEnable; }
    void SetResetValueOnEnable(bool value) noexcept { _resetValueOnEnable = value; }
    float CurrentValue() const noexcept { return _currentValue; }
    void SetCurrentValue(float value) noexcept { _currentValue = value; }
    // Start and end are the range as given, whatever the direction of travel; MinValue and
    // MaxValue give the ordered bounds.
    float StartValue() const noexcept { return _valueRange.x; }
    void SetStartValue(float value) noexcept { _valueRange.x = value; }
    float EndValue() const noexcept { return _valueRange.y; }
    void SetEndValue(float value) noexcept { _valueRange.y = value; }
    float Speed() const noexcept { return _speed; }
    void SetSpeed(float value) noexcept { _speed = value <= 0.0f ? 0.0f : value; }
    std::int32_t UpdateFPS() const noexcept { return _updateFPS; }
    // Zero stops Update from stepping; negative rates are stored as zero.
    void SetUpdateFPS(std::int32_t value) noexcept { _updateFPS = value < 0 ? 0 : value; }
    FloatEvent& OnValueMoved() noexcept { return _onValueMoved; }
    float MinValue() const noexcept;
    float MaxValue() const noexcept;

    // Silent, unlike the reset on enabling, which is followed by OnValueMoved.
    void ResetValue() noexcept { _currentValue = TravelStart(); }
    void UpdateValueNow();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnValidate() override;

private:
    // Start and end as seen by the movement. For a range of (5, 2) with _reverse set, travel goes
    // from 2 to 5, while StartValue() stays 5 and EndValue() stays 2.
    float TravelStart() const noexcept { return _reverse ? _valueRange.y : _valueRange.x; }
    float TravelEnd() const noexcept { return _reverse ? _valueRange.x : _valueRange.y; }

    engine::Vector2 _valueRange{0.0f, 1.0f};
    bool _updateInEditor = false;
    bool _loop = true;
    bool _reverse = false;
    bool _pingPong = false;
    float _speed = 1.0f;
    std::int32_t _updateFPS = 60;
    bool _useUnscaledTime = false;
    bool _resetValueOnEnable = false;
    FloatEvent _onValueMoved;
    float _currentValue = 0.0f;

    FixedUpdater updater{0.0f};
};

// Holds a factor from 0 to 1 apart from the range it is mapped into. CurrentValue is the factor;
// FinalValue and the events give the mapped number.
class ValueLerp : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ValueLerp>& type);

    float CurrentValue() const noexcept { return _currentValue; }
    // Stores clamp01(value) and raises both events when it changed.
    void SetCurrentValue(float value);
    engine::Vector2 CurrentRange() const noexcept { return _currentRange; }
    // Raises nothing, and setting the same factor again would not either. Call InvokeValueChange
    // to publish the value for a new range.
    void SetCurrentRange(engine::Vector2 value) noexcept { _currentRange = value; }
    float FinalValue() const noexcept;
    // Mirror image of FinalValue within the range. For a factor from 0 to 1 the two add up to the
    // sum of both ends: 12.5 and 17.5 for 10 to 20.
    float InvertFinalValue() const noexcept;
    FloatEvent& OnValueChanged() noexcept { return _onValueChanged; }
    FloatEvent& OnValueChangedInverse() noexcept { return _onValueChangedInverse; }

    // After storing 0.5 this way, SetCurrentValue(0.5) finds no change and stays silent;
    // InvokeValueChange is what raises the events.
    void SetValueWithoutTriggerEvent(float value) noexcept;
    void InvokeValueChange();

protected:
    void OnValidate() override;

private:
    float _currentValue = 0.0f;
    engine::Vector2 _currentRange{0.0f, 1.0f};
    FloatEvent _onValueChanged;
    FloatEvent _onValueChangedInverse;
};

// Owns its entries by value and drives them from its own hooks. There are no weights per entry:
// the total is the mean of their normalized values.
class WeightedValues : public engine::Behaviour {
public:
    // Not a behaviour itself, so its OnEnable, Update and Validate run because the owner calls
    // them. A value has two parts, the current one and the target it moves to.
    class ValueData {
    public:
        static void Reflect(engine::TypeBuilder<ValueData>& type);

        const std::string& name() const noexcept { return _name; }
        void SetName(std::string value) { _name = std::move(value); }
        float MinValue() const noexcept { return _minValue; }
        // Stores the limit only. Ordering the limits and clamping value and target to them is left
        // to Validate.
        void SetMinValue(float value) noexcept { _minValue = value; }
        float MaxValue() const noexcept { return _maxValue; }
        void SetMaxValue(float value) noexcept { _maxValue = value; }
        bool InvokeOnEnable() const noexcept { return _invokeOnEnable; }
        void SetInvokeOnEnable(bool value) noexcept { _invokeOnEnable = value; }
        float CurrentValue() const noexcept { return _currentValue; }
        // Aims at the value clamped into [min, max]; the value then moves there.
        void SetCurrentValue(float value);
        // Differs from CurrentValue() while a move is pending.
        float TargetValue() const noexcept { return targetValue; }
        float MoveToValueSpeed() const noexcept { return _moveToValueSpeed; }
        // Units per unit of delta time. Zero makes the value jump to its target in the next update
        // instead of moving gradually.
        void SetMoveToValueSpeed(float value) noexcept { _moveToValueSpeed = value <= 0.0f ? 0.0f : value; }
        engine::AnimatorUpdateMode MoveUpdateMode() const noexcept { return _moveUpdateMode; }
        // Decides which of the owner's passes moves the entry: AnimatePhysics in FixedUpdate, the
        // other modes in Update.
        void SetMoveUpdateMode(engine::AnimatorUpdateMode value) noexcept { _moveUpdateMode = value; }
        float ValueRange() const noexcept;
        float NormalizedValue() const noexcept;
        // Takes 0 to 1 and clamps anything outside. CurrentValue() changes only in a later update.
        void SetNormalizedValue(float value);
        FloatEvent& OnValueChanged() noexcept { return _OnValueChanged; }
        FloatEvent& OnValueChangedNormalized() noexcept { return _OnValueChangedNormalized; }

        void InvokeEvent();
        void OnEnable();
        void Validate();
        // Returns true when the value changed, which the owner uses to decide whether to emit a
        // new total.
        bool Update(float deltaTime);

    private:
        std::string _name = "Value";
        float _currentValue = 0.0f;
        // Not registered for reflection; OnEnable sets it from the current value.
        float targetValue = 0.0f;
        float _minValue = 0.0f;
        float _maxValue = 1.0f;
        float _moveToValueSpeed = 0.0f;
        engine::AnimatorUpdateMode _moveUpdateMode = engine::AnimatorUpdateMode::Normal;
        // Covers this entry's two events only; the owner has a flag of the same name for the
        // total.
        bool _invokeOnEnable = true;
        FloatEvent _OnValueChanged;
        FloatEvent _OnValueChangedNormalized;
    };

    static void Reflect(engine::TypeBuilder<WeightedValues>& type);

    bool InvokeOnEnable() const noexcept { return _invokeOnEnable; }
    void SetInvokeOnEnable(bool value) noexcept { _invokeOnEnable = value; }

    // Uses the first entry with the name, so names should be unique for every entry to be
    // reachable.
    void SetNormalizedValueAs(const std::string& name, float value);
    // These two forms, which need only a name, are the ones registered as methods in Reflect.
    void SetNormalizedValueAs_0(const std::string& name) { SetNormalizedValueAs(name, 0.0f); }
    void SetNormalizedValueAs_1(const std::string& name) { SetNormalizedValueAs(name, 1.0f); }

    bool _invokeOnEnable = true;
    std::vector<ValueData> listValues;
    // Raised after the entries' own events in the same pass, so listeners find the entries already
    // moved.
    FloatEvent OnTotalWeightedValue;

protected:
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnValidate() override;

private:
    void EmitTotal();
};

} // namespace Kestrov::Utilities
