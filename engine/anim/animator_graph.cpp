/*
 * Registers the graph structs' fields for reflection and checks that a graph can run. Validation
 * only reads the graph: it goes through the parameters, then each layer in order, and returns the
 * message of the first fault it meets. Parameters come first because transition conditions are
 * later resolved against them by name. Within a layer, states are checked before the default state
 * and the transitions, which refer to states by name. An empty optional means that no fault was
 * found.
 */
#include "engine/anim/animator_graph.h"

#include "engine/base/name_hash.h"
#include "engine/reflect/type_builder.h"

#include <cmath>
#include <string_view>

namespace engine {

// The strings here and in the Reflect methods below are the keys content is written with, so
// changing one changes the data format even when the member keeps its name.
void AnimatorParameterDef::Reflect(TypeBuilder<AnimatorParameterDef>& type) {
    type.Field("name", &AnimatorParameterDef::name)
        .Field("type", &AnimatorParameterDef::type)
        .Field("defaultFloat", &AnimatorParameterDef::defaultFloat)
        .Field("defaultInt", &AnimatorParameterDef::defaultInt)
        .Field("defaultBool", &AnimatorParameterDef::defaultBool);
}

void AnimatorConditionDef::Reflect(TypeBuilder<AnimatorConditionDef>& type) {
    type.Field("mode", &AnimatorConditionDef::mode)
        .Field("parameter", &AnimatorConditionDef::parameter)
        .Field("threshold", &AnimatorConditionDef::threshold);
}

void AnimatorTransitionDef::Reflect(TypeBuilder<AnimatorTransitionDef>& type) {
    type.Field("from", &AnimatorTransitionDef::from)
        .Field("to", &AnimatorTransitionDef::to)
        .Field("conditions", &AnimatorTransitionDef::conditions)
        .Field("exitTime", &AnimatorTransitionDef::exitTime);
}

void AnimatorStateDef::Reflect(TypeBuilder<AnimatorStateDef>& type) {
    type.Field("name", &AnimatorStateDef::name)
        .Field("length", &AnimatorStateDef::length)
        .Field("speed", &AnimatorStateDef::speed);
}

void AnimatorLayerDef::Reflect(TypeBuilder<AnimatorLayerDef>& type) {
    type.Field("name", &AnimatorLayerDef::name)
        .Field("states", &AnimatorLayerDef::states)
        .Field("defaultState", &AnimatorLayerDef::defaultState)
        .Field("transitions", &AnimatorLayerDef::transitions);
}

void AnimatorGraph::Reflect(TypeBuilder<AnimatorGraph>& type) {
    type.Field("parameters", &AnimatorGraph::parameters).Field("layers", &AnimatorGraph::layers);
}

namespace {

// Returns a pointer into graph.parameters, valid only while that vector is unchanged, or null when
// no name matches exactly. Validate has refused duplicates before this runs, so the first match is
// the only one.
const AnimatorParameterDef* FindParameter(const AnimatorGraph& graph, std::string_view name) {
    for (const AnimatorParameterDef& parameter : graph.parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

// Matches the bare state name, not "<layer name>.<state name>". Unnamed states are refused before
// the first call, so an empty name finds nothing.
const AnimatorStateDef* FindState(const AnimatorLayerDef& layer, std::string_view name) {
    for (const AnimatorStateDef& state : layer.states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
    case AnimatorParameterType::Trigger:
        return mode == M::If;
    case AnimatorParameterType::Bool:
        return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Float:
        return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int:
        return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    // Reached only by a type value outside the enumerators; such a parameter fits no mode, so a
    // condition on it is refused.
    return false;
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<std::string> ValidateLayer(const AnimatorGraph& graph, const AnimatorLayerDef& layer) {
    const std::string where = "layer " + Quote(layer.name) + ": ";
    if (layer.states.empty()) return where + "has no states";
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const AnimatorStateDef& state = layer.states[i];
        if (state.name.empty()) return where + "state " + std::to_string(i) + " has no name";
        // Compares each state with the earlier ones only, so every pair is seen once: state 2 is
        // checked against 0 and 1.
        for (std::size_t j = 0; j < i; ++j) {
            if (layer.states[j].name == state.name) return where + "state " + Quote(state.name) + " appears twice";
            // Tested after the names because equal names also hash equally and would get this less
            // exact message. Two states with one hash could not be told apart by id.
            if (NameHash(layer.states[j].name) == NameHash(state.name))
                return where + "states " + Quote(layer.states[j].name) + " and " + Quote(state.name) +
                       " share a name hash";
        }
        // The length divides the frame time, so 0 must not pass. Writing it as !(length > 0) also
        // catches NaN, for which every ordered comparison is false; isfinite then stops infinity.
        if (!(state.length > 0.0f) || !std::isfinite(state.length))
            return where + "state " + Quote(state.name) + " needs a finite length above 0";
        // Zero and negative speeds pass.
        if (!std::isfinite(state.speed)) return where + "state " + Quote(state.name) + " needs a finite speed";
    }
    // An empty defaultState needs no lookup: it means the first state, which exists because a
    // layer without states was refused above.
    if (!layer.defaultState.empty() && FindState(layer, layer.defaultState) == nullptr)
        return where + "default state " + Quote(layer.defaultState) + " is not one of its states";
    for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
        const AnimatorTransitionDef& transition = layer.transitions[i];
        const std::string which = where + "transition " + std::to_string(i) + " ";
        if (!transition.from.empty() && FindState(layer, transition.from) == nullptr)
            return which + "comes from unknown state " + Quote(transition.from);
        // Unlike `from`, an empty `to` has no special meaning and is reported as unknown state ''.
        if (FindState(layer, transition.to) == nullptr) return which + "goes to unknown state " + Quote(transition.to);
        // With no conditions, the default exit time of -1 is refused and 0 is accepted. NaN fails
        // the comparison too, so it gets this message.
        if (transition.conditions.empty() && !(transition.exitTime >= 0.0f))
            return which + "needs a condition or an exit time";
        // Only a transition that has conditions can get here with NaN.
        if (std::isnan(transition.exitTime)) return which + "has an exit time that is not a number";
        for (const AnimatorConditionDef& condition : transition.conditions) {
            // Parameters belong to the whole graph, so conditions in different layers may name the
            // same one.
            const AnimatorParameterDef* parameter = FindParameter(graph, condition.parameter);
            if (parameter == nullptr) return which + "names unknown parameter " + Quote(condition.parameter);
            if (!ModeFits(parameter->type, condition.mode))
                return which + "uses a condition that does not fit parameter " + Quote(condition.parameter);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> AnimatorGraph::Validate() const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return "parameter " + std::to_string(i) + " has no name";
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == parameters[i].name)
                return "parameter " + Quote(parameters[i].name) + " appears twice";
            // Parameters are looked up by name hash.
            if (NameHash(parameters[j].name) == NameHash(parameters[i].name))
                return "parameters " + Quote(parameters[j].name) + " and " + Quote(parameters[i].name) +
                       " share a name hash";
        }
    }
    // Layers are compared by name text alone; an empty layer name passes if just one layer has it.
    // A graph with no layers is valid.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (layers[j].name == layers[i].name) return "layer " + Quote(layers[i].name) + " appears twice";
        }
        if (auto fault = ValidateLayer(*this, layers[i])) return fault;
    }
    return std::nullopt;
}

} // namespace engine
