/*
 * Relays a renderer's visibility and its about-to-render signal as events. Enabling finds the
 * renderer, subscribes and reports the present state; later visibility changes just set a flag,
 * which the late update turns into one report. Disabling drops the subscriptions.
 */
#include "toolkit/scene/relays/renderer_event_receiver.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/camera_rendering.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities {

void RendererEventReceiver::Reflect(engine::TypeBuilder<RendererEventReceiver>& type) {
    using R = RendererEventReceiver;
    type.Base<engine::Behaviour>()
        .Field("onBecameVisible", &R::onBecameVisible)
        .Field("onBecameInvisible", &R::onBecameInvisible)
        .Field("onWillRenderObject", &R::onWillRenderObject)
        .Field("onRendererVisible", &R::onRendererVisible)
        .Field("targetRenderer", &R::targetRenderer);
}

void RendererEventReceiver::MarkChanged() {
    std::lock_guard lock(syncRoot);
    needUpdate = true;
}

void RendererEventReceiver::OnEnable() {
    engine::CameraRendering::Install();
    if (!targetRenderer)
        targetRenderer = GetComponent<engine::Renderer>();
    engine::Renderer* renderer = targetRenderer.TryGet();
    if (renderer == nullptr)
        return;
    // The handlers hold a reference they test before use, so a signal arriving after the receiver
    // is gone does nothing.
    const engine::Ref<RendererEventReceiver> self(this);
    _visible = renderer->becameVisible().Subscribe([self] {
        if (self)
            self->MarkChanged();
    });
    _invisible = renderer->becameInvisible().Subscribe([self] {
        if (self)
            self->MarkChanged();
    });
    _willRender = renderer->willRenderObject().Subscribe([self](engine::Camera&) {
        if (self)
            self->onWillRenderObject.Invoke();
    });
    // Subscriptions tell only of later changes, so the starting state has to be reported here.
    const bool visible = renderer->isVisible();
    onRendererVisible.Invoke(visible);
    if (visible) {
        onBecameVisible.Invoke();
    } else {
        onBecameInvisible.Invoke();
    }
}

void RendererEventReceiver::OnDisable() {
    _visible.Reset();
    _invisible.Reset();
    _willRender.Reset();
}

void RendererEventReceiver::LateUpdate() {
    {
        // The lock covers the flag alone and is released before listeners run. A listener that
        // causes another change can then mark it without deadlock, and that change is reported
        // next frame.
        std::lock_guard lock(syncRoot);
        if (!needUpdate)
            return;
        needUpdate = false;
    }
    // A missing renderer counts as invisible.
    const bool visible = targetRenderer && targetRenderer->isVisible();
    if (visible) {
        onBecameVisible.Invoke();
    } else {
        onBecameInvisible.Invoke();
    }
    onRendererVisible.Invoke(visible);
}

void RendererEventReceiver::OnValidate() {
    if (!targetRenderer)
        targetRenderer = GetComponent<engine::Renderer>();
}

} // namespace Kestrov::Utilities
