/*
 * Turns a selected index into a weight per case, either at once or as a cross-fade over time.
 * SwitchToIndex stores the selection in currentIndex and, without a travelling speed, sends the
 * weights itself. With a speed, Update or FixedUpdate drives DoSwitchToIndex, which moves
 * currentIndexMoving towards currentIndex and derives the weights from the distance to it. The
 * snap flags split that work: a weight that SwitchToIndex has snapped is skipped by the travelling
 * step. The default counts as index -1, one place before the first case.
 */
#include "toolkit/ui/statements/switch_statement_float.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::ProgrammingStatement {

void SwitchStatementFloat::SwitchCase::Reflect(engine::TypeBuilder<SwitchCase>& type) {
    type.Field("name", &SwitchCase::name)
        .Field("onSwitchValue", &SwitchCase::onSwitchValue)
        .Attr(engine::Tooltip{"Will be Invokeed when a case is reached or not. (i.e 0 means off, 1 means on)"})
        .Field("onSwitchInverse", &SwitchCase::onSwitchInverse)
        .Attr(
            engine::Tooltip{"Will be Invoked when a case is reached, but the value will be reversed (i.e True becomes "
                            "False, and vise versa)"});
}

void SwitchStatementFloat::SwitchCase::Invoke(float value) {
    // Clamped before either event, so both stay within 0..1: 0.25 sends 0.25 and 0.75, while 1.5
    // sends 1 and 0.
    value = engine::Mathf::Clamp01(value);
    onSwitchValue.Invoke(value);
    onSwitchInverse.Invoke(1.0f - value);
}

void SwitchStatementFloat::Reflect(engine::TypeBuilder<SwitchStatementFloat>& type) {
    using Self = SwitchStatementFloat;
    // currentIndex and currentIndexMoving are not registered, since they are running state and not
    // settings.
    type.Base<SwitchStatementBase>()
        .Field("_travelingSpeed", &Self::_travelingSpeed)
        .Attr(engine::Tooltip{"How fast should the case will be set to 1. (0 means instantly)"})
        .Field("_speedUpdateMode", &Self::_speedUpdateMode)
        .Field("_maxDistanceFromLastValue", &Self::_maxDistanceFromLastValue)
        .Attr(engine::Tooltip{"Maximum distance from the last value. -1 means infinite"})
        .Field("_snapForward", &Self::_snapForward)
        .Attr(engine::Tooltip{"Should we set the case as 1 immediately?"})
        .Field("_snapBackward", &Self::_snapBackward)
        .Attr(engine::Tooltip{"Should we set the case as 0 immediately?"})
        .Field("_onValueChanged", &Self::_onValueChanged)
        .Field("_onValueChangedNomalized", &Self::_onValueChangedNomalized)
        .Field("defaultCase", &Self::defaultCase)
        .Field("listCases", &Self::listCases);
}

void SwitchStatementFloat::SwitchToIndex(std::int32_t index, std::int32_t TTL) {
    // An index past the last case is ignored and the earlier selection stays, whereas a negative
    // one selects the default.
    if (TTL <= 0 || index >= static_cast<std::int32_t>(listCases.size()))
        return;
    if (index < 0)
        index = -1;
    // Compared after negatives collapse to -1, so -5 followed by -1 counts as one selection.
    if (index != currentIndex) {
        currentIndex = index;
        OnValueChanged().Invoke(index);
    }
    const bool travelling = _travelingSpeed > 0.0f;
    if (!travelling) {
        // currentIndex is whole, so the selected case gets 1 and the others 0; with -1 even case 0
        // gets 1 - 1 = 0.
        for (std::size_t i = 0; i < listCases.size(); ++i)
            listCases[i].Invoke(
                std::max(0.0f, 1.0f - std::fabs(static_cast<float>(i) - static_cast<float>(currentIndex))));
    } else if (!_snapForward && !_snapBackward) {
        return; // the travelling step sets the weights
    } else {
        for (std::size_t i = 0; i < listCases.size(); ++i) {
            const bool selected = static_cast<std::int32_t>(i) == currentIndex;
            if (selected && _snapForward)
                listCases[i].Invoke(1.0f);
            if (!selected && _snapBackward)
                listCases[i].Invoke(0.0f);
        }
    }
    defaultCase.Invoke(index < 0 ? 1.0f : 0.0f);
}

