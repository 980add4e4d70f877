/*
 * Keeps the wing inside the block and the block inside the machine, by correcting margins and
 * sizes in the form's boxes. The checks share one pattern for both directions: copy the boxes to
 * the module values, run the view's placement, measure how far the ends stick out, shift the
 * margin, then place and draw again. Positions are read back from the form, so a placement must
 * come before any measurement that depends on a new margin. The automatic adjustment chains these
 * steps with the minimum length and its own height rules.
 */
#include "bloc_checks.h"

#include "bloc_model.h"
#include "bloc_placement.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vx::bloc {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

// These names must stay above kDessus and kFace, which copy them when the file's constants are
// initialised in order.
const QString kText5 = QStringLiteral("Text5");
const QString kText8 = QStringLiteral("Text8");
const QString kText11 = QStringLiteral("Text11");
const QString kText12 = QStringLiteral("Text12");
const QString kText18 = QStringLiteral("Text18");
const QString kText26 = QStringLiteral("Text26");

void ecrit(Bloc& b, const QString& name, double v) { b.box(name).setText(num::general(v)); }

// Folds the ends into one correction against the range 0 to `haut`, starting from the `c` it is
// given.
double depassement(double c, std::initializer_list<Champ> champs, double haut) {
    Bloc b;
    for (Champ ch : champs) c = Correction(c, lenient(b, ch), haut, 0);
    return c;
}

double hauteurs(double c, double hauteurMachine) {
    return depassement(c, {Champ::Y_Haut_Cote0, Champ::Y_Haut_CoteW, Champ::Y_Bas_Cote0, Champ::Y_Bas_CoteW},
                       hauteurMachine);
}

} // namespace

// Returns the shift that brings `v` back into the range, unless `c` is already at least as large
// in size. With limits 0 and 600, v = 620 gives -20; a following v = -5 would need +5, so -20
// stays. One shift serves all the ends, and the worst overrun decides it.
double Correction(double c, double v, double haut, double bas) {
    if (v > haut) {
        const double k = haut - v;
        if (std::fabs(k) > std::fabs(c)) c = k;
    }
    if (v < bas) {
        const double k = std::fabs(bas - v);
        if (std::fabs(k) > std::fabs(c)) c = k;
    }
    return c;
}

double Depassement_Longueur(double c) {
    return depassement(c, {Champ::X_BA_CoteW, Champ::X_BdF_Cote0, Champ::X_BdF_CoteW}, config().Machine_Longueur);
}

double Depassement_Hauteur(double c) { return hauteurs(c, config().Machine_Hauteur); }

