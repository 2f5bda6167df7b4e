/*
 * Draws a camera into a texture the component owns, on request in CameraToRT and through the
 * camera's render callbacks in RenderToRT. Both rely on RenderTargetSettings: EnsureTexture
 * computes the wanted size and replaces a texture that no longer fits, and ClearTextureIfAsked
 * wipes it before the camera draws. Each then raises onRenderCompleted with the texture. Disabling
 * either component releases the texture, which is first taken off the camera.
 */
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
    // On a 1920 x 1080 screen this gives 1080 and ScreenSizeMax gives 1920.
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
    // Native would land here too, but RenderTextureSize returns before asking for its base.
    default:
        return 16;
    }
}

// Without a camera, display 0 decides.
engine::Vector2Int DisplaySize(const engine::Camera* camera) {
    return engine::Display::RenderingSize(camera != nullptr ? camera->targetDisplay() : 0);
}

float DisplayAspect(const engine::Camera* camera) {
    const engine::Vector2Int size = DisplaySize(camera);
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

} // namespace

engine::Vector2Int RenderTextureSize(RenderResolution preset, std::int32_t& resolutionDownScale, float& aspectRatio,
                                     const engine::Camera* camera) {
    // This also keeps the divisions below from dividing by zero.
    if (resolutionDownScale < 2)
        resolutionDownScale = 1;
    const int scale = resolutionDownScale;
    // The display gives the shape, so aspectRatio is neither used nor corrected here. A 1080 x
    // 2400 display at scale 4 gives 270 x 600.
    if (preset == RenderResolution::Native) {
        const engine::Vector2Int display = DisplaySize(camera);
        return {std::max(16, display.x / scale), std::max(16, display.y / scale)};
    }
    // The minimum applies to the height, and the width follows from it: x512 at scale 2 with
    // aspect 1.5 gives 256 high and 384 wide, while x64 at scale 8 would be 8 high and becomes 16.
    const int height = std::max(16, PresetBase(preset) / scale);
    if (aspectRatio <= 0.0f)
        aspectRatio = 1.0f;
    return {static_cast<int>(std::floor(aspectRatio * static_cast<float>(height))), height};
}

// RenderTargetSettings

float RenderTargetSettings::AspectFor(const engine::Camera* camera) const {
    return renderResolution == RenderResolution::Native ? DisplayAspect(camera) : _aspectRatio;
}

// Not const, because RenderTextureSize writes its corrections into the stored fields.
engine::Vector2Int RenderTargetSettings::WantedSize(const engine::Camera* camera) {
    return RenderTextureSize(renderResolution, resolutionDownScale, _aspectRatio, camera);
}

void RenderTargetSettings::CleanSettings() {
    if (_aspectRatio <= 0.0f)
        _aspectRatio = 1.0f;
    if (resolutionDownScale < 2)
        resolutionDownScale = 1;
}

void RenderTargetSettings::EnsureTexture(engine::Camera* camera, const std::string& name) {
    const engine::Vector2Int size = WantedSize(camera);
    const int depth = static_cast<int>(renderDepth);
    // Depth counts as well as size: going from 16 to 24 bits destroys the old texture, and
    // references handed out earlier go dead.
    if (renTex && (renTex->width() != size.x || renTex->height() != size.y || renTex->depth() != depth))
        ReleaseTexture(camera);
    if (!renTex)
        renTex = engine::Object::New<engine::RenderTexture>(size.x, size.y, depth, name);
    if (renTex->depth() != depth)
        renTex->SetDepth(depth);
}

void RenderTargetSettings::ReleaseTexture(engine::Camera* camera) {
    // The camera is detached before the texture is destroyed, so it never keeps a dead target. A
    // different target set by other code is left alone.
    if (camera != nullptr && renTex && camera->targetTexture() == engine::Ref<engine::RenderTexture>(renTex.get()))
        camera->SetTargetTexture(nullptr);
    renTex.reset();
}

