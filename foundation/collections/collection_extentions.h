#pragma once
// Stateless helpers over sequences (input ranges), lists (random-access sized ranges) and
// collections (containers with an add operation: push_back, a set's insert, a map's checked add).
//
// Each helper has a reference form and a pointer form; a null pointer is the missing collection.
// Helpers that need their collection throw engine::ArgumentNullError for a null one; the others
// give their stated default. A predicate, comparison or distance is a std::function so that a
// missing one (empty, or nullptr) can be told apart. "Missing element" is collection_traits.h's.
// Positions and counts are 32-bit; a sequence too long for that throws engine::OverflowError.

#include "engine/base/error.h"
#include "engine/base/random.h"
#include "foundation/collections/collection_traits.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

namespace Kestrov::detail {

template <class R>
using ElementOf = std::ranges::range_value_t<R>;

template <class R>
using MatchOf = std::type_identity_t<std::function<bool(const ElementOf<R>&)>>;

template <class R>
using DistanceOf = std::type_identity_t<std::function<float(const ElementOf<R>&, const ElementOf<R>&)>>;

template <class R>
using CompareOf = std::type_identity_t<std::function<std::int32_t(const ElementOf<R>&, const ElementOf<R>&)>>;

template <class R>
concept List = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;

// The one predicate per element type that holds for every element; made once, kept for the process.
template <class T>
const std::function<bool(const T&)>& AlwaysTrue() {
    static const std::function<bool(const T&)> kAlwaysTrue = [](const T&) { return true; };
    return kAlwaysTrue;
}

} // namespace Kestrov::detail

namespace Kestrov::CoreExtension::CollectionExtentions {

// ---- AddRange -------------------------------------------------------------------------------------

// Adds every element of value to collection, in value's order, through collection's own add.
template <class C, std::ranges::input_range R>
requires detail::AddableWith<C, std::ranges::range_reference_t<R>>
void AddRange(C& collection, R&& value) {
    // Adding a container to itself would walk it while it grows.
    if (static_cast<const void*>(std::addressof(collection)) == static_cast<const void*>(std::addressof(value))) {
        throw engine::InvalidOperationError("A collection cannot be added to itself.");
    }
    for (auto&& element : value)
        detail::AddTo(collection, std::forward<decltype(element)>(element));
}

template <class C, class R>
requires std::ranges::input_range<R&> && detail::AddableWith<C, std::ranges::range_reference_t<R&>>
void AddRange(C* collection, R* value) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    if (value == nullptr)
        throw engine::ArgumentNullError("value");
    AddRange(*collection, *value);
}

// The enumerator form: adds the elements from first up to last.
template <class C, std::input_iterator I, std::sentinel_for<I> S>
requires detail::AddableWith<C, std::iter_reference_t<I>>
void AddRange(C& collection, I first, S last) {
    for (; first != last; ++first)
        detail::AddTo(collection, *first);
}

template <class C, std::input_iterator I, std::sentinel_for<I> S>
requires detail::AddableWith<C, std::iter_reference_t<I>>
void AddRange(C* collection, I first, S last) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    AddRange(*collection, std::move(first), std::move(last));
}

// ---- Counting and index tests ---------------------------------------------------------------------

// With match: the elements it holds for. Without: the elements that are not missing.
template <class R>
requires std::ranges::input_range<R&> std::int32_t CountOf(R* collection, const detail::MatchOf<R&>& match = {}) {
    if (collection == nullptr)
        return 0;
    std::int32_t count = 0;
    for (auto&& element : *collection) {
        const bool counts = match ? match(element) : !detail::IsMissing(element);
        if (counts)
            count = detail::NextPosition(count);
    }
    return count;
}

template <std::ranges::input_range R>
std::int32_t CountOf(R&& collection, const detail::MatchOf<R>& match = {}) {
    return CountOf(std::addressof(collection), match);
}

// 0 <= index < CountOf(collection): missing elements do not count, so a list with holes has fewer
// valid indices than slots.
template <class R>
requires std::ranges::input_range<R&>
bool ContainsIndex(R* collection, std::int32_t index) {
    return index >= 0 && index < CountOf(collection);
}

template <std::ranges::input_range R>
bool ContainsIndex(R&& collection, std::int32_t index) {
    return ContainsIndex(std::addressof(collection), index);
}

