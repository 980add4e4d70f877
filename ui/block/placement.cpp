#include "placement.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <cmath>

namespace vx::bloc {

namespace {

void exigeEnvergure(double envergure) {
    if (envergure == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero: span of 0"));
}

// A value as its field's text reads back (15 significant digits).
double relu(double v) {
    const auto r = num::system(num::general(v));
    return r ? *r : v;
}

} // namespace

Dessus calculDessus(const EntreesDessus& e) {
    exigeEnvergure(e.envergure);
    const double s = e.fleche, r = e.cordeEmplanture, t = e.cordeSaumon, L = e.envergure;
    const double zA = e.Marge_Gauche + (e.Bloc_Largeur - L) / 2;
    const double zB = zA + L;
    const double zR = e.gauche ? zB : zA;
    const double zT = e.gauche ? zA : zB;
    // Relative to the root trailing edge: leading edge r at the root, r - s
    // at the tip; trailing edge 0 at the root, r - s - t at the tip.
    auto k = [&](double z) { return (z - zR) / (zT - zR); };
    auto bordAttaque = [&](double z) { return r + k(z) * ((r - s) - r); };
    auto bordFuite = [&](double z) { return k(z) * (r - s - t); };
    const double W = e.largeurMachine;
    const double m = e.Marge_a_Vide;

    Dessus d;
    d.X_BA_Cote0 = m + bordAttaque(0);
    d.X_BA_CoteW = m + bordAttaque(W);
    d.X_BdF_Cote0 = m + bordFuite(0);
    d.X_BdF_CoteW = m + bordFuite(W);
    if (!e.gauche) {
        d.X_BdF_Panneau0 = m;
        d.X_BdF_PanneauW = m + r - s - t;
        d.X_BA_Panneau0 = relu(d.X_BdF_Panneau0) + r;
        d.X_BA_PanneauW = relu(d.X_BdF_PanneauW) + t;
    } else {
        d.X_BdF_Panneau0 = m + r - s - t;
        d.X_BdF_PanneauW = m;
        d.X_BA_Panneau0 = relu(d.X_BdF_Panneau0) + t;
        d.X_BA_PanneauW = relu(d.X_BdF_PanneauW) + r;
    }
    return d;
}

double angleDiedre(double degres, double pi) {
    const double a = -degres * pi / 180;
    const auto r = num::system(num::fixed(a, 7));
    return r ? *r : a;
}

Face calculFace(const EntreesFace& e) {
    exigeEnvergure(e.envergure);
    const double L = e.envergure;
    const double zA = e.Marge_Gauche + (e.Bloc_Largeur - L) / 2;
    const double zB = zA + L;
    const double W = e.largeurMachine;
    // Tip bottom: the root bottom raised by span x tan(dihedral).
    const double yT = e.Marge_Haute - L * std::tan(e.angle);

    Face f;
    if (!e.gauche) {
        f.Y_Bas_Debut = e.Marge_Haute;
        f.Y_Bas_Fin = yT;
    } else {
        f.Y_Bas_Debut = yT;
        f.Y_Bas_Fin = e.Marge_Haute;
    }
    f.Y_Fin_Entier = std::floor(yT);
    f.Y_Haut_Fin = f.Y_Bas_Fin + e.epaisseurFin;
    f.Y_Haut_Debut = f.Y_Bas_Debut + e.epaisseurDebut;

    // The lines through both panel ends, continued to z = 0 and z = W.
    const double m = (f.Y_Bas_Fin - f.Y_Bas_Debut) / L;
    f.Y_Bas_Cote0 = f.Y_Bas_Fin - zB * m;
    f.Y_Bas_CoteW = f.Y_Bas_Cote0 + W * m;
    const double n = (f.Y_Haut_Fin - f.Y_Haut_Debut) / L;
    f.Y_Haut_Cote0 = f.Y_Haut_Fin - zB * n;
    f.Y_Haut_CoteW = f.Y_Haut_Debut + (W - zA) * n;
    return f;
}

} // namespace vx::bloc
