#pragma once
// The sparse grid's storage: an open-addressing hash map from Indices2D to T with linear probing and
// backward-shift deletion (no tombstones), one slot array, so a lookup touches one cache line in the
// common case. Enumeration walks the slots in table order.

#include "engine/base/error.h"
#include "toolkit/data/spatial/indices_2d.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrov::CoreExtension::ExpandableCollection::detail {

template <class T>
class CellMap {
public:
    using Pair = std::pair<Indices2D, T>;

    std::size_t size() const noexcept { return _size; }

    const T* Find(Indices2D key) const {
        if (_size == 0)
            return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & _mask) {
            if (!_used[i])
                return nullptr;
            if (_slots[i].first == key)
                return &_slots[i].second;
        }
    }
    T* Find(Indices2D key) { return const_cast<T*>(static_cast<const CellMap&>(*this).Find(key)); }

    // Inserts or replaces, in one probe run.
    void Set(Indices2D key, const T& value) {
        if ((_size + 1) * 4 > _slots.size() * 3)
            Grow();
        std::size_t i = Home(key);
        for (; _used[i]; i = (i + 1) & _mask) {
            if (_slots[i].first == key) {
                _slots[i].second = value;
                return;
            }
        }
        _slots[i] = Pair{key, value};
        _used[i] = 1;
        ++_size;
    }

    // ArgumentError for a key already present.
    void Add(Indices2D key, const T& value) {
        if (Find(key) != nullptr)
            throw engine::ArgumentError("An item with the same key has already been added. Key: " + key.ToString());
        Insert(key, value);
    }

    bool Erase(Indices2D key) {
        if (_size == 0)
            return false;
        std::size_t i = Home(key);
        for (;; i = (i + 1) & _mask) {
            if (!_used[i])
                return false;
            if (_slots[i].first == key)
                break;
        }
        // Backward shift: pull later members of the probe run into the hole.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & _mask; _used[j]; j = (j + 1) & _mask) {
            const std::size_t home = Home(_slots[j].first);
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                _slots[hole] = std::move(_slots[j]);
                hole = j;
            }
        }
        _used[hole] = 0;
        _slots[hole] = Pair{};
        --_size;
        return true;
    }

    void Clear() {
        _slots.clear();
        _used.clear();
        _size = 0;
        _mask = 0;
    }

    template <class F>
    void ForEach(F&& visit) const {
        for (std::size_t i = 0; i < _used.size(); ++i) {
            if (_used[i])
                visit(_slots[i].first, _slots[i].second);
        }
    }

    std::vector<Pair> Pairs() const {
        std::vector<Pair> pairs;
        pairs.reserve(_size);
        ForEach([&](Indices2D key, const T& value) { pairs.emplace_back(key, value); });
        return pairs;
    }

private:
    std::size_t Home(Indices2D key) const noexcept { return std::hash<Indices2D>{}(key)&_mask; }

    void Insert(Indices2D key, const T& value) {
        // Load kept at or below 3/4 so probe runs stay short.
        if ((_size + 1) * 4 > _slots.size() * 3)
            Grow();
        std::size_t i = Home(key);
        while (_used[i])
            i = (i + 1) & _mask;
        _slots[i] = Pair{key, value};
        _used[i] = 1;
        ++_size;
    }

    void Grow() {
        const std::size_t capacity = _slots.empty() ? 16 : _slots.size() * 2;
        std::vector<Pair> old = std::move(_slots);
        std::vector<std::uint8_t> oldUsed = std::move(_used);
        _slots.assign(capacity, Pair{});
        _used.assign(capacity, 0);
        _mask = capacity - 1;
        _size = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (oldUsed[i])
                Insert(old[i].first, old[i].second);
        }
    }

    std::vector<Pair> _slots;
    std::vector<std::uint8_t> _used;
    std::size_t _size = 0;
    std::size_t _mask = 0;
};

} // namespace Kestrov::CoreExtension::ExpandableCollection::detail
