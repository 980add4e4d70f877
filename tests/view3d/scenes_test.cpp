// The scene builders: the machine, the block and its edges, the panels and
// the wing, checked on the meshes they leave in the store.
#include "view3d/scenes.h"

#include "core/globals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::v3d;

namespace {

struct ScenesTest : ::testing::Test {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    EntreesScene in;

    void SetUp() override {
        Vue3D_Charge(s, e);
        in.Machine_Largeur = 1200;
        in.Machine_Longueur = 1000;
        in.Machine_Hauteur = 500;
        in.Jauge = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("50"), QStringLiteral("0")};
        in.largeurMachineBloc = 1000;   // W = 100
        in.longueurBloc = 800;   // BL = 80
        in.largeurBloc = 600;    // BW = 60
        in.hauteurBloc = 300;    // BH = 30
        in.margeHorizontale = 100;    // M = 10, so Z0 = 10
        in.decalageBlocDessus = 100;   // OX = 10
        in.decalageBlocFace = 50;    // OY = 5
        in.largeurPanneau = 355;   // PW = 36
        in.decalageAileDessus = 100;    // XA = -30
        in.decalageAileFace = 40;    // YA = -14
        in.yFinEntier = 60;    // dY = 2
        in.cordeEmplanture = 300;
        in.cordeSaumon = 200;
        in.epaisseurEmplanture = 36;
        in.epaisseurSaumon = 24;
        in.fleche = 50;   // dX = 5
    }
    int meshes() const { return s.Liste_Meshes.Count; }
    Point3D vertex(int m, int k) const { return s.Vertices[s.Meshes[m].First_Vertex + k]; }
    Color3 colour(int m) const { return s.Faces[s.Meshes[m].First_Face].Couleur; }
};

void expectNear(Point3D a, Point3D b, float tol = 1e-3f) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

void expectColour(Color3 c, int r, int g, int b) {
    EXPECT_EQ(c.R, r);
    EXPECT_EQ(c.G, g);
    EXPECT_EQ(c.B, b);
}

std::vector<LigneProfil> rows(std::initializer_list<std::pair<const char*, const char*>> cells) {
    std::vector<LigneProfil> v;
    for (const auto& c : cells) v.push_back({QString::fromUtf8(c.first), QString::fromUtf8(c.second)});
    return v;
}

} // namespace

TEST_F(ScenesTest, MachineSceneWithSolidBlock) {
    const int last = Build_Machine_3D(s, e, in, 0);
    // Marker, 14 machine parts, support, block.
    ASSERT_EQ(meshes(), 17);
    EXPECT_EQ(last, 17);
    EXPECT_EQ(e.Vue3D_Objet, 17);
    // The marker: an empty box at the origin, no colour.
    expectNear(s.Mesh_Min(1), {0, 0, 0});
    expectNear(s.Mesh_Max(1), {0, 0, 0});
    // Base plate: x -40 to L - 40, z -20 to W - 20 (the block form's W).
    expectNear(s.Mesh_Min(2), {-40, -20, -20});
    expectNear(s.Mesh_Max(2), {60, -20, 80});
    expectColour(colour(2), 255, 192, 128);
    // X2 tower at x2 = -20; X1 tower at x1 = -30.
    expectNear(s.Mesh_Min(3), {-20, -20, -20});
    expectNear(s.Mesh_Max(3), {-5, 30, -18});
    expectNear(s.Mesh_Min(4), {-30, -20, 83});
    expectNear(s.Mesh_Max(4), {-15, 30, 85});
    // X2-side motor "AR": x from L - 40 to L - 35, centred at y = z = -15.
    expectNear(s.Mesh_Min(7), {60, -20, -20});
    expectNear(s.Mesh_Max(7), {65, -10, -10});
    expectColour(colour(7), 0, 128, 128);
    // Lead screw along the whole travel.
    expectNear(s.Mesh_Min(8), {-40, -16, -16});
    expectNear(s.Mesh_Max(8), {60, -14, -14});
    // Y motor upright on top of the X1 tower: centre x = x1 + 8, z = W - 20.
    expectNear(s.Mesh_Min(12), {-27, 30, 75});
    expectNear(s.Mesh_Max(12), {-17, 35, 85});
    // The wire from the X1 side to the X2 side.
    expectNear(vertex(15, 0), {-28, -12.5f, 85});
    expectNear(vertex(15, 1), {-18, -17.5f, -15});
    expectColour(colour(15), 128, 128, 0);
    // Support under the raised block, red, from x = -40 to BL + OX - 40.
    expectNear(s.Mesh_Min(16), {-40, -19, 10});
    expectNear(s.Mesh_Max(16), {50, -14, 70});
    expectColour(colour(16), 255, 0, 0);
    // The block, white.
    expectNear(s.Mesh_Min(17), {-30, -14, 10});
    expectNear(s.Mesh_Max(17), {50, 16, 70});
    expectColour(colour(17), 255, 255, 255);
    EXPECT_FLOAT_EQ(s.Faces[s.Meshes[17].First_Face].Reflexion, 0.5f);
    // Style "Surface": mode 5 with the specular term.
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Render_Mode, 5);
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Specular, kVrai);
    // The camera and light stay through the build.
    EXPECT_EQ(s.Liste_Cameras.Count, 1);
    EXPECT_EQ(s.Liste_Lights.Count, 1);
}

