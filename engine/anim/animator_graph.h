#pragma once
// AnimatorGraph: the data an Animator runs: parameters, and per layer its named states and the
// transitions between them. Content writes it as JSON through the reflection registry.
//
// Choices (a deliberately small state machine):
// - A state has a length in seconds (> 0) and a speed; its normalized time grows by
//   speed x animator speed x frame time / length and keeps growing past 1 (its whole part counts the
//   loops), so callers read the fraction for "how far into this loop".
// - A transition goes from a named state, or from any state when `from` is empty, to a named state.
//   It fires when all its conditions hold and, when `exitTime` >= 0, the normalized time has reached
//   it. Transitions are instant (no blending). A transition needs a condition or an exit time, and an
//   any-state transition never fires into the state that is already current.
// - Conditions: Trigger and Bool parameters take If / IfNot (a trigger only If), Float parameters
//   Greater / Less, Int parameters Greater / Less / Equals / NotEqual.
// - The default state of a layer is `defaultState`, or its first state when that is empty.
// - Validate() names the first fault ("layer 'Base Layer': transition 2 goes to unknown state 'Run'").

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

ENGINE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)
ENGINE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(TypeBuilder<AnimatorParameterDef>& type);
};

struct AnimatorConditionDef {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    static void Reflect(TypeBuilder<AnimatorConditionDef>& type);
};

struct AnimatorTransitionDef {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorConditionDef> conditions;
    float exitTime = -1.0f; // normalized; below 0: no exit time

    static void Reflect(TypeBuilder<AnimatorTransitionDef>& type);
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;
    float speed = 1.0f;

    static void Reflect(TypeBuilder<AnimatorStateDef>& type);
};

struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    std::string defaultState;
    std::vector<AnimatorTransitionDef> transitions;

    static void Reflect(TypeBuilder<AnimatorLayerDef>& type);
};

struct AnimatorGraph {
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    // The first fault of the graph, or none when it can run.
    std::optional<std::string> Validate() const;

    static void Reflect(TypeBuilder<AnimatorGraph>& type);
};

} // namespace engine
