// One render turn of the 3D view at 1280 x 1024: the machine scene with the
// block's edges and the panel, plus a two-half wing from 200-row profiles in
// the same tables (5,381 faces), in modes 2 (flat) and 5 (Gouraud). The
// camera stands far enough for the whole scene to be in view, and back faces
// are drawn too, so that the turn draws every face but the camera's own
// marker (at the eye) and the few that name the tables' empty point 0: the
// counters say how many faces the scene has and how many were drawn.
// Beside it, a plain reference: the same screen triangles, in the same order,
// drawn with QPainter::drawPolygon (solid fill, no pen) on the same image.
// Goals (reported, not asserted): a turn under 16 ms; at most 2 times the
// reference in mode 2 and 4 times in mode 5.
#include "view3d/render.h"
#include "view3d/scenes.h"
#include "view3d/vue3d.h"

#include "../tests/view3d/scene_example.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <memory>

using namespace vx::v3d;

namespace {

constexpr int kLargeur = 1280, kHauteur = 1024;

EntreesScene entrees() { return vxtest::sceneExemple(200); }

// Copies mesh m of `src` into `dst` as a new mesh.
void copie(Scene3D& dst, const Scene3D& src, int m) {
    const Mesh3D& from = src.Meshes[m];
    const int c = dst.Mesh_Create(from.Vertex_Count, from.Face_Count);
    if (c == 0) return;
    const Mesh3D& to = dst.Meshes[c];
    for (int k = 0; k < from.Vertex_Count; ++k) dst.Vertices[to.First_Vertex + k] = src.Vertices[from.First_Vertex + k];
    const int d = to.First_Vertex - from.First_Vertex;
    for (int k = 0; k < from.Face_Count; ++k) {
        Face3D f = src.Faces[from.First_Face + k];
        if (f.V0 != 0) f.V0 += d;
        if (f.V1 != 0) f.V1 += d;
        if (f.V2 != 0) f.V2 += d;
        dst.Faces[to.First_Face + k] = f;
    }
}

struct Scene {
    std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    Picture picture{kLargeur, kHauteur};
    int faces = 0;

    explicit Scene(int mode) {
        Vue3D_Charge(s, e);
        EntreesScene in = entrees();
        auto aile = std::make_unique<Scene3D>();
        EtatVue3D ea;
        Vue3D_Charge(*aile, ea);
        Build_Aile_3D(*aile, ea, in, 2);
        Build_Machine_3D(s, e, in, 1);
        for (int m = aile->Liste_Meshes.First; m <= List_Last(aile->Liste_Meshes.First, aile->Liste_Meshes.Count); ++m)
            copie(s, *aile, m);
        for (int m = s.Liste_Meshes.First; m <= List_Last(s.Liste_Meshes.First, s.Liste_Meshes.Count); ++m)
            faces += s.Meshes[m].Face_Count;
        s.Cameras[e.Vue3D_Camera].Render_Mode = mode;
        s.Cameras[e.Vue3D_Camera].Specular = kVrai;
        s.Cameras[e.Vue3D_Camera].Back_Faces = kVrai;
        e.Vue3D_Lacet = 0.6f;
        e.Vue3D_Tangage = 0.35f;
        e.Vue3D_Distance = 800;  // the whole scene in view, well inside the far plane (1600)
    }
    void tour() { Vue3D_Passe(s, e, picture, qRgb(0, 0, 0)); }
    int dessinees() const {
        int n = 0;
        while (n < int(s.Draw_List.size()) && s.Draw_List[n] != 0) ++n;
        return n;
    }
};

void BM_RenderTurn(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    scene.tour();
    for (auto _ : state) {
        scene.tour();
        benchmark::DoNotOptimize(scene.picture.image.constBits());
    }
    state.counters["faces"] = scene.faces;
    state.counters["drawn"] = scene.dessinees();
}

// The reference: the draw list of the same turn, each face a solid polygon.
void BM_Reference(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    scene.tour();
    const Scene3D& s = scene.s;
    const int n = scene.dessinees();
    std::vector<std::array<QPoint, 3>> triangles;
    std::vector<QColor> couleurs;
    for (int k = 0; k < n; ++k) {
        const Face3D& f = s.Faces[s.Draw_List[k]];
        auto p = [&](int v) { return QPoint(int(std::lround(s.Screen_Vertices[v].X)), int(std::lround(s.Screen_Vertices[v].Y))); };
        triangles.push_back({p(f.V0), p(f.V1), p(f.V2)});
        couleurs.push_back(QColor(f.Couleur.R & 0xFF, f.Couleur.G & 0xFF, f.Couleur.B & 0xFF));
    }
    QImage& image = scene.picture.image;
    for (auto _ : state) {
        image.fill(qRgb(0, 0, 0));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        for (size_t k = 0; k < triangles.size(); ++k) {
            painter.setBrush(couleurs[k]);
            painter.drawPolygon(triangles[k].data(), 3);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = n;
}

BENCHMARK(BM_RenderTurn)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
