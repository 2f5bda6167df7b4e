/*
 * Delivers named events by turning each call into the engine message that receivers answer.
 * Instance methods start from the object GetSceneObjectToSend picks, while the static forms
 * resolve their target through SceneObjectUtils. From there an event goes to one object with
 * SendMessage, to a hierarchy with BroadcastMessage, or through SendToAllChildren, which walks the
 * tree itself and messages every object separately. The paired variants differ only in the option
 * that says whether an unanswered message is an error.
 */
#include "toolkit/scene/events/behaviour_broadcast_event_sender.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/scene/scene_object_utils.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"

namespace Kestrov::Utilities {

namespace {
// Taken from the receiver class so that both sides use the same message name; a different text
// here would reach no receiver.
constexpr const char* kMessage = BehaviourBroadcastEventReceiver::kMessageName;
using Sender = BehaviourBroadcastEventSender;
using engine::SendMessageOptions;
} // namespace

Sender::BehaviourBroadcastEventSender() = default;
Sender::~BehaviourBroadcastEventSender() = default;

void Sender::Reflect(engine::TypeBuilder<Sender>& type) {
    type.Base<engine::Behaviour>()
        .Field("overridedSceneObject", &Sender::overridedSceneObject)
        .Method("SendEvent", &Sender::SendEvent)
        .Method("SendEventNoRequireReceiver", &Sender::SendEventNoRequireReceiver)
        .Method("BroadcastEvent", &Sender::BroadcastEvent)
        .Method("BroadcastEventNoRequireReceiver", &Sender::BroadcastEventNoRequireReceiver)
        .Method("SendEventToAllChildren", &Sender::SendEventToAllChildren)
        .Method("SendEventToAllChildrenDontRequireReceiver", &Sender::SendEventToAllChildrenDontRequireReceiver);
}

// When no override is set, the sender's own object is stored as the override, not just returned.
// The first send therefore changes what OverridedSceneObject reports, and later sends reuse that
// object.
engine::Ref<engine::SceneObject> Sender::GetSceneObjectToSend() {
    if (!overridedSceneObject)
        overridedSceneObject = &sceneObject();
    return overridedSceneObject;
}

void Sender::SendEvent(const std::string& name) {
    GetSceneObjectToSend()->SendMessage(kMessage, name, SendMessageOptions::RequireReceiver);
}

void Sender::SendEventNoRequireReceiver(const std::string& name) {
    GetSceneObjectToSend()->SendMessage(kMessage, name, SendMessageOptions::DontRequireReceiver);
}

void Sender::BroadcastEvent(const std::string& name) {
    GetSceneObjectToSend()->BroadcastMessage(kMessage, name, SendMessageOptions::RequireReceiver);
}

void Sender::BroadcastEventNoRequireReceiver(const std::string& name) {
    GetSceneObjectToSend()->BroadcastMessage(kMessage, name, SendMessageOptions::DontRequireReceiver);
}

void Sender::SendEventToAllChildren(const std::string& name) {
    SendToAllChildren(name, SendMessageOptions::RequireReceiver);
}

void Sender::SendEventToAllChildrenDontRequireReceiver(const std::string& name) {
    SendToAllChildren(name, SendMessageOptions::DontRequireReceiver);
}

// The whole subtree is gathered before the first message goes out, so a handler that adds or moves
// children does not change who is addressed. The option applies per object: with RequireReceiver,
// each object without an answer counts by itself, even if others answered.
void Sender::SendToAllChildren(const std::string& name, SendMessageOptions option) {
    std::vector<engine::Ref<engine::SceneObject>> stack{GetSceneObjectToSend()};
    std::vector<engine::Ref<engine::SceneObject>> recorded;
    while (!stack.empty()) {
        const engine::Ref<engine::SceneObject> current = stack.back();
        stack.pop_back();
        if (!current)
            continue;
        for (int i = 0; i < current->ChildCount(); ++i)
            stack.emplace_back(&current->ChildAt(i));
        recorded.push_back(current);
    }
    // A handler run earlier in this loop may have destroyed a later target, so each reference is
    // tested again just before use.
    for (const engine::Ref<engine::SceneObject>& target : recorded) {
        if (target)
            target->SendMessage(kMessage, name, option);
    }
}

// A target that yields no scene object is skipped silently, even with RequireReceiver, because the
// option only takes effect inside SendMessage.
void Sender::SendEventGlobal(engine::detail::ObjectArg target, const std::string& name, SendMessageOptions option) {
    if (const auto sceneObject = EngineExtension::SceneObjectUtils::GetSceneObjectFrom(target))
        sceneObject->SendMessage(kMessage, name, option);
}

void Sender::SendEventGlobalNoRequireReceiver(engine::detail::ObjectArg target, const std::string& name) {
    SendEventGlobal(target, name, SendMessageOptions::DontRequireReceiver);
}

void Sender::Broadcast(engine::detail::ObjectArg target, const std::string& name, SendMessageOptions option) {
    if (const auto sceneObject = EngineExtension::SceneObjectUtils::GetSceneObjectFrom(target))
        sceneObject->BroadcastMessage(kMessage, name, option);
}

void Sender::BroadcastEventGlobal(engine::detail::ObjectArg target, const std::string& name) {
    Broadcast(target, name, SendMessageOptions::RequireReceiver);
}

void Sender::BroadcastEventGlobalNoRequireReceiver(engine::detail::ObjectArg target, const std::string& name) {
    Broadcast(target, name, SendMessageOptions::DontRequireReceiver);
}

} // namespace Kestrov::Utilities
