/*
 * Lets scene code follow an animator's state changes without polling the animator. The three
 * behaviours don't depend on one another, and they treat the incoming animator, state info and
 * layer index differently: one stores the state by layer in a separate manager component, one
 * passes all three values to listeners, and one uses the animator as the starting point for
 * preconfigured entries. Recording therefore needs a manager enabled on the animator's object,
 * while the other two work without it.
 */
#pragma once
// State-machine behaviours around the animator: StateMachineInfo reports each layer's current state
// to the AnimatorStateManager of the animator's scene object; StateMachineEventsReceiver relays the
// five callbacks to events; StateMachineEventsSender turns them into engine messages or broadcast
// events (BehaviourBroadcastEventReceiver).
//
// Choices:
// - An AnimatorStateManager registers itself for its scene object while it is enabled (the first one
//   stays), so GetManager finds it then.

#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

// Listeners receive the animator, the state info and the layer index, in the same order as the
// callbacks' own parameters.
class StateMachineEvent : public engine::SceneEvent<engine::Ref<engine::Animator>, engine::AnimatorStateInfo, int> {};

// Knows a layer's state only from what StateMachineInfo reports; it doesn't query the animator. A
// layer for which no state was reported has no entry.
class AnimatorStateManager : public engine::Behaviour {
public:
    // Lookup yields one manager per object, so a second one would go unfound while the first is
    // registered.
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<AnimatorStateManager>& type);

    static engine::Ref<AnimatorStateManager> GetManager(const engine::Ref<engine::SceneObject>& go);
    void EnterState(int index, const engine::AnimatorStateInfo& state);
    void LeaveState(int index, const engine::AnimatorStateInfo& state);
    // Returns the live map, not a copy, so its contents change as states are entered and left.
    // Copy it if a stable snapshot is needed.
    const std::map<int, engine::AnimatorStateInfo>& CurrentStates() const noexcept { return currentState; }

    static void ResetStatics();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Private, so managers are added and removed through their own OnEnable and OnDisable.
    static void Register(const engine::Ref<AnimatorStateManager>& manager);
    static void Deregister(const engine::Ref<AnimatorStateManager>& manager);

    // Keyed by layer index, and iterated in ascending layer order.
    std::map<int, engine::AnimatorStateInfo> currentState;
};

// Keeps no data itself; what it reports lives in the manager, so readers go through GetManager and
// CurrentStates.
class StateMachineInfo : public engine::StateMachineBehaviour {
public:
    static void Reflect(engine::TypeBuilder<StateMachineInfo>& type);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

class StateMachineEventsReceiver : public engine::StateMachineBehaviour {
public:
    static void Reflect(engine::TypeBuilder<StateMachineEventsReceiver>& type);

    // The accessors return non-const references, so code can work on the same event objects that
    // reflection exposes as fields.
    StateMachineEvent& onStateEnter() noexcept { return _onStateEnter; }
    StateMachineEvent& onStateExit() noexcept { return _onStateExit; }
    StateMachineEvent& onStateUpdate() noexcept { return _onStateUpdate; }
    StateMachineEvent& onStateMove() noexcept { return _onStateMove; }
    StateMachineEvent& onStateIK() noexcept { return _onStateIK; }

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateMove(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    StateMachineEvent _onStateEnter, _onStateExit, _onStateUpdate, _onStateMove, _onStateIK;
};

class StateMachineEventsSender : public engine::StateMachineBehaviour {
public:
    // The numbers are explicit, so reordering the names doesn't change them; a value stored as a
    // number keeps its meaning as long as they stay the same.
    ENGINE_NESTED_ENUM(SendType, SendMessage = 0, SendMessageUpward = 1, ExecuteEvent = 2)

    struct SerializedAnimEvent {
        // A reflected counterpart to the engine's AnimationEvent. ToAnimationEvent builds a new
        // event for each message, so a receiver that changes the event's numbers or text doesn't
        // alter the configured entry.
        float floatParameter = 0.0f;
        std::int32_t intParameter = 0;
        engine::Ref<engine::Object> objectReferenceParameter;
        engine::SendMessageOptions options = engine::SendMessageOptions::DontRequireReceiver;
        std::string stringParameter;
        engine::AnimationEvent ToAnimationEvent() const;
        static void Reflect(engine::TypeBuilder<SerializedAnimEvent>& type);
    };
    struct SendingInfo {
        // For ExecuteEvent an empty name falls back to value.stringParameter; the two message
        // types use the name as it stands, even when empty.
        std::string eventName = "Event";
        SendType sendType = SendType::SendMessage;
        SerializedAnimEvent value;
        engine::SendMessageOptions options() const noexcept { return value.options; }
        static void Reflect(engine::TypeBuilder<SendingInfo>& type);
    };

    static void Reflect(engine::TypeBuilder<StateMachineEventsSender>& type);

    // This and the two methods below can be called directly, but they act on anim and do nothing
    // while it is null.
    void SendMessage(const std::string& name, const engine::AnimationEvent& value, engine::SendMessageOptions option);
    void SendMessageUpwards(const std::string& name, const engine::AnimationEvent& value,
                            engine::SendMessageOptions option);
    void ExecuteEvent(const std::string& name, engine::SendMessageOptions option);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateMove(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    // Writable from outside, yet each callback replaces it with its own animator before sending.
    engine::Ref<engine::Animator> anim;
    // One list per callback, sent in list order. The update, move and IK lists are sent in full
    // each time their callback runs, so long lists there cost more than in enter or exit.
    std::vector<SendingInfo> _onStateEnterMessages, _onStateExitMessages, _onStateUpdateMessages, _onStateMoveMessages,
        _onStateIKMessages;

private:
    // Takes the list by reference but iterates over a copy, so passing one of the members above is
    // fine even if it changes during sending.
    void Send(engine::Animator& animator, const std::vector<SendingInfo>& list);
};

} // namespace Kestrov::Utilities