template <class R>
requires std::ranges::input_range<R&>
bool IsIndexInRangeOf(std::int32_t index, R* collection) {
    return ContainsIndex(collection, index);
}

template <std::ranges::input_range R>
bool IsIndexInRangeOf(std::int32_t index, R&& collection) {
    return ContainsIndex(std::addressof(collection), index);
}

// ---- Finding by predicate -------------------------------------------------------------------------

// Position of the first (first = true) or last matching element, else -1. A list is scanned
// backwards for the last match; any other sequence is walked to its end.
template <class R>
requires std::ranges::input_range<R&> std::int32_t FindIndexOf(R* set, const detail::MatchOf<R&>& match, bool first) {
    if (set == nullptr)
        throw engine::ArgumentNullError("set is NULL");
    if (!match)
        throw engine::ArgumentNullError("match is NULL");
    if constexpr (detail::List<R&>) {
        if (!first) {
            const std::int32_t count = detail::ToCount(std::ranges::size(*set));
            auto begin = std::ranges::begin(*set);
            for (std::int32_t i = count - 1; i >= 0; --i) {
                if (match(begin[i]))
                    return i;
            }
            return -1;
        }
    }
    std::int32_t position = -1;
    std::int32_t found = -1;
    for (auto&& element : *set) {
        position = detail::NextPosition(position);
        if (match(element)) {
            found = position;
            if (first)
                break;
        }
    }
    return found;
}

template <std::ranges::input_range R>
std::int32_t FindIndexOf(R&& set, const detail::MatchOf<R>& match, bool first) {
    return FindIndexOf(std::addressof(set), match, first);
}

template <class R>
requires std::ranges::input_range<R&> std::int32_t FindFirstIndexOf(R* set, const detail::MatchOf<R&>& match) {
    return FindIndexOf(set, match, true);
}

template <std::ranges::input_range R>
std::int32_t FindFirstIndexOf(R&& set, const detail::MatchOf<R>& match) {
    return FindIndexOf(std::addressof(set), match, true);
}

template <class R>
requires std::ranges::input_range<R&> std::int32_t FindLastIndexOf(R* set, const detail::MatchOf<R&>& match) {
    return FindIndexOf(set, match, false);
}

template <std::ranges::input_range R>
std::int32_t FindLastIndexOf(R&& set, const detail::MatchOf<R>& match) {
    return FindIndexOf(std::addressof(set), match, false);
}

// Without match: whether the set has any element at all.
template <class R>
requires std::ranges::input_range<R&>
bool ContainsMatch(R* set, const detail::MatchOf<R&>& match = {}) {
    using T = detail::ElementOf<R&>;
    const std::function<bool(const T&)>& test = match ? match : detail::AlwaysTrue<T>();
    return FindIndexOf(set, test, true) >= 0;
}

template <std::ranges::input_range R>
bool ContainsMatch(R&& set, const detail::MatchOf<R>& match = {}) {
    return ContainsMatch(std::addressof(set), match);
}

// ---- Elements by position -------------------------------------------------------------------------

// Walks to the position; a sequence that ends first, and every negative index (after a full walk),
// throws engine::ArgumentOutOfRangeError("index").
template <class R>
requires std::ranges::input_range<R&> detail::ElementOf<R&> GetElementAt(R* set, std::int32_t index) {
    if (set == nullptr)
        throw engine::ArgumentNullError("set");
    std::int32_t position = -1;
    for (auto&& element : *set) {
        position = detail::NextPosition(position);
        if (position == index)
            return element;
    }
    throw engine::ArgumentOutOfRangeError("index");
}

template <std::ranges::input_range R>
detail::ElementOf<R> GetElementAt(R&& set, std::int32_t index) {
    return GetElementAt(std::addressof(set), index);
}

// A value is set only when the element exists; value is reset to the default first.
template <class R>
requires std::ranges::input_range<R&>
bool TryGetElement(R* set, std::int32_t index, detail::ElementOf<R&>& value) {
    if (set == nullptr)
        throw engine::ArgumentNullError("set");
    value = detail::ElementOf<R&>{};
    std::int32_t position = -1;
    for (auto&& element : *set) {
        position = detail::NextPosition(position);
        if (position == index) {
            value = element;
            return true;
        }
    }
    return false;
}

