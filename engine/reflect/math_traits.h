#pragma once
// The math value types as record fields: each is stored as an object of its lower-case public fields
// ("x", "y", ...; "r", "g", "b", "a"; Rect "x", "y", "width", "height"; Bounds "center", "extents"), under the
// registered names "Vector2", "Vector3", "Vector4", "Vector2Int", "Vector3Int", "Quaternion", "Rect", "Bounds",
// "Color" and "Color32", and the curves: "Keyframe" ("time", "value", "inTangent", "outTangent"),
// "AnimationCurve" ("keys", "preWrapMode", "postWrapMode") and "MinMaxCurve" ("mode", "curveMultiplier",
// "curveMin", "curveMax", "constantMin", "constantMax"). They must be registered (RegisterReflectTypes) before a
// value of them is written or read.
// Include this header wherever a math type is declared as a field.

#include "engine/math/animation_curve.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/field_traits.h"

namespace engine {

template <>
struct FieldTraits<Vector2> : RecordFieldTraits<Vector2> {};
template <>
struct FieldTraits<Vector3> : RecordFieldTraits<Vector3> {};
template <>
struct FieldTraits<Vector4> : RecordFieldTraits<Vector4> {};
template <>
struct FieldTraits<Vector2Int> : RecordFieldTraits<Vector2Int> {};
template <>
struct FieldTraits<Vector3Int> : RecordFieldTraits<Vector3Int> {};
template <>
struct FieldTraits<Quaternion> : RecordFieldTraits<Quaternion> {};
template <>
struct FieldTraits<Rect> : RecordFieldTraits<Rect> {};
template <>
struct FieldTraits<Bounds> : RecordFieldTraits<Bounds> {};
template <>
struct FieldTraits<Color> : RecordFieldTraits<Color> {};
template <>
struct FieldTraits<Color32> : RecordFieldTraits<Color32> {};
template <>
struct FieldTraits<Keyframe> : RecordFieldTraits<Keyframe> {};
template <>
struct FieldTraits<AnimationCurve> : RecordFieldTraits<AnimationCurve> {};
template <>
struct FieldTraits<MinMaxCurve> : RecordFieldTraits<MinMaxCurve> {};

} // namespace engine
