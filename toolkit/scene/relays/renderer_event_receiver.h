#pragma once
// Renderer visibility as events. Visibility changes only mark the receiver; its late-frame step
// reports the renderer's final state once, so several changes within a frame give one report.
// Enabling installs the cameras' rendering pass in the world's draw step.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"

#include <mutex>

namespace Kestrov::Utilities {

class RendererEventReceiver : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    class OnRendererVisible : public BoolEvent {};

    static void Reflect(engine::TypeBuilder<RendererEventReceiver>& type);

    engine::SceneEvent<> onBecameVisible;
    engine::SceneEvent<> onBecameInvisible;
    engine::SceneEvent<> onWillRenderObject;
    OnRendererVisible onRendererVisible;
    engine::Ref<engine::Renderer> targetRenderer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnValidate() override;

private:
    void MarkChanged();

    bool needUpdate = false;
    std::mutex syncRoot;
    engine::Subscription _visible, _invisible, _willRender;
};

} // namespace Kestrov::Utilities
