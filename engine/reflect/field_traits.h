#pragma once
// The built-in field types: bool, the integers of 8 to 64 bits, float, double, std::string, enumerations (stored as
// their underlying integer), registered records by value (nested objects), std::vector<T> (arrays),
// std::shared_ptr<T> (an object or null) and std::optional<T> (a value or null). Math types are in math_traits.h.
//
// Choices:
// - A record is any class with `static void Reflect(engine::TypeBuilder<T>&)`; a type registered with a separate
//   reflect function (math types) gets its codec by deriving FieldTraits<T> from RecordFieldTraits<T>. The record
//   must be registered before a value of it is written or read, not before the field is declared.
// - Floats: NaN and the infinities have no JSON number, so they are stored as the strings "NaN", "Infinity" and
//   "-Infinity", which float and double fields also read back; any other string is a type error.
// - An integer field takes a JSON integer, or a float without a fraction ("2.0"); it rejects values outside its
//   C++ type and, with a Range attribute, outside the range. Enumerations take any integer of their underlying
//   type, named or not (flags combine names).
// - Lists are rebuilt on read: each element is default-constructed, then its data is laid over it.
// - A shared pointer is written as its object (null when empty); reading makes a fresh object from its defaults and
//   lays the data over it, even when the field held one before, so an object shared with other owners is never
//   changed by a read. Identity is not stored: two entries pointing to one object are written twice and read back
//   as two objects, and a clone makes a copy per entry. The declared type is written and read; an object of a
//   derived type is stored as its declared type (polymorphic records are not supported).
// - An optional is written as its value or null; reading a value into an optional that holds one overlays it.

#include "engine/base/error.h"
#include "engine/reflect/box_traits.h"
#include "engine/reflect/data_tree.h"
#include "engine/reflect/record_codec.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/value_type.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

template <class T>
concept ReflectedRecord = std::is_class_v<T> && requires(TypeBuilder<T>& builder) { T::Reflect(builder); };

