#pragma once
// TypeCache<T>: per-type facts computed once: the type object, the native size and the member list.
//
// Value types and reference types. C++ has no such split, so the library draws it here, once, for every
// helper that asks (CoreObjectUtils.IsValueType and IsNotNull, TypeSize, UnsafeUtils):
// - Value types: arithmetic types (bool and the characters included), enumerations, trivially copyable
//   classes (plain structs such as engine::Vector2, Vector3Int, std::array of numbers), std::optional<V> of
//   a value type V (the managed nullable is a value type too), and classes that declare themselves value
//   types by specialising IsDeclaredValueType (the library's stored wrappers, which may hold a text or a
//   reference and so are not trivially copyable, but are values in the data model).
// - Reference types: everything else: raw, function and member pointers, std::nullptr_t, smart pointers,
//   std::string, containers, engine::Value (the boxed object), engine::Ref<T> and every engine object,
//   polymorphic classes and any other class that is not trivially copyable. Handles (a class with
//   IsSet(), such as Ref) and boxes (a class with IsNone(), such as Value) are references even if a
//   handle class happens to be trivially copyable.
//
// TypeSize: 0 for a reference type, 4 for every enumeration (whatever its underlying type), else sizeof(T).
//
// CachedType: a TypeDescriptor made once per T. Type objects compare equal when they stand for the same C++
// type. The descriptor does not cache registry pointers (tests reset the registry): its registered record
// or enumeration, and its name, are looked up when asked. The name is the registered name when T is
// registered, otherwise the demangled C++ name.
//
// AllMembers: the members of T's registered record (fields, methods and properties, base members first, in
// registration order), listed on the first read after T is registered and then kept; every later read
// returns the same array. While T is not registered the list is empty and nothing is kept, so a type
// registered later still gets its members. The fill takes no lock: racing first readers each list the
// members and the first to publish wins; the others drop their equal copies.

#include "engine/reflect/type_info.h"
#include "foundation/collections/collection_traits.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Kestrov::CoreExtension {

// Specialise as std::true_type for a class that is a value in the data model without being trivially
// copyable (it holds a text, say).
template <class T>
struct IsDeclaredValueType : std::false_type {};

namespace detail {

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

template <class T>
constexpr bool ComputeIsValueType() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U>) {
        return true;
    } else if constexpr (IsStdOptional<U>::value) {
        return ComputeIsValueType<typename U::value_type>();
    } else if constexpr (IsDeclaredValueType<U>::value) {
        return true;
    } else if constexpr (Kestrov::detail::SettableHandle<U> || Kestrov::detail::NoneableValue<U>) {
        return false;
    } else if constexpr (std::is_class_v<U> || std::is_union_v<U>) {
        return std::is_trivially_copyable_v<U>;
    } else {
        return false;
    }
}

} // namespace detail

template <class T>
inline constexpr bool kIsValueType = detail::ComputeIsValueType<T>();

// The demangled C++ name of a type ("int", "engine::Vector2").
std::string CppTypeName(const std::type_info& type);

// The type object of a C++ type.
class TypeDescriptor {
public:
    TypeDescriptor(const std::type_info& type, bool isValueType, bool isEnum, std::int32_t size);

    std::type_index CppType() const noexcept { return _cppType; }
    bool IsValueType() const noexcept { return _isValueType; }
    bool IsEnum() const noexcept { return _isEnum; }
    // TypeCache<T>::TypeSize.
    std::int32_t Size() const noexcept { return _size; }
    // The demangled C++ name ("int", "engine::Vector2").
    const std::string& CppName() const noexcept { return _cppName; }

    // Null when the type is not registered (as a record, or as an enumeration) in that registry.
    const engine::TypeInfo* Record(const engine::TypeRegistry& registry) const noexcept;
    const engine::TypeInfo* Record() const noexcept;
    const engine::EnumInfo* Enum(const engine::TypeRegistry& registry) const noexcept;
    const engine::EnumInfo* Enum() const noexcept;
    // The registered name, else the C++ name.
    std::string Name(const engine::TypeRegistry& registry) const;
    std::string Name() const;

    bool operator==(const TypeDescriptor& other) const noexcept { return _cppType == other._cppType; }

private:
    std::type_index _cppType;
    std::string _cppName;
    bool _isValueType;
    bool _isEnum;
    std::int32_t _size;
};

struct MemberDescription {
    std::string name;
    engine::MemberKind kind;
    bool operator==(const MemberDescription&) const = default;
};

namespace detail {
// The members of the type's record in the global registry; null when it is not registered.
std::unique_ptr<const std::vector<MemberDescription>> ListRegisteredMembers(std::type_index type);
} // namespace detail

template <class T>
class TypeCache {
public:
    static constexpr std::int32_t TypeSize = !kIsValueType<T>    ? 0
                                             : std::is_enum_v<T> ? 4
                                                                 : static_cast<std::int32_t>(sizeof(T));

    static const TypeDescriptor& CachedType() {
        static const TypeDescriptor type(typeid(T), kIsValueType<T>, std::is_enum_v<T>, TypeSize);
        return type;
    }

    static std::span<const MemberDescription> AllMembers() {
        const std::vector<MemberDescription>* cached = _members.load(std::memory_order_acquire);
        if (cached == nullptr) {
            std::unique_ptr<const std::vector<MemberDescription>> listed = detail::ListRegisteredMembers(typeid(T));
            if (listed == nullptr)
                return {};
            const std::vector<MemberDescription>* expected = nullptr;
            if (_members.compare_exchange_strong(expected, listed.get(), std::memory_order_acq_rel)) {
                cached = listed.release(); // kept for the rest of the run
            } else {
                cached = expected;
            }
        }
        return *cached;
    }

private:
    static inline std::atomic<const std::vector<MemberDescription>*> _members{nullptr};
};

} // namespace Kestrov::CoreExtension
