#pragma once
// A table of events keyed by value: each entry holds a value and an event with one argument of the
// value's type. A concrete subclass fixes T so that scene data can store it.
//
// Choices:
// - A listener added in code is removed by the token AddListener returned (callables have no equality).

#include "engine/base/event.h"
#include "engine/scene/scene_event.h"

#include <vector>

namespace Kestrov::Utilities {

template <class T>
class EnumerableEvents {
public:
    class GenericEvent : public engine::SceneEvent<T> {};
    struct IndividualEnum {
        T value{};
        GenericEvent eventData;
        engine::ListenerToken AddListener(typename engine::Event<T>::Listener action) {
            return eventData.AddListener(std::move(action));
        }
        bool RemoveListener(engine::ListenerToken token) { return eventData.RemoveListener(token); }
        void RemoveAllListeners() { eventData.RemoveAllListeners(); }
    };

    virtual ~EnumerableEvents() = default;

    // Raises every entry whose value equals the given one, with the entry's value.
    void Invoke(const T& value) {
        for (std::size_t i = 0; i < listEvents.size(); ++i) {
            if (listEvents[i].value == value)
                listEvents[i].eventData.Invoke(listEvents[i].value);
        }
    }
    // On the first entry of that value, made when there is none.
    engine::ListenerToken AddListener(const T& value, typename engine::Event<T>::Listener action) {
        for (IndividualEnum& entry : listEvents) {
            if (entry.value == value)
                return entry.AddListener(std::move(action));
        }
        listEvents.push_back(IndividualEnum{value, {}});
        return listEvents.back().AddListener(std::move(action));
    }
    void RemoveListener(const T& value, engine::ListenerToken token) {
        for (IndividualEnum& entry : listEvents) {
            if (entry.value == value)
                entry.RemoveListener(token);
        }
    }
    void RemoveAllListeners(const T& value) {
        for (IndividualEnum& entry : listEvents) {
            if (entry.value == value)
                entry.RemoveAllListeners();
        }
    }

    std::vector<IndividualEnum> listEvents;

protected:
    EnumerableEvents() = default;
};

} // namespace Kestrov::Utilities
