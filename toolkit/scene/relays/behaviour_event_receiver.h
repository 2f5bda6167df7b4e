/*
 * Lets listeners hook into a component's life cycle without a subclass of their own. The plain
 * receiver forwards a callback directly to the matching public event. The advanced one keeps a
 * list whose entries name their moment, wait and event, so several entries can share a moment and
 * run one after another in list order.
 */
#pragma once
// Life-cycle moments as events: BehaviourEventReceiver raises one event per engine callback;
// BehaviourAdvancedEventReceiver raises configured entries on wake, first frame, enable or disable,
// each after an optional wait (end of frame, scaled or real seconds). Disable entries fire at once.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"

#include <vector>

namespace Kestrov::Utilities {

class BehaviourEventReceiver : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<BehaviourEventReceiver>& type);

    engine::SceneEvent<> onAwake, onEnable, onStart, onDisable, onDestroy, onUpdate, onLateUpdate,
        onTranformChildrenChanged, onTransformParentChanged;

protected:
    void Awake() override { onAwake.Invoke(); }
    void OnEnable() override { onEnable.Invoke(); }
    void Start() override { onStart.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }
    void OnDestroy() override { onDestroy.Invoke(); }
    void Update() override { onUpdate.Invoke(); }
    void LateUpdate() override { onLateUpdate.Invoke(); }
    void OnTransformChildrenChanged() override { onTranformChildrenChanged.Invoke(); }
    void OnTransformParentChanged() override { onTransformParentChanged.Invoke(); }
};

class BehaviourAdvancedEventReceiver : public engine::Behaviour {
public:
    // The numbers are written out, so reordering the names does not change what a stored number
    // means.
    ENGINE_NESTED_ENUM(EventType, Awake = 0, Start = 1, OnEnable = 2, OnDisable = 3)
    ENGINE_NESTED_ENUM(WaitType, NoWait = 0, EndOfFrame = 1, EndOfSeconds = 2, EndOfSecondsRealtime = 3)

    struct EventConfiguration {
        // With these defaults a new entry fires on Awake without waiting.
        EventType eventType = EventType::Awake;
        WaitType waitType = WaitType::NoWait;
        // Read for the two kinds of wait in seconds only; zero or less means no wait.
        float waitSeconds = 0.0f;
        engine::SceneEvent<> OnEvent;
        static void Reflect(engine::TypeBuilder<EventConfiguration>& type);
    };

    static void Reflect(engine::TypeBuilder<BehaviourAdvancedEventReceiver>& type);
    // Hands out the live list, so edits are seen by routines still under way. An entry added after
    // the pass for its moment has ended is not raised until that callback comes again.
    std::vector<EventConfiguration>& ListEvents() noexcept { return _listEvents; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Static, with the component passed as a Ref: a member coroutine would keep a bare this across
    // its waits and could not tell that the component had been destroyed.
    static engine::Routine DoRoutine(engine::Ref<BehaviourAdvancedEventReceiver> self, EventType type);

    std::vector<EventConfiguration> _listEvents;
};

} // namespace Kestrov::Utilities
