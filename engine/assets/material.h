#pragma once
// Material: a shader name and named shader properties (floats, integers, colours, vectors,
// textures with their offset and scale).
//
// Choices:
// - Properties are kept by name; reading one that was never set gives the type's default (0, clear,
//   zero vector, an unset texture, offset (0, 0), scale (1, 1)), as a shader without the property
//   would read. HasProperty tells whether any kind of value is set under the name.
// - Copying (the explicit copy constructor, the original's `new Material(source)`) makes a new
//   object with its own identity and the same shader, name and properties; textures are shared Refs.

#include "engine/assets/material_property_block.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string shaderName = "Default", std::string name = {});
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const noexcept { return _shaderName; }
    void SetShaderName(std::string value) { _shaderName = std::move(value); }

    bool HasProperty(std::string_view property) const;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, std::int32_t value);
    std::int32_t GetInt(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, Ref<Texture> value);
    Ref<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& value);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& value);
    Vector2 GetTextureScale(std::string_view property) const;

private:
    template <class V>
    using Map = std::map<std::string, V, std::less<>>;

    std::string _shaderName;
    MaterialPropertyBlock _values; // floats, ints, colours, vectors, textures
    Map<Vector2> _offsets;
    Map<Vector2> _scales;
};

} // namespace engine
