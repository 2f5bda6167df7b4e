#pragma once
// Random picks from any sequence with the engine's global generator (engine::Random): one element,
// one element among those a test passes, several distinct elements, and one element or position by
// weight.
//
// Seeds: 0 or less draws from the generator as it stands and advances it. A positive seed saves the
// generator's state, seeds it with the seed for the pick and puts the saved state back afterwards
// (also when the pick throws), so the same seed on the same input gives the same pick and the
// generator's later draws are as if the pick had not happened.
//
// Choices:
// - Every operation has a range form (any forward range: containers, C arrays, std::span, views;
//   RandomItemsInSet walks once, so any input range) and a pointer form in which a null pointer is the missing sequence. A missing sequence, or a
//   missing (empty) test or weight function where one is required, gives T's default, -1 or no
//   output, and draws nothing. The test of RandomItemsInSet is optional: an empty one filters
//   nothing. Arrays are typed here, so an array of another element type does not compile instead of
//   failing with an invalid cast.
// - Sized ranges are counted with size(); other ranges are walked. Random-access ranges are indexed
//   instead of walked to a position, which gives the same element. Positions and counts are 32-bit;
//   a longer sequence throws engine::OverflowError.
// - The integer draw of an empty sequence still consumes one draw (RandomInSet without a test, and
//   the float draw of WeightedRandomIndexInSet), as the engine's empty range does; a test that no
//   element passes draws nothing.
// - Weights are 32-bit floats summed in order; negative and NaN weights count as 0. Both walks add
//   the same values in the same order, so the last running sum equals the total and a non-empty
//   sequence always yields a position. An infinite weight makes the total infinite: the draw is then
//   infinite and lands on the first infinite weight, or NaN for a draw of exactly 0 (0 * inf), which
//   gives -1.

#include "engine/base/random.h"
#include "foundation/collections/collection_traits.h"
#include "foundation/pooling/resources_pool.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestrov::EngineExtension::detail {

template <class R>
using ElementOf = std::ranges::range_value_t<R>;

template <class R>
using MatchOf = std::type_identity_t<std::function<bool(const ElementOf<R>&)>>;

template <class R>
using WeightOf = std::type_identity_t<std::function<float(const ElementOf<R>&)>>;

template <class R>
using IndexedWeightOf = std::type_identity_t<std::function<float(const ElementOf<R>&, std::int32_t)>>;

// Seeds the engine generator for one pick when seed > 0 and restores its state when the scope ends.
class SeededScope {
public:
    explicit SeededScope(std::int32_t seed);
    ~SeededScope();
    SeededScope(const SeededScope&) = delete;
    SeededScope& operator=(const SeededScope&) = delete;

private:
    engine::Random::State _saved;
    bool _restore;
};

using IndexList = std::vector<std::int32_t>;

// `randomIndices`: scratch lists of positions for the filtered pick, each emptied when handed out.
Utilities::ResourcesPool<std::unique_ptr<IndexList>>& RandomIndices();

// max(weight, 0), with NaN as 0.
inline float ClampWeight(float weight) {
    return weight > 0.0f ? weight : 0.0f;
}

template <class R>
std::int32_t CountElements(R& sequence) {
    if constexpr (std::ranges::sized_range<R>) {
        return Kestrov::detail::ToCount(std::ranges::size(sequence));
    } else {
        std::int32_t count = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it)
            count = Kestrov::detail::NextPosition(count);
        return count;
    }
}

// The element at position (0 <= position), or T's default when the sequence is shorter.
template <class R>
ElementOf<R&> ElementAtOrDefault(R& sequence, std::int32_t position) {
    if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
        if (static_cast<std::size_t>(position) < std::ranges::size(sequence))
            return std::ranges::begin(sequence)[position];
        return ElementOf<R&>{};
    } else {
        std::int32_t current = 0;
        for (auto&& element : sequence) {
            if (current == position)
                return element;
            current = Kestrov::detail::NextPosition(current);
        }
        return ElementOf<R&>{};
    }
}

} // namespace Kestrov::EngineExtension::detail

