#pragma once
// Rendering a camera into an owned render texture: CameraToRT renders its (disabled) camera on
// request, at most once per engine frame unless forced; RenderToRT redirects every render of its
// active camera into the texture while it is enabled, optionally with a replacement shader.
//
// Texture size, for both: values of resolutionDownScale below 2 count as 1 (s). Native: the camera's
// target display's rendering size / s, at least 16 each. Otherwise a base b from the preset
// (ScreenSizeMin / ScreenSizeMax: the smaller / larger screen side, x2048 ... x64, any other 16),
// height = max(16, b / s), width = floor(aspect x height), with an aspect of 0 or less taken as 1.

#include "engine/assets/render_texture.h"
#include "engine/base/event.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kestrov::Utilities {

ENGINE_ENUM(RenderResolution, Native = 0, ScreenSizeMin = 1, ScreenSizeMax = 2, x2048 = 3, x1024 = 4, x512 = 5,
            x256 = 6, x128 = 7, x64 = 8)
ENGINE_ENUM(BitDepth, None = 0, Depth16 = 16, Depth24 = 24)

class OnRenderEvent : public engine::SceneEvent<engine::Ref<engine::RenderTexture>> {};

// The wanted texture size; stores the down-scale and aspect it corrected.
engine::Vector2Int RenderTextureSize(RenderResolution preset, std::int32_t& resolutionDownScale, float& aspectRatio,
                                     const engine::Camera* camera);

// The settings both render-target components store, with their accessors.
class RenderTargetSettings {
public:
    using RenderResolution = Utilities::RenderResolution;
    using BitDepth = Utilities::BitDepth;

    void SetAspectRatio(float value) noexcept { _aspectRatio = value; }
    bool ClearContentBeforeRender() const noexcept { return _clearContentBeforeRender; }
    void SetClearContentBeforeRender(bool value) noexcept { _clearContentBeforeRender = value; }
    OnRenderEvent& OnRenderCompleted() noexcept { return onRenderCompleted; }

    std::int32_t resolutionDownScale = 1;
    RenderResolution renderResolution = RenderResolution::Native;
    BitDepth renderDepth = BitDepth::Depth16;

protected:
    // The display's aspect for Native, else the stored one.
    float AspectFor(const engine::Camera* camera) const;
    engine::Vector2Int WantedSize(const engine::Camera* camera);
    // Validation: an aspect of 0 or less becomes 1, a down-scale below 2 becomes 1.
    void CleanSettings();
    // Makes (or keeps) the owned texture at the wanted size and depth; one of another size is released.
    void EnsureTexture(engine::Camera* camera, const std::string& name);
    void ReleaseTexture(engine::Camera* camera);
    void ClearTextureIfAsked();
    // The first five stored fields, in order.
    template <class T>
    static void ReflectSettings(engine::TypeBuilder<T>& type);

    float _aspectRatio = 1.0f;
    bool _clearContentBeforeRender = true;
    OnRenderEvent onRenderCompleted;
    std::unique_ptr<engine::RenderTexture> renTex;
};

class CameraToRT : public engine::Behaviour, public RenderTargetSettings {
public:
    CameraToRT();
    ~CameraToRT() override;
    static void Reflect(engine::TypeBuilder<CameraToRT>& type);

    engine::Ref<engine::Camera> cam() const { return _renderCamera; }
    void SetCam(const engine::Ref<engine::Camera>& camera) { _renderCamera = camera; }
    float aspectRatio() const { return AspectFor(_renderCamera.TryGet()); }

    void RenderFrame(bool force);
    engine::Ref<engine::RenderTexture> RenderedFrame();
    void FlushRenderedTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    engine::Ref<engine::Camera> _renderCamera;
    std::int32_t lastRenderedFrame = -1;
    bool eventInvoking = false;
};

class RenderToRT : public engine::Behaviour, public RenderTargetSettings {
public:
    RenderToRT();
    ~RenderToRT() override;
    static void Reflect(engine::TypeBuilder<RenderToRT>& type);

    float aspectRatio() const { return AspectFor(_activeCamera.TryGet()); }
    const engine::Ref<engine::Shader>& ReplacementShader() const noexcept { return _replacementShader; }
    void SetReplacementShader(const engine::Ref<engine::Shader>& shader) { _replacementShader = shader; }
    const std::string& ReplacementTag() const noexcept { return _replacementTag; }
    void SetReplacementTag(std::string tag) { _replacementTag = std::move(tag); }
    const engine::Ref<engine::Camera>& ActiveCamera() const noexcept { return _activeCamera; }
    void SetActiveCamera(const engine::Ref<engine::Camera>& camera) { _activeCamera = camera; }
    engine::Ref<engine::RenderTexture> Texture() const;

    void FlushRenderedTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void BeforeRender(engine::Camera& camera);
    void AfterRender(engine::Camera& camera);

    engine::Ref<engine::Shader> _replacementShader;
    std::string _replacementTag;
    engine::Ref<engine::Camera> _activeCamera;
    engine::Ref<engine::Camera> lockedCamera;
    engine::Subscription _beforeRender, _afterRender;
};

template <class T>
void RenderTargetSettings::ReflectSettings(engine::TypeBuilder<T>& type) {
    type.Field("resolutionDownScale", &RenderTargetSettings::resolutionDownScale)
        .Field("renderResolution", &RenderTargetSettings::renderResolution)
        .Field("renderDepth", &RenderTargetSettings::renderDepth)
        .Field("_aspectRatio", &RenderTargetSettings::_aspectRatio)
        .Attr(engine::FormerName{"aspectRatio"})
        .Field("_clearContentBeforeRender", &RenderTargetSettings::_clearContentBeforeRender);
}

} // namespace Kestrov::Utilities
