#pragma once
// MaterialTilingMover: scrolls the texture offset `_textureName` of each live material in the list by
// `_speed` per second of real (unscaled) time, so it runs on while the game is paused; each component
// is kept as the remainder by `_clampValue` with the sign of the dividend (std::fmod).
//
// The namespace Velmont::Stockvale::Utils hides the class Velmont::Utils from code inside
// Velmont::Stockvale that includes this header: write Velmont::Utils there.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace Velmont::Stockvale::Utils {

class MaterialTilingMover : public engine::Behaviour {
public:
    MaterialTilingMover();
    ~MaterialTilingMover() override;

    static void Reflect(engine::TypeBuilder<MaterialTilingMover>& type);

    std::vector<engine::Ref<engine::Material>>& ListMaterials() noexcept { return _listMaterials; }
    const std::string& TextureName() const noexcept { return _textureName; }
    void SetTextureName(std::string value) { _textureName = std::move(value); }
    const engine::Vector2& Speed() const noexcept { return _speed; }
    void SetSpeed(const engine::Vector2& value) { _speed = value; }
    const engine::Vector2& ClampValue() const noexcept { return _clampValue; }
    void SetClampValue(const engine::Vector2& value) { _clampValue = value; }

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::Material>> _listMaterials;
    std::string _textureName = "_MainTex";
    engine::Vector2 _speed{1.0f, 1.0f};
    engine::Vector2 _clampValue{1.0f, 1.0f};
};

} // namespace Velmont::Stockvale::Utils
