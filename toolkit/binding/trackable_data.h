#pragma once
// Tracked values: a named value kept next to code's own data and delivered to a DataBinder under its
// name. Pushed trackers (ITrackableData: TrackableData<T>, TrackableDataValueType<T>) hold a value that
// code sets; pulled trackers (BinderTrackingData<T>, BinderTrackingDataValueType<T>, base
// BinderTrackingData<>) call a getter when sent. A value-type tracker sends only what changed (or, for
// pulled ones, when forced); a reference-type tracker sends on every call.
//
// Choices:
// - Value and reference types are the library's split (TypeCache, kIsValueType): numbers, bools,
//   characters, enumerations and plain structs are values; texts, Refs, shared pointers and boxed
//   values are references. "The very same object" is the same Ref or pointer; texts have no identity,
//   so an equal text counts as the one held.
// - A getter expression is a member of an instance: a registered field (&T::_field) or a registered
//   property getter (&T::Level), named through LambdaExpressHelpers.GetNameOf; an engine object is
//   held by Ref (reading a destroyed one throws MissingReferenceError), any other instance by address,
//   so it must outlive the tracker. A getter callback is an engine::Delegate, named by its method name.

#include "engine/base/delegate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "foundation/reflection/lambda_express_helpers.h"
#include "foundation/reflection/type_cache.h"
#include "toolkit/binding/data_binder.h"
#include "toolkit/binding/string_hash_pair.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestrov::Utilities {

namespace detail {

template <class T>
inline constexpr bool kTrackedValue = CoreExtension::kIsValueType<T>;

template <class T>
bool IsNullReference(const T& value) {
    if constexpr (kIsRef<T>) {
        return !value.IsSet();
    } else if constexpr (std::is_same_v<T, engine::Value>) {
        return IsNull(value);
    } else if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else {
        return false;
    }
}

// A getter of a member of `instance`: an engine object is read through a Ref, anything else in place.
template <class Owner, class Read>
auto MemberGetter(const Owner& instance, Read read) {
    if constexpr (std::is_base_of_v<engine::Object, Owner>) {
        const engine::Ref<Owner> ref(const_cast<Owner*>(&instance));
        return [ref, read] { return read(ref.Get()); };
    } else {
        const Owner* owner = &instance;
        return [owner, read] { return read(*owner); };
    }
}

} // namespace detail

class ITrackableData {
public:
    virtual ~ITrackableData() = default;
    virtual void SendData(const engine::Ref<DataBinder>& binder) = 0;
};

template <class T>
class BaseTrackableData : public ITrackableData {
public:
    BaseTrackableData(std::string trackedName, engine::Ref<DataBinder> binder) : _binder(std::move(binder)) {
        SetName(std::move(trackedName));
    }

    const std::string& Name() const noexcept { return name; }
    // A new text rehashes at once; the same text changes nothing.
    void SetName(std::string value) {
        if (value == name)
            return;
        name = std::move(value);
        nameHash = StringHashPair::Hash(name);
    }
    std::int32_t NameHash() const noexcept { return nameHash; }
    const engine::Ref<DataBinder>& Binder() const noexcept { return _binder; }
    void SetBinder(engine::Ref<DataBinder> binder) { _binder = std::move(binder); }
    bool Changed() const noexcept { return _changed; }
    const CoreExtension::TypeDescriptor& ValueType() const { return CoreExtension::TypeCache<T>::CachedType(); }

    virtual const T& Value() const = 0;
    virtual void SetValue(const T& value) = 0;

    // Pushes the held value; to the tracker's own binder when `binder` is missing.
    void SendData(const engine::Ref<DataBinder>& binder) override {
        if (!binder.IsAlive()) {
            if (_binder.IsAlive())
                SendData(_binder);
            return;
        }
        if (!_changed && detail::kTrackedValue<T>)
            return;
        _changed = false;
        if constexpr (detail::kTrackedValue<T>) {
            binder->SetDataValueType(nameHash, Value());
        } else {
            binder->SetData<T>(nameHash, Value()); // the generic road, also for a text
        }
    }

protected:
    void SetChanged(bool value) noexcept { _changed = value; }

private:
    std::string name;
    std::int32_t nameHash = 0;
    engine::Ref<DataBinder> _binder;
    bool _changed = true;
};

// For reference types: holds a new object that is not null and not the one held.
template <class T>
class TrackableData : public BaseTrackableData<T> {
public:
    using BaseTrackableData<T>::BaseTrackableData;
    const T& Value() const override { return _value; }
    void SetValue(const T& value) override {
        if (detail::IsNullReference(value) || value == _value)
            return;
        _value = value;
        this->SetChanged(true);
    }

private:
    T _value{};
};

