#pragma once
// Sends broadcast events as the engine message "ExecuteEvent" (with the event name as its text
// argument) to a scene object, to its descendants, or (static forms) to any scene object or component.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace Kestrov::Utilities {

class BehaviourBroadcastEventSender : public engine::Behaviour {
public:
    BehaviourBroadcastEventSender();
    ~BehaviourBroadcastEventSender() override;
    static void Reflect(engine::TypeBuilder<BehaviourBroadcastEventSender>& type);

    void SendEvent(const std::string& name);
    void SendEventNoRequireReceiver(const std::string& name);
    void BroadcastEvent(const std::string& name);
    void BroadcastEventNoRequireReceiver(const std::string& name);
    // One message to the target and to each descendant: the root first, then depth first with the
    // last child's subtree before the earlier ones.
    void SendEventToAllChildren(const std::string& name);
    void SendEventToAllChildrenDontRequireReceiver(const std::string& name);

    static void SendEventGlobal(engine::detail::ObjectArg target, const std::string& name,
                                engine::SendMessageOptions option = engine::SendMessageOptions::RequireReceiver);
    static void SendEventGlobalNoRequireReceiver(engine::detail::ObjectArg target, const std::string& name);
    static void BroadcastEventGlobal(engine::detail::ObjectArg target, const std::string& name);
    static void BroadcastEventGlobalNoRequireReceiver(engine::detail::ObjectArg target, const std::string& name);

    const engine::Ref<engine::SceneObject>& OverridedSceneObject() const noexcept { return overridedSceneObject; }
    void SetOverridedSceneObject(const engine::Ref<engine::SceneObject>& value) { overridedSceneObject = value; }

private:
    engine::Ref<engine::SceneObject> GetSceneObjectToSend();
    void SendToAllChildren(const std::string& name, engine::SendMessageOptions option);
    static void Broadcast(engine::detail::ObjectArg target, const std::string& name, engine::SendMessageOptions option);

    engine::Ref<engine::SceneObject> overridedSceneObject;
};

} // namespace Kestrov::Utilities
