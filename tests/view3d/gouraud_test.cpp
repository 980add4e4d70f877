// The shaded triangle fill against a plain reference that tests every pixel
// of the bounding box on its own: the machine and a wing shaded in mode 5,
// and triangles reaching out of the picture, must come out pixel for pixel
// the same.
#include "view3d/render.h"
#include "view3d/scenes.h"
#include "view3d/vue3d.h"
#include "scene_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

using namespace vx::v3d;

namespace {

// The reference: pixel centres inside the triangle by the top-left rule, in
// doubled units; each channel the corners' colours weighed by the centre's
// barycentric coordinates, rounded half away from zero, kept to 0 .. 255.
void referenceGouraud(QImage& img, QPoint a, QPoint b, QPoint c, Color3 c0, Color3 c1, Color3 c2) {
    // Twice the signed area, in 64 bits. A triangle with its corners on one line gives 0 and
    // paints nothing. A negative value means the opposite turn, so two corners change places
    // together with their colours, and inside weights are then positive.
    long long area = (long long)(b.x() - a.x()) * (c.y() - a.y()) - (long long)(b.y() - a.y()) * (c.x() - a.x());
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(c1, c2);
        area = -area;
    }
    // Decides who owns a pixel centre lying exactly on an edge. Two triangles sharing an edge run
    // along it in opposite directions, and the test holds for just one direction, so the centre is
    // painted once, neither twice nor not at all.
    auto topLeft = [](QPoint p, QPoint q) { return (p.y() == q.y() && q.x() < p.x()) || q.y() > p.y(); };
    // The edge function in doubled units: a centre at x + 1/2 becomes the whole number 2x + 1, so
    // no rounding enters. It is 0 on the edge itself.
    auto W = [](QPoint p, QPoint q, long long X, long long Y) {
        return (long long)(q.x() - p.x()) * (Y - 2LL * p.y()) - (long long)(q.y() - p.y()) * (X - 2LL * p.x());
    };
    const bool t0 = topLeft(b, c), t1 = topLeft(c, a), t2 = topLeft(a, b);
    const int x0 = std::max(0, std::min({a.x(), b.x(), c.x()})), x1 = std::min(img.width() - 1, std::max({a.x(), b.x(), c.x()}));
    const int y0 = std::max(0, std::min({a.y(), b.y(), c.y()})), y1 = std::min(img.height() - 1, std::max({a.y(), b.y(), c.y()}));
    // The three weights of a point add up to this. For corners (0,0), (4,0) and (0,4) the area is
    // 16 and den is 32; pixel (0,0) has the weights 24, 4 and 4.
    const long long den = 2 * area;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const long long X = 2LL * x + 1, Y = 2LL * y + 1;
            const long long w0 = W(b, c, X, Y), w1 = W(c, a, X, Y), w2 = W(a, b, X, Y);
            if (w0 < (t0 ? 0 : 1) || w1 < (t1 ? 0 : 1) || w2 < (t2 ? 0 : 1)) continue;
            auto canal = [&](int k0, int k1, int k2) {
                const long long m = 2 * (k0 * w0 + k1 * w1 + k2 * w2) + den, p = 2 * den;
                long long q = m / p;
                // Adding den and dividing by twice den rounds to the nearest whole number: 240 /
                // 32 is 7.5, and 512 / 64 gives 8. C++ division cuts toward zero, so a negative
                // remainder takes one more step down.
                if (m % p < 0) --q;
                return int(std::clamp(q, 0LL, 255LL));
            };
            img.setPixel(x, y, qRgb(canal(c0.R, c1.R, c2.R), canal(c0.G, c1.G, c2.G), canal(c0.B, c1.B, c2.B)));
        }
}

