/*
 * Keeps the last value per key in a vector, with dataIndex mapping each key to its position, and
 * passes new values to the member binders. StoreData and PullData hold the recursive syncRoot and
 * switch _canStore off while they call out to binders. The member list is read under the binders'
 * registry lock, taken after syncRoot.
 */
#include "toolkit/binding/global_data_base.h"

#include "toolkit/binding/boxed_value.h"
#include "toolkit/binding/data_binder.h"

#include <algorithm>

namespace Kestrov::Utilities {

namespace {

// Restores the guard also when a member's callback fails.
struct StoringScope {
    explicit StoringScope(GlobalDataBase& store) : _store(store) { _store.SetCanStore(false); }
    ~StoringScope() { _store.SetCanStore(true); }
    StoringScope(const StoringScope&) = delete;
    StoringScope& operator=(const StoringScope&) = delete;

private:
    GlobalDataBase& _store;
};

// Passed in place of a null box, so that a binder gets a reference to a default Value and no null
// pointer is dereferenced.
const engine::Value kNull;

} // namespace

bool GlobalDataBase::CanStore() {
    std::lock_guard lock(syncRoot);
    return _canStore;
}

void GlobalDataBase::SetCanStore(bool value) {
    std::lock_guard lock(syncRoot);
    _canStore = value;
}

bool GlobalDataBase::StoreData(std::int32_t key, BoxedObject data) {
    std::lock_guard lock(syncRoot);
    // A store made from a member's callback on this thread passes the recursive lock and stops
    // here, while other threads wait for the lock.
    if (!_canStore)
        return false;
    StoringScope storing(*this);
    BoxedObject previous;
    const auto found = dataIndex.find(key);
    if (found == dataIndex.end()) {
        // The size is read before the append, so it is the new pair's position: with two keys
        // held, the third gets 2.
        dataIndex.emplace(key, dictData.size());
        dictData.emplace_back(key, data);
    } else {
        previous = std::exchange(dictData[found->second].second, data);
    }
    // Compares box pointers, not contents: two separate boxes that both hold 5 still notify. For a
    // new key previous is null, so a first store notifies.
    if (data != nullptr && data == previous && detail::IsValueKind(*data))
        return false;
    const engine::Value& value = data != nullptr ? *data : kNull;
    for (const engine::Ref<DataBinder>& member : Members()) {
        if (member.IsAlive())
            member->GlobalDatabase_OnDataChanged(key, value);
    }
    return true;
}

void GlobalDataBase::PullData(DataBinder& binder) {
    std::lock_guard lock(syncRoot);
    StoringScope storing(*this);
    // Keys stored during the replay cannot appear (storing is off), so the list stays as it is.
    const std::vector<std::pair<std::int32_t, BoxedObject>> snapshot = dictData;
    const engine::Ref<DataBinder> target(&binder);
    for (const auto& [key, data] : snapshot) {
        // Setting one value may destroy the binder, so it is tested again before each one.
        if (!target.IsAlive())
            break;
        binder.SetDataNoStoreGlobal(key, data != nullptr ? *data : kNull, true);
    }
}

BoxedObject GlobalDataBase::Data(std::int32_t key, bool* found) {
    std::lock_guard lock(syncRoot);
    const auto at = dataIndex.find(key);
    if (found != nullptr)
        *found = at != dataIndex.end();
    return at == dataIndex.end() ? nullptr : dictData[at->second].second;
}

std::vector<engine::Ref<DataBinder>> GlobalDataBase::Members() const {
    std::lock_guard lock(DataBinder::RegistryLock());
    return listBinder;
}

bool GlobalDataBase::AddMember(const engine::Ref<DataBinder>& binder) {
    // Destroyed members (joined while disabled, never enabled again) go here at the latest.
    std::erase_if(listBinder, [](const engine::Ref<DataBinder>& member) { return !member.IsAlive(); });
    if (std::find(listBinder.begin(), listBinder.end(), binder) != listBinder.end())
        return false;
    listBinder.push_back(binder);
    return true;
}

void GlobalDataBase::RemoveMember(const DataBinder& binder) {
    std::erase_if(listBinder, [&](const engine::Ref<DataBinder>& member) {
        return !member.IsAlive() || member.TryGet() == &binder;
    });
}

} // namespace Kestrov::Utilities