template <std::ranges::input_range R>
bool TryGetElement(R&& set, std::int32_t index, detail::ElementOf<R>& value) {
    return TryGetElement(std::addressof(set), index, value);
}

// The element, or the default when the sequence ends first; a negative index walks it all.
template <class R>
requires std::ranges::input_range<R&> detail::ElementOf<R&> TryGetElement(R* set, std::int32_t index) {
    detail::ElementOf<R&> value{};
    TryGetElement(set, index, value);
    return value;
}

template <std::ranges::input_range R>
detail::ElementOf<R> TryGetElement(R&& set, std::int32_t index) {
    return TryGetElement(std::addressof(set), index);
}

// As TryGetElement, except that a negative index gives the default without walking.
template <class R>
requires std::ranges::input_range<R&> detail::ElementOf<R&> GetElementAtOrDefault(R* set, std::int32_t index) {
    if (set == nullptr)
        throw engine::ArgumentNullError("set");
    if (index < 0)
        return detail::ElementOf<R&>{};
    return TryGetElement(set, index);
}

template <std::ranges::input_range R>
detail::ElementOf<R> GetElementAtOrDefault(R&& set, std::int32_t index) {
    return GetElementAtOrDefault(std::addressof(set), index);
}

// Indexes directly; a missing list or an index outside it gives the default.
template <class R>
requires detail::List<R&> detail::ElementOf<R&> GetElementAtOrDefaultInList(R* set, std::int32_t index) {
    if (set == nullptr || index < 0 || static_cast<std::size_t>(index) >= std::ranges::size(*set)) {
        return detail::ElementOf<R&>{};
    }
    return std::ranges::begin(*set)[index];
}

template <detail::List R>
detail::ElementOf<R> GetElementAtOrDefaultInList(R&& set, std::int32_t index) {
    return GetElementAtOrDefaultInList(std::addressof(set), index);
}

// ---- Reordering -----------------------------------------------------------------------------------

// Exchanges list[a] and list[b]; an index outside the list throws ArgumentOutOfRangeError("index")
// before anything is written.
template <class R>
requires detail::List<R&> && std::ranges::output_range<R&, detail::ElementOf<R&>>
void SwapElement(R* collection, std::int32_t a, std::int32_t b) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    const std::size_t count = std::ranges::size(*collection);
    if (a < 0 || static_cast<std::size_t>(a) >= count || b < 0 || static_cast<std::size_t>(b) >= count) {
        throw engine::ArgumentOutOfRangeError("index");
    }
    auto begin = std::ranges::begin(*collection);
    detail::ElementOf<R&> oldA = begin[a];
    begin[a] = begin[b];
    begin[b] = std::move(oldA);
}

template <class R>
requires detail::List<R> && std::ranges::output_range<R, detail::ElementOf<R>>
void SwapElement(R&& collection, std::int32_t a, std::int32_t b) {
    SwapElement(std::addressof(collection), a, b);
}

// Reorders a list in place with the engine generator: n = the list's count swaps of list[a] and
// list[b], a and b each drawn in [0, n) in that order. A transposition sequence, not a uniform
// permutation; shuffleCount does not change the number of swaps. A positive seed seeds the
// generator for the shuffle and restores its state afterwards, so the shuffle repeats and the
// generator's later draws are untouched; otherwise the generator advances by 2n draws.
template <class R>
requires detail::List<R&> && std::ranges::output_range<R&, detail::ElementOf<R&>>
void Shuffle(R* collection, [[maybe_unused]] std::int32_t shuffleCount, std::int32_t seed) {
    if (collection == nullptr)
        return;
    const engine::Random::State saved = engine::Random::GetState();
    if (seed > 0)
        engine::Random::InitState(seed);
    struct RestoreState {
        bool restore;
        engine::Random::State state;
        ~RestoreState() {
            if (restore)
                engine::Random::SetState(state);
        }
    } restoreState{seed > 0, saved};
    const std::int32_t count = detail::ToCount(std::ranges::size(*collection));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t a = engine::Random::Range(0, count);
        const std::int32_t b = engine::Random::Range(0, count);
        SwapElement(collection, a, b);
    }
}

