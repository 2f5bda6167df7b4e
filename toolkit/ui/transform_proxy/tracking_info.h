#pragma once
// TrackingInfo: one named transform of a proxy (a binding key with its hash, and the transform), with
// per-frame caches of its six values. Caches filled on the main thread in the current frame may be
// read from other threads: there CurrentFrameCount is the main thread's last frame.
//
// Choices:
// - A stale cache read off the main thread returns the old cached value (it never touches the engine's
//   transform); only the main thread refreshes.
// - mainThreadID and lastFrameCount are atomics, read by any thread.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "toolkit/binding/string_hash_pair.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Kestrov::Utilities::TransformProxy {

ENGINE_ENUM(TrackingMode, None, Local, World)

class TrackingInfo {
public:
    TrackingInfo() = default;
    TrackingInfo(std::string name, engine::Ref<engine::Transform> transform)
        : _bindingIdentity(std::move(name)), targetTransform(std::move(transform)) {}
    virtual ~TrackingInfo() = default;

    static void Reflect(engine::TypeBuilder<TrackingInfo>& type);

    // The load hook: records the main thread.
    static void Init();
    static std::int32_t CurrentFrameCount();
    static std::int32_t MainThreadId() noexcept { return mainThreadID.load(); }
    static void ResetForTesting() noexcept;

    StringHashPair& bindingIdentity() noexcept { return _bindingIdentity; }
    void SetBindingIdentity(StringHashPair value) { _bindingIdentity = std::move(value); }
    // The key text, empty when missing.
    std::string BindingKeyText() const { return _bindingIdentity.BindingKey().value_or(std::string()); }
    std::int32_t BindingHash() { return _bindingIdentity.BindingHash(); }

    virtual bool IsValid();

    engine::Vector3 position();
    engine::Vector3 localPosition();
    engine::Quaternion rotation();
    engine::Quaternion localRotation();
    engine::Vector3 lossyScale();
    engine::Vector3 localScale();

private:
    StringHashPair _bindingIdentity;

public:
    engine::Ref<engine::Transform> targetTransform;

private:
    template <class T, class Read>
    const T& Refresh(std::int32_t& stamp, T& value, Read read);

    static inline std::atomic<std::int32_t> mainThreadID{-1};
    static inline std::atomic<std::int32_t> lastFrameCount{0};

    std::int32_t posCacheTime = 0;
    engine::Vector3 _pos;
    std::int32_t lposCacheTime = 0;
    engine::Vector3 _lPos;
    std::int32_t rotCacheTime = 0;
    engine::Quaternion _rot;
    std::int32_t lrotCacheTime = 0;
    engine::Quaternion _lRot;
    std::int32_t scaleCacheTime = 0;
    engine::Vector3 _scale;
    std::int32_t lscaleCacheTime = 0;
    engine::Vector3 _lScale;
};

} // namespace Kestrov::Utilities::TransformProxy
