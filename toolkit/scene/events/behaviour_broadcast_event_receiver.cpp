/*
 * Dispatches named events to listeners on a receiver and passes them on to other receivers or
 * scene objects. A call enters through ExecuteEvent, Run fires the matching entries and decides on
 * forwarding, and ForwardTo either enters Run on the next receiver or falls back to an engine
 * message. A static registry maps scene objects to their receivers; they join it on enabling and
 * leave on destruction. The _forwarding flag on each receiver stops events from circling between
 * receivers that forward to one another.
 */
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "foundation/scene/scene_object_utils.h"

#include <algorithm>
#include <unordered_map>

namespace Kestrov::Utilities {

namespace {

using Receiver = BehaviourBroadcastEventReceiver;
using ReceiverList = std::vector<engine::Ref<Receiver>>;

// Keyed by scene object instance id. A list can contain disabled receivers, so code that runs
// events from it has to consider their state.
std::unordered_map<std::uint32_t, ReceiverList>& Receivers() {
    static std::unordered_map<std::uint32_t, ReceiverList> receivers;
    return receivers;
}

// Null stands for an object without registered receivers, so callers need not test for an empty
// list. The pointer refers to the registry itself and must not be relied on after a receiver
// registers or deregisters; code that runs listeners copies the list first.
const ReceiverList* ReceiversOf(engine::detail::ObjectArg object) {
    const engine::Ref<engine::SceneObject> sceneObject = EngineExtension::SceneObjectUtils::GetSceneObjectFrom(object);
    if (!sceneObject)
        return nullptr;
    const auto found = Receivers().find(sceneObject.InstanceId());
    return found == Receivers().end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace

void Receiver::EventDetail::Reflect(engine::TypeBuilder<EventDetail>& type) {
    type.Field("eventName", &EventDetail::eventName)
        .Field("byPassEnable", &EventDetail::byPassEnable)
        .Field("executeEvent", &EventDetail::executeEvent);
}

Receiver::BehaviourBroadcastEventReceiver() = default;
Receiver::~BehaviourBroadcastEventReceiver() = default;

void Receiver::Reflect(engine::TypeBuilder<Receiver>& type) {
    // The casts select the overloads that share one registered name: hash, text and animation
    // event.
    type.Base<engine::Behaviour>()
        .Field("listEvents", &Receiver::_listEvents)
        .Field("_forwardByPassEnable", &Receiver::_forwardByPassEnable)
        .Field("_forwardingReceiver", &Receiver::_forwardingReceiver)
        .Field("_listAdditionalForwarding", &Receiver::_listAdditionalForwarding)
        .Field("_forwardingMode", &Receiver::_forwardingMode)
        .Field("_fallbackForwardingMode", &Receiver::_fallbackForwardingMode)
        .Field("_fallbackFowardingOption", &Receiver::_fallbackFowardingOption)
        .Method("ExecuteEvent", static_cast<void (Receiver::*)(std::int32_t)>(&Receiver::ExecuteEvent))
        .Method("ExecuteEvent", static_cast<void (Receiver::*)(const std::string&)>(&Receiver::ExecuteEvent))
        .Method("ExecuteEvent", static_cast<void (Receiver::*)(const engine::AnimationEvent&)>(&Receiver::ExecuteEvent))
        .Method("ForwardEvent", static_cast<void (Receiver::*)(std::int32_t)>(&Receiver::ForwardEvent))
        .Method("ForwardEvent", static_cast<void (Receiver::*)(const std::string&)>(&Receiver::ForwardEvent))
        .Method("ForwardEvent",
                static_cast<void (Receiver::*)(const engine::AnimationEvent&)>(&Receiver::ForwardEvent));
}

void Receiver::ResetStatics() {
    // Receivers that are enabled at this point are not found by object again until Register runs
    // for them.
    Receivers().clear();
}

void Receiver::ExecuteEvent(const std::string& name) {
    Run(name, false, 0);
}

void Receiver::ExecuteEvent(std::int32_t nameHash) {
    Run(std::string(), true, nameHash);
}

void Receiver::ExecuteEvent(const engine::AnimationEvent& animationEvent) {
    // Text takes precedence; the integer is used as a name hash only when the text is empty.
    if (animationEvent.stringParameter.empty()) {
        ExecuteEvent(animationEvent.intParameter);
    } else {
        ExecuteEvent(animationEvent.stringParameter);
    }
}

// Compares by text or by hash, depending on byHash. The separate flag is needed because 0 is a
// possible hash, namely that of an entry with an empty name. An empty name given as text matches
// no entry but can still be forwarded.
void Receiver::Run(const std::string& name, bool byHash, std::int32_t hash) {
    bool fired = false;
    if (_forwardingMode != ForwardingMode::ForwardOnly) {
        // By index: a listener may add entries; those wait for the next event.
        const std::size_t count = _listEvents.size();
        // The second bound covers a listener that removes entries while the loop runs.
        for (std::size_t i = 0; i < count && i < _listEvents.size(); ++i) {
            EventDetail& entry = _listEvents[i];
            const bool matches =
                (!name.empty() && entry.eventName.name == name) || (byHash && entry.eventName.NameHash() == hash);
            // Checked per entry because an earlier listener may have disabled this receiver.
            // Entries with byPassEnable fire regardless.
            if (matches && (entry.byPassEnable || isActiveAndEnabled())) {
                fired = true;
                entry.executeEvent.Invoke();
            }
        }
    }
    // InvokeThenForward passes the event on only if nothing fired here. A matching entry held back
    // because the receiver is disabled does not count as fired, so the event can still move on.
    const bool forward = _forwardingMode == ForwardingMode::InvokeAndForward ||
                         _forwardingMode == ForwardingMode::ForwardOnly ||
                         (_forwardingMode == ForwardingMode::InvokeThenForward && !fired);
    if (!forward || !(_forwardByPassEnable || isActiveAndEnabled()))
        return;
    if (byHash) {
        ForwardEvent(hash);
    } else {
        ForwardEvent(name);
    }
}

void Receiver::ForwardEvent(const std::string& name) {
    // Marks this receiver as busy for the length of the forward. If A forwards to B and B back to
    // A, ForwardTo finds A marked and stops. The former value is restored at the end, so a nested
    // forward does not clear the mark of the outer one.
    const bool wasForwarding = std::exchange(_forwarding, true);
    ForwardTo(ForwardingReceiver(), name, false, 0);
    // Works on a copy, since listeners reached by the forward may add targets to the member list.
    const std::vector<engine::Ref<engine::Component>> targets = _listAdditionalForwarding;
    for (const auto& target : targets)
        ForwardTo(target, name, false, 0);
    _forwarding = wasForwarding;
}

void Receiver::ForwardEvent(std::int32_t nameHash) {
    const bool wasForwarding = std::exchange(_forwarding, true);
    ForwardTo(ForwardingReceiver(), std::string(), true, nameHash);
    const std::vector<engine::Ref<engine::Component>> targets = _listAdditionalForwarding;
    bool dead = false;
    for (const auto& target : targets) {
        dead |= !target.IsAlive();
        ForwardTo(target, std::string(), true, nameHash);
    }
    // Dead targets are removed from the member list after the loop, which itself runs over the
    // copy.
    if (dead)
        std::erase_if(_listAdditionalForwarding, [](const auto& target) { return !target.IsAlive(); });
    _forwarding = wasForwarding;
}

void Receiver::ForwardEvent(const engine::AnimationEvent& animationEvent) {
    if (animationEvent.stringParameter.empty()) {
        ForwardEvent(animationEvent.intParameter);
    } else {
        ForwardEvent(animationEvent.stringParameter);
    }
}

// Reaches one given target directly, without consulting this receiver's entries, forwarding mode
// or target list.
void Receiver::ForwardEventTo(engine::detail::ObjectArg target, const std::string& name) {
    ForwardTo(target, name, false, 0);
}

void Receiver::ForwardEventTo(engine::detail::ObjectArg target, std::int32_t nameHash) {
    ForwardTo(target, std::string(), true, nameHash);
}

// Tries three routes in order: the target itself if it is a receiver, then the receivers
// registered for its scene object, then an engine message. Just one route is taken. Disabled
// receivers are included, as Run applies the enable rules itself.
void Receiver::ForwardTo(engine::detail::ObjectArg target, const std::string& name, bool byHash, std::int32_t hash) {
    engine::detail::ControlBlock* block = target.Block();
    // A block without an object belongs to a target that has been destroyed.
    if (block == nullptr || block->object == nullptr)
        return;
    const auto runOn = [&](Receiver& receiver) {
        if (receiver._forwarding)
            return; // the forward came back round: a cycle
        receiver.Run(name, byHash, hash);
    };
    if (auto* receiver = dynamic_cast<Receiver*>(block->object)) {
        runOn(*receiver);
        return;
    }
    if (const ReceiverList* receivers = ReceiversOf(target)) {
        // Listeners may enable or destroy receivers and so change the registered list; the copy
        // keeps the loop valid, and the check inside skips those destroyed meanwhile.
        const ReceiverList snapshot = *receivers;
        for (const engine::Ref<Receiver>& receiver : snapshot) {
            if (receiver)
                runOn(*receiver);
        }
        // Registered receivers rule out the message fallback, even if all of them were skipped as
        // dead or already forwarding.
        return;
    }
    engine::SceneObject* sceneObject = dynamic_cast<engine::SceneObject*>(block->object);
    if (sceneObject == nullptr) {
        // Messages are sent through a scene object, so a component target is replaced by its
        // owner.
        if (auto* component = dynamic_cast<engine::Component*>(block->object))
            sceneObject = &component->sceneObject();
    }
    if (sceneObject == nullptr)
        return;
    // The message carries the key in the form it arrived in, an integer for a hash or text for a
    // name, so a handler has to accept the matching type.
    const engine::Value argument = byHash ? engine::Value(hash) : engine::Value(name);
    switch (_fallbackForwardingMode) {
    case FallbackForwardingType::SendMessage:
        sceneObject->SendMessage(kMessageName, argument, _fallbackFowardingOption);
        break;
    case FallbackForwardingType::BroadcastMessage:
        sceneObject->BroadcastMessage(kMessageName, argument, _fallbackFowardingOption);
        break;
    case FallbackForwardingType::BroadcastUpward:
        sceneObject->SendMessageUpwards(kMessageName, argument, _fallbackFowardingOption);
        break;
    }
}

void Receiver::AddForwardingTargetFrom(const engine::Ref<Receiver>& receiver) {
    if (!receiver)
        return;
    const engine::Ref<engine::Component> asComponent = receiver;
    // A target listed twice would receive each forwarded event twice.
    if (std::find(_listAdditionalForwarding.begin(), _listAdditionalForwarding.end(), asComponent) ==
        _listAdditionalForwarding.end())
        _listAdditionalForwarding.push_back(asComponent);
}

void Receiver::AddForwardingTargetFrom(const engine::Ref<engine::SceneObject>& sceneObject) {
    if (sceneObject)
        AddForwardingTargetFrom(sceneObject->GetComponent<Receiver>());
}

void Receiver::AddForwardingTargetFrom(const engine::Ref<engine::Component>& component) {
    if (!component)
        return;
    // Can add two targets: the component itself if it is a receiver, and the receiver found on its
    // scene object. When both are the same, the duplicate check keeps one; empty results are
    // ignored.
    AddForwardingTargetFrom(component.As<Receiver>());
    AddForwardingTargetFrom(component->GetComponent<Receiver>());
}

// Returns the first live receiver in registration order, which may be disabled, or an empty
// reference.
engine::Ref<Receiver> Receiver::GetEventReceiver(engine::detail::ObjectArg object) {
    if (const ReceiverList* receivers = ReceiversOf(object)) {
        for (const engine::Ref<Receiver>& receiver : *receivers) {
            if (receiver)
                return receiver;
        }
    }
    return {};
}

const std::vector<engine::Ref<Receiver>>* Receiver::GetEvenReceiverEnumerator(engine::detail::ObjectArg object) {
    // Hands out the registry's own list, or null. It can contain dead references and changes as
    // receivers come and go, so it should not be stored.
    return ReceiversOf(object);
}

bool Receiver::IsEventMatchName(EventDetail* entry, const std::string& name) {
    return entry != nullptr && entry->eventName.name == name;
}

bool Receiver::IsEventMatchNameHash(EventDetail* entry, std::int32_t hash) {
    // NameHash may compute and store the hash, which is why the entry is not const.
    return entry != nullptr && entry->eventName.NameHash() == hash;
}

engine::Ref<engine::Component> Receiver::ForwardingReceiver() {
    if (_forwardingReceiver.IsSet() && !_forwardingReceiver.IsAlive())
        _forwardingReceiver.Reset();
    return _forwardingReceiver;
}

void Receiver::Register() {
    ReceiverList& list = Receivers()[sceneObject().GetInstanceId()];
    const engine::Ref<Receiver> self(this);
    // OnEnable runs again after each disabling, while the entry stays in place, so without this
    // check a receiver would be listed repeatedly.
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.push_back(self);
}

void Receiver::Deregister() {
    const auto found = Receivers().find(sceneObject().GetInstanceId());
    if (found == Receivers().end())
        return;
    std::erase(found->second, engine::Ref<Receiver>(this));
    // Removes the key along with its last receiver, so the map does not collect ids of objects
    // that are gone.
    if (found->second.empty())
        Receivers().erase(found);
}

void Receiver::OnEnable() {
    Register();
}

void Receiver::OnDestroy() {
    // Tied to destruction and not to disabling, so that a disabled receiver can still be reached
    // for its byPassEnable entries.
    Deregister();
}

void Receiver::OnValidate() {
    // A name edited as a plain field would keep its old hash, and lookups by hash would then miss
    // it.
    for (EventDetail& entry : _listEvents)
        entry.eventName.GenerateHash();
    if (engine::PlayMode::IsPlaying())
        return;
    for (engine::Ref<engine::Component>& target : _listAdditionalForwarding) {
        if (!target || target.Is<Receiver>())
            continue;
        // While editing, a target that is some other component is replaced by the receiver beside
        // it. Events then go straight to that receiver instead of to all those registered for the
        // object.
        if (const engine::Ref<Receiver> receiver = target->GetComponent<Receiver>())
            target = receiver;
    }
}

void BehaviourBroadcastEventReceiverUtils::ExecuteEventOn(engine::detail::ObjectArg object,
                                                          const std::string& eventName) {
    if (eventName.empty())
        return;
    const ReceiverList* receivers = ReceiversOf(object);
    if (receivers == nullptr)
        return;
    const ReceiverList snapshot = *receivers;
    for (const engine::Ref<Receiver>& receiver : snapshot) {
        // Stricter than forwarding: inactive or disabled receivers are passed over entirely,
        // including their byPassEnable entries. The check runs just before each call, so a
        // receiver disabled by an earlier one is skipped.
        if (receiver && receiver->isActiveAndEnabled())
            receiver->ExecuteEvent(eventName);
    }
}

} // namespace Kestrov::Utilities
