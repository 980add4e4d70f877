#pragma once
// The value types of the 3D view and their arithmetic: points and vectors,
// homogeneous points, 4x4 matrices and colours. Row vectors: a point is the
// row (x, y, z, 1) times the matrix, a translation stands in row 4, and in
// A x B the transformation A acts first. Angles in radians. Values are single
// precision; every conversion to a whole number rounds half to even.
#include <cstdint>

#include <QString>

namespace vx::v3d {

struct Point3D {
    float X = 0, Y = 0, Z = 0;
};

struct Point4D {
    float X = 0, Y = 0, Z = 0, W = 0;
};

// Rows 1 to 4 are r[0] to r[3]; element (i, j) is component j of row i.
struct Matrix4 {
    Point4D r[4];
    float at(int i, int j) const;   // i, j from 1 to 4
    void set(int i, int j, float v);
};

// A colour: channels 0 to 255 in use, never clamped here.
struct Color3 {
    int R = 0, G = 0, B = 0;
};

// A point on the screen, in whole pixels.
struct ScreenPoint {
    std::int32_t x = 0, y = 0;
};

// Vectors.
Point3D Point3D_Make(float x, float y, float z);
Point3D Point3D_Zero();
Point3D Point3D_One();
Point3D Point3D_Add(Point3D a, Point3D b);
Point3D Point3D_Sub(Point3D a, Point3D b);
Point3D Point3D_Scale(Point3D v, float s);
float Point3D_Dot(Point3D a, Point3D b);
Point3D Point3D_Cross(Point3D a, Point3D b);
float Point3D_Length(Point3D v);
float Point3D_Distance(Point3D a, Point3D b);
Point3D Point3D_Normalize(Point3D v);
float Point3D_Cos_Angle(Point3D a, Point3D b);
Point3D Point3D_Project(Point3D a, Point3D b);
Point3D Point3D_Reflect(Point3D v, Point3D n);
bool Point3D_Equal(Point3D a, Point3D b);
// The unit direction of a rotation triple laid out as Rot_Z, Rot_X, Rot_Y:
// t.Y turns about X, t.Z about Y; t.X is not used.
Point3D Point3D_From_Angles(Point3D t);
Point3D Point3D_Transform(Point3D v, const Matrix4& m);
Point4D Point4D_Make(float x, float y, float z, float w);
float Point4D_Dot(Point4D a, Point4D b);
Point4D Point4D_Scale(Point4D v, float s);
bool Point4D_Equal(Point4D a, Point4D b);
Point4D Point4D_Transform(Point3D v, const Matrix4& m);
Point4D Point3D_To_Vec4(Point3D v);
Point3D Point4D_To_Vec3(Point4D v);
ScreenPoint Vec_To_Point(Point3D v);

// Matrices.
Matrix4 Matrix_Identity();
Matrix4 Matrix_Zero();
Matrix4 Matrix_From_Rows(Point4D a, Point4D b, Point4D c, Point4D d);
Matrix4 Matrix_Transpose(const Matrix4& m);
Matrix4 Matrix_Multiply(const Matrix4& a, const Matrix4& b);
Matrix4 Matrix_Scale_Scalar(const Matrix4& m, float s);
bool Matrix_Equal(const Matrix4& a, const Matrix4& b);
Matrix4 Matrix_Scale(Point3D p);
Matrix4 Matrix_Translation(Point3D p);
// Axis code 1 (X), 2 (Y) or 3 (Z); any other code gives the zero matrix.
Matrix4 Matrix_Rotation(int axis, float angle);
float Det2(float a, float b, float c, float d);
float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i);
float Det4(const Matrix4& m);
float Matrix_Determinant(const Matrix4& m);
// The inverse by cofactors. A matrix whose determinant is 0 has none: the
// result is the zero matrix and `singular`, when given, is set.
Matrix4 Matrix_Inverse(const Matrix4& m, bool* singular = nullptr);

// Colours; a colour number is R + 256 G + 65536 B.
Color3 Color_Black();
Color3 Color_Add(Color3 a, Color3 b);
Color3 Color_Scale(Color3 c, float s);
Color3 Color_Lerp(Color3 a, Color3 b, float t);
Color3 Color_From_Long(std::int32_t n);
// The text read as a whole number (comma notation, rounded half to even);
// throws vx::VxError 13 (type mismatch) for a text that is no number and 6
// (overflow) for a number beyond 32 bits.
Color3 Color_From_String(const QString& text);
std::int32_t Color_To_RGB(Color3 c);

// The helper library's conversion of degrees (single precision).
float DegreeToRadian(float degrees);

} // namespace vx::v3d