namespace Kestrov::EngineExtension::EngineRandomHelper {

// ---- One element ----------------------------------------------------------------------------------

// An element at a uniformly drawn position; an empty sequence gives T's default (after one draw).
template <class R>
requires std::ranges::forward_range<R&> detail::ElementOf<R&> RandomInSet(R* collection, std::int32_t seed = 0) {
    if (collection == nullptr)
        return detail::ElementOf<R&>{};
    std::int32_t position = 0;
    {
        detail::SeededScope scope(seed);
        const std::int32_t count = detail::CountElements(*collection);
        position = engine::Random::Range(0, count);
    }
    return detail::ElementAtOrDefault(*collection, position);
}

template <std::ranges::forward_range R>
detail::ElementOf<R> RandomInSet(R&& collection, std::int32_t seed = 0) {
    return RandomInSet(std::addressof(collection), seed);
}

// Uniform among the elements match holds for (match runs once per element, in order); T's default
// without drawing when none passes.
template <class R>
requires std::ranges::forward_range<R&> detail::ElementOf<R&> RandomInSet(R* collection, const detail::MatchOf<R&>& match,
                                                                          std::int32_t seed = 0) {
    if (collection == nullptr || !match)
        return detail::ElementOf<R&>{};
    std::int32_t position = -1;
    {
        detail::SeededScope scope(seed);
        auto indices = detail::RandomIndices().UsingInstance();
        detail::IndexList& passing = *indices.Resource();
        std::int32_t current = 0;
        for (auto&& element : *collection) {
            if (match(element))
                passing.push_back(current);
            current = Kestrov::detail::NextPosition(current);
        }
        if (!passing.empty())
            position = passing[static_cast<std::size_t>(
                engine::Random::Range(0, Kestrov::detail::ToCount(passing.size())))];
    }
    if (position < 0)
        return detail::ElementOf<R&>{};
    return detail::ElementAtOrDefault(*collection, position);
}

template <std::ranges::forward_range R>
detail::ElementOf<R> RandomInSet(R&& collection, const detail::MatchOf<R>& match, std::int32_t seed = 0) {
    return RandomInSet(std::addressof(collection), match, seed);
}

// ---- Several distinct elements --------------------------------------------------------------------

// Adds up to count distinct elements (distinct by position) to output through its own add, in the
// order drawn; output is not cleared. An empty match filters nothing. count <= 0 draws nothing.
template <class R, class C>
requires std::ranges::input_range<R&> && Kestrov::detail::AddableWith<C, detail::ElementOf<R&>>
void RandomItemsInSet_NoAlloc(R* collection, C& output, const detail::MatchOf<R&>& match, std::int32_t count,
                              std::int32_t seed = 0) {
    if (collection == nullptr || count <= 0)
        return;
    detail::SeededScope scope(seed);
    std::vector<detail::ElementOf<R&>> candidates;
    for (auto&& element : *collection) {
        if (!match || match(element))
            candidates.push_back(element);
    }
    std::int32_t remaining = Kestrov::detail::ToCount(candidates.size());
    for (std::int32_t picked = 0; picked < count && remaining > 0; ++picked, --remaining) {
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, remaining));
        Kestrov::detail::AddTo(output, std::move(candidates[j]));
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
    }
}

template <std::ranges::input_range R, class C>
requires Kestrov::detail::AddableWith<C, detail::ElementOf<R>>
void RandomItemsInSet_NoAlloc(R&& collection, C& output, const detail::MatchOf<R>& match, std::int32_t count,
                              std::int32_t seed = 0) {
    RandomItemsInSet_NoAlloc(std::addressof(collection), output, match, count, seed);
}

template <class R, class C>
requires std::ranges::input_range<R&> && Kestrov::detail::AddableWith<C, detail::ElementOf<R&>>
void RandomItemsInSet_NoAlloc(R* collection, C& output, std::int32_t count, std::int32_t seed = 0) {
    RandomItemsInSet_NoAlloc(collection, output, detail::MatchOf<R&>{}, count, seed);
}

template <std::ranges::input_range R, class C>
requires Kestrov::detail::AddableWith<C, detail::ElementOf<R>>
void RandomItemsInSet_NoAlloc(R&& collection, C& output, std::int32_t count, std::int32_t seed = 0) {
    RandomItemsInSet_NoAlloc(std::addressof(collection), output, detail::MatchOf<R&>{}, count, seed);
}

// A new list of up to count distinct elements, in the order drawn.
template <class R>
requires std::ranges::input_range<R&> std::vector<detail::ElementOf<R&>>
RandomItemsInSet(R* collection, const detail::MatchOf<R&>& match, std::int32_t count, std::int32_t seed = 0) {
    std::vector<detail::ElementOf<R&>> result;
    RandomItemsInSet_NoAlloc(collection, result, match, count, seed);
    return result;
}

