/*
 * Runs the cameras' pass over the renderers. RenderAll goes through the active cameras by depth;
 * Render records the instance ids of the renderers a camera sees in the shared PassState, and
 * RenderAll then turns that set into visibility changes. Event handlers may destroy cameras or
 * renderers along the way, so both are held as Ref and tested before further use.
 */
#include "engine/render/camera_rendering.h"

#include "engine/assets/render_texture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

struct PassState {
    World* installedIn = nullptr;
    std::unordered_set<std::uint32_t> seen; // renderers seen in the running pass, by instance id
    bool inPass = false;
};

PassState& State() {
    static PassState state;
    return state;
}

} // namespace

bool CameraRendering::Sees(const Camera& camera, const Renderer& renderer) {
    if (!renderer.isActiveAndEnabled())
        return false;
    const int layer = renderer.sceneObject().layer();
    if ((camera.cullingMask() & (1 << layer)) == 0)
        return false;
    // The z of a viewport point is its depth in front of the camera, so it compares directly with
    // the clip planes.
    const Vector3 viewport = camera.WorldToViewportPoint(renderer.bounds().center);
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f &&
           viewport.z >= camera.nearClipPlane() && viewport.z <= camera.farClipPlane();
}

void CameraRendering::Render(Camera& camera) {
    const Ref<Camera> self(&camera);
    Camera::onPreCull.Invoke(camera);
    // A handler may have destroyed the camera, which would leave `camera` dangling; `self` tells.
    if (!self)
        return;
    // Gathered after onPreCull, so changes made there count, and before any willRenderObject
    // handler can alter the list of enabled renderers.
    std::vector<Ref<Renderer>> seen;
    for (Renderer* renderer : Renderer::allEnabled()) {
        if (Sees(camera, *renderer))
            seen.emplace_back(renderer);
    }
    for (const Ref<Renderer>& renderer : seen) {
        if (!renderer || !self)
            continue;
        State().seen.insert(renderer.InstanceId());
        renderer->_willRenderObject.Invoke(camera);
    }
    if (!self)
        return;
    Camera::onPreRender.Invoke(camera);
    if (!self)
        return;
    if (RenderTexture* target = camera.targetTexture().TryGet())
        target->CountRender();
    Camera::onPostRender.Invoke(camera);
}

void CameraRendering::RenderAll() {
    PassState& state = State();
    // Also drops ids left by Render calls made outside a pass.
    state.seen.clear();
    state.inPass = true;
    std::vector<Ref<Camera>> cameras = Camera::allCameras();
    // Stable, so equal depths keep the order of allCameras: depths 1, 0, 0 render as second,
    // third, first.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth() < b->depth(); });
    for (const Ref<Camera>& camera : cameras) {
        if (camera && camera->isActiveAndEnabled())
            Render(*camera);
    }
    state.inPass = false;
    std::vector<Ref<Renderer>> renderers;
    for (Renderer* renderer : Renderer::allEnabled())
        renderers.emplace_back(renderer);
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer)
            continue;
        const bool visible = state.seen.count(renderer.InstanceId()) > 0;
        if (visible == renderer->_visible)
            continue;
        // Stored before the event, so a handler that asks isVisible() gets the new value.
        renderer->_visible = visible;
        if (visible) {
            renderer->_becameVisible.Invoke();
        } else {
            renderer->_becameInvisible.Invoke();
        }
    }
}

void CameraRendering::Install() {
    PassState& state = State();
    World& world = World::Current();
    if (state.installedIn == &world)
        return;
    // The reset also clears installedIn, so a later Install adds the hook again even if the next
    // world has the same address.
    StaticResets::Add("engine.render.CameraRendering", [] { State() = PassState(); });
    state.installedIn = &world;
    world.AddHook(WorldHook::Draw, [] { RenderAll(); });
}

} // namespace engine
