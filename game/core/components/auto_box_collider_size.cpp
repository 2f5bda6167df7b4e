/*
 * Copies a sprite's local box onto a 2D box collider and uses the world bounds purely to detect
 * change. Update compares them with lastBounds, writes size and offset on a difference, and then
 * stores the new bounds for later frames. OnValidate looks up references that are not alive, while
 * the setters swap them without touching lastBounds.
 */
#include "game/core/components/auto_box_collider_size.h"

#include "engine/physics2d/box_collider2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref_field.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {
// The original's approximate vector equality: a squared distance below 1e-10.
bool Differs(const engine::Vector3& a, const engine::Vector3& b) {
    // A squared distance of 1e-10 is a distance of 1e-5, so the comparison needs no square root.
    return engine::Vector3::SqrMagnitude(a - b) >= 1e-10f;
}
} // namespace

AutoBoxColliderSize::AutoBoxColliderSize() = default;
AutoBoxColliderSize::~AutoBoxColliderSize() = default;

void AutoBoxColliderSize::Reflect(engine::TypeBuilder<AutoBoxColliderSize>& type) {
    type.Base<engine::Behaviour>()
        .Field("_spriteRenderer", &AutoBoxColliderSize::_spriteRenderer)
        .Field("_boxCollider2D", &AutoBoxColliderSize::_boxCollider2D)
        .Field("lastBounds", &AutoBoxColliderSize::lastBounds);
}

void AutoBoxColliderSize::SetSpriteRenderer(engine::Ref<engine::SpriteRenderer> value) {
    _spriteRenderer = std::move(value);
}

void AutoBoxColliderSize::SetBoxCollider2D(engine::Ref<engine::BoxCollider2D> value) {
    _boxCollider2D = std::move(value);
}

void AutoBoxColliderSize::Update() {
    engine::SpriteRenderer* renderer = _spriteRenderer.TryGet();
    engine::BoxCollider2D* collider = _boxCollider2D.TryGet();
    // lastBounds stays as it was, so a change made while a reference is missing is still noticed
    // once both are back.
    if (renderer == nullptr || collider == nullptr)
        return;
    const engine::Bounds world = renderer->bounds();
    if (!Differs(world.center, lastBounds.center) && !Differs(world.extents, lastBounds.extents))
        return;
    const engine::Bounds local = renderer->localBounds();
    // Extents are half sizes. Local units are needed because the object's scale is already in the
    // world box: at scale 2, a local extent of 1 gives size 2, though the world box is 4 wide.
    collider->SetSize(engine::Vector2(local.extents.x * 2.0f, local.extents.y * 2.0f));
    collider->SetOffset(engine::Vector2(local.center.x, local.center.y));
    // Stored only after a fit, so moves below the threshold add up against the same bounds until
    // they pass it.
    lastBounds = world;
}

void AutoBoxColliderSize::OnValidate() {
    if (!_boxCollider2D.IsAlive())
        _boxCollider2D = GetComponent<engine::BoxCollider2D>();
    if (!_spriteRenderer.IsAlive())
        _spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

} // namespace Velmont::Stockvale
