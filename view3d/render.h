#pragma once
// The render of the scene store as one camera sees it, into a picture: world
// and view matrices, projection, whole-face culling, the painter's depth
// sort, lighting and the drawing in one of six modes.
#include "view3d/picture.h"
#include "view3d/scene3d.h"

namespace vx::v3d {

// Update_Meshes, Update_Camera, Project_Vertices, Cull_Sort and Draw_Scene,
// in this order; the picture is not cleared here.
void Render_Scene(Scene3D& s, Picture& picture, int camera);

void Update_Meshes(Scene3D& s);
void Update_Camera(Scene3D& s, int camera);
void Project_Vertices(Scene3D& s, const Picture& picture, int camera);
// near <= 0 or far <= near: error 4 and the zero matrix.
Matrix4 Projection_Matrix(Scene3D& s, float p, float nearDist, float farDist, float sx, float sy, float cx, float cy,
                          int ortho, float orthoScale);
// Returns the number of faces in the draw list.
int Cull_Sort(Scene3D& s, int camera);
Point3D Face_Center(const Scene3D& s, int face);
Point3D Face_Normal(const Scene3D& s, int face);
Color3 Shade_Point(Scene3D& s, Point3D p, Point3D n, int face, int camera);

void Draw_Scene(Scene3D& s, Picture& picture, int camera);
void Draw_Triangle_Flat(const Scene3D& s, Picture& picture, int face, Color3 colour);
void Draw_Triangle_Gouraud(const Scene3D& s, Picture& picture, int face, Color3 c0, Color3 c1, Color3 c2);

// Sorts keys[first..last] ascending, the values travelling with their keys;
// equal keys come in no fixed order. Nothing is allocated.
void SingleSort(std::vector<float>& keys, std::vector<int>& values, int first, int last);

} // namespace vx::v3d
