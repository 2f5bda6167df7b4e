#pragma once
// ExecuteEvents: delivery of one handler role to scene objects.
//
// - Execute calls the role on every behaviour of the object that implements it and is active and
//   enabled, in component order, over a snapshot (a handler may add, remove or destroy components).
//   An exception of a handler is logged with the object's name and the other handlers still run.
// - GetEventHandler walks up from an object (itself first) to the nearest object that has such a
//   handler; ExecuteHierarchy delivers there and gives that object.

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

#include <string_view>
#include <vector>

namespace engine {

namespace detail {
// Logs an exception of a handler (from inside a catch block).
void LogHandlerError(const SceneObject& target, std::string_view role);
} // namespace detail

class ExecuteEvents {
public:
    ExecuteEvents() = delete;

    template <class H>
    static bool CanHandle(const SceneObject& object) {
        for (const Ref<H>& handler : object.GetComponents<H>()) {
            if (IsRunning(handler))
                return true;
        }
        return false;
    }

    template <class H, class Data, class Arg>
    static bool Execute(const Ref<SceneObject>& target, Data& data, void (H::*role)(Arg&)) {
        SceneObject* object = target.TryGet();
        if (object == nullptr)
            return false;
        bool handled = false;
        for (const Ref<H>& handler : object->GetComponents<H>()) {
            if (!IsRunning(handler))
                continue;
            handled = true;
            try {
                (handler.Get().*role)(data);
            } catch (...) {
                detail::LogHandlerError(*object, typeid(H).name());
            }
        }
        return handled;
    }

    template <class H>
    static Ref<SceneObject> GetEventHandler(const Ref<SceneObject>& start) {
        for (SceneObject* current = start.TryGet(); current != nullptr; current = current->Parent()) {
            if (CanHandle<H>(*current))
                return Ref<SceneObject>(current);
        }
        return {};
    }

    template <class H, class Data, class Arg>
    static Ref<SceneObject> ExecuteHierarchy(const Ref<SceneObject>& start, Data& data, void (H::*role)(Arg&)) {
        Ref<SceneObject> target = GetEventHandler<H>(start);
        if (target.IsSet())
            Execute<H>(target, data, role);
        return target;
    }

private:
    template <class H>
    static bool IsRunning(const Ref<H>& handler) {
        const H* h = handler.TryGet();
        if (h == nullptr)
            return false;
        const auto* behaviour = dynamic_cast<const Behaviour*>(h);
        return behaviour != nullptr && behaviour->isActiveAndEnabled();
    }
};

} // namespace engine
