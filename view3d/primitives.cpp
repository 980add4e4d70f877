/*
 * Builds meshes directly in the scene's vertex and face tables. The line and the box know their
 * sizes and reserve their room at once, while the grid and the cylinder start empty and grow
 * through Croissance, vertices first and then the faces that index them. A full table abandons the
 * begun mesh, so a caller gets either a finished mesh or 0.
 */
#include "primitives.h"

namespace vx::v3d {

int Mesh_Line(Scene3D& s, Point3D a, Point3D b) {
    const int m = s.Mesh_Create(2, 1);
    if (m == 0) return 0;
    const Mesh3D& mesh = s.Meshes[m];
    s.Vertices[mesh.First_Vertex] = a;
    s.Vertices[mesh.First_Vertex + 1] = b;
    Face3D& face = s.Faces[mesh.First_Face];
    // Three equal corners have no area, so Cull_Sort passes the face over; Draw_Scene recognises
    // the line by its counts of 1 face and 2 vertices.
    face.V0 = face.V1 = face.V2 = 0;
    return m;
}

int Mesh_Box(Scene3D& s, Point3D size) {
    const int m = s.Mesh_Create(8, 12);
    if (m == 0) return 0;
    const Mesh3D& mesh = s.Meshes[m];
    const float x = size.X, y = size.Y, z = size.Z;
    // Corners 0 to 3 go round the base at y = 0, and 4 to 7 stand above them in the same order.
    const Point3D corners[8] = {{0, 0, 0}, {x, 0, 0}, {x, 0, z}, {0, 0, z},
                                {0, y, 0}, {x, y, 0}, {x, y, z}, {0, y, z}};
    for (int k = 0; k < 8; ++k) s.Vertices[mesh.First_Vertex + k] = corners[k];
    // Corner order sets the side Face_Normal points to: for positive sizes {0, 4, 5} gives (0, 0,
    // -xy), out of the z = 0 side. Swapping two corners would make Cull_Sort treat the face as
    // turned away.
    static constexpr int kTriangles[12][3] = {{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3},
                                              {3, 7, 4}, {3, 4, 0}, {3, 0, 1}, {3, 1, 2}, {4, 7, 6}, {4, 6, 5}};
    for (int k = 0; k < 12; ++k) {
        Face3D& face = s.Faces[mesh.First_Face + k];
        face.V0 = mesh.First_Vertex + kTriangles[k][0];
        face.V1 = mesh.First_Vertex + kTriangles[k][1];
        face.V2 = mesh.First_Vertex + kTriangles[k][2];
    }
    return m;
}

namespace {
// A mesh that grows in place from Mesh_Create(0, 0): every index is tested
// against the end of the tables before it is written.
class Croissance {
public:
    Croissance(Scene3D& s, int m) : s_(s), m_(m) {}
    bool vertex(Point3D p) {
        Mesh3D& mesh = s_.Meshes[m_];
        const int v = mesh.First_Vertex + mesh.Vertex_Count;
        if (v > kDernierIndex) return false;
        s_.Vertices[v] = p;
        // Counted only after the write, so a refused vertex leaves the mesh as it was.
        ++mesh.Vertex_Count;
        return true;
    }
    // Takes indices into the scene's vertex table, not positions within the mesh.
    bool face(int v0, int v1, int v2) {
        Mesh3D& mesh = s_.Meshes[m_];
        const int f = mesh.First_Face + mesh.Face_Count;
        if (f > kDernierIndex) return false;
        Face3D& face = s_.Faces[f];
        face.V0 = v0;
        face.V1 = v1;
        face.V2 = v2;
        ++mesh.Face_Count;
        return true;
    }
    // The tables are full: error 1, the begun mesh goes.
    int abandon() {
        s_.Engine_Error(1);
        s_.Mesh_Delete(m_);
        return 0;
    }
    int finish() {
        s_.Mesh_Clean(m_);
        // Callers must use the index returned here rather than the one they began with.
        return s_.Mesh_Compact(m_);
    }

private:
    Scene3D& s_;
    int m_;
};
} // namespace

int Mesh_Grid(Scene3D& s, float width, float depth, int nx, int nz, int doubleSided) {
    // Tested first because the cell sizes below divide by nx and nz.
    if (nx < 1 || nz < 1) {
        s.Engine_Error(1);
        return 0;
    }
    const float dx = width / float(nx), dz = depth / float(nz);
    const int m = s.Mesh_Create(0, 0);
    if (m == 0) return 0;
    Croissance grid(s, m);
    for (int k = 1; k <= nz + 1; ++k)
        for (int j = 1; j <= nx + 1; ++j)
            if (!grid.vertex({float(j - 1) * dx, 0, float(k - 1) * dz})) return grid.abandon();
    const int first = s.Meshes[m].First_Vertex;
    for (int k = 1; k <= nz; ++k) {
        for (int j = 1; j <= nx; ++j) {
            // Each row holds nx + 1 vertices: with nx = 2, the cell k = 2, j = 1 has p00 = first +
            // 3, p10 = first + 4, p01 = first + 6 and p11 = first + 7.
            const int p00 = first + (nx + 1) * (k - 1) + (j - 1);
            const int p10 = p00 + 1, p01 = p00 + nx + 1, p11 = p01 + 1;
            if (!grid.face(p00, p01, p11) || !grid.face(p00, p11, p10)) return grid.abandon();
            // The same triangles with their last two corners swapped, which turns the normals
            // down.
            if (doubleSided == kVrai && (!grid.face(p00, p11, p01) || !grid.face(p00, p10, p11))) return grid.abandon();
        }
    }
    return grid.finish();
}

int Mesh_Cylinder(Scene3D& s, float radius, float length, int n) {
    if (n < 1) {
        s.Engine_Error(1);
        return 0;
    }
    const float step = 6.2831855f / float(n);
    const int m = s.Mesh_Create(0, 0);
    if (m == 0) return 0;
    Croissance cyl(s, m);
    const Point3D top{0, length, 0}, bottom{0, 0, 0};
    // Four rings of n + 1 points follow: top centre, top rim, bottom rim, bottom centre. The extra
    // point closes the turn, and repeating the centres lets one index formula serve both caps and
    // the side.
    for (int i = 1; i <= n + 1; ++i)
        if (!cyl.vertex(top)) return cyl.abandon();
    for (int i = 1; i <= n + 1; ++i) {
        const float a = float(i - 1) * step;
        if (!cyl.vertex(Point3D_Add(top, Point3D_Scale(Point3D_From_Angles({0, 0, a}), radius)))) return cyl.abandon();
    }
    for (int i = 1; i <= n + 1; ++i) {
        const float a = float(i - 1) * step;
        if (!cyl.vertex(Point3D_Add(bottom, Point3D_Scale(Point3D_From_Angles({0, 0, a}), radius))))
            return cyl.abandon();
    }
    for (int i = 1; i <= n + 1; ++i)
        if (!cyl.vertex(bottom)) return cyl.abandon();
    const int first = s.Meshes[m].First_Vertex;
    auto P = [&](int q, int i) { return first + (n + 1) * (q - 1) + (i - 1); };
    // Bands 1, 2 and 3 join neighbouring rings into top cap, side and bottom cap: n = 8 adds 36
    // vertices and 48 faces before finish.
    for (int b = 1; b <= 3; ++b)
        for (int i = 1; i <= n; ++i)
            if (!cyl.face(P(b, i), P(b + 1, i), P(b + 1, i + 1)) || !cyl.face(P(b, i), P(b + 1, i + 1), P(b, i + 1)))
                return cyl.abandon();
    return cyl.finish();
}

} // namespace vx::v3d
