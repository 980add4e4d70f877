// The scene store: creation, deletion with parent links, the block search,
// cloning, compaction, cleaning, full tables, cameras and lights.
#include "view3d/scene3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vx::v3d;

namespace {

// Each test gets a fresh store, with Engine_Init run before its body because creation answers 0
// until then. The reference s is bound to *store, so store must stay declared first.
struct Scene3DTest : ::testing::Test {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    void SetUp() override { s.Engine_Init(); }
};

} // namespace

TEST(Scene3DStart, NothingIsHandedOutBeforeEngineInit) {
    auto s = std::make_unique<Scene3D>();
    // A refused creation returns index 0, which never names a mesh, and sets the error code. It
    // uses up no slot: the first creation after Engine_Init still gets index 1.
    EXPECT_EQ(s->Mesh_Create(1, 1), 0);
    EXPECT_EQ(s->lastError(), 1);
    s->Engine_Init();
    EXPECT_EQ(s->Mesh_Create(1, 1), 1);
}

TEST_F(Scene3DTest, CreationTakesTheBlocksAfterTheHighestAndSetsTheDefaults) {
    EXPECT_EQ(s.Mesh_Create(4, 2), 1);
    EXPECT_EQ(s.Mesh_Create(3, 5), 2);
    // Mesh 1 holds vertices 1-4 and faces 1-2, so mesh 2 starts at vertex 5 and face 3.
    const Mesh3D& m = s.Meshes[2];
    EXPECT_EQ(m.First_Vertex, 5);
    EXPECT_EQ(m.First_Face, 3);
    EXPECT_FLOAT_EQ(m.Scale.X, 1);
    // Set flags hold -1, not 1, so a comparison with 1 would miss them.
    EXPECT_EQ(m.Dirty, -1);
    EXPECT_EQ(m.Visible, -1);
    EXPECT_EQ(m.Parent, 0);
    // A request for 0 entries answers the index after the highest block.
    EXPECT_EQ(s.Find_Vertex_Block(0), 8);
    EXPECT_EQ(s.Find_Face_Block(0), 8);
    // An empty mesh still takes a table slot. Its first indices are 8, just past the last used
    // entries (vertices 5-7, faces 3-7), which it does not own.
    const int e = s.Mesh_Create(0, 0);
    EXPECT_EQ(s.Meshes[e].First_Vertex, 8);
    EXPECT_EQ(s.Meshes[e].First_Face, 8);
    EXPECT_EQ(s.Liste_Meshes.Count, 3);
    EXPECT_EQ(s.lastError(), 0);
}

TEST_F(Scene3DTest, GapsAreTriedInMeshTableOrder) {
    s.Mesh_Create(4, 0);
    s.Mesh_Create(4, 0);
    // Mesh 1 stands high (20-23), mesh 2 low (5-8): free runs 1-4 and 9-19.
    s.Meshes[1].First_Vertex = 20;
    s.Meshes[2].First_Vertex = 5;
    EXPECT_EQ(s.Find_Vertex_Block(3), 9);    // the gap below mesh 1 comes first
    // The run 1-4 would hold exactly 4 as well, but it lies below mesh 2, which comes later in the
    // table.
    EXPECT_EQ(s.Find_Vertex_Block(4), 9);
    EXPECT_EQ(s.Find_Vertex_Block(12), 24);  // no gap holds 12: after the highest block

    // After a compaction the freed block is found again.
    auto t = std::make_unique<Scene3D>();
    t->Engine_Init();
    t->Mesh_Create(4, 2);
    t->Mesh_Create(4, 2);
    t->Mesh_Create(4, 2);
    // The compacted mesh moves to the end of the table and its data to new blocks: vertices 1-4 go
    // to 13-16, faces 1-2 to 7-8. A request for 4 vertices then fits the hole at 1, while one for
    // 5 goes past the highest block, to 17.
    EXPECT_EQ(t->Mesh_Compact(1), 3);
    EXPECT_EQ(t->Meshes[3].First_Vertex, 13);
    EXPECT_EQ(t->Find_Vertex_Block(4), 1);
    EXPECT_EQ(t->Find_Vertex_Block(5), 17);
    EXPECT_EQ(t->Find_Face_Block(2), 1);
}

