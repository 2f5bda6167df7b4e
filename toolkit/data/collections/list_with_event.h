/*
 * Wraps each list mutation in two phases: change the elements and cached count under the inherited
 * lock, then notify after this method's own lock scope ends. Base methods lock the recursive mutex
 * again inside the first phase, so elements and count change as one step for other threads. Range
 * operations edit the vector directly and check bounds or room before touching it. A caller that
 * already holds SyncRoot still holds it while callbacks run.
 */
#pragma once
// A ListExd whose mutating operations run under the list's lock, keep a cached element count
// (FastCount) and then, after the lock is released, call plain callback fields on the calling thread:
// item-added (with the added items), item-removed, list-changed, in that order. A callback that is
// not set is skipped; an operation that throws raises nothing and leaves FastCount alone.
//
// Choices:
// - The removing operations report only removals that happened: Remove of an absent item, RemoveAll
//   matching nothing and RemoveRange of 0 elements raise no callback.
// - Sorting goes through a merge sort that stays in bounds for an inconsistent comparison.
// - CountOf looks at most at the elements that exist, should FastCount be stale.

#include "toolkit/data/collections/list_exd.h"
#include "toolkit/data/collections/safe_sort.h"

#include <functional>
#include <span>

namespace Kestrov::CoreExtension {

template <class T>
class ListWithEvent : public ListExd<T> {
    using Base = ListExd<T>;

public:
    using OnListChange = std::function<void()>;
    using OnItemAdded = std::function<void(std::span<const T>)>;
    using OnItemRemoved = std::function<void()>;
    // A comparison: negative when a goes before b.
    using Comparison = std::function<std::int32_t(const T&, const T&)>;

    // The trigger helpers read these fields without locking, so assign them while no other thread
    // is mutating the list.
    OnListChange onListChanged;
    OnItemAdded onItemAdded;
    OnItemRemoved onItemRemoved;

    ListWithEvent() = default;
    // The base constructor fills the vector directly, not through this class's Add, so the cached
    // count has to be set here.
    template <std::ranges::input_range R>
    explicit ListWithEvent(R&& items) : Base(std::forward<R>(items)) {
        _fastCount = static_cast<std::int32_t>(this->_items.size());
        TriggerAddEvent(std::span<const T>(this->_items));
        TriggerOnListChanged();
    }
    explicit ListWithEvent(std::int32_t capacity) : Base(capacity) { TriggerOnListChanged(); }

    std::int32_t FastCount() const {
        std::lock_guard lock(this->_syncRoot);
        return _fastCount;
    }

    // Also repairs the cache: a derived class that edits _items directly can leave FastCount stale
    // until Count is called.
    std::int32_t Count() const override {
        std::lock_guard lock(this->_syncRoot);
        const auto count = static_cast<std::int32_t>(this->_items.size());
        if (count != _fastCount)
            _fastCount = count;
        return count;
    }

    void Add(const T& item) override {
        {
            // The outer lock spans both the append and the increment, so FastCount cannot be read
            // between them. If the base Add throws, the increment is skipped.
            std::lock_guard lock(this->_syncRoot);
            Base::Add(item);
            ++_fastCount;
        }
        const T added[1] = {item};
        TriggerAddEvent(std::span<const T>(added));
        TriggerOnListChanged();
    }

    template <std::ranges::input_range R>
    void AddRange(R&& items) {
        // The input is copied first because it may be readable only once, its length is needed for
        // the room check, and inserting a vector's own iterators into itself is not allowed.
        std::vector<T> added;
        for (auto&& item : items)
            added.push_back(item);
        {
            std::lock_guard lock(this->_syncRoot);
            CheckRoom(added.size());
            this->_items.insert(this->_items.end(), added.begin(), added.end());
            _fastCount = static_cast<std::int32_t>(this->_items.size());
        }
        // The span views the local copy, so a callback may change the list while reading it, but
        // must not keep the span after returning. An empty input still raises both callbacks, with
        // an empty span.
        TriggerAddEvent(std::span<const T>(added));
        TriggerOnListChanged();
    }

    void Insert(std::int32_t index, const T& item) override {
        {
            std::lock_guard lock(this->_syncRoot);
            Base::Insert(index, item);
            ++_fastCount;
        }
        // Insertion raises list-changed only, not item-added; InsertRange does the same.
        TriggerOnListChanged();
    }

    template <std::ranges::input_range R>
    void InsertRange(std::int32_t index, R&& items) {
        std::vector<T> added;
        for (auto&& item : items)
            added.push_back(item);
        {
            std::lock_guard lock(this->_syncRoot);
            // The size itself is a valid position and appends the items. Both checks precede the
            // insertion, so a refused call leaves the list as it was.
            if (index < 0 || static_cast<std::size_t>(index) > this->_items.size())
                detail::ThrowListIndex();
            CheckRoom(added.size());
            this->_items.insert(this->_items.begin() + index, added.begin(), added.end());
            _fastCount = static_cast<std::int32_t>(this->_items.size());
        }
        TriggerOnListChanged();
    }

    bool Remove(const T& item) override {
        bool removed = false;
        {
            std::lock_guard lock(this->_syncRoot);
            // At most one element goes, so the count drops by one or not at all.
            removed = Base::Remove(item);
            if (removed)
                --_fastCount;
        }
        if (removed) {
            TriggerRemoveEvent();
            TriggerOnListChanged();
        }
        return removed;
    }

