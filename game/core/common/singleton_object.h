#pragma once
// SingletonObject<T>: the base of scene behaviours found by type. T is the derived type itself
// (`class NPC : public SingletonObject<NPC>`); instances of T and of classes derived from T share
// one static list of the enabled ones, in order of enabling.
//
// Choices:
// - OnEnable and OnDisable are final: derived classes use the OnEnableEvent / OnDisableEvent hooks,
//   which run after the instance has joined or left the list.
// - Entries are Refs, so a test of an entry never reads freed memory; `match` and `action` take the
//   entry as a Ref<U>. Only Instance, FindAll and Find without a match test liveness; the others
//   hand entries on as they are (an entry whose object died without being disabled reads dead).
// - Each T's list registers its reset with engine::StaticResets on first use, so tests start empty.

#include "engine/runtime/static_reset.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Velmont {

namespace detail {
// Non-deduced, so that lambdas convert and U takes its default.
template <class U>
using SingletonMatch = std::type_identity_t<std::function<bool(const engine::Ref<U>&)>>;
template <class U>
using SingletonAction = std::type_identity_t<std::function<void(const engine::Ref<U>&)>>;
} // namespace detail

template <class T>
class SingletonObject : public engine::Behaviour {
public:
    // The first entry that is still alive; dead entries in front are dropped on the way.
    static engine::Ref<T> Instance() {
        std::vector<engine::Ref<T>>& list = ListInstances();
        while (!list.empty() && !list.front().IsAlive())
            list.erase(list.begin());
        return list.empty() ? engine::Ref<T>() : list.front();
    }

    template <class U = T>
    static engine::Ref<U> GetInstance() {
        static_assert(std::is_base_of_v<T, U>, "GetInstance<U>: U must derive from T");
        for (const engine::Ref<T>& entry : ListInstances()) {
            if (entry.template Is<U>())
                return entry.template As<U>();
        }
        return {};
    }

    // The first entry of type U that satisfies `match`; without a match, the first live one of type U.
    template <class U = T>
    static engine::Ref<U> Find(const detail::SingletonMatch<U>& match = {}) {
        static_assert(std::is_base_of_v<T, U>, "Find<U>: U must derive from T");
        for (const engine::Ref<T>& entry : ListInstances()) {
            if (!entry.template Is<U>() || (!match && !entry.IsAlive()))
                continue;
            engine::Ref<U> typed = entry.template As<U>();
            if (!match || match(typed))
                return typed;
        }
        return {};
    }

    // Appends the live entries of type U that satisfy `match`, in list order.
    template <class U = T>
    static void FindAll(const detail::SingletonMatch<U>& match, std::vector<engine::Ref<U>>& list) {
        static_assert(std::is_base_of_v<T, U>, "FindAll<U>: U must derive from T");
        if (!match)
            return;
        for (const engine::Ref<T>& entry : ListInstances()) {
            if (!entry.IsAlive() || !entry.template Is<U>())
                continue;
            engine::Ref<U> typed = entry.template As<U>();
            if (match(typed))
                list.push_back(std::move(typed));
        }
    }

    template <class U = T>
    static std::vector<engine::Ref<U>> FindAll(const detail::SingletonMatch<U>& match) {
        std::vector<engine::Ref<U>> list;
        FindAll<U>(match, list);
        return list;
    }

    // Over a copy of the list taken now, so `action` may enable or disable instances.
    template <class U = T>
    static void ForEach(const detail::SingletonAction<U>& action) {
        static_assert(std::is_base_of_v<T, U>, "ForEach<U>: U must derive from T");
        if (!action)
            return;
        const std::vector<engine::Ref<T>> snapshot = ListInstances();
        for (const engine::Ref<T>& entry : snapshot) {
            if (entry.template Is<U>())
                action(entry.template As<U>());
        }
    }

protected:
    SingletonObject() = default;

    virtual void OnEnableEvent() {}
    virtual void OnDisableEvent() {}

    void OnEnable() final {
        ListInstances().push_back(engine::Ref<T>(static_cast<T*>(this)));
        OnEnableEvent();
    }
    void OnDisable() final {
        std::vector<engine::Ref<T>>& list = ListInstances();
        const engine::Ref<T> self(static_cast<T*>(this));
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        OnDisableEvent();
    }

private:
    static std::vector<engine::Ref<T>>& ListInstances() {
        static std::vector<engine::Ref<T>> list;
        static const bool registered = [] {
            engine::StaticResets::Add(std::string("Velmont::SingletonObject<") + typeid(T).name() + ">",
                                      [] { list.clear(); });
            return true;
        }();
        (void)registered;
        return list;
    }
};

} // namespace Velmont
