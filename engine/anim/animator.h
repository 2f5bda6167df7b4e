#pragma once
// Animator: runs an AnimatorGraph (animator_graph.h) on a scene object: parameters by name or name
// hash, the current state of each layer, Play, and the transitions on triggers and bools.
//
// Choices:
// - Names hash with engine::NameHash, read as a signed 32-bit id (StringToHash); a state's full path
//   is "<layer name>.<state name>", and IsName accepts either.
// - The animator advances in its Update (scaled frame time, or real time with UnscaledTime), or in
//   each physics step by the step's length with AnimatePhysics: each layer's normalized time grows, then at most one
//   transition per layer fires (any-state transitions first, then those of the current state, each in list order). A
//   fired transition consumes the triggers its conditions name; a trigger no transition uses stays set.
// - Play takes effect at once: the current state reads the new one before the next update. With the
//   default normalized time (negative infinity) a state that is already current keeps its time;
//   otherwise it starts at the given normalized time. An unknown state logs a warning.
// - A missing parameter or one of another type logs a warning and is ignored (reads give 0/false).
// - The run-time state is built from the graph on first use and rebuilt when the animator is enabled
//   again, unless keepAnimatorStateOnDisable: parameters go back to their defaults and layers to their
//   default states. A graph from data that does not validate logs an error and runs as no layers.
// - GetCurrentAnimatorStateInfo of a layer the graph lacks gives an empty state (hash 0); a negative
//   layer is ArgumentOutOfRangeError("layerIndex").

#include "engine/anim/animator_graph.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct AnimatorRuntime;
}

// Normal: the scaled frame time; AnimatePhysics: each physics step with its length; UnscaledTime: real frame time.
ENGINE_ENUM(AnimatorUpdateMode, Normal = 0, AnimatePhysics = 1, UnscaledTime = 2)

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    std::int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;

    bool IsName(std::string_view name) const noexcept;
};

class Animator : public Behaviour {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    static void Reflect(TypeBuilder<Animator>& type);
    static std::int32_t StringToHash(std::string_view name) noexcept;

    const AnimatorGraph& graph() const noexcept { return _graph; }
    // ArgumentError("graph") when it does not validate (nothing changes then).
    void SetGraph(AnimatorGraph graph);
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    AnimatorUpdateMode updateMode() const noexcept { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode value) { _updateMode = value; }
    bool keepAnimatorStateOnDisable() const noexcept { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool value) { _keepStateOnDisable = value; }

    float GetFloat(std::string_view name) const;
    float GetFloat(std::int32_t id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::int32_t id, float value);
    std::int32_t GetInteger(std::string_view name) const;
    std::int32_t GetInteger(std::int32_t id) const;
    void SetInteger(std::string_view name, std::int32_t value);
    void SetInteger(std::int32_t id, std::int32_t value);
    bool GetBool(std::string_view name) const;
    bool GetBool(std::int32_t id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(std::int32_t id, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(std::int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(std::int32_t id);
    // Whether the graph has a parameter of that name hash.
    bool HasParameter(std::int32_t id) const;

    int layerCount() const;
    // ArgumentOutOfRangeError("layerIndex") outside 0..layerCount()-1.
    const std::string& GetLayerName(int layerIndex) const;
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view layerName) const;
    bool HasState(int layerIndex, std::int32_t stateId) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // layer -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(std::int32_t stateNameHash, int layer = -1, float normalizedTime = kKeepTime);


    // Advances by `deltaTime` seconds as one frame does (Update calls it with the frame's time).
    void Advance(float deltaTime);

    // Layer weights (1 until set); ArgumentOutOfRangeError("layerIndex") outside the layers.
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);
    // Transitions do not blend in this engine, so a cross-fade plays the state at once as Play does,
    // from normalizedTimeOffset (a state that is already current keeps its time with the default
    // offset); the requested length, a share of the state's length, is kept in lastCrossFadeDuration.
    void CrossFade(std::int32_t stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime, float normalizedTransitionTime = 0.0f);
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime, float normalizedTransitionTime = 0.0f);
    // Attaches a behaviour to a state of a layer (state_machine_behaviour.h), by the state's name.
    float lastCrossFadeDuration() const noexcept { return _lastCrossFadeDuration; }
    void AddStateBehaviour(int layerIndex, std::string_view stateName,
                           std::shared_ptr<StateMachineBehaviour> behaviour);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    detail::AnimatorRuntime& Data() const;
    void Rebuild() const;
    void PlayState(std::int32_t stateNameHash, const std::string& label, int layer, float normalizedTime);
    // Runs the exit and enter callbacks of a state change on a layer.
    void StateChanged(int layerIndex, int fromState, int toState);
    template <class F>
    void ForBehaviours(int layerIndex, int state, F&& call);

    AnimatorGraph _graph;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;
    mutable std::unique_ptr<detail::AnimatorRuntime> _runtime;
    bool _resetOnEnable = false;
    float _lastCrossFadeDuration = 0.0f;
    // By layer index and the state's full-path hash.
    std::map<std::pair<int, std::int32_t>, std::vector<std::shared_ptr<StateMachineBehaviour>>> _stateBehaviours;
};

} // namespace engine
