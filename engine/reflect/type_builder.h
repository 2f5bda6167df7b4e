/*
 * Turns typed member pointers into closures over void* that can be stored in one TypeInfo whatever
 * the class. TypeBuilder does the compile-time checks and the conversions that need T, then passes
 * the result to TypeBuilderCore, which does the run-time checks and fills in the TypeInfo. Method
 * arguments and results travel as Value and are converted through BoxTraits just around the call.
 * The void* handed to a closure must point to a T, not to one of its bases, because each closure
 * starts by casting it back to T.
 */
#pragma once
// TypeBuilder<T>: the fluent chain a class's `static void Reflect(engine::TypeBuilder<T>& type)` uses:
//
//     type.Base<engine::Behaviour>()
//         .Field("_cents", &PriceTag::_cents).Attr(engine::Range{0, 999999})
//         .Field("_label", &PriceTag::_label)
//         .Method("Show", &PriceTag::Show);
//
// - Base<B>() comes first, once; B must already be registered. Its fields, methods and properties come before
//   the type's own.
// - Each Attr attaches to the member before it (to the type itself before any member). Range, FormerName and
//   NotStored apply to fields only.
// - Method takes a member function with zero or one parameter; its parameter and result convert through
//   BoxTraits (box_traits.h). StaticMethod takes a free or static function the same way. Property takes a getter
//   and optionally a setter (member functions).
// - OnBeforeSerialize / OnAfterDeserialize name the store hooks; public member functions with those names and no
//   parameters are found without being named.
// Field names, field types and clashes are checked when the member is added; errors are InvalidOperationError and
// leave nothing registered.

#include "engine/reflect/attributes.h"
#include "engine/reflect/box_traits.h"
#include "engine/reflect/field_traits.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

#include <bit>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

namespace detail {

// The part of the builder that does not depend on T, kept out of the templates so that it is
// compiled once. It borrows the registry and the TypeInfo, which must both outlive it.
class TypeBuilderCore {
public:
    TypeBuilderCore(TypeRegistry& registry, TypeInfo& info) noexcept : _registry(&registry), _info(&info) {}

    TypeRegistry& Registry() const noexcept { return *_registry; }
    const TypeInfo& Info() const noexcept { return *_info; }

    void SetFactory(void* (*create)(), void (*destroy)(void*)) noexcept;
    void SetCopy(void* (*copy)(const void*), void (*moveAssign)(void*, void*)) noexcept;
    void SetBase(std::type_index base, void* (*upcast)(void*));
    void AddField(std::string_view name, const ValueType& type, FieldInfo::Accessor accessor, std::ptrdiff_t offset);
    void AddMethod(MethodInfo method);
    void AddProperty(PropertyInfo property);
    AttributeList& LastAttributes() noexcept;
    void SetRange(const Range& range);
    void AddFormerName(std::string_view name);
    void SetNotStored();
    void SetBeforeSerialize(std::function<void(void*)> hook);
    void SetAfterDeserialize(std::function<void(void*)> hook);
    bool HasOwnBeforeSerialize() const noexcept { return _ownBefore; }
    bool HasOwnAfterDeserialize() const noexcept { return _ownAfter; }
    // Checks stored keys for clashes and builds the lookup tables.
    void Finish();

private:
    FieldInfo& LastField(const char* attribute);

