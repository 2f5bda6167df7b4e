/*
 * Keeps a material's named values in two layers: a property block holds numbers, colours, vectors
 * and textures, while texture offsets and scales sit in two maps beside it. Most accessors simply
 * pass through to the block; the offset and scale ones go through Put and Get below.
 */
#include "engine/assets/material.h"

#include <utility>

namespace engine {

namespace {

// Looks up by string_view first, so a std::string key is built only when the name is new; an
// existing entry is overwritten.
template <class M, class V>
void Put(M& map, std::string_view key, V value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// Takes the fallback from the caller because one mapped type needs two defaults: an unset offset
// is (0, 0) but an unset scale is (1, 1). Reading does not add an entry.
template <class M>
typename M::mapped_type Get(const M& map, std::string_view key, typename M::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

Material::Material(std::string shaderName, std::string name)
    : Object(std::move(name)), _shaderName(std::move(shaderName)) {}

// The base is built from the name alone, so nothing else held by the source's Object part is
// carried over. Later changes to either material's properties leave the other as it was.
Material::Material(const Material& source)
    : Object(source.name()), _shaderName(source._shaderName), _values(source._values), _offsets(source._offsets),
      _scales(source._scales) {}

bool Material::HasProperty(std::string_view property) const {
    // An offset or scale counts by itself: after only SetTextureOffset("a", v), this is true for
    // "a" while GetTexture("a") is still unset.
    return _values.HasProperty(property) || _offsets.contains(property) || _scales.contains(property);
}

void Material::SetFloat(std::string_view property, float value) {
    _values.SetFloat(property, value);
}
float Material::GetFloat(std::string_view property) const {
    return _values.GetFloat(property);
}
void Material::SetInt(std::string_view property, std::int32_t value) {
    _values.SetInt(property, value);
}
std::int32_t Material::GetInt(std::string_view property) const {
    return _values.GetInt(property);
}
void Material::SetColor(std::string_view property, const Color& value) {
    _values.SetColor(property, value);
}
Color Material::GetColor(std::string_view property) const {
    return _values.GetColor(property);
}
void Material::SetVector(std::string_view property, const Vector4& value) {
    _values.SetVector(property, value);
}
Vector4 Material::GetVector(std::string_view property) const {
    return _values.GetVector(property);
}
void Material::SetTexture(std::string_view property, Ref<Texture> value) {
    // Leaves the offset and scale stored under the same name as they are, so they apply to the new
    // texture too.
    _values.SetTexture(property, std::move(value));
}
Ref<Texture> Material::GetTexture(std::string_view property) const {
    return _values.GetTexture(property);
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