void RenderTargetSettings::ClearTextureIfAsked() {
    if (!_clearContentBeforeRender || !renTex)
        return;
    // The active texture is shared by all rendering code, so it is remembered here and put back
    // after the clear.
    const engine::Ref<engine::RenderTexture> previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(renTex.get());
    engine::RenderTexture::ClearActive(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::RenderTexture::SetActive(previous);
}

// CameraToRT

CameraToRT::CameraToRT() = default;
CameraToRT::~CameraToRT() = default;

void CameraToRT::Reflect(engine::TypeBuilder<CameraToRT>& type) {
    type.Base<engine::Behaviour>();
    ReflectSettings(type);
    type.Field("onRenderCompleted", &CameraToRT::onRenderCompleted)
        .Field("_renderCamera", &CameraToRT::_renderCamera)
        .Method("RenderFrame", &CameraToRT::RenderFrame);
}

void CameraToRT::RenderFrame(bool force) {
    const std::int32_t frame = engine::Time::frameCount();
    if (lastRenderedFrame != frame || force) {
        // Stored before rendering, so an unforced request made by a listener in the same frame
        // finds the work done.
        lastRenderedFrame = frame;
        engine::Camera* camera = _renderCamera.TryGet();
        // Has to precede SetAspect: for a preset other than Native it may correct a stored aspect
        // of 0 or less to 1, which aspectRatio() then reads.
        EnsureTexture(camera, "CameraToRT");
        if (camera != nullptr) {
            camera->SetAspect(aspectRatio());
            camera->SetTargetTexture(renTex.get());
            ClearTextureIfAsked();
            camera->Render();
        }
    }
    // Stops recursion: a listener that calls RenderFrame(true) renders again but raises no further
    // event. A request that skipped rendering still gets past this point, so each outer call
    // raises the event once.
    if (eventInvoking)
        return;
    eventInvoking = true;
    onRenderCompleted.Invoke(renTex.get());
    eventInvoking = false;
}

// The component keeps ownership; the reference lasts until the texture is flushed or replaced.
engine::Ref<engine::RenderTexture> CameraToRT::RenderedFrame() {
    RenderFrame(false);
    return renTex.get();
}

void CameraToRT::FlushRenderedTexture() {
    ReleaseTexture(_renderCamera.TryGet());
}

void CameraToRT::OnEnable() {
    // A camera assigned beforehand wins over the one on the same object.
    if (!_renderCamera)
        _renderCamera = GetComponent<engine::Camera>();
    if (_renderCamera)
        _renderCamera->SetEnabled(false); // renders on request only
}

void CameraToRT::OnDisable() {
    FlushRenderedTexture();
}

void CameraToRT::OnValidate() {
    CleanSettings();
    if (!_renderCamera)
        _renderCamera = GetComponent<engine::Camera>();
}

// RenderToRT

RenderToRT::RenderToRT() = default;
RenderToRT::~RenderToRT() = default;

void RenderToRT::Reflect(engine::TypeBuilder<RenderToRT>& type) {
    type.Base<engine::Behaviour>();
    ReflectSettings(type);
    type.Field("_replacementShader", &RenderToRT::_replacementShader)
        .Field("_replacementTag", &RenderToRT::_replacementTag)
        .Field("onRenderCompleted", &RenderToRT::onRenderCompleted)
        .Field("_activeCamera", &RenderToRT::_activeCamera);
}

engine::Ref<engine::RenderTexture> RenderToRT::Texture() const {
    return renTex.get();
}

void RenderToRT::BeforeRender(engine::Camera& camera) {
    if (!_activeCamera || _activeCamera.TryGet() != &camera)
        return;
    // Remembers the camera that was set up, so AfterRender undoes the setup on that one even if
    // _activeCamera is changed during the render.
    lockedCamera = &camera;
    camera.SetAspect(aspectRatio());
    EnsureTexture(&camera, CoreExtension::TypeCache<RenderToRT>::CachedType().Name());
    ClearTextureIfAsked();
    camera.SetTargetTexture(renTex.get());
    camera.SetReplacementShader(_replacementShader, _replacementTag);
}

void RenderToRT::AfterRender(engine::Camera& camera) {
    if (!lockedCamera || lockedCamera.TryGet() != &camera)
        return;
    camera.ResetReplacementShader();
    // The target texture stays on the camera after the render; ReleaseTexture is what takes it
    // off.
    onRenderCompleted.Invoke(renTex.get());
    lockedCamera.Reset();
    camera.ResetAspect();
}

void RenderToRT::FlushRenderedTexture() {
    ReleaseTexture(_activeCamera.TryGet());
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
    // The handlers go first, since a BeforeRender after the release would create the texture anew.
    _beforeRender.Reset();
    _afterRender.Reset();
    FlushRenderedTexture();
}

void RenderToRT::OnValidate() {
    CleanSettings();
    if (!_activeCamera)
        _activeCamera = GetComponent<engine::Camera>();
}

} // namespace Kestrov::Utilities
