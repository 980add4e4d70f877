// The configuration form's machine preview: the cutter built from the
// configuration and the gauge positions into the program's one scene store.
#include "config_form.h"

#include "core/config.h"
#include "core/jauge.h"
#include "platform/numbers.h"
#include "view3d/primitives.h"
#include "view3d/scene3d.h"

#include <cmath>

namespace vx::frmconfig {

namespace {

using namespace vx::v3d;

Color3 couleur(int r, int g, int b) {
    Color3 c;
    c.R = r;
    c.G = g;
    c.B = b;
    return c;
}

// A gauge position in mm; a text that is no number is first replaced by the
// number it begins with.
double position(int i) {
    const QString t = jauge().texte(i);
    if (const auto v = num::system(t)) return *v;
    const double v = num::leading(t);
    jauge().ecrit(i, num::general(v));
    return v;
}

// Moves a freshly built part into place and colours it.
void place(Scene3D& s, int m, Point3D translation, int axe, float angle, Color3 c) {
    s.Mesh_Transform(m, Matrix_Translation(translation));
    if (axe != 0) s.Mesh_Transform(m, Matrix_Rotation(axe, angle));
    s.Mesh_Set_Color(m, c, 0.5f);
}

} // namespace

int Carte_Machine() {
    Scene3D& s = scene3d();
    Vue3D& v = vue3d();
    s.Scene_Clear(0, v.Vue3D_Camera, v.Vue3D_Lumiere);

    const Config_Machine& c = config();
    const float W = float(c.Machine_Largeur / 10);
    const float L = float(c.Machine_Longueur / 10);
    const float H = float(c.Machine_Hauteur / 10);
    const float x1 = float(position(0) / 10 - 40), x2 = float(position(1) / 10 - 40);
    const float y1 = float(position(2) / 10 - 17.5), y2 = float(position(3) / 10 - 17.5);
    const float a = c.Position_Moteur == 0 ? L - 40 : -45;
    const float demiPi = float(2 * std::atan(1.0));

    const Color3 orange = couleur(255, 192, 128), olive = couleur(128, 128, 0), gris = couleur(128, 128, 128),
                 sarcelle = couleur(0, 128, 128);
    auto P = Point3D_Make;

    // 0: the marker, an empty box at the origin.
    v.Vue3D_Objet = Mesh_Box(s, P(0, 0, 0));
    s.Mesh_Center_Origin(v.Vue3D_Objet);
    // 1 to 13: the plate, towers, rails, motors, lead screws and head plates.
    struct Piece {
        int (*construit)(Scene3D&, float, float, float);
        float a, b, c;
        Point3D t;
        int axe;
        Color3 col;
    };
    auto boite = [](Scene3D& sc, float sx, float sy, float sz) { return Mesh_Box(sc, Point3D_Make(sx, sy, sz)); };
    auto grille = [](Scene3D& sc, float w, float d, float) { return Mesh_Grid(sc, w, d, 4, 4, kVrai); };
    auto cylindre = [](Scene3D& sc, float r, float l, float) { return Mesh_Cylinder(sc, r, l, 16); };
    const Piece pieces[] = {
        {grille, L, W, 0, P(-40, -20, -20), 0, orange},
        {boite, 15, H, 2, P(x2, -20, -20), 0, olive},
        {boite, 15, H, 2, P(x1, -20, W - 17), 0, olive},
        {boite, L, 1, 5, P(-40, -20, -20), 0, gris},
        {boite, L, 1, 5, P(-40, -20, W - 20), 0, gris},
        {cylindre, 5, 5, 0, P(15, a, -15), 3, sarcelle},
        {cylindre, 1, L, 0, P(15, -40, -15), 3, gris},
        {cylindre, 5, 5, 0, P(15, a, W - 20), 3, sarcelle},
        {cylindre, 1, L, 0, P(15, -40, W - 20), 3, gris},
        {cylindre, 5, 5, 0, P(-15, H - 20, -x2 - 8), 2, sarcelle},
        {cylindre, 5, 5, 0, P(W - 20, H - 20, -x1 - 8), 2, sarcelle},
        {boite, 15, 2, 10, P(x2, H - 21, -20), 0, olive},
        {boite, 15, 2, 10, P(x1, H - 21, W - 25), 0, olive},
    };
    for (const Piece& p : pieces) {
        v.Vue3D_Objet = p.construit(s, p.a, p.b, p.c);
        place(s, v.Vue3D_Objet, p.t, p.axe, -demiPi, p.col);
    }
    // 14: the wire between its two ends.
    v.Vue3D_Objet = Mesh_Line(s, P(x1 + 2, y1, W - 15), P(x2 + 2, y2, -15));
    s.Mesh_Set_Color(v.Vue3D_Objet, olive, 0.5f);

    // The render mode from the view options.
    FormModel& f = form(QStringLiteral("FrmConfig"));
    if (v.Vue3D_Camera > 0 && v.Vue3D_Camera < int(s.Cameras.size())) {
        Camera3D& cam = s.Cameras[v.Vue3D_Camera];
        if (f.control(QStringLiteral("Option3"), 0).value() != 0) {
            cam.Render_Mode = 5;
            cam.Specular = kVrai;
        } else {
            cam.Render_Mode = f.control(QStringLiteral("Option3"), 1).value() != 0 ? 1 : 3;
        }
    }
    v.Vue3D_Redessine = -1;
    f.setValue(QStringLiteral("Vue3D_Redessine"), f.value(QStringLiteral("Vue3D_Redessine")).toInt() + 1);
    return v.Vue3D_Objet;
}

} // namespace vx::frmconfig
