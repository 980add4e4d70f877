/*
 * Does the 3D view's arithmetic on values passed in and returned, so the functions share no state
 * and need no order of calls. Points go through Point4D_Transform, which multiplies a row by a
 * matrix, and Point3D_Transform drops the fourth component. The inverse is built from minor3, Det3
 * and Det2, with the result transposed at the end. Colour numbers are split into channels, blended
 * with rounding and packed again, with no clamping on the way.
 */
#include "math3d.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <cmath>
#include <limits>

namespace vx::v3d {

namespace {
int roundInt(double v) { return int(num::roundHalfEvenInt(v)); }
} // namespace

float Matrix4::at(int i, int j) const {
    // Rows are indexed directly, so i must be 1 to 4; a j outside 1 to 3 falls through to W.
    const Point4D& row = r[i - 1];
    switch (j) {
    case 1: return row.X;
    case 2: return row.Y;
    case 3: return row.Z;
    default: return row.W;
    }
}

void Matrix4::set(int i, int j, float v) {
    Point4D& row = r[i - 1];
    switch (j) {
    case 1: row.X = v; break;
    case 2: row.Y = v; break;
    case 3: row.Z = v; break;
    default: row.W = v; break;
    }
}

Point3D Point3D_Make(float x, float y, float z) { return {x, y, z}; }
Point3D Point3D_Zero() { return {0, 0, 0}; }
Point3D Point3D_One() { return {1, 1, 1}; }
Point3D Point3D_Add(Point3D a, Point3D b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Point3D Point3D_Sub(Point3D a, Point3D b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Point3D Point3D_Scale(Point3D v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
float Point3D_Dot(Point3D a, Point3D b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

Point3D Point3D_Cross(Point3D a, Point3D b) {
    return {a.Y * b.Z - a.Z * b.Y, -(a.X * b.Z - a.Z * b.X), a.X * b.Y - a.Y * b.X};
}

float Point3D_Length(Point3D v) {
    // Squares are taken in double: a component of 1e20 squares to 1e40, beyond a float, though the
    // length itself fits.
    const double x = v.X, y = v.Y, z = v.Z;
    return float(std::sqrt(x * x + y * y + z * z));
}

float Point3D_Distance(Point3D a, Point3D b) { return Point3D_Length(Point3D_Sub(a, b)); }

Point3D Point3D_Normalize(Point3D v) {
    const float length = Point3D_Length(v);
    // A zero vector has no direction and stays zero, which avoids the division by 0 below.
    if (length == 0) return {0, 0, 0};
    return Point3D_Scale(v, 1.0f / length);
}

float Point3D_Cos_Angle(Point3D a, Point3D b) {
    const Point3D zero{};
    // A zero vector counts as perpendicular to everything. Otherwise the result is not clamped, so
    // rounding may carry it slightly past 1 or -1.
    if (Point3D_Equal(a, zero) || Point3D_Equal(b, zero)) return 0;
    return Point3D_Dot(Point3D_Normalize(a), Point3D_Normalize(b));
}

Point3D Point3D_Project(Point3D a, Point3D b) {
    // Only the direction of b matters: a = (3, 4, 0) on b = (2, 0, 0) gives n = (1, 0, 0), dot
    // product 3 and result (3, 0, 0).
    const Point3D n = Point3D_Normalize(b);
    return Point3D_Scale(n, Point3D_Dot(a, n));
}

Point3D Point3D_Reflect(Point3D v, Point3D n) {
    // Reflects only a v that runs against n: (1, -1, 0) on n = (0, 1, 0) projects to (0, -1, 0),
    // and taking twice that away leaves (1, 1, 0). Otherwise the zero vector comes back, which
    // Point3D_Cos_Angle turns into 0, so Shade_Point gets no highlight.
    if (Point3D_Cos_Angle(v, n) < 0) return Point3D_Sub(v, Point3D_Scale(Point3D_Project(v, n), 2));
    return {0, 0, 0};
}

bool Point3D_Equal(Point3D a, Point3D b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

Point3D Point3D_From_Angles(Point3D t) {
    // Starts from +Z, so a zero triple gives (0, 0, 1), and t.Z alone gives (sin t.Z, 0, cos t.Z).
    return Point3D_Transform({0, 0, 1}, Matrix_Multiply(Matrix_Rotation(1, t.Y), Matrix_Rotation(2, t.Z)));
}

Point4D Point4D_Transform(Point3D v, const Matrix4& m) {
    const Point4D row = Point3D_To_Vec4(v);
    Point4D p;
    // Each braced list gathers one column of m; the 1 that ends the row is what brings in the
    // translation of row 4.
    p.X = Point4D_Dot(row, {m.r[0].X, m.r[1].X, m.r[2].X, m.r[3].X});
    p.Y = Point4D_Dot(row, {m.r[0].Y, m.r[1].Y, m.r[2].Y, m.r[3].Y});
    p.Z = Point4D_Dot(row, {m.r[0].Z, m.r[1].Z, m.r[2].Z, m.r[3].Z});
    p.W = Point4D_Dot(row, {m.r[0].W, m.r[1].W, m.r[2].W, m.r[3].W});
    return p;
}

// W is dropped without a division, which suits scales, rotations and translations. A perspective
// matrix needs Point4D_Transform and a division by W, as in Project_Vertices.
Point3D Point3D_Transform(Point3D v, const Matrix4& m) { return Point4D_To_Vec3(Point4D_Transform(v, m)); }

Point4D Point4D_Make(float x, float y, float z, float w) { return {x, y, z, w}; }
float Point4D_Dot(Point4D a, Point4D b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }
Point4D Point4D_Scale(Point4D v, float s) { return {v.X * s, v.Y * s, v.Z * s, v.W * s}; }
bool Point4D_Equal(Point4D a, Point4D b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W; }
Point4D Point3D_To_Vec4(Point3D v) { return {v.X, v.Y, v.Z, 1}; }
Point3D Point4D_To_Vec3(Point4D v) { return {v.X, v.Y, v.Z}; }

ScreenPoint Vec_To_Point(Point3D v) {
    return {std::int32_t(num::roundHalfEvenInt(v.X)), std::int32_t(num::roundHalfEvenInt(v.Y))};
}

Matrix4 Matrix_Identity() {
    Matrix4 m;
    m.r[0] = {1, 0, 0, 0};
    m.r[1] = {0, 1, 0, 0};
    m.r[2] = {0, 0, 1, 0};
    m.r[3] = {0, 0, 0, 1};
    return m;
}

Matrix4 Matrix_Zero() { return Matrix4{}; }

Matrix4 Matrix_From_Rows(Point4D a, Point4D b, Point4D c, Point4D d) {
    Matrix4 m;
    m.r[0] = a;
    m.r[1] = b;
    m.r[2] = c;
    m.r[3] = d;
    return m;
}

Matrix4 Matrix_Transpose(const Matrix4& m) {
    Matrix4 t;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) t.set(i, j, m.at(j, i));
    return t;
}

Matrix4 Matrix_Multiply(const Matrix4& a, const Matrix4& b) {
    // The product is built in a local, so a caller may assign it back over one of its own
    // arguments, as Update_Meshes does.
    Matrix4 p;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            p.set(i, j, Point4D_Dot(a.r[i - 1], {b.at(1, j), b.at(2, j), b.at(3, j), b.at(4, j)}));
    return p;
}

Matrix4 Matrix_Scale_Scalar(const Matrix4& m, float s) {
    Matrix4 p;
    for (int i = 0; i < 4; ++i) p.r[i] = Point4D_Scale(m.r[i], s);
    return p;
}

bool Matrix_Equal(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 4; ++i)
        if (!Point4D_Equal(a.r[i], b.r[i])) return false;
    return true;
}

Matrix4 Matrix_Scale(Point3D p) {
    return Matrix_From_Rows({p.X, 0, 0, 0}, {0, p.Y, 0, 0}, {0, 0, p.Z, 0}, {0, 0, 0, 1});
}

Matrix4 Matrix_Translation(Point3D p) {
    Matrix4 m = Matrix_Identity();
    m.r[3] = {p.X, p.Y, p.Z, 1};
    return m;
}

Matrix4 Matrix_Rotation(int axis, float angle) {
    // A positive angle turns Y towards Z for axis 1, Z towards X for axis 2 and X towards Y for
    // axis 3; changing a sign here would mirror every mesh and camera rotation.
    const float c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case 1: return Matrix_From_Rows({1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1});
    case 2: return Matrix_From_Rows({c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1});
    case 3: return Matrix_From_Rows({c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    default: return Matrix_Zero();
    }
}

float Det2(float a, float b, float c, float d) { return a * d - b * c; }

float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a * Det2(e, f, h, i) - b * Det2(d, f, g, i) + c * Det2(d, e, g, h);
}

namespace {
// The 3x3 minor of m without row `row` and column `col` (1 to 4).
float minor3(const Matrix4& m, int row, int col) {
    // Holds the nine remaining elements in row order. Both row and col must be 1 to 4, or fewer
    // elements are skipped and more than nine are written.
    float v[9];
    int k = 0;
    for (int i = 1; i <= 4; ++i) {
        if (i == row) continue;
        for (int j = 1; j <= 4; ++j) {
            if (j == col) continue;
            v[k++] = m.at(i, j);
        }
    }
    return Det3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}
} // namespace

float Det4(const Matrix4& m) {
    return m.at(1, 1) * minor3(m, 1, 1) - m.at(1, 2) * minor3(m, 1, 2) + m.at(1, 3) * minor3(m, 1, 3) -
           m.at(1, 4) * minor3(m, 1, 4);
}

float Matrix_Determinant(const Matrix4& m) { return Det4(m); }

Matrix4 Matrix_Inverse(const Matrix4& m, bool* singular) {
    const float det = Matrix_Determinant(m);
    // Written in both cases, so the caller's flag needs no preset. The test is for exactly 0: a
    // nearly singular matrix is still inverted, with very large elements.
    if (singular) *singular = det == 0;
    if (det == 0) return Matrix_Zero();
    Matrix4 cof;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) cof.set(i, j, ((i + j) % 2 == 0 ? 1.0f : -1.0f) * minor3(m, i, j));
    // The transposed cofactors over the determinant form the inverse. For a scale of 2 on each
    // axis det is 8, cofactor (1, 1) is 4 and gives 0.5, and cofactor (4, 4) is 8 and gives 1.
    return Matrix_Transpose(Matrix_Scale_Scalar(cof, 1.0f / det));
}

Color3 Color_Black() { return {0, 0, 0}; }
// Sums may pass 255; Shade_Point caps them after its last light.
Color3 Color_Add(Color3 a, Color3 b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }

Color3 Color_Scale(Color3 c, float s) {
    return {roundInt(float(c.R) * s), roundInt(float(c.G) * s), roundInt(float(c.B) * s)};
}

Color3 Color_Lerp(Color3 a, Color3 b, float t) {
    // From 10 to 20 at t = 0.25 the value is 12.5, which rounds to the even 12.
    auto lerp = [t](int x, int y) { return roundInt(float(x) + float(y - x) * t); };
    return {lerp(a.R, b.R), lerp(a.G, b.G), lerp(a.B, b.B)};
}

// The masks drop the top byte, so a negative number still gives channels of 0 to 255: 1193046
// gives (86, 52, 18) and -1 gives (255, 255, 255).
Color3 Color_From_Long(std::int32_t n) { return {n & 255, (n & 65280) / 256, (n & 16711680) / 65536}; }

Color3 Color_From_String(const QString& text) {
    const auto v = num::system(text);
    if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    // Must come before the cast, which is undefined for a double outside 32 bits. Infinities and
    // NaN also end here as overflow.
    if (!std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<std::int32_t>::max()))
        throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return Color_From_Long(std::int32_t(num::roundHalfEvenInt(*v)));
}

// A channel above 255 spills into the next one: R = 256 packs to the same number as G = 1.
std::int32_t Color_To_RGB(Color3 c) { return c.R + 256 * c.G + 65536 * c.B; }

float DegreeToRadian(float degrees) { return float(double(degrees) * 3.14159265358979 / 180.0); }

} // namespace vx::v3d
