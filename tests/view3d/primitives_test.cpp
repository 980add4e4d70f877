// The primitive meshes: counts, positions and outward normals, and the
// failures of a full table or a count below 1.
#include "view3d/primitives.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::v3d;

namespace {

// Builds each primitive into a freshly initialised scene and checks it through the scene's shared
// tables. A mesh names a run of vertices and a run of faces, and the faces hold scene-wide vertex
// indices, so the helpers read both tables directly. Orientation is tested by comparing face
// normals with the direction from an inside point. The failure cases fill the tables first, then
// require a returned index of 0 and an unchanged mesh count.
struct PrimitivesTest : ::testing::Test {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    // Bound to *store, so store must stay declared before it: members are initialised in
    // declaration order.
    Scene3D& s = *store;
    void SetUp() override { s.Engine_Init(); }

    Point3D normal(int f) const {
        const Face3D& face = s.Faces[f];
        const Point3D p0 = s.Vertices[face.V0];
        // Not normalised: the length is twice the triangle's area, and the direction follows the
        // order V0, V1, V2. Corners (0,0,0), (0,0,1), (1,0,0) give (0, 1, 0), facing up.
        return Point3D_Cross(Point3D_Sub(s.Vertices[face.V1], p0), Point3D_Sub(s.Vertices[face.V2], p0));
    }
    Point3D centroid(int f) const {
        const Face3D& face = s.Faces[f];
        return Point3D_Scale(Point3D_Add(Point3D_Add(s.Vertices[face.V0], s.Vertices[face.V1]), s.Vertices[face.V2]), 1.0f / 3);
    }
    // Every face of a convex solid faces away from a point inside it.
    void expectOutward(int m, Point3D inside) const {
        // The comparison is strict, so a face of zero area fails too: its normal is zero and so is
        // the dot product.
        const Mesh3D& mesh = s.Meshes[m];
        for (int f = mesh.First_Face; f < mesh.First_Face + mesh.Face_Count; ++f)
            EXPECT_GT(Point3D_Dot(normal(f), Point3D_Sub(centroid(f), inside)), 0) << "face " << f;
    }
};

} // namespace

TEST_F(PrimitivesTest, LineAndBox) {
    const int l = Mesh_Line(s, {1, 2, 3}, {4, 5, 6});
    ASSERT_EQ(l, 1);
    EXPECT_EQ(s.Meshes[l].Vertex_Count, 2);
    EXPECT_EQ(s.Meshes[l].Face_Count, 1);
    // V0 = 0 marks the face as a line. Vertex indices start at 1, so 0 cannot be mistaken for a
    // real corner.
    EXPECT_EQ(s.Faces[s.Meshes[l].First_Face].V0, 0);
    EXPECT_FLOAT_EQ(s.Vertices[2].Z, 6);

    const int b = Mesh_Box(s, {2, 3, 4});
    ASSERT_EQ(b, 2);
    EXPECT_EQ(s.Meshes[b].Vertex_Count, 8);
    EXPECT_EQ(s.Meshes[b].Face_Count, 12);
    // Half of 2 x 3 x 4: the box starts at the origin and extends along the positive axes until it
    // is centred below.
    expectOutward(b, {1, 1.5f, 2});
    const Point3D c = s.Mesh_Center(b);
    EXPECT_FLOAT_EQ(c.Y, 1.5f);
    s.Mesh_Center_Origin(b);
    EXPECT_FLOAT_EQ(s.Mesh_Min(b).X, -1);
    EXPECT_FLOAT_EQ(s.Mesh_Min(b).Z, -2);
    EXPECT_FLOAT_EQ(s.Mesh_Max(b).Y, 1.5f);
}

