/*
 * Makes a proxy follow other proxies by copying the values of entries with the same hash into its
 * own targets. The parents come from the global key, from the scene ancestors or from a list set
 * by hand, and their order in listParent decides who is asked first. Entries are copied in Update,
 * or sooner when GetTrackingInfo asks for one; parents are asked through that same call, so a
 * chain of receivers is applied from its source down. Proxy events and key changes adjust the list
 * after the first search.
 */
#include "toolkit/ui/transform_proxy/transform_proxy_receiver.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "toolkit/ui/transform/change_thresholds.h"

#include <algorithm>

namespace Kestrov::Utilities::TransformProxy {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

using detail::Differ;

void TransformProxyReceiver::TrackingDetails::Reflect(engine::TypeBuilder<TrackingDetails>& type) {
    type.Base<TrackingInfo>()
        .Field("positionTracking", &TrackingDetails::positionTracking)
        .Field("rotationTracking", &TrackingDetails::rotationTracking)
        .Field("scaleTracking", &TrackingDetails::scaleTracking)
        .Attr(engine::Tooltip{"Only Local Scale tracking is supported for now."});
}

void TransformProxyReceiver::Reflect(engine::TypeBuilder<TransformProxyReceiver>& type) {
    using Self = TransformProxyReceiver;
    type.Base<TransformProxyBase>()
        .Field("_autoFindParentMode", &Self::_autoFindParentMode)
        .Attr(engine::Header{"Configurations:"})
        .Field("listParent", &Self::listParent)
        .Field("trackingTransforms", &Self::trackingTransforms)
        .Attr(engine::Header{"Tracking info:"});
}

TransformProxyBase::InfoPtr TransformProxyReceiver::GetTrackingInfoAt(std::int32_t index) {
    if (index < 0 || index >= TrackingInfoCount())
        throw engine::ArgumentOutOfRangeError("index");
    return trackingTransforms[static_cast<std::size_t>(index)];
}

TransformProxyBase::InfoPtr TransformProxyReceiver::GetTrackingInfo(std::int32_t hash) {
    InfoPtr info = TransformProxyBase::GetTrackingInfo(hash);
    // The table stores base pointers, so the cast picks out entries that carry tracking modes; a
    // missing or plain entry is returned as it is.
    if (auto details = std::dynamic_pointer_cast<TrackingDetails>(info))
        ApplyTransform(details);
    return info;
}

TransformProxyBase::InfoPtr TransformProxyReceiver::CreateTrackingInfo(const std::string& name,
                                                                       Ref<Transform> transform) {
    // Unlike the tracker, this accepts a missing transform, so a name can be set up before its
    // target. RebuildDictionary leaves such an entry out of the table until the target is live.
    if (name.empty())
        return nullptr;
    const std::int32_t hash = StringHashPair::Hash(name);
    if (dictTransformInfo.contains(hash))
        return nullptr;
    auto details = std::make_shared<TrackingDetails>(name, std::move(transform));
    dictTransformInfo[details->BindingHash()] = details;
    trackingTransforms.push_back(details);
    return details;
}

bool TransformProxyReceiver::RemoveTrackingInfo(const InfoPtr& info) {
    if (!info)
        return false;
    DetailsPtr details = std::dynamic_pointer_cast<TrackingDetails>(info);
    // A plain TrackingInfo stands for its hash: the first receiver entry with that hash is removed
    // in its place.
    if (!details) {
        const std::int32_t hash = info->BindingHash();
        const auto found = std::find_if(trackingTransforms.begin(), trackingTransforms.end(),
                                        [hash](const DetailsPtr& d) { return d && d->BindingHash() == hash; });
        if (found == trackingTransforms.end())
            return false;
        details = *found;
    }
    const bool held = dictTransformInfo.erase(details->BindingHash()) > 0;
    // Compares pointers, not hashes. The local details keeps the entry alive while the list drops
    // its own reference.
    std::erase(trackingTransforms, details);
    return held;
}

TransformProxyBase::InfoPtr TransformProxyReceiver::FindTrackingInfo(const std::function<bool(TrackingInfo&)>& match) {
    for (const DetailsPtr& details : trackingTransforms) {
        if (details && match(*details))
            return details;
    }
    return nullptr;
}

void TransformProxyReceiver::FindParent(AutoFindParentMode mode, bool clearPrevious) {
    if (clearPrevious)
        listParent.clear();
    if (mode == AutoFindParentMode::FromGlobalKey) {
        if (_currentGlobalKey && !_currentGlobalKey->empty())
            GetProxiesNoAlloc(*_currentGlobalKey, listParent, false);
    } else if (mode == AutoFindParentMode::FromParents) {
        // Starts at the parent, so proxies on this same object are not collected. For a hand under
        // an arm under a body, the arm's proxies precede the body's and are asked first.
        for (Transform* ancestor = transform().parent(); ancestor != nullptr; ancestor = ancestor->parent())
            GetProxiesNoAlloc(&ancestor->sceneObject(), listParent, false); // nearer ancestors first
    }
    const ProxyRef self(this);
    // A key search also returns this receiver, listed under the same key. Left in, it would answer
    // for its own entry and end ApplyTransform's search with nothing copied.
    std::erase_if(listParent, [&self](const ProxyRef& p) { return !p.IsAlive() || p == self; });
}

void TransformProxyReceiver::AddParent(const ProxyRef& proxy) {
    // Added at the end, so a new parent is asked only after those already listed.
    if (proxy.IsAlive() && std::find(listParent.begin(), listParent.end(), proxy) == listParent.end())
        listParent.push_back(proxy);
}

void TransformProxyReceiver::RemoveParent(const ProxyRef& proxy) {
    std::erase_if(listParent, [&proxy](const ProxyRef& p) { return p == proxy || !p.IsAlive(); });
}

void TransformProxyReceiver::ApplyTransform(const DetailsPtr& details) {
    if (!details || !details->IsValid() || details->IsUpdated())
        return;
    // Stamped before any parent is asked: this bounds the recursion of receivers that follow each other.
    details->lastUpdatedFrame = TrackingInfo::CurrentFrameCount();
    const std::int32_t hash = details->BindingHash();
    // Copied because asking a parent runs virtual code that may change listParent.
    const std::vector<ProxyRef> parents = listParent;
    for (const ProxyRef& parent : parents) {
        TransformProxyBase* proxy = parent.TryGet();
        if (proxy == nullptr || !proxy->isActiveAndEnabled())
            continue;
        // If the parent is itself a receiver, this first applies its own parents, so the source
        // has been updated before it is read.
        const InfoPtr source = proxy->GetTrackingInfo(hash);
        if (!source || !source->IsValid())
            continue;
        Transform& target = *details->targetTransform;
        if (details->positionTracking == TrackingMode::World) {
            // Writing only on a difference leaves a target that already matches untouched. The
            // same test guards each write below.
            if (Differ(target.position(), source->position()))
                target.SetPosition(source->position());
        } else if (details->positionTracking == TrackingMode::Local) {
            if (Differ(target.localPosition(), source->localPosition()))
                target.SetLocalPosition(source->localPosition());
        }
        if (details->rotationTracking == TrackingMode::Local) {
            if (Differ(target.localRotation(), source->localRotation()))
                target.SetLocalRotation(source->localRotation());
        } else if (details->rotationTracking == TrackingMode::World) {
            if (Differ(target.rotation(), source->rotation()))
                target.SetRotation(source->rotation());
        }
        // Only local scale is copied; world scale tracking does nothing.
        if (details->scaleTracking == TrackingMode::Local && Differ(target.localScale(), source->localScale()))
            target.SetLocalScale(source->localScale());
        // The first usable parent settles the entry, even if nothing differed. Later ones are
        // fallbacks for a parent that is gone, disabled or without a valid entry for the hash.
        return;
    }
}

void TransformProxyReceiver::OnOtherProxyEnabled(const ProxyRef& proxy) {
    if (_autoFindParentMode != AutoFindParentMode::FromParents || !proxy.IsAlive())
        return;
    Transform* parent = proxy->transform().parent();
    if (parent == nullptr)
        return;
    if (&transform() == parent || transform().IsChildOf(*parent))
        AddParent(proxy);
}

void TransformProxyReceiver::TransformProxy_OnKeyProxyChanged() {
    // Rebuilding from scratch also discards parents added by hand in this mode.
    if (_autoFindParentMode == AutoFindParentMode::FromGlobalKey)
        FindParent(AutoFindParentMode::FromGlobalKey, true);
}

void TransformProxyReceiver::OnEnableEvent() {
    TransformProxyBase::OnEnableEvent();
    // Puts off the parent search to the next Update, so proxies enabled in the meantime are found
    // as well.
    isEnabled = false;
    const Ref<TransformProxyReceiver> self(this);
    enableListener = OnProxyEnable.Subscribe([self](ProxyRef proxy) {
        if (self.IsAlive())
            self->OnOtherProxyEnabled(proxy);
    });
    disableListener = OnProxyDisable.Subscribe([self](ProxyRef proxy) {
        if (self.IsAlive())
            self->RemoveParent(proxy);
    });
}

void TransformProxyReceiver::OnDisableEvent() {
    TransformProxyBase::OnDisableEvent();
    // When reached through OnDisable the key is already empty, so this stops at the equality test.
    SetGlobalKey(std::string());
    enableListener.Reset();
    disableListener.Reset();
}

void TransformProxyReceiver::Update() {
    if (!isEnabled) {
        isEnabled = true;
        // Custom mode skips the search, which would clear the parents set by hand.
        if (_autoFindParentMode != AutoFindParentMode::Custom)
            FindParent(_autoFindParentMode, true);
    }
    // The copy keeps the loop and its entries valid if a parent's code adds or removes entries
    // here.
    const std::vector<DetailsPtr> entries = trackingTransforms;
    for (const DetailsPtr& details : entries)
        ApplyTransform(details);
}

} // namespace Kestrov::Utilities::TransformProxy
