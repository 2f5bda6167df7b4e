#pragma once
// DataBinder: named slots whose typed events are wired in scene data; code sets values by key. A set
// raises the slot's events when the value changed, echoes it as text (InvokeToString), mirrors it into
// the binder's global store and hands it to the binder's filter components.
//
// Choices:
// - "Any object" is an engine::Value (boxed_value.h): engine objects travel as a boxed Ref<Object>,
//   the managed null as none. A value of a value kind handed to a store is boxed anew each time.
// - Overloads follow the managed ones: SetData(key, v) with v a text, char16_t (the managed
//   character), std::uint8_t, std::int32_t, float, double, bool or Ref<Object> is the typed road; any
//   other type (a Ref of a derived class, a 64-bit integer, a vector) takes the generic road, as the
//   managed overload resolution picks SetData<T> for it. SetData(key, value, tryInterpret) is the
//   object road. The texts' missing form is a null const char*.
// - The registry keys binders by their scene object's instance id (iteration in id order). Registry,
//   stores and member cache are statics reset between tests (engine::StaticResets).
// - There is no edit mode: the application always counts as playing, except that validation counts as
//   "in the editor" while the binder's scene is still being built (not yet loaded).
// - Filters are passed each value over a snapshot of the filter set; a filter registered during the
//   pass waits for the next value, one deregistered during it is skipped.

#include "engine/base/event.h"
#include "engine/base/value.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/binding/binder_slot.h"
#include "toolkit/binding/boxed_value.h"
#include "toolkit/binding/global_data_base.h"
#include "toolkit/binding/object_binding.h"
#include "toolkit/binding/string_hash_pair.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterBase;