TEST_F(ScenesTest, MotorsInFrontSupportOnlyWhenRaisedAndBlocOnly) {
    in.Position_Moteur = 1;
    in.decalageBlocFace = 0;
    in.style = Style::Filaire;
    Build_Machine_3D(s, e, in, 0);
    EXPECT_EQ(meshes(), 16);   // no support
    expectNear(s.Mesh_Min(7), {-45, -20, -20});
    expectNear(s.Mesh_Max(7), {-40, -10, -10});
    expectNear(s.Mesh_Min(9), {-45, -20, 75});
    expectColour(colour(16), 255, 255, 255);
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Render_Mode, 1);

    // "&Bloc": the marker and the block only.
    in.sceneCochee = 2;
    in.decalageBlocFace = 50;
    in.style = Style::Transparent;
    EXPECT_EQ(Build_Machine_3D(s, e, in, 0), 2);
    EXPECT_EQ(meshes(), 2);
    expectNear(s.Mesh_Min(2), {-30, -14, 10});
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Render_Mode, 3);
}

TEST_F(ScenesTest, GaugeTextsThatAreNoNumbersAreRewritten) {
    in.Jauge = {QStringLiteral("12abc"), QStringLiteral("xyz"), QStringLiteral("12,5"), QString()};
    Build_Machine_3D(s, e, in, 0);
    EXPECT_EQ(in.Jauge[0], QStringLiteral("12"));
    EXPECT_EQ(in.Jauge[1], QStringLiteral("0"));
    EXPECT_EQ(in.Jauge[2], QStringLiteral("12,5"));
    EXPECT_EQ(in.Jauge[3], QStringLiteral("0"));
    expectNear(s.Mesh_Min(4), {1.2f - 40, -20, 83});   // X1 tower
    expectNear(s.Mesh_Min(3), {-40, -20, -20});        // X2 tower at the X origin
    expectNear(vertex(15, 0), {-36.8f, 1.25f - 17.5f, 85});
    expectNear(vertex(15, 1), {-38, -17.5f, -15});
}

TEST(NombreScene, AFieldIsReadInTheCommaNotationOrCountsAsZero) {
    const std::pair<const char*, double> cas[] = {{"1000", 1000}, {"0,5", 0.5}, {" -12,25 ", -12.25}, {"12.5", 0},
                                                  {"355 mm", 0}, {"abc", 0}, {"", 0}};
    for (const auto& [texte, valeur] : cas) EXPECT_EQ(nombreScene(QString::fromLatin1(texte)), valeur) << texte;
}

TEST_F(ScenesTest, FieldsWithoutNumbersCountAsZero) {
    in.longueurBloc = nombreScene(QStringLiteral("abc"));
    in.decalageBlocFace = nombreScene(QString());
    in.cordeEmplanture = nombreScene(QStringLiteral("?"));
    Build_Machine_3D(s, e, in, 1);
    EXPECT_EQ(meshes(), 1 + 14 + 12 + 1);
    // Block length 0: the edges along x have no length.
    const int edge3 = 16 + 2;
    expectNear(vertex(edge3, 0), vertex(edge3, 1));
}

