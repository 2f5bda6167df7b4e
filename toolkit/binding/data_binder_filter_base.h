#pragma once
// DataBinderFilterBase: a component beside a DataBinder that receives every value set on it (the key's
// hash and the value as set). It registers with its binder while enabled; an enabled filter without a
// binder adopts the first binder registered on its own scene object.
//
// Choices:
// - The one generic reaction is SetData(key, engine::Value): the value's run-time kind is what every
//   filter tests, so the typed and the generic roads both box once (boxed_value.h). The templated
//   SetData forms box and call it; derived filters bring them in with a using-declaration.
// - Validation counts as "in the editor" while the scene is still being built (see DataBinder).

#include "engine/base/event.h"
#include "engine/base/value.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/binding/boxed_value.h"
#include "toolkit/binding/string_hash_pair.h"

#include <cstdint>
#include <string_view>

namespace Kestrov::Utilities {

class DataBinder;

class DataBinderFilterBase : public engine::Behaviour {
public:
    // One per-key entry of a concrete filter's list.
    class DataFilterBase {
    public:
        DataFilterBase() = default;
        explicit DataFilterBase(StringHashPair name) : bindingName(std::move(name)) {}
        virtual ~DataFilterBase() = default;
        static void Reflect(engine::TypeBuilder<DataFilterBase>& type);

        bool IsMatchBindingHash(std::int32_t hash) { return hash == bindingName.BindingHash(); }

        StringHashPair bindingName;

    protected:
        DataFilterBase(const DataFilterBase&) = default;
        DataFilterBase(DataFilterBase&&) noexcept = default;
        DataFilterBase& operator=(const DataFilterBase&) = default;
        DataFilterBase& operator=(DataFilterBase&&) noexcept = default;
    };

    ~DataBinderFilterBase() override;

    static void Reflect(engine::TypeBuilder<DataBinderFilterBase>& type);

    // Clears a binder that is gone first.
    engine::Ref<DataBinder> CurrentBinder();
    // Moves the registration at once, enabled or not.
    void SetCurrentBinder(const engine::Ref<DataBinder>& value);

    virtual void SetData(std::int32_t key, const engine::Value& value) = 0;
    template <class T>
    void SetData(std::int32_t key, const T& value) {
        SetData(key, detail::Box(value));
    }
    template <class T>
    void SetData(std::string_view key, const T& value) {
        SetData(StringHashPair::Hash(key), detail::Box(value));
    }

    void OnBeforeSerialize() { OnBeforeSerializeEvent(); }
    void OnAfterDeserialize() { OnAfterDeserializeEvent(); }

protected:
    DataBinderFilterBase();

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    virtual void OnEnableEvent() {}
    virtual void OnDisableEvent() {}
    virtual void OnValidateEvent() {}
    virtual void OnBeforeSerializeEvent() {}
    virtual void OnAfterDeserializeEvent() {}

private:
    void DataBinder_OnEnabled_InitOnly(const engine::Ref<DataBinder>& binder);

    engine::Ref<DataBinder> dataBinder;
    engine::Subscription _initOnly;
};

} // namespace Kestrov::Utilities
