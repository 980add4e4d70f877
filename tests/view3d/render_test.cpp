// The render on images: the six drawing modes, culling, the painter's order,
// lighting and the parent links of the world matrices.
#include "view3d/render.h"
#include "view3d/primitives.h"
#include "view3d/scenes.h"
#include "view3d/vue3d.h"
#include "scene_example.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::v3d;

namespace {

struct RenderTest : ::testing::Test {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    Picture picture{100, 100};
    int camera = 0;

    void SetUp() override {
        s.Engine_Init();
        camera = s.Camera_Create();   // at the origin, looking along +Z
    }
    // A square of side 2 at depth z facing the camera: two faces.
    int square(float z, Color3 colour, float reflexion, bool turnedAway = false) {
        const int m = s.Mesh_Create(4, 2);
        const Mesh3D& mesh = s.Meshes[m];
        const int v = mesh.First_Vertex;
        s.Vertices[v] = {-1, -1, z};
        s.Vertices[v + 1] = {-1, 1, z};
        s.Vertices[v + 2] = {1, 1, z};
        s.Vertices[v + 3] = {1, -1, z};
        s.Faces[mesh.First_Face] = turnedAway ? Face3D{v, v + 2, v + 1, {}, 0} : Face3D{v, v + 1, v + 2, {}, 0};
        s.Faces[mesh.First_Face + 1] = turnedAway ? Face3D{v, v + 3, v + 2, {}, 0} : Face3D{v, v + 2, v + 3, {}, 0};
        s.Mesh_Set_Color(m, colour, reflexion);
        return m;
    }
    int render(int mode, QRgb background = qRgb(0, 0, 0)) {
        s.Cameras[camera].Render_Mode = mode;
        picture.clear(background);
        Render_Scene(s, picture, camera);
        int n = 0;
        while (s.Draw_List[n] != 0) ++n;
        return n;
    }
    QRgb at(int x, int y) const { return picture.image.pixel(x, y); }
};

bool near(QRgb c, int r, int g, int b) {
    return std::abs(qRed(c) - r) <= 1 && std::abs(qGreen(c) - g) <= 1 && std::abs(qBlue(c) - b) <= 1;
}

} // namespace

TEST_F(RenderTest, SixModesOnASquareSeenHeadOn) {
    square(10, {255, 0, 0}, 0.5f);
    s.Light_Create();   // white, at the eye
    // The square spans about 41 to 59 on a 100 x 100 picture.
    EXPECT_EQ(render(0), 2);
    EXPECT_EQ(at(45, 45), qRgb(0, 0, 0));     // outlines only
    EXPECT_EQ(at(50, 50), qRgb(255, 255, 255));   // the shared diagonal
    EXPECT_EQ(at(10, 10), qRgb(0, 0, 0));

    render(1);
    EXPECT_EQ(at(45, 52), qRgb(255, 0, 0));
    EXPECT_EQ(at(10, 10), qRgb(0, 0, 0));

    render(2);   // head-on, reflexion 0.5: the mean of red and white
    EXPECT_TRUE(near(at(45, 52), 255, 128, 128)) << std::hex << at(45, 52);
    EXPECT_TRUE(near(at(50, 50), 255, 128, 128));   // no outline

    render(4, qRgb(0, 0, 0));   // outlines that invert: white on black, inside untouched
    EXPECT_EQ(at(41, 50), qRgb(255, 255, 255));
    EXPECT_EQ(at(50, 50), qRgb(0, 0, 0));   // the shared diagonal, inverted twice
    EXPECT_EQ(at(45, 45), qRgb(0, 0, 0));

    render(5);   // shaded at the corners, a little off-axis
    EXPECT_GE(qRed(at(45, 52)), 250);
    EXPECT_NEAR(qGreen(at(45, 52)), 127, 4);
    EXPECT_EQ(at(10, 10), qRgb(0, 0, 0));
}

TEST_F(RenderTest, MergePenCombinesWithTheBackground) {
    square(10, {255, 0, 0}, 0);   // no light: the face keeps its own colour
    render(3, qRgb(0, 0, 255));
    EXPECT_EQ(at(45, 52), qRgb(255, 0, 255));
    EXPECT_EQ(at(10, 10), qRgb(0, 0, 255));
}