TEST_F(ScenesTest, ConfigurationPreviewUsesMachineWidthAndItsOwnOption) {
    in.styleApercu = 1;
    int moves = 0;
    const int fil = Carte_Machine(s, e, in, [&](int b, int shift, float x, float y) {
        ++moves;
        EXPECT_EQ(b, 1);
        EXPECT_EQ(shift, 0);
        EXPECT_EQ(x, 67);
        EXPECT_EQ(y, 72);
    });
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(meshes(), 15);
    EXPECT_EQ(fil, 15);
    expectNear(s.Mesh_Max(2), {60, -20, 100});   // W = 120
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Render_Mode, 1);
    // Without a view to hand the move to, a render is requested.
    e.Vue3D_Redessine = kFaux;
    in.styleApercu = 2;
    Carte_Machine(s, e, in);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
    EXPECT_EQ(s.Cameras[e.Vue3D_Camera].Render_Mode, 3);
}

TEST_F(ScenesTest, BlockEdgesInOrder) {
    Build_Machine_3D(s, e, in, 1);
    // Marker, 14 parts, support, 12 edges, one panel.
    ASSERT_EQ(meshes(), 29);
    const float x0 = -30, y0 = 5 - 17.5f, z0 = 10, x1 = 50, y1 = y0 + 30, z1 = 70;
    const Point3D expected[12][2] = {
        {{x0, y0, z0}, {x0, y1, z0}}, {{x1, y0, z0}, {x1, y1, z0}}, {{x0, y1, z0}, {x1, y1, z0}},
        {{x0, y0, z0}, {x1, y0, z0}}, {{x0, y0, z1}, {x0, y1, z1}}, {{x1, y0, z1}, {x1, y1, z1}},
        {{x0, y1, z1}, {x1, y1, z1}}, {{x0, y0, z1}, {x1, y0, z1}}, {{x0, y1, z0}, {x0, y1, z1}},
        {{x1, y1, z0}, {x1, y1, z1}}, {{x0, y0, z0}, {x0, y0, z1}}, {{x1, y0, z0}, {x1, y0, z1}},
    };
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        expectNear(vertex(17 + k, 0), expected[k][0]);
        expectNear(vertex(17 + k, 1), expected[k][1]);
        expectColour(colour(17 + k), 255, 255, 255);
    }
    EXPECT_EQ(e.Vue3D_Objet, 29);
}

TEST_F(ScenesTest, PanelWidthRoundsHalfToEven) {
    for (const auto& [text, pw] : {std::pair{"355", 36.0f}, {"345", 34.0f}, {"350", 35.0f}}) {
        in.largeurPanneau = nombreScene(QString::fromLatin1(text));
        Build_Machine_3D(s, e, in, 1);
        const int panel = meshes();
        EXPECT_NEAR(s.Mesh_Max(panel).Z - s.Mesh_Min(panel).Z, pw, 1e-3) << text;
    }
}

