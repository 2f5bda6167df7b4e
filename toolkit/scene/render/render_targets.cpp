#include "toolkit/scene/render/render_targets.h"

#include "engine/input/display.h"
#include "engine/input/screen.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera_rendering.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "foundation/reflection/type_cache.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

namespace {

int PresetBase(RenderResolution preset) {
    switch (preset) {
    case RenderResolution::ScreenSizeMin:
        return std::min(engine::Screen::width(), engine::Screen::height());
    case RenderResolution::ScreenSizeMax:
        return std::max(engine::Screen::width(), engine::Screen::height());
    case RenderResolution::x2048:
        return 2048;
    case RenderResolution::x1024:
        return 1024;
    case RenderResolution::x512:
        return 512;
    case RenderResolution::x256:
        return 256;
    case RenderResolution::x128:
        return 128;
    case RenderResolution::x64:
        return 64;
    default:
        return 16;
    }
}

engine::Vector2Int DisplaySize(const engine::Camera* camera) {
    return engine::Display::RenderingSize(camera != nullptr ? camera->targetDisplay() : 0);
}

float DisplayAspect(const engine::Camera* camera) {
    const engine::Vector2Int size = DisplaySize(camera);
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

// Makes (or keeps) a texture of the wanted size and depth; releases one of another size first.
void EnsureTexture(std::unique_ptr<engine::RenderTexture>& texture, engine::Vector2Int size, int depth,
                   const std::function<void()>& release, const std::string& name) {
    if (texture && (texture->width() != size.x || texture->height() != size.y || texture->depth() != depth))
        release();
    if (!texture)
        texture = engine::Object::New<engine::RenderTexture>(size.x, size.y, depth, name);
    if (texture->depth() != depth)
        texture->SetDepth(depth);
}

void ClearTexture(engine::RenderTexture& texture) {
    const engine::Ref<engine::RenderTexture> previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(&texture);
    engine::RenderTexture::ClearActive(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::RenderTexture::SetActive(previous);
}

void ReleaseTexture(std::unique_ptr<engine::RenderTexture>& texture, engine::Camera* camera) {
    if (camera != nullptr && texture && camera->targetTexture() == engine::Ref<engine::RenderTexture>(texture.get()))
        camera->SetTargetTexture(nullptr);
    texture.reset();
}

} // namespace

engine::Vector2Int RenderTextureSize(RenderResolution preset, std::int32_t& resolutionDownScale, float& aspectRatio,
                                     const engine::Camera* camera) {
    if (resolutionDownScale < 2)
        resolutionDownScale = 1;
    const int scale = resolutionDownScale;
    if (preset == RenderResolution::Native) {
        const engine::Vector2Int display = DisplaySize(camera);
        return {std::max(16, display.x / scale), std::max(16, display.y / scale)};
    }
    const int height = std::max(16, PresetBase(preset) / scale);
    if (aspectRatio <= 0.0f)
        aspectRatio = 1.0f;
    return {static_cast<int>(std::floor(aspectRatio * static_cast<float>(height))), height};
}

// CameraToRT

CameraToRT::CameraToRT() = default;
CameraToRT::~CameraToRT() = default;

void CameraToRT::Reflect(engine::TypeBuilder<CameraToRT>& type) {
    type.Base<engine::Behaviour>()
        .Field("resolutionDownScale", &CameraToRT::resolutionDownScale)
        .Field("renderResolution", &CameraToRT::renderResolution)
        .Field("renderDepth", &CameraToRT::renderDepth)
        .Field("_aspectRatio", &CameraToRT::_aspectRatio)
        .Attr(engine::FormerName{"aspectRatio"})
        .Field("_clearContentBeforeRender", &CameraToRT::_clearContentBeforeRender)
        .Field("onRenderCompleted", &CameraToRT::onRenderCompleted)
        .Field("_renderCamera", &CameraToRT::_renderCamera)
        .Method("RenderFrame", &CameraToRT::RenderFrame);
}

float CameraToRT::aspectRatio() const {
    return renderResolution == RenderResolution::Native ? DisplayAspect(_renderCamera.TryGet()) : _aspectRatio;
}

void CameraToRT::RenderFrame(bool force) {
    const std::int32_t frame = engine::Time::frameCount();
    if (lastRenderedFrame != frame || force) {
        lastRenderedFrame = frame;
        engine::Camera* camera = _renderCamera.TryGet();
        const engine::Vector2Int size = RenderTextureSize(renderResolution, resolutionDownScale, _aspectRatio, camera);
        EnsureTexture(renTex, size, static_cast<int>(renderDepth), [this] { FlushRenderedTexture(); }, "CameraToRT");
        if (camera != nullptr) {
            camera->SetAspect(aspectRatio());
            camera->SetTargetTexture(renTex.get());
            if (_clearContentBeforeRender)
                ClearTexture(*renTex);
            camera->Render();
        }
    }
    if (eventInvoking)
        return;
    eventInvoking = true;
    onRenderCompleted.Invoke(renTex.get());
    eventInvoking = false;
}

engine::Ref<engine::RenderTexture> CameraToRT::RenderedFrame() {
    RenderFrame(false);
    return renTex.get();
}

void CameraToRT::FlushRenderedTexture() {
    ReleaseTexture(renTex, _renderCamera.TryGet());
}

void CameraToRT::OnEnable() {
    if (!_renderCamera)
        _renderCamera = GetComponent<engine::Camera>();
    if (_renderCamera)
        _renderCamera->SetEnabled(false); // renders on request only
}

void CameraToRT::OnDisable() {
    FlushRenderedTexture();
}

void CameraToRT::OnValidate() {
    if (_aspectRatio <= 0.0f)
        _aspectRatio = 1.0f;
    if (resolutionDownScale < 2)
        resolutionDownScale = 1;
    if (!_renderCamera)
        _renderCamera = GetComponent<engine::Camera>();
}

// RenderToRT

RenderToRT::RenderToRT() = default;
RenderToRT::~RenderToRT() = default;

void RenderToRT::Reflect(engine::TypeBuilder<RenderToRT>& type) {
    type.Base<engine::Behaviour>()
        .Field("resolutionDownScale", &RenderToRT::resolutionDownScale)
        .Field("renderResolution", &RenderToRT::renderResolution)
        .Field("renderDepth", &RenderToRT::renderDepth)
        .Field("_aspectRatio", &RenderToRT::_aspectRatio)
        .Attr(engine::FormerName{"aspectRatio"})
        .Field("_clearContentBeforeRender", &RenderToRT::_clearContentBeforeRender)
        .Field("_replacementShader", &RenderToRT::_replacementShader)
        .Field("_replacementTag", &RenderToRT::_replacementTag)
        .Field("onRenderCompleted", &RenderToRT::onRenderCompleted)
        .Field("_activeCamera", &RenderToRT::_activeCamera);
}

float RenderToRT::aspectRatio() const {
    return renderResolution == RenderResolution::Native ? DisplayAspect(_activeCamera.TryGet()) : _aspectRatio;
}

engine::Ref<engine::RenderTexture> RenderToRT::Texture() const {
    return renTex.get();
}

void RenderToRT::BeforeRender(engine::Camera& camera) {
    if (!_activeCamera || _activeCamera.TryGet() != &camera)
        return;
    lockedCamera = &camera;
    camera.SetAspect(aspectRatio());
    const engine::Vector2Int size = RenderTextureSize(renderResolution, resolutionDownScale, _aspectRatio, &camera);
    EnsureTexture(renTex, size, static_cast<int>(renderDepth), [this] { FlushRenderedTexture(); },
                  CoreExtension::TypeCache<RenderToRT>::CachedType().Name());
    if (_clearContentBeforeRender)
        ClearTexture(*renTex);
    camera.SetTargetTexture(renTex.get());
    camera.SetReplacementShader(_replacementShader, _replacementTag);
}

void RenderToRT::AfterRender(engine::Camera& camera) {
    if (!lockedCamera || lockedCamera.TryGet() != &camera)
        return;
    camera.ResetReplacementShader();
    onRenderCompleted.Invoke(renTex.get());
    lockedCamera.Reset();
    camera.ResetAspect();
}

void RenderToRT::FlushRenderedTexture() {
    ReleaseTexture(renTex, _activeCamera.TryGet());
}

void RenderToRT::OnEnable() {
    engine::CameraRendering::Install();
    const engine::Ref<RenderToRT> self(this);
    _beforeRender = engine::Camera::onPreRender.Subscribe([self](engine::Camera& camera) {
        if (self)
            self->BeforeRender(camera);
    });
    _afterRender = engine::Camera::onPostRender.Subscribe([self](engine::Camera& camera) {
        if (self)
            self->AfterRender(camera);
    });
}

void RenderToRT::OnDisable() {
    _beforeRender.Reset();
    _afterRender.Reset();
    FlushRenderedTexture();
}

void RenderToRT::OnValidate() {
    if (_aspectRatio <= 0.0f)
        _aspectRatio = 1.0f;
    if (resolutionDownScale < 2)
        resolutionDownScale = 1;
    if (!_activeCamera)
        _activeCamera = GetComponent<engine::Camera>();
}

} // namespace Kestrov::Utilities
