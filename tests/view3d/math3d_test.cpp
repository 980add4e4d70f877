// The value arithmetic of the 3D view: vectors, matrices and colours.
#include "platform/vxerror.h"
#include "view3d/math3d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vx::v3d;

namespace {

// Checks the 3D value arithmetic against results worked out by hand. Points go through
// translation, scale and rotation matrices, products are compared with applying their factors one
// by one, and inverses are multiplied back to the identity. Colour and screen conversions are
// pinned on exact halves, where the rounding rule shows. Degenerate input such as zero vectors,
// singular matrices and unknown axis codes must give the stated fallback values.
constexpr float kPi = 3.14159265f;

// The tolerance is absolute and applies to each component. From 16 upward neighbouring floats lie
// more than 1e-6 apart, so expected values such as 22 or 33 must be met exactly unless a larger
// tol is passed.
void expectNear(Point3D got, Point3D want, float tol = 1e-6f) {
    EXPECT_NEAR(got.X, want.X, tol);
    EXPECT_NEAR(got.Y, want.Y, tol);
    EXPECT_NEAR(got.Z, want.Z, tol);
}

// Matrix indices run from 1 to 4. The 1e-5 tolerance leaves room for the rounding that an inverse
// followed by a product accumulates.
void expectIdentity(const Matrix4& m) {
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_NEAR(m.at(i, j), i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
}

} // namespace

TEST(Math3D, VectorsTransformsAndRotations) {
    expectNear(Point3D_Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expectNear(Point3D_Transform({1, 2, 3}, Matrix_Translation({10, 20, 30})), {11, 22, 33});
    expectNear(Point3D_Transform({1, 2, 3}, Matrix_Scale({2, 2, 2})), {2, 4, 6});
    // Axis codes 1, 2 and 3 turn about X, Y and Z. A positive quarter turn takes X to Y about Z, X
    // to -Z about Y, and Y to Z about X.
    expectNear(Point3D_Transform({1, 0, 0}, Matrix_Rotation(3, kPi / 2)), {0, 1, 0});
    expectNear(Point3D_Transform({1, 0, 0}, Matrix_Rotation(2, kPi / 2)), {0, 0, -1});
    expectNear(Point3D_Transform({0, 1, 0}, Matrix_Rotation(1, kPi / 2)), {0, 0, 1});
    expectNear(Point3D_From_Angles({0, 0, 0}), {0, 0, 1});
    expectNear(Point3D_From_Angles({0, kPi / 2, 0}), {0, -1, 0});
    // t.Y about X, t.Z about Y: (cos t.Y sin t.Z, -sin t.Y, cos t.Y cos t.Z); t.X unused.
    const float p = 0.3f, y = 1.1f;
    expectNear(Point3D_From_Angles({5, p, y}), {std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y)});
    for (int code : {0, 4, -1})
        EXPECT_TRUE(Matrix_Equal(Matrix_Rotation(code, 0.7f), Matrix_Zero())) << code;
    // A zero vector has no direction, so the cosine is 0 here instead of the NaN that 0/0 would
    // give.
    EXPECT_EQ(Point3D_Cos_Angle({0, 0, 0}, {1, 0, 0}), 0);
    expectNear(Point3D_Normalize({0, 0, 0}), {0, 0, 0});
    expectNear(Point3D_Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(Point3D_Length({3, 4, 12}), 13);
    // With v·n = -1, v - 2(v·n)n gives (1, 1, 0). The next case has v·n = 1, already on the
    // normal's side, and yields the zero vector.
    expectNear(Point3D_Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
    expectNear(Point3D_Reflect({1, 1, 0}, {0, 1, 0}), {0, 0, 0});
    // The axis need not be of unit length: 15 / 25 times (0, 5, 0) is (0, 3, 0).
    expectNear(Point3D_Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0});
    // The translation is not divided by the fourth component.
    const Point4D w = Point4D_Transform({1, 1, 1}, Matrix_Scale_Scalar(Matrix_Identity(), 2));
    EXPECT_FLOAT_EQ(w.W, 2);
    expectNear(Point3D_Transform({1, 1, 1}, Matrix_Scale_Scalar(Matrix_Identity(), 2)), {2, 2, 2});
}

TEST(Math3D, ProductsDeterminantsAndInverse) {
    const Matrix4 a = Matrix_Multiply(Matrix_Rotation(3, 0.4f), Matrix_Translation({5, -2, 7}));
    // A acts first: rotate, then translate.
    expectNear(Point3D_Transform({1, 0, 0}, a), Point3D_Add(Point3D_Transform({1, 0, 0}, Matrix_Rotation(3, 0.4f)), {5, -2, 7}));
    EXPECT_NEAR(Matrix_Determinant(a), 1, 1e-6);
    // Starts true so that the check below proves the successful inverse cleared it.
    bool singular = true;
    expectIdentity(Matrix_Multiply(Matrix_Inverse(a, &singular), a));
    EXPECT_FALSE(singular);
    const Matrix4 r = Matrix_Multiply(Matrix_Multiply(Matrix_Rotation(1, 0.3f), Matrix_Rotation(2, -1.2f)), Matrix_Translation({1, 2, 3}));
    expectIdentity(Matrix_Multiply(r, Matrix_Inverse(r)));
    // 1·(50 - 48) - 2·(40 - 42) + 3·(32 - 35) = 2 + 4 - 9 = -3.
    EXPECT_FLOAT_EQ(Det3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3);
    EXPECT_FLOAT_EQ(Matrix_Determinant(Matrix_Scale({2, 3, 4})), 24);
    // A singular matrix has no inverse: the zero matrix, flagged, no division.
    EXPECT_TRUE(Matrix_Equal(Matrix_Inverse(Matrix_Scale({1, 0, 1}), &singular), Matrix_Zero()));
    EXPECT_TRUE(singular);
    EXPECT_TRUE(Matrix_Equal(Matrix_Transpose(Matrix_Transpose(a)), a));
    EXPECT_FLOAT_EQ(Matrix_Transpose(a).at(1, 4), a.at(4, 1));
}

TEST(Math3D, ColoursAndWholeNumbersRoundHalfToEven) {
    const Color3 lerp = Color_Lerp({0, 0, 0}, {255, 255, 255}, 0.5f);
    EXPECT_EQ(lerp.R, 128);
    EXPECT_EQ(lerp.G, 128);
    EXPECT_EQ(lerp.B, 128);
    // Red sits in the lowest byte: 255 + 192·256 + 128·65536 = 8438015.
    const Color3 c = Color_From_Long(8438015);
    EXPECT_EQ(c.R, 255);
    EXPECT_EQ(c.G, 192);
    EXPECT_EQ(c.B, 128);
    EXPECT_EQ(Color_To_RGB(c), 8438015);
    // Of these halves only 2.5 tells the rule apart from rounding up, which would give 3.
    const Color3 s = Color_Scale({5, 7, 3}, 0.5f);   // 2.5, 3.5, 1.5
    EXPECT_EQ(s.R, 2);
    EXPECT_EQ(s.G, 4);
    EXPECT_EQ(s.B, 2);
    const Color3 sum = Color_Add({200, 100, 0}, {100, 0, 1});
    EXPECT_EQ(sum.R, 300);   // not clamped
    const ScreenPoint p = Vec_To_Point({2.5f, -3.5f, 9});
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -4);
    EXPECT_EQ(Color_To_RGB(Color_From_String(QStringLiteral("8438015"))), 8438015);
    // Caught by hand because the error number is checked as well as the type.
    try {
        Color_From_String(QStringLiteral("rouge"));
        ADD_FAILURE() << "a text that is no number";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), vx::err::TypeMismatch);
    }
    EXPECT_FLOAT_EQ(DegreeToRadian(180), 3.14159265358979f);
}