namespace {

// One direction of the fit checks: along x in the top view, in height in the
// front view.
struct Sens {
    QString aile;                        // the wing's margin box
    QString bloc;                        // the block's margin box
    double Bloc_Defauts::*margeAile;     // the module value of `aile`
    double Bloc_Defauts::*margeBloc;     // the module value of `bloc`
    double Bloc_Defauts::*taille;        // the block's size in this direction
    int (*calcul)();                     // the view's placement
    Champ panneau[4];                    // the panel ends kept inside the block
    double (*machine)(double c);         // c corrected by the wire ends against the machine
    Champ bout;                          // the wire end the block's own correction checks
};

// Filled in the order of Sens's members. Two boxes or two margins swapped here would still
// compile, so check each pair when editing.
const Sens kDessus{kText8,
                   kText12,
                   &Bloc_Defauts::Marge_a_Vide,
                   &Bloc_Defauts::Marge_Inferieure,
                   &Bloc_Defauts::Bloc_Longueur,
                   &Calcul_Dessus,
                   {Champ::X_BA_Panneau0, Champ::X_BA_PanneauW, Champ::X_BdF_Panneau0, Champ::X_BdF_PanneauW},
                   &Depassement_Longueur,
                   Champ::X_BA_Cote0};
const Sens kFace{kText18,
                 kText26,
                 &Bloc_Defauts::Marge_Haute,
                 &Bloc_Defauts::Marge_Basse,
                 &Bloc_Defauts::Bloc_Hauteur,
                 &Calcul_Face,
                 {Champ::Y_Haut_Debut, Champ::Y_Haut_Fin, Champ::Y_Bas_Debut, Champ::Y_Bas_Fin},
                 &Depassement_Hauteur,
                 Champ::Y_Haut_Cote0};

void verifAile(const Sens& s) {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    d.*s.margeAile = lenient(b.box(s.aile));
    d.*s.margeBloc = lenient(b.box(s.bloc));
    s.calcul();
    {
        // Both guards last until the end of this block; the second placement runs after they are
        // released.
        Garde ga(b, s.aile), gb(b, s.bloc);
        double c = 0;
        // The allowed range is the block itself: margin 10 and size 500 allow 10 to 510. An end at
        // 525 gives -15, so a wing margin of 40 becomes 25.
        for (Champ ch : s.panneau) c = Correction(c, lenient(b, ch), d.*s.margeBloc + d.*s.taille, d.*s.margeBloc);
        // The machine check starts from the panel's correction and replaces it only by a larger
        // one; the two are not added.
        c = s.machine(c);
        d.*s.margeAile += c;
        ecrit(b, s.aile, d.*s.margeAile);
    }
    s.calcul();
    Trace_Vue_Active();
}

// `limite` is the machine's size in this direction; `reprise` gives the
// second correction of the block, once the wing moved with it (none: the
// block stays).
void verifBloc(const Sens& s, double limite, std::optional<double> ecart,
               const std::function<std::optional<double>(Bloc& b)>& reprise) {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    // Taken before the boxes are read, while the module values still hold the earlier margins.
    // With 40 and 10 the gap is 30; if the block's box now says 25, the wing goes to 55 and
    // follows the block.
    const double e = ecart.value_or(d.*s.margeAile - d.*s.margeBloc);
    d.*s.margeAile = lenient(b.box(s.aile));
    d.*s.margeBloc = lenient(b.box(s.bloc));
    s.calcul();
    {
        Garde ga(b, s.aile);
        {
            Garde gb(b, s.bloc);
            double c = 0;
            // With a limit of 600, margin 150 and size 500 end at 650, so the block moves back by
            // 50.
            if (d.*s.margeBloc + d.*s.taille > limite) c = limite - (d.*s.margeBloc + d.*s.taille);
            c = Correction(c, lenient(b, s.bout), limite, 0);
            d.*s.margeBloc += c;
            ecrit(b, s.bloc, d.*s.margeBloc);
            d.*s.margeAile = d.*s.margeBloc + e;
            ecrit(b, s.aile, d.*s.margeAile);
            // The second correction needs the ends as they stand after the first shift, hence a
            // placement in the middle.
            s.calcul();
            if (const auto c2 = reprise(b)) {
                d.*s.margeBloc += *c2;
                ecrit(b, s.bloc, d.*s.margeBloc);
            }
        }
        // Applied again because the second correction may have moved the block; this keeps the gap
        // at `e`.
        d.*s.margeAile = d.*s.margeBloc + e;
        ecrit(b, s.aile, d.*s.margeAile);
    }
    s.calcul();
    Trace_Vue_Active();
}

} // namespace

void Verif_Aile_Dessus() { verifAile(kDessus); }

void Verif_Aile_Face() { verifAile(kFace); }

void Verif_Bloc_Dessus(std::optional<double> ecart) {
    verifBloc(kDessus, config().Machine_Longueur, ecart, [](Bloc& b) -> std::optional<double> {
        const double c2 = Depassement_Longueur(0);
        // In state "1" the block keeps its first correction only. Otherwise the measure starts
        // from 0, since the first shift is already in the positions.
        if (b.etat() != QLatin1String("1")) return c2;
        return std::nullopt;
    });
}

