#pragma once
// The viewer state of the 3D views: one camera, one light and the orbit
// values that the block form and the configuration form share. It lives
// beside the scene store for the whole run; the camera, the light, yaw,
// pitch, distance and lock survive the closing of either form.
#include "view3d/picture.h"
#include "view3d/scene3d.h"

namespace vx::v3d {

struct EtatVue3D {
    int Vue3D_Camera = 0;          // the one camera
    int Vue3D_Lumiere = 0;         // the one light
    int Vue3D_Objet = 0;           // mesh index of the last object built
    int Vue3D_Active = kFaux;
    int Vue3D_Redessine = kFaux;   // -1: one render turn is asked for
    int Vue3D_Souris_X = 0, Vue3D_Souris_Y = 0;
    float Vue3D_Lacet = 0;         // yaw, -pi to pi
    float Vue3D_Tangage = 0;       // pitch, -pi/2 to pi/2
    float Vue3D_Distance = 0;      // never below 0
    float Vue3D_Pas_Rotation = 0;  // radians per pixel
    float Vue3D_Pas_Zoom = 0;      // distance units per pixel
    int Vue3D_Verrou = kFaux;      // -1: the mouse moves the light, the camera stays
};

// The program's one viewer state, beside scene3d().
EtatVue3D& etatVue3d();

// What the configuration form's load does for the 3D views: the renderer
// initialised, the camera and the light created when there are none yet
// (Ortho_Scale 1 and Render_Mode 2 on every load), the view active, zoom
// step 1, distance 370, rotation step 0.01.
void Vue3D_Charge(Scene3D& s, EtatVue3D& e);

// Frames the scene: the orbit distance at which every visible mesh (the
// camera's marker left out) lies inside the camera's field of view, seen
// from any yaw and pitch. `rapport` is the picture's smaller side over its
// larger one (the field of view spans the larger side). A scene with nothing
// to show keeps its distance.
void Vue3D_Cadre(Scene3D& s, EtatVue3D& e, float rapport = 1.0f);

// One render turn: the marker (the mesh whose index is the camera's, the
// scene's first) takes the light's position from before the turn and faces
// the way the view turns; locked, the light moves on the orbit and the camera
// stays; unlocked, the camera orbits the origin and the light sits at the
// eye. Then the picture is cleared to `fond` and the scene rendered.
void Vue3D_Passe(Scene3D& s, EtatVue3D& e, Picture& picture, QRgb fond);

} // namespace vx::v3d
