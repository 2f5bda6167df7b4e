#pragma once
// Forward declarations of engine/math.
//
// Choices this module makes where engine.md is silent:
// - Value types (vectors, quaternion, matrix, rect, bounds, colours) are plain structs with the lower-case public
//   fields of the original engine (x, y, z, w; r, g, b, a; m<row><col>). Read-only "properties" of the original are
//   lower-case member functions (v.magnitude(), q.eulerAngles()); writes are Set... functions.
// - Constants are static constexpr members (Vector3::up, Quaternion::identity, Color::red), usable in constant
//   expressions after the header is included.
// - A default-constructed value is all zero, as the original's structs are (so Quaternion{} is not the identity).
// - Small per-frame operations (vector arithmetic, dot products, magnitudes) are inline in the headers: these are
//   value types used inside every transform and physics query, and inlining them matters. Anything with branches,
//   trigonometry or loops sits in the .cpp.
// - Float vectors compare approximately with == (squared distance of the difference below 1e-10) and exactly with
//   ExactlyEquals; quaternions compare with == when their dot product is above 1 - 1e-6.
// - Text forms (ToString) use the invariant culture, "F2" per component for vectors, as the original; a free
//   FormatValue(value, format, culture) per type serves the boxed Value and the composite formatter.

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;
struct Quaternion;
struct Matrix4x4;
struct Rect;
struct Bounds;
struct Color;
struct Color32;
struct Mathf;
struct Keyframe;
class AnimationCurve;
struct MinMaxCurve;
struct GradientColorKey;
struct GradientAlphaKey;
class Gradient;
struct ColorUtility;

enum class WrapMode : int;
enum class MinMaxCurveMode : int;
enum class GradientMode : int;

} // namespace engine