void Verif_Bloc_Face(std::optional<double> ecart) {
    // Rounded down once and used for both corrections, so a machine height of 300.7 limits the
    // block and the wire ends to 300.
    const double hauteur = std::floor(config().Machine_Hauteur);
    verifBloc(kFace, hauteur, ecart, [hauteur](Bloc&) -> std::optional<double> { return hauteurs(0, hauteur); });
}

QString Longueur_Bloc_Mini() {
    Bloc b;
    Garde garde(b, kText11);
    // Placement runs only when this end reads 0; otherwise the positions already in the form are
    // used.
    if (lenient(b, Champ::X_BdF_Panneau0) == 0) Calcul_Dessus();
    const double l = strict(b.form(), kText11);
    const double longueur = config().Machine_Longueur;
    if (l > longueur) {
        // The box is written only when it exceeds the machine; in the other cases the length is
        // just returned and the caller writes it.
        ecrit(b, kText11, longueur);
        return num::general(longueur);
    }
    // The extents are taken crosswise, from the trailing edge on one side to the leading edge on
    // the other. A box of 400 with extents 450 and 430 gives 450.
    const double A = std::fabs(lenient(b, Champ::X_BdF_Panneau0) - lenient(b, Champ::X_BA_PanneauW));
    const double B = std::fabs(lenient(b, Champ::X_BdF_PanneauW) - lenient(b, Champ::X_BA_Panneau0));
    double valeur = l;
    QString resultat = b.box(kText11).text();
    // Two equal extents both longer than the box: the block takes that extent.
    if (l < A && A >= B) {
        valeur = A;
        resultat = num::general(A);
    } else if (l < B && B > A) {
        valeur = B;
        resultat = num::general(B);
    }
    // The main form's Text2 is a lower bound, and its text is returned unchanged when it wins.
    if (strict(mainForm(), QStringLiteral("Text2")) > valeur) resultat = mainForm()[QStringLiteral("Text2")].text();
    return resultat;
}

double Hauteur_Bloc_Mini() {
    Bloc b;
    Garde garde(b, kText5);
    Calcul_Face();
    const double h = strict(b.form(), kText5);
    const double hauteur = config().Machine_Hauteur;
    if (h > hauteur) {
        ecrit(b, kText5, hauteur);
        return hauteur;
    }
    // The highest panel end, measured from the block's bottom: 82.6 with a bottom margin of 10
    // needs 72.6. The 0.0 keeps negative ends from counting.
    double besoin = std::max({0.0, strict(b, Champ::Y_Haut_Debut), strict(b, Champ::Y_Haut_Fin),
                              strict(b, Champ::Y_Bas_Debut), strict(b, Champ::Y_Bas_Fin)}) -
                    blocDefauts().Marge_Basse;
    const double epaisseur = lenient(mainForm()[QStringLiteral("Text1")]);
    if (besoin < epaisseur) besoin = epaisseur;
    // A box of 60 against a need of 72.6 is rewritten as 72. A box that is high enough is left
    // alone, and only the returned value is rounded down.
    if (h < besoin) {
        ecrit(b, kText5, std::floor(besoin));
        return std::floor(besoin);
    }
    return std::floor(h);
}

void Centrer_Bloc() {
    Bloc b;
    // Half the difference of the two boxes: 1000 and 600 give 200.
    const double marge = (strict(b.form(), QStringLiteral("Text3")) - strict(b.form(), QStringLiteral("Text4"))) / 2;
    ecrit(b, QStringLiteral("Text1"), marge);
    Verif_Bloc_Dessus();
}

