#pragma once
// Object binding: the members of an ordinary object copied into a DataBinder (or a global store) by
// their binding names. The bindable members of each registered class are worked out once from the
// reflection registry and cached (DataBinder::GetOrCreateMemberOfType).
//
// Choices:
// - Members are the ones the class registers in its Reflect chain: fields, methods and properties,
//   base members first, in registration order. A member marked engine::NonPublic is not public; the
//   annotations below are attributes after the member (`.Attr(DataBindingOptionsAttribute("Hidden"))`),
//   and only the first of the DataBindingAttribute family counts.
// - The registry knows no static fields or properties: static members are static methods.
// - A member holds a tracker when its declared type is std::shared_ptr<BinderTrackingData<>> (pulled)
//   or std::shared_ptr<ITrackableData> (pushed); such members are properties or methods returning those
//   pointers (fields of pointer type are not stored, so they cannot be registered).
// - A member that fails to be read ends the copy with its own exception (values set before stay set).
// - The cache is keyed by the registered type name and reset between tests.

#include "engine/base/value.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Kestrov::Utilities {

class DataBinder;
class ITrackableData;
template <class T>
class BinderTrackingData;

struct DataBindingAttribute : engine::Attribute {
    explicit operator bool() const noexcept { return true; }

protected:
    DataBindingAttribute() = default;
};

// Binds the member under `bindingName`, and admits it even when it is not public.
struct DataBindingOptionsAttribute : DataBindingAttribute {
    explicit DataBindingOptionsAttribute(std::string name) : bindingName(std::move(name)) {}
    std::string bindingName;
};

// Leaves the member out.
struct NoDataBinding : DataBindingAttribute {};

using PulledTrackerPtr = std::shared_ptr<BinderTrackingData<void>>;
using PushedTrackerPtr = std::shared_ptr<ITrackableData>;

// One bindable member of a scanned class.
class DataCachedClass {
public:
    enum class Kind { None, Field, Method, Property };

    DataCachedClass() = default;
    DataCachedClass(Kind memberKind, const void* info, bool isStaticMember, const DataBindingOptionsAttribute* options)
        : kind(memberKind), member(info), isStatic(isStaticMember), bindingAttribute(options) {}

    // The replacing name when set; else none without a member; else the options' name; else the
    // member's own.
    std::optional<std::string> name() const;
    void SetName(std::string value) { overidedName = std::move(value); }
    // Hashed on first read and kept.
    std::int32_t nameHash();

    bool IsBinderTrackable() const noexcept { return ValueType() == typeid(PulledTrackerPtr); }
    bool IsTrackable() const noexcept { return ValueType() == typeid(PushedTrackerPtr); }
    PulledTrackerPtr GetBinderTrackable(const void* obj) const;
    PushedTrackerPtr GetTrackableData(const void* obj) const;

    // The member's current value on obj (null for a static member).
    engine::Value Read(const void* obj) const;

    Kind kind = Kind::None;
    const void* member = nullptr; // FieldInfo, MethodInfo or PropertyInfo
    bool isStatic = false;
    const DataBindingOptionsAttribute* bindingAttribute = nullptr;

private:
    std::type_index ValueType() const noexcept;
    std::string MemberName() const;

    std::string overidedName;
    std::optional<std::int32_t> _nameHash;
};

std::string FormatValue(const PulledTrackerPtr& tracker, std::string_view format, const engine::Culture& culture);
std::string FormatValue(const PushedTrackerPtr& tracker, std::string_view format, const engine::Culture& culture);

namespace detail {

// The registered record of an object's run-time class and the object's address as that class; a null
// type when the class is not registered.
template <class T>
std::pair<const engine::TypeInfo*, const void*> RunTimeRecord(const T* object) {
    if (object == nullptr)
        return {nullptr, nullptr};
    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    if constexpr (std::is_polymorphic_v<T>) {
        if (const engine::TypeInfo* type = registry.Find(std::type_index(typeid(*object)))) {
            return {type, dynamic_cast<const void*>(object)};
        }
    }
    return {registry.Find<T>(), object};
}

} // namespace detail

} // namespace Kestrov::Utilities
