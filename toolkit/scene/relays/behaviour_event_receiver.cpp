/*
 * Describes both receivers' fields to reflection and runs the configured entries of the advanced
 * one. Awake, Start and OnEnable each start their own routine, which picks the entries of its
 * moment in list order and waits before raising each. Waits within one routine add up: entries of
 * 2 and 3 real seconds fire about 2 and 5 seconds after the start.
 */
#include "toolkit/scene/relays/behaviour_event_receiver.h"

#include "engine/reflect/type_builder.h"

#include <algorithm>

namespace Kestrov::Utilities {

void BehaviourEventReceiver::Reflect(engine::TypeBuilder<BehaviourEventReceiver>& type) {
    using B = BehaviourEventReceiver;
    type.Base<engine::Behaviour>()
        .Field("onAwake", &B::onAwake)
        .Field("onEnable", &B::onEnable)
        .Field("onStart", &B::onStart)
        .Field("onDisable", &B::onDisable)
        .Field("onDestroy", &B::onDestroy)
        .Field("onUpdate", &B::onUpdate)
        .Field("onLateUpdate", &B::onLateUpdate)
        .Field("onTranformChildrenChanged", &B::onTranformChildrenChanged)
        .Field("onTransformParentChanged", &B::onTransformParentChanged);
}

using Advanced = BehaviourAdvancedEventReceiver;

void Advanced::EventConfiguration::Reflect(engine::TypeBuilder<EventConfiguration>& type) {
    type.Field("eventType", &EventConfiguration::eventType)
        .Field("waitType", &EventConfiguration::waitType)
        .Field("waitSeconds", &EventConfiguration::waitSeconds)
        .Field("OnEvent", &EventConfiguration::OnEvent);
}

void Advanced::Reflect(engine::TypeBuilder<Advanced>& type) {
    type.Base<engine::Behaviour>().Field("_listEvents", &Advanced::_listEvents);
}

// Self is a Ref held by the routine, so the component's destruction during a wait can be noticed.
// The list is indexed afresh after each wait, because it may have been edited or reallocated
// meanwhile.
engine::Routine Advanced::DoRoutine(engine::Ref<Advanced> self, EventType type) {
    for (std::size_t i = 0; self && i < self->_listEvents.size(); ++i) {
        if (self->_listEvents[i].eventType != type)
            continue;
        // A negative wait counts as zero, and zero skips the co_await altogether: -1.5 becomes 0
        // and the entry fires without suspending.
        const float seconds = std::max(self->_listEvents[i].waitSeconds, 0.0f);
        switch (self->_listEvents[i].waitType) {
        case WaitType::EndOfSeconds:
            if (seconds > 0.0f)
                co_await engine::WaitSeconds{seconds};
            break;
        case WaitType::EndOfSecondsRealtime:
            if (seconds > 0.0f)
                co_await engine::WaitSecondsRealtime{seconds};
            break;
        case WaitType::EndOfFrame:
            co_await engine::NextFrame{};
            break;
        // NoWait lands here and fires straight away.
        default:
            break;
        }
        // Checked again because the wait may have outlived the component or the entry. If a list
        // of 3 shrinks to 2 while i is 2, nothing is raised and the loop ends.
        if (self && i < self->_listEvents.size())
            self->_listEvents[i].OnEvent.Invoke();
    }
}

void Advanced::Awake() {
    StartRoutine(DoRoutine(engine::Ref<Advanced>(this), EventType::Awake));
}

void Advanced::Start() {
    StartRoutine(DoRoutine(engine::Ref<Advanced>(this), EventType::Start));
}

void Advanced::OnEnable() {
    StartRoutine(DoRoutine(engine::Ref<Advanced>(this), EventType::OnEnable));
}

void Advanced::OnDisable() {
    // Stepped through at once: the waits are skipped.
    for (std::size_t i = 0; i < _listEvents.size(); ++i) {
        if (_listEvents[i].eventType == EventType::OnDisable)
            _listEvents[i].OnEvent.Invoke();
    }
}

} // namespace Kestrov::Utilities