// For value types: holds a value that differs from the one held.
template <class T>
class TrackableDataValueType : public BaseTrackableData<T> {
public:
    using BaseTrackableData<T>::BaseTrackableData;
    const T& Value() const override { return _value; }
    void SetValue(const T& value) override {
        if (value == _value)
            return;
        _value = value;
        this->SetChanged(true);
    }

private:
    T _value{};
};

template <class T = void>
class BinderTrackingData;

// The pulled trackers' base.
template <>
class BinderTrackingData<void> {
public:
    virtual ~BinderTrackingData() = default;
    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    virtual void SendData(const engine::Ref<DataBinder>& binder, bool forced) = 0;

    // The value's type, for object binding.
    virtual bool IsValueTracker() const noexcept = 0;

private:
    std::string _name;
};

namespace detail {

template <class T, bool kValue>
class PulledTracker : public BinderTrackingData<> {
public:
    using Getter = std::function<T()>;

    // A registered field of the instance.
    template <class Owner, class M, class C>
    requires(!std::is_function_v<M>) PulledTracker(const Owner& instance, M C::*member)
        : func(MemberGetter(instance, [member](const Owner& owner) -> T { return owner.*member; })) {
        SetName(CoreExtension::LambdaExpressHelpers::GetNameOf<Owner>(instance, member));
    }
    // A registered property getter of the instance.
    template <class Owner, class G>
    requires std::is_member_function_pointer_v<G> PulledTracker(const Owner& instance, G getter)
        : func(MemberGetter(instance,
                            [getter](const Owner& owner) -> T { return (const_cast<Owner&>(owner).*getter)(); })) {
        SetName(CoreExtension::LambdaExpressHelpers::GetNameOf<Owner>(getter));
    }
    // A getter callback, named by its method.
    explicit PulledTracker(const engine::Delegate<T()>& getter) : func([getter] { return getter(); }) {
        SetName(CoreExtension::LambdaExpressHelpers::GetMethodName(getter));
    }

    const T& Value() const noexcept { return _value; }
    void SetValue(const T& value) {
        bool differs = false;
        if constexpr (kValue) {
            differs = !(_value == value);
        } else {
            differs = IsNullReference(_value) ? !IsNullReference(value) : !(_value == value);
        }
        if (!differs)
            return;
        _value = value;
        changed = true;
    }
    bool Changed() const noexcept { return changed; }
    const CoreExtension::TypeDescriptor& ValueType() const { return CoreExtension::TypeCache<T>::CachedType(); }
    bool IsValueTracker() const noexcept override { return kValue; }

    void SendData(const engine::Ref<DataBinder>& binder, bool forced) override {
        if (!binder.IsAlive())
            return;
        SetValue(func());
        if (!forced && !changed && kValue)
            return;
        changed = false;
        if constexpr (kValue) {
            binder->SetDataValueType(Name(), _value);
        } else {
            binder->SetData<T>(std::string_view(Name()), _value);
        }
    }

private:
    bool changed = false;
    T _value{};
    Getter func;
};

} // namespace detail

// For reference types.
template <class T>
class BinderTrackingData : public detail::PulledTracker<T, false> {
public:
    using detail::PulledTracker<T, false>::PulledTracker;
};

// For value types.
template <class T>
class BinderTrackingDataValueType : public detail::PulledTracker<T, true> {
public:
    using detail::PulledTracker<T, true>::PulledTracker;
};

class DataBinderDataContainer {
public:
    // The constructor arguments of the tracker (an instance and a member, or a getter callback).
    template <class T, class... Args>
    void AddTrackingData(Args&&... args) {
        listData.push_back(std::make_shared<BinderTrackingData<T>>(std::forward<Args>(args)...));
    }
    template <class T, class... Args>
    void AddTrackingDataValueType(Args&&... args) {
        listData.push_back(std::make_shared<BinderTrackingDataValueType<T>>(std::forward<Args>(args)...));
    }
    void RemoveTrackingData(std::string_view name) {
        std::erase_if(listData, [&](const auto& tracker) { return tracker->Name() == name; });
    }
    void SendData(const engine::Ref<DataBinder>& binder, bool forced) {
        for (const auto& tracker : std::vector(listData))
            tracker->SendData(binder, forced);
    }
    const std::vector<std::shared_ptr<BinderTrackingData<>>>& ListData() const noexcept { return listData; }

private:
    std::vector<std::shared_ptr<BinderTrackingData<>>> listData;
};

} // namespace Kestrov::Utilities
