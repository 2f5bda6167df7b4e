/*
 * Stores shader values by name, with a separate map for each kind of value. Setters go through Put
 * and getters through Read, so writing replaces the earlier value of that kind and reading a
 * missing name gives a default. The kinds do not see each other: after SetFloat("a", 2),
 * GetInt("a") is still 0 unless an integer was set too.
 */
#include "engine/assets/material_property_block.h"

#include <utility>

namespace engine {

namespace {

// Replaces in place when the name is known; the key string is allocated only for a new one.
template <class M, class V>
void Put(M& map, std::string_view name, V value) {
    if (auto it = map.find(name); it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}

// Returns by value, so the result stays good after a later Set or Clear. A missing name gives a
// value-initialised result, such as 0 or an empty vector, and is not inserted.
template <class M>
typename M::mapped_type Read(const M& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? typename M::mapped_type{} : it->second;
}

} // namespace

// Must name every map, as must Clear and HasProperty: a new kind of value has to be added to all
// three.
bool MaterialPropertyBlock::isEmpty() const noexcept {
    return _floats.empty() && _ints.empty() && _colors.empty() && _vectors.empty() && _textures.empty() &&
           _floatArrays.empty() && _vectorArrays.empty();
}

void MaterialPropertyBlock::Clear() noexcept {
    _floats.clear();
    _ints.clear();
    _colors.clear();
    _vectors.clear();
    // Drops the block's texture references along with the values.
    _textures.clear();
    _floatArrays.clear();
    _vectorArrays.clear();
}

bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return _floats.contains(name) || _ints.contains(name) || _colors.contains(name) || _vectors.contains(name) ||
           _textures.contains(name) || _floatArrays.contains(name) || _vectorArrays.contains(name);
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Put(_floats, name, value); }
void MaterialPropertyBlock::SetFloatArray(std::string_view name, std::vector<float> values) {
    // An empty array is stored like any other, so the name then counts as set although
    // GetFloatArray gives the same empty result as for an unknown name.
    Put(_floatArrays, name, std::move(values));
}
std::vector<float> MaterialPropertyBlock::GetFloatArray(std::string_view name) const { return Read(_floatArrays, name); }
void MaterialPropertyBlock::SetVectorArray(std::string_view name, std::vector<Vector4> values) {
    Put(_vectorArrays, name, std::move(values));
}
// Copies the whole array on each call, so a caller that reads it repeatedly should keep the
// result.
std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(std::string_view name) const {
    return Read(_vectorArrays, name);
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return Read(_floats, name); }
void MaterialPropertyBlock::SetInt(std::string_view name, std::int32_t value) { Put(_ints, name, value); }
std::int32_t MaterialPropertyBlock::GetInt(std::string_view name) const { return Read(_ints, name); }
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) { Put(_colors, name, value); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return Read(_colors, name); }
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) { Put(_vectors, name, value); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return Read(_vectors, name); }
void MaterialPropertyBlock::SetTexture(std::string_view name, Ref<Texture> value) {
    Put(_textures, name, std::move(value));
}
Ref<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const { return Read(_textures, name); }

} // namespace engine
