#pragma once
// Conversions between C++ values and engine::Value for methods and properties called by name, and for fields read
// or written as boxed values (object binding, listeners from scene data).
//
// BoxTraits<T> has `static bool Accepts(const Value&)`, `static T Unbox(const Value&)` (after Accepts said yes) and
// `static Value Box(const T&)`. Higher layers specialise it for their types (Ref<T>, say).
//
// Rules, as the managed runtime's reflection invoke applies them:
// - A value of the parameter's own kind is taken; numbers also widen (Byte to any wider integer, Int16 to Int32,
//   Int32 to Int64, UInt32 to Int64 and UInt64, Char to the integers wider than 16 bits, any integer to Float and
//   Double, Float to Double), never narrow. Kinds that stand for two C++ types (Int16 for int8 and int16, Int32
//   for uint16 and int32) are taken when the number fits the parameter.
// - None stands for the managed null: it gives the parameter's default value (0, false, an empty text, T{}).
// - Enumerations take their own boxed value or an integer that fits their underlying type; they box as their
//   underlying integer, the form they are stored in.
// - Types the Value boxes (vectors, colours, records with == and FormatValue) take the value of exactly that type.

#include "engine/base/value.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class T>
struct BoxTraits;

template <class T>
concept Unboxable = requires(const Value& value) {
    { BoxTraits<T>::Accepts(value) } -> std::same_as<bool>;
    { BoxTraits<T>::Unbox(value) } -> std::convertible_to<T>;
};

template <class T>
concept Boxing = Unboxable<T> && requires(const T& value) {
    { BoxTraits<T>::Box(value) } -> std::same_as<Value>;
};

namespace detail {

// Whether the runtime's reflection widens a value of kind `from` to a parameter of kind `to`.
bool KindWidens(ValueKind from, ValueKind to) noexcept;
// The integer held by an integer or Char value, split by sign; none for other kinds.
std::optional<std::int64_t> BoxedSigned(const Value& value) noexcept;
std::optional<std::uint64_t> BoxedUnsigned(const Value& value) noexcept;

template <class T>
inline constexpr bool kIsPlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharType<T>;

template <class I>
ValueKind CanonicalKind() noexcept {
    return Value(I{}).Kind();
}

template <class I>
std::optional<I> UnboxInteger(const Value& value) noexcept {
    if (!KindWidens(value.Kind(), CanonicalKind<I>())) return std::nullopt;
    if constexpr (std::is_signed_v<I>) {
        if (auto s = BoxedSigned(value)) {
            if (*s < std::numeric_limits<I>::min() || *s > std::numeric_limits<I>::max()) return std::nullopt;
            return static_cast<I>(*s);
        }
        if (auto u = BoxedUnsigned(value)) {
            if (*u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return std::nullopt;
            return static_cast<I>(*u);
        }
    } else {
        if (auto u = BoxedUnsigned(value)) {
            if (*u > std::numeric_limits<I>::max()) return std::nullopt;
            return static_cast<I>(*u);
        }
        if (auto s = BoxedSigned(value)) {
            if (*s < 0 || static_cast<std::uint64_t>(*s) > std::numeric_limits<I>::max()) return std::nullopt;
            return static_cast<I>(*s);
        }
    }
    return std::nullopt;
}

} // namespace detail

template <>
struct BoxTraits<Value> {
    static bool Accepts(const Value&) noexcept { return true; }
    static Value Unbox(const Value& value) { return value; }
    static Value Box(const Value& value) { return value; }
};

template <>
struct BoxTraits<bool> {
    static bool Accepts(const Value& value) noexcept { return value.IsNone() || value.Kind() == ValueKind::Bool; }
    static bool Unbox(const Value& value) { return value.IsNone() ? false : value.Get<bool>(); }
    static Value Box(bool value) { return Value(value); }
};

template <class I>
    requires detail::kIsPlainInteger<I>
struct BoxTraits<I> {
    static bool Accepts(const Value& value) noexcept {
        return value.IsNone() || detail::UnboxInteger<I>(value).has_value();
    }
    static I Unbox(const Value& value) { return value.IsNone() ? I{} : detail::UnboxInteger<I>(value).value(); }
    static Value Box(I value) { return Value(value); }
};

template <>
struct BoxTraits<char32_t> {
    static bool Accepts(const Value& value) noexcept { return value.IsNone() || value.Kind() == ValueKind::Char; }
    static char32_t Unbox(const Value& value) { return value.IsNone() ? U'\0' : value.Get<char32_t>(); }
    static Value Box(char32_t value) { return Value(value); }
};

template <class F>
    requires std::is_floating_point_v<F> && (sizeof(F) <= sizeof(double))
struct BoxTraits<F> {
    static bool Accepts(const Value& value) noexcept {
        return value.IsNone() || detail::KindWidens(value.Kind(), detail::CanonicalKind<F>());
    }
    static F Unbox(const Value& value) {
        if (value.IsNone()) return F{};
        if (const F* exact = value.TryGet<F>()) return *exact;
        if (const float* single = value.TryGet<float>()) return static_cast<F>(*single);
        if (auto s = detail::BoxedSigned(value)) return static_cast<F>(*s);
        return static_cast<F>(detail::BoxedUnsigned(value).value());
    }
    static Value Box(F value) { return Value(value); }
};

template <>
struct BoxTraits<std::string> {
    static bool Accepts(const Value& value) noexcept { return value.IsNone() || value.Kind() == ValueKind::String; }
    static std::string Unbox(const Value& value) { return value.IsNone() ? std::string() : value.Get<std::string>(); }
    static Value Box(const std::string& value) { return Value(value); }
};

// The view points into the Value, which outlives the call it is passed to.
template <>
struct BoxTraits<std::string_view> {
    static bool Accepts(const Value& value) noexcept { return value.IsNone() || value.Kind() == ValueKind::String; }
    static std::string_view Unbox(const Value& value) {
        return value.IsNone() ? std::string_view() : std::string_view(value.Get<std::string>());
    }
    static Value Box(std::string_view value) { return Value(value); }
};

template <class E>
    requires std::is_enum_v<E>
struct BoxTraits<E> {
    using Underlying = std::underlying_type_t<E>;
    static bool Accepts(const Value& value) noexcept {
        if (value.IsNone()) return true;
        if constexpr (detail::Boxable<E>) {
            if (value.Is<E>()) return true;
        }
        return detail::UnboxInteger<Underlying>(value).has_value();
    }
    static E Unbox(const Value& value) {
        if (value.IsNone()) return E{};
        if constexpr (detail::Boxable<E>) {
            if (const E* boxed = value.TryGet<E>()) return *boxed;
        }
        return static_cast<E>(detail::UnboxInteger<Underlying>(value).value());
    }
    static Value Box(E value) { return Value(static_cast<Underlying>(value)); }
};

template <class T>
    requires(detail::Boxable<T> && !std::is_enum_v<T> && !std::is_same_v<T, std::string> &&
             !std::is_same_v<T, std::string_view> && !std::is_same_v<T, Value>)
struct BoxTraits<T> {
    static bool Accepts(const Value& value) noexcept {
        if (value.IsNone()) return std::is_default_constructible_v<T>;
        return value.Is<T>();
    }
    static T Unbox(const Value& value) {
        if constexpr (std::is_default_constructible_v<T>) {
            if (value.IsNone()) return T{};
        }
        return value.Get<T>();
    }
    static Value Box(const T& value) { return Value::Box(value); }
};

} // namespace engine
