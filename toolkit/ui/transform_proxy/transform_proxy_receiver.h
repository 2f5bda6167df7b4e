#pragma once
// TransformProxyReceiver: a proxy whose entries copy position, rotation and scale from the first
// suitable parent proxy that publishes the same name, once per frame (receivers that are each other's
// parents stop at the entry already updated this frame).

#include "engine/base/event.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "toolkit/ui/transform_proxy/transform_proxy_base.h"

#include <vector>

namespace Kestrov::Utilities::TransformProxy {

class TransformProxyReceiver : public TransformProxyBase {
public:
    ENGINE_NESTED_ENUM(AutoFindParentMode, Custom, FromParents, FromGlobalKey)

    class TrackingDetails : public TrackingInfo {
    public:
        using TrackingInfo::TrackingInfo;
        static void Reflect(engine::TypeBuilder<TrackingDetails>& type);

        bool IsUpdated() const { return lastUpdatedFrame == CurrentFrameCount(); }

        TrackingMode positionTracking = TrackingMode::None;
        TrackingMode rotationTracking = TrackingMode::None;
        TrackingMode scaleTracking = TrackingMode::None;

    private:
        friend class TransformProxyReceiver;
        std::int32_t lastUpdatedFrame = 0;
    };
    using DetailsPtr = std::shared_ptr<TrackingDetails>;

    static void Reflect(engine::TypeBuilder<TransformProxyReceiver>& type);

    AutoFindParentMode AutoFindParent() const noexcept { return _autoFindParentMode; }
    void SetAutoFindParent(AutoFindParentMode value) { _autoFindParentMode = value; }

    using TransformProxyBase::GetTrackingInfo;
    using TransformProxyBase::RemoveTrackingInfo;
    std::int32_t TrackingInfoCount() override { return static_cast<std::int32_t>(trackingTransforms.size()); }
    InfoPtr GetTrackingInfoAt(std::int32_t index) override;
    // Applies a details entry for this frame before handing it out.
    InfoPtr GetTrackingInfo(std::int32_t hash) override;
    // None for an empty name or a hash already in the table; the transform may be none.
    InfoPtr CreateTrackingInfo(const std::string& name, engine::Ref<engine::Transform> transform) override;
    bool RemoveTrackingInfo(const InfoPtr& info) override;
    InfoPtr FindTrackingInfo(const std::function<bool(TrackingInfo&)>& match) override;

    void FindParent() { FindParent(_autoFindParentMode, false); }
    void FindParent(bool clearPrevious) { FindParent(_autoFindParentMode, clearPrevious); }
    void FindParent(AutoFindParentMode mode, bool clearPrevious = false);
    void AddParent(const ProxyRef& proxy);
    void RemoveParent(const ProxyRef& proxy);
    void ApplyTransform(const DetailsPtr& details);

    std::vector<ProxyRef> listParent;
    std::vector<DetailsPtr> trackingTransforms;

protected:
    void TransformProxy_OnKeyProxyChanged() override;
    void OnEnableEvent() override;
    void OnDisableEvent() override;
    void OnValidateEvent() override { TransformProxyBase::OnValidateEvent(); }
    void Update() override;

private:
    void OnOtherProxyEnabled(const ProxyRef& proxy);

    AutoFindParentMode _autoFindParentMode = AutoFindParentMode::Custom;
    bool isEnabled = false;
    engine::Subscription enableListener;
    engine::Subscription disableListener;
};

} // namespace Kestrov::Utilities::TransformProxy
