/*
 * Copies an object's members into a DataBinder or a global store under the hashes of their binding
 * names. The first use of a type scans its registered members into DataCachedClass entries, which
 * stay in a shared cache for later calls. SetAllDataFrom handles only members whose hash the
 * binder already indexes and lets tracker members send their own data, while SetGlobalAllDataFrom
 * hands each matching member's value to SetGlobalData. The entries hold raw pointers to reflection
 * records and attributes, which must outlive the cache.
 */
#include "toolkit/binding/object_binding.h"

#include "engine/reflect/member_access.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/binding/data_binder.h"
#include "toolkit/binding/string_hash_pair.h"
#include "toolkit/binding/trackable_data.h"

#include <map>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

namespace {

std::map<std::string, std::vector<DataCachedClass>, std::less<>>& CachedClasses() {
    static std::map<std::string, std::vector<DataCachedClass>, std::less<>> cache;
    // The initializer of this static runs once, so the reset callback is added on the first call
    // only.
    static const bool resetAdded = [] {
        engine::StaticResets::Add("Kestrov.DataBinder.CachedClass", [] { cache.clear(); });
        return true;
    }();
    (void)resetAdded;
    return cache;
}

// The first annotation of the binding family decides: none, leave out, or options.
struct Annotation {
    bool skip = false;
    const DataBindingOptionsAttribute* options = nullptr;
};

// A member without a binding attribute yields skip false and null options, which the scan treats
// as bindable only when it is public.
Annotation ReadAnnotation(const engine::AttributeList& attributes) {
    const DataBindingAttribute* first = attributes.Get<DataBindingAttribute>();
    if (first == nullptr)
        return {};
    if (dynamic_cast<const NoDataBinding*>(first) != nullptr)
        return {true, nullptr};
    return {false, dynamic_cast<const DataBindingOptionsAttribute*>(first)};
}

// Each break leaves only the switch, so a rejected member is passed over and the scan goes on with
// the next one.
std::vector<DataCachedClass> ScanMembers(const engine::TypeInfo& type) {
    std::vector<DataCachedClass> members;
    for (const engine::MemberRef& ref : type.Members()) {
        switch (ref.kind) {
        case engine::MemberKind::Field: {
            const engine::FieldInfo& field = type.Fields()[ref.index];
            const Annotation annotation = ReadAnnotation(field.Attributes());
            if (annotation.skip)
                break;
            if (annotation.options == nullptr && field.Attributes().Has<engine::NonPublic>())
                break;
            members.emplace_back(DataCachedClass::Kind::Field, &field, false, annotation.options);
            break;
        }
        case engine::MemberKind::Method: {
            const engine::MethodInfo& method = type.Methods()[ref.index];
            const Annotation annotation = ReadAnnotation(method.Attributes());
            // Read invokes a method without arguments and needs a result, so methods with
            // parameters or no return value cannot be bound.
            if (annotation.skip || method.ParameterCount() != 0 || !method.ReturnsValue())
                break;
            if (annotation.options == nullptr && method.Attributes().Has<engine::NonPublic>())
                break;
            members.emplace_back(DataCachedClass::Kind::Method, &method, method.IsStatic(), annotation.options);
            break;
        }
        case engine::MemberKind::Property: {
            const engine::PropertyInfo& property = type.Properties()[ref.index];
            const Annotation annotation = ReadAnnotation(property.Attributes());
            if (annotation.skip || !property.CanRead())
                break;
            if (annotation.options == nullptr && property.Attributes().Has<engine::NonPublic>())
                break;
            DataCachedClass& entry =
                members.emplace_back(DataCachedClass::Kind::Property, &property, false, annotation.options);
            if (annotation.options == nullptr) {
                const std::string& name = property.Name();
                const std::size_t underscore = name.find('_');
                // Cuts up to and including the first underscore: "m_Speed" binds as "Speed" and
                // "a_b_c" as "b_c". For "Speed_" the rest is empty, so name() falls back to the
                // full "Speed_".
                entry.SetName(underscore == std::string::npos ? name : name.substr(underscore + 1));
            }
            break;
        }
        }
    }
    return members;
}

} // namespace

