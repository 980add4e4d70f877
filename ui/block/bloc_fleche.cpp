/*
 * Applies the sweep typed in the block form and corrects it until the wing fits the block and the
 * wire ends stay within the machine length. Applique_Fleche repeats a pass: take the sweep from
 * the box, compute the top placement, copy it into an EtatFleche and ask Correction_Fleche for the
 * first rule broken. A correction goes back into the box and the next pass tests it. If an end is
 * still outside after the passes, an earlier sweep is restored and the wing is moved instead.
 */
#include "bloc_fleche.h"

#include "bloc_checks.h"
#include "bloc_model.h"
#include "bloc_placement.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"

#include <cmath>
#include <functional>
#include <vector>

namespace vx::bloc {

namespace {

const QString kFleche = QStringLiteral("zFleche");

// Must follow Calcul_Dessus, because it copies the computed fields as they stand. The copy lets
// Correction_Fleche work on plain numbers without touching the form.
EtatFleche lit(Bloc& b, double r, double t, double L) {
    const Bloc_Defauts& d = blocDefauts();
    EtatFleche e;
    e.gauche = b.aileGauche();
    e.fleche = g().Fleche_Aile;
    e.r = r;
    e.t = t;
    e.L = L;
    e.W = config().Machine_Largeur;
    e.Bloc_Largeur = d.Bloc_Largeur;
    e.Marge_Gauche = d.Marge_Gauche;
    e.Marge_a_Vide = d.Marge_a_Vide;
    e.Marge_Inferieure = d.Marge_Inferieure;
    e.Bloc_Longueur = d.Bloc_Longueur;
    e.Machine_Longueur = config().Machine_Longueur;
    e.X_BA_Cote0 = strict(b, Champ::X_BA_Cote0);
    e.X_BA_CoteW = strict(b, Champ::X_BA_CoteW);
    e.X_BdF_Cote0 = strict(b, Champ::X_BdF_Cote0);
    e.X_BdF_CoteW = strict(b, Champ::X_BdF_CoteW);
    e.X_BdF_Panneau0 = strict(b, Champ::X_BdF_Panneau0);
    e.X_BA_Panneau0 = strict(b, Champ::X_BA_Panneau0);
    e.X_BdF_PanneauW = strict(b, Champ::X_BdF_PanneauW);
    e.X_BA_PanneauW = strict(b, Champ::X_BA_PanneauW);
    return e;
}

bool horsMachine(Bloc& b) {
    const double ml = config().Machine_Longueur;
    const double ba0 = strict(b, Champ::X_BA_Cote0), baW = strict(b, Champ::X_BA_CoteW);
    const double bdf0 = strict(b, Champ::X_BdF_Cote0), bdfW = strict(b, Champ::X_BdF_CoteW);
    // An end exactly at 0 or at the machine length still counts as inside; one end beyond either
    // limit is enough to refuse the placement.
    for (double v : {ba0, baW, bdf0, bdfW})
        if (v < 0 || v > ml) return true;
    return std::fabs(bdfW - ba0) > ml || std::fabs(bdf0 - baW) > ml;
}

} // namespace

std::optional<CorrectionFleche> Correction_Fleche(const EtatFleche& e) {
    const double s = e.fleche, r = e.r, t = e.t, L = e.L, W = e.W;
    const double MG = e.Marge_Gauche, MaV = e.Marge_a_Vide, MI = e.Marge_Inferieure;
    const double BL = e.Bloc_Longueur, ML = e.Machine_Longueur;
    // The panel is centred across the block width: a left margin of 100, a block 800 wide and a
    // panel of 600 put its sides at 200 and 800.
    const double zA = MG + (e.Bloc_Largeur - L) / 2, zB = zA + L;
    using Valeur = std::optional<double>;
    // Int(a + numerator / divisor); none for a divisor of 0.
    auto entier = [](double a, double numerateur, double diviseur) -> Valeur {
        if (diviseur == 0) return std::nullopt;
        // Rounds down, also below zero: -12.3 becomes -13, where dropping the decimals would give
        // -12.
        return std::floor(a + numerateur / diviseur);
    };
    // One rule: its number, whether it is broken, the sweep that answers it and a step direction,
    // where 0 means the sweep is used as it is. The value is a function so that only a broken rule
    // is worked out. These functions refer to local variables, so the list must not outlive the
    // call.
    struct Ligne {
        int n;
        bool tient;
        std::function<Valeur()> valeur;
        int pas;
    };
    auto direct = [](double v) { return [v] { return Valeur(v); }; };
    std::vector<Ligne> lignes;
    // The order of the rows is their priority: the block limits come before the machine limits. In
    // row 2, a trailing edge at 90 with the block starting at 100 lowers a sweep of 80 by 10 to
    // 70, since a smaller sweep moves that edge forward by the same amount.
    if (!e.gauche) {
        lignes = {
            {2, e.X_BdF_PanneauW < MI, direct(s - (MI - e.X_BdF_PanneauW)), 0},
            {3, e.X_BA_Panneau0 > MI + BL, direct(s + (e.X_BA_Panneau0 - MI - BL)), 0},
            {4, e.X_BA_PanneauW > MI + BL, direct(s + (e.X_BA_PanneauW - MI - BL)), 0},
            {5, e.X_BdF_CoteW < 0, [&] { return entier(r - t, MaV * L, W - MG); }, 0},
            {6, e.X_BdF_CoteW > ML, [&] { return entier(r - t, -(ML - MaV) * L, W - MG); }, 0},
            // The root at z = Marge_Gauche, the trailing-edge line through 0 at side 0.
            {7, e.X_BdF_Cote0 < 0, [&] { return entier(r - t, -MaV * L, MG); }, 0},
            {8, e.X_BdF_Cote0 > ML, [&] { return entier(r - t, -(ML - MaV) * L, zB); }, 0},
            {9, e.X_BA_Cote0 < 0, [&] { return entier(0, (MaV + r) * L, zB); }, 0},
            {10, e.X_BA_Cote0 > ML, [&] { return entier(0, (ML - MaV - r) * L, MG); }, 0},
            {11, e.X_BA_CoteW < 0, [&] { return entier(0, (MaV + r) * L, W - MG); }, 0},
            {12, e.X_BA_CoteW > ML, [&] { return entier(0, -(ML - MaV - r) * L, W - MG); }, 0},
        };
    } else {
        // In row 7, chords of 200 and 120, an empty margin of 30, a panel of 600 and zB = 800 give
        // 80 + 30 * 600 / 800 = 102.5, rounded down to 102. The trailing edge at side 0 is then 30
        // - 22 * 800 / 600, about 0.7, just inside.
        lignes = {
            {1, e.X_BdF_Panneau0 < MI, direct(s - (MI - e.X_BdF_Panneau0)), 0},
            {2, e.X_BdF_PanneauW < MI, direct(s - (MI - e.X_BdF_PanneauW)), 0},
            {3, e.X_BA_Panneau0 > MI + BL, direct(s + (e.X_BA_Panneau0 - MI - BL)), 0},
            {4, e.X_BA_PanneauW > MI + BL, direct(s + (e.X_BA_PanneauW - MI - BL)), 0},
            {5, e.X_BdF_CoteW < 0, [&] { return entier(r - t, -MaV * L, W - MG - L); }, 0},
            // The trailing-edge line at side W grows with the sweep: steps down.
            {6, e.X_BdF_CoteW > ML, direct(s), -1},
            {7, e.X_BdF_Cote0 < 0, [&] { return entier(r - t, MaV * L, zB); }, 0},
            {8, e.X_BdF_Cote0 > ML, [&] { return entier(r - t, -(ML - MaV) * L, zB); }, 0},
            {9, e.X_BA_Cote0 < 0, [&] { return entier(0, (MaV + r) * L, zB); }, 0},
            {10, e.X_BA_Cote0 > ML, [&] { return entier(0, -(ML - MaV - r) * L, zB); }, 0},
            {11, e.X_BA_CoteW < 0, direct(s), +1},
            {12, e.X_BA_CoteW > ML, [&] { return entier(0, (ML - MaV - r) * L, W - zB); }, 0},
        };
    }
    for (const Ligne& l : lignes) {
        if (!l.tient) continue;
        const Valeur v = l.valeur();
        // A broken rule whose divisor is 0 has no answer, so the search goes on with the next one.
        if (!v) continue;
        return CorrectionFleche{l.n, *v, l.pas};
    }
    return std::nullopt;
}

void Applique_Fleche() {
    Bloc b;
    FormModel& m = form(QStringLiteral("Main"));
    const double r = lenient(m[QStringLiteral("Text2")]);
    const double t = lenient(m[QStringLiteral("Text3")]);
    const double L = lenient(m[QStringLiteral("Text17")]);
    Control& box = b.box(kFleche);
    auto ecrit = [&](double v) { box.setText(num::general(v)); };
    {
        // Without the guard, each sweep written below would run zFleche_Change and enter this
        // routine again. It ends with this block, before the view is redrawn.
        Garde garde(b, kFleche);
        double repli = g().Fleche_Aile;
        bool encore = true;
        // A stop raised while the passes run (a move under way when the sweep
        // was edited) ends them; an idle stop flag is not cleared for it.
        const bool arretable = g().Flag_Stop.load() == 0;
        // The number of passes is bounded because the answer to one rule can break another, and
        // the two could alternate without end.
        for (int passe = 0; encore && passe < kPassesFleche; ++passe) {
            if (passe > 0 && arretable && g().Flag_Stop.load() == 1) break;
            // Keeps the sweep in force before this pass takes the box's value, as the one to
            // return to if the result does not fit.
            repli = g().Fleche_Aile;
            g().Fleche_Aile = lenient(box);
            // Set again only when a correction is written, since only then is there a new sweep to
            // test.
            encore = false;
            Calcul_Dessus();
            const EtatFleche e = lit(b, r, t, L);
            const std::optional<CorrectionFleche> c = Correction_Fleche(e);
            if (!c) break;
            double s = e.fleche;
            if (c->pas == 0) {
                ecrit(c->fleche);
                Calcul_Dessus();
                encore = true;
            } else if (c->pas > 0) {
                // Tested on the previous computation: ends one step past the
                // first sweep that brings the line back.
                while (strict(b, Champ::X_BA_CoteW) < 0 && s < box.maximum()) {
                    Calcul_Dessus();
                    encore = true;
                    s += box.step();
                    ecrit(s);
                }
            } else {
                const double ml = config().Machine_Longueur;
                // Here the sweep is lowered before the computation, so the loop stops at the first
                // sweep that fits or at the box's minimum. If the box is already at its minimum
                // nothing changes, the passes end and the test below decides.
                while (strict(b, Champ::X_BdF_CoteW) > ml && s > box.minimum()) {
                    s -= box.step();
                    ecrit(s);
                    Calcul_Dessus();
                    encore = true;
                }
            }
        }
        if (horsMachine(b)) {
            ecrit(repli);
            Verif_Aile_Dessus();
        }
        // Read back from the box last, so that the shared sweep equals what is shown, whether it
        // was corrected or restored.
        g().Fleche_Aile = strict(b.form(), kFleche);
    }
    Trace_Vue_Active();
}

} // namespace vx::bloc
