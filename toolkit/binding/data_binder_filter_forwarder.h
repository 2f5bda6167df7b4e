#pragma once
// DataBinderFilterForwarder: re-sends every value its binder receives to a list of other binders, kept
// by hand in the editor or gathered from the hierarchy (binders enabled below or above it while it is
// enabled).
//
// Choices:
// - A value that reaches the forwarder while it is still forwarding is not forwarded again, so a cycle
//   of forwarders (A to B to A) always ends.
// - The walk goes over the receivers as listed when it began; receivers gathered or dropped during it
//   take effect from the next value.
// - The gathering's set of known receivers is kept by instance id.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "toolkit/binding/data_binder_filter_base.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterForwarder : public DataBinderFilterBase {
public:
    ENGINE_NESTED_ENUM(AutoFindParentMode, Disabled = 0, FromChildren = 1, FromParent = 2)

    DataBinderFilterForwarder();
    ~DataBinderFilterForwarder() override;

    static void Reflect(engine::TypeBuilder<DataBinderFilterForwarder>& type);

    bool BypassComponentActiveState() const noexcept { return _bypassComponentActiveState; }
    void SetBypassComponentActiveState(bool value) noexcept { _bypassComponentActiveState = value; }
    AutoFindParentMode AutoFindParent() const noexcept { return _autoFindParent; }
    void SetAutoFindParent(AutoFindParentMode value) noexcept { _autoFindParent = value; }
    // The receivers in forwarding order (the editor's list).
    std::vector<engine::Ref<DataBinder>>& ListReceivers() noexcept { return listReceivers; }

    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override;

protected:
    void OnEnableEvent() override;
    void OnDisableEvent() override;
    void OnValidateEvent() override;
    void OnAfterDeserializeEvent() override;

private:
    void DataBinder_Enabled(const engine::Ref<DataBinder>& binder);
    void DataBinder_Disabled(const engine::Ref<DataBinder>& binder);
    void Rebuld();

    bool _bypassComponentActiveState = false;
    AutoFindParentMode _autoFindParent = AutoFindParentMode::Disabled;
    std::vector<engine::Ref<DataBinder>> listReceivers;
    std::unordered_set<std::uint32_t> dictReceivers;

    bool _forwarding = false;
    engine::Subscription _enabledSubscription;
    engine::Subscription _disabledSubscription;
};

} // namespace Kestrov::Utilities
