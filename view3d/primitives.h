#pragma once
// The ready-made meshes the scenes are built from: a line, an axis-aligned
// box, a flat grid and a closed cylinder. Each returns the new mesh index, or
// 0 when the tables have no room (error 1). Colours are set by the callers.
#include "view3d/scene3d.h"

namespace vx::v3d {

// A special mesh of 2 vertices and 1 face (0, 0, 0), drawn as a line.
int Mesh_Line(Scene3D& s, Point3D a, Point3D b);
// 8 vertices, 12 faces, from the origin to (sx, sy, sz); normals point out.
int Mesh_Box(Scene3D& s, Point3D size);
// A grid in the plane y = 0 from (0, 0, 0) to (width, 0, depth); faces up,
// and down as well when doubleSided is -1. nx or nz below 1: 0 (error 1).
int Mesh_Grid(Scene3D& s, float width, float depth, int nx, int nz, int doubleSided);
// A closed cylinder round the Y axis from y = 0 to y = length, n segments;
// n below 1: 0 (error 1).
int Mesh_Cylinder(Scene3D& s, float radius, float length, int n);

} // namespace vx::v3d