template <std::ranges::input_range R>
std::vector<detail::ElementOf<R>> RandomItemsInSet(R&& collection, const detail::MatchOf<R>& match,
                                                   std::int32_t count, std::int32_t seed = 0) {
    return RandomItemsInSet(std::addressof(collection), match, count, seed);
}

template <class R>
requires std::ranges::input_range<R&> std::vector<detail::ElementOf<R&>> RandomItemsInSet(R* collection,
                                                                                          std::int32_t count,
                                                                                          std::int32_t seed = 0) {
    return RandomItemsInSet(collection, detail::MatchOf<R&>{}, count, seed);
}

template <std::ranges::input_range R>
std::vector<detail::ElementOf<R>> RandomItemsInSet(R&& collection, std::int32_t count, std::int32_t seed = 0) {
    return RandomItemsInSet(std::addressof(collection), detail::MatchOf<R&>{}, count, seed);
}

// ---- By weight ------------------------------------------------------------------------------------

// The position drawn with probability proportional to getWeight(element, position); -1 for an empty
// sequence. getWeight runs twice for the elements up to the chosen one and once for the rest, so it
// must return the same weight both times.
template <class R>
requires std::ranges::forward_range<R&> std::int32_t
WeightedRandomIndexInSet(R* list, const detail::IndexedWeightOf<R&>& getWeight, std::int32_t seed = 0) {
    if (list == nullptr || !getWeight)
        return -1;
    detail::SeededScope scope(seed);
    float total = 0.0f;
    std::int32_t position = 0;
    for (auto&& element : *list) {
        total += detail::ClampWeight(getWeight(element, position));
        position = Kestrov::detail::NextPosition(position);
    }
    const float r = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    position = 0;
    for (auto&& element : *list) {
        running += detail::ClampWeight(getWeight(element, position));
        if (r <= running)
            return position;
        position = Kestrov::detail::NextPosition(position);
    }
    return -1;
}

template <std::ranges::forward_range R>
std::int32_t WeightedRandomIndexInSet(R&& list, const detail::IndexedWeightOf<R>& getWeight, std::int32_t seed = 0) {
    return WeightedRandomIndexInSet(std::addressof(list), getWeight, seed);
}

template <class R>
requires std::ranges::forward_range<R&> std::int32_t WeightedRandomIndexInSet(R* list,
                                                                              const detail::WeightOf<R&>& getWeight,
                                                                              std::int32_t seed = 0) {
    if (!getWeight)
        return -1;
    return WeightedRandomIndexInSet(
        list, detail::IndexedWeightOf<R&>([&getWeight](const detail::ElementOf<R&>& element, std::int32_t) {
            return getWeight(element);
        }),
        seed);
}

template <std::ranges::forward_range R>
std::int32_t WeightedRandomIndexInSet(R&& list, const detail::WeightOf<R>& getWeight, std::int32_t seed = 0) {
    return WeightedRandomIndexInSet(std::addressof(list), getWeight, seed);
}

// The element at WeightedRandomIndexInSet's position, or T's default for -1.
template <class R>
requires std::ranges::forward_range<R&> detail::ElementOf<R&>
WeightedRandomInSet(R* list, const detail::IndexedWeightOf<R&>& getWeight, std::int32_t seed = 0) {
    const std::int32_t position = WeightedRandomIndexInSet(list, getWeight, seed);
    if (position < 0)
        return detail::ElementOf<R&>{};
    return detail::ElementAtOrDefault(*list, position);
}

template <std::ranges::forward_range R>
detail::ElementOf<R> WeightedRandomInSet(R&& list, const detail::IndexedWeightOf<R>& getWeight, std::int32_t seed = 0) {
    return WeightedRandomInSet(std::addressof(list), getWeight, seed);
}

template <class R>
requires std::ranges::forward_range<R&> detail::ElementOf<R&> WeightedRandomInSet(R* list,
                                                                                  const detail::WeightOf<R&>& getWeight,
                                                                                  std::int32_t seed = 0) {
    const std::int32_t position = WeightedRandomIndexInSet(list, getWeight, seed);
    if (position < 0)
        return detail::ElementOf<R&>{};
    return detail::ElementAtOrDefault(*list, position);
}

template <std::ranges::forward_range R>
detail::ElementOf<R> WeightedRandomInSet(R&& list, const detail::WeightOf<R>& getWeight, std::int32_t seed = 0) {
    return WeightedRandomInSet(std::addressof(list), getWeight, seed);
}

} // namespace Kestrov::EngineExtension::EngineRandomHelper
