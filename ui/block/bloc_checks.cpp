#include "bloc_checks.h"

#include "bloc_model.h"
#include "bloc_placement.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace vx::bloc {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

const QString kText5 = QStringLiteral("Text5");
const QString kText8 = QStringLiteral("Text8");
const QString kText11 = QStringLiteral("Text11");
const QString kText12 = QStringLiteral("Text12");
const QString kText18 = QStringLiteral("Text18");
const QString kText26 = QStringLiteral("Text26");

void ecrit(Bloc& b, const QString& name, double v) { b.box(name).setText(num::general(v)); }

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

void Verif_Aile_Dessus() {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    d.Marge_a_Vide = lenient(b.box(kText8));
    d.Marge_Inferieure = lenient(b.box(kText12));
    Calcul_Dessus();
    {
        Garde g8(b, kText8), g12(b, kText12);
        double c = 0;
        for (Champ ch : {Champ::X_BA_Panneau0, Champ::X_BA_PanneauW, Champ::X_BdF_Panneau0, Champ::X_BdF_PanneauW})
            c = Correction(c, lenient(b, ch), d.Marge_Inferieure + d.Bloc_Longueur, d.Marge_Inferieure);
        c = Depassement_Longueur(c);
        d.Marge_a_Vide += c;
        ecrit(b, kText8, d.Marge_a_Vide);
    }
    Calcul_Dessus();
    Trace_Vue_Active();
}

void Verif_Aile_Face() {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    d.Marge_Haute = lenient(b.box(kText18));
    d.Marge_Basse = lenient(b.box(kText26));
    Calcul_Face();
    {
        Garde g18(b, kText18), g26(b, kText26);
        double c = 0;
        for (Champ ch : {Champ::Y_Haut_Debut, Champ::Y_Haut_Fin, Champ::Y_Bas_Debut, Champ::Y_Bas_Fin})
            c = Correction(c, lenient(b, ch), d.Marge_Basse + d.Bloc_Hauteur, d.Marge_Basse);
        c = Depassement_Hauteur(c);
        d.Marge_Haute += c;
        ecrit(b, kText18, d.Marge_Haute);
    }
    Calcul_Face();
    Trace_Vue_Active();
}

void Verif_Bloc_Dessus(std::optional<double> ecart) {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    const double longueur = config().Machine_Longueur;
    const double e = ecart.value_or(d.Marge_a_Vide - d.Marge_Inferieure);
    d.Marge_a_Vide = lenient(b.box(kText8));
    d.Marge_Inferieure = lenient(b.box(kText12));
    Calcul_Dessus();
    {
        Garde g8(b, kText8);
        {
            Garde g12(b, kText12);
            double c = 0;
            if (d.Marge_Inferieure + d.Bloc_Longueur > longueur) c = longueur - (d.Marge_Inferieure + d.Bloc_Longueur);
            c = Correction(c, lenient(b, Champ::X_BA_Cote0), longueur, 0);
            d.Marge_Inferieure += c;
            ecrit(b, kText12, d.Marge_Inferieure);
            d.Marge_a_Vide = d.Marge_Inferieure + e;
            ecrit(b, kText8, d.Marge_a_Vide);
            Calcul_Dessus();
            const double c2 = Depassement_Longueur(0);
            if (b.etat() != QLatin1String("1")) {
                d.Marge_Inferieure += c2;
                ecrit(b, kText12, d.Marge_Inferieure);
            }
        }
        d.Marge_a_Vide = d.Marge_Inferieure + e;
        ecrit(b, kText8, d.Marge_a_Vide);
    }
    Calcul_Dessus();
    Trace_Vue_Active();
}

void Verif_Bloc_Face(std::optional<double> ecart) {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    const double hauteur = std::floor(config().Machine_Hauteur);
    const double e = ecart.value_or(d.Marge_Haute - d.Marge_Basse);
    d.Marge_Haute = lenient(b.box(kText18));
    d.Marge_Basse = lenient(b.box(kText26));
    Calcul_Face();
    {
        Garde g18(b, kText18);
        {
            Garde g26(b, kText26);
            double c = 0;
            if (d.Marge_Basse + d.Bloc_Hauteur > hauteur) c = hauteur - (d.Marge_Basse + d.Bloc_Hauteur);
            c = Correction(c, lenient(b, Champ::Y_Haut_Cote0), hauteur, 0);
            d.Marge_Basse += c;
            ecrit(b, kText26, d.Marge_Basse);
            d.Marge_Haute = d.Marge_Basse + e;
            ecrit(b, kText18, d.Marge_Haute);
            Calcul_Face();
            d.Marge_Basse += hauteurs(0, hauteur);
            ecrit(b, kText26, d.Marge_Basse);
        }
        d.Marge_Haute = d.Marge_Basse + e;
        ecrit(b, kText18, d.Marge_Haute);
    }
    Calcul_Face();
    Trace_Vue_Active();
}