    TypeRegistry* _registry;
    TypeInfo* _info;
    // False until the type adds a member of its own; until then attributes go to the type.
    // _lastKind means nothing while this is false.
    bool _hasLast = false;
    MemberKind _lastKind = MemberKind::Field;
    // Set only by an explicit hook, not by one inherited in SetBase, so the two cases can be told
    // apart although the TypeInfo holds a hook in both.
    bool _ownBefore = false;
    bool _ownAfter = false;
};

// The byte offset of a data member inside T, or -1 when it has no fixed one (a member of a virtual base). Under the
// Itanium C++ ABI, which gcc and clang follow, a pointer to data member holds the member's offset.
template <class T, class M, class C>
std::ptrdiff_t MemberOffset(M C::*member) noexcept {
    // The cast to a member pointer of T adds the place of C inside T: a member at 4 in a base at 8
    // gives 12. It does not compile for a virtual base, which the requires test turns into -1. The
    // size test keeps bit_cast valid where member pointers have another layout.
    if constexpr (requires { static_cast<M T::*>(member); } && sizeof(M T::*) == sizeof(std::ptrdiff_t)) {
        return std::bit_cast<std::ptrdiff_t>(static_cast<M T::*>(member));
    } else {
        return -1;
    }
}

// Takes a member function pointer type apart. Since noexcept is part of the type, as const is,
// each combination needs its own specialisation; a function with another qualifier, such as &,
// matches none and does not compile.
template <class F>
struct MemberFunction;
#define ENGINE_DETAIL_MEMBER_FUNCTION(Qualifiers)                                                                    \
    template <class R, class C, class... A>                                                                          \
    struct MemberFunction<R (C::*)(A...) Qualifiers> {                                                               \
        using Result = R;                                                                                            \
        using Class = C;                                                                                             \
        using Arguments = std::tuple<A...>;                                                                          \
        static constexpr std::size_t kArity = sizeof...(A);                                                          \
    };
ENGINE_DETAIL_MEMBER_FUNCTION()
ENGINE_DETAIL_MEMBER_FUNCTION(const)
ENGINE_DETAIL_MEMBER_FUNCTION(noexcept)
ENGINE_DETAIL_MEMBER_FUNCTION(const noexcept)
#undef ENGINE_DETAIL_MEMBER_FUNCTION

template <class F>
struct FreeFunction;
template <class R, class... A>
struct FreeFunction<R (*)(A...)> {
    using Result = R;
    using Arguments = std::tuple<A...>;
    static constexpr std::size_t kArity = sizeof...(A);
};
// A noexcept function pointer is a distinct type, so it is matched separately and inherits the
// same description.
template <class R, class... A>
struct FreeFunction<R (*)(A...) noexcept> : FreeFunction<R (*)(A...)> {};

// Boxes by the bare type, so a method returning `const std::string&` gives the same boxed form as
// one returning `std::string`.
template <class R>
Value BoxResult(R&& result) {
    using D = std::remove_cvref_t<R>;
    static_assert(Boxing<D>, "a method's result must have a boxed form (specialise engine::BoxTraits)");
    return BoxTraits<D>::Box(result);
}

// Runs `call(converted argument...)` with the argument unboxed to parameter type A (none when the arity is 0).
template <class Arguments, class Call>
Value CallWith(const Value* argument, Call&& call) {
    if constexpr (std::tuple_size_v<Arguments> == 0) {
        (void)argument;
        return call();
    } else {
        using A = std::tuple_element_t<0, Arguments>;
        using P = std::remove_cvref_t<A>;
        // Needs a non-null argument that BoxTraits accepts; MethodInfo::Invoke checks both the
        // count and the kind before the invoker runs. The converted value lives until `call`
        // returns, and since `call` boxes the result itself, a method may return a reference to
        // its parameter.
        P value = BoxTraits<P>::Unbox(*argument);
        // Forwarding as A moves the local into a by-value parameter and passes an lvalue to a
        // reference parameter. What a method writes through a non-const reference reaches this
        // local only, not the caller's Value.
        return call(std::forward<A>(value));
    }
}

// The null pointer for a method without parameters makes MethodInfo::Accepts refuse any argument.
template <class Arguments>
constexpr MethodInfo::ArgumentCheck AcceptsFor() {
    if constexpr (std::tuple_size_v<Arguments> == 0) {
        return nullptr;
    } else {
        using P = std::remove_cvref_t<std::tuple_element_t<0, Arguments>>;
        static_assert(Unboxable<P>, "a method's parameter must have a boxed form (specialise engine::BoxTraits)");
        return &BoxTraits<P>::Accepts;
    }
}

// A method without parameters reports void as its parameter type.
template <class Arguments>
std::type_index ParameterTypeOf() {
    if constexpr (std::tuple_size_v<Arguments> == 0) {
        return typeid(void);
    } else {
        return typeid(std::remove_cvref_t<std::tuple_element_t<0, Arguments>>);
    }
}

// Wraps a member function so that it can be called with an untyped instance and a boxed argument.
// For `int Add(float)` the MethodInfo has one parameter of type float, the return type int, and an
// invoker that unboxes the float, calls Add and boxes the int.
template <class T, class F>
MethodInfo MakeMethod(std::string_view name, F method) {
    using Traits = MemberFunction<F>;
    using C = typename Traits::Class;
    using R = typename Traits::Result;
    using Arguments = typename Traits::Arguments;
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    static_assert(Traits::kArity <= 1, "methods called by name take zero or one argument");
    auto invoker = [method](void* instance, const Value* argument) -> Value {
        // The pointer must become a T* before it becomes a C&: when C is a base that does not
        // start at T's address, a direct cast from void* would give the wrong object.
        C& self = *static_cast<T*>(instance);
        return CallWith<Arguments>(argument, [&](auto&&... args) -> Value {
            if constexpr (std::is_void_v<R>) {
                (self.*method)(std::forward<decltype(args)>(args)...);
                // A void method yields an empty Value, so callers get a Value in either case.
                return Value();
            } else {
                return BoxResult<R>((self.*method)(std::forward<decltype(args)>(args)...));
            }
        });
    };
    return MethodInfo(std::string(name), false, Traits::kArity, ParameterTypeOf<Arguments>(),
                      typeid(std::remove_cvref_t<R>), AcceptsFor<Arguments>(), std::move(invoker));
}

template <class F>
MethodInfo MakeStaticMethod(std::string_view name, F function) {
    using Traits = FreeFunction<F>;
    using R = typename Traits::Result;
    using Arguments = typename Traits::Arguments;
    static_assert(Traits::kArity <= 1, "methods called by name take zero or one argument");
    // The instance is ignored; the `true` passed below is what lets MethodInfo::Invoke accept a
    // null one.
    auto invoker = [function](void*, const Value* argument) -> Value {
        return CallWith<Arguments>(argument, [&](auto&&... args) -> Value {
            if constexpr (std::is_void_v<R>) {
                function(std::forward<decltype(args)>(args)...);
                return Value();
            } else {
                return BoxResult<R>(function(std::forward<decltype(args)>(args)...));
            }
        });
    };
    return MethodInfo(std::string(name), true, Traits::kArity, ParameterTypeOf<Arguments>(),
                      typeid(std::remove_cvref_t<R>), AcceptsFor<Arguments>(), std::move(invoker));
}

} // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(detail::TypeBuilderCore& core) noexcept : _core(&core) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: T must derive from B");
        // Going through T* lets the compiler adjust the address for B. The lambda captures
        // nothing, so it converts to the plain function pointer SetBase takes.
        _core->SetBase(typeid(B), [](void* instance) -> void* { return static_cast<B*>(static_cast<T*>(instance)); });
        return *this;
    }

    template <class M, class C>
    TypeBuilder& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
        static_assert(!std::is_function_v<M>, "use Method for member functions");
        static_assert(!std::is_const_v<M>, "a const member cannot be read into");
        // Fetches the codec for the member's type before the field is added, so a failure here
        // leaves the field list unchanged.
        const ValueType& type = ValueTypeOf<M>(_core->Registry());
        _core->AddField(
            name, type,
            [member](void* owner) -> void* { return std::addressof(static_cast<C&>(*static_cast<T*>(owner)).*member); },
            detail::MemberOffset<T>(member));
        return *this;
    }

    // Range, FormerName and NotStored change the field first and are then kept in the attribute
    // list as well. The order matters: if the check fails it throws before the attribute is added.
    template <class A>
    TypeBuilder& Attr(A attribute) {
        using Stored = std::decay_t<A>;
        if constexpr (std::is_same_v<Stored, Range>) {
            _core->SetRange(attribute);
        } else if constexpr (std::is_same_v<Stored, FormerName>) {
            _core->AddFormerName(attribute.name);
        } else if constexpr (std::is_same_v<Stored, NotStored>) {
            _core->SetNotStored();
        }
        _core->LastAttributes().Add(std::move(attribute));
        return *this;
    }

    template <class F>
    TypeBuilder& Method(std::string_view name, F method) {
        static_assert(std::is_member_function_pointer_v<F>, "Method takes a member function; see StaticMethod");
        _core->AddMethod(detail::MakeMethod<T>(name, method));
        return *this;
    }

    template <class F>
    TypeBuilder& StaticMethod(std::string_view name, F function) {
        _core->AddMethod(detail::MakeStaticMethod(name, function));
        return *this;
    }

    // Read-only form: the null setter has type nullptr_t, which makes AddProperty leave the setter
    // empty, and PropertyInfo::Set then fails.
    template <class G>
    TypeBuilder& Property(std::string_view name, G getter) {
        AddProperty(name, getter, nullptr);
        return *this;
    }

    template <class G, class S>
    TypeBuilder& Property(std::string_view name, G getter, S setter) {
        AddProperty(name, getter, setter);
        return *this;
    }

    // Replaces a hook inherited from the base. The hook may belong to a base of T, and its result,
    // if it has one, is dropped.
    template <class F>
    TypeBuilder& OnBeforeSerialize(F hook) {
        static_assert(detail::MemberFunction<F>::kArity == 0, "the hook takes no arguments");
        _core->SetBeforeSerialize([hook](void* instance) { (static_cast<T*>(instance)->*hook)(); });
        return *this;
    }

    template <class F>
    TypeBuilder& OnAfterDeserialize(F hook) {
        static_assert(detail::MemberFunction<F>::kArity == 0, "the hook takes no arguments");
        _core->SetAfterDeserialize([hook](void* instance) { (static_cast<T*>(instance)->*hook)(); });
        return *this;
    }

