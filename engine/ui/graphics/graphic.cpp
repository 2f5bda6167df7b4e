/*
 * Keeps the shared list of enabled graphics that raycasters read, with OnEnable adding an object
 * and OnDisable taking it out. The list holds raw pointers, so OnDisable must run before an
 * enabled graphic is destroyed.
 */
#include "engine/ui/graphics/graphic.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>

namespace engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Base<Behaviour>().Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget)
        .Field("_material", &Graphic::_material);
}

Ref<Material> Graphic::GetMaterialForRendering() const { return _material; }

namespace {
std::vector<Graphic*>& Enabled() {
    // Created on first use, so it does not depend on the initialisation order of other statics.
    static std::vector<Graphic*> graphics;
    return graphics;
}
} // namespace

const std::vector<Graphic*>& Graphic::ActiveGraphics() { return Enabled(); }

void Graphic::OnEnable() { Enabled().push_back(this); }

void Graphic::OnDisable() {
    std::vector<Graphic*>& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine
