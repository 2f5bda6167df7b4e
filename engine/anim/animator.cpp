/*
 * Runs an animator graph as a state machine. Compile turns the named graph into an AnimatorRuntime
 * of hashes and indexes, and Update or FixedUpdate calls Advance, which moves each layer's time
 * and lets it fire at most one transition. Callers steer it by setting the parameters that
 * transitions test, or by jumping with Play. Data builds the runtime on first use, and SetGraph or
 * a re-enable can drop it, so parameter values, current states and layer weights last only as long
 * as the runtime does.
 */
#include "engine/anim/animator.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/name_hash.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// The compiled graph together with its live values. All layers share the parameters; conditions
// and transitions refer to parameters and states by index, so those vectors must keep their order
// after Compile.
struct AnimatorRuntime {
    struct Parameter {
        std::int32_t id;
        std::string name;
        AnimatorParameterType type;
        float floatValue;
        std::int32_t intValue;
        bool boolValue; // also a trigger's state
    };
    struct Condition {
        AnimatorConditionMode mode;
        std::size_t parameter;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        // Compared with the layer's normalizedTime; a negative value means the transition does not
        // wait.
        float exitTime;
    };
    struct State {
        std::int32_t shortHash;
        std::int32_t fullHash;
        float length;
        float speed;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = 0;
        // A value of 1 is one full length of the state; it grows past 1 and does not wrap.
        float normalizedTime = 0.0f;
        float weight = 1.0f;
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    Parameter* FindParameter(std::int32_t id) {
        for (Parameter& parameter : parameters) {
            if (parameter.id == id) return &parameter;
        }
        return nullptr;
    }
    // Accepts the hash of the plain state name or of the layer-qualified one, and gives -1 when
    // neither matches.
    static int FindState(const Layer& layer, std::int32_t id) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].shortHash == id || layer.states[i].fullHash == id) return static_cast<int>(i);
        }
        return -1;
    }
};

} // namespace detail

namespace {

using Runtime = detail::AnimatorRuntime;

std::int32_t Hash(std::string_view name) noexcept { return static_cast<std::int32_t>(NameHash(name)); }

int StateIndex(const AnimatorLayerDef& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::size_t ParameterIndex(const AnimatorGraph& graph, std::string_view name) {
    for (std::size_t i = 0; i < graph.parameters.size(); ++i) {
        if (graph.parameters[i].name == name) return i;
    }
    return graph.parameters.size();
}

// The graph has been validated.
Runtime Compile(const AnimatorGraph& graph) {
    // Relies on every name resolving, since the indexes found here are used later without a range
    // check.
    Runtime runtime;
    for (const AnimatorParameterDef& def : graph.parameters) {
        runtime.parameters.push_back(
            {Hash(def.name), def.name, def.type, def.defaultFloat, def.defaultInt, def.defaultBool});
    }
    for (const AnimatorLayerDef& def : graph.layers) {
        Runtime::Layer layer;
        layer.name = def.name;
        for (const AnimatorStateDef& state : def.states) {
            layer.states.push_back({Hash(state.name), Hash(def.name + "." + state.name), state.length, state.speed});
        }
        for (const AnimatorTransitionDef& transition : def.transitions) {
            Runtime::Transition compiled{transition.from.empty() ? -1 : StateIndex(def, transition.from),
                                         StateIndex(def, transition.to), {}, transition.exitTime};
            for (const AnimatorConditionDef& condition : transition.conditions) {
                compiled.conditions.push_back(
                    {condition.mode, ParameterIndex(graph, condition.parameter), condition.threshold});
            }
            layer.transitions.push_back(std::move(compiled));
        }
        // Without a named default, the layer starts in its first state.
        layer.current = def.defaultState.empty() ? 0 : StateIndex(def, def.defaultState);
        runtime.layers.push_back(std::move(layer));
    }
    return runtime;
}

// Triggers are read through If and IfNot like bools, as both live in boolValue. Equals and
// NotEqual compare the integer value.
bool Holds(const Runtime& runtime, const Runtime::Condition& condition) {
    const Runtime::Parameter& parameter = runtime.parameters[condition.parameter];
    const bool isInt = parameter.type == AnimatorParameterType::Int;
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return parameter.boolValue;
    case AnimatorConditionMode::IfNot:
        return !parameter.boolValue;
    case AnimatorConditionMode::Greater:
        return isInt ? static_cast<float>(parameter.intValue) > condition.threshold
                     : parameter.floatValue > condition.threshold;
    case AnimatorConditionMode::Less:
        return isInt ? static_cast<float>(parameter.intValue) < condition.threshold
                     : parameter.floatValue < condition.threshold;
    case AnimatorConditionMode::Equals:
        return static_cast<float>(parameter.intValue) == condition.threshold;
    case AnimatorConditionMode::NotEqual:
        return static_cast<float>(parameter.intValue) != condition.threshold;
    }
    // Reached only by a mode outside the enum; the condition then fails and blocks its transition.
    return false;
}

bool CanFire(const Runtime& runtime, const Runtime::Layer& layer, const Runtime::Transition& transition) {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target at each step. A state's own transition back to itself is not held back.
    if (transition.from == -1 && transition.to == layer.current) return false;
    // With an exit time of 0.75, a normalized time of 0.7 still waits. Time does not wrap, so an
    // exit time once passed stays passed while the state plays on.
    if (transition.exitTime >= 0.0f && layer.normalizedTime < transition.exitTime) return false;
    for (const Runtime::Condition& condition : transition.conditions) {
        if (!Holds(runtime, condition)) return false;
    }
    return true;
}

void Fire(Runtime& runtime, Runtime::Layer& layer, const Runtime::Transition& transition) {
    for (const Runtime::Condition& condition : transition.conditions) {
        Runtime::Parameter& parameter = runtime.parameters[condition.parameter];
        // Only the triggers this transition tests are used up; others stay set. Since layers share
        // parameters, a trigger consumed by layer 0 is already clear when layer 1 is stepped.
        if (parameter.type == AnimatorParameterType::Trigger) parameter.boolValue = false;
    }
    layer.current = transition.to;
    layer.normalizedTime = 0.0f;
}

void StepLayer(Runtime& runtime, Runtime::Layer& layer) {
    // Any-state transitions take precedence over the current state's own.
    for (const bool anyState : {true, false}) {
        // Graph order decides between transitions that could both fire, and returning after the
        // first limits the layer to one change per step.
        for (const Runtime::Transition& transition : layer.transitions) {
            if ((transition.from == -1) != anyState) continue;
            if (!anyState && transition.from != layer.current) continue;
            if (CanFire(runtime, layer, transition)) {
                Fire(runtime, layer, transition);
                return;
            }
        }
    }
}

std::string IdText(std::int32_t id) { return "hash " + std::to_string(id); }

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const noexcept {
    const std::int32_t id = Hash(name);
    return id != 0 && (id == shortNameHash || id == fullPathHash);
}

// Both are defined here because AnimatorRuntime is a complete type only in this file, which a
// unique_ptr needs in order to delete it.
Animator::Animator() = default;
Animator::~Animator() = default;

// The casts pick the name overloads of SetTrigger and ResetTrigger, which also exist for ids. The
// fields listed are settings; the runtime is not among them.
void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Base<Behaviour>()
        .Field("_graph", &Animator::_graph)
        .Field("_speed", &Animator::_speed)
        .Field("_updateMode", &Animator::_updateMode)
        .Field("_keepStateOnDisable", &Animator::_keepStateOnDisable)
        .Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .Method("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
}

std::int32_t Animator::StringToHash(std::string_view name) noexcept { return Hash(name); }

// Validates before assigning, so a bad graph throws and leaves the old one in place. A good one
// drops the runtime: at the next use parameters and layers start from the new graph's defaults,
// while attached behaviours stay registered.
void Animator::SetGraph(AnimatorGraph graph) {
    if (auto fault = graph.Validate()) throw ArgumentError("Invalid animator graph: " + *fault, "graph");
    _graph = std::move(graph);
    _runtime.reset();
}

// Compiles the graph on first use, also when that use is a const getter. References taken from the
// result die with the runtime, so do not hold them across SetGraph.
detail::AnimatorRuntime& Animator::Data() const {
    if (!_runtime) Rebuild();
    return *_runtime;
}

void Animator::Rebuild() const {
    // The graph can also arrive through the reflected field, which bypasses SetGraph's check. On
    // failure an empty runtime is installed, so the error is logged once and not at each access;
    // with no layers, Advance then has nothing to do.
    if (auto fault = _graph.Validate()) {
        Log::Error("[Animator] Invalid animator graph: " + *fault, *this);
        _runtime = std::make_unique<detail::AnimatorRuntime>();
        return;
    }
    _runtime = std::make_unique<detail::AnimatorRuntime>(Compile(_graph));
}

namespace {

// The parameter of that id and type, or null after a warning.
Runtime::Parameter* Lookup(const Animator& animator, Runtime& runtime, std::int32_t id, std::string_view name,
                           AnimatorParameterType type) {
    Runtime::Parameter* parameter = runtime.FindParameter(id);
    const std::string label = name.empty() ? IdText(id) : "'" + std::string(name) + "'";
    if (parameter == nullptr) {
        Log::Warning("[Animator] Parameter " + label + " does not exist.", animator);
        return nullptr;
    }
    if (parameter->type != type) {
        Log::Warning("[Animator] Parameter " + label + " is not of type " +
                         std::string(type == AnimatorParameterType::Float  ? "Float"
                                     : type == AnimatorParameterType::Int  ? "Int"
                                     : type == AnimatorParameterType::Bool ? "Bool"
                                                                           : "Trigger") +
                         ".",
                     animator);
        return nullptr;
    }
    return parameter;
}

} // namespace

// This and the accessors after it share one rule: an unknown parameter or a wrong type logs a
// warning, then a getter returns 0 or false and a setter changes nothing. The name overloads hash
// first and pass the name on for the warning text.
float Animator::GetFloat(std::string_view name) const {
    const auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}
float Animator::GetFloat(std::int32_t id) const {
    const auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Float)) p->floatValue = value;
}
void Animator::SetFloat(std::int32_t id, float value) {
    if (auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Float)) p->floatValue = value;
}
std::int32_t Animator::GetInteger(std::string_view name) const {
    const auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}