TEST_F(RenderTest, ShadingWithoutLightAndThePaintersOrder) {
    square(20, {0, 0, 200}, 0.5f);   // far, blue
    square(10, {200, 0, 0}, 0.5f);   // near, red
    // No light: colour x (1 - Reflexion).
    EXPECT_EQ(render(2), 4);
    EXPECT_TRUE(near(at(50, 50), 100, 0, 0)) << std::hex << at(50, 50);
    EXPECT_EQ(s.Faces[s.Draw_List[3]].Couleur.R, 200);   // the nearest comes last
}

TEST_F(RenderTest, DepthConeAndFacingCulls) {
    const int far = square(2000, {255, 255, 255}, 0);   // beyond Far
    EXPECT_EQ(render(1), 0);
    s.Mesh_Delete(far);
    const int behind = square(10, {255, 255, 255}, 0);
    s.Vertices[s.Meshes[behind].First_Vertex + 1].Z = -5;   // a corner of one face behind the eye
    EXPECT_EQ(render(1), 1);                              // the face without it stays
    s.Mesh_Delete(behind);

    const int wide = square(10, {255, 255, 255}, 0);
    s.Vertices[s.Meshes[wide].First_Vertex + 1].X = -8;   // a corner outside the 60 degree cone
    EXPECT_EQ(render(1), 1);
    s.Cameras[camera].Ortho = -1;
    s.Cameras[camera].Ortho_Scale = 4;
    s.Cameras[camera].Dirty = -1;
    EXPECT_EQ(render(1), 2);
    s.Cameras[camera].Ortho = 0;
    s.Mesh_Delete(wide);

    square(10, {255, 255, 255}, 0, true);   // turned away
    EXPECT_EQ(render(1), 0);
    s.Cameras[camera].Back_Faces = -1;
    EXPECT_EQ(render(1), 2);
    // The list of the previous render is cut off after the new one.
    s.Cameras[camera].Back_Faces = 0;
    EXPECT_EQ(render(1), 0);
    EXPECT_EQ(s.Draw_List[1], 0);
}

TEST_F(RenderTest, NearZeroProjectsNothingAnew) {
    square(10, {255, 0, 0}, 0);
    render(1);
    s.Cameras[camera].Near = 0;
    s.Engine_Error(0);
    render(1);
    EXPECT_EQ(s.lastError(), 4);
    EXPECT_EQ(at(45, 52), qRgb(255, 0, 0));   // drawn at the last good positions
}

TEST_F(RenderTest, ALineIsDrawnOverANearerFace) {
    square(10, {0, 0, 255}, 0);
    const int line = s.Mesh_Create(2, 1);
    const Mesh3D& m = s.Meshes[line];
    s.Vertices[m.First_Vertex] = {-3, 0, 20};
    s.Vertices[m.First_Vertex + 1] = {3, 0, 20};
    s.Faces[m.First_Face] = {0, 0, 0, {0, 255, 0}, 0};
    render(1);
    EXPECT_EQ(at(50, 50), qRgb(0, 255, 0));
    EXPECT_EQ(at(45, 45), qRgb(0, 0, 255));
}

TEST_F(RenderTest, ParentsCarryTheirChildrenWhateverTheirIndexOrder) {
    const int child = s.Mesh_Create(1, 0);   // index 1, lower than its parent
    const int parent = s.Mesh_Create(1, 0);  // index 2
    const int later = s.Mesh_Create(1, 0);   // index 3, higher
    s.Meshes[child].Parent = parent;
    s.Meshes[later].Parent = parent;
    render(0);
    s.Meshes[parent].Position = {10, 0, 0};
    s.Meshes[parent].Dirty = -1;
    render(0);
    // Both follow at once: the parent's matrix is made before its children's.
    EXPECT_FLOAT_EQ(s.World_Vertices[s.Meshes[later].First_Vertex].X, 10);
    EXPECT_FLOAT_EQ(s.World_Vertices[s.Meshes[child].First_Vertex].X, 10);
    // A parent loop does not hang the render.
    s.Meshes[parent].Parent = child;
    s.Meshes[parent].Dirty = -1;
    render(0);
}

