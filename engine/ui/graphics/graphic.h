#pragma once
// Graphic: the base of the UI's drawn elements (images, texts): colour, whether pointer hits stop at
// it, and the material it is drawn with.
//
// Choices:
// - Data only for now: drawing comes with the desktop backend, which asks GetMaterialForRendering()
//   so that a derived graphic can draw with a changed copy of its material.
// - The material is held by Ref (the asset store or the graphic's owner owns it); unset means the
//   backend's default UI material.
// - Enabled graphics are listed (ActiveGraphics) for the raycasters; a derived graphic that overrides
//   OnEnable or OnDisable calls this class's.

#include "engine/assets/material.h"
#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <utility>
#include <vector>

namespace engine {

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    static void Reflect(TypeBuilder<Graphic>& type);

    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& value) { _color = value; }
    bool raycastTarget() const noexcept { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    const Ref<Material>& material() const noexcept { return _material; }
    void SetMaterial(Ref<Material> value) { _material = std::move(value); }

    // The material the backend draws with: material() here.
    virtual Ref<Material> GetMaterialForRendering() const;

    // Enabled graphics, in order of enabling.
    static const std::vector<Graphic*>& ActiveGraphics();

protected:
    Graphic();
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::white;
    bool _raycastTarget = true;
    Ref<Material> _material;
};

} // namespace engine
