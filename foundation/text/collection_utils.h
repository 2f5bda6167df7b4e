#pragma once
// Joins a sequence into one text through a process-wide pool of text builders, so that joining
// allocates no builder in steady state.
//
// Element text forms: a missing element (collection_traits.h) gives "null"; texts are copied as
// they are; bool gives "True"/"False"; a character gives itself; numbers give the engine's default
// number text ("G") in the current culture; a pointer, smart pointer or optional gives the text of
// what it holds; any other type gives its ToString() member, else the engine's FormatValue(value,
// "", culture), else a ToString(value) function, each found by argument-dependent lookup
// (enumerations need one of these, as their names are not known here). engine::Value gives its own
// text form, and a Value holding none is a missing element.

#include "engine/base/culture.h"
#include "foundation/collections/collection_traits.h"
#include "foundation/pooling/resources_pool.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kestrov::Utilities {

namespace detail {

void AppendNumberText(std::string& out, std::int64_t value, int bits);
void AppendNumberText(std::string& out, std::uint64_t value);
void AppendNumberText(std::string& out, double value);
void AppendNumberText(std::string& out, float value);

template <class T>
concept HasToStringMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasFormatValue = requires(const T& value, std::string_view format, const engine::Culture& culture) {
    { FormatValue(value, format, culture) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasToStringFunction = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept Dereferenceable = Kestrov::detail::NullableReference<T> || Kestrov::detail::IsOptional<T>::value;

template <class T>
constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, char8_t>;

template <class T>
void AppendElementText(std::string& out, const T& element) {
    if constexpr (Kestrov::detail::CanBeMissing<T>) {
        if (Kestrov::detail::IsMissing(element)) {
            out += "null";
            return;
        }
    }
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(element);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += element ? "True" : "False";
    } else if constexpr (kIsCharacter<T>) {
        out += static_cast<char>(element);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendNumberText(out, static_cast<std::int64_t>(element), static_cast<int>(sizeof(T) * 8));
    } else if constexpr (std::is_integral_v<T>) {
        AppendNumberText(out, static_cast<std::uint64_t>(element));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        AppendNumberText(out, element);
    } else if constexpr (HasToStringMember<T>) {
        out += std::string_view(element.ToString());
    } else if constexpr (HasFormatValue<T>) {
        out += std::string_view(FormatValue(element, std::string_view{}, engine::Culture::Current()));
    } else if constexpr (HasToStringFunction<T>) {
        out += std::string_view(ToString(element));
    } else if constexpr (Dereferenceable<T>) {
        AppendElementText(out, *element);
    } else {
        static_assert(HasToStringMember<T>, "the element type has no text form: give it ToString()");
    }
}

} // namespace detail

namespace CollectionUtils {

// The shared builder pool: builders are made empty and handed out empty.
ResourcesPool<std::unique_ptr<std::string>>& StringBuilderPool();

namespace detail {

// prefix, the elements' texts with infix between them, postfix; empty pieces are left out. The
// builder goes back to the pool also when an element's text form throws.
template <class I, class S>
std::string Join(I first, S last, std::string_view prefix, std::string_view infix, std::string_view postfix) {
    PooledResource<std::unique_ptr<std::string>> builder = StringBuilderPool().UsingInstance();
    std::string& text = *builder.Resource();
    text += prefix;
    for (bool isFirst = true; first != last; ++first, isFirst = false) {
        if (!isFirst)
            text += infix;
        Utilities::detail::AppendElementText(text, *first);
    }
    text += postfix;
    return text;
}

} // namespace detail

template <std::ranges::input_range R>
std::string CollectionToString(R&& collection, std::string_view prefix, std::string_view infix,
                               std::string_view postfix) {
    return detail::Join(std::ranges::begin(collection), std::ranges::end(collection), prefix, infix, postfix);
}

// A missing collection gives the empty text, not prefix and postfix.
template <class R>
requires std::ranges::input_range<R&> std::string CollectionToString(R* collection, std::string_view prefix,
                                                                     std::string_view infix, std::string_view postfix) {
    if (collection == nullptr)
        return {};
    return CollectionToString(*collection, prefix, infix, postfix);
}

// The enumerator form: the elements from first up to last.
template <std::input_iterator I, std::sentinel_for<I> S>
std::string CollectionToString(I first, S last, std::string_view prefix, std::string_view infix,
                               std::string_view postfix) {
    return detail::Join(std::move(first), std::move(last), prefix, infix, postfix);
}

// The values form: "(1, 2, 3)".
template <class T>
std::string CollectionToString(std::initializer_list<T> values) {
    return detail::Join(values.begin(), values.end(), "(", ", ", ")");
}

// No values: "()".
std::string CollectionToString();

template <class T>
std::string CollectionToString(std::string_view prefix, std::string_view infix, std::string_view postfix,
                               std::initializer_list<T> values) {
    return detail::Join(values.begin(), values.end(), prefix, infix, postfix);
}

} // namespace CollectionUtils
} // namespace Kestrov::Utilities