// A closed surface seen with its back faces drawn shows what it shows
// without them: its back faces are painted first, under the front ones,
// even on a thin slab where their depths mix with the front faces'.
TEST_F(RenderTest, BackFacesNeverPaintOverTheFrontOfAClosedSurface) {
    const int slab = Mesh_Box(s, {3, 0.08f, 1.5f});
    s.Mesh_Set_Color(slab, {200, 200, 200}, 0.5f);
    s.Meshes[slab].Position = {-1, -0.3f, 10};
    s.Meshes[slab].Rot_X = 0.5f;
    s.Meshes[slab].Rot_Y = 0.4f;
    s.Light_Create();
    // The shaded solid fill (the outlines and the smoothed shading take the
    // back faces into their own sums, so they are not compared here).
    for (int mode : {2}) {
        SCOPED_TRACE(mode);
        s.Cameras[camera].Back_Faces = 0;
        const int devant = render(mode);
        const QImage sans = picture.image.copy();
        s.Cameras[camera].Back_Faces = -1;
        const int toutes = render(mode);
        EXPECT_GT(toutes, devant);   // the back faces were drawn
        EXPECT_EQ(picture.image, sans);
    }
}

TEST_F(RenderTest, ShadedTrianglesCoverWhatTheFlatFillCovers) {
    const int m = s.Mesh_Create(3, 1);
    const Mesh3D& mesh = s.Meshes[m];
    const int v = mesh.First_Vertex;
    s.Faces[mesh.First_Face] = {v, v + 1, v + 2, {}, 0};
    const Point3D corners[][3] = {{{10, 10, 0.5f}, {80, 20, 0.5f}, {30, 90, 0.5f}},
                                  {{5, 50, 0.5f}, {95, 50, 0.5f}, {50, 5, 0.5f}},
                                  {{20, 20, 0.5f}, {21, 70, 0.5f}, {70, 71, 0.5f}}};
    for (const auto& tri : corners) {
        for (int k = 0; k < 3; ++k) s.Screen_Vertices[v + k] = tri[k];
        Picture flat(100, 100), shaded(100, 100);
        flat.DrawStyle = kInvisible;
        flat.FillStyle = kSolid;
        Draw_Triangle_Flat(s, flat, mesh.First_Face, {255, 255, 255});
        Draw_Triangle_Gouraud(s, shaded, mesh.First_Face, {255, 255, 255}, {255, 255, 255}, {255, 255, 255});
        int differ = 0, covered = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                covered += flat.image.pixel(x, y) != qRgb(0, 0, 0);
                differ += flat.image.pixel(x, y) != shaded.image.pixel(x, y);
            }
        EXPECT_GT(covered, 100);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(RenderTest, GouraudBlendsTheCornerColours) {
    const int m = s.Mesh_Create(3, 1);
    const Mesh3D& mesh = s.Meshes[m];
    const int v = mesh.First_Vertex;
    s.Faces[mesh.First_Face] = {v, v + 1, v + 2, {}, 0};
    s.Screen_Vertices[v] = {0, 0, 0.5f};
    s.Screen_Vertices[v + 1] = {99, 0, 0.5f};
    s.Screen_Vertices[v + 2] = {0, 99, 0.5f};
    Draw_Triangle_Gouraud(s, picture, mesh.First_Face, {255, 0, 0}, {0, 255, 0}, {0, 0, 255});
    EXPECT_GT(qRed(picture.image.pixel(1, 1)), 240);
    EXPECT_GT(qGreen(picture.image.pixel(96, 1)), 230);
    EXPECT_GT(qBlue(picture.image.pixel(1, 96)), 230);
}

// Every shaded pixel is the corners' colours weighed by the pixel centre's
// barycentric coordinates, rounded half away from zero, thin slivers and
// triangles reaching out of the picture included; nothing outside the flat
// fill is painted.
TEST_F(RenderTest, GouraudChannelsAreTheExactlyRoundedBlend) {
    const int m = s.Mesh_Create(3, 1);
    const Mesh3D& mesh = s.Meshes[m];
    const int v = mesh.First_Vertex;
    s.Faces[mesh.First_Face] = {v, v + 1, v + 2, {}, 0};
    const int corners[][3][2] = {{{10, 10}, {80, 20}, {30, 90}},
                                 {{40, -300}, {43, 400}, {44, 350}},   // a sliver through the picture
                                 {{-50, 20}, {150, 30}, {60, 99}},
                                 {{99, 0}, {0, 0}, {0, 99}}};
    const Color3 c0{255, 0, 7}, c1{0, 255, 100}, c2{13, 0, 255};
    for (const auto& tri : corners) {
        for (int k = 0; k < 3; ++k) s.Screen_Vertices[v + k] = {float(tri[k][0]), float(tri[k][1]), 0.5f};
        Picture flat(100, 100), shaded(100, 100);
        flat.DrawStyle = kInvisible;
        flat.FillStyle = kSolid;
        Draw_Triangle_Flat(s, flat, mesh.First_Face, {255, 255, 255});
        Draw_Triangle_Gouraud(s, shaded, mesh.First_Face, c0, c1, c2);
        // Twice the signed areas, in halves of a pixel at the pixel centres.
        const long long ax = tri[0][0], ay = tri[0][1], bx = tri[1][0], by = tri[1][1], cx = tri[2][0], cy = tri[2][1];
        const long long den = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        int wrong = 0, covered = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool painted = shaded.image.pixel(x, y) != qRgb(0, 0, 0);
                covered += painted;
                if (!painted) continue;
                if (flat.image.pixel(x, y) == qRgb(0, 0, 0)) {
                    ++wrong;
                    ADD_FAILURE() << "outside the flat fill: " << x << "," << y;
                }
                const long long X = 2 * x + 1, Y = 2 * y + 1;   // the centre, doubled
                const long long w0 = (cx - bx) * (Y - 2 * by) - (cy - by) * (X - 2 * bx);
                const long long w1 = (ax - cx) * (Y - 2 * cy) - (ay - cy) * (X - 2 * cx);
                const long long w2 = (bx - ax) * (Y - 2 * ay) - (by - ay) * (X - 2 * ax);
                auto channel = [&](int k0, int k1, int k2) {
                    long long n = k0 * w0 + k1 * w1 + k2 * w2, d = 2 * den;
                    if (d < 0) n = -n, d = -d;
                    if (n <= 0) return 0;
                    const long long q = (2 * n + d) / (2 * d);
                    return int(std::min(q, 255LL));
                };
                const QRgb expected = qRgb(channel(c0.R, c1.R, c2.R), channel(c0.G, c1.G, c2.G), channel(c0.B, c1.B, c2.B));
                if (shaded.image.pixel(x, y) != expected) {
                    ++wrong;
                    ADD_FAILURE() << x << "," << y << " " << std::hex << shaded.image.pixel(x, y) << " " << expected;
                }
            }
        EXPECT_GE(covered, 40);
        EXPECT_EQ(wrong, 0) << tri[0][0] << "," << tri[0][1];
    }
}