template <class R>
requires detail::List<R> && std::ranges::output_range<R, detail::ElementOf<R>>
void Shuffle(R&& collection, std::int32_t shuffleCount, std::int32_t seed) {
    Shuffle(std::addressof(collection), shuffleCount, seed);
}

// ---- Closest elements -----------------------------------------------------------------------------

// Position of the element with the smallest distanceFunction(targetValue, element); ties keep the
// earlier one and a NaN distance never wins. An empty collection throws ArgumentOutOfRangeError("index").
template <class R>
requires std::ranges::forward_range<R&> std::int32_t
FindClosetIndex(R* collection, const std::type_identity_t<detail::ElementOf<R&>>& targetValue,
                const detail::DistanceOf<R&>& distanceFunction, detail::ElementOf<R&>& returnElement) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    if (!distanceFunction)
        throw engine::ArgumentNullError("distanceFunction");
    returnElement = GetElementAt(collection, 0);
    float best = distanceFunction(targetValue, returnElement);
    std::int32_t result = 0;
    std::int32_t position = -1;
    for (auto&& element : *collection) {
        position = detail::NextPosition(position);
        if (position == 0)
            continue;
        const float distance = distanceFunction(targetValue, element);
        if (distance < best) {
            returnElement = element;
            result = position;
            best = distance;
        }
    }
    return result;
}

template <std::ranges::forward_range R>
std::int32_t FindClosetIndex(R&& collection, const std::type_identity_t<detail::ElementOf<R>>& targetValue,
                             const detail::DistanceOf<R>& distanceFunction, detail::ElementOf<R>& returnElement) {
    return FindClosetIndex(std::addressof(collection), targetValue, distanceFunction, returnElement);
}

template <class R>
requires std::ranges::forward_range<R&> std::int32_t
FindClosetIndex(R* collection, const std::type_identity_t<detail::ElementOf<R&>>& targetValue,
                const detail::DistanceOf<R&>& distanceFunction) {
    detail::ElementOf<R&> element{};
    return FindClosetIndex(collection, targetValue, distanceFunction, element);
}

template <std::ranges::forward_range R>
std::int32_t FindClosetIndex(R&& collection, const std::type_identity_t<detail::ElementOf<R>>& targetValue,
                             const detail::DistanceOf<R>& distanceFunction) {
    return FindClosetIndex(std::addressof(collection), targetValue, distanceFunction);
}

template <class R>
requires std::ranges::forward_range<R&> detail::ElementOf<R&>
FindClosestElement(R* collection, const std::type_identity_t<detail::ElementOf<R&>>& targetValue,
                   const detail::DistanceOf<R&>& distanceFunction) {
    detail::ElementOf<R&> element{};
    FindClosetIndex(collection, targetValue, distanceFunction, element);
    return element;
}

template <std::ranges::forward_range R>
detail::ElementOf<R> FindClosestElement(R&& collection, const std::type_identity_t<detail::ElementOf<R>>& targetValue,
                                        const detail::DistanceOf<R>& distanceFunction) {
    return FindClosestElement(std::addressof(collection), targetValue, distanceFunction);
}

// The minimum under compare(best so far, candidate): a result >= 0 takes the candidate, so ties go
// to the later element. An empty collection gives the default; compare is needed from two elements on.
template <class R>
requires std::ranges::input_range<R&> detail::ElementOf<R&> FindClosestElement(R* collection,
                                                                               const detail::CompareOf<R&>& compare) {
    if (collection == nullptr)
        throw engine::ArgumentNullError("collection");
    auto current = std::ranges::begin(*collection);
    const auto end = std::ranges::end(*collection);
    if (current == end)
        return detail::ElementOf<R&>{};
    detail::ElementOf<R&> best = *current;
    ++current;
    if (current != end && !compare)
        throw engine::ArgumentNullError("compare");
    for (; current != end; ++current) {
        if (compare(best, *current) >= 0)
            best = *current;
    }
    return best;
}

template <std::ranges::input_range R>
detail::ElementOf<R> FindClosestElement(R&& collection, const detail::CompareOf<R>& compare) {
    return FindClosestElement(std::addressof(collection), compare);
}

} // namespace Kestrov::CoreExtension::CollectionExtentions
