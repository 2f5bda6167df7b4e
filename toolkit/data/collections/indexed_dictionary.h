#pragma once
// A DictionaryWithEvent that also keeps its keys in the order they were added, so that entries can be
// reached by position and keys searched by predicate. Keys written through Set or TryAdd are not in
// the key order. Positions outside the key list throw ArgumentOutOfRangeError("index").

#include "toolkit/data/collections/dictionary_with_event.h"
#include "toolkit/data/collections/list_with_event.h"

#include <vector>

namespace Kestrov::CoreExtension {

template <class K, class V, class Hash = std::hash<K>>
class IndexedDictionary : public DictionaryWithEvent<K, V, Hash> {
    using Base = DictionaryWithEvent<K, V, Hash>;

public:
    using Match = std::function<bool(const K&)>;

    void Add(const K& key, const V& value) override {
        Base::Add(key, value); // a duplicate throws before the key order changes
        _listKey.Add(key);
    }
    void Remove(const K& key) override {
        _listKey.Remove(key);
        Base::Remove(key);
    }
    void Clear() override {
        Base::Clear();
        _listKey.Clear();
    }

    void RemoveAll(const Match& match) {
        for (const K& key : FindAllKey(match))
            Remove(key);
    }

    std::int32_t FastCount() const { return _listKey.FastCount(); }
    bool ContainIndex(std::int32_t index) const { return index >= 0 && index < FastCount(); }
    K GetKeyAt(std::int32_t index) const { return _listKey[index]; }
    const V& GetValueAt(std::int32_t index) const { return this->At(_listKey[index]); }
    void SetValueAt(std::int32_t index, V value) { this->Set(_listKey[index], std::move(value)); }
    std::int32_t KeyIndexOf(const K& key) const { return _listKey.IndexOf(key); }

    std::int32_t FindKeyIndex(const Match& match) const {
        CheckMatch(match);
        const std::vector<K> keys = _listKey.Items();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (match(keys[i]))
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    K FindKey(const Match& match) const {
        const std::int32_t index = FindKeyIndex(match);
        return index < 0 ? K{} : _listKey[index];
    }
    std::vector<K> FindAllKey(const Match& match) const {
        CheckMatch(match);
        std::vector<K> found;
        for (const K& key : _listKey.Items()) {
            if (match(key))
                found.push_back(key);
        }
        return found;
    }

    // Removes every null key (see null_key.h) from the key order.
    void CleanUp() {
        std::int32_t i = 0;
        while (i < _listKey.Count()) {
            const K key = _listKey[i];
            if (!detail::IsNullKey(key)) {
                ++i;
                continue;
            }
            try {
                Remove(key);
            } catch (const engine::Error&) {
                // The dictionary part refuses a null key after the key list has dropped it.
            }
        }
    }

private:
    static void CheckMatch(const Match& match) {
        if (!match)
            throw engine::ArgumentNullError("match");
    }

    ListWithEvent<K> _listKey;
};

} // namespace Kestrov::CoreExtension