TEST_F(ScenesTest, PanelsForEachWingSide) {
    const float zs = 10 + (60 - 35.5f) / 2;   // centred in the block's width
    // Left wing, one piece: root at z = zs, tip at z = zs + PW.
    in.coteAile = 0;
    Build_Machine_3D(s, e, in, 1);
    int p = meshes();
    expectNear(vertex(p, 0), {-30, -14, zs});                 // root (low x, low y)
    expectNear(vertex(p, 2), {0, -14 + 3.6f, zs});            // root (high x, high y)
    expectNear(vertex(p, 4), {-25, -12, zs + 36});            // tip starts at dX, dY
    expectNear(vertex(p, 6), {-5, -12 + 2.4f, zs + 36});
    expectColour(colour(p), 0, 0, 0);
    EXPECT_FLOAT_EQ(s.Faces[s.Meshes[p].First_Face].Reflexion, 1.0f);
    EXPECT_EQ(s.Faces[s.Meshes[p].First_Face].V1, s.Meshes[p].First_Vertex + 4);   // (c0, c4, c5) first

    // Right wing: the other way round.
    in.coteAile = 1;
    Build_Machine_3D(s, e, in, 1);
    p = meshes();
    expectNear(vertex(p, 0), {-25, -12, zs});       // tip at local z = 0
    expectNear(vertex(p, 4), {-30, -14, zs + 36});  // root at z = PW

    // Half panels, right wing: the second piece hangs upside down, root on
    // the same side, its root top at YA - 1 (dY >= 0).
    in.demiPanneaux = true;
    EXPECT_EQ(Build_Machine_3D(s, e, in, 1), 30);
    p = meshes();
    ASSERT_EQ(p, 30);
    // Piece 1 of a right wing: root at local z = 0, turned end for end.
    expectNear(vertex(p, 0), {-30, -15, zs + 36});
    expectNear(vertex(p, 2), {0, -15 - 3.6f, zs + 36});
    expectNear(vertex(p, 4), {-25, -15 - 2, zs});

    // Left wing half panels: the second piece's root at local z = PW.
    in.coteAile = 0;
    Build_Machine_3D(s, e, in, 1);
    expectNear(vertex(30, 4), {-30, -15, zs});
    expectNear(vertex(30, 0), {-25, -17, zs + 36});

    // dY < 0: the second piece at YA + 3 dY.
    in.yFinEntier = 20;   // dY = -2
    Build_Machine_3D(s, e, in, 1);
    expectNear(vertex(30, 4), {-30, -14 - 6, zs});
}

namespace {
struct AileTest : ScenesTest {
    void SetUp() override {
        ScenesTest::SetUp();
        in.cordeEmplanture = 250;   // a = 62.5 -> 62
        in.cordeSaumon = 150;   // d = 37.5 -> 38
        in.epaisseurEmplanture = 30;    // b = 37.5 -> 38
        in.epaisseurSaumon = 18;    // e = 22.5 -> 22
        in.fleche = 50;       // s = 50 x 150 / 500 = 15
        in.largeurPanneau = 400;       // h = -100 / +100
        in.Emplanture = rows({{"1", "0"}, {"0,5", "0,1"}, {"0", "0"}, {"0,5", "-0,1"}});
        in.Saumon = rows({{"1", "0"}, {"0,5", "0,1"}, {"0", "0"}});
    }
    // Corners c0, c1, c4, c5 of a segment.
    void expectSegment(int m, Point3D r0, Point3D r1, Point3D t0, Point3D t1) {
        SCOPED_TRACE(m);
        expectNear(vertex(m, 0), r0);
        expectNear(vertex(m, 3), r0);
        expectNear(vertex(m, 1), r1);
        expectNear(vertex(m, 2), r1);
        expectNear(vertex(m, 4), t0);
        expectNear(vertex(m, 7), t0);
        expectNear(vertex(m, 5), t1);
        expectNear(vertex(m, 6), t1);
    }
};
} // namespace

TEST_F(AileTest, OneSegmentPerRootRowPerHalfWithRoundedScales) {
    vx::g().Flag_Stop = 0;
    const float q = 250.0f / 150.0f;
    EXPECT_EQ(Build_Aile_3D(s, e, in, 2), 8);
    ASSERT_EQ(meshes(), 8);
    const Point3D r1{62, 0, 0}, r2{31, 0, 3.8f}, r3{0, 0, 0}, r4{31, 0, -3.8f};
    auto tip = [&](float x, float y, float h) { return Point3D{15 + 38 * x, h, 22 * y / q}; };
    expectSegment(1, r1, r1, tip(1, 0, -100), tip(1, 0, -100));   // no area
    expectSegment(2, r1, r2, tip(1, 0, -100), tip(0.5f, 0.1f, -100));
    expectSegment(4, r3, r4, tip(0, 0, -100), tip(0, 0, -100));   // the tip chart has ended
    // The second half joins the last row to row 1, on its own side.
    expectSegment(5, r4, r1, tip(0, 0, 100), tip(1, 0, 100));
    expectSegment(8, r3, r4, tip(0, 0, 100), tip(0, 0, 100));
    expectColour(colour(8), 110, 0, 0);
    EXPECT_FLOAT_EQ(s.Faces[s.Meshes[8].First_Face].Reflexion, 0.9f);
    EXPECT_EQ(in.tagFleche, QStringLiteral("0"));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);

    EXPECT_EQ(Build_Aile_3D(s, e, in, 1), 4);
    EXPECT_EQ(meshes(), 4);
}

