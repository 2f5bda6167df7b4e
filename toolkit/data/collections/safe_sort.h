#pragma once
// A stable merge sort that stays inside its range whatever the comparison answers: an inconsistent
// comparison (not a strict weak order) gives some permutation of the elements, never a read or write
// outside them, which std::sort does not promise.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Kestrov::detail {

// Sorts items[first, first + count) by `compare(a, b) < 0` meaning a goes before b.
template <class T, class Compare>
void SafeSort(std::vector<T>& items, std::size_t first, std::size_t count, Compare&& compare) {
    if (count < 2)
        return;
    std::vector<T> scratch(items.begin() + static_cast<std::ptrdiff_t>(first),
                           items.begin() + static_cast<std::ptrdiff_t>(first + count));
    std::vector<T> other(scratch.size());
    std::vector<T>* from = &scratch;
    std::vector<T>* to = &other;
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t lo = 0; lo < count; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, count);
            const std::size_t hi = std::min(lo + 2 * width, count);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Take from the right only when it goes strictly before: keeps equal elements in order.
                if (compare((*from)[j], (*from)[i]) < 0)
                    (*to)[k++] = std::move((*from)[j++]);
                else
                    (*to)[k++] = std::move((*from)[i++]);
            }
            while (i < mid)
                (*to)[k++] = std::move((*from)[i++]);
            while (j < hi)
                (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    for (std::size_t k = 0; k < count; ++k)
        items[first + k] = std::move((*from)[k]);
}

} // namespace Kestrov::detail
