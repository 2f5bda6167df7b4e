#pragma once
// A boxed value, as the managed runtime's `object` holds one: none (null), a primitive, a text, or any other
// boxable type. Primitives live inline (no heap); a boxed type is kept immutable behind a shared pointer, so a
// copy is cheap and never deep.
//
// A type T is boxable when it is copyable, has `bool operator==(const T&, const T&)` and a free function
// `std::string FormatValue(const T&, std::string_view format, const Culture&)` that argument-dependent lookup
// finds. Its identity is an in-memory per-type tag (fine within a run, never for saved data).
//
// Construction maps C++ types to kinds: bool; char, char8_t, char16_t, char32_t and wchar_t to Char (a code
// point; a plain char counts as Latin-1); unsigned char to Byte; signed char and short to Int16; unsigned short
// and int to Int32; long and long long to Int64; unsigned int to UInt32; unsigned long and unsigned long long
// to UInt64; float; double; anything convertible to std::string_view to String (a null `const char*` is None);
// nullptr to None; anything else is boxed. Is/Get/TryGet take the kind's canonical type (std::uint8_t,
// std::int16_t, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, char32_t, std::string, ...). Get
// never converts between numeric kinds and throws InvalidCastError on a wrong kind, as unboxing does.
//
// Equality follows Equals: same kind and equal value (Int32 1 != Int64 1); a float or double NaN equals NaN,
// and 0.0 equals -0.0; texts compare by their bytes; boxed values by tag, then operator==.
// Text form: none "", bool "True"/"False", Char its UTF-8 (a surrogate or out-of-range code point gives
// U+FFFD), numbers through FormatNumber, texts as they are; the format applies only to numbers and boxed values.

#include "engine/base/culture.h"
#include "engine/base/error.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Char,
    Byte,
    Int16,
    Int32,
    Int64,
    UInt32,
    UInt64,
    Float,
    Double,
    String,
    Boxed,
};

namespace detail {

using TypeTag = const void*;

template <class T>
TypeTag TypeTagOf() noexcept {
    static const char tag = 0;
    return &tag;
}

class BoxedBase {
public:
    explicit BoxedBase(TypeTag tag) noexcept : _tag(tag) {}
    BoxedBase(const BoxedBase&) = delete;
    BoxedBase& operator=(const BoxedBase&) = delete;
    virtual ~BoxedBase();

    TypeTag Tag() const noexcept { return _tag; }
    // `other` carries the same tag.
    virtual bool Equals(const BoxedBase& other) const = 0;
    virtual std::string Format(std::string_view format, const Culture& culture) const = 0;

private:
    TypeTag _tag;
};

template <class T>
class BoxedValue final : public BoxedBase {
public:
    explicit BoxedValue(const T& value) : BoxedBase(TypeTagOf<T>()), _value(value) {}
    const T& Get() const noexcept { return _value; }
    bool Equals(const BoxedBase& other) const override {
        return static_cast<bool>(_value == static_cast<const BoxedValue&>(other)._value);
    }
    std::string Format(std::string_view format, const Culture& culture) const override {
        return FormatValue(_value, format, culture);
    }

private:
    T _value;
};

template <class T>
inline constexpr bool kIsCharType =
    std::is_same_v<T, char> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>;

// Types a Value keeps inline; Is/Get/TryGet accept exactly these (and boxable types).
template <class T>
inline constexpr bool kIsInlineType =
    std::is_same_v<T, bool> || std::is_same_v<T, char32_t> || std::is_same_v<T, std::uint8_t> ||
    std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <class T>
concept Boxable = std::copy_constructible<T> && !std::is_arithmetic_v<T> && !std::is_pointer_v<T> &&
                  requires(const T& a, const T& b, std::string_view format, const Culture& culture) {
    { a == b } -> std::convertible_to<bool>;
    { FormatValue(a, format, culture) } -> std::convertible_to<std::string>;
};

template <class T>
concept ValueSource = std::is_arithmetic_v<T> || std::is_same_v<T, std::nullptr_t> ||
    std::is_convertible_v<const T&, std::string_view> || Boxable<T>;

} // namespace detail

class Value {
public:
    Value() noexcept = default;

    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Value> && detail::ValueSource<std::remove_cvref_t<T>>)
        Value(const T& value) { // NOLINT: implicit, so that formatter arguments convert
        Assign(value);
    }

    // Boxes a value of a boxable type explicitly.
    template <detail::Boxable T>
    static Value Box(const T& value) {
        Value v;
        v._storage.template emplace<BoxPtr>(std::make_shared<const detail::BoxedValue<T>>(value));
        return v;
    }

    ValueKind Kind() const noexcept { return static_cast<ValueKind>(_storage.index()); }
    bool IsNone() const noexcept { return Kind() == ValueKind::None; }

    template <class T>
    bool Is() const noexcept {
        return TryGet<T>() != nullptr;
    }

    template <class T>
    const T* TryGet() const noexcept {
        if constexpr (detail::kIsInlineType<T>) {
            return std::get_if<T>(&_storage);
        } else {
            static_assert(detail::Boxable<T>,
                          "use the kind's canonical type (std::int32_t, std::int64_t, std::string, char32_t, ...)");
            const BoxPtr* box = std::get_if<BoxPtr>(&_storage);
            if (box == nullptr || (*box)->Tag() != detail::TypeTagOf<T>())
                return nullptr;
            return &static_cast<const detail::BoxedValue<T>&>(**box).Get();
        }
    }

    template <class T>
    const T& Get() const {
        if (const T* value = TryGet<T>())
            return *value;
        throw InvalidCastError();
    }

    std::string ToString(std::string_view format = {}, const Culture& culture = Culture::Current()) const;
    // Appends the text form; the composite formatter uses this to avoid a temporary per argument.
    void AppendTo(std::string& out, std::string_view format, const Culture& culture) const;

    // A member rather than a hidden friend: a friend would be found by ADL for any type that merely mentions
    // Value (std::vector<Value>::iterator) and send the converting constructor's constraints into recursion.
    bool operator==(const Value& other) const;

private:
    using BoxPtr = std::shared_ptr<const detail::BoxedBase>;
    // Alternatives in ValueKind order.
    using Storage = std::variant<std::monostate, bool, char32_t, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                                 std::uint32_t, std::uint64_t, float, double, std::string, BoxPtr>;

    template <class T>
    void Assign(const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
        } else if constexpr (std::is_same_v<T, bool>) {
            _storage.template emplace<bool>(value);
        } else if constexpr (detail::kIsCharType<T>) {
            using Unsigned = std::make_unsigned_t<T>;
            _storage.template emplace<char32_t>(static_cast<char32_t>(static_cast<Unsigned>(value)));
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= 8);
            if constexpr (std::is_signed_v<T>) {
                if constexpr (sizeof(T) <= 2)
                    _storage.template emplace<std::int16_t>(static_cast<std::int16_t>(value));
                else if constexpr (sizeof(T) == 4)
                    _storage.template emplace<std::int32_t>(static_cast<std::int32_t>(value));
                else
                    _storage.template emplace<std::int64_t>(static_cast<std::int64_t>(value));
            } else {
                if constexpr (sizeof(T) == 1)
                    _storage.template emplace<std::uint8_t>(static_cast<std::uint8_t>(value));
                else if constexpr (sizeof(T) == 2)
                    _storage.template emplace<std::int32_t>(static_cast<std::int32_t>(value));
                else if constexpr (sizeof(T) == 4)
                    _storage.template emplace<std::uint32_t>(static_cast<std::uint32_t>(value));
                else
                    _storage.template emplace<std::uint64_t>(static_cast<std::uint64_t>(value));
            }
        } else if constexpr (std::is_same_v<T, float>) {
            _storage.template emplace<float>(value);
        } else if constexpr (std::is_same_v<T, double>) {
            _storage.template emplace<double>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            static_assert(!std::is_floating_point_v<T>, "long double has no kind; convert to double");
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (std::is_convertible_v<const T&, const char*>) {
                const char* text = value;
                if (text == nullptr)
                    return;
            }
            _storage.template emplace<std::string>(std::string_view(value));
        } else {
            _storage.template emplace<BoxPtr>(std::make_shared<const detail::BoxedValue<T>>(value));
        }
    }

    Storage _storage;
};

} // namespace engine