// --- DataCachedClass ---

std::string DataCachedClass::MemberName() const {
    // The kind tells which record type the untyped member pointer holds, so the two must be set
    // together or the cast is wrong.
    switch (kind) {
    case Kind::Field:
        return static_cast<const engine::FieldInfo*>(member)->Name();
    case Kind::Method:
        return static_cast<const engine::MethodInfo*>(member)->Name();
    case Kind::Property:
        return static_cast<const engine::PropertyInfo*>(member)->Name();
    case Kind::None:
        break;
    }
    return {};
}

std::optional<std::string> DataCachedClass::name() const {
    if (!overidedName.empty())
        return overidedName;
    if (member == nullptr)
        return std::nullopt;
    if (bindingAttribute != nullptr)
        return bindingAttribute->bindingName;
    return MemberName();
}

std::int32_t DataCachedClass::nameHash() {
    // The hash is not recomputed, so SetName has to come before the first read, as it does in the
    // scan. An entry without a name hashes the empty string.
    if (!_nameHash)
        _nameHash = StringHashPair::Hash(name().value_or(std::string()));
    return *_nameHash;
}

std::type_index DataCachedClass::ValueType() const noexcept {
    switch (kind) {
    case Kind::Field:
        return static_cast<const engine::FieldInfo*>(member)->Type().CppType();
    case Kind::Method:
        return static_cast<const engine::MethodInfo*>(member)->ReturnType();
    case Kind::Property:
        return static_cast<const engine::PropertyInfo*>(member)->Type();
    case Kind::None:
        break;
    }
    // An entry of kind None reports void, which equals neither tracker type, so both tracker tests
    // answer false.
    return typeid(void);
}

engine::Value DataCachedClass::Read(const void* obj) const {
    switch (kind) {
    case Kind::Field:
        return static_cast<const engine::FieldInfo*>(member)->GetValue(obj);
    case Kind::Method:
        // A static method gets a null instance. The const_cast lets a method be called through the
        // const pointer, so reading a member may run code that changes the object.
        return static_cast<const engine::MethodInfo*>(member)->Invoke(isStatic ? nullptr : const_cast<void*>(obj));
    case Kind::Property:
        return static_cast<const engine::PropertyInfo*>(member)->Get(obj);
    case Kind::None:
        break;
    }
    return {};
}

PulledTrackerPtr DataCachedClass::GetBinderTrackable(const void* obj) const {
    // The declared type is tested before Read, so the getter of an ordinary member is not run just
    // to find that it holds no tracker.
    if (!IsBinderTrackable())
        return nullptr;
    const engine::Value value = Read(obj);
    const PulledTrackerPtr* tracker = value.TryGet<PulledTrackerPtr>();
    return tracker != nullptr ? *tracker : nullptr;
}

PushedTrackerPtr DataCachedClass::GetTrackableData(const void* obj) const {
    if (!IsTrackable())
        return nullptr;
    const engine::Value value = Read(obj);
    const PushedTrackerPtr* tracker = value.TryGet<PushedTrackerPtr>();
    return tracker != nullptr ? *tracker : nullptr;
}

// Gives a fixed text for a tracker and an empty one for null; format and culture are ignored.
std::string FormatValue(const PulledTrackerPtr& tracker, std::string_view, const engine::Culture&) {
    return tracker != nullptr ? "Kestrov.Utilities.BinderTrackingData" : "";
}

std::string FormatValue(const PushedTrackerPtr& tracker, std::string_view, const engine::Culture&) {
    return tracker != nullptr ? "Kestrov.Utilities.ITrackableData" : "";
}

// --- DataBinder's object binding ---