namespace detail {

// Adds boxing through BoxTraits<T> to a codec base, where T has a boxed form.
template <class T, class Base>
class WithBoxing : public Base {
public:
    using Base::Base;
    bool CanBox() const noexcept override { return Boxing<T>; }
    Value ToValue(const void* value) const override {
        if constexpr (Boxing<T>) {
            return BoxTraits<T>::Box(*static_cast<const T*>(value));
        } else {
            return Base::ToValue(value);
        }
    }
    void FromValue(const Value& boxed, void* value) const override {
        if constexpr (Unboxable<T> && std::is_copy_assignable_v<T>) {
            if (!BoxTraits<T>::Accepts(boxed)) throw ArgumentError("value of the wrong kind for this field", "value");
            *static_cast<T*>(value) = BoxTraits<T>::Unbox(boxed);
        } else {
            Base::FromValue(boxed, value);
        }
    }
};

std::unique_ptr<ValueType> MakeBoolCodec();
std::unique_ptr<ValueType> MakeIntegerCodec(std::type_index type, unsigned bytes, bool isSigned);
std::unique_ptr<ValueType> MakeEnumCodec(TypeRegistry& registry, std::type_index type, unsigned bytes, bool isSigned);
std::unique_ptr<ValueType> MakeFloatCodec(bool isDouble);
std::unique_ptr<ValueType> MakeStringCodec();

// Resolves its record on first use, so a field may name a record that is registered later.
class RecordCodecBase : public ValueType {
public:
    RecordCodecBase(TypeRegistry& registry, std::type_index type) noexcept
        : ValueType(FieldKind::Record, type), _registry(&registry) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override;
    void Check(const DataNode& in, ReadContext& ctx) const override;
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override;
    void Clone(const void* from, void* to, CloneContext& ctx) const override;
    const TypeInfo* RecordType() const override;

protected:
    // The record, or ctx.Fail when it is not registered.
    const TypeInfo& Resolve(const SerialContext& ctx) const;

private:
    TypeRegistry* _registry;
    mutable std::atomic<const TypeInfo*> _resolved{nullptr};
};

template <class T>
class RecordCodec final : public WithBoxing<T, RecordCodecBase> {
public:
    explicit RecordCodec(TypeRegistry& registry) : WithBoxing<T, RecordCodecBase>(registry, typeid(T)) {}
};

template <class T>
class ListCodec final : public ValueType {
public:
    explicit ListCodec(TypeRegistry& registry)
        : ValueType(FieldKind::List, typeid(std::vector<T>)), _element(&ValueTypeOf<T>(registry)) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override {
        const auto& list = *static_cast<const std::vector<T>*>(value);
        out.BeginArray();
        for (std::size_t i = 0; i < list.size(); ++i) {
            ctx.PushIndex(i);
            if constexpr (std::is_same_v<T, bool>) {
                const bool element = list[i];
                _element->Write(&element, out, ctx);
            } else {
                _element->Write(&list[i], out, ctx);
            }
            ctx.Pop();
        }
        out.EndArray();
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (in.Kind() != DataKind::Array) ctx.Fail("expected array, got " + std::string(DataKindName(in.Kind())));
        std::size_t i = 0;
        for (DataNode element : in.Children()) {
            ctx.PushIndex(i++);
            _element->Check(element, ctx);
            ctx.Pop();
        }
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        if (in.Kind() != DataKind::Array) ctx.Fail("expected array, got " + std::string(DataKindName(in.Kind())));
        // The elements gather in a per-thread stack of this element type that keeps its room, and the list gets its
        // buffer once they are all read: a large buffer asked for first would make the allocator sort every small
        // free block (the elements' own allocations) before serving them. Nested lists of the same type stack their
        // elements above their parent's.
        thread_local std::vector<T> gathered;
        const std::size_t base = gathered.size();
        struct Truncate {
            std::vector<T>& stack;
            std::size_t size;
            ~Truncate() { stack.resize(size); }
        } truncate{gathered, base};
        std::size_t i = 0;
        for (DataNode element : in.Children()) {
            ctx.PushIndex(i++);
            T item{};
            _element->Read(&item, element, ctx);
            gathered.push_back(std::move(item));
            ctx.Pop();
        }
        *static_cast<std::vector<T>*>(value) =
            std::vector<T>(std::make_move_iterator(gathered.begin() + static_cast<std::ptrdiff_t>(base)),
                           std::make_move_iterator(gathered.end()));
    }
    void Clone(const void* from, void* to, CloneContext& ctx) const override {
        const auto& source = *static_cast<const std::vector<T>*>(from);
        std::vector<T> copy;
        copy.reserve(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            ctx.PushIndex(i);
            if constexpr (std::is_same_v<T, bool>) {
                copy.push_back(source[i]);
            } else {
                _element->Clone(&source[i], &copy.emplace_back(), ctx);
            }
            ctx.Pop();
        }
        *static_cast<std::vector<T>*>(to) = std::move(copy);
    }
    bool SupportsRange() const noexcept override { return _element->SupportsRange(); }
    void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const override {
        std::size_t i = 0;
        for (DataNode element : in.Children()) {
            ctx.PushIndex(i++);
            _element->CheckRange(element, range, ctx);
            ctx.Pop();
        }
    }
    const ValueType* ElementType() const noexcept override { return _element; }

private:
    static_assert(std::is_default_constructible_v<T>, "list elements start from their defaults");
    const ValueType* _element;
};

template <class T>
class SharedCodec final : public WithBoxing<std::shared_ptr<T>, ValueType> {
public:
    explicit SharedCodec(TypeRegistry& registry)
        : WithBoxing<std::shared_ptr<T>, ValueType>(FieldKind::Shared, typeid(std::shared_ptr<T>)),
          _element(&ValueTypeOf<T>(registry)) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override {
        const auto& pointer = *static_cast<const std::shared_ptr<T>*>(value);
        if (pointer == nullptr) {
            out.Null();
        } else {
            _element->Write(pointer.get(), out, ctx);
        }
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (!in.IsNull()) _element->Check(in, ctx);
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        auto& pointer = *static_cast<std::shared_ptr<T>*>(value);
        if (in.IsNull()) {
            pointer.reset();
            return;
        }
        pointer = Make(ctx);
        _element->Read(pointer.get(), in, ctx);
    }
    void Clone(const void* from, void* to, CloneContext& ctx) const override {
        const auto& source = *static_cast<const std::shared_ptr<T>*>(from);
        auto& target = *static_cast<std::shared_ptr<T>*>(to);
        if (source == nullptr) {
            target.reset();
            return;
        }
        std::shared_ptr<T> copy = Make(ctx);
        _element->Clone(source.get(), copy.get(), ctx);
        target = std::move(copy);
    }
    bool SupportsRange() const noexcept override { return _element->SupportsRange(); }
    void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const override {
        if (!in.IsNull()) _element->CheckRange(in, range, ctx);
    }
    const ValueType* ElementType() const noexcept override { return _element; }
    const TypeInfo* RecordType() const override { return _element->RecordType(); }

private:
    static std::shared_ptr<T> Make(const SerialContext& ctx) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            (void)ctx;
            return std::make_shared<T>();
        } else {
            ctx.Fail("cannot create an object of an abstract or non-default-constructible type");
        }
    }

    const ValueType* _element;
};

