#pragma once
// Range and element picks on a caller-owned engine::StandardRandom (the seedable standard generator, not
// the engine's global one). Every element pick reads the count, then draws one integer in [0, count), also
// when the count is 0.
//
// - RandomInParam takes the elements as an argument list or an array (span); an empty one draws, then
//   fails with IndexOutOfRangeError.
// - RandomInSet of a list (a random-access range) indexes it; an empty list draws, then fails with the
//   list's index error (ArgumentOutOfRangeError "index"). Of any other sized range (sets, maps, linked
//   lists) it walks to the drawn position; an empty one gives the default.
// - A missing (null) list or collection is ArgumentNullError "collection".

#include "engine/base/error.h"
#include "engine/base/random.h"
#include "foundation/collections/collection_traits.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <type_traits>

namespace Kestrov::CoreExtension::SystemRandomExtension {

double NextDoubleRange(engine::StandardRandom& rnd, double min, double max);
float NextFloatRange(engine::StandardRandom& rnd, float min, float max);

namespace detail {
[[noreturn]] void ThrowListIndexError();

template <class R>
using ElementOf = std::remove_cvref_t<std::ranges::range_value_t<R>>;
} // namespace detail

template <class T>
T RandomInParam(engine::StandardRandom& rnd, std::span<const T> collection) {
    const std::int32_t count = Kestrov::detail::ToCount(collection.size());
    const std::int32_t i = rnd.Next(0, count);
    if (i >= count)
        throw engine::IndexOutOfRangeError();
    return collection[static_cast<std::size_t>(i)];
}

template <class T>
T RandomInParam(engine::StandardRandom& rnd, std::initializer_list<T> collection) {
    return RandomInParam(rnd, std::span<const T>(collection.begin(), collection.size()));
}

template <class R>
requires std::ranges::sized_range<const R&> detail::ElementOf<const R&> RandomInSet(engine::StandardRandom& rnd,
                                                                                    const R* collection) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    const std::int32_t count = Kestrov::detail::ToCount(std::ranges::size(*collection));
    const std::int32_t i = rnd.Next(0, count);
    if constexpr (std::ranges::random_access_range<const R&>) {
        if (i >= count)
            detail::ThrowListIndexError();
        return std::ranges::begin(*collection)[i];
    } else {
        if (i >= count)
            return detail::ElementOf<const R&>{};
        auto it = std::ranges::begin(*collection);
        std::ranges::advance(it, i);
        return *it;
    }
}

template <std::ranges::sized_range R>
detail::ElementOf<const R&> RandomInSet(engine::StandardRandom& rnd, const R& collection) {
    return RandomInSet(rnd, std::addressof(collection));
}

} // namespace Kestrov::CoreExtension::SystemRandomExtension
