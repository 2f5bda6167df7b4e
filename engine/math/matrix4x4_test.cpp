/*
 * Checks the matrix type against values worked out by hand and against identities that tie its
 * methods to each other. Small integer inputs are compared exactly, since floats hold them without
 * rounding, while anything that passes through trigonometry or division gets a tolerance. The
 * composed transforms are rebuilt from Quaternion and Vector3 operations, so a change of
 * convention in either of those shows up here too. Each test builds its own matrices and shares no
 * state with the others.
 */
#include "engine/base/error.h"
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// EXPECT_NEAR is non-fatal, so one call can report all three components. The tolerance is
// absolute, so larger expected values may need a wider one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The element number in a failure message is row + column * 4, so "element 12" means m03.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

// Lets the tests write matrices row by row as on paper, whereas the four-vector constructor takes
// columns. All four rows are set, so nothing of the initial zero matrix remains.
Matrix4x4 FromRows(const float (&rows)[4][4]) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        m.SetRow(r, Vector4(rows[r][0], rows[r][1], rows[r][2], rows[r][3]));
    }
    return m;
}

TEST(Matrix4x4Test, FieldsAreRowColumnAndStorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_EQ(t.m03, 1.0f);
    EXPECT_EQ(t.m13, 2.0f);
    EXPECT_EQ(t.m23, 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t[12], 1.0f); // index = row + column * 4
    EXPECT_TRUE(t.GetColumn(3).ExactlyEquals(Vector4(1, 2, 3, 1)));
    // Row 0 mixes the rotation part and the translation: (1, 0, 0) from the identity, then x = 1.
    EXPECT_TRUE(t.GetRow(0).ExactlyEquals(Vector4(1, 0, 0, 1)));

    // The write side must use the same layout as the reads: column 1, row 3 is m31, and (2, 0) is
    // m20.
    Matrix4x4 m = Matrix4x4::identity;
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m01, 5.0f);
    EXPECT_EQ(m.m31, 8.0f);
    m(2, 0) = 9.0f;
    EXPECT_EQ(m.m20, 9.0f);
}

TEST(Matrix4x4Test, BadIndicesThrow) {
    // A non-const matrix makes the calls below pick the reference-returning overloads. The void
    // casts only discard the result.
    Matrix4x4 m;
    EXPECT_THROW((void)m[16], IndexOutOfRangeError);
    EXPECT_THROW((void)m[-1], IndexOutOfRangeError);
    EXPECT_THROW((void)m(4, 0), IndexOutOfRangeError);
    EXPECT_THROW((void)m(0, -1), IndexOutOfRangeError);
    EXPECT_THROW((void)m.GetColumn(4), IndexOutOfRangeError);
    EXPECT_THROW((void)m.GetRow(-1), IndexOutOfRangeError);
    EXPECT_THROW(m.SetColumn(4, Vector4()), IndexOutOfRangeError);
    // EXPECT_THROW sees only the type, so the text needs a catch. This block passes if nothing is
    // thrown, which the first check above rules out.
    try {
        (void)m[16];
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid matrix index!");
    }
}