    std::int32_t RemoveAll(const std::function<bool(const T&)>& match) {
        if (!match)
            throw engine::ArgumentNullError("match");
        std::int32_t removed = 0;
        {
            std::lock_guard lock(this->_syncRoot);
            // Survivors are collected separately and moved in only after every element has been
            // tested, so a predicate that throws leaves the list and count unchanged. For 1, 2, 3,
            // 4 and an even test, kept becomes 1, 3 and the count falls from 4 to 2. The predicate
            // runs under the lock and must not modify this list.
            std::vector<T> kept;
            kept.reserve(this->_items.size());
            for (const T& item : this->_items) {
                if (match(item))
                    ++removed;
                else
                    kept.push_back(item);
            }
            this->_items = std::move(kept);
            _fastCount -= removed;
        }
        // One pair of callbacks covers the whole batch, however many elements went.
        if (removed > 0) {
            TriggerRemoveEvent();
            TriggerOnListChanged();
        }
        return removed;
    }

    void RemoveAt(std::int32_t index) override {
        {
            std::lock_guard lock(this->_syncRoot);
            // Throws on a bad index before the count is touched.
            Base::RemoveAt(index);
            --_fastCount;
        }
        TriggerRemoveEvent();
        TriggerOnListChanged();
    }

    void RemoveRange(std::int32_t index, std::int32_t count) {
        {
            std::lock_guard lock(this->_syncRoot);
            CheckRange(index, count);
            this->_items.erase(this->_items.begin() + index, this->_items.begin() + index + count);
            _fastCount -= count;
        }
        if (count > 0) {
            TriggerRemoveEvent();
            TriggerOnListChanged();
        }
    }

    void Clear() override {
        {
            std::lock_guard lock(this->_syncRoot);
            Base::Clear();
            _fastCount = 0;
        }
        // Raised even when the list was already empty; item-removed is not raised for a clear.
        TriggerOnListChanged();
    }

    void Reverse() {
        {
            std::lock_guard lock(this->_syncRoot);
            std::reverse(this->_items.begin(), this->_items.end());
        }
        TriggerOnListChanged();
    }
    void Reverse(std::int32_t index, std::int32_t count) {
        {
            std::lock_guard lock(this->_syncRoot);
            CheckRange(index, count);
            // With 1, 2, 3, 4, 5, index 1 and count 3, the result is 1, 4, 3, 2, 5.
            std::reverse(this->_items.begin() + index, this->_items.begin() + index + count);
        }
        TriggerOnListChanged();
    }

    // Default order: operator<.
    void Sort() {
        // Builds a three-way result from operator< alone: 2 against 5 gives -1, 5 against 2 gives
        // 1, and elements that are not less either way give 0.
        Sort(0, Count(), [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); });
    }
    void Sort(const Comparison& comparison) {
        // An empty comparison is an error here, whereas the overload taking a range treats it as a
        // request for the default order.
        if (!comparison)
            throw engine::ArgumentNullError("comparison");
        Sort(0, Count(), comparison);
    }
    void Sort(std::int32_t index, std::int32_t count, const Comparison& comparer) {
        {
            // The comparer runs while the lock is held and must not change this list, since the
            // sort is working on its vector.
            std::lock_guard lock(this->_syncRoot);
            CheckRange(index, count);
            if (comparer)
                detail::SafeSort(this->_items, static_cast<std::size_t>(index), static_cast<std::size_t>(count),
                                 comparer);
            else
                detail::SafeSort(this->_items, static_cast<std::size_t>(index), static_cast<std::size_t>(count),
                                 [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); });
        }
        TriggerOnListChanged();
    }

    std::int32_t CountOf(const std::function<bool(const T&)>& match) const {
        if (!match)
            throw engine::ArgumentNullError("match");
        std::lock_guard lock(this->_syncRoot);
        // A negative count is raised to 0 before the cast, which would otherwise make it a huge
        // size. With a cached 5 and 3 elements the limit is 3; with a cached 2 it is 2.
        const std::size_t limit = std::min(static_cast<std::size_t>(std::max(_fastCount, 0)), this->_items.size());
        std::int32_t count = 0;
        for (std::size_t i = 0; i < limit; ++i) {
            if (match(this->_items[i]))
                ++count;
        }
        return count;
    }

private:
    // Call with the lock held, so the range stays valid until it is used.
    void CheckRange(std::int32_t index, std::int32_t count) const {
        if (index < 0)
            detail::ThrowListIndex("index");
        if (count < 0)
            detail::ThrowListIndex("count");
        // Two non-negative int32 values cannot wrap when added as size_t. For 5 elements, index 3
        // with count 2 passes, since 5 is not above 5, and count 3 throws. Index 5 with count 0 is
        // a valid empty range.
        if (static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > this->_items.size())
            throw engine::ArgumentError("Offset and length were out of bounds for the array or count is greater "
                                        "than the number of elements from index to the end of the source collection.");
    }
    // Compares against the remaining room instead of adding, so the test itself cannot wrap. At
    // 2147483640 elements the room is 7, and adding 10 throws.
    void CheckRoom(std::size_t adding) const {
        if (adding > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - this->_items.size())
            throw engine::OverflowError();
    }
    // Called after the method's own lock scope, so a callback can use the list and another thread
    // is not blocked by that scope.
    void TriggerOnListChanged() const {
        if (onListChanged)
            onListChanged();
    }
    void TriggerRemoveEvent() const {
        if (onItemRemoved)
            onItemRemoved();
    }
    void TriggerAddEvent(std::span<const T> items) const {
        if (onItemAdded)
            onItemAdded(items);
    }

    // Guarded by the inherited mutex, and mutable because Count is const yet may refresh it. New
    // mutators must update it in the same lock scope as the elements.
    mutable std::int32_t _fastCount = 0;
};

} // namespace Kestrov::CoreExtension