TEST_F(Scene3DTest, DeletingRenumbersTheParents) {
    for (int i = 0; i < 5; ++i) s.Mesh_Create(1, 1);
    s.Meshes[5].Parent = 3;
    s.Meshes[4].Parent = 5;
    s.Meshes[1].Label = QStringLiteral("un");
    // Meshes 4 and 5 move down to 3 and 4. A parent link equal to the deleted index becomes 0, and
    // a link above it drops by one, here from 5 to 4.
    s.Mesh_Delete(3);
    EXPECT_EQ(s.Liste_Meshes.Count, 4);
    EXPECT_EQ(s.Meshes[4].Parent, 0);   // was mesh 5, its parent gone
    EXPECT_EQ(s.Meshes[3].Parent, 4);   // was mesh 4, its parent moved down
    EXPECT_EQ(s.Meshes[5].First_Vertex, 0);  // cleared
    EXPECT_EQ(s.Meshes[1].Label, QStringLiteral("un"));

    // The last mesh compacted keeps its index; its child loses the link.
    s.Meshes[2].Parent = 4;
    EXPECT_EQ(s.Mesh_Compact(4), 4);
    // The link is cut although a mesh still stands at index 4, so a caller that compacts a parent
    // has to set its children's links again.
    EXPECT_EQ(s.Meshes[2].Parent, 0);

    // Index 0 names no mesh, so nothing is spared.
    s.Mesh_Delete_All_But(0);
    EXPECT_EQ(s.Liste_Meshes.Count, 0);
}

TEST_F(Scene3DTest, SceneClearKeepsOneCameraAndOneLightAtTheFront) {
    for (int i = 0; i < 3; ++i) {
        s.Mesh_Create(1, 1);
        s.Camera_Create();
        s.Light_Create();
    }
    s.Cameras[2].Label = QStringLiteral("vue");
    s.Lights[3].Label = QStringLiteral("lampe");
    s.Meshes[2].Label = QStringLiteral("gardé");
    // The kept mesh 2, camera 2 and light 3 all end up at index 1, so indices held from before the
    // call no longer apply.
    s.Scene_Clear(2, 2, 3);
    EXPECT_EQ(s.Liste_Meshes.Count, 1);
    EXPECT_EQ(s.Meshes[1].Label, QStringLiteral("gardé"));
    EXPECT_EQ(s.Liste_Cameras.Count, 1);
    EXPECT_EQ(s.Cameras[1].Label, QStringLiteral("vue"));
    EXPECT_EQ(s.Liste_Lights.Count, 1);
    EXPECT_EQ(s.Lights[1].Label, QStringLiteral("lampe"));
}

TEST_F(Scene3DTest, FullTablesRefuseAndChangeNothing) {
    // Raising the count alone makes the table look full without 10000 creations.
    s.Liste_Meshes.Count = kDernierIndex;   // meshes 1 to 10000 in use
    EXPECT_EQ(s.Free_Mesh_Slot(), 0);
    EXPECT_EQ(s.Mesh_Create(0, 0), 0);
    EXPECT_EQ(s.lastError(), 1);
    EXPECT_EQ(s.Liste_Meshes.Count, kDernierIndex);

    auto t = std::make_unique<Scene3D>();
    t->Engine_Init();
    ASSERT_EQ(t->Mesh_Create(9990, 1), 1);
    EXPECT_EQ(t->Mesh_Create(11, 1), 0);   // 9990 + 11 passes 10000
    EXPECT_EQ(t->lastError(), 1);
    EXPECT_EQ(t->Liste_Meshes.Count, 1);
    // The limit is inclusive: 9990 + 10 is exactly 10000. The mesh gets index 2, so the refused
    // request left no slot behind.
    EXPECT_EQ(t->Mesh_Create(10, 1), 2);

    t->Liste_Cameras.Count = kDernierIndex;
    EXPECT_EQ(t->Camera_Create(), 0);
    // The code tells which table refused: 1 for meshes and their entries, 2 for cameras, 3 for
    // lights.
    EXPECT_EQ(t->lastError(), 2);
    t->Liste_Lights.Count = kDernierIndex;
    EXPECT_EQ(t->Light_Create(), 0);
    EXPECT_EQ(t->lastError(), 3);
}

