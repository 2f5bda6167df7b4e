/*
 * Holds the settings, events and running state of a switch that fades between its cases. Callers
 * choose an index, a name or the default, and all three end in SwitchToIndex. The selection is
 * kept apart from the moving position, so that the frame callbacks can let the second catch up
 * with the first.
 */
#pragma once
// SwitchStatementFloat: float weights in 0..1 per case. With a travelling speed the moving position
// follows the selected index over time, so neighbouring cases cross-fade.

#include "engine/reflect/fwd.h"
#include "foundation/events/typed_events.h"
#include "toolkit/ui/statements/switch_statement_base.h"
#include "toolkit/ui/update_mode.h"

#include <string>
#include <vector>

namespace Kestrov::Utilities::ProgrammingStatement {

class SwitchStatementFloat : public SwitchStatementBase {
public:
    // Pairs a weight with its complement, so that one listener can fade in while another fades
    // out.
    struct SwitchCase {
        std::string name = "Case";
        FloatEvent onSwitchValue;
        FloatEvent onSwitchInverse;

        static void Reflect(engine::TypeBuilder<SwitchCase>& type);
        // The value clamped into [0, 1], then 1 minus it.
        void Invoke(float value);
    };

    static void Reflect(engine::TypeBuilder<SwitchStatementFloat>& type);

    using SwitchStatementBase::SwitchToDefault;
    using SwitchStatementBase::SwitchToIndex;
    using SwitchStatementBase::SwitchToName;
    // These overrides would hide the one-argument forms of the base by name; the using lines above
    // keep them callable.
    void SwitchToIndex(std::int32_t index, std::int32_t TTL) override;
    void SwitchToName(const std::string& caseName, std::int32_t TTL) override;
    // Passes through the same TTL check as an ordinary index, so a TTL of 0 leaves the selection
    // alone.
    void SwitchToDefault(std::int32_t TTL) override { SwitchToIndex(-1, TTL); }
    void GetAllCasesName(std::vector<std::string>& output) override;
    // The travelling step.
    virtual void DoSwitchToIndex(float deltaTime);

    float travelingSpeed() const noexcept { return _travelingSpeed; }
    // Zero or less means no travelling: SwitchToIndex then sends the weights at once.
    void SetTravelingSpeed(float value) { _travelingSpeed = value <= 0.0f ? 0.0f : value; }
    UpdateMode speedUpdateMode() const noexcept { return _speedUpdateMode; }
    void SetSpeedUpdateMode(UpdateMode value) { _speedUpdateMode = value; }
    float MaxDistanceFromLastValue() const noexcept { return _maxDistanceFromLastValue; }
    void SetMaxDistanceFromLastValue(float value) { _maxDistanceFromLastValue = value < -1.0f ? -1.0f : value; }
    bool SnapForward() const noexcept { return _snapForward; }
    void SetSnapForward(bool value) { _snapForward = value; }
    bool SnapBackward() const noexcept { return _snapBackward; }
    void SetSnapBackward(bool value) { _snapBackward = value; }
    virtual IntEvent& OnValueChanged() { return _onValueChanged; }
    FloatEvent& OnValueChangedNormalized() { return _onValueChangedNomalized; }
    // Can lie between two cases, and below 0 near the default.
    float MovingPosition() const noexcept { return currentIndexMoving; }

    SwitchCase defaultCase;
    std::vector<SwitchCase> listCases;

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnValidateEvent() override;

private:
    float _travelingSpeed = 0.0f;
    UpdateMode _speedUpdateMode = UpdateMode::Normal;
    // Measured in case positions from the selected index; a negative value leaves the distance
    // unlimited.
    float _maxDistanceFromLastValue = -1.0f;
    bool _snapForward = false;
    bool _snapBackward = false;
    IntEvent _onValueChanged;
    FloatEvent _onValueChangedNomalized;
    // Starts on the default, so selecting the default first raises no value change, though
    // defaultCase is still told its weight when there is no travelling speed.
    std::int32_t currentIndex = -1;
    // Starts one place below the default's -1, so with a speed set the first steps fade the
    // default in.
    float currentIndexMoving = -2.0f;
};

} // namespace Kestrov::Utilities::ProgrammingStatement
