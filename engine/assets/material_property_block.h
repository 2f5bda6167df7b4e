#pragma once
// MaterialPropertyBlock: named shader values. A renderer holds one to override its material's
// properties when drawn, without making a material copy (outlines, tints); a material keeps its own
// values in one too.
//
// Values are kept by name; a name never set reads the type's default (0, clear, zero vector, unset
// texture), as a material does.

#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MaterialPropertyBlock {
public:
    bool isEmpty() const noexcept;
    void Clear() noexcept;
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, std::int32_t value);
    std::int32_t GetInt(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Ref<Texture> value);
    Ref<Texture> GetTexture(std::string_view name) const;
    // Arrays of floats and of vectors; a name never set reads an empty array.
    void SetFloatArray(std::string_view name, std::vector<float> values);
    std::vector<float> GetFloatArray(std::string_view name) const;
    void SetVectorArray(std::string_view name, std::vector<Vector4> values);
    std::vector<Vector4> GetVectorArray(std::string_view name) const;

private:
    template <class V>
    using Map = std::map<std::string, V, std::less<>>;

    Map<float> _floats;
    Map<std::int32_t> _ints;
    Map<Color> _colors;
    Map<Vector4> _vectors;
    Map<Ref<Texture>> _textures;
    Map<std::vector<float>> _floatArrays;
    Map<std::vector<Vector4>> _vectorArrays;
};

} // namespace engine
