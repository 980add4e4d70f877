#pragma once
// The example scene of the 3D tests and the render benchmark: a machine of
// 1000 x 1000 x 500 mm, a block with its half panels and a wing whose two
// profiles are symmetric 12 % sections.
#include "view3d/scenes.h"

#include <QString>
#include <cmath>
#include <vector>

namespace vxtest {

// A symmetric 12 % profile of `n` rows: trailing edge, upper surface
// forward, leading edge, lower surface back.
inline std::vector<vx::v3d::LigneProfil> profil(int n) {
    std::vector<vx::v3d::LigneProfil> rows;
    const int demi = n / 2;
    for (int k = 0; k < n; ++k) {
        const double t = k < demi ? 1.0 - double(k) / (demi - 1) : double(k - demi) / (n - demi - 1);
        const double x = 0.5 * (1 - std::cos(t * 3.14159265358979));
        const double y = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                0.1015 * x * x * x * x);
        const auto texte = [](double v) { return QString::number(v, 'f', 6).replace(u'.', u','); };
        rows.push_back({texte(x), texte(k < demi ? y : -y)});
    }
    return rows;
}

// The example scene's inputs, each profile of `rangs` rows.
inline vx::v3d::EntreesScene sceneExemple(int rangs) {
    vx::v3d::EntreesScene in;
    in.Machine_Largeur = 1000;
    in.Machine_Longueur = 1000;
    in.Machine_Hauteur = 500;
    in.Jauge = {QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("120"), QStringLiteral("120")};
    in.largeurMachineBloc = 1000;
    in.longueurBloc = 500;
    in.largeurBloc = 700;
    in.hauteurBloc = 150;
    in.margeHorizontale = 150;
    in.decalageBlocDessus = 100;
    in.decalageBlocFace = 50;
    in.largeurPanneau = 600;
    in.decalageAileDessus = 150;
    in.decalageAileFace = 80;
    in.yFinEntier = 90;
    in.demiPanneaux = true;
    in.cordeEmplanture = 250;
    in.cordeSaumon = 180;
    in.epaisseurEmplanture = 30;
    in.epaisseurSaumon = 22;
    in.fleche = 40;
    in.Emplanture = profil(rangs);
    in.Saumon = profil(rangs);
    return in;
}

} // namespace vxtest