TEST_F(Scene3DTest, CloneCopiesTheRecordAndPointsAtItsOwnVertices) {
    const int m = s.Mesh_Create(3, 1);
    s.Vertices[1] = {1, 0, 0};
    s.Vertices[2] = {0, 2, 0};
    s.Vertices[3] = {0, 0, 3};
    // Face corners are absolute indices into the shared vertex table, not offsets within the mesh.
    // A clone must shift them by the distance between the two blocks, here 4 - 1 = 3, or its faces
    // would still draw on the source's vertices.
    s.Faces[1] = {1, 2, 3, {10, 20, 30}, 0.5f};
    s.Meshes[m].Position = {7, 8, 9};
    s.Meshes[m].Label = QStringLiteral("aile");
    const int c = s.Mesh_Clone(m);
    ASSERT_EQ(c, 2);
    const Mesh3D& copy = s.Meshes[c];
    EXPECT_EQ(copy.First_Vertex, 4);
    EXPECT_EQ(copy.First_Face, 2);
    EXPECT_FLOAT_EQ(copy.Position.Z, 9);
    EXPECT_EQ(copy.Label, QStringLiteral("aile"));
    EXPECT_EQ(s.Faces[2].V0, 4);
    EXPECT_EQ(s.Faces[2].V2, 6);
    EXPECT_EQ(s.Faces[2].Couleur.G, 20);
    EXPECT_FLOAT_EQ(s.Vertices[5].Y, 2);
}

TEST_F(Scene3DTest, VertexDeleteShiftsTheBlockAndItsFaces) {
    const int m = s.Mesh_Create(4, 2);
    for (int v = 1; v <= 4; ++v) s.Vertices[v] = {float(v), 0, 0};
    s.Faces[1] = {1, 2, 3, {}, 0};
    s.Faces[2] = {2, 3, 4, {}, 0};
    // Vertex 2 replaced by 4: 4 is lowered with the others and still names (4, 0, 0).
    s.Vertex_Delete(2, 4);
    EXPECT_EQ(s.Meshes[m].Vertex_Count, 3);
    EXPECT_FLOAT_EQ(s.Vertices[2].X, 3);
    EXPECT_FLOAT_EQ(s.Vertices[4].X, 0);
    // Face 1 goes from (1, 2, 3) to (1, 4, 3) by the replacement, then to (1, 3, 2) as indices
    // above 2 drop by one. Face 2 becomes (3, 2, 3) and stays, though it names one vertex twice.
    EXPECT_EQ(s.Faces[1].V0, 1);
    EXPECT_EQ(s.Faces[1].V1, 3);
    EXPECT_EQ(s.Faces[1].V2, 2);
    EXPECT_EQ(s.Faces[2].V0, 3);
    // Without a replacement the faces that use it go.
    s.Vertex_Delete(1, 0);
    EXPECT_EQ(s.Meshes[m].Face_Count, 1);
    // Face 1 used the deleted vertex and is gone. Face 2 takes its place, lowered from (3, 2, 3)
    // to (2, 1, 2), and the entry it leaves is zeroed.
    EXPECT_EQ(s.Faces[1].V0, 2);
    EXPECT_EQ(s.Faces[2].V0, 0);
    // A vertex in no mesh changes nothing.
    s.Vertex_Delete(50, 0);
    EXPECT_EQ(s.Meshes[m].Vertex_Count, 2);
}

