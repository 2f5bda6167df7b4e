/*
 * Carries animator state callbacks out to the scene by recording states per layer, raising typed
 * events or sending configured messages. Recording uses one static table from scene object id to
 * manager: managers enter it in OnEnable and leave it in OnDisable, and StateMachineInfo looks its
 * manager up again on each callback. The sender funnels its five callbacks into Send, which stores
 * the animator in anim and then hands each entry to one of three delivery methods. Those methods
 * read anim, so it has to be set before they can do anything.
 */
#include "toolkit/scene/anim/state_machine_helpers.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"

#include <unordered_map>

namespace Kestrov::Utilities {

namespace {
// A function-local static is built on first use, so the table exists whenever the first manager
// registers, whatever the order of static initialisation.
std::unordered_map<std::uint32_t, engine::Ref<AnimatorStateManager>>& Managers() {
    static std::unordered_map<std::uint32_t, engine::Ref<AnimatorStateManager>> managers;
    return managers;
}
} // namespace

// AnimatorStateManager

void AnimatorStateManager::Reflect(engine::TypeBuilder<AnimatorStateManager>& type) {
    type.Base<engine::Behaviour>();
}

void AnimatorStateManager::ResetStatics() {
    // Managers that are enabled at this moment drop out too. Register runs from OnEnable alone, so
    // they are found again only after being disabled and enabled once more.
    Managers().clear();
}

engine::Ref<AnimatorStateManager> AnimatorStateManager::GetManager(const engine::Ref<engine::SceneObject>& go) {
    // A null object gives the same empty result as an object with no registered manager, so
    // callers need a single check for both.
    if (!go)
        return {};
    const auto found = Managers().find(go.InstanceId());
    return found == Managers().end() ? engine::Ref<AnimatorStateManager>() : found->second;
}

void AnimatorStateManager::EnterState(int index, const engine::AnimatorStateInfo& state) {
    // Overwrites an existing entry, so the map holds at most one state per layer, the latest one
    // entered.
    currentState[index] = state;
}

void AnimatorStateManager::LeaveState(int index, const engine::AnimatorStateInfo&) {
    currentState.erase(index);
}

void AnimatorStateManager::Register(const engine::Ref<AnimatorStateManager>& manager) {
    // try_emplace leaves an existing entry alone, so a second manager enabled on the same object
    // doesn't displace the first.
    if (manager)
        Managers().try_emplace(manager->sceneObject().GetInstanceId(), manager);
}

void AnimatorStateManager::Deregister(const engine::Ref<AnimatorStateManager>& manager) {
    if (!manager)
        return;
    const auto found = Managers().find(manager->sceneObject().GetInstanceId());
    // Only the manager that holds the entry may remove it. If A and B share an object and A
    // registered first, disabling B finds A here and leaves it in place.
    if (found != Managers().end() && found->second == manager)
        Managers().erase(found);
}

void AnimatorStateManager::OnEnable() {
    Register(engine::Ref<AnimatorStateManager>(this));
}

void AnimatorStateManager::OnDisable() {
    Deregister(engine::Ref<AnimatorStateManager>(this));
}

// StateMachineInfo

void StateMachineInfo::Reflect(engine::TypeBuilder<StateMachineInfo>&) {}

void StateMachineInfo::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                    int layerIndex) {
    StateMachineBehaviour::OnStateEnter(animator, stateInfo, layerIndex);
    // Without a registered manager the state simply goes unrecorded. Because the lookup is made
    // per callback, a manager enabled later starts receiving states from the next one entered.
    if (const auto manager = AnimatorStateManager::GetManager(&animator.sceneObject()))
        manager->EnterState(layerIndex, stateInfo);
}

void StateMachineInfo::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                   int layerIndex) {
    StateMachineBehaviour::OnStateExit(animator, stateInfo, layerIndex);
    if (const auto manager = AnimatorStateManager::GetManager(&animator.sceneObject()))
        manager->LeaveState(layerIndex, stateInfo);
}

// StateMachineEventsReceiver

void StateMachineEventsReceiver::Reflect(engine::TypeBuilder<StateMachineEventsReceiver>& type) {
    using R = StateMachineEventsReceiver;
    // The event fields are private, so they have to be registered from inside the class.
    type.Field("_onStateEnter", &R::_onStateEnter)
        .Field("_onStateExit", &R::_onStateExit)
        .Field("_onStateUpdate", &R::_onStateUpdate)
        .Field("_onStateMove", &R::_onStateMove)
        .Field("_onStateIK", &R::_onStateIK);
}

void StateMachineEventsReceiver::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s, int l) {
    // The event's animator argument is a Ref built from this address; state and layer pass through
    // unchanged. All five handlers share one signature, so invoking the wrong event in any of them
    // would still compile.
    _onStateEnter.Invoke(&a, s, l);
}
void StateMachineEventsReceiver::OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& s, int l) {
    _onStateUpdate.Invoke(&a, s, l);
}
void StateMachineEventsReceiver::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& s, int l) {
    _onStateExit.Invoke(&a, s, l);
}
void StateMachineEventsReceiver::OnStateMove(engine::Animator& a, const engine::AnimatorStateInfo& s, int l) {
    _onStateMove.Invoke(&a, s, l);
}
void StateMachineEventsReceiver::OnStateIK(engine::Animator& a, const engine::AnimatorStateInfo& s, int l) {
    _onStateIK.Invoke(&a, s, l);
}

