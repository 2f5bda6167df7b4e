/*
 * Passes each incoming value on to the listed binders and, in the two gathering modes, keeps that
 * list in step with binders being enabled and disabled. The list holds order and duplicates, while
 * the id set records which receivers the gathering may remove. List edits made from outside do not
 * touch the set, so the two agree again only after Rebuld, which validation in a loaded scene and
 * deserialization call.
 */
#include "toolkit/binding/data_binder_filter_forwarder.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/binding/data_binder.h"

#include <algorithm>

namespace Kestrov::Utilities {

DataBinderFilterForwarder::DataBinderFilterForwarder() = default;
DataBinderFilterForwarder::~DataBinderFilterForwarder() = default;

void DataBinderFilterForwarder::Reflect(engine::TypeBuilder<DataBinderFilterForwarder>& type) {
    type.Base<DataBinderFilterBase>()
        .Field("_bypassComponentActiveState", &DataBinderFilterForwarder::_bypassComponentActiveState)
        .Attr(engine::Header{"Configurations:"})
        .Attr(engine::Tooltip{"Forward data even when the receiver has been disabled"})
        .Field("_autoFindParent", &DataBinderFilterForwarder::_autoFindParent)
        .Field("listReceivers", &DataBinderFilterForwarder::listReceivers)
        .Attr(engine::Header{"Binders:"});
}

void DataBinderFilterForwarder::SetData(std::int32_t key, const engine::Value& value) {
    // A cycle A to B to A returns here on its second arrival at A, while A's first call is still
    // on the stack.
    if (_forwarding)
        return;
    _forwarding = true;
    // Clears the flag on leaving the scope, also when a receiver throws; a flag left set would
    // silence the forwarder for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_forwarding};

    const engine::Ref<DataBinder> own = CurrentBinder();
    // A receiver's reaction can enable or disable binders and so change listReceivers, which would
    // invalidate the iterators of a walk over the member itself.
    const std::vector<engine::Ref<DataBinder>> receivers = listReceivers;
    bool metDead = false;
    for (const engine::Ref<DataBinder>& receiver : receivers) {
        if (!receiver.IsAlive()) {
            metDead = true;
            continue;
        }
        if (receiver == own)
            continue;
        if (receiver->isActiveAndEnabled() || _bypassComponentActiveState)
            receiver->SetData(key, value, true);
    }
    if (metDead) {
        // Ids must leave the set while the dead refs are still in the list, since the list is
        // where those ids are read from.
        for (const engine::Ref<DataBinder>& receiver : listReceivers) {
            if (!receiver.IsAlive())
                dictReceivers.erase(receiver.InstanceId());
        }
        std::erase_if(listReceivers, [](const engine::Ref<DataBinder>& receiver) { return !receiver.IsAlive(); });
    }
}

void DataBinderFilterForwarder::OnEnableEvent() {
    const engine::Ref<DataBinderFilterForwarder> self(this);
    _enabledSubscription = DataBinder::OnDataBinderEnabled.Subscribe([self](const engine::Ref<DataBinder>& binder) {
        if (self.IsAlive())
            self->DataBinder_Enabled(binder);
    });
    _disabledSubscription = DataBinder::OnDataBinderDisabled.Subscribe([self](const engine::Ref<DataBinder>& binder) {
        if (self.IsAlive())
            self->DataBinder_Disabled(binder);
    });
}

void DataBinderFilterForwarder::OnDisableEvent() {
    _enabledSubscription.Reset();
    _disabledSubscription.Reset();
}

void DataBinderFilterForwarder::OnValidateEvent() {
    if (sceneObject().scene().isLoaded())
        Rebuld();
}

void DataBinderFilterForwarder::OnAfterDeserializeEvent() {
    Rebuld();
}

void DataBinderFilterForwarder::DataBinder_Enabled(const engine::Ref<DataBinder>& binder) {
    if (!binder.IsAlive())
        return;
    bool qualifies = false;
    switch (_autoFindParent) {
    case AutoFindParentMode::FromChildren:
        qualifies = binder->transform().IsChildOf(transform());
        break;
    case AutoFindParentMode::FromParent:
        qualifies = transform().IsChildOf(binder->transform());
        break;
    default:
        return;
    }
    // The insert fails for a known id, so a binder already gathered is not appended again.
    if (qualifies && dictReceivers.insert(binder.InstanceId()).second)
        listReceivers.push_back(binder);
}

void DataBinderFilterForwarder::DataBinder_Disabled(const engine::Ref<DataBinder>& binder) {
    if (_autoFindParent != AutoFindParentMode::FromChildren && _autoFindParent != AutoFindParentMode::FromParent)
        return;
    // A binder the set does not know stays listed, such as one added by hand since the last
    // Rebuld.
    if (dictReceivers.erase(binder.InstanceId()) == 0)
        return;
    // Removes every entry for the binder, duplicates included.
    std::erase(listReceivers, binder);
}

void DataBinderFilterForwarder::Rebuld() {
    dictReceivers.clear();
    for (const engine::Ref<DataBinder>& receiver : listReceivers) {
        if (receiver.IsAlive())
            dictReceivers.insert(receiver.InstanceId());
    }
}

} // namespace Kestrov::Utilities
