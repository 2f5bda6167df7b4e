#pragma once
// Named events that travel between scene objects without direct references. A receiver holds named
// entries, each with an event; it answers "ExecuteEvent" by name, by name hash or from an animation
// event, fires the matching entries and forwards the event to other receivers or, failing those, to
// scene objects as the engine message "ExecuteEvent". A static registry maps each scene object to
// its receivers.
//
// Choices:
// - A receiver joins the registry when enabled and leaves it when destroyed (disabled receivers stay,
//   so their by-pass entries still work).
// - Forwarding cycles: a receiver that is forwarding is not run again by a forward that comes back to
//   it; the loop ends there instead of recursing without end.

#include "engine/anim/animation_event.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "toolkit/scene/events/animator_name_hash_pair.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

ENGINE_ENUM(ForwardingMode, InvokeOnly = 0, InvokeThenForward = 1, InvokeAndForward = 2, ForwardOnly = 3)
ENGINE_ENUM(FallbackForwardingType, SendMessage = 0, BroadcastMessage = 1, BroadcastUpward = 2)

class BehaviourBroadcastEventReceiver : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr const char* kMessageName = "ExecuteEvent";

    struct EventDetail {
        AnimatorNameHashPair eventName;
        bool byPassEnable = true;
        engine::SceneEvent<> executeEvent;
        static void Reflect(engine::TypeBuilder<EventDetail>& type);
    };

    BehaviourBroadcastEventReceiver();
    ~BehaviourBroadcastEventReceiver() override;
    static void Reflect(engine::TypeBuilder<BehaviourBroadcastEventReceiver>& type);

    void ExecuteEvent(const std::string& name);
    void ExecuteEvent(std::int32_t nameHash);
    void ExecuteEvent(const engine::AnimationEvent& animationEvent);
    void ForwardEvent(const std::string& name);
    void ForwardEvent(std::int32_t nameHash);
    void ForwardEvent(const engine::AnimationEvent& animationEvent);
    void ForwardEventTo(engine::detail::ObjectArg target, const std::string& name);
    void ForwardEventTo(engine::detail::ObjectArg target, std::int32_t nameHash);

    void AddForwardingTargetFrom(const engine::Ref<BehaviourBroadcastEventReceiver>& receiver);
    void AddForwardingTargetFrom(const engine::Ref<engine::SceneObject>& sceneObject);
    void AddForwardingTargetFrom(const engine::Ref<engine::Component>& component);

    // The first registered live receiver of the object's scene object.
    static engine::Ref<BehaviourBroadcastEventReceiver> GetEventReceiver(engine::detail::ObjectArg object);
    // The registered receivers of the object's scene object (destroyed ones may be among them); null
    // when it has none.
    static const std::vector<engine::Ref<BehaviourBroadcastEventReceiver>>*
    GetEvenReceiverEnumerator(engine::detail::ObjectArg object);
    static bool IsEventMatchName(EventDetail* entry, const std::string& name);
    static bool IsEventMatchNameHash(EventDetail* entry, std::int32_t hash);

    std::vector<EventDetail>& listEvents() noexcept { return _listEvents; }
    bool ForwardByPassEnable() const noexcept { return _forwardByPassEnable; }
    void SetForwardByPassEnable(bool value) noexcept { _forwardByPassEnable = value; }
    engine::Ref<engine::Component> ForwardingReceiver();
    void SetForwardingReceiver(const engine::Ref<engine::Component>& value) { _forwardingReceiver = value; }
    std::vector<engine::Ref<engine::Component>>& listAdditionalForwarding() noexcept {
        return _listAdditionalForwarding;
    }
    ForwardingMode forwardingMode() const noexcept { return _forwardingMode; }
    void SetForwardingMode(ForwardingMode value) noexcept { _forwardingMode = value; }
    FallbackForwardingType FallbackForwardingMode() const noexcept { return _fallbackForwardingMode; }
    void SetFallbackForwardingMode(FallbackForwardingType value) noexcept { _fallbackForwardingMode = value; }
    engine::SendMessageOptions FallbackForwardOption() const noexcept { return _fallbackFowardingOption; }
    void SetFallbackForwardOption(engine::SendMessageOptions value) noexcept { _fallbackFowardingOption = value; }

    static void ResetStatics();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnValidate() override;

private:
    void Run(const std::string& name, bool byHash, std::int32_t hash);
    void ForwardTo(engine::detail::ObjectArg target, const std::string& name, bool byHash, std::int32_t hash);
    void Register();
    void Deregister();

    std::vector<EventDetail> _listEvents;
    bool _forwardByPassEnable = true;
    engine::Ref<engine::Component> _forwardingReceiver;
    std::vector<engine::Ref<engine::Component>> _listAdditionalForwarding;
    ForwardingMode _forwardingMode = ForwardingMode::InvokeThenForward;
    FallbackForwardingType _fallbackForwardingMode = FallbackForwardingType::SendMessage;
    engine::SendMessageOptions _fallbackFowardingOption = engine::SendMessageOptions::DontRequireReceiver;
    bool _forwarding = false;
};

class BehaviourBroadcastEventReceiverUtils {
public:
    // Runs the event by name on each live, active and enabled registered receiver of the object's
    // scene object.
    static void ExecuteEventOn(engine::detail::ObjectArg object, const std::string& eventName);
};

} // namespace Kestrov::Utilities
