// Messages by name (SceneObject::SendMessage, BroadcastMessage, SendMessageUpwards).
//
// - A receiver is a component whose registered type (its most derived class, as registered in the
//   global registry) has a method of that name: with an argument, the first overload that takes it,
//   else a method without parameters (which is called without the argument); without an argument,
//   a method without parameters. Every such component is called, enabled or not, in component order.
// - Messages go to objects active in the hierarchy only; inactive ones (and their subtrees, for
//   BroadcastMessage) are skipped.
// - A receiver that throws is logged as an error and the message goes on to the others.
// - With RequireReceiver and no receiver at all, an error is logged ("SendMessage Name has no
//   receiver!", and likewise for the other two forms).

#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <typeindex>
#include <vector>

namespace engine {

namespace {

bool DeliverTo(SceneObject& object, std::string_view methodName, const Value& argument, bool hasArgument) {
    if (!object.ActiveInHierarchy())
        return false;
    const TypeRegistry& registry = TypeRegistry::Global();
    std::vector<Ref<Component>> components;
    components.reserve(static_cast<std::size_t>(object.componentCount()));
    for (int i = 0; i < object.componentCount(); ++i)
        components.emplace_back(&object.GetComponentAtIndex(i));
    bool received = false;
    for (const Ref<Component>& ref : components) {
        Component* component = ref.TryGet();
        if (component == nullptr)
            continue;
        const TypeInfo* type = registry.Find(std::type_index(typeid(*component)));
        if (type == nullptr)
            continue;
        const MethodInfo* method = hasArgument ? type->ResolveMethod(methodName, &argument) : nullptr;
        bool withArgument = method != nullptr;
        if (method == nullptr)
            method = type->ResolveMethod(methodName, nullptr);
        if (method == nullptr) {
            if (type->FindMethod(methodName) == nullptr)
                continue;
            received = true;
            Log::Error("[SendMessage] " + type->Name() + "." + std::string(methodName) +
                           (hasArgument ? " does not take the argument given." : " needs an argument."),
                       *component);
            continue;
        }
        received = true;
        void* instance = dynamic_cast<void*>(component);
        detail::Guarded(component, methodName, [&] {
            if (withArgument) {
                method->Invoke(instance, argument);
            } else {
                method->Invoke(instance);
            }
        });
    }
    return received;
}

bool Broadcast(SceneObject& object, std::string_view methodName, const Value& argument, bool hasArgument) {
    if (!object.ActiveInHierarchy())
        return false;
    const Ref<SceneObject> self(&object);
    bool received = DeliverTo(object, methodName, argument, hasArgument);
    if (!self.IsAlive())
        return received;
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < object.ChildCount(); ++i)
        children.emplace_back(&object.ChildAt(i));
    for (const Ref<SceneObject>& child : children) {
        if (SceneObject* c = child.TryGet())
            received = Broadcast(*c, methodName, argument, hasArgument) || received;
    }
    return received;
}

void ReportMissing(std::string_view form, std::string_view methodName, SendMessageOptions options,
                   const SceneObject& object) {
    if (options != SendMessageOptions::RequireReceiver)
        return;
    Log::Error(std::string(form) + " " + std::string(methodName) + " has no receiver!", object);
}

} // namespace

void SceneObject::SendMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
    const Ref<SceneObject> self(this);
    const bool received = DeliverTo(*this, methodName, argument, !argument.IsNone());
    if (!received && self.IsAlive())
        ReportMissing("SendMessage", methodName, options, *this);
}

void SceneObject::BroadcastMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
    const Ref<SceneObject> self(this);
    const bool received = Broadcast(*this, methodName, argument, !argument.IsNone());
    if (!received && self.IsAlive())
        ReportMissing("BroadcastMessage", methodName, options, *this);
}

void SceneObject::SendMessageUpwards(std::string_view methodName, const Value& argument, SendMessageOptions options) {
    const Ref<SceneObject> self(this);
    bool received = false;
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* object = this; object != nullptr; object = object->Parent())
        chain.emplace_back(object);
    for (const Ref<SceneObject>& ref : chain) {
        if (SceneObject* object = ref.TryGet())
            received = DeliverTo(*object, methodName, argument, !argument.IsNone()) || received;
    }
    if (!received && self.IsAlive())
        ReportMissing("SendMessageUpwards", methodName, options, *this);
}

} // namespace engine
