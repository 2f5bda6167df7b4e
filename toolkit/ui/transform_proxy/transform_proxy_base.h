#pragma once
// TransformProxyBase: publishes named transforms of a scene object (a table of tracking entries keyed
// by binding hash), found through two static registries: by the scene object that carries the proxy
// and by a free-text global key. TransformProxyTracker only publishes; TransformProxyReceiver also
// follows the same names on its parent proxies.
//
// Choices:
// - Entries are held by shared pointer, so the table and the serialised list name the same entry.
// - The registries keep proxies in insertion order ("set order"), keyed by the scene object's
//   instance id and by the key text.
// - The warning for an entry without a binding name shows its target transform's name.

#include "engine/base/event.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/transform.h"
#include "toolkit/ui/transform_proxy/tracking_info.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kestrov::Utilities::TransformProxy {

class TransformProxyBase : public engine::Behaviour {
public:
    using ProxyRef = engine::Ref<TransformProxyBase>;
    using InfoPtr = std::shared_ptr<TrackingInfo>;
    class ProxyEvent : public engine::SceneEvent<ProxyRef> {};

    static void Reflect(engine::TypeBuilder<TransformProxyBase>& type);

    // ---- Registries -----------------------------------------------------------------------------------
    static ProxyRef GetProxy(const engine::SceneObject* sceneObject, bool includeInactive = false);
    static ProxyRef GetProxy(const std::string& key, bool includeInactive = false);
    static std::vector<ProxyRef> GetProxies(const engine::SceneObject* sceneObject, bool includeInactive = false);
    static std::vector<ProxyRef> GetProxies(const std::string& key, bool includeInactive = false);
    // Appends without clearing and without checking for duplicates.
    static void GetProxiesNoAlloc(const engine::SceneObject* sceneObject, std::vector<ProxyRef>& output,
                                  bool includeInactive = false);
    static void GetProxiesNoAlloc(const std::string& key, std::vector<ProxyRef>& output, bool includeInactive = false);
    static inline engine::Signal<ProxyRef> OnProxyEnable;
    static inline engine::Signal<ProxyRef> OnProxyDisable;
    static void ResetForTesting();

    // ---- The global key ---------------------------------------------------------------------------------
    // None before the first enabling.
    virtual const std::optional<std::string>& GlobalKey() const { return _currentGlobalKey; }
    virtual void SetGlobalKey(const std::optional<std::string>& value);
    const std::string& ConfiguredGlobalKey() const noexcept { return _globalKey; }
    void SetConfiguredGlobalKey(std::string value) { _globalKey = std::move(value); }

    // ---- Entries ----------------------------------------------------------------------------------------
    virtual std::int32_t TrackingInfoCount() = 0;
    virtual InfoPtr GetTrackingInfoAt(std::int32_t index) = 0;
    virtual InfoPtr GetTrackingInfo(std::int32_t hash);
    virtual InfoPtr GetTrackingInfo(const std::string& name);
    virtual InfoPtr CreateTrackingInfo(const std::string& name, engine::Ref<engine::Transform> transform) = 0;
    virtual bool RemoveTrackingInfo(const std::string& name);
    virtual bool RemoveTrackingInfo(std::int32_t nameHash);
    virtual bool RemoveTrackingInfo(const InfoPtr& info) = 0;
    virtual InfoPtr FindTrackingInfo(const std::function<bool(TrackingInfo&)>& match) = 0;

    virtual bool TryGetTransform(std::int32_t hash, engine::Ref<engine::Transform>& transform);
    bool TryGetTransform(const std::string& name, engine::Ref<engine::Transform>& transform);
    engine::Ref<engine::Transform> GetTransform(std::int32_t hash);
    engine::Ref<engine::Transform> GetTransform(const std::string& name);
    virtual bool TryGetPosition(std::int32_t hash, engine::Vector3& position,
                                engine::Space space = engine::Space::World);
    virtual bool TryGetRotation(std::int32_t hash, engine::Quaternion& rotation,
                                engine::Space space = engine::Space::World);
    virtual bool TryGetScale(std::int32_t hash, engine::Vector3& scale, engine::Space space = engine::Space::World);
    bool TryGetPosition(const std::string& name, engine::Vector3& position, engine::Space space = engine::Space::World);
    bool TryGetRotation(const std::string& name, engine::Quaternion& rotation,
                        engine::Space space = engine::Space::World);
    bool TryGetScale(const std::string& name, engine::Vector3& scale, engine::Space space = engine::Space::World);
    // KeyNotFoundError when no entry carries the name or hash.
    engine::Vector3 GetPosition(std::int32_t hash, engine::Space space = engine::Space::World);
    engine::Vector3 GetPosition(const std::string& name, engine::Space space = engine::Space::World);
    engine::Quaternion GetRotation(std::int32_t hash, engine::Space space = engine::Space::World);
    engine::Quaternion GetRotation(const std::string& name, engine::Space space = engine::Space::World);
    engine::Vector3 GetScale(std::int32_t hash, engine::Space space = engine::Space::World);
    engine::Vector3 GetScale(const std::string& name, engine::Space space = engine::Space::World);

    virtual void RebuildDictionary();

    void OnBeforeSerialize() { OnBeforeSerializeEvent(); }
    void OnAfterDeserialize() {
        RebuildDictionary();
        OnAfterDeserializeEvent();
    }

protected:
    virtual bool RegisterToKeyProxy();
    virtual bool DeregisterToKeyProxy();
    virtual void TransformProxy_OnKeyProxyChanged() {}
    virtual void OnBeforeSerializeEvent() {}
    virtual void OnAfterDeserializeEvent() {}
    virtual void OnEnableEvent() {}
    virtual void OnDisableEvent() {}
    virtual void OnValidateEvent() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    std::unordered_map<std::int32_t, InfoPtr> dictTransformInfo;
    std::string _globalKey;
    std::optional<std::string> _currentGlobalKey;

private:
    static bool Admitted(const ProxyRef& proxy, bool includeInactive);
    void Register();
    void Deregister();

    static inline std::map<std::string, std::vector<ProxyRef>> keyedProxies;
    static inline std::map<std::uint32_t, std::vector<ProxyRef>> registedProxies;
    static inline std::vector<ProxyRef> buffer_proxies;
};

class TransformProxyTracker : public TransformProxyBase {
public:
    static void Reflect(engine::TypeBuilder<TransformProxyTracker>& type);

    using TransformProxyBase::RemoveTrackingInfo;
    std::int32_t TrackingInfoCount() override { return static_cast<std::int32_t>(listTrackingTransform.size()); }
    // The list's range error when out of range.
    InfoPtr GetTrackingInfoAt(std::int32_t index) override;
    // None for an empty name, a missing transform, or a hash already in the table.
    InfoPtr CreateTrackingInfo(const std::string& name, engine::Ref<engine::Transform> transform) override;
    bool RemoveTrackingInfo(const InfoPtr& info) override;
    InfoPtr FindTrackingInfo(const std::function<bool(TrackingInfo&)>& match) override;

    std::vector<InfoPtr> listTrackingTransform;
};

// Finds the first entry whose key text is `name` (ordinal), else creates one; a live `transform`
// becomes the entry's target.
std::shared_ptr<TrackingInfo> GetOrCreateTrackingInfo(TransformProxyBase* proxy, const std::string& name,
                                                      engine::Ref<engine::Transform> transform = {});

} // namespace Kestrov::Utilities::TransformProxy
