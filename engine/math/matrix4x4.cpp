/*
 * Implements a 4x4 float matrix for column vectors, with the translation in the last column.
 * Indexed access goes through kElements, which maps a column-major number to a named field.
 * inverse() and determinant() share one path: floats to doubles, then the adjugate, then the
 * determinant. TRS builds on Rotate, and the matrix product on the matrix-vector product, column
 * by column.
 */
#include "engine/math/matrix4x4.h"

#include "engine/base/culture.h"
#include "engine/base/number_format.h"
#include "engine/math/index_error.h"
#include "engine/math/mathf.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Element i of the column-major order (row + column * 4).
constexpr std::array<float Matrix4x4::*, 16> kElements = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

void CheckIndex(int index) {
    if (index < 0 || index >= 16) {
        detail::ThrowIndexOutOfRange("Invalid matrix index!");
    }
}

// Row and column are tested separately because a bad pair can still give an index in range: row 4,
// column 0 would become 4, which is row 0, column 1.
void CheckRowColumn(int row, int column) {
    if (row < 0 || row >= 4 || column < 0 || column >= 4) {
        detail::ThrowIndexOutOfRange("Invalid matrix index!");
    }
}

// Cofactors of the matrix given as 16 doubles in column-major order; det = sum of m[i] * cof[i * 4] for i in 0..3.
std::array<double, 16> Adjugate(const std::array<double, 16>& m) {
    // The result is already transposed, so dividing it by the determinant gives the inverse. Each
    // entry is the signed 3x3 determinant left after removing one row and one column: inv[4] (row
    // 0, column 1) is the cofactor of m[1] (row 1, column 0), and it starts with a minus because 1
    // + 0 is odd.
    std::array<double, 16> inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    // Row 1 of the result leaves out column 1 of the input, so m[4] to m[7] must not appear in
    // these four entries. The next two groups leave out m[8] to m[11] and m[12] to m[15].
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    return inv;
}

std::array<double, 16> ToDoubles(const Matrix4x4& matrix) {
    // A determinant term multiplies four elements. For finite floats that stays below 1.4e154,
    // well inside the range of a double, where a float could overflow.
    std::array<double, 16> m{};
    for (std::size_t i = 0; i < 16; ++i) {
        m[i] = static_cast<double>(matrix.*kElements[i]);
    }
    return m;
}

double DeterminantOf(const std::array<double, 16>& m, const std::array<double, 16>& adj) {
    // Expands along the first column of m; adj must come from the same m, and only its first row
    // is read.
    return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}

} // namespace

float& Matrix4x4::operator()(int row, int column) {
    CheckRowColumn(row, column);
    return this->*kElements[static_cast<std::size_t>(row + column * 4)];
}

float Matrix4x4::operator()(int row, int column) const {
    CheckRowColumn(row, column);
    return this->*kElements[static_cast<std::size_t>(row + column * 4)];
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index);
    return this->*kElements[static_cast<std::size_t>(index)];
}

float Matrix4x4::operator[](int index) const {
    CheckIndex(index);
    return this->*kElements[static_cast<std::size_t>(index)];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    switch (index) {
    case 0:
        return {m00, m10, m20, m30};
    case 1:
        return {m01, m11, m21, m31};
    case 2:
        return {m02, m12, m22, m32};
    case 3:
        return {m03, m13, m23, m33};
    default:
        detail::ThrowIndexOutOfRange("Invalid column index!");
    }
}

Vector4 Matrix4x4::GetRow(int index) const {
    switch (index) {
    case 0:
        return {m00, m01, m02, m03};
    case 1:
        return {m10, m11, m12, m13};
    case 2:
        return {m20, m21, m22, m23};
    case 3:
        return {m30, m31, m32, m33};
    default:
        detail::ThrowIndexOutOfRange("Invalid row index!");
    }
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    if (index < 0 || index >= 4) {
        detail::ThrowIndexOutOfRange("Invalid column index!");
    }
    for (int row = 0; row < 4; ++row) {
        this->*kElements[static_cast<std::size_t>(row + index * 4)] = column[row];
    }
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    if (index < 0 || index >= 4) {
        detail::ThrowIndexOutOfRange("Invalid row index!");
    }
    for (int column = 0; column < 4; ++column) {
        this->*kElements[static_cast<std::size_t>(index + column * 4)] = row[column];
    }
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector3 v = MultiplyPoint3x4(point);
    // The fourth row applied to the point, whose own w counts as 1. With a bottom row of 0, 0, 0,
    // 1 the division changes nothing; a w of 0 gives infinite or NaN components.
    float w = m30 * point.x + m31 * point.y + m32 * point.z + m33;
    w = 1.0f / w;
    return v * w;
}