TEST_F(PrimitivesTest, GridOneAndTwoSided) {
    const int g = Mesh_Grid(s, 10, 20, 2, 4, 0);
    ASSERT_NE(g, 0);
    const Mesh3D& one = s.Meshes[g];
    // 2 x 4 cells need 3 x 5 = 15 vertices and 2 x 4 x 2 = 16 triangles.
    EXPECT_EQ(one.Vertex_Count, 15);
    EXPECT_EQ(one.Face_Count, 16);
    EXPECT_FLOAT_EQ(s.Mesh_Max(g).X, 10);
    EXPECT_FLOAT_EQ(s.Mesh_Max(g).Z, 20);
    for (int f = one.First_Face; f < one.First_Face + one.Face_Count; ++f) {
        EXPECT_GT(normal(f).Y, 0) << f;
        EXPECT_FLOAT_EQ(normal(f).X, 0);
    }
    const int d = Mesh_Grid(s, 10, 20, 2, 4, -1);
    ASSERT_EQ(d, 2);   // compacted: the last mesh
    const Mesh3D& two = s.Meshes[d];
    EXPECT_EQ(two.Face_Count, 32);
    int up = 0, down = 0;
    // The conditional picks which counter is incremented.
    for (int f = two.First_Face; f < two.First_Face + two.Face_Count; ++f) (normal(f).Y > 0 ? up : down)++;
    EXPECT_EQ(up, 16);
    EXPECT_EQ(down, 16);
    EXPECT_EQ(s.Liste_Meshes.Count, 2);
}

TEST_F(PrimitivesTest, CylinderIsCleanedToACloseSolid) {
    const int c = Mesh_Cylinder(s, 5, 10, 16);
    ASSERT_EQ(c, 1);
    const Mesh3D& m = s.Meshes[c];
    // 34 vertices and 64 triangles have 64·3/2 = 96 edges when closed, and 34 - 96 + 64 = 2, as
    // for any sphere-like solid.
    EXPECT_EQ(m.Vertex_Count, 2 + 2 * 16);
    EXPECT_EQ(m.Face_Count, 4 * 16);
    EXPECT_EQ(m.First_Vertex, 35);   // compacted: moved past the 34 cleaned vertices of its first block
    expectOutward(c, {0, 5, 0});
    for (int f = m.First_Face; f < m.First_Face + m.Face_Count; ++f) {
        const Face3D& face = s.Faces[f];
        EXPECT_TRUE(s.Vertex_In_Mesh(face.V0, c) && s.Vertex_In_Mesh(face.V1, c) && s.Vertex_In_Mesh(face.V2, c));
    }
    EXPECT_NEAR(s.Mesh_Max(c).Y, 10, 1e-6);
    EXPECT_NEAR(s.Mesh_Max(c).X, 5, 1e-5);
}

TEST_F(PrimitivesTest, FailuresLeaveNoMeshBehind) {
    // Counts below 1: no division by zero.
    EXPECT_EQ(Mesh_Grid(s, 10, 10, 0, 4, 0), 0);
    EXPECT_EQ(s.lastError(), 1);
    EXPECT_EQ(Mesh_Grid(s, 10, 10, 4, -1, 0), 0);
    EXPECT_EQ(Mesh_Cylinder(s, 1, 1, 0), 0);
    EXPECT_EQ(s.Liste_Meshes.Count, 0);
    // A grid whose vertices would pass index 10000.
    ASSERT_EQ(s.Mesh_Create(9990, 1), 1);
    // Clears the code left by the failures above, so the 1 read next comes from this grid. It
    // needs 25 vertices where only 10 are left.
    s.Engine_Error(0);
    EXPECT_EQ(Mesh_Grid(s, 10, 10, 4, 4, 0), 0);
    EXPECT_EQ(s.lastError(), 1);
    EXPECT_EQ(s.Liste_Meshes.Count, 1);
    EXPECT_EQ(Mesh_Cylinder(s, 5, 10, 16), 0);
    EXPECT_EQ(s.Liste_Meshes.Count, 1);
    // Line and box only fail when the creation does.
    s.Liste_Meshes.Count = kDernierIndex;
    // The 10 free vertices would hold the box's 8, so the refusal comes from the mesh count forced
    // to its limit.
    EXPECT_EQ(Mesh_Box(s, {1, 1, 1}), 0);
    EXPECT_EQ(Mesh_Line(s, {}, {}), 0);
}