void SwitchStatementFloat::SwitchToName(const std::string& caseName, std::int32_t TTL) {
    // An unknown name gives -1 and so selects the default.
    SwitchToIndex(IndexOfCase(listCases, caseName), TTL);
}

void SwitchStatementFloat::GetAllCasesName(std::vector<std::string>& output) {
    AppendCaseNames(listCases, output);
}

void SwitchStatementFloat::DoSwitchToIndex(float deltaTime) {
    const float target = static_cast<float>(currentIndex);
    // The exact comparison works because arrival assigns the target itself. Returning here raises
    // no events, so a switch at rest stays silent.
    if (_travelingSpeed == 0.0f || (_snapForward && _snapBackward) || currentIndexMoving == target) {
        currentIndexMoving = target;
        return;
    }
    // A negative limit means none. With target 3 and limit 0.5, position 0 is first lifted to 2.5
    // and then takes its step.
    if (_maxDistanceFromLastValue >= 0.0f)
        currentIndexMoving =
            std::clamp(currentIndexMoving, target - _maxDistanceFromLastValue, target + _maxDistanceFromLastValue);
    const float step = _travelingSpeed * deltaTime;
    // Landing exactly on the target prevents overshoot and lets the next call return early.
    if (std::fabs(target - currentIndexMoving) <= step)
        currentIndexMoving = target;
    else
        currentIndexMoving += target > currentIndexMoving ? step : -step;

    for (std::size_t i = 0; i < listCases.size(); ++i) {
        const bool selected = static_cast<std::int32_t>(i) == currentIndex;
        if ((selected && _snapForward) || (!selected && _snapBackward))
            continue; // the snap already set it
        // Position 1.25 gives case 1 a weight of 0.75, case 2 a weight of 0.25 and cases further
        // away 0.
        listCases[i].Invoke(engine::Mathf::Clamp01(1.0f - std::fabs(static_cast<float>(i) - currentIndexMoving)));
    }
    if (currentIndex < 0)
        defaultCase.Invoke(engine::Mathf::Clamp01(1.0f - std::fabs(target - currentIndexMoving)));
    const std::size_t count = listCases.size();
    // With four cases, position 1 gives 1/3. Below two cases count - 1 would be zero or wrap
    // around, so 0 is sent instead. The value is negative while the position is below 0.
    _onValueChangedNomalized.Invoke(count >= 2 ? currentIndexMoving / static_cast<float>(count - 1) : 0.0f);
}

void SwitchStatementFloat::Update() {
    // The mode picks one callback and its matching delta, so the position is not advanced twice.
    if (_speedUpdateMode == UpdateMode::Normal)
        DoSwitchToIndex(engine::Time::deltaTime());
    else if (_speedUpdateMode == UpdateMode::UnscaledTime)
        DoSwitchToIndex(engine::Time::unscaledDeltaTime());
}

void SwitchStatementFloat::FixedUpdate() {
    if (_speedUpdateMode == UpdateMode::AnimatePhysics)
        DoSwitchToIndex(engine::Time::fixedDeltaTime());
}

void SwitchStatementFloat::OnValidateEvent() {
    // Applies the limits of the setters to fields that were filled in without them.
    _maxDistanceFromLastValue = std::max(_maxDistanceFromLastValue, -1.0f);
    _travelingSpeed = std::max(_travelingSpeed, 0.0f);
}

} // namespace Kestrov::Utilities::ProgrammingStatement
