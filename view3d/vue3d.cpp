/*
 * Holds the orbit state and turns it into a rendered picture. Vue3D_Charge prepares the camera,
 * the light and the steps, Vue3D_Cadre picks a distance that fits the scene, and Vue3D_Passe
 * places the light or the camera from yaw, pitch and distance, then renders. Cadre only stores the
 * distance, which takes effect at the next pass.
 */
#include "vue3d.h"

#include "view3d/render.h"

#include <algorithm>
#include <cmath>

namespace vx::v3d {

EtatVue3D& etatVue3d() {
    static EtatVue3D etat;
    return etat;
}

void Vue3D_Charge(Scene3D& s, EtatVue3D& e) {
    s.Engine_Init();
    // Index 0 means none yet, so a later load reuses the camera and light but resets the distance.
    if (e.Vue3D_Camera == 0) e.Vue3D_Camera = s.Camera_Create();
    if (e.Vue3D_Camera != 0) {
        s.Cameras[e.Vue3D_Camera].Ortho_Scale = 1.0f;
        s.Cameras[e.Vue3D_Camera].Render_Mode = 2;
    }
    if (e.Vue3D_Lumiere == 0) e.Vue3D_Lumiere = s.Light_Create();
    e.Vue3D_Active = kVrai;
    e.Vue3D_Pas_Zoom = 1;
    e.Vue3D_Distance = 370;
    e.Vue3D_Pas_Rotation = 0.01f;
}

namespace {
bool inTable(int i) { return i >= 0 && i <= kDernierIndex; }
} // namespace

void Vue3D_Cadre(Scene3D& s, EtatVue3D& e, float rapport) {
    const int cam = e.Vue3D_Camera;
    if (!inTable(cam) || s.Cameras[cam].Tan_FOV <= 0) return;
    Update_Meshes(s);
    // The radius, about the orbit's centre, of what the view shows.
    float rayon = 0;
    for (int i = s.Liste_Meshes.First; i <= List_Last(s.Liste_Meshes.First, s.Liste_Meshes.Count); ++i) {
        if (!inTable(i) || i == cam) continue;
        const Mesh3D& m = s.Meshes[i];
        if (m.Visible != kVrai) continue;
        for (int j = m.First_Vertex; j <= List_Last(m.First_Vertex, m.Vertex_Count); ++j)
            if (inTable(j)) rayon = std::max(rayon, Point3D_Distance(s.World_Vertices[j], {0, 0, 0}));
    }
    if (!(rayon > 0)) return;
    // A sphere of that radius inside the narrower half-angle of the view, a
    // tenth to spare.
    const float t = s.Cameras[cam].Tan_FOV * std::clamp(rapport, 0.1f, 1.0f);
    // A sphere touches the view cone at radius / sin(half-angle), and sin is t / sqrt(1 + t * t).
    // With radius 100 and t = 1 this gives about 155.6.
    float d = 1.1f * rayon * std::sqrt(1 + 1 / (t * t));
    // Its far side stays before the far plane.
    const float loin = s.Cameras[cam].Far - rayon;
    // With Far 1000 and radius 100 the cap is 900.
    if (loin > rayon && d > loin) d = loin;
    e.Vue3D_Distance = d;
}

void Vue3D_Passe(Scene3D& s, EtatVue3D& e, Picture& picture, QRgb fond) {
    const int cam = e.Vue3D_Camera, lum = e.Vue3D_Lumiere;
    if (!inTable(cam) || !inTable(lum)) return;
    Light3D& light = s.Lights[lum];
    Mesh3D& marqueur = s.Meshes[cam];
    // Must precede the light's move below.
    marqueur.Position = light.Position;
    marqueur.Rot_X = e.Vue3D_Tangage;
    marqueur.Rot_Y = -e.Vue3D_Lacet;
    marqueur.Dirty = kVrai;
    if (e.Vue3D_Verrou == kVrai) {
        light.Position = Point3D_Scale(Point3D_From_Angles({0, e.Vue3D_Tangage, -e.Vue3D_Lacet}), -e.Vue3D_Distance);
    } else {
        s.Camera_Orbit(cam, {0, 0, 0}, e.Vue3D_Distance, e.Vue3D_Lacet, e.Vue3D_Tangage);
        // Read after Camera_Orbit, which moves the camera.
        light.Position = s.Cameras[cam].Position;
    }
    picture.clear(fond);
    Render_Scene(s, picture, cam);
}

} // namespace vx::v3d
