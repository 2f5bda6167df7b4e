/*
 * Describes the engine's math, colour and curve value types to a type registry, so that their data
 * members can be found by name. RegisterReflectTypes hands the registry a name and a function for
 * each type, and that function lists the members on the TypeBuilder it is given. The order of the
 * Field calls becomes the order of the type's field list. The strings are also the stored keys, so
 * changing one loses data written under the old key unless a FormerName is added.
 */
#include "engine/reflect/reflect_types.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

void ReflectVector2(TypeBuilder<Vector2>& type) {
    type.Field("x", &Vector2::x).Field("y", &Vector2::y);
}

void ReflectVector3(TypeBuilder<Vector3>& type) {
    type.Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
}

void ReflectVector4(TypeBuilder<Vector4>& type) {
    type.Field("x", &Vector4::x).Field("y", &Vector4::y).Field("z", &Vector4::z).Field("w", &Vector4::w);
}

void ReflectVector2Int(TypeBuilder<Vector2Int>& type) {
    type.Field("x", &Vector2Int::x).Field("y", &Vector2Int::y);
}

void ReflectVector3Int(TypeBuilder<Vector3Int>& type) {
    type.Field("x", &Vector3Int::x).Field("y", &Vector3Int::y).Field("z", &Vector3Int::z);
}

void ReflectQuaternion(TypeBuilder<Quaternion>& type) {
    type.Field("x", &Quaternion::x).Field("y", &Quaternion::y).Field("z", &Quaternion::z).Field("w", &Quaternion::w);
}

void ReflectRect(TypeBuilder<Rect>& type) {
    type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

void ReflectBounds(TypeBuilder<Bounds>& type) {
    type.Field("center", &Bounds::center).Field("extents", &Bounds::extents);
}

void ReflectColor(TypeBuilder<Color>& type) {
    type.Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
}

// The same four names as Color cause no clash, because field names are checked within one type.
void ReflectColor32(TypeBuilder<Color32>& type) {
    type.Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
}

void ReflectKeyframe(TypeBuilder<Keyframe>& type) {
    type.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

// All six members are listed whatever `mode` holds, so the list of stored fields does not depend
// on the value.
void ReflectMinMaxCurve(TypeBuilder<MinMaxCurve>& type) {
    type.Field("mode", &MinMaxCurve::mode)
        .Field("curveMultiplier", &MinMaxCurve::curveMultiplier)
        .Field("curveMin", &MinMaxCurve::curveMin)
        .Field("curveMax", &MinMaxCurve::curveMax)
        .Field("constantMin", &MinMaxCurve::constantMin)
        .Field("constantMax", &MinMaxCurve::constantMax);
}

} // namespace

// Stands outside the unnamed namespace, so unlike the functions above it has external linkage and
// can be declared elsewhere. The names leave out the members' leading underscore: the key is
// "keys", not "_keys".
void ReflectAnimationCurve(TypeBuilder<AnimationCurve>& type) {
    type.Field("keys", &AnimationCurve::_keys)
        .Field("preWrapMode", &AnimationCurve::_preWrapMode)
        .Field("postWrapMode", &AnimationCurve::_postWrapMode);
}

// A new type needs both a function above and a line here; a function that is not passed to
// Register has no effect.
void RegisterReflectTypes(TypeRegistry& registry) {
    registry.Register<Vector2>("Vector2", &ReflectVector2);
    registry.Register<Vector3>("Vector3", &ReflectVector3);
    registry.Register<Vector4>("Vector4", &ReflectVector4);
    registry.Register<Vector2Int>("Vector2Int", &ReflectVector2Int);
    registry.Register<Vector3Int>("Vector3Int", &ReflectVector3Int);
    registry.Register<Quaternion>("Quaternion", &ReflectQuaternion);
    registry.Register<Rect>("Rect", &ReflectRect);
    registry.Register<Bounds>("Bounds", &ReflectBounds);
    registry.Register<Color>("Color", &ReflectColor);
    registry.Register<Color32>("Color32", &ReflectColor32);
    registry.Register<Keyframe>("Keyframe", &ReflectKeyframe);
    registry.Register<AnimationCurve>("AnimationCurve", &ReflectAnimationCurve);
    registry.Register<MinMaxCurve>("MinMaxCurve", &ReflectMinMaxCurve);
}

} // namespace engine