// A scene that does not change gives the same picture and the same faces
// from its first turn on, with back faces drawn or not.
TEST(RenderTurns, AnUnchangedSceneGivesTheSamePictureFromTurnToTurn) {
    for (int back : {0, -1})
        for (int mode : {2, 5}) {
            SCOPED_TRACE(testing::Message() << "back faces " << back << ", mode " << mode);
            auto store = std::make_unique<Scene3D>();
            Scene3D& s = *store;
            EtatVue3D e;
            Vue3D_Charge(s, e);
            EntreesScene in = vxtest::sceneExemple(60);
            Build_Machine_3D(s, e, in, 1);
            Build_Aile_3D(s, e, in, 2);
            s.Cameras[e.Vue3D_Camera].Render_Mode = mode;
            s.Cameras[e.Vue3D_Camera].Back_Faces = back;
            e.Vue3D_Lacet = 0.6f;
            e.Vue3D_Tangage = 0.35f;
            e.Vue3D_Distance = 800;
            Picture picture(320, 256);
            auto faces = [&] {
                int n = 0;
                while (n < int(s.Draw_List.size()) && s.Draw_List[n] != 0) ++n;
                return n;
            };
            Vue3D_Passe(s, e, picture, qRgb(0, 0, 0));
            const int premieres = faces();
            const QImage premiere = picture.image.copy();
            EXPECT_GT(premieres, 100);
            for (int tour = 2; tour <= 3; ++tour) {
                Vue3D_Passe(s, e, picture, qRgb(0, 0, 0));
                EXPECT_EQ(faces(), premieres) << "turn " << tour;
                EXPECT_TRUE(picture.image == premiere) << "turn " << tour;
            }
        }
}
