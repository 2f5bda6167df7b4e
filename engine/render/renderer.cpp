/*
 * Keeps the list of enabled renderers, each renderer's material copy and the boxes of what it
 * draws. OnEnable and OnDisable maintain the list that allEnabled hands out as a copy, so callers
 * may enable or disable renderers while walking it. Both box methods rest on LocalDrawnBox, which
 * derived renderers override when they draw something.
 */
#include "engine/render/renderer.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() {
    // Leaves no dangling pointer in the list; erasing does nothing if OnDisable already removed
    // it.
    std::erase(Enabled(), this);
}

std::vector<Renderer*> Renderer::allEnabled() {
    return Enabled();
}

void Renderer::OnEnable() {
    StaticResets::Add("engine.render.renderers", [] { Enabled().clear(); });
    // Keeps each renderer in the list once, at its first position.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Renderer::OnDisable() {
    std::erase(Enabled(), this);
}

void Renderer::Reflect(TypeBuilder<Renderer>& type) {
    type.Base<Behaviour>()
        .Field("_sharedMaterial", &Renderer::_sharedMaterial)
        .Field("_sortingOrder", &Renderer::_sortingOrder)
        .Field("_sortingLayerName", &Renderer::_sortingLayerName);
}

void Renderer::SetSharedMaterial(Ref<Material> value) {
    _sharedMaterial = std::move(value);
    // Destroys the renderer's own copy, even when the same material is set again; the next
    // material() call makes a new one.
    _instance.reset();
}

Ref<Material> Renderer::material() {
    if (!_instance) {
        const Material* shared = _sharedMaterial.TryGet();
        _instance = shared != nullptr ? Object::New<Material>(*shared) : Object::New<Material>();
        _instance->SetName((shared != nullptr ? shared->name() : std::string("Default")) + " (Instance)");
    }
    return Ref<Material>(_instance.get());
}

Ref<Material> Renderer::drawnMaterial() const {
    return _instance ? Ref<Material>(_instance.get()) : _sharedMaterial;
}

bool Renderer::LocalDrawnBox(Bounds&) const { return false; }

Bounds Renderer::localBounds() const {
    Bounds box;
    if (!LocalDrawnBox(box)) return {};
    return box;
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    Bounds local;
    if (!LocalDrawnBox(local)) return Bounds(t.position(), Vector3::zero);
    // The world box holds all eight corners of the local box.
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    // Starts from a real corner, since a default box could draw the origin into the result.
    Bounds world(t.TransformPoint(lo), Vector3::zero);
    // The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. Corner 0 is `lo`,
    // already in the box.
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        world.Encapsulate(t.TransformPoint(corner));
    }
    return world;
}

} // namespace engine