// StateMachineEventsSender

using Sender = StateMachineEventsSender;

engine::AnimationEvent Sender::SerializedAnimEvent::ToAnimationEvent() const {
    engine::AnimationEvent event;
    event.floatParameter = floatParameter;
    event.intParameter = intParameter;
    event.objectReferenceParameter = objectReferenceParameter;
    event.stringParameter = stringParameter;
    // Send also passes this same option to the message call as an argument, so for configured
    // entries the event and the call agree.
    event.messageOptions = options;
    return event;
}

void Sender::SerializedAnimEvent::Reflect(engine::TypeBuilder<SerializedAnimEvent>& type) {
    type.Field("floatParameter", &SerializedAnimEvent::floatParameter)
        .Field("intParameter", &SerializedAnimEvent::intParameter)
        .Field("objectReferenceParameter", &SerializedAnimEvent::objectReferenceParameter)
        .Field("options", &SerializedAnimEvent::options)
        .Field("stringParameter", &SerializedAnimEvent::stringParameter);
}

void Sender::SendingInfo::Reflect(engine::TypeBuilder<SendingInfo>& type) {
    // The send option has no field of its own here, since options() reads it from value, where it
    // is registered.
    type.Field("eventName", &SendingInfo::eventName)
        .Field("sendType", &SendingInfo::sendType)
        .Field("value", &SendingInfo::value);
}

void Sender::Reflect(engine::TypeBuilder<Sender>& type) {
    type.Field("_onStateEnterMessages", &Sender::_onStateEnterMessages)
        .Field("_onStateExitMessages", &Sender::_onStateExitMessages)
        .Field("_onStateUpdateMessages", &Sender::_onStateUpdateMessages)
        .Field("_onStateMoveMessages", &Sender::_onStateMoveMessages)
        .Field("_onStateIKMessages", &Sender::_onStateIKMessages);
}

// Boxes the event into an engine::Value to serve as the message's argument. The message starts at
// the animator's scene object, and without an animator nothing is sent.
void Sender::SendMessage(const std::string& name, const engine::AnimationEvent& value,
                         engine::SendMessageOptions option) {
    if (anim)
        anim->sceneObject().SendMessage(name, engine::Value::Box(value), option);
}

void Sender::SendMessageUpwards(const std::string& name, const engine::AnimationEvent& value,
                                engine::SendMessageOptions option) {
    if (anim)
        anim->sceneObject().SendMessageUpwards(name, engine::Value::Box(value), option);
}

void Sender::ExecuteEvent(const std::string& name, engine::SendMessageOptions option) {
    if (!anim)
        return;
    const engine::Ref<engine::SceneObject> target(&anim->sceneObject());
    // A receiver found on the animator's object is called directly with the event name; option
    // plays no part on this path.
    if (const auto receiver = BehaviourBroadcastEventReceiver::GetEventReceiver(target)) {
        receiver->ExecuteEvent(name);
    } else {
        // Without a receiver the roles shift: the message is called kMessageName and the event
        // name travels as its argument, with option passed along.
        target->SendMessage(BehaviourBroadcastEventReceiver::kMessageName, name, option);
    }
}

void Sender::Send(engine::Animator& animator, const std::vector<SendingInfo>& list) {
    // Has to precede the loop, because the delivery methods take no animator argument. The value
    // stays after Send returns, so a later direct call to them goes to the animator used last.
    anim = &animator;
    const std::vector<SendingInfo> entries = list; // a receiver may change the lists
    for (const SendingInfo& entry : entries) {
        // Tested before each entry, because code run by an earlier message can clear anim; the
        // rest of the list is then skipped.
        if (!anim)
            return;
        switch (entry.sendType) {
        case SendType::SendMessage:
            SendMessage(entry.eventName, entry.value.ToAnimationEvent(), entry.options());
            break;
        case SendType::SendMessageUpward:
            SendMessageUpwards(entry.eventName, entry.value.ToAnimationEvent(), entry.options());
            break;
        case SendType::ExecuteEvent:
            // eventName defaults to "Event", so the fallback applies only once it has been
            // emptied: an empty name with stringParameter "Hit" runs "Hit". This send type
            // delivers a name alone, so the numbers and object in value are not passed on.
            ExecuteEvent(entry.eventName.empty() ? entry.value.stringParameter : entry.eventName, entry.options());
            break;
        }
    }
}

void Sender::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
    // State info and layer index are dropped here and in the four handlers below, so a receiver
    // gets just what the entry was configured with.
    Send(a, _onStateEnterMessages);
}
void Sender::OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
    Send(a, _onStateUpdateMessages);
}
void Sender::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
    Send(a, _onStateExitMessages);
}
void Sender::OnStateMove(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
    Send(a, _onStateMoveMessages);
}
void Sender::OnStateIK(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
    Send(a, _onStateIKMessages);
}

} // namespace Kestrov::Utilities