std::int32_t Animator::GetInteger(std::int32_t id) const {
    const auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}
void Animator::SetInteger(std::string_view name, std::int32_t value) {
    if (auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Int)) p->intValue = value;
}
void Animator::SetInteger(std::int32_t id, std::int32_t value) {
    if (auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Int)) p->intValue = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Bool);
    return p != nullptr && p->boolValue;
}
bool Animator::GetBool(std::int32_t id) const {
    const auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Bool);
    return p != nullptr && p->boolValue;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Bool)) p->boolValue = value;
}
void Animator::SetBool(std::int32_t id, bool value) {
    if (auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Bool)) p->boolValue = value;
}
// The trigger stays set across steps until a transition that tests it fires, ResetTrigger clears
// it or the runtime is dropped. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::SetTrigger(std::int32_t id) {
    if (auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Lookup(*this, Data(), Hash(name), name, AnimatorParameterType::Trigger)) p->boolValue = false;
}
void Animator::ResetTrigger(std::int32_t id) {
    if (auto* p = Lookup(*this, Data(), id, {}, AnimatorParameterType::Trigger)) p->boolValue = false;
}

bool Animator::HasParameter(std::int32_t id) const { return Data().FindParameter(id) != nullptr; }

int Animator::layerCount() const { return static_cast<int>(Data().layers.size()); }