private:
    template <class G, class S>
    void AddProperty(std::string_view name, G getter, S setter) {
        using GetterTraits = detail::MemberFunction<G>;
        using R = std::remove_cvref_t<typename GetterTraits::Result>;
        static_assert(GetterTraits::kArity == 0, "a property getter takes no arguments");
        static_assert(std::is_base_of_v<typename GetterTraits::Class, T>, "the getter must belong to the type");
        PropertyInfo::Getter get = [getter](const void* instance) -> Value {
            // The constness is cast away because the getter may be a non-const member function.
            auto& self = *static_cast<T*>(const_cast<void*>(instance));
            return detail::BoxResult<typename GetterTraits::Result>((self.*getter)());
        };
        PropertyInfo::Setter set;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using SetterTraits = detail::MemberFunction<S>;
            static_assert(SetterTraits::kArity == 1, "a property setter takes one argument");
            using A = std::tuple_element_t<0, typename SetterTraits::Arguments>;
            using P = std::remove_cvref_t<A>;
            static_assert(Unboxable<P>, "a property's type must have a boxed form (specialise engine::BoxTraits)");
            // The closure outlives this call, so it takes its own copy of the name instead of the
            // string_view.
            set = [setter, name = std::string(name)](void* instance, const Value& value) {
                // The kind is checked here because PropertyInfo::Set passes the value on
                // unchecked, while methods are checked in MethodInfo::Invoke.
                if (!BoxTraits<P>::Accepts(value)) {
                    throw ArgumentError("A value of the wrong kind for property '" + name + "'.", "value");
                }
                P converted = BoxTraits<P>::Unbox(value);
                (static_cast<T*>(instance)->*setter)(std::forward<A>(converted));
            };
        }
        // Tells whether another getter pointer is the one this property was made from. `candidate`
        // is read as a G, so a caller must first compare its type with the typeid(G) stored beside
        // this function.
        PropertyInfo::GetterMatch match = [getter](const void* candidate) {
            return *static_cast<const G*>(candidate) == getter;
        };
        _core->AddProperty(
            PropertyInfo(std::string(name), typeid(R), std::move(get), std::move(set), typeid(G), std::move(match)));
    }

    detail::TypeBuilderCore* _core;
};

} // namespace engine