class DataBinder : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    using Data = BinderSlot;
    using DataCachedClass = Kestrov::Utilities::DataCachedClass;
    ENGINE_NESTED_ENUM(SetDataCachedClassOptions, InstanceOnly = 0, InstanceAndStatic = 1, StaticOnly = 2)
    using GlobalDataBase = Kestrov::Utilities::GlobalDataBase;
    using OnDataBinderEvent = engine::Signal<const engine::Ref<DataBinder>&>;

    static inline OnDataBinderEvent OnDataBinderEnabled;
    static inline OnDataBinderEvent OnDataBinderDisabled;
    static inline OnDataBinderEvent OnDataBinderChangedGlobalKey;

    DataBinder();
    ~DataBinder() override;

    static void Reflect(engine::TypeBuilder<DataBinder>& type);

    bool InvokeToString() const noexcept { return _invokeToString; }
    void SetInvokeToString(bool value) noexcept { _invokeToString = value; }
    // The slots as the editor lists them (the key index follows at the next rebuild).
    std::vector<Data>& ListData() noexcept { return listData; }
    // The slot the key reaches, or null.
    Data* FindSlot(std::int32_t key);

    // --- typed road ---
    void SetData(std::int32_t key, const std::string& value) { SetText(key, &value); }
    void SetData(std::int32_t key, const char* value); // null: the missing text
    void SetData(std::int32_t key, char16_t value);
    void SetData(std::int32_t key, std::uint8_t value);
    void SetData(std::int32_t key, std::int32_t value);
    void SetData(std::int32_t key, float value);
    void SetData(std::int32_t key, double value);
    void SetData(std::int32_t key, bool value);
    void SetData(std::int32_t key, const engine::Ref<engine::Object>& value);
    // Text keys: hashed, then the 32-bit form. A missing or empty text is set as "".
    void SetData(std::string_view key, const std::string& value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, const char* value) {
        SetData(StringHashPair::Hash(key), std::string(value == nullptr ? "" : value));
    }
    void SetData(std::string_view key, char16_t value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, std::uint8_t value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, std::int32_t value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, float value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, double value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, bool value) { SetData(StringHashPair::Hash(key), value); }
    void SetData(std::string_view key, const engine::Ref<engine::Object>& value) {
        SetData(StringHashPair::Hash(key), value);
    }

    // --- generic road: filters, then the store, only for a bound key whose slot changed ---
    template <class T>
    void SetData(std::int32_t key, const T& value) {
        if constexpr (kIsReference<T>) {
            if (SetDataNoStoreGlobal(key, value))
                StoreOnGlobalDataBase(key, detail::Box(value));
        } else {
            SetDataValueType(key, value);
        }
    }
    template <class T>
    void SetData(std::string_view key, const T& value) {
        SetData(StringHashPair::Hash(key), value);
    }
    template <class T>
    void SetDataValueType(std::int32_t key, const T& value) {
        if (SetDataNoStoreGlobaValueType(key, value))
            StoreOnGlobalDataBase(key, detail::Box(value));
    }
    template <class T>
    void SetDataValueType(std::string_view key, const T& value) {
        SetDataValueType(StringHashPair::Hash(key), value);
    }
    void SetData(std::int32_t key, const engine::Value& value, bool tryInterpret);
    void SetData(std::string_view key, const engine::Value& value, bool tryInterpret) {
        SetData(StringHashPair::Hash(key), value, tryInterpret);
    }
    bool SetDataNoStoreGlobal(std::int32_t key, const engine::Value& value, bool tryInterpret);
    template <class T>
    bool SetDataNoStoreGlobal(std::int32_t key, const T& value) {
        return GenericSet(key, detail::Box(value), [&](Data& slot) { return slot.SetDataGeneric(value); });
    }
    template <class T>
    bool SetDataNoStoreGlobaValueType(std::int32_t key, const T& value) {
        return GenericSet(key, detail::Box(value), [&](Data& slot) { return slot.SetDataGenericValueType(value); });
    }

    // --- object binding: members whose binding name is a key of this binder deliver their value ---
    // An engine object's instance members (its run-time class).
    void SetAllDataFrom(const engine::Ref<engine::Object>& object);
    // A missing object (null) copies nothing.
    template <class T>
    void SetAllDataFrom(const T* object) {
        SetAllDataFrom(object, SetDataCachedClassOptions::InstanceOnly);
    }
    template <class T>
    void SetAllDataFrom_WithStatic(const T* object) {
        SetAllDataFrom(object, SetDataCachedClassOptions::InstanceAndStatic);
    }
    template <class T>
    void SetAllDataFrom_StaticOnly() {
        SetAllDataFrom(engine::TypeRegistry::Global().Get<T>());
    }
    // The static members of a registered type.
    void SetAllDataFrom(const engine::TypeInfo& type);
    void SetAllDataFrom(const engine::TypeInfo& type, const void* object, SetDataCachedClassOptions options);
    // KeyNotFoundError when neither the object's run-time class nor T is registered.
    template <class T>
    void SetAllDataFrom(const T* object, SetDataCachedClassOptions options) {
        const auto [type, address] = detail::RunTimeRecord(object);
        SetAllDataFrom(type != nullptr ? *type : engine::TypeRegistry::Global().Get<T>(), address, options);
    }

    // Every matching member into the global store of an entry; true when a store notified.
    template <class T>
    static bool SetGlobalAllDataFrom(std::string_view entry, const T* object) {
        return SetGlobalAllDataFrom(StringHashPair::Hash(entry), object, SetDataCachedClassOptions::InstanceOnly);
    }
    template <class T>
    static bool SetGlobalAllDataFrom(std::int32_t entryKey, const T* object) {
        return SetGlobalAllDataFrom(entryKey, object, SetDataCachedClassOptions::InstanceOnly);
    }
    template <class T>
    static bool SetGlobalAllDataFrom_WithStatic(std::string_view entry, const T* object) {
        return SetGlobalAllDataFrom(StringHashPair::Hash(entry), object, SetDataCachedClassOptions::InstanceAndStatic);
    }
    template <class T>
    static bool SetGlobalAllDataFrom_WithStatic(std::int32_t entryKey, const T* object) {
        return SetGlobalAllDataFrom(entryKey, object, SetDataCachedClassOptions::InstanceAndStatic);
    }
    template <class T>
    static bool SetGlobalAllDataFrom_StaticOnly(std::string_view entry, const T* object) {
        return SetGlobalAllDataFrom(StringHashPair::Hash(entry), object, SetDataCachedClassOptions::StaticOnly);
    }
    template <class T>
    static bool SetGlobalAllDataFrom_StaticOnly(std::int32_t entryKey, const T* object) {
        return SetGlobalAllDataFrom(entryKey, object, SetDataCachedClassOptions::StaticOnly);
    }
    template <class T>
    static bool SetGlobalAllDataFrom(std::int32_t entryKey, const T* object, SetDataCachedClassOptions options) {
        if (object == nullptr)
            return false;
        const auto [type, address] = detail::RunTimeRecord(object);
        return SetGlobalAllDataFrom(entryKey, type != nullptr ? *type : engine::TypeRegistry::Global().Get<T>(),
                                    address, options);
    }
    static bool SetGlobalAllDataFrom(std::int32_t entryKey, const engine::TypeInfo& type, const void* object,
                                     SetDataCachedClassOptions options);

    // The cached member list of a type, made on first use.
    static std::vector<DataCachedClass>& GetOrCreateMemberOfType(const engine::TypeInfo& type);
    static void DeleteCachedClassFor(const engine::TypeInfo& type);
    static bool MemberMatchOptions(const DataCachedClass& member, SetDataCachedClassOptions options);

    // --- filters ---
    void RegisterFilter(const engine::Ref<DataBinderFilterBase>& filter);
    void DeregisterFilter(const engine::Ref<DataBinderFilterBase>& filter);
    using FilterMatch = std::function<bool(DataBinderFilterBase&)>;
    engine::Ref<DataBinderFilterBase> FindFilter(const FilterMatch& match);
    // Appends to `output` (a new list when null) and returns it.
    std::vector<engine::Ref<DataBinderFilterBase>> FindFilters(const FilterMatch& match,
                                                               std::vector<engine::Ref<DataBinderFilterBase>>* output);
    // The first live filter whose registered class is `type` or derives from it.
    engine::Ref<DataBinderFilterBase> GetFilter(const engine::TypeInfo& type);
    template <class T>
    engine::Ref<T> GetFilter() {
        return FindFilter([](DataBinderFilterBase& filter) { return dynamic_cast<T*>(&filter) != nullptr; })
            .template As<T>();
    }
    void CleanUpFilter();
    const std::vector<engine::Ref<DataBinderFilterBase>>& Filters() const noexcept { return listFilters; }

    // --- registry (static) ---
    static engine::Ref<DataBinder> GetDataBinder(const engine::Ref<engine::SceneObject>& sceneObject);
    static engine::Ref<DataBinder> GetDataBinder(const engine::Ref<engine::Object>& object);
    using BinderMatch = std::function<bool(DataBinder&)>;
    static engine::Ref<DataBinder> FindDataBinder(const BinderMatch& match);
    static std::vector<engine::Ref<DataBinder>> FindDataBinders(const BinderMatch& match,
                                                                std::vector<engine::Ref<DataBinder>>* output);
    static void Register(const engine::Ref<DataBinder>& binder);
    static void DeRegister(const engine::Ref<DataBinder>& binder);
    static void InvokeBinderEvent(OnDataBinderEvent& event, const engine::Ref<DataBinder>& binder);

    // --- global stores (static) ---
    static GlobalDataBase* GetGlobalEntry(std::int32_t entryKey);
    static void RegisterGlobalEntry(std::int32_t entryKey, const engine::Ref<DataBinder>& binder);
    static void DeRegisterGlobalEntry(std::int32_t entryKey, const engine::Ref<DataBinder>& binder);
    // False, doing nothing, for entry 0 or an entry with no store.
    static bool SetGlobalData(std::int32_t entryKey, std::int32_t key, BoxedObject data);
    // A new box of the value.
    static bool SetGlobalData(std::int32_t entryKey, std::int32_t key, const engine::Value& data);
    static bool SetGlobalData(std::string_view entry, std::int32_t key, const engine::Value& data);
    static bool SetGlobalData(std::int32_t entryKey, std::string_view key, const engine::Value& data);
    static bool SetGlobalData(std::string_view entry, std::string_view key, const engine::Value& data);

    // --- per binder ---
    const std::string& GlobalDataBaseEntry() const noexcept { return globalDataBaseEntry; }
    void SetGlobalDataBaseEntry(const std::string& value);
    std::int32_t GlobalDBEntryKey() const;
    bool Inited() const noexcept { return inited; }
    void Init();
    void RebuildDatabase();
    void PullDataFromGlobalDataBase();
    void GlobalDatabase_OnDataChanged(std::int32_t key, const engine::Value& data);

    virtual void Register();
    virtual void Deregister();

    // Serialisation callbacks.
    void OnBeforeSerialize() { OnBeforeSerializeEvent(); }
    void OnAfterDeserialize();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    virtual void OnBeforeSerializeEvent() {}
    virtual void OnAfterDeserializeEvent() {}

    // Mirrors the value into the binder's store (none: nothing).
    void StoreOnGlobalDataBase(std::int32_t key, const engine::Value& value);
    void SetValueToFilter(std::int32_t key, const engine::Value& value);

