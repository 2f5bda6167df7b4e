#pragma once
// Renderers visible only to target cameras: before any camera culls, the listed renderers are
// enabled for a target camera and disabled for any other; after each render they get back the enabled
// state they had when the states were cached (on enable and validation).

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kestrov::Utilities::CameraUtils {

class RenderExclusive : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RenderExclusive>& type);
    static bool IsEditorCamera(const engine::Camera& cam);

    virtual std::vector<engine::Ref<engine::Renderer>>& ListRenderers() = 0;
    virtual bool IsTargetCamera(const engine::Camera* cam) const = 0;

    void CacheRenderState();
    // For tests: the cached enabled state of a listed renderer, if any.
    bool CachedState(const engine::Ref<engine::Renderer>& renderer, bool& enabled);

protected:
    virtual void OnEnableEvent() {}
    virtual void OnDisableEvent() {}
    virtual void OnValidateEvent() {}
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void BeforeCull(engine::Camera& camera);
    void AfterRender(engine::Camera& camera);

    std::unordered_map<std::uint32_t, bool> rendererState; // by renderer instance id
    std::mutex _stateLock;
    engine::Subscription _beforeCull, _afterRender;
};

class RenderExclusiveByCamera : public RenderExclusive {
public:
    static void Reflect(engine::TypeBuilder<RenderExclusiveByCamera>& type);
    const engine::Ref<engine::Camera>& TargetCamera() const noexcept { return _targetCamera; }
    void SetTargetCamera(const engine::Ref<engine::Camera>& camera) { _targetCamera = camera; }
    std::vector<engine::Ref<engine::Renderer>>& ListRenderers() override { return _listRenderers; }
    bool IsTargetCamera(const engine::Camera* cam) const override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    std::vector<engine::Ref<engine::Renderer>> _listRenderers;
};

class RenderExclusiveByCameraTag : public RenderExclusive {
public:
    static void Reflect(engine::TypeBuilder<RenderExclusiveByCameraTag>& type);
    const std::string& CameraTag() const noexcept { return _cameraTag; }
    void SetCameraTag(const std::string* tag) { _cameraTag = tag != nullptr ? *tag : std::string(); }
    std::vector<engine::Ref<engine::Renderer>>& ListRenderers() override { return _listRenderers; }
    bool IsTargetCamera(const engine::Camera* cam) const override;

private:
    std::string _cameraTag = "MainCamera";
    std::vector<engine::Ref<engine::Renderer>> _listRenderers;
};

} // namespace Kestrov::Utilities::CameraUtils
