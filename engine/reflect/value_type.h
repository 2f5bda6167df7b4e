#pragma once
// ValueType: the type-erased codec of one C++ type that can be a reflected field. Each registry keeps one per C++
// type, made on first use by FieldTraits<T>::Create.
//
// Extending the field types (Ref<T>, events, asset references, ...) without touching this module: specialise
//
//     template <> struct engine::FieldTraits<MyType> {
//         static std::unique_ptr<engine::ValueType> Create(engine::TypeRegistry& registry);
//     };
//
// (a partial specialisation for a template such as Ref<T>), returning a ValueType subclass. The codec contract:
// - Write puts exactly one value into the writer.
// - Check validates a node without touching anything and reports bad data with ctx.Fail; Read then applies a node
//   that Check accepted. A record read checks the whole document first, so a rejected document changes nothing;
//   a codec that can only fail while reading (a reference that does not resolve) leaves the record partly read.
// - Clone copies `from` into `to` (a default-constructed or previously used value of the same type).
// - Contexts can be downcast to a higher layer's context for its hooks (see serial_context.h).
// Codecs of other field types are reached with ValueTypeOf<U>(registry), typically in the constructor.

#include "engine/reflect/fwd.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Value;

enum class FieldKind : std::uint8_t {
    Bool,
    Integer,
    Float, // float and double
    String,
    Enum,
    Record,   // a registered record held by value
    List,     // std::vector<T>
    Shared,   // std::shared_ptr<T> of a registered record
    Optional, // std::optional<T>
    Custom,   // a kind added by a higher layer
};

// The plain cases of the built-in scalar codecs: a value of exactly the field's kind and within its C++ type, which
// record readers store without a virtual call or a path entry. Anything else goes through the codec's Read, which
// also reports what is wrong with it.
enum class PlainRead : std::uint8_t { None, Bool, Int32, Int64, String };

class ValueType {
public:
    ValueType(FieldKind kind, std::type_index cppType) noexcept : _kind(kind), _cppType(cppType) {}
    virtual ~ValueType();
    ValueType(const ValueType&) = delete;
    ValueType& operator=(const ValueType&) = delete;

    FieldKind Kind() const noexcept { return _kind; }
    std::type_index CppType() const noexcept { return _cppType; }
    PlainRead Plain() const noexcept { return _plain; }

    virtual void Write(const void* value, DataWriter& out, WriteContext& ctx) const = 0;
    virtual void Check(const DataNode& in, ReadContext& ctx) const = 0;
    virtual void Read(void* value, const DataNode& in, ReadContext& ctx) const = 0;
    virtual void Clone(const void* from, void* to, CloneContext& ctx) const = 0;

    // Numbers (and lists and optionals of numbers, element by element) honour a Range attribute.
    virtual bool SupportsRange() const noexcept;
    // Called after Check accepted `in`.
    virtual void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const;

    // The element of a list, shared pointer or optional.
    virtual const ValueType* ElementType() const noexcept;
    // The registered record of a record or shared-record type; null when it is not (or not yet) registered.
    virtual const TypeInfo* RecordType() const;
    // The registered enumeration of an enum type; null when it is not registered.
    virtual const EnumInfo* EnumType() const;

    // Boxing through BoxTraits, for fields read and written by name. NotSupportedError when the type has no boxed
    // form; FromValue throws ArgumentError for a value of the wrong kind.
    virtual bool CanBox() const noexcept;
    virtual Value ToValue(const void* value) const;
    virtual void FromValue(const Value& boxed, void* value) const;

protected:
    // For codecs whose Read, given a plain value, stores exactly what the record reader's plain read stores.
    void SetPlainRead(PlainRead plain) noexcept { _plain = plain; }

private:
    FieldKind _kind;
    PlainRead _plain = PlainRead::None;
    std::type_index _cppType;
};

// Primary template left undefined: a type without a specialisation cannot be a field.
template <class T>
struct FieldTraits;

template <class T>
concept SupportedField = requires(TypeRegistry& registry) {
    { FieldTraits<T>::Create(registry) } -> std::convertible_to<std::unique_ptr<ValueType>>;
};

namespace detail {
using ValueTypeFactory = std::unique_ptr<ValueType> (*)(TypeRegistry&);
// The registry's codec for `type`, made with `create` on first use.
const ValueType& CachedValueType(TypeRegistry& registry, std::type_index type, ValueTypeFactory create);
// Registered records and enumerations by C++ type; null when not registered.
const TypeInfo* FindRecord(const TypeRegistry& registry, std::type_index type) noexcept;
const EnumInfo* FindEnum(const TypeRegistry& registry, std::type_index type) noexcept;
} // namespace detail

template <class T>
const ValueType& ValueTypeOf(TypeRegistry& registry) {
    static_assert(SupportedField<T>, "this type cannot be a reflected field: specialise engine::FieldTraits for it");
    return detail::CachedValueType(registry, std::type_index(typeid(T)), &FieldTraits<T>::Create);
}

} // namespace engine