private:
    friend class Kestrov::Utilities::GlobalDataBase;
    static std::recursive_mutex& RegistryLock();

    template <class T>
    static constexpr bool kIsReference = std::is_same_v<T, std::string> || std::is_same_v<T, engine::Value> ||
                                         std::is_same_v<T, std::optional<std::string>> || detail::kIsRef<T>;

    template <class F>
    bool GenericSet(std::int32_t key, const engine::Value& boxed, F&& slotSet);
    void SetText(std::int32_t key, const std::string* value);
    // The typed road's common steps after the slot's own set.
    void TypedSet(std::int32_t key, const engine::Value& boxed, const std::function<bool(Data&)>& slotSet,
                  const std::function<std::optional<std::string>()>& echo);
    void SetGlobalDBEntryKey(std::int32_t key);

    std::string _globalDataBaseEntry;
    bool _invokeToString = true;
    std::vector<Data> listData;

    std::string globalDataBaseEntry;
    std::int32_t _globalDBEntryKey = 0;
    std::unordered_map<std::int32_t, std::size_t> dictDataIndex;
    std::vector<engine::Ref<DataBinderFilterBase>> listFilters;
    std::vector<engine::Ref<DataBinderFilterBase>> buffer_Filters;
    bool inited = false;
    mutable std::recursive_mutex syncRoot;
};

template <class F>
bool DataBinder::GenericSet(std::int32_t key, const engine::Value& boxed, F&& slotSet) {
    if (!inited && enabled())
        Init();
    Data* slot = FindSlot(key);
    if (slot == nullptr)
        return false;
    const bool a = slotSet(*slot);
    bool b = false;
    if (_invokeToString && !detail::IsNull(boxed)) {
        slot = FindSlot(key); // listeners may have rebuilt the slots
        if (slot != nullptr)
            b = slot->SetData(boxed.ToString());
    }
    if (!a && !b)
        return false;
    SetValueToFilter(key, boxed);
    return true;
}

} // namespace Kestrov::Utilities
