/*
 * Serves a target transform's pose from per-property caches that are refreshed at most once per
 * frame number. The recorded main thread updates that number, and other threads reuse the last one
 * it stored. Init() has to run on the main thread first, since it records whichever thread calls
 * it.
 */
#include "toolkit/ui/transform_proxy/tracking_info.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities::TransformProxy {

void TrackingInfo::Reflect(engine::TypeBuilder<TrackingInfo>& type) {
    type.Field("_bindingIdentity", &TrackingInfo::_bindingIdentity)
        .Attr(engine::FormerName{"bindingIdentity"})
        .Field("targetTransform", &TrackingInfo::targetTransform);
}

void TrackingInfo::Init() {
    mainThreadID.store(engine::MainThread::CurrentThreadId());
}

std::int32_t TrackingInfo::CurrentFrameCount() {
    // The engine's frame counter is read just on the recorded thread. Elsewhere the number may lag
    // until that thread asks again.
    if (engine::MainThread::CurrentThreadId() == mainThreadID.load())
        lastFrameCount.store(engine::Time::frameCount());
    return lastFrameCount.load();
}

void TrackingInfo::ResetForTesting() noexcept {
    // Forgets the recorded thread, so Init() must run again. Cache stamps are not touched.
    mainThreadID.store(-1);
    lastFrameCount.store(0);
}

bool TrackingInfo::IsValid() {
    return _bindingIdentity.IsValid() && targetTransform.IsAlive();
}

template <class T, class Read>
const T& TrackingInfo::Refresh(std::int32_t& stamp, T& value, Read read) {
    const std::int32_t frame = CurrentFrameCount();
    // Within one frame the first value read stands, even if the target moves afterwards.
    if (stamp == frame)
        return value;
    stamp = frame;
    // A destroyed target keeps the old value, stamped as fresh.
    if (const engine::Transform* target = targetTransform.TryGet())
        value = read(*target);
    return value;
}

// Each getter has its own stamp, so a position read early in a frame and a rotation read later may
// come from different moments.
engine::Vector3 TrackingInfo::position() {
    return Refresh(posCacheTime, _pos, [](const engine::Transform& t) { return t.position(); });
}
engine::Vector3 TrackingInfo::localPosition() {
    return Refresh(lposCacheTime, _lPos, [](const engine::Transform& t) { return t.localPosition(); });
}
engine::Quaternion TrackingInfo::rotation() {
    return Refresh(rotCacheTime, _rot, [](const engine::Transform& t) { return t.rotation(); });
}
engine::Quaternion TrackingInfo::localRotation() {
    return Refresh(lrotCacheTime, _lRot, [](const engine::Transform& t) { return t.localRotation(); });
}
engine::Vector3 TrackingInfo::lossyScale() {
    return Refresh(scaleCacheTime, _scale, [](const engine::Transform& t) { return t.lossyScale(); });
}
engine::Vector3 TrackingInfo::localScale() {
    return Refresh(lscaleCacheTime, _lScale, [](const engine::Transform& t) { return t.localScale(); });
}

} // namespace Kestrov::Utilities::TransformProxy