// The reference points into the runtime and is valid only until that is dropped.
const std::string& Animator::GetLayerName(int layerIndex) const {
    const Runtime& runtime = Data();
    if (layerIndex < 0 || layerIndex >= static_cast<int>(runtime.layers.size()))
        throw ArgumentOutOfRangeError("layerIndex");
    return runtime.layers[static_cast<std::size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const Runtime& runtime = Data();
    for (std::size_t i = 0; i < runtime.layers.size(); ++i) {
        if (runtime.layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

// A layer index out of range counts as not found here, where GetLayerName throws.
bool Animator::HasState(int layerIndex, std::int32_t stateId) const {
    const Runtime& runtime = Data();
    if (layerIndex < 0 || layerIndex >= static_cast<int>(runtime.layers.size())) return false;
    return Runtime::FindState(runtime.layers[static_cast<std::size_t>(layerIndex)], stateId) >= 0;
}

// Returns a copy, which does not follow later steps. A negative index throws, but one past the
// last layer gives a default info; index 0 does so too when an invalid graph left the runtime
// empty.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0) throw ArgumentOutOfRangeError("layerIndex");
    const Runtime& runtime = Data();
    if (layerIndex >= static_cast<int>(runtime.layers.size())) return {};
    const Runtime::Layer& layer = runtime.layers[static_cast<std::size_t>(layerIndex)];
    const Runtime::State& state = layer.states[static_cast<std::size_t>(layer.current)];
    return {state.shortHash, state.fullHash, layer.normalizedTime, state.length, state.speed};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayState(Hash(stateName), "'" + std::string(stateName) + "'", layer, normalizedTime);
}

void Animator::Play(std::int32_t stateNameHash, int layer, float normalizedTime) {
    PlayState(stateNameHash, IdText(stateNameHash), layer, normalizedTime);
}

// Layer -1 searches from layer 0 up and plays on the first layer that has the state, leaving the
// others alone. An index past the last layer skips the loop and ends in the warning.
void Animator::PlayState(std::int32_t stateNameHash, const std::string& label, int layer, float normalizedTime) {
    if (layer < -1) throw ArgumentOutOfRangeError("layer");
    if (std::isnan(normalizedTime)) throw ArgumentOutOfRangeError("normalizedTime");
    Runtime& runtime = Data();
    const std::size_t first = layer == -1 ? 0 : static_cast<std::size_t>(layer);
    const std::size_t last = layer == -1 ? runtime.layers.size() : first + 1;
    for (std::size_t i = first; i < last && i < runtime.layers.size(); ++i) {
        Runtime::Layer& target = runtime.layers[i];
        const int state = Runtime::FindState(target, stateNameHash);
        if (state < 0) continue;
        const int previous = target.current;
        // Negative infinity asks for no particular time: a state already playing keeps its time,
        // and another starts at 0. An explicit time is applied even to the current state, so 0.5
        // moves it to its middle.
        if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
            if (target.current != state) {
                target.current = state;
                target.normalizedTime = 0.0f;
            }
        } else {
            target.current = state;
            target.normalizedTime = normalizedTime;
        }
        if (previous != state) StateChanged(static_cast<int>(i), previous, state);
        return;
    }
    Log::Warning("[Animator] State " + label + " could not be found" +
                     (layer == -1 ? std::string() : " on layer " + std::to_string(layer)) + ".",
                 *this);
}

void Animator::Advance(float deltaTime) {
    Runtime& runtime = Data();
    for (std::size_t i = 0; i < runtime.layers.size(); ++i) {
        Runtime::Layer& layer = runtime.layers[i];
        const Runtime::State& state = layer.states[static_cast<std::size_t>(layer.current)];
        // Turns seconds into a fraction of the state's length: 0.5 s at animator speed 1 and state
        // speed 2 in a 4 s state adds 0.25.
        layer.normalizedTime += deltaTime * _speed * state.speed / state.length;
        const int index = static_cast<int>(i);
        if (!_stateBehaviours.empty()) {
            // Behaviours run before transitions are tested, so a parameter set in OnStateUpdate
            // can cause a change in this same step.
            ForBehaviours(index, layer.current, [&](StateMachineBehaviour& behaviour, const AnimatorStateInfo& info) {
                behaviour.OnStateUpdate(*this, info, index);
                behaviour.OnStateMove(*this, info, index);
                behaviour.OnStateIK(*this, info, index);
            });
        }
        if (_runtime.get() != &runtime) return; // a behaviour rebuilt the animator
        // Read after the behaviours ran: a Play call from one of them has already reported its own
        // change, so only a transition fired by StepLayer is reported below.
        const int previous = runtime.layers[i].current;
        StepLayer(runtime, runtime.layers[i]);
        if (runtime.layers[i].current != previous) StateChanged(index, previous, runtime.layers[i].current);
    }
}

float Animator::GetLayerWeight(int layerIndex) const {
    const Runtime& runtime = Data();
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= runtime.layers.size())
        throw ArgumentOutOfRangeError("layerIndex");
    return runtime.layers[static_cast<std::size_t>(layerIndex)].weight;
}

// Weights live in the runtime and not in the graph, so a rebuild puts them back to 1. The value is
// stored without clamping.
void Animator::SetLayerWeight(int layerIndex, float weight) {
    Runtime& runtime = Data();
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= runtime.layers.size())
        throw ArgumentOutOfRangeError("layerIndex");
    runtime.layers[static_cast<std::size_t>(layerIndex)].weight = weight;
}

