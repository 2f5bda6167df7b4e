#pragma once
// Matrix4x4: a 4x4 matrix of 32-bit floats acting on column vectors (p' = M * p), stored column by column. Fields
// are named m<row><col>, so m03 is the x translation. See fwd.h for the module-wide choices.
//
// Choices:
// - Matrix4x4{} is all zero, as the original's default; use Matrix4x4::identity.
// - inverse() of a singular matrix (determinant 0) gives the zero matrix; it is computed in double.
// - lossyScale() is the lengths of the first three columns, with x negated when the 3x3 part mirrors (negative
//   determinant); rotation() is the rotation left after that scale is divided out. Both are exact for TRS matrices
//   whose scale has positive y and z.
// - Projections are left-handed to match the engine's space: view space looks along +Z, and clip space has x, y and z
//   in [-w, w], the near plane mapping to z = -1 and the far plane to z = +1 after the divide. Perspective puts the
//   view depth in w. Degenerate arguments (near == far, a zero aspect) give non-finite entries, as float division
//   does; nothing throws, since cameras recompute these from user settings every frame.
// - == is approximate per column (as Vector4's ==); ExactlyEquals compares exactly.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

#include <string>
#include <string_view>

namespace engine {

class Culture;

struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w), m01(column1.x), m11(column1.y),
          m21(column1.z), m31(column1.w), m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    // Element by row and column (0..3 each); element by index = row + column * 4 (0..15). Bad indices throw
    // IndexOutOfRangeError("Invalid matrix index!").
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    float& operator[](int index);
    float operator[](int index) const;

    // Bad indices throw IndexOutOfRangeError("Invalid column index!") or ("Invalid row index!").
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // The point transformed with the projective divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // The point transformed as an affine map (the bottom row is ignored).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& point) const {
        return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
                m10 * point.x + m11 * point.y + m12 * point.z + m13,
                m20 * point.x + m21 * point.y + m22 * point.z + m23};
    }
    // The direction transformed by the 3x3 part (no translation).
    constexpr Vector3 MultiplyVector(const Vector3& vector) const {
        return {m00 * vector.x + m01 * vector.y + m02 * vector.z, m10 * vector.x + m11 * vector.y + m12 * vector.z,
                m20 * vector.x + m21 * vector.y + m22 * vector.z};
    }

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    Vector3 lossyScale() const;
    Quaternion rotation() const;
    bool isIdentity() const;
    void SetTRS(const Vector3& position, const Quaternion& q, const Vector3& scale);
    bool ExactlyEquals(const Matrix4x4& other) const;

    // Four lines, one per row, each element in "F5" separated by tabs, invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    static Matrix4x4 TRS(const Vector3& position, const Quaternion& q, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& vector);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fov is the vertical field of view in degrees; aspect is width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4{1.0f, 0.0f, 0.0f, 0.0f}, Vector4{0.0f, 1.0f, 0.0f, 0.0f},
                                               Vector4{0.0f, 0.0f, 1.0f, 0.0f}, Vector4{0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

// Each element in the numeric format (empty: "F5"), in the ToString layout.
std::string FormatValue(const Matrix4x4& value, std::string_view format, const Culture& culture);

} // namespace engine