std::vector<DataCachedClass>& DataBinder::GetOrCreateMemberOfType(const engine::TypeInfo& type) {
    // The map keeps its elements in place when others are added, so the returned reference
    // survives scans of further types. It ends when the type's entry is erased or the cache is
    // cleared.
    auto& cache = CachedClasses();
    const auto found = cache.find(type.Name());
    if (found != cache.end())
        return found->second;
    return cache.emplace(type.Name(), ScanMembers(type)).first->second;
}

// The next use of the type scans it again. Lists obtained earlier for this type must not be used
// after this call.
void DataBinder::DeleteCachedClassFor(const engine::TypeInfo& type) {
    auto& cache = CachedClasses();
    const auto found = cache.find(type.Name());
    if (found != cache.end())
        cache.erase(found);
}

bool DataBinder::MemberMatchOptions(const DataCachedClass& member, SetDataCachedClassOptions options) {
    switch (options) {
    case SetDataCachedClassOptions::InstanceAndStatic:
        return true;
    case SetDataCachedClassOptions::StaticOnly:
        return member.isStatic;
    case SetDataCachedClassOptions::InstanceOnly:
        return !member.isStatic;
    }
    return false;
}

void DataBinder::SetAllDataFrom(const engine::Ref<engine::Object>& object) {
    const engine::Object* target = object.TryGet();
    if (target == nullptr)
        return;
    SetAllDataFrom(target, SetDataCachedClassOptions::InstanceOnly);
}

void DataBinder::SetAllDataFrom(const engine::TypeInfo& type) {
    SetAllDataFrom(type, nullptr, SetDataCachedClassOptions::StaticOnly);
}

void DataBinder::SetAllDataFrom(const engine::TypeInfo& type, const void* object, SetDataCachedClassOptions options) {
    // Instance members need an object to read from, so a null object is accepted only for a
    // static-only copy.
    if (object == nullptr && options != SetDataCachedClassOptions::StaticOnly)
        return;
    std::vector<DataCachedClass>& members = GetOrCreateMemberOfType(type);
    const engine::Ref<DataBinder> self(this);
    for (std::size_t i = 0; i < members.size(); ++i) {
        DataCachedClass& entry = members[i];
        const std::int32_t hash = entry.nameHash();
        // A key the binder does not index is skipped before the member is read, so its getter does
        // not run.
        if (!dictDataIndex.contains(hash))
            continue;
        if (entry.kind == DataCachedClass::Kind::None || !MemberMatchOptions(entry, options))
            continue;
        if (!entry.isStatic && object == nullptr)
            continue;
        // Tracker members send their data themselves instead of being stored as plain values; a
        // null tracker sends nothing.
        if (entry.IsBinderTrackable()) {
            if (const PulledTrackerPtr tracker = entry.GetBinderTrackable(object))
                tracker->SendData(self, false);
        } else if (entry.IsTrackable()) {
            if (const PushedTrackerPtr tracker = entry.GetTrackableData(object))
                tracker->SendData(self);
        } else {
            SetData(hash, entry.Read(object), true);
        }
    }
}

bool DataBinder::SetGlobalAllDataFrom(std::int32_t entryKey, const engine::TypeInfo& type, const void* object,
                                      SetDataCachedClassOptions options) {
    // Unlike the binder's own copy, this one needs an object even when only static members are
    // asked for.
    if (object == nullptr)
        return false;
    bool notified = false;
    std::vector<DataCachedClass>& members = GetOrCreateMemberOfType(type);
    for (std::size_t i = 0; i < members.size(); ++i) {
        DataCachedClass& entry = members[i];
        if (entry.kind == DataCachedClass::Kind::None || !MemberMatchOptions(entry, options))
            continue;
        // No index test is made here, and tracker members are read like any other. The loop goes
        // on after a success, so if one of three members notifies, all three are still sent and
        // the result is true.
        if (SetGlobalData(entryKey, entry.nameHash(), entry.Read(object)))
            notified = true;
    }
    return notified;
}

} // namespace Kestrov::Utilities
