#pragma once
// SpriteOutline: passes an outline colour and size to the outline shader of a renderer, through the
// renderer's per-renderer property block ("_Outline" 1 while enabled, 0 once disabled;
// "_OutlineColor"; "_OutlineSize" as a float). Items and receivers set `color` and `outlineSize`
// every frame from their outline status.

#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {
class Renderer;
}

namespace Velmont {

class SpriteOutline : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SpriteOutline>& type);

    engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    std::int32_t outlineSize = 1;
    engine::Ref<engine::Renderer> spriteRenderer;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void FillRenderer();
    void WriteOutline(bool on);
};

} // namespace Velmont