TEST_F(Scene3DTest, BoundsCentreColourAndEmptyMeshes) {
    const int m = s.Mesh_Create(2, 1);
    s.Vertices[1] = {-1, 4, 2};
    s.Vertices[2] = {3, -2, 6};
    EXPECT_FLOAT_EQ(s.Mesh_Max(m).X, 3);
    EXPECT_FLOAT_EQ(s.Mesh_Min(m).Y, -2);
    EXPECT_FLOAT_EQ(s.Mesh_Center(m).Z, 4);
    // The centre (1, 1, 4) is subtracted from each vertex: X goes from -1 to -2, and Y from -2 to
    // -3.
    s.Mesh_Center_Origin(m);
    EXPECT_FLOAT_EQ(s.Vertices[1].X, -2);
    EXPECT_FLOAT_EQ(s.Vertices[2].Y, -3);
    s.Mesh_Set_Color(m, {1, 2, 3}, 0.25f);
    EXPECT_EQ(s.Faces[1].Couleur.B, 3);
    EXPECT_FLOAT_EQ(s.Faces[1].Reflexion, 0.25f);
    // An empty mesh: its bounds are the entry at its first vertex.
    s.Vertices[3] = {5, 5, 5};
    // Vertices 1 and 2 are taken, so this mesh starts at entry 3, filled just above.
    const int e = s.Mesh_Create(0, 0);
    EXPECT_FLOAT_EQ(s.Mesh_Max(e).X, 5);
    EXPECT_FLOAT_EQ(s.Mesh_Min(e).Z, 5);
    // Mesh 0 and empty meshes are left alone.
    s.Mesh_Transform(0, Matrix_Translation({1, 1, 1}));
    s.Mesh_Transform(e, Matrix_Translation({1, 1, 1}));
    EXPECT_FLOAT_EQ(s.Vertices[0].X, 0);
    EXPECT_FLOAT_EQ(s.Vertices[3].X, 5);
}

TEST_F(Scene3DTest, CamerasAndLightsStartWithTheirDefaults) {
    const int c = s.Camera_Create();
    ASSERT_EQ(c, 1);
    EXPECT_NEAR(s.Cameras[c].Tan_FOV, std::tan(3.14159265358979 / 6), 1e-6);
    EXPECT_FLOAT_EQ(s.Cameras[c].Far, 1600);
    EXPECT_FLOAT_EQ(s.Cameras[c].Fog_Start, 1);
    EXPECT_EQ(s.Cameras[c].Dirty, -1);
    EXPECT_EQ(s.Cameras[c].Render_Mode, 0);
    // A nonzero value set beforehand shows that Camera_Orbit leaves Rot_Z alone.
    s.Cameras[c].Rot_Z = 0.5f;
    s.Camera_Orbit(c, {10, 20, 30}, 100, 0, 0);
    EXPECT_NEAR(s.Cameras[c].Position.X, 10, 1e-4);
    // With both angles 0 the camera sits 100 before the target along Z: 30 - 100 = -70.
    EXPECT_NEAR(s.Cameras[c].Position.Z, -70, 1e-4);
    EXPECT_FLOAT_EQ(s.Cameras[c].Rot_Z, 0.5f);
    s.Camera_Orbit(c, {0, 0, 0}, 10, 0, 3.14159265f / 2);   // raised above the target
    EXPECT_NEAR(s.Cameras[c].Position.Y, 10, 1e-4);
    EXPECT_FLOAT_EQ(s.Cameras[c].Rot_X, 3.14159265f / 2);

    const int l = s.Light_Create();
    ASSERT_EQ(l, 1);
    EXPECT_EQ(s.Lights[l].Couleur.R, 255);
    EXPECT_EQ(s.Lights[l].Couleur.B, 255);
    EXPECT_FLOAT_EQ(s.Lights[l].Range_End, 1600);
    EXPECT_EQ(s.Lights[l].Enabled, -1);
    s.Light_Create();
    s.Light_Delete(1);
    EXPECT_EQ(s.Liste_Lights.Count, 1);
}
