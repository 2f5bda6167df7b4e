/*
 * Keeps a filter registered with one binder and lets a filter that starts without one wait for it.
 * Enabling either registers with the current binder or subscribes to the static enabled event,
 * whose handler takes the first live binder on the same scene object and then ends the wait.
 * Disabling undoes both, and the derived hooks run last in each callback.
 */
#include "toolkit/binding/data_binder_filter_base.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/data_binder.h"

namespace Kestrov::Utilities {

void DataBinderFilterBase::DataFilterBase::Reflect(engine::TypeBuilder<DataFilterBase>& type) {
    type.Field("bindingName", &DataFilterBase::bindingName);
}

DataBinderFilterBase::DataBinderFilterBase() = default;
DataBinderFilterBase::~DataBinderFilterBase() = default;

void DataBinderFilterBase::Reflect(engine::TypeBuilder<DataBinderFilterBase>& type) {
    type.Base<engine::Behaviour>().Field("dataBinder", &DataBinderFilterBase::dataBinder);
}

engine::Ref<DataBinder> DataBinderFilterBase::CurrentBinder() {
    if (!dataBinder.IsAlive())
        dataBinder.Reset();
    return dataBinder;
}

// Works on a disabled filter too, so OnEnable may later register a second time with the same
// binder; the binder is expected to list the filter once.
void DataBinderFilterBase::SetCurrentBinder(const engine::Ref<DataBinder>& value) {
    if (value == dataBinder)
        return;
    const engine::Ref<DataBinderFilterBase> self(this);
    if (dataBinder.IsAlive())
        dataBinder->DeregisterFilter(self);
    dataBinder = value;
    if (dataBinder.IsAlive())
        dataBinder->RegisterFilter(self);
}

void DataBinderFilterBase::OnEnable() {
    if (const engine::Ref<DataBinder> binder = CurrentBinder(); binder.IsAlive()) {
        binder->RegisterFilter(engine::Ref<DataBinderFilterBase>(this));
    } else if (!_initOnly.IsSet()) {
        const engine::Ref<DataBinderFilterBase> self(this);
        _initOnly = DataBinder::OnDataBinderEnabled.Subscribe([self](const engine::Ref<DataBinder>& enabled) {
            if (self.IsAlive())
                self->DataBinder_OnEnabled_InitOnly(enabled);
        });
    }
    OnEnableEvent();
}

void DataBinderFilterBase::DataBinder_OnEnabled_InitOnly(const engine::Ref<DataBinder>& binder) {
    // A binder assigned by hand during the wait wins: the event then only ends the subscription,
    // whichever object it came from.
    if (!CurrentBinder().IsAlive()) {
        if (!binder.IsAlive() || &binder->sceneObject() != &sceneObject())
            return;
        SetCurrentBinder(binder);
    }
    _initOnly.Reset();
}

void DataBinderFilterBase::OnDisable() {
    if (const engine::Ref<DataBinder> binder = CurrentBinder(); binder.IsAlive()) {
        binder->DeregisterFilter(engine::Ref<DataBinderFilterBase>(this));
    }
    _initOnly.Reset();
    OnDisableEvent();
}

void DataBinderFilterBase::OnValidate() {
    // Only fills the field, without registering; OnEnable registers with what it finds here.
    if (!sceneObject().scene().isLoaded() && !dataBinder.IsAlive())
        dataBinder = GetComponent<DataBinder>();
    OnValidateEvent();
}

} // namespace Kestrov::Utilities
