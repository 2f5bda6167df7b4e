/*
 * Finds proxies through static registries, by carrying scene object or by global key, and resolves
 * binding hashes to tracking entries. Enabling a proxy lists it under its object, then under its
 * key; disabling undoes both in that order, and a key change notifies the proxies sharing the old
 * and the new key. Name lookups hash the text, and value reads go through the virtual
 * GetTrackingInfo, so a derived class can refresh an entry first. The table is derived data that
 * RebuildDictionary refills from the list a derived class owns, so creating or removing an entry
 * has to change both.
 */
#include "toolkit/ui/transform_proxy/transform_proxy_base.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "toolkit/ui/type_name.h"

#include <algorithm>

namespace Kestrov::Utilities::TransformProxy {

using engine::Quaternion;
using engine::Ref;
using engine::Space;
using engine::Transform;
using engine::Vector3;

void TransformProxyBase::Reflect(engine::TypeBuilder<TransformProxyBase>& type) {
    // The current key and the entry table are runtime state, set up by OnEnable and
    // OnAfterDeserialize, so only the configured key is a field.
    type.Base<engine::Behaviour>().Field("_globalKey", &TransformProxyBase::_globalKey);
}

void TransformProxyBase::ResetForTesting() {
    keyedProxies.clear();
    registedProxies.clear();
    buffer_proxies.clear();
    TrackingInfo::ResetForTesting();
}

// ---- Registries -------------------------------------------------------------------------------------

bool TransformProxyBase::Admitted(const ProxyRef& proxy, bool includeInactive) {
    if (const TransformProxyBase* p = proxy.TryGet())
        return p->isActiveAndEnabled();
    return includeInactive;
}

// Appends in registration order, so GetProxy, which takes the front, returns the earliest
// registered proxy that passes. A null or unlisted object leaves output as it was.
void TransformProxyBase::GetProxiesNoAlloc(const engine::SceneObject* sceneObject, std::vector<ProxyRef>& output,
                                           bool includeInactive) {
    if (sceneObject == nullptr)
        return;
    const auto found = registedProxies.find(sceneObject->GetInstanceId());
    if (found == registedProxies.end())
        return;
    for (const ProxyRef& proxy : found->second) {
        if (Admitted(proxy, includeInactive))
            output.push_back(proxy);
    }
}

void TransformProxyBase::GetProxiesNoAlloc(const std::string& key, std::vector<ProxyRef>& output,
                                           bool includeInactive) {
    if (key.empty())
        return;
    const auto found = keyedProxies.find(key);
    if (found == keyedProxies.end())
        return;
    for (const ProxyRef& proxy : found->second) {
        if (Admitted(proxy, includeInactive))
            output.push_back(proxy);
    }
}

std::vector<TransformProxyBase::ProxyRef> TransformProxyBase::GetProxies(const engine::SceneObject* sceneObject,
                                                                         bool includeInactive) {
    std::vector<ProxyRef> result;
    GetProxiesNoAlloc(sceneObject, result, includeInactive);
    return result;
}

std::vector<TransformProxyBase::ProxyRef> TransformProxyBase::GetProxies(const std::string& key, bool includeInactive) {
    std::vector<ProxyRef> result;
    GetProxiesNoAlloc(key, result, includeInactive);
    return result;
}

TransformProxyBase::ProxyRef TransformProxyBase::GetProxy(const engine::SceneObject* sceneObject,
                                                          bool includeInactive) {
    const std::vector<ProxyRef> all = GetProxies(sceneObject, includeInactive);
    return all.empty() ? ProxyRef() : all.front();
}

TransformProxyBase::ProxyRef TransformProxyBase::GetProxy(const std::string& key, bool includeInactive) {
    const std::vector<ProxyRef> all = GetProxies(key, includeInactive);
    return all.empty() ? ProxyRef() : all.front();
}

void TransformProxyBase::Register() {
    // Indexing creates the list for the first proxy on this object. The search below keeps out a
    // second copy, which Deregister, erasing a single element, would leave behind.
    std::vector<ProxyRef>& set = registedProxies[sceneObject().GetInstanceId()];
    const ProxyRef self(this);
    if (std::find(set.begin(), set.end(), self) == set.end())
        set.push_back(self);
    OnProxyEnable.Invoke(self);
}

void TransformProxyBase::Deregister() {
    const auto found = registedProxies.find(sceneObject().GetInstanceId());
    if (found == registedProxies.end())
        return;
    const ProxyRef self(this);
    const auto it = std::find(found->second.begin(), found->second.end(), self);
    if (it == found->second.end())
        return;
    // Erased before the event, so a listener that queries the registry no longer finds this proxy.
    found->second.erase(it);
    OnProxyDisable.Invoke(self);
    // Looked up afresh because a listener may have changed the registry, which could leave found
    // dangling. The list is dropped only if it is still empty.
    if (const auto again = registedProxies.find(sceneObject().GetInstanceId());
        again != registedProxies.end() && again->second.empty())
        registedProxies.erase(again);
}

void TransformProxyBase::OnEnable() {
    // Registering first means OnProxyEnable fires before the key is set and before OnEnableEvent,
    // where a receiver subscribes; that new subscription therefore does not report the receiver's
    // own enabling.
    Register();
    SetGlobalKey(_globalKey);
    OnEnableEvent();
}

void TransformProxyBase::OnDisable() {
    Deregister();
    // None differs from any stored text, so this gets past the equality test even when the key is
    // empty. What SetGlobalKey then stores is an empty string, not none.
    SetGlobalKey(std::nullopt);
    OnDisableEvent();
}

// Moves the proxy from the old key's list to the new one's. On the first enabling the stored key
// is none, so even an empty key reaches the change hook; repeating the current key does nothing.
void TransformProxyBase::SetGlobalKey(const std::optional<std::string>& value) {
    if (value == _currentGlobalKey)
        return;
    // Must run while _currentGlobalKey still holds the old key, which it looks up. Going from "a"
    // to "b", the remaining proxies of "a" are told first, then the others of "b", and last this
    // proxy's own hook runs.
    DeregisterToKeyProxy();
    _currentGlobalKey = value.value_or(std::string());
    if (!_currentGlobalKey->empty())
        RegisterToKeyProxy();
    TransformProxy_OnKeyProxyChanged();
}

bool TransformProxyBase::RegisterToKeyProxy() {
    if (!_currentGlobalKey || _currentGlobalKey->empty())
        return false;
    std::vector<ProxyRef>& set = keyedProxies[*_currentGlobalKey];
    const ProxyRef self(this);
    if (std::find(set.begin(), set.end(), self) == set.end())
        set.push_back(self);
    buffer_proxies = set;
    // A hook may change keys and so alter the list or the shared buffer; the local copy keeps the
    // loop valid. This proxy is already listed, so a peer searching the key can find it.
    const std::vector<ProxyRef> snapshot = buffer_proxies;
    for (const ProxyRef& other : snapshot) {
        // This proxy is skipped because SetGlobalKey calls its hook afterwards. Liveness is tested
        // per step, since an earlier hook may have destroyed a later proxy.
        if (other != self && other.IsAlive())
            other->TransformProxy_OnKeyProxyChanged();
    }
    buffer_proxies.clear();
    return true;
}

bool TransformProxyBase::DeregisterToKeyProxy() {
    if (!_currentGlobalKey || _currentGlobalKey->empty())
        return false;
    const auto found = keyedProxies.find(*_currentGlobalKey);
    if (found == keyedProxies.end())
        return false;
    const ProxyRef self(this);
    const auto it = std::find(found->second.begin(), found->second.end(), self);
    const bool wasIn = it != found->second.end();
    if (wasIn)
        found->second.erase(it);
    // With no peers left there is nobody to notify, and dropping the list keeps abandoned keys out
    // of the map.
    if (found->second.empty()) {
        keyedProxies.erase(found);
        return wasIn;
    }
    buffer_proxies = found->second;
    const std::vector<ProxyRef> snapshot = buffer_proxies;
    for (const ProxyRef& other : snapshot) {
        if (other.IsAlive())
            other->TransformProxy_OnKeyProxyChanged();
    }
    buffer_proxies.clear();
    return wasIn;
}

// ---- Entries ----------------------------------------------------------------------------------------

TransformProxyBase::InfoPtr TransformProxyBase::GetTrackingInfo(std::int32_t hash) {
    const auto found = dictTransformInfo.find(hash);
    return found == dictTransformInfo.end() ? nullptr : found->second;
}

TransformProxyBase::InfoPtr TransformProxyBase::GetTrackingInfo(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Goes through the virtual hash overload, so a receiver's override serves names too. Text is
    // not compared: two names with the same hash reach the same entry.
    return GetTrackingInfo(StringHashPair::Hash(name));
}

bool TransformProxyBase::RemoveTrackingInfo(const std::string& name) {
    return RemoveTrackingInfo(StringHashPair::Hash(name));
}

bool TransformProxyBase::RemoveTrackingInfo(std::int32_t nameHash) {
    // Searches the derived class's list, not the table, so an entry the last rebuild skipped for a
    // dead target can still be removed.
    const InfoPtr info = FindTrackingInfo([nameHash](TrackingInfo& i) { return i.BindingHash() == nameHash; });
    return RemoveTrackingInfo(info);
}

bool TransformProxyBase::TryGetTransform(std::int32_t hash, Ref<Transform>& transform) {
    // Reads the table directly instead of calling GetTrackingInfo, so parents are not consulted
    // first. True means an entry exists; its target may no longer be alive, so callers must test
    // the Ref.
    const auto found = dictTransformInfo.find(hash);
    if (found == dictTransformInfo.end() || !found->second) {
        transform = {};
        return false;
    }
    transform = found->second->targetTransform;
    return true;
}

bool TransformProxyBase::TryGetTransform(const std::string& name, Ref<Transform>& transform) {
    return TryGetTransform(StringHashPair::Hash(name), transform);
}

Ref<Transform> TransformProxyBase::GetTransform(std::int32_t hash) {
    Ref<Transform> transform;
    TryGetTransform(hash, transform);
    return transform;
}

Ref<Transform> TransformProxyBase::GetTransform(const std::string& name) {
    return GetTransform(StringHashPair::Hash(name));
}

bool TransformProxyBase::TryGetPosition(std::int32_t hash, Vector3& position, Space space) {
    // Set first so that a failed call leaves zero, not the caller's old value.
    position = Vector3::zero;
    // On a receiver this call applies the parents' values to the target before anything is read
    // from it.
    const InfoPtr info = GetTrackingInfo(hash);
    if (!info || !info->targetTransform.IsAlive())
        return false;
    if (space == Space::Self)
        position = info->localPosition();
    else if (space == Space::World)
        position = info->position();
    return true;
}

bool TransformProxyBase::TryGetRotation(std::int32_t hash, Quaternion& rotation, Space space) {
    rotation = Quaternion::identity;
    const InfoPtr info = GetTrackingInfo(hash);
    if (!info || !info->targetTransform.IsAlive())
        return false;
    if (space == Space::Self)
        rotation = info->localRotation();
    else if (space == Space::World)
        rotation = info->rotation();
    return true;
}

bool TransformProxyBase::TryGetScale(std::int32_t hash, Vector3& scale, Space space) {
    scale = Vector3::zero;
    const InfoPtr info = GetTrackingInfo(hash);
    if (!info || !info->targetTransform.IsAlive())
        return false;
    if (space == Space::Self)
        scale = info->localScale();
    else if (space == Space::World)
        scale = info->lossyScale();
    return true;
}

bool TransformProxyBase::TryGetPosition(const std::string& name, Vector3& position, Space space) {
    return TryGetPosition(StringHashPair::Hash(name), position, space);
}
bool TransformProxyBase::TryGetRotation(const std::string& name, Quaternion& rotation, Space space) {
    return TryGetRotation(StringHashPair::Hash(name), rotation, space);
}
bool TransformProxyBase::TryGetScale(const std::string& name, Vector3& scale, Space space) {
    return TryGetScale(StringHashPair::Hash(name), scale, space);
}

namespace {
[[noreturn]] void ThrowHash(std::int32_t hash) {
    throw engine::KeyNotFoundError("Cannot find tracking transform. Hash: " + std::to_string(hash));
}
[[noreturn]] void ThrowName(const std::string& name) {
    throw engine::KeyNotFoundError("Cannot find tracking transform. Name: " + name);
}
} // namespace

Vector3 TransformProxyBase::GetPosition(std::int32_t hash, Space space) {
    Vector3 v;
    // Throws for an entry whose target is no longer alive as well as for an unknown hash, as
    // TryGetPosition fails on both.
    if (!TryGetPosition(hash, v, space))
        ThrowHash(hash);
    return v;
}
Vector3 TransformProxyBase::GetPosition(const std::string& name, Space space) {
    Vector3 v;
    if (!TryGetPosition(name, v, space))
        ThrowName(name);
    return v;
}
Quaternion TransformProxyBase::GetRotation(std::int32_t hash, Space space) {
    Quaternion q;
    if (!TryGetRotation(hash, q, space))
        ThrowHash(hash);
    return q;
}
Quaternion TransformProxyBase::GetRotation(const std::string& name, Space space) {
    Quaternion q;
    if (!TryGetRotation(name, q, space))
        ThrowName(name);
    return q;
}
Vector3 TransformProxyBase::GetScale(std::int32_t hash, Space space) {
    Vector3 v;
    if (!TryGetScale(hash, v, space))
        ThrowHash(hash);
    return v;
}
Vector3 TransformProxyBase::GetScale(const std::string& name, Space space) {
    Vector3 v;
    if (!TryGetScale(name, v, space))
        ThrowName(name);
    return v;
}

void TransformProxyBase::RebuildDictionary() {
    dictTransformInfo.clear();
    const std::string typeName = Ui::ShortTypeName(*this);
    for (std::int32_t index = 0; index < TrackingInfoCount(); ++index) {
        const InfoPtr info = GetTrackingInfoAt(index);
        // Skipped without a warning, which also means the name() call below has a live target.
        if (!info || !info->targetTransform.IsAlive())
            continue;
        const std::string key = info->BindingKeyText();
        if (key.empty()) {
            engine::Log::Warning("[" + typeName + "] Detected a transform without binding name (" +
                                 info->targetTransform->name() + "). This transform will be discarded...");
            continue;
        }
        const std::int32_t hash = info->BindingHash();
        // The later entry wins. If indexes 0 and 2 share a hash, the warning comes at index 2 and
        // the table then holds that entry, while index 0 stays in the list only.
        if (dictTransformInfo.contains(hash))
            engine::Log::Warning("[" + typeName + "] Detected more than 2 transform sharing the same hash (" + key +
                                 "). Replacing old one. Consider rechecking binding name, or use different binding "
                                 "name to avoid hash collision");
        dictTransformInfo[hash] = info;
    }
}

void TransformProxyBase::OnValidate() {
    RebuildDictionary();
    // During play an edited key takes effect here, and an unchanged one stops at SetGlobalKey's
    // equality test. Otherwise the key waits for OnEnable.
    if (engine::PlayMode::IsPlaying() && isActiveAndEnabled())
        SetGlobalKey(_globalKey);
    OnValidateEvent();
}

// ---- TransformProxyTracker --------------------------------------------------------------------------

void TransformProxyTracker::Reflect(engine::TypeBuilder<TransformProxyTracker>& type) {
    type.Base<TransformProxyBase>().Field("listTrackingTransform", &TransformProxyTracker::listTrackingTransform);
}

TransformProxyBase::InfoPtr TransformProxyTracker::GetTrackingInfoAt(std::int32_t index) {
    if (index < 0 || index >= TrackingInfoCount())
        throw engine::ArgumentOutOfRangeError("index");
    return listTrackingTransform[static_cast<std::size_t>(index)];
}

TransformProxyBase::InfoPtr TransformProxyTracker::CreateTrackingInfo(const std::string& name,
                                                                      Ref<Transform> transform) {
    if (name.empty() || !transform.IsAlive())
        return nullptr;
    const std::int32_t hash = StringHashPair::Hash(name);
    // Tested by hash, so a different name that collides is refused too; accepting it would replace
    // the existing entry in the table.
    if (dictTransformInfo.contains(hash))
        return nullptr;
    auto info = std::make_shared<TrackingInfo>(name, std::move(transform));
    dictTransformInfo[info->BindingHash()] = info;
    listTrackingTransform.push_back(info);
    return info;
}

bool TransformProxyTracker::RemoveTrackingInfo(const InfoPtr& info) {
    if (!info)
        return false;
    // Copied before erasing, since info may refer to an element of the very list that is changed
    // below.
    const std::int32_t hash = info->BindingHash();
    const bool held = dictTransformInfo.erase(hash) > 0;
    // Removes each entry with this hash, not just the given object: with duplicates at 0 and 2,
    // removing either clears both. The result still reports only whether the table held the hash.
    std::erase_if(listTrackingTransform, [hash](const InfoPtr& i) { return i && i->BindingHash() == hash; });
    return held;
}

TransformProxyBase::InfoPtr TransformProxyTracker::FindTrackingInfo(const std::function<bool(TrackingInfo&)>& match) {
    for (const InfoPtr& info : listTrackingTransform) {
        if (info && match(*info))
            return info;
    }
    return nullptr;
}

std::shared_ptr<TrackingInfo> GetOrCreateTrackingInfo(TransformProxyBase* proxy, const std::string& name,
                                                      Ref<Transform> transform) {
    if (proxy == nullptr)
        return nullptr;
    // Compares text, so a colliding name is not mistaken for the wanted entry. Creation then
    // refuses a hash already in the table, and the result is null.
    std::shared_ptr<TrackingInfo> info =
        proxy->FindTrackingInfo([&name](TrackingInfo& i) { return i.BindingKeyText() == name; });
    if (!info)
        info = proxy->CreateTrackingInfo(name, transform);
    // A dead or omitted transform leaves an existing target alone. With no entry yet, a tracker
    // then returns null, while a receiver creates one without a target.
    if (info && transform.IsAlive())
        info->targetTransform = transform;
    return info;
}

} // namespace Kestrov::Utilities::TransformProxy