TEST(Matrix4x4Test, ProductAndInverseMatchWorkedValues) {
    // Worked with exact integer arithmetic.
    const Matrix4x4 a = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    const Matrix4x4 b = FromRows({{2, 0, 1, 0}, {0, 1, 0, 3}, {1, 0, 0, 1}, {0, 2, 1, 0}});
    // Top left entry: row (1, 2, 3, 4) of a times column (2, 0, 1, 0) of b is 2 + 3 = 5. Swapping
    // the operands would give another matrix.
    EXPECT_TRUE((a * b).ExactlyEquals(FromRows({{5, 10, 5, 9}, {17, 22, 13, 25}, {29, 34, 21, 41}, {41, 46, 29, 57}})));

    const Matrix4x4 m = FromRows({{2, 1, 0, 1}, {0, 1, 3, 2}, {1, 0, 4, 3}, {0, 2, 0, 1}});
    EXPECT_NEAR(m.determinant(), 9.0f, 1e-5f);
    // Thirds and ninths have no exact float, hence the tolerance. As a check, row 0 of m times
    // column 0 here is 4/3 + 1/3 + 0 - 2/3 = 1.
    ExpectNear(m.inverse(), FromRows({{2.0f / 3, 4.0f / 9, -1.0f / 3, -5.0f / 9},
                                      {1.0f / 3, 8.0f / 9, -2.0f / 3, -1.0f / 9},
                                      {1.0f / 3, 11.0f / 9, -2.0f / 3, -7.0f / 9},
                                      {-2.0f / 3, -16.0f / 9, 4.0f / 3, 11.0f / 9}}));
    EXPECT_TRUE(a.transpose().GetRow(0).ExactlyEquals(Vector4(1, 5, 9, 13)));
    // a is singular: its inverse is the zero matrix.
    EXPECT_EQ(a.determinant(), 0.0f);
    // The rows of a are evenly spaced, so row 0 - 2 * row 1 + row 2 = 0 and the determinant
    // vanishes.
    EXPECT_TRUE(a.inverse().ExactlyEquals(Matrix4x4::zero));
}

TEST(Matrix4x4Test, TrsComposesScaleThenRotationThenTranslation) {
    const Vector3 position{1, -2, 3};
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    const Vector3 scale{2, 3, 4};
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 point{0.5f, -1, 2};
    // Scaling comes first and gives (1, -3, 8), which is then rotated and finally moved by
    // position.
    ExpectNear(trs.MultiplyPoint3x4(point), position + rotation * Vector3::Scale(scale, point));
    // The bottom row of a TRS matrix is (0, 0, 0, 1), so w is 1 and the projective divide changes
    // nothing.
    ExpectNear(trs.MultiplyPoint(point), position + rotation * Vector3::Scale(scale, point));
    ExpectNear(trs.MultiplyVector(point), rotation * Vector3::Scale(scale, point));
    ExpectNear(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
    // A rotation has determinant 1, so only the scale counts: 2 * 3 * 4 = 24.
    EXPECT_NEAR(trs.determinant(), 24.0f, 1e-4f);
}

TEST(Matrix4x4Test, TrsInverseUndoesTheTransform) {
    const Vector3 position{1, -2, 3};
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    const Vector3 scale{2, 3, 4};
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    const Matrix4x4 inverse = trs.inverse();
    ExpectNear(inverse * trs, Matrix4x4::identity);
    // The inverse is the reversed chain of inverted parts.
    ExpectNear(inverse, Matrix4x4::Scale(Vector3(0.5f, 1.0f / 3.0f, 0.25f)) *
                            Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * Matrix4x4::Translate(-position));
    // The point grows under the scale before it is mapped back, which magnifies rounding, so the
    // tolerance is ten times the default.
    ExpectNear(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(Vector3(7, 8, 9))), {7, 8, 9}, 1e-4f);
}

