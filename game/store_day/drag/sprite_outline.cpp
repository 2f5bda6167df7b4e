/*
 * Writes the outline switch, colour and size into a renderer's property block: on enable and on
 * each update with the outline on, on disable once more with it off. The renderer is looked up on
 * enable and on validation, and a write without a live renderer does nothing.
 */
#include "game/store_day/drag/sprite_outline.h"

#include "engine/assets/material_property_block.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/ref_field.h"

namespace Velmont {

void SpriteOutline::Reflect(engine::TypeBuilder<SpriteOutline>& type) {
    type.Base<engine::Behaviour>()
        .Field("color", &SpriteOutline::color)
        .Field("outlineSize", &SpriteOutline::outlineSize)
        .Field("spriteRenderer", &SpriteOutline::spriteRenderer);
}

void SpriteOutline::FillRenderer() {
    if (!spriteRenderer.IsAlive())
        spriteRenderer = GetComponent<engine::Renderer>();
}

void SpriteOutline::OnEnable() {
    FillRenderer();
    WriteOutline(true);
}

void SpriteOutline::Update() {
    WriteOutline(true);
}

void SpriteOutline::OnDisable() {
    WriteOutline(false);
}

void SpriteOutline::OnValidate() {
    FillRenderer();
}

void SpriteOutline::WriteOutline(bool on) {
    engine::Renderer* renderer = spriteRenderer.TryGet();
    if (renderer == nullptr)
        return;
    engine::MaterialPropertyBlock block;
    // Starting from the renderer's current block keeps the properties other code has set there, so
    // just the three outline values change.
    renderer->GetPropertyBlock(block);
    block.SetFloat("_Outline", on ? 1.0f : 0.0f);
    block.SetColor("_OutlineColor", color);
    block.SetFloat("_OutlineSize", static_cast<float>(outlineSize));
    renderer->SetPropertyBlock(block);
}

} // namespace Velmont