// The loops run over the size of a, so both pictures must have the same dimensions.
int differences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(GouraudFill, TheShadedSceneMatchesThePixelByPixelReference) {
    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    Vue3D_Charge(s, e);
    EntreesScene in = vxtest::sceneExemple(60);
    Build_Machine_3D(s, e, in, 1);
    Build_Aile_3D(s, e, in, 1);
    s.Cameras[e.Vue3D_Camera].Render_Mode = 5;
    s.Cameras[e.Vue3D_Camera].Specular = kVrai;
    e.Vue3D_Lacet = 0.6f;
    e.Vue3D_Tangage = 0.35f;
    e.Vue3D_Distance = 300;
    Picture picture(640, 512);
    // This pass is run for what it leaves in the scene: the ordered Draw_List, the screen
    // positions and the corner colours that the loop below reads. Its own picture is not compared.
    Vue3D_Passe(s, e, picture, qRgb(0, 0, 0));

    // The faces of the turn, farthest first, with their corner colours.
    Picture rendu(640, 512);
    QImage attendu(640, 512, QImage::Format_RGB32);
    attendu.fill(qRgb(0, 0, 0));
    int faces = 0;
    // A 0 entry ends the list early. Both pictures receive the faces in the same order, so later
    // faces cover earlier ones alike in each.
    for (int k = 0; k < int(s.Draw_List.size()) && s.Draw_List[k] != 0; ++k, ++faces) {
        const Face3D& f = s.Faces[s.Draw_List[k]];
        const Color3 c0 = s.Vertex_Colors[f.V0], c1 = s.Vertex_Colors[f.V1], c2 = s.Vertex_Colors[f.V2];
        Draw_Triangle_Gouraud(s, rendu, s.Draw_List[k], c0, c1, c2);
        auto point = [&](int v) {
            const ScreenPoint p = Vec_To_Point(s.Screen_Vertices[v]);
            return QPoint(p.x, p.y);
        };
        referenceGouraud(attendu, point(f.V0), point(f.V1), point(f.V2), c0, c1, c2);
    }
    // Two empty pictures would match as well, so this count and the one of covered pixels make
    // sure that something was drawn.
    EXPECT_GT(faces, 100);
    EXPECT_EQ(differences(rendu.image, attendu), 0);
    int couvert = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 640; ++x) couvert += attendu.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(couvert, 20000);
}

TEST(GouraudFill, TrianglesAcrossTheEdgesMatchTheReference) {
    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    s.Engine_Init();
    const int m = s.Mesh_Create(3, 1);
    const Mesh3D& mesh = s.Meshes[m];
    const int v = mesh.First_Vertex;
    s.Faces[mesh.First_Face] = {v, v + 1, v + 2, {}, 0};
    // The fixed seed repeats the same sequence on each run. The remainder is used because the
    // standard distributions may give different numbers from one library to another.
    std::mt19937 alea(20071);
    auto entre = [&alea](int lo, int hi) { return lo + int(alea() % unsigned(hi - lo + 1)); };
    int peints = 0;
    for (int n = 0; n < 300; ++n) {
        // Corners within a 240-pixel box anywhere around a 160 x 120 picture;
        // every fifth triangle with channels beyond 0 .. 255.
        const int ox = entre(-200, 200), oy = entre(-150, 150);
        QPoint p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = QPoint(ox + entre(0, 240), oy + entre(0, 240));
            // The corners are small whole numbers, which a float holds exactly, so the renderer
            // and the reference start from the same points.
            s.Screen_Vertices[v + k] = {float(p[k].x()), float(p[k].y()), 0.5f};
        }
        const bool hors = n % 5 == 0;
        auto couleur = [&] {
            return hors ? Color3{entre(-300, 600), entre(-300, 600), entre(-300, 600)}
                        : Color3{entre(0, 255), entre(0, 255), entre(0, 255)};
        };
        const Color3 c0 = couleur(), c1 = couleur(), c2 = couleur();
        Picture rendu(160, 120);
        QImage attendu(160, 120, QImage::Format_RGB32);
        attendu.fill(qRgb(0, 0, 0));
        Draw_Triangle_Gouraud(s, rendu, mesh.First_Face, c0, c1, c2);
        referenceGouraud(attendu, p[0], p[1], p[2], c0, c1, c2);
        EXPECT_EQ(differences(rendu.image, attendu), 0) << "triangle " << n;
        bool peint = false;
        for (int y = 0; y < 120 && !peint; ++y)
            for (int x = 0; x < 160 && !peint; ++x) peint = attendu.pixel(x, y) != qRgb(0, 0, 0);
        peints += peint ? 1 : 0;
    }
    // Many triangles miss the picture altogether and compare equal as black against black. This
    // demands that more than 50 of the 300 really left a mark.
    EXPECT_GT(peints, 50);
}

} // namespace
