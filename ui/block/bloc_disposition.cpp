/*
 * Computes where the views and the tabbed panel of the block form go, and switches its two
 * enlarged arrangements. Calcule_Disposition is a pure calculation from sizes and flags to places.
 * The click routines change check marks and visibility in the form model, then ask the window for
 * a new layout through a hook that may be empty. The two enlarged states exclude each other, which
 * each click routine ensures by first undoing the other.
 */
#include "bloc_disposition.h"

#include "bloc_crochets.h"
#include "bloc_model.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"

#include <algorithm>
#include <exception>

namespace vx::bloc {

namespace {

Control& b(const char* name) { return blocForm()[QString::fromLatin1(name)]; }

void disposition() {
    if (crochets().disposition) crochets().disposition();
}

} // namespace

Disposition Calcule_Disposition(const EntreeDisposition& e) {
    Disposition d;
    d.hauteur = std::max(e.hauteur, kHauteurMini);
    d.largeur = std::max(e.largeur, kLargeurMini);
    // The client area gains what the minimum adds to the outer size: a width of 11000 raised to
    // 11655 adds 655.
    const double interneL = e.largeurInterne + (d.largeur - e.largeur);
    const double interneH = e.hauteurInterne + (d.hauteur - e.hauteur);

    // The divisors are ratios of the designed sizes: 11775 / 1.01029601 gives a frame 11655 wide,
    // and 9960 / 1.88101983 one 5295 high.
    d.frame3 = {kFrame3Gauche, kFrame3Haut, d.largeur / 1.01029601, d.hauteur / 1.88101983};
    d.picture3 = {kPicture3Gauche, kPicture3Haut, d.frame3.largeur / 2.018181818, d.frame3.hauteur / 1.157377049};
    d.chart.hauteur = d.frame3.hauteur / 1.157377049;
    if (e.elargir3D) d.picture3.largeur *= 2;
    if (e.elargir2D) {
        d.chart.largeur = 2 * d.picture3.largeur;
        d.chart.gauche = d.picture3.gauche;
    } else {
        d.chart.largeur = d.frame3.largeur / 2.1056911;
        // Centres the chart in the space right of the 3D view: at the designed size, 5775 + (5880
        // - 5535) / 2 = 5947.5.
        d.chart.gauche = d.picture3.largeur + ((d.frame3.largeur - d.picture3.largeur) - d.chart.largeur) / 2;
    }
    d.chart.haut = kPicture3Haut;
    d.sstab1 = {(interneL - kSSTab1Largeur) / 2, d.frame3.hauteur + ((interneH - d.frame3.hauteur) - kSSTab1Hauteur) / 2,
                kSSTab1Largeur, kSSTab1Hauteur};
    d.hautLigneBas = d.frame3.hauteur / 1.076219512;
    d.hautCheck2 = d.frame3.hauteur / 1.192567568;
    d.gaucheCheck2 = d.chart.gauche + 200;
    return d;
}

namespace {
const QString kSuspendue = QStringLiteral("Disposition_Suspendue");
} // namespace

bool Disposition_Suspendue() { return blocForm().value(kSuspendue).toBool(); }

void Suspend_Disposition(bool suspendue) { blocForm().setValue(kSuspendue, suspendue); }

int Vert_Bande(int i) { return std::min(2 * i, 255); }

void IM_ENLARGE_2D_Click() {
    if (b("IM_ENLARGE").checked()) IM_ENLARGE_Click();
    Control& entree = b("IM_ENLARGE_2D");
    // Reads the check mark before it is flipped: a checked entry is being switched off, so the 3D
    // view comes back.
    b("Picture3").setVisible(entree.checked());
    entree.setChecked(!entree.checked());
    disposition();
}

void IM_ENLARGE_Click() {
    if (b("IM_ENLARGE_2D").checked()) IM_ENLARGE_2D_Click();
    Control& entree = b("IM_ENLARGE");
    if (entree.checked()) {
        entree.setCaption(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Elargir"), QStringLiteral("&Elargir")));
        blocForm()[g().Graphique_Courant].setVisible(true);
        b("Command8").setVisible(true);
        entree.setChecked(false);
        blocForm().setValue(QStringLiteral("Picture3Devant"), false);
        // Check2 returns only with MSChart3, the one chart it is shown for here.
        if (g().Graphique_Courant == QLatin1String("MSChart3")) b("Check2").setVisible(true);
    } else {
        entree.setCaption(Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Retrecir"), QString::fromUtf8("&Rétrécir")));
        blocForm().setValue(QStringLiteral("Picture3Devant"), true);
        entree.setChecked(true);
        b("Check2").setVisible(false);
    }
    disposition();
    if (crochets().sourisVue3D) crochets().sourisVue3D(2, 0, 249, 139);
}

} // namespace vx::bloc
