/*
 * Switches a list of renderers on or off around each camera's render. CacheRenderState records the
 * enabled flag of the live ones by instance id, BeforeCull overwrites the flags according to
 * IsTargetCamera, and AfterRender writes the recorded ones back. The subclasses supply the list
 * and the camera test. The map of flags is shared by these steps under one mutex, and the camera
 * callbacks are subscribed from OnEnable to OnDisable.
 */
#include "toolkit/scene/render/render_exclusive.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/camera_rendering.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"

namespace Kestrov::Utilities::CameraUtils {

void RenderExclusive::Reflect(engine::TypeBuilder<RenderExclusive>& type) {
    type.Base<engine::Behaviour>();
}

bool RenderExclusive::IsEditorCamera(const engine::Camera&) {
    return false;
}

void RenderExclusive::CacheRenderState() {
    // The mutex is not recursive, so a ListRenderers override, called under it, must not call
    // CacheRenderState or CachedState.
    std::lock_guard lock(_stateLock);
    rendererState.clear();
    for (const engine::Ref<engine::Renderer>& renderer : ListRenderers()) {
        if (renderer)
            rendererState[renderer.InstanceId()] = renderer->enabled();
    }
}

// On a miss the result is false and enabled is left untouched, so check the result before reading
// it.
bool RenderExclusive::CachedState(const engine::Ref<engine::Renderer>& renderer, bool& enabled) {
    std::lock_guard lock(_stateLock);
    const auto found = rendererState.find(renderer.InstanceId());
    if (found == rendererState.end())
        return false;
    enabled = found->second;
    return true;
}

void RenderExclusive::BeforeCull(engine::Camera& camera) {
    const bool target = IsTargetCamera(&camera);
    std::lock_guard lock(_stateLock);
    std::vector<engine::Ref<engine::Renderer>>& renderers = ListRenderers();
    // The index advances only past an element that stays, as an erase moves the next one into slot
    // i. With {a, b} and a dead, i remains 0 and then meets b.
    for (std::size_t i = 0; i < renderers.size();) {
        if (renderers[i]) {
            renderers[i]->SetEnabled(target);
            ++i;
        } else if (engine::PlayMode::IsPlaying()) {
            // The id is read from the dead reference, so this has to come before that reference
            // leaves the list.
            rendererState.erase(renderers[i].InstanceId());
            renderers.erase(renderers.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void RenderExclusive::AfterRender(engine::Camera&) {
    std::lock_guard lock(_stateLock);
    for (const engine::Ref<engine::Renderer>& renderer : ListRenderers()) {
        if (!renderer)
            continue;
        if (const auto found = rendererState.find(renderer.InstanceId()); found != rendererState.end())
            renderer->SetEnabled(found->second);
    }
}

void RenderExclusive::OnEnable() {
    // Comes before subscribing, since a BeforeCull that ran first would change the very flags to
    // be recorded.
    CacheRenderState();
    engine::CameraRendering::Install();
    const engine::Ref<RenderExclusive> self(this);
    _beforeCull = engine::Camera::onPreCull.Subscribe([self](engine::Camera& camera) {
        if (self)
            self->BeforeCull(camera);
    });
    _afterRender = engine::Camera::onPostRender.Subscribe([self](engine::Camera& camera) {
        if (self)
            self->AfterRender(camera);
    });
    OnEnableEvent();
}

void RenderExclusive::OnDisable() {
    {
        std::lock_guard lock(_stateLock);
        rendererState.clear();
    }
    _beforeCull.Reset();
    _afterRender.Reset();
    OnDisableEvent();
}

void RenderExclusive::OnValidate() {
    CacheRenderState();
    OnValidateEvent();
}

void RenderExclusiveByCamera::Reflect(engine::TypeBuilder<RenderExclusiveByCamera>& type) {
    type.Base<RenderExclusive>()
        .Field("_targetCamera", &RenderExclusiveByCamera::_targetCamera)
        .Field("_listRenderers", &RenderExclusiveByCamera::_listRenderers);
}

bool RenderExclusiveByCamera::IsTargetCamera(const engine::Camera* cam) const {
    // An unset target matches no camera, so the list is then disabled for each render.
    return cam != nullptr && _targetCamera && _targetCamera.TryGet() == cam;
}

void RenderExclusiveByCameraTag::Reflect(engine::TypeBuilder<RenderExclusiveByCameraTag>& type) {
    type.Base<RenderExclusive>()
        .Field("_cameraTag", &RenderExclusiveByCameraTag::_cameraTag)
        .Field("_listRenderers", &RenderExclusiveByCameraTag::_listRenderers);
}

bool RenderExclusiveByCameraTag::IsTargetCamera(const engine::Camera* cam) const {
    if (cam == nullptr)
        return false;
    const std::string& tag = cam->sceneObject().tag();
    // "MainCamera" needs an equal tag; an empty setting or "Untagged" falls through and accepts a
    // camera with either of those two.
    if (!_cameraTag.empty() && _cameraTag != "Untagged")
        return tag == _cameraTag;
    return tag.empty() || tag == "Untagged";
}

} // namespace Kestrov::Utilities::CameraUtils