// The switch happens at once through Play, with the offset as its start time; the duration is only
// recorded.
void Animator::CrossFade(std::int32_t stateNameHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float) {
    _lastCrossFadeDuration = normalizedTransitionDuration;
    Play(stateNameHash, layer, normalizedTimeOffset);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float) {
    _lastCrossFadeDuration = normalizedTransitionDuration;
    Play(stateName, layer, normalizedTimeOffset);
}

void Animator::AddStateBehaviour(int layerIndex, std::string_view stateName,
                                 std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) throw ArgumentNullError("behaviour");
    const std::string layerName = layerIndex >= 0 && static_cast<std::size_t>(layerIndex) < _graph.layers.size()
                                      ? _graph.layers[static_cast<std::size_t>(layerIndex)].name
                                      : std::string();
    // The key pairs the layer index with the hash of the layer-qualified state name, which
    // ForBehaviours takes from the compiled state. Being made from names, it still matches after a
    // rebuild that keeps the layer's index and both names. A behaviour added twice is called
    // twice.
    _stateBehaviours[{layerIndex, Hash(layerName + "." + std::string(stateName))}].push_back(std::move(behaviour));
}

template <class F>
void Animator::ForBehaviours(int layerIndex, int state, F&& call) {
    const Runtime::Layer& layer = Data().layers[static_cast<std::size_t>(layerIndex)];
    const Runtime::State& compiled = layer.states[static_cast<std::size_t>(state)];
    const auto found = _stateBehaviours.find({layerIndex, compiled.fullHash});
    if (found == _stateBehaviours.end()) return;
    // One snapshot serves all behaviours of this call, so they see the same numbers even if one of
    // them changes the state.
    const AnimatorStateInfo info{compiled.shortHash, compiled.fullHash, layer.normalizedTime, compiled.length,
                                 compiled.speed};
    // A copy: a behaviour may attach others.
    const std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours = found->second;
    for (const auto& behaviour : behaviours) call(*behaviour, info);
}

// The layer already points at the new state when this runs, so a query made from OnStateExit
// reports the state being entered.
void Animator::StateChanged(int layerIndex, int fromState, int toState) {
    if (_stateBehaviours.empty()) return;
    ForBehaviours(layerIndex, fromState, [&](StateMachineBehaviour& behaviour, const AnimatorStateInfo& info) {
        behaviour.OnStateExit(*this, info, layerIndex);
    });
    ForBehaviours(layerIndex, toState, [&](StateMachineBehaviour& behaviour, const AnimatorStateInfo& info) {
        behaviour.OnStateEnter(*this, info, layerIndex);
    });
}

void Animator::OnEnable() {
    // The reset waits for the next enable, so values stay readable while the animator is disabled;
    // values set in that time are lost with the runtime. The return to the default states raises
    // no exit or enter callbacks.
    if (_resetOnEnable && !_keepStateOnDisable) _runtime.reset();
    _resetOnEnable = false;
}

void Animator::OnDisable() { _resetOnEnable = true; }

// Update and FixedUpdate divide the work by mode: a given mode advances in just one of them, so no
// time is counted twice.
void Animator::Update() {
    if (_updateMode == AnimatorUpdateMode::AnimatePhysics) return;
    Advance(_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::FixedUpdate() {
    if (_updateMode == AnimatorUpdateMode::AnimatePhysics) Advance(Time::fixedDeltaTime());
}

} // namespace engine