QString Longueur_Bloc_Mini() {
    Bloc b;
    Garde garde(b, kText11);
    if (lenient(b, Champ::X_BdF_Panneau0) == 0) Calcul_Dessus();
    const double l = strict(b.form(), kText11);
    const double longueur = config().Machine_Longueur;
    if (l > longueur) {
        ecrit(b, kText11, longueur);
        return num::general(longueur);
    }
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
    double besoin = std::max({0.0, strict(b, Champ::Y_Haut_Debut), strict(b, Champ::Y_Haut_Fin),
                              strict(b, Champ::Y_Bas_Debut), strict(b, Champ::Y_Bas_Fin)}) -
                    blocDefauts().Marge_Basse;
    const double epaisseur = lenient(mainForm()[QStringLiteral("Text1")]);
    if (besoin < epaisseur) besoin = epaisseur;
    if (h < besoin) {
        ecrit(b, kText5, std::floor(besoin));
        return std::floor(besoin);
    }
    return std::floor(h);
}

void Centrer_Bloc() {
    Bloc b;
    const double marge = (strict(b.form(), QStringLiteral("Text3")) - strict(b.form(), QStringLiteral("Text4"))) / 2;
    ecrit(b, QStringLiteral("Text1"), marge);
    Verif_Bloc_Dessus();
}

void Ajustement_Auto() {
    Bloc b;
    FormModel& f = b.form();
    const Bloc_Defauts& d = blocDefauts();
    auto box = [&](const char* n) -> Control& { return b.box(QString::fromLatin1(n)); };
    auto texte = [&](const char* n, double v) { box(n).setText(num::general(v)); };
    b.setEtat(QStringLiteral("9"));

    if (std::trunc(lenient(box("Text10"))) > std::trunc(lenient(box("Text4")))) box("Text4").setText(box("Text10").text());

    // The trailing-edge wire end nearer to x = 0 comes to the block's start.
    const double bdf0 = strict(b, Champ::X_BdF_Cote0), bdfW = strict(b, Champ::X_BdF_CoteW);
    const double m = bdf0 < bdfW ? bdf0 : bdfW;
    blocDefauts().Marge_a_Vide = std::floor(lenient(box("Text12")) - m + lenient(box("Text8")));
    texte("Text8", d.Marge_a_Vide);

    for (Champ c : {Champ::X_BdF_Cote0, Champ::X_BdF_CoteW, Champ::X_BA_Cote0, Champ::X_BA_CoteW}) {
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
    double o = std::max(strict(b, Champ::X_BA_Panneau0), strict(b, Champ::X_BA_PanneauW)) -
               (d.Bloc_Longueur + lenient(box("Text12")));
    if (o > 0) texte("Text11", std::floor(o + lenient(box("Text11"))));

    // The wing's lowest point 5 mm above the block's bottom.
    const double bas = std::min(lenient(b, Champ::Y_Bas_Debut), lenient(b, Champ::Y_Bas_Fin));
    texte("Text18", std::floor(lenient(box("Text26")) - bas + lenient(box("Text18")) + 5));

    std::optional<double> v;
    if (const double y0 = strict(b, Champ::Y_Bas_Cote0); y0 < 2) v = y0;
    else if (const double yW = strict(b, Champ::Y_Bas_CoteW); yW < 2) v = yW;
    if (v) {
        // The wing rises from where it stood before the block did: the block's
        // rule carries the wing along, and the wing must not rise twice.
        const double aile = lenient(box("Text18"));
        texte("Text26", std::floor(std::fabs(*v) + lenient(box("Text26"))) + 2);
        texte("Text18", std::floor(std::fabs(*v) + aile) + 2);
    }

    o = std::max(strict(b, Champ::Y_Haut_Fin), strict(b, Champ::Y_Haut_Debut)) - (d.Bloc_Hauteur + lenient(box("Text26")));
    if (o > 0) texte("Text5", std::floor(o + lenient(box("Text5"))) + 2);

    if (strict(f, kText18) < 5) box("Text18").setText(QStringLiteral("2"));

    b.setEtat(QStringLiteral("0"));
    for (const QString& n : f.names()) f[n].setExtra(QStringLiteral("Tag"), QStringLiteral("0"));
}

} // namespace vx::bloc