TEST(Matrix4x4Test, MultiplyPointTranslatesAndDividesWhileMultiplyVectorDoesNeither) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_TRUE(t.MultiplyPoint(Vector3(1, 1, 1)).ExactlyEquals(Vector3(2, 3, 4)));
    EXPECT_TRUE(t.MultiplyPoint3x4(Vector3(1, 1, 1)).ExactlyEquals(Vector3(2, 3, 4)));
    EXPECT_TRUE(t.MultiplyVector(Vector3(1, 1, 1)).ExactlyEquals(Vector3(1, 1, 1)));

    Matrix4x4 projective = Matrix4x4::identity;
    // The divide turns (2, 4, 6) into (1, 2, 3), while the affine version ignores the bottom row
    // and leaves the point alone.
    projective.m33 = 2.0f; // w = 2 for every point
    EXPECT_TRUE(projective.MultiplyPoint(Vector3(2, 4, 6)).ExactlyEquals(Vector3(1, 2, 3)));
    EXPECT_TRUE(projective.MultiplyPoint3x4(Vector3(2, 4, 6)).ExactlyEquals(Vector3(2, 4, 6)));

    const Vector4 v = t * Vector4(1, 1, 1, 1);
    EXPECT_TRUE(v.ExactlyEquals(Vector4(2, 3, 4, 1)));
    // With w = 0 the translation column is multiplied by zero, so the vector acts as a direction.
    EXPECT_TRUE((t * Vector4(1, 1, 1, 0)).ExactlyEquals(Vector4(1, 1, 1, 0)));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumOntoClipSpace) {
    // With 90 degrees the half height equals the depth, as tan(45) = 1, and aspect 2 makes the
    // half width twice the depth.
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 10.0f);
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, 1)), {0, 0, -1}); // near plane
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, 10)), {0, 0, 1}); // far plane
    ExpectNear(p.MultiplyPoint(Vector3(2, 1, 1)), {1, 1, -1}); // top right corner of the near plane
    // At depth 4 the half extents are 8 and 4, so x = 4/8 and y = -2/4. Depth is not linear: z =
    // 11/9 - (20/9)/4 = 2/3.
    ExpectNear(p.MultiplyPoint(Vector3(4, -2, 4)), {0.5f, -0.5f, 2.0f / 3.0f});
    EXPECT_NEAR((p * Vector4(0, 0, 5, 1)).w, 5.0f, 1e-6f); // the view depth goes to w
}

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    ExpectNear(o.MultiplyPoint(Vector3(2, 1, 0.5f)), {1, 1, -1});
    ExpectNear(o.MultiplyPoint(Vector3(-2, -1, 10)), {-1, -1, 1});
    // Depth is linear here, so the midpoint (0.5 + 10) / 2 = 5.25 lands on 0.
    ExpectNear(o.MultiplyPoint(Vector3(0, 0, 5.25f)), {0, 0, 0});
}

TEST(Matrix4x4Test, LossyScaleAndRotationRecoverTrsParts) {
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), rotation, Vector3(2, 3, 4));
    ExpectNear(trs.lossyScale(), {2, 3, 4}, 1e-5f);
    // q and -q are the same rotation, so the dot product may be 1 or -1, and only its size
    // matters.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(trs.rotation(), rotation)), 1.0f, 1e-5f);

    // The determinant is -24, which tells that the matrix mirrors but not along which axis. The
    // sign is given to x, so the parts come back only because x is the negative one here.
    const Matrix4x4 mirrored = Matrix4x4::TRS(Vector3(), rotation, Vector3(-2, 3, 4));
    ExpectNear(mirrored.lossyScale(), {-2, 3, 4}, 1e-5f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(mirrored.rotation(), rotation)), 1.0f, 1e-5f);
}

TEST(Matrix4x4Test, EqualityIdentityAndTextForm) {
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    // An offset of 1e-7 separates the two notions of equality: isIdentity rejects it, while ==
    // accepts it. An offset of 1e-3 is too large for == as well.
    EXPECT_FALSE(Matrix4x4::Translate(Vector3(0, 0, 1e-7f)).isIdentity());
    EXPECT_TRUE(Matrix4x4::Translate(Vector3(0, 0, 1e-7f)) == Matrix4x4::identity);
    EXPECT_FALSE(Matrix4x4::Translate(Vector3(0, 0, 1e-3f)) == Matrix4x4::identity);
    EXPECT_TRUE(Matrix4x4().ExactlyEquals(Matrix4x4::zero));
    // The translation forms the last value of each line, and the last row ends with a newline too.
    EXPECT_EQ(Matrix4x4::Translate(Vector3(1, 2, 3)).ToString(), "1.00000\t0.00000\t0.00000\t1.00000\n"
                                                                 "0.00000\t1.00000\t0.00000\t2.00000\n"
                                                                 "0.00000\t0.00000\t1.00000\t3.00000\n"
                                                                 "0.00000\t0.00000\t0.00000\t1.00000\n");
}

} // namespace
} // namespace engine
