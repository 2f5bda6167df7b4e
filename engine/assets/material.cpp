#include "engine/assets/material.h"

#include <utility>

namespace engine {

namespace {

template <class M, class V>
void Put(M& map, std::string_view key, V value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

template <class M>
typename M::mapped_type Get(const M& map, std::string_view key, typename M::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

Material::Material(std::string shaderName, std::string name)
    : Object(std::move(name)), _shaderName(std::move(shaderName)) {}

Material::Material(const Material& source)
    : Object(source.name()), _shaderName(source._shaderName), _floats(source._floats), _ints(source._ints),
      _colors(source._colors), _vectors(source._vectors), _textures(source._textures), _offsets(source._offsets),
      _scales(source._scales) {}

bool Material::HasProperty(std::string_view property) const {
    return _floats.contains(property) || _ints.contains(property) || _colors.contains(property) ||
           _vectors.contains(property) || _textures.contains(property) || _offsets.contains(property) ||
           _scales.contains(property);
}

void Material::SetFloat(std::string_view property, float value) {
    Put(_floats, property, value);
}
float Material::GetFloat(std::string_view property) const {
    return Get(_floats, property, 0.0f);
}
void Material::SetInt(std::string_view property, std::int32_t value) {
    Put(_ints, property, value);
}
std::int32_t Material::GetInt(std::string_view property) const {
    return Get(_ints, property, 0);
}
void Material::SetColor(std::string_view property, const Color& value) {
    Put(_colors, property, value);
}
Color Material::GetColor(std::string_view property) const {
    return Get(_colors, property, Color());
}
void Material::SetVector(std::string_view property, const Vector4& value) {
    Put(_vectors, property, value);
}
Vector4 Material::GetVector(std::string_view property) const {
    return Get(_vectors, property, Vector4());
}
void Material::SetTexture(std::string_view property, Ref<Texture> value) {
    Put(_textures, property, std::move(value));
}
Ref<Texture> Material::GetTexture(std::string_view property) const {
    return Get(_textures, property, Ref<Texture>());
}
void Material::SetTextureOffset(std::string_view property, const Vector2& value) {
    Put(_offsets, property, value);
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    return Get(_offsets, property, Vector2(0.0f, 0.0f));
}
void Material::SetTextureScale(std::string_view property, const Vector2& value) {
    Put(_scales, property, value);
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    return Get(_scales, property, Vector2(1.0f, 1.0f));
}

} // namespace engine
