/*
 * Keeps lists of boolean inputs and turns each list into one published result. Setters find an
 * input by index or by key hash and store its raw value; a change triggers an evaluation, AND or
 * OR depending on the class, and events go out when the result differs from the last one, when the
 * call is forced, or on the first pass after a disable. The key map is built from the list on
 * first use and marked stale on disable, so keyed writes and evaluation share the same gate
 * objects. A group holds no inputs and passes each operation on to its members.
 */
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "toolkit/binding/string_hash_pair.h"
#include "toolkit/ui/logic/logic_gate_base.h"
#include "toolkit/ui/logic/logic_gate_data.h"
#include "toolkit/ui/logic/logic_gate_group.h"

#include <algorithm>

namespace Kestrov::Utilities::LogicGate {

void LogicGateBase::Reflect(engine::TypeBuilder<LogicGateBase>& type) {
    using Self = LogicGateBase;
    // The casts select one overload by signature; the bare name of an overloaded method would be
    // ambiguous here.
    type.Base<engine::Behaviour>()
        .Method("InvokeEvent", static_cast<void (Self::*)()>(&Self::InvokeEvent))
        .Method("SetGate1", &Self::SetGate1)
        .Method("SetGate2", &Self::SetGate2)
        .Method("SetGate1True", &Self::SetGate1True)
        .Method("SetGate2True", &Self::SetGate2True)
        .Method("SetGate1False", &Self::SetGate1False)
        .Method("SetGate2False", &Self::SetGate2False)
        .Method("SetGateIndexTrue", &Self::SetGateIndexTrue)
        .Method("SetGateKeyTrue", static_cast<void (Self::*)(std::int32_t)>(&Self::SetGateKeyTrue))
        .Method("SetGateKeyTrue", static_cast<void (Self::*)(const std::string&)>(&Self::SetGateKeyTrue))
        .Method("SetGateIndexFalse", &Self::SetGateIndexFalse)
        .Method("SetGateKeyFalse", static_cast<void (Self::*)(std::int32_t)>(&Self::SetGateKeyFalse))
        .Method("SetGateKeyFalse", static_cast<void (Self::*)(const std::string&)>(&Self::SetGateKeyFalse))
        .Method("SetAllGateTrue", &Self::SetAllGateTrue)
        .Method("SetAllGateFalse", &Self::SetAllGateFalse);
}

void LogicGateBase::SetGateKey(const std::string& key, bool value) {
    // An empty key is dropped before hashing, because 0 is the mark for a gate without a key.
    if (key.empty())
        return;
    SetGateKey(StringHashPair::Hash(key), value);
}

// ---- LogicGateData ----------------------------------------------------------------------------------

void LogicGateData::Gate::Reflect(engine::TypeBuilder<Gate>& type) {
    type.Field("key", &Gate::key)
        .Field("_hash", &Gate::_hash)
        .Field("_value", &Gate::_value)
        .Attr(engine::Tooltip{"The current unfiltered value"})
        .Field("_isInverse", &Gate::_isInverse);
}

// Zero doubles as "not computed yet", so a gate with an empty key regenerates on each call and
// still returns 0. A cached hash does not follow a later change of the key until GenerateHash runs
// again.
std::int32_t LogicGateData::Gate::hash() {
    if (_hash == 0)
        GenerateHash();
    return _hash;
}

// Returns true only when the stored value changed. It does not reach the owning component, so
// nothing is evaluated or published from here.
bool LogicGateData::Gate::SetValue(bool v) {
    if (v == _value)
        return false;
    _value = v;
    return true;
}

void LogicGateData::Gate::GenerateHash() {
    _hash = key.empty() ? 0 : StringHashPair::Hash(key);
}

void LogicGateData::Reflect(engine::TypeBuilder<LogicGateData>& type) {
    using Self = LogicGateData;
    type.Base<LogicGateBase>()
        .Field("listGates", &Self::listGates)
        .Field("_evaluateOnEnable", &Self::_evaluateOnEnable)
        .Attr(engine::FormerName{"evaluateOnEnable"})
        .Field("_noInvokeWhenDisable", &Self::_noInvokeWhenDisable)
        .Field("onTrue", &Self::onTrue)
        .Field("onFalse", &Self::onFalse)
        .Field("onLogicGateEvaluation", &Self::onLogicGateEvaluation)
        .Field("onLogicGateEvaluationInverse", &Self::onLogicGateEvaluationInverse);
}

void LogicGateData::Init() {
    if (!isInited)
        RebuildGateList();
}

void LogicGateData::RebuildGateList() {
    isInited = true;
    // Gates appended to the list after this point take part in evaluation, but SetGateIndex
    // rejects their index until the next rebuild.
    gateCount = static_cast<std::int32_t>(listGates.size());
    dictGates.clear();
    for (const std::shared_ptr<Gate>& gate : listGates) {
        if (!gate)
            continue;
        const std::int32_t hash = gate->hash();
        // A gate skipped here can still be set by index and still counts in the evaluation.
        if (hash == 0 || dictGates.contains(hash))
            continue; // the first gate with a key wins
        dictGates.emplace(hash, gate);
    }
}

void LogicGateData::Store(Gate& gate, bool value) {
    if (gate._value == value)
        return;
    gate._value = value;
    // The value is written first, so the evaluation started here already sees it.
    InvokeEvent();
}

void LogicGateData::SetGateIndex(std::int32_t index, bool value) {
    Init();
    // Both limits matter: if the list shrinks from 3 to 2 after a rebuild, index 2 passes the
    // count but fails the size test.
    if (index < 0 || index >= gateCount || static_cast<std::size_t>(index) >= listGates.size())
        return;
    if (const std::shared_ptr<Gate> gate = listGates[static_cast<std::size_t>(index)])
        Store(*gate, value);
}

void LogicGateData::SetGateKey(std::int32_t key, bool value) {
    Init();
    const auto found = dictGates.find(key);
    if (found == dictGates.end())
        return;
    // This copy keeps the gate alive while listeners run, even if one of them causes the map to be
    // rebuilt.
    const std::shared_ptr<Gate> gate = found->second;
    Store(*gate, value);
}

// Writes through the key map only, so gates without a key and later duplicates keep their values.
// No evaluation follows; the new values show at the next InvokeEvent.
void LogicGateData::SetAll(bool value) {
    for (auto& [hash, gate] : dictGates) {
        (void)hash;
        gate->_value = value;
    }
}

void LogicGateData::GetAllParameter(std::vector<std::string>& output) {
    for (const std::shared_ptr<Gate>& gate : listGates) {
        // The output is not cleared, so names stay unique across several calls on one vector: two
        // components that both use "x" yield a single "x".
        if (gate && std::find(output.begin(), output.end(), gate->key) == output.end())
            output.push_back(gate->key);
    }
}

void LogicGateData::InvokeEvent(bool forced) {
    // Leaving before the evaluation keeps lastResult untouched, so a change made while disabled is
    // not mistaken for one already published.
    if (_noInvokeWhenDisable && !isActiveAndEnabled())
        return;
    const bool result = EvaluateGates();
    if (!forced && result == lastResult && !first)
        return;
    // The state is updated before the events, so a listener that sets a gate and re-enters
    // compares against this result.
    first = false;
    lastResult = result;
    if (result)
        onTrue.Invoke(result);
    else
        onFalse.Invoke(result);
    onLogicGateEvaluation.Invoke(result);
    onLogicGateEvaluationInverse.Invoke(!result);
}

void LogicGateData::OnEnable() {
    Init();
    if (_evaluateOnEnable)
        InvokeEvent();
}

void LogicGateData::OnDisable() {
    // The next enable rebuilds the map from the current list and publishes its first result even
    // if it equals the old one.
    isInited = false;
    first = true;
}

void LogicGateData::OnValidate() {
    gateCount = static_cast<std::int32_t>(listGates.size());
    for (const std::shared_ptr<Gate>& gate : listGates) {
        // Keys may have been edited, and the rebuild below would otherwise reuse the cached
        // hashes.
        if (gate)
            gate->GenerateHash();
    }
    if (engine::PlayMode::IsPlaying()) {
        RebuildGateList();
        InvokeEvent();
    }
}

void LogicGateAnd::Reflect(engine::TypeBuilder<LogicGateAnd>& type) {
    type.Base<LogicGateData>();
}

// Null entries are skipped, so an empty list gives true: true, null, true also passes.
bool LogicGateAnd::EvaluateGates() {
    for (const auto& gate : listGates) {
        if (gate && !gate->GetValue())
            return false;
    }
    return true;
}

void LogicGateOr::Reflect(engine::TypeBuilder<LogicGateOr>& type) {
    type.Base<LogicGateData>();
}

// Null entries are skipped and an empty list gives false.
bool LogicGateOr::EvaluateGates() {
    for (const auto& gate : listGates) {
        if (gate && gate->GetValue())
            return true;
    }
    return false;
}

// ---- LogicGateGroup ---------------------------------------------------------------------------------

void LogicGateGroup::Reflect(engine::TypeBuilder<LogicGateGroup>& type) {
    type.Base<LogicGateBase>().Field("_listGates", &LogicGateGroup::_listGates);
}

template <class F>
void LogicGateGroup::ForEach(F&& call) {
    // Iterates over a copy, since a member's listeners may edit the group's list during the call.
    const std::vector<engine::Ref<LogicGateBase>> members = _listGates;
    for (const engine::Ref<LogicGateBase>& member : members) {
        if (LogicGateBase* gate = member.TryGet())
            call(*gate);
    }
}

void LogicGateGroup::InvokeEvent(bool forced) {
    ForEach([forced](LogicGateBase& g) { g.InvokeEvent(forced); });
}
// Each member reads the index against its own list; gates with a shorter list ignore it.
void LogicGateGroup::SetGateIndex(std::int32_t index, bool value) {
    ForEach([=](LogicGateBase& g) { g.SetGateIndex(index, value); });
}
void LogicGateGroup::SetGateKey(std::int32_t key, bool value) {
    ForEach([=](LogicGateBase& g) { g.SetGateKey(key, value); });
}
void LogicGateGroup::GetAllParameter(std::vector<std::string>& output) {
    ForEach([&output](LogicGateBase& g) { g.GetAllParameter(output); });
}
void LogicGateGroup::SetAllGateTrue() {
    ForEach([](LogicGateBase& g) { g.SetAllGateTrue(); });
}
void LogicGateGroup::SetAllGateFalse() {
    ForEach([](LogicGateBase& g) { g.SetAllGateFalse(); });
}

// A group left in its own list would forward to itself without end. Code that edits the members
// directly needs a validation before using the group.
void LogicGateGroup::OnValidate() {
    std::erase_if(_listGates, [this](const engine::Ref<LogicGateBase>& g) { return g.TryGet() == this; });
}

} // namespace Kestrov::Utilities::LogicGate
