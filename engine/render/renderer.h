#pragma once
// Renderer: the base of the components that draw in the world (sprite renderers): the material,
// sorting, per-renderer property overrides and the bounds of what is drawn.
//
// Choices:
// - sharedMaterial is the material asset, held by Ref. material() gives the renderer's own copy of it,
//   made on first use and drawn from then on, so changing it (a texture offset) changes this renderer
//   only; the renderer owns the copy, named "<material> (Instance)", and frees it with itself or when
//   another shared material is set. Without a shared material the copy starts from a default one.
// - bounds() are the world-space box of what is drawn, localBounds() the same in the renderer's own
//   space; a renderer that draws nothing has a zero box at its transform.
// - Data only for now: drawing comes with the desktop backend.

#include "engine/assets/material.h"
#include "engine/base/event.h"
#include "engine/math/bounds.h"
#include "engine/reflect/fwd.h"
#include "engine/assets/material_property_block.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    static void Reflect(TypeBuilder<Renderer>& type);

    const Ref<Material>& sharedMaterial() const noexcept { return _sharedMaterial; }
    void SetSharedMaterial(Ref<Material> value);
    // The renderer's own copy (see the header comment).
    Ref<Material> material();
    // The material drawn with: the copy once made, else the shared material.
    Ref<Material> drawnMaterial() const;

    int sortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }
    const std::string& sortingLayerName() const noexcept { return _sortingLayerName; }
    void SetSortingLayerName(std::string value) { _sortingLayerName = std::move(value); }

    // Copies the renderer's overrides into `block` (replacing what it held).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _propertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    bool HasPropertyBlock() const noexcept { return !_propertyBlock.isEmpty(); }

    Bounds bounds() const;
    Bounds localBounds() const;

    // Visibility (camera_rendering.h): whether any camera saw it in the last rendering pass, and the
    // events of the renderer: it became visible or invisible to every camera, and a camera is about
    // to render it.
    bool isVisible() const noexcept { return _visible; }
    Event<>& becameVisible() noexcept { return _becameVisible; }
    Event<>& becameInvisible() noexcept { return _becameInvisible; }
    Event<Camera&>& willRenderObject() noexcept { return _willRenderObject; }
    // The enabled renderers, in order of enabling.
    static std::vector<Renderer*> allEnabled();

protected:
    Renderer();
    void OnEnable() override;
    void OnDisable() override;
    // The box of what is drawn in the renderer's own space; none when nothing is drawn.
    virtual bool LocalDrawnBox(Bounds& box) const;

private:
    Ref<Material> _sharedMaterial;
    std::unique_ptr<Material> _instance;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    MaterialPropertyBlock _propertyBlock;
    bool _visible = false;
    Event<> _becameVisible;
    Event<> _becameInvisible;
    Event<Camera&> _willRenderObject;
    friend class CameraRendering;
};

} // namespace engine
