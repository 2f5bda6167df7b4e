#pragma once
// Member and method names without writing them as text.
//
// C++ has no captured expression trees, so GetNameOf takes a pointer to the data member (&T::_field) and
// answers from the reflection registry: the name under which that field of T is registered. T is the
// member's class unless given (GetNameOf<Derived>(&Base::_field)). Finding the field needs an object of T
// to compare field addresses: an instance the caller passes, or a scratch instance made by the registry's
// factory (NotSupportedError when T cannot be created that way). A null member pointer is
// ArgumentNullError "expression"; a member that is not a registered field of T (T unregistered, or the
// member left out of its Reflect) is InvalidCastError, as a body that reads no member is.
//
// A property is named by its getter: GetNameOf(&T::Price) gives the name under which that member function
// is registered as a getter of T (a Property in T's Reflect, or in a base's). No instance is needed; a
// null getter is ArgumentNullError "expression", a member function that is no registered getter of T is
// InvalidCastError.
//
// GetMethodName reads engine::Delegate::MethodName(); a missing delegate (a null pointer, or an empty
// delegate, the C++ stand-in for null) is ArgumentNullError "method".
//
// The method-call form (GetName) is not offered: the registry keeps methods type-erased, so a member
// function pointer cannot be matched to a registered name.

#include "engine/base/delegate.h"
#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "foundation/reflection/type_cache.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Kestrov::CoreExtension::LambdaExpressHelpers {

namespace detail {
// The registered name of the field of `type` at `address` inside `instance` with C++ type `memberType`;
// InvalidCastError when there is none.
std::string FieldNameAt(const engine::TypeInfo& type, const void* instance, const void* address,
                        std::type_index memberType);
[[noreturn]] void ThrowNotRegistered(const std::string& cppName);
[[noreturn]] void ThrowCannotCreate(const std::string& typeName);
[[noreturn]] void ThrowNoProperty(const std::string& typeName);

template <class Owner, class C>
using RecordOf = std::conditional_t<std::is_void_v<Owner>, C, Owner>;
} // namespace detail

template <class Owner = void, class M, class C>
requires(!std::is_function_v<M>) std::string
    GetNameOf(const detail::RecordOf<Owner, C>& instance, M C::*expression,
              const engine::TypeRegistry& registry = engine::TypeRegistry::Global()) {
    using Record = detail::RecordOf<Owner, C>;
    static_assert(std::is_base_of_v<C, Record>, "the member must belong to the type or one of its bases");
    if (expression == nullptr)
        throw engine::ArgumentNullError("expression");
    const engine::TypeInfo* type = registry.Find<Record>();
    if (type == nullptr)
        detail::ThrowNotRegistered(TypeCache<Record>::CachedType().CppName());
    const C& owner = instance;
    return detail::FieldNameAt(*type, std::addressof(instance), std::addressof(owner.*expression), typeid(M));
}

template <class Owner = void, class M, class C>
requires(!std::is_function_v<M>) std::string
    GetNameOf(M C::*expression, const engine::TypeRegistry& registry = engine::TypeRegistry::Global()) {
    using Record = detail::RecordOf<Owner, C>;
    static_assert(std::is_base_of_v<C, Record>, "the member must belong to the type or one of its bases");
    if (expression == nullptr)
        throw engine::ArgumentNullError("expression");
    const engine::TypeInfo* type = registry.Find<Record>();
    if (type == nullptr)
        detail::ThrowNotRegistered(TypeCache<Record>::CachedType().CppName());
    if (!type->CanCreate())
        detail::ThrowCannotCreate(type->Name());
    const std::shared_ptr<void> scratch = type->CreateShared();
    return GetNameOf<Record>(*static_cast<const Record*>(scratch.get()), expression, registry);
}

template <class Owner = void, class G>
requires std::is_member_function_pointer_v<G> std::string
    GetNameOf(G expression, const engine::TypeRegistry& registry = engine::TypeRegistry::Global()) {
    using C = typename engine::detail::MemberFunction<G>::Class;
    using Record = detail::RecordOf<Owner, C>;
    static_assert(std::is_base_of_v<C, Record>, "the getter must belong to the type or one of its bases");
    static_assert(engine::detail::MemberFunction<G>::kArity == 0, "a getter takes no arguments");
    if (expression == nullptr)
        throw engine::ArgumentNullError("expression");
    const engine::TypeInfo* type = registry.Find<Record>();
    if (type == nullptr)
        detail::ThrowNotRegistered(TypeCache<Record>::CachedType().CppName());
    for (const engine::PropertyInfo& property : type->Properties()) {
        if (property.ReadsThrough(expression))
            return property.Name();
    }
    detail::ThrowNoProperty(type->Name());
}

template <class Sig>
std::string GetMethodName(const engine::Delegate<Sig>* method) {
    if (method == nullptr || !*method)
        throw engine::ArgumentNullError("method");
    return method->MethodName();
}

template <class Sig>
std::string GetMethodName(const engine::Delegate<Sig>& method) {
    return GetMethodName(std::addressof(method));
}

} // namespace Kestrov::CoreExtension::LambdaExpressHelpers