TEST_F(AileTest, StopFlagIsNeitherReadNorWritten) {
    vx::g().Flag_Stop = 1;
    EXPECT_EQ(Build_Aile_3D(s, e, in, 2), 8);
    EXPECT_EQ(meshes(), 8);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
}

TEST_F(AileTest, CancelledBuildLeavesTheSceneAsItIs) {
    Build_Machine_3D(s, e, in, 0);
    std::atomic<bool> annule{true};
    EXPECT_EQ(Build_Aile_3D(s, e, in, 2, &annule), 0);
    EXPECT_EQ(meshes(), 17);
    annule = false;
    EXPECT_EQ(Build_Aile_3D(s, e, in, 2, &annule), 8);
}

TEST_F(AileTest, CellsWithoutNumbersKeepThePreviousPoint) {
    in.Emplanture = rows({{"1", "0"}, {"", "0,1"}, {"abc", "1"}, {"0,5", "-0,1"}});
    in.Saumon = rows({{"1", "0"}, {"0,5", "x"}, {"0", "0"}});
    Build_Aile_3D(s, e, in, 1);
    const Point3D r1{62, 0, 0};
    expectSegment(3, r1, r1, Point3D{53, -100, 0}, Point3D{15, -100, 0});
    expectSegment(4, r1, Point3D{31, 0, -3.8f}, Point3D{15, -100, 0}, Point3D{15, -100, 0});

    Build_Contour_Aile(s, e, in);
    // Row 2 keeps row 1's root point; its tip point too.
    expectNear(vertex(3, 0), {50, 0, 0});
    expectNear(vertex(3, 1), vertex(2, 1));
}

TEST_F(AileTest, ZeroChordBuildsOnlyTheFirstMesh) {
    for (const char* chord : {"0", "abc"}) {
        in.cordeSaumon = nombreScene(QString::fromLatin1(chord));
        EXPECT_EQ(Build_Aile_3D(s, e, in, 2), 0) << chord;
        EXPECT_EQ(meshes(), 1);
        Build_Contour_Aile(s, e, in);
        EXPECT_EQ(meshes(), 1);
    }
    in.cordeSaumon = 150;
    in.cordeEmplanture = 0;
    EXPECT_EQ(Build_Aile_3D(s, e, in, 1), 0);
    EXPECT_EQ(meshes(), 1);
}

TEST_F(AileTest, ContourLinesAndTheMirroredHalf) {
    const float q = 250.0f / 150.0f;
    e.Vue3D_Redessine = kFaux;
    Build_Contour_Aile(s, e, in);
    // Marker and one line per root row but the last.
    ASSERT_EQ(meshes(), 4);
    EXPECT_EQ(e.Vue3D_Redessine, kVrai);
    EXPECT_EQ(e.Vue3D_Objet, 4);
    const float dZ = 60 - 40;
    expectNear(vertex(2, 0), {50, 0, 0});
    expectNear(vertex(2, 1), {(50 + 50) / q, 100, (0 + dZ / 2) / q});
    // Row 3 is past the tip chart's RowCount - 1: the tip point stays row 2's.
    expectNear(vertex(4, 0), {0, 0, 0});
    expectNear(vertex(4, 1), {(25 + 50) / q, 100, (5 + dZ / 2) / q});
    expectColour(colour(4), 120, 120, 200);

    in.sceneCochee = 4;
    Build_Contour_Aile(s, e, in);
    ASSERT_EQ(meshes(), 7);
    expectNear(vertex(3, 1), {(50 + 50) / q, -100, (0 + dZ / 2) / q});
}