void Ajustement_Auto() {
    Bloc b;
    FormModel& f = b.form();
    // A reference to the module values, so each read below sees what was just stored through
    // blocDefauts().
    const Bloc_Defauts& d = blocDefauts();
    auto box = [&](const char* n) -> Control& { return b.box(QString::fromLatin1(n)); };
    auto texte = [&](const char* n, double v) { box(n).setText(num::general(v)); };
    // State "9" lasts for the whole adjustment. An early return added below would have to put back
    // "0" itself.
    b.setEtat(QStringLiteral("9"));

    // Only the whole parts are compared, so 300.7 does not replace 300.2; when it does replace,
    // the text is copied as typed.
    if (std::trunc(lenient(box("Text10"))) > std::trunc(lenient(box("Text4")))) box("Text4").setText(box("Text10").text());

    // The trailing-edge wire end nearer to x = 0 comes to the block's start.
    const double bdf0 = strict(b, Champ::X_BdF_Cote0), bdfW = strict(b, Champ::X_BdF_CoteW);
    const double m = bdf0 < bdfW ? bdf0 : bdfW;
    // With the block at 10, the end at 35 and a wing margin of 60, the margin becomes 35: the wing
    // moves back by 25 and the end lands on 10.
    blocDefauts().Marge_a_Vide = std::floor(lenient(box("Text12")) - m + lenient(box("Text8")));
    texte("Text8", d.Marge_a_Vide);

    for (Champ c : {Champ::X_BdF_Cote0, Champ::X_BdF_CoteW, Champ::X_BA_Cote0, Champ::X_BA_CoteW}) {
        // Rounding down turns -2.4 into -3, so the margin grows by a full 3. The loop stops at the
        // first negative end, trailing edges first.
        const double v = std::floor(strict(b, c));
        if (v < 0) {
            blocDefauts().Marge_a_Vide = std::floor(std::fabs(v) + lenient(box("Text8")));
            texte("Text8", d.Marge_a_Vide);
            break;
        }
    }

    {
        Garde garde(b, kText11);
        box("Text11").setText(Longueur_Bloc_Mini());
    }
    // How far the leading edge passes the block's far end: 530 against 500 + 10 gives 20, which is
    // added to the length.
    double o = std::max(strict(b, Champ::X_BA_Panneau0), strict(b, Champ::X_BA_PanneauW)) -
               (d.Bloc_Longueur + lenient(box("Text12")));
    if (o > 0) texte("Text11", std::floor(o + lenient(box("Text11"))));

    // The wing's lowest point 5 mm above the block's bottom.
    const double bas = std::min(lenient(b, Champ::Y_Bas_Debut), lenient(b, Champ::Y_Bas_Fin));
    // With the block at 10, the lowest point at 3 and a wing margin of 20, the result is 32: the
    // wing rises by 12, to 15.
    texte("Text18", std::floor(lenient(box("Text26")) - bas + lenient(box("Text18")) + 5));

    std::optional<double> v;
    // One end decides, Y_Bas_Cote0 first; the other is looked at only when that one is 2 or more.
    if (const double y0 = strict(b, Champ::Y_Bas_Cote0); y0 < 2) v = y0;
    else if (const double yW = strict(b, Champ::Y_Bas_CoteW); yW < 2) v = yW;
    if (v) {
        // The wing rises from where it stood before the block did: the block's
        // rule carries the wing along, and the wing must not rise twice.
        const double aile = lenient(box("Text18"));
        // An end at -4 with margins 10 and 32 gives 16 and 38: both rise by 6, which puts the end
        // at 2 and keeps the gap of 22.
        texte("Text26", std::floor(std::fabs(*v) + lenient(box("Text26"))) + 2);
        texte("Text18", std::floor(std::fabs(*v) + aile) + 2);
    }

    // Only the block grows here: a top at 95 over 80 + 10 sticks out by 5, so a height of 80
    // becomes 87 with the extra 2.
    o = std::max(strict(b, Champ::Y_Haut_Fin), strict(b, Champ::Y_Haut_Debut)) - (d.Bloc_Hauteur + lenient(box("Text26")));
    if (o > 0) texte("Text5", std::floor(o + lenient(box("Text5"))) + 2);

    if (strict(f, kText18) < 5) box("Text18").setText(QStringLiteral("2"));

    b.setEtat(QStringLiteral("0"));
    // Comes last, so that none of the writes above can follow the reset of the tags.
    for (const QString& n : f.names()) f[n].setExtra(QStringLiteral("Tag"), QStringLiteral("0"));
}

} // namespace vx::bloc
