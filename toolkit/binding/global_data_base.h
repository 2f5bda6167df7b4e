#pragma once
// DataBinder::GlobalDataBase: the store that the binders naming one global entry share. It keeps the
// last value stored under each key (keys are never removed) and hands every new value to all members,
// in the order they joined, under its own lock.
//
// Choices:
// - Values are held as shared boxes (BoxedObject), so "the very same object" can be told: storing the
//   box already held under a key, when it holds a value kind, notifies no one. A null box (or one
//   holding none) is the managed null, a reference.
// - The members' callbacks are the members themselves (GlobalDatabase_OnDataChanged of each); a member
//   that has been destroyed is skipped and dropped, so the store never calls a destroyed binder.
// - Notification and replay walk a snapshot of the members, taken under the registry lock (the store's
//   lock is already held: the documented order).

#include "engine/base/value.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kestrov::Utilities {

class DataBinder;

using BoxedObject = std::shared_ptr<const engine::Value>;

class GlobalDataBase {
public:
    explicit GlobalDataBase(std::int32_t key) noexcept : entryKey(key) {}
    virtual ~GlobalDataBase() = default;
    GlobalDataBase(const GlobalDataBase&) = delete;
    GlobalDataBase& operator=(const GlobalDataBase&) = delete;

    std::int32_t EntryKey() const noexcept { return entryKey; }
    bool CanStore();
    void SetCanStore(bool value);

    // Stores and notifies; false when it did not notify (a re-entrant store, or the same boxed value).
    virtual bool StoreData(std::int32_t key, BoxedObject data);
    // Replays every held value, in the order the keys were first stored, into that binder only.
    virtual void PullData(DataBinder& binder);

    // The held value of a key (null when none, or when the value is null); `found` tells them apart.
    BoxedObject Data(std::int32_t key, bool* found = nullptr);
    std::vector<engine::Ref<DataBinder>> Members() const;

private:
    friend class DataBinder;
    // Under the registry lock.
    bool AddMember(const engine::Ref<DataBinder>& binder);
    void RemoveMember(const DataBinder& binder);
    bool HasMembers() const noexcept { return !listBinder.empty(); }

    std::int32_t entryKey;
    std::vector<std::pair<std::int32_t, BoxedObject>> dictData; // first-stored order
    std::unordered_map<std::int32_t, std::size_t> dataIndex;
    std::vector<engine::Ref<DataBinder>> listBinder; // join order
    bool _canStore = true;
    std::recursive_mutex syncRoot;
};

} // namespace Kestrov::Utilities