Matrix4x4 Matrix4x4::inverse() const {
    const std::array<double, 16> m = ToDoubles(*this);
    const std::array<double, 16> adj = Adjugate(m);
    const double det = DeterminantOf(m, adj);
    // A singular matrix gives the zero matrix instead of an exception. The test is exact, so a
    // nearly singular one still goes through and may give very large elements.
    if (det == 0.0) {
        return zero;
    }
    Matrix4x4 result;
    for (std::size_t i = 0; i < 16; ++i) {
        result.*kElements[i] = static_cast<float>(adj[i] / det);
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    // Relies on the four-vector constructor taking columns: row 1 goes in as column 1.
    return Matrix4x4{GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

float Matrix4x4::determinant() const {
    const std::array<double, 16> m = ToDoubles(*this);
    return static_cast<float>(DeterminantOf(m, Adjugate(m)));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0{m00, m10, m20};
    const Vector3 c1{m01, m11, m21};
    const Vector3 c2{m02, m12, m22};
    Vector3 scale{c0.magnitude(), c1.magnitude(), c2.magnitude()};
    // A negative triple product means the axes are mirrored. Column lengths cannot tell which axis
    // was flipped, so x takes the sign: a scale of (1, -2, 3) is reported as (-1, 2, 3). Two
    // flipped axes cancel and come back positive.
    if (Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0.0f) {
        scale.x = -scale.x;
    }
    return scale;
}

Quaternion Matrix4x4::rotation() const {
    // LookRotation orthonormalises the forward and up columns; a mirrored x column is the negative x scale that
    // lossyScale() reports.
    return Quaternion::LookRotation(Vector3{m02, m12, m22}, Vector3{m01, m11, m21});
}

bool Matrix4x4::isIdentity() const {
    return ExactlyEquals(identity);
}

void Matrix4x4::SetTRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    *this = TRS(position, q, scale);
}

// There is no tolerance, so a matrix that differs from the identity only by rounding fails
// isIdentity(). A NaN element makes this false even against the same matrix.
bool Matrix4x4::ExactlyEquals(const Matrix4x4& other) const {
    for (std::size_t i = 0; i < 16; ++i) {
        if (this->*kElements[i] != other.*kElements[i]) {
            return false;
        }
    }
    return true;
}

// Expects a unit quaternion and does not normalise it. A quarter turn about z has z = w = 0.7071,
// so zz and wz are both 1; then m00 is 0 and m10 is 1, which sends the x axis to y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& vector) {
    Matrix4x4 m = identity;
    m.m03 = vector.x;
    m.m13 = vector.y;
    m.m23 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& vector) {
    Matrix4x4 m;
    m.m00 = vector.x;
    m.m11 = vector.y;
    m.m22 = vector.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    Matrix4x4 m = Rotate(q);
    // Scaling the columns equals multiplying by the scale matrix on the right: a point is scaled
    // first, then rotated, then moved.
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    // Maps left to -1 and right to 1, and the other two axes likewise: for 0 to 10, m00 is 0.2 and
    // m03 is -1, so x = 10 gives 1. Equal bounds would divide by zero.
    m.m00 = 2.0f / (right - left);
    m.m03 = -(right + left) / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m22 = 2.0f / (zFar - zNear);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // fov is the full vertical angle in degrees; pi / 360 halves it and turns it into radians. For
    // 90 this is 1 / tan(45 degrees) = 1.
    const float f = static_cast<float>(1.0 / std::tan(static_cast<double>(fov) * (3.14159265358979323846 / 360.0)));
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    // m32 copies z into w, so depth comes out after division by w. With zNear 1 and zFar 3, m22 is
    // 2 and m23 is -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    m.m22 = (zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    m.m32 = 1.0f;
    return m;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int column = 0; column < 4; ++column) {
        const Vector4 bc = b.GetColumn(column);
        // Column n of the product is a times column n of b, so b acts first on a vector.
        r.SetColumn(column, a * bc);
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Uses the == of Vector4, so its notion of equality applies here; ExactlyEquals compares the
    // floats directly.
    return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) && a.GetColumn(2) == b.GetColumn(2) &&
           a.GetColumn(3) == b.GetColumn(3);
}

std::string Matrix4x4::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Matrix4x4::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Matrix4x4& value, std::string_view format, const Culture& culture) {
    // An empty format means F5, which is how ToString() without arguments gets five decimals.
    const std::string_view used = format.empty() ? std::string_view("F5") : format;
    std::string out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (column > 0) {
                out += '\t';
            }
            AppendNumber(out, value(row, column), used, culture);
        }
        // Each row ends with a newline, the last one included.
        out += '\n';
    }
    return out;
}

} // namespace engine
