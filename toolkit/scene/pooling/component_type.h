#pragma once
// ComponentType: the type object under which components are registered and looked up by the
// component registry and the component cache. Made once per C++ type (ComponentType::Of<T>()); T
// may be a component class or an interface components implement.
//
// - Is<U>() answers whether the type is U or derives from (implements) U, by throwing a null T* and
//   catching a U*: no object is needed, so it also answers for types no live component has.
// - IsInstance(object) answers whether an object is of the type.
// - IsDerivedFrom(type) answers whether the type derives from another type known only at run time
//   (a component's exact class): through the registered bases in the global type registry, so it
//   answers for registered classes only.

#include "engine/scene/object.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {
class Component;
}

namespace Kestrov::Pooling {

class ComponentType {
public:
    template <class T>
    static const ComponentType& Of() {
        static const ComponentType type(
            typeid(T), [] { throw static_cast<T*>(nullptr); },
            [](const engine::Object* object) { return dynamic_cast<const T*>(object) != nullptr; },
            !std::is_base_of_v<engine::Component, T>);
        return type;
    }
    std::type_index Index() const noexcept { return std::type_index(*_type); }
    const std::type_info& Info() const noexcept { return *_type; }
    std::string Name() const;
    // Not a component class (an interface components implement).
    bool IsInterface() const noexcept { return _isInterface; }
    template <class U>
    bool Is() const {
        try {
            _throwPointer();
        } catch (const U*) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    }
    bool IsInstance(const engine::Object* object) const { return object != nullptr && _isInstance(object); }
    bool IsDerivedFrom(const std::type_info& type) const;

private:
    ComponentType(const std::type_info& type, void (*throwPointer)(), bool (*isInstance)(const engine::Object*),
                  bool isInterface)
        : _type(&type), _throwPointer(throwPointer), _isInstance(isInstance), _isInterface(isInterface) {}
    const std::type_info* _type;
    void (*_throwPointer)();
    bool (*_isInstance)(const engine::Object*);
    bool _isInterface;
};

} // namespace Kestrov::Pooling