template <class T>
class OptionalCodec final : public WithBoxing<std::optional<T>, ValueType> {
public:
    explicit OptionalCodec(TypeRegistry& registry)
        : WithBoxing<std::optional<T>, ValueType>(FieldKind::Optional, typeid(std::optional<T>)),
          _element(&ValueTypeOf<T>(registry)) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override {
        const auto& optional = *static_cast<const std::optional<T>*>(value);
        if (optional.has_value()) {
            _element->Write(&*optional, out, ctx);
        } else {
            out.Null();
        }
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (!in.IsNull()) _element->Check(in, ctx);
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        auto& optional = *static_cast<std::optional<T>*>(value);
        if (in.IsNull()) {
            optional.reset();
            return;
        }
        if (!optional.has_value()) optional.emplace();
        _element->Read(&*optional, in, ctx);
    }
    void Clone(const void* from, void* to, CloneContext& ctx) const override {
        const auto& source = *static_cast<const std::optional<T>*>(from);
        auto& target = *static_cast<std::optional<T>*>(to);
        if (!source.has_value()) {
            target.reset();
            return;
        }
        target.emplace();
        _element->Clone(&*source, &*target, ctx);
    }
    bool SupportsRange() const noexcept override { return _element->SupportsRange(); }
    void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const override {
        if (!in.IsNull()) _element->CheckRange(in, range, ctx);
    }
    const ValueType* ElementType() const noexcept override { return _element; }

private:
    static_assert(std::is_default_constructible_v<T>, "an optional read starts from the element's defaults");
    const ValueType* _element;
};

template <class T>
inline constexpr bool kIsFieldInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                        !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
                                        !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                                        !std::is_same_v<T, char32_t>;

} // namespace detail

template <>
struct FieldTraits<bool> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) { return detail::MakeBoolCodec(); }
};

template <class T>
    requires detail::kIsFieldInteger<T>
struct FieldTraits<T> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) {
        return detail::MakeIntegerCodec(typeid(T), sizeof(T), std::is_signed_v<T>);
    }
};

template <>
struct FieldTraits<float> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) { return detail::MakeFloatCodec(false); }
};

template <>
struct FieldTraits<double> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) { return detail::MakeFloatCodec(true); }
};

template <>
struct FieldTraits<std::string> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) { return detail::MakeStringCodec(); }
};

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static std::unique_ptr<ValueType> Create(TypeRegistry& registry) {
        using Underlying = std::underlying_type_t<E>;
        static_assert(detail::kIsFieldInteger<Underlying> || std::is_same_v<Underlying, char>,
                      "enumerations are stored as their underlying integer");
        return detail::MakeEnumCodec(registry, typeid(E), sizeof(Underlying), std::is_signed_v<Underlying>);
    }
};

// Base for FieldTraits of records registered without a member Reflect (see math_traits.h).
template <class T>
struct RecordFieldTraits {
    static std::unique_ptr<ValueType> Create(TypeRegistry& registry) {
        return std::make_unique<detail::RecordCodec<T>>(registry);
    }
};

template <ReflectedRecord T>
struct FieldTraits<T> : RecordFieldTraits<T> {};

template <class T>
    requires SupportedField<T>
struct FieldTraits<std::vector<T>> {
    static std::unique_ptr<ValueType> Create(TypeRegistry& registry) {
        return std::make_unique<detail::ListCodec<T>>(registry);
    }
};

template <class T>
    requires SupportedField<T>
struct FieldTraits<std::shared_ptr<T>> {
    static std::unique_ptr<ValueType> Create(TypeRegistry& registry) {
        return std::make_unique<detail::SharedCodec<T>>(registry);
    }
};

template <class T>
    requires SupportedField<T>
struct FieldTraits<std::optional<T>> {
    static std::unique_ptr<ValueType> Create(TypeRegistry& registry) {
        return std::make_unique<detail::OptionalCodec<T>>(registry);
    }
};

} // namespace engine
