/*
 * Routes a value set by key to a slot, the binder's global store and its filters. Typed sets reach
 * the store and filters even when no slot has the key, while generic and object sets stop unless a
 * slot changed. Enabling runs Init, which registers the binder, indexes its slots by hash, joins
 * the store named by its entry text and pulls that store's data; disabling undoes the
 * registration. The binder registry and the stores live in one static record under a recursive
 * lock, and stores are shared pointers so they can be used after that lock is released.
 */
#include "toolkit/binding/data_binder.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/data_binder_filter_base.h"

#include <algorithm>
#include <map>
#include <memory>

namespace Kestrov::Utilities {

namespace {

// RebuildDatabase fills in a class label, the slot's key text and its hash, in that order.
constexpr const char* kDuplicateKey =
    "[{0}] Detected data key duplication: Key {1} (hash {2}). The older value will be discarded...";

struct Statics {
    std::map<std::uint32_t, engine::Ref<DataBinder>> dictDataBinder; // by scene object id
    // By entry key. Shared ownership lets a caller copy the pointer under the lock, release the
    // lock and still use the store if its last member leaves meanwhile.
    std::map<std::int32_t, std::shared_ptr<GlobalDataBase>> dictGlobalDataBinder;
    // Recursive because Register and DeRegister hold it while calling the global entry functions,
    // which lock it again, and while raising events whose listeners may come back in.
    std::recursive_mutex syncRootStatic;
};

Statics& TheStatics() {
    static Statics statics;
    // A static initialiser runs once, so the reset callback is added on first use and not on later
    // calls. The callback empties both maps but leaves the event listeners alone.
    static const bool resetAdded = [] {
        engine::StaticResets::Add("Kestrov.DataBinder", [] {
            std::lock_guard lock(statics.syncRootStatic);
            statics.dictDataBinder.clear();
            statics.dictGlobalDataBinder.clear();
        });
        return true;
    }();
    (void)resetAdded;
    return statics;
}

} // namespace

std::recursive_mutex& DataBinder::RegistryLock() {
    return TheStatics().syncRootStatic;
}

DataBinder::DataBinder() = default;
DataBinder::~DataBinder() = default;

void DataBinder::Reflect(engine::TypeBuilder<DataBinder>& type) {
    type.Base<engine::Behaviour>()
        .Field("_globalDataBaseEntry", &DataBinder::_globalDataBaseEntry)
        .Field("_invokeToString", &DataBinder::_invokeToString)
        .Attr(engine::Tooltip{"Should we invoke data.ToString() method?"})
        .Field("listData", &DataBinder::listData);
}

// The result points into listData, so it is good only until the list is resized or replaced. Look
// the slot up again after running code that could do that.
DataBinder::Data* DataBinder::FindSlot(std::int32_t key) {
    const auto found = dictDataIndex.find(key);
    // ListData() lets callers resize the list without updating the index. If a key maps to
    // position 3 and the list has shrunk to 2 slots, this gives null instead of reading past the
    // end.
    if (found == dictDataIndex.end() || found->second >= listData.size())
        return nullptr;
    return &listData[found->second];
}

// --- typed road ---

void DataBinder::TypedSet(std::int32_t key, const engine::Value& boxed, const std::function<bool(Data&)>& slotSet,
                          const std::function<std::optional<std::string>()>& echo) {
    // A key without a slot skips just this block; the store and the filters below still get the
    // value. The result of slotSet is ignored, so they also get a value equal to the one already
    // in the slot.
    if (Data* slot = FindSlot(key)) {
        slotSet(*slot);
        if (_invokeToString && echo) {
            // The text is made after the slot's own set, so it reflects what listeners did to a
            // referenced object, such as renaming it. No text means no echo.
            if (const std::optional<std::string> text = echo()) {
                // Listeners run by the first set may have rebuilt the slots, which would leave the
                // earlier pointer dangling.
                if ((slot = FindSlot(key)) != nullptr)
                    slot->SetData(*text);
            }
        }
    }
    StoreOnGlobalDataBase(key, boxed);
    SetValueToFilter(key, boxed);
}

// A null pointer is the missing text and is boxed as none. No echo is passed, since the value is
// already text and a second set would repeat the first.
void DataBinder::SetText(std::int32_t key, const std::string* value) {
    TypedSet(
        key, value == nullptr ? engine::Value() : engine::Value(*value),
        [value](Data& slot) { return slot.SetData(value); }, nullptr);
}

void DataBinder::SetData(std::int32_t key, const char* value) {
    if (value == nullptr) {
        SetText(key, nullptr);
    } else {
        const std::string text(value);
        SetText(key, &text);
    }
}

namespace {
// Captures the value by copy and converts it when called, so no text is built when the echo is off
// or the key has no slot.
template <class T>
std::function<std::optional<std::string>()> TextForm(T value) {
    return [value] { return engine::Value(value).ToString(); };
}
} // namespace

void DataBinder::SetData(std::int32_t key, char16_t value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
void DataBinder::SetData(std::int32_t key, std::uint8_t value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
void DataBinder::SetData(std::int32_t key, std::int32_t value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
void DataBinder::SetData(std::int32_t key, float value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
void DataBinder::SetData(std::int32_t key, double value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
void DataBinder::SetData(std::int32_t key, bool value) {
    TypedSet(
        key, engine::Value(value), [value](Data& slot) { return slot.SetData(value); }, TextForm(value));
}
// Both lambdas hold the caller's reference by address, which is sound because TypedSet runs them
// before it returns and keeps neither. The echo is the object's name; an unset or destroyed object
// gives none, as its name can't be read.
void DataBinder::SetData(std::int32_t key, const engine::Ref<engine::Object>& value) {
    TypedSet(
        key, detail::Box(value), [&value](Data& slot) { return slot.SetData(value); },
        [&value]() -> std::optional<std::string> {
            if (!value.IsAlive())
                return std::nullopt;
            return value->name();
        });
}

// --- object road ---

void DataBinder::SetData(std::int32_t key, const engine::Value& value, bool tryInterpret) {
    // The filters have already had the value by now, inside GenericSet. That is the reverse of the
    // typed road, which stores first and filters second.
    if (SetDataNoStoreGlobal(key, value, tryInterpret))
        StoreOnGlobalDataBase(key, value);
}

bool DataBinder::SetDataNoStoreGlobal(std::int32_t key, const engine::Value& value, bool tryInterpret) {
    return GenericSet(key, value, [&](Data& slot) { return slot.SetData(value, tryInterpret); });
}

// Does nothing for a binder without an entry, because SetGlobalData refuses key 0. The value is
// copied into a new box, so later changes to the caller's variable don't show in the store.
void DataBinder::StoreOnGlobalDataBase(std::int32_t key, const engine::Value& value) {
    SetGlobalData(GlobalDBEntryKey(), key, std::make_shared<const engine::Value>(value));
}

// --- filters ---

void DataBinder::SetValueToFilter(std::int32_t key, const engine::Value& value) {
    if (listFilters.empty())
        return;
    // A filter's SetData may register or deregister filters, which would invalidate iterators into
    // the live list.
    const std::vector<engine::Ref<DataBinderFilterBase>> snapshot = listFilters;
    bool metDestroyed = false;
    for (const engine::Ref<DataBinderFilterBase>& filter : snapshot) {
        if (!filter.IsAlive()) {
            metDestroyed = true;
            continue;
        }
        // The copy still holds filters removed earlier in this pass, so membership is checked
        // again in the live list just before delivery.
        if (std::find(listFilters.begin(), listFilters.end(), filter) == listFilters.end())
            continue;
        filter->SetData(key, value);
    }
    // Removal waits until the loop is over, and the list is scanned for destroyed filters only if
    // one was met.
    if (metDestroyed)
        CleanUpFilter();
}

void DataBinder::RegisterFilter(const engine::Ref<DataBinderFilterBase>& filter) {
    if (!filter.IsSet())
        return;
    // Registering twice has no effect, so a filter gets each value once. Filters are served in the
    // order they were registered.
    if (std::find(listFilters.begin(), listFilters.end(), filter) == listFilters.end())
        listFilters.push_back(filter);
}

void DataBinder::DeregisterFilter(const engine::Ref<DataBinderFilterBase>& filter) {
    const auto found = std::find(listFilters.begin(), listFilters.end(), filter);
    if (found != listFilters.end())
        listFilters.erase(found);
}

engine::Ref<DataBinderFilterBase> DataBinder::FindFilter(const FilterMatch& match) {
    if (!match)
        return {};
    engine::Ref<DataBinderFilterBase> result;
    bool metDestroyed = false;
    // Walks a copy because the match is caller code and may change the filter list. The first
    // match ends the walk, so destroyed filters after it go unnoticed until a later pass.
    for (const engine::Ref<DataBinderFilterBase>& filter : std::vector(listFilters)) {
        if (!filter.IsAlive()) {
            metDestroyed = true;
            continue;
        }
        if (match(*filter)) {
            result = filter;
            break;
        }
    }
    if (metDestroyed)
        CleanUpFilter();
    return result;
}

engine::Ref<DataBinderFilterBase> DataBinder::GetFilter(const engine::TypeInfo& type) {
    return FindFilter([&type](DataBinderFilterBase& filter) {
        // typeid on the reference gives the filter's run-time class, not the base class. A filter
        // whose class isn't registered can't match, even if it derives from the requested type in
        // C++.
        const engine::TypeInfo* own = engine::TypeRegistry::Global().Find(std::type_index(typeid(filter)));
        return own != nullptr && own->IsA(type);
    });
}

std::vector<engine::Ref<DataBinderFilterBase>>
DataBinder::FindFilters(const FilterMatch& match, std::vector<engine::Ref<DataBinderFilterBase>>* output) {
    // Starts from what the caller's list already holds, so matches are appended: two entries in
    // and three matches give five. With an empty match, the list comes back as it was and is not
    // written to.
    std::vector<engine::Ref<DataBinderFilterBase>> result =
        output != nullptr ? *output : std::vector<engine::Ref<DataBinderFilterBase>>();
    if (!match)
        return result;
    bool metDestroyed = false;
    for (const engine::Ref<DataBinderFilterBase>& filter : std::vector(listFilters)) {
        if (!filter.IsAlive()) {
            metDestroyed = true;
            continue;
        }
        if (match(*filter))
            result.push_back(filter);
    }
    if (metDestroyed)
        CleanUpFilter();
    if (output != nullptr)
        *output = result;
    return result;
}

// Works in two passes because DeregisterFilter erases from listFilters, which must not happen
// while that list is being walked. The buffer is emptied at both ends so that it keeps no
// references between calls.
void DataBinder::CleanUpFilter() {
    buffer_Filters.clear();
    for (const engine::Ref<DataBinderFilterBase>& filter : listFilters) {
        if (!filter.IsAlive())
            buffer_Filters.push_back(filter);
    }
    for (const engine::Ref<DataBinderFilterBase>& dead : buffer_Filters)
        DeregisterFilter(dead);
    buffer_Filters.clear();
}

// --- registry ---

engine::Ref<DataBinder> DataBinder::GetDataBinder(const engine::Ref<engine::SceneObject>& sceneObject) {
    if (!sceneObject.IsSet())
        return {};
    Statics& statics = TheStatics();
    // The id is read from the reference, not through the object, so a scene object that is set but
    // already destroyed can still be looked up.
    const auto found = statics.dictDataBinder.find(sceneObject.InstanceId());
    return found == statics.dictDataBinder.end() ? engine::Ref<DataBinder>() : found->second;
}

engine::Ref<DataBinder> DataBinder::GetDataBinder(const engine::Ref<engine::Object>& object) {
    if (!object.IsAlive())
        return {};
    if (const auto sceneObject = object.As<engine::SceneObject>())
        return GetDataBinder(sceneObject);
    // Tested before the component case so that a binder is returned as itself, even when it isn't
    // in the registry, as when it is disabled.
    if (const auto binder = object.As<DataBinder>())
        return binder;
    if (const auto component = object.As<engine::Component>()) {
        return GetDataBinder(engine::Ref<engine::SceneObject>(component->sceneObject()));
    }
    return {};
}

engine::Ref<DataBinder> DataBinder::FindDataBinder(const BinderMatch& match) {
    if (!match)
        return {};
    // The references are copied out first because the match may enable or disable binders, and
    // that changes the map. The live binder with the lowest scene object id that matches is
    // returned.
    std::vector<engine::Ref<DataBinder>> binders;
    for (const auto& [id, binder] : TheStatics().dictDataBinder)
        binders.push_back(binder);
    for (const engine::Ref<DataBinder>& binder : binders) {
        if (binder.IsAlive() && match(*binder))
            return binder;
    }
    return {};
}

std::vector<engine::Ref<DataBinder>> DataBinder::FindDataBinders(const BinderMatch& match,
                                                                 std::vector<engine::Ref<DataBinder>>* output) {
    // As in FindFilters, results are added after the caller's existing entries, and the list is
    // written back at the end.
    std::vector<engine::Ref<DataBinder>> result = output != nullptr ? *output : std::vector<engine::Ref<DataBinder>>();
    if (match) {
        std::vector<engine::Ref<DataBinder>> binders;
        for (const auto& [id, binder] : TheStatics().dictDataBinder)
            binders.push_back(binder);
        for (const engine::Ref<DataBinder>& binder : binders) {
            if (binder.IsAlive() && match(*binder))
                result.push_back(binder);
        }
    }
    if (output != nullptr)
        *output = result;
    return result;
}

void DataBinder::InvokeBinderEvent(OnDataBinderEvent& event, const engine::Ref<DataBinder>& binder) {
    event.Invoke(binder);
}

void DataBinder::Register(const engine::Ref<DataBinder>& binder) {
    Statics& statics = TheStatics();
    std::lock_guard lock(statics.syncRootStatic);
    if (!binder.IsAlive())
        return;
    const std::uint32_t id = binder->sceneObject().GetInstanceId();
    // The first binder registered for a scene object keeps the place; a repeated call neither
    // joins a store again nor raises the event.
    if (statics.dictDataBinder.contains(id))
        return;
    statics.dictDataBinder.emplace(id, binder);
    // On a first enable the key is still 0 and this does nothing. On a later enable the key from
    // before is still set, so the binder rejoins its store here, before listeners hear that it is
    // enabled.
    RegisterGlobalEntry(binder->GlobalDBEntryKey(), binder);
    InvokeBinderEvent(OnDataBinderEnabled, binder);
}

void DataBinder::DeRegister(const engine::Ref<DataBinder>& binder) {
    Statics& statics = TheStatics();
    std::lock_guard lock(statics.syncRootStatic);
    if (!binder.IsAlive())
        return;
    statics.dictDataBinder.erase(binder->sceneObject().GetInstanceId());
    // The binder leaves its store but keeps its entry key, which the next Register uses to join
    // again.
    DeRegisterGlobalEntry(binder->GlobalDBEntryKey(), binder);
    InvokeBinderEvent(OnDataBinderDisabled, binder);
}

void DataBinder::Register() {
    Register(engine::Ref<DataBinder>(this));
}
void DataBinder::Deregister() {
    DeRegister(engine::Ref<DataBinder>(this));
}

// --- stores ---

GlobalDataBase* DataBinder::GetGlobalEntry(std::int32_t entryKey) {
    Statics& statics = TheStatics();
    std::lock_guard lock(statics.syncRootStatic);
    const auto found = statics.dictGlobalDataBinder.find(entryKey);
    return found == statics.dictGlobalDataBinder.end() ? nullptr : found->second.get();
}

void DataBinder::RegisterGlobalEntry(std::int32_t entryKey, const engine::Ref<DataBinder>& binder) {
    Statics& statics = TheStatics();
    std::lock_guard lock(statics.syncRootStatic);
    // Key 0 means that the binder has no global store.
    if (entryKey == 0 || !binder.IsAlive())
        return;
    // Indexing inserts an empty pointer for a new key, which is how the first member of an entry
    // is recognised and its store created.
    std::shared_ptr<GlobalDataBase>& store = statics.dictGlobalDataBinder[entryKey];
    if (store == nullptr)
        store = std::make_shared<GlobalDataBase>(entryKey);
    store->AddMember(binder);
    InvokeBinderEvent(OnDataBinderChangedGlobalKey, binder);
}

void DataBinder::DeRegisterGlobalEntry(std::int32_t entryKey, const engine::Ref<DataBinder>& binder) {
    Statics& statics = TheStatics();
    std::lock_guard lock(statics.syncRootStatic);
    if (entryKey == 0 || !binder.IsAlive())
        return;
    const auto found = statics.dictGlobalDataBinder.find(entryKey);
    if (found == statics.dictGlobalDataBinder.end())
        return;
    // Keep the store alive while its last notification or replay may still run.
    const std::shared_ptr<GlobalDataBase> store = found->second;
    store->RemoveMember(*binder);
    // A store lasts as long as it has members. With two binders on an entry, the first to leave
    // keeps it; the second removes it, and a binder joining later starts with a new store.
    if (!store->HasMembers())
        statics.dictGlobalDataBinder.erase(found);
    InvokeBinderEvent(OnDataBinderChangedGlobalKey, binder);
}

bool DataBinder::SetGlobalData(std::int32_t entryKey, std::int32_t key, BoxedObject data) {
    if (entryKey == 0)
        return false;
    // The lock covers the lookup alone. StoreData runs after this function has released it, with
    // the copied pointer keeping the store alive.
    std::shared_ptr<GlobalDataBase> store;
    {
        Statics& statics = TheStatics();
        std::lock_guard lock(statics.syncRootStatic);
        const auto found = statics.dictGlobalDataBinder.find(entryKey);
        if (found == statics.dictGlobalDataBinder.end())
            return false;
        store = found->second;
    }
    return store->StoreData(key, std::move(data));
}

bool DataBinder::SetGlobalData(std::int32_t entryKey, std::int32_t key, const engine::Value& data) {
    return SetGlobalData(entryKey, key, std::make_shared<const engine::Value>(data));
}
bool DataBinder::SetGlobalData(std::string_view entry, std::int32_t key, const engine::Value& data) {
    return SetGlobalData(StringHashPair::Hash(entry), key, data);
}
bool DataBinder::SetGlobalData(std::int32_t entryKey, std::string_view key, const engine::Value& data) {
    return SetGlobalData(entryKey, StringHashPair::Hash(key), data);
}
bool DataBinder::SetGlobalData(std::string_view entry, std::string_view key, const engine::Value& data) {
    return SetGlobalData(StringHashPair::Hash(entry), StringHashPair::Hash(key), data);
}

// --- per binder ---

std::int32_t DataBinder::GlobalDBEntryKey() const {
    std::lock_guard lock(syncRoot);
    return _globalDBEntryKey;
}

void DataBinder::SetGlobalDBEntryKey(std::int32_t key) {
    std::lock_guard lock(syncRoot);
    _globalDBEntryKey = key;
}

void DataBinder::SetGlobalDataBaseEntry(const std::string& value) {
    // Compares with the text last applied, not the serialised _globalDataBaseEntry. Loading or
    // editing can change the serialised field directly, and passing it back in here is how that
    // change takes effect.
    if (value == globalDataBaseEntry)
        return;
    const engine::Ref<DataBinder> self(this);
    _globalDataBaseEntry = value;
    // Must come before the key changes, since the old key finds the store to leave. Going from "A"
    // to "B" leaves A's store, takes B's hash as the key and joins B's store, raising the
    // key-changed event for both steps if the binder was in A's store.
    DeRegisterGlobalEntry(GlobalDBEntryKey(), self);
    globalDataBaseEntry = value;
    SetGlobalDBEntryKey(StringHashPair::Hash(value));
    RegisterGlobalEntry(GlobalDBEntryKey(), self);
}

void DataBinder::Init() {
    if (inited)
        return;
    // Set before the work starts, because Register raises events and a listener that sets data
    // would otherwise enter Init again through GenericSet.
    inited = true;
    Register();
    // The index has to exist before the pull below, as GlobalDatabase_OnDataChanged drops keys
    // that aren't in it.
    RebuildDatabase();
    // Returns at once on a re-enable with an unchanged entry, because Register has already
    // rejoined the store.
    SetGlobalDataBaseEntry(_globalDataBaseEntry);
    PullDataFromGlobalDataBase();
}

void DataBinder::RebuildDatabase() {
    dictDataIndex.clear();
    for (std::size_t i = 0; i < listData.size(); ++i) {
        Data& slot = listData[i];
        const std::int32_t hash = slot.BindingHash();
        if (dictDataIndex.contains(hash)) {
            engine::Log::Warning(
                engine::FormatWith(engine::Culture::Invariant(), kDuplicateKey, "DataBinder", slot.BindingKey(), hash),
                *this);
        }
        // The later slot wins. If slots 0 and 2 share a hash, the key reaches slot 2; slot 0 stays
        // in listData but can't be reached by key.
        dictDataIndex[hash] = i;
    }
}

void DataBinder::PullDataFromGlobalDataBase() {
    const std::int32_t entryKey = GlobalDBEntryKey();
    if (entryKey == 0)
        return;
    // Same pattern as SetGlobalData: find the store under the lock, then use it through the copied
    // pointer once the lock is released.
    std::shared_ptr<GlobalDataBase> store;
    {
        Statics& statics = TheStatics();
        std::lock_guard lock(statics.syncRootStatic);
        const auto found = statics.dictGlobalDataBinder.find(entryKey);
        if (found == statics.dictGlobalDataBinder.end())
            return;
        store = found->second;
    }
    store->PullData(*this);
}

void DataBinder::GlobalDatabase_OnDataChanged(std::int32_t key, const engine::Value& data) {
    // Unknown keys are dropped here, before GenericSet could start its lazy Init. The value goes
    // through the form that doesn't store, so data coming from the store isn't written back to it.
    if (dictDataIndex.contains(key))
        SetDataNoStoreGlobal(key, data, true);
}

// --- engine callbacks ---

void DataBinder::OnEnable() {
    Init();
}

void DataBinder::OnDisable() {
    Deregister();
    // Lets the next enable run Init in full, including a fresh pull of values stored while the
    // binder was disabled.
    inited = false;
}

void DataBinder::OnAfterDeserialize() {
    // Loading replaces the slots, so the old positions no longer hold. The hook runs afterwards
    // and can already find slots by key.
    RebuildDatabase();
    OnAfterDeserializeEvent();
}

void DataBinder::OnValidate() {
    // Done even when the scene isn't loaded yet, so that the rebuild in Init works with hashes
    // that fit the edited keys.
    for (Data& slot : listData)
        slot.GenerateHash();
    if (!sceneObject().scene().isLoaded())
        return;
    RebuildDatabase();
    // An inactive binder must not join a store; its edited entry is applied by Init when it is
    // next enabled.
    if (isActiveAndEnabled())
        SetGlobalDataBaseEntry(_globalDataBaseEntry);
}

} // namespace Kestrov::Utilities
