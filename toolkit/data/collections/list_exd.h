/*
 * Stores elements in a vector and guards its structural changes and searches with a recursive
 * mutex owned by the list. Callers can take the same mutex through SyncRoot to make several calls
 * one unit, since the methods can lock it again on that thread. Indexed access and iterators work
 * on the live vector without locking, whereas Items copies it under the lock. Derived lists reach
 * the vector and mutex directly and must keep to the same locking.
 */
#pragma once
// A growable list with a re-entrant lock object of its own and an element exchange. The members that
// the list interfaces reach (Insert, RemoveAt, Count, Add, Clear, Remove) are virtual so that a derived
// list's versions are the ones called through a ListExd reference. Indexing is checked:
// ArgumentOutOfRangeError("index") outside the list.

#include "engine/base/error.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <ranges>
#include <utility>
#include <vector>

namespace Kestrov::detail {
// The parameter name lets callers such as Move report which index was wrong.
[[noreturn]] inline void ThrowListIndex(const char* param = "index") {
    throw engine::ArgumentOutOfRangeError(
        param, "Index was out of range. Must be non-negative and less than the size of the collection.");
}
} // namespace Kestrov::detail

namespace Kestrov::CoreExtension {

// T must be copyable, and Remove and IndexOf also need operator== on it.
template <class T>
class ListExd {
public:
    using value_type = T;

    ListExd() = default;
    // Reads the range once, front to back, so single-pass ranges work.
    template <std::ranges::input_range R>
    explicit ListExd(R&& items) {
        for (auto&& item : items)
            _items.push_back(item);
    }
    ListExd(std::initializer_list<T> items) : _items(items) {}
    // Reserves room but adds no elements. With int elements, parentheses around 5 choose this
    // constructor, while braces choose the initializer list and store one element, 5.
    explicit ListExd(std::int32_t capacity) {
        if (capacity < 0)
            throw engine::ArgumentOutOfRangeError("capacity", "Non-negative number required.");
        _items.reserve(static_cast<std::size_t>(capacity));
    }
    // Copies the elements under the other list's lock; the new list gets a mutex of its own.
    ListExd(const ListExd& other) : _items(other.Items()) {}
    // The source is copied and its lock released before this list's lock is taken. Holding both at
    // once could deadlock two threads assigning in opposite directions.
    ListExd& operator=(const ListExd& other) {
        if (this != &other) {
            auto copy = other.Items();
            std::lock_guard lock(_syncRoot);
            _items = std::move(copy);
        }
        return *this;
    }
    virtual ~ListExd() = default;

    virtual void Insert(std::int32_t index, const T& item) {
        std::lock_guard lock(_syncRoot);
        // An index equal to the size is allowed and appends.
        if (index < 0 || static_cast<std::size_t>(index) > _items.size())
            detail::ThrowListIndex();
        _items.insert(_items.begin() + index, item);
    }
    virtual void RemoveAt(std::int32_t index) {
        std::lock_guard lock(_syncRoot);
        CheckIndex(index);
        _items.erase(_items.begin() + index);
    }
    virtual std::int32_t Count() const {
        std::lock_guard lock(_syncRoot);
        return static_cast<std::int32_t>(_items.size());
    }
    virtual void Add(const T& item) {
        std::lock_guard lock(_syncRoot);
        // Keeps the size within int32, so the casts in Count and IndexOf do not overflow.
        if (_items.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw engine::OverflowError();
        _items.push_back(item);
    }
    virtual void Clear() {
        std::lock_guard lock(_syncRoot);
        _items.clear();
    }
    // Removes only the first equal element: removing 5 from 5, 7, 5 leaves 7, 5.
    virtual bool Remove(const T& item) {
        std::lock_guard lock(_syncRoot);
        for (auto it = _items.begin(); it != _items.end(); ++it) {
            if (*it == item) {
                _items.erase(it);
                return true;
            }
        }
        return false;
    }

    // Exchanges two elements (a swap, not a shift).
    void Move(std::int32_t fromIndex, std::int32_t toIndex) {
        std::lock_guard lock(_syncRoot);
        // Both indexes are checked before the swap, so a bad one changes nothing. Moving 0 to 2 in
        // a, b, c gives c, b, a.
        CheckIndex(fromIndex, "fromIndex");
        CheckIndex(toIndex, "toIndex");
        std::swap(_items[static_cast<std::size_t>(fromIndex)], _items[static_cast<std::size_t>(toIndex)]);
    }

    // Element access takes no lock, as the platform list's indexer.
    const T& operator[](std::int32_t index) const {
        // The returned reference points into the vector, so growth or removal can invalidate it.
        // Hold SyncRoot if other threads may change the list.
        CheckIndex(index);
        return _items[static_cast<std::size_t>(index)];
    }
    void Set(std::int32_t index, T value) {
        CheckIndex(index);
        _items[static_cast<std::size_t>(index)] = std::move(value);
    }
    std::int32_t IndexOf(const T& item) const {
        std::lock_guard lock(_syncRoot);
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i] == item)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // Changing the list during iteration can invalidate these iterators; iterate over Items when
    // the loop body may add or remove.
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    std::vector<T> Items() const {
        std::lock_guard lock(_syncRoot);
        return _items;
    }
    std::recursive_mutex& SyncRoot() const noexcept { return _syncRoot; }

protected:
    // Takes no lock, so mutating callers lock first to keep the size from changing between check
    // and use.
    void CheckIndex(std::int32_t index, const char* param = "index") const {
        if (index < 0 || static_cast<std::size_t>(index) >= _items.size())
            detail::ThrowListIndex(param);
    }

    std::vector<T> _items;
    // Mutable so const readers can lock it, and recursive so a derived method can hold it while
    // calling the base version.
    mutable std::recursive_mutex _syncRoot;
};

} // namespace Kestrov::CoreExtension
