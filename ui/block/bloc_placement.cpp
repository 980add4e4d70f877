/*
 * Turns the texts of the block form and the main window into placement fields, and accepts or
 * refuses a new dihedral. The two Calcul routines gather their inputs in a struct, run the
 * geometry and only then write, so an input that fails leaves the old fields whole.
 * Applique_Diedre tests the heights it reads back from the hidden boxes, so Calcul_Face has to run
 * before its tests. Redraws go out through a hook, which keeps charts out of these routines.
 * Copie_Activation fills the boxes from the module values, and Suit_Module carries edits the other
 * way.
 */
#include "bloc_placement.h"

#include "bloc_model.h"
#include "placement.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <cmath>
#include <exception>
#include <utility>

namespace vx::bloc {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

// Pi comes from the Lib_Bits object when there is one and its answer parses as a number; otherwise
// 4 * atan(1) is used.
double nombrePi() {
    if (IBits* bits = g().Lib_Bits) {
        bool ok = false;
        const double pi = bits->NombrePi().toDouble(&ok);
        if (ok) return pi;
    }
    return 4 * std::atan(1.0);
}

// The field holds text, so later steps work with the value as the general number text gives it,
// not with the double computed here.
void ecrit(Bloc& b, Champ c, double v) { b.champ(c).setText(num::general(v)); }

std::function<void()>& traceHook() {
    static std::function<void()> hook;
    return hook;
}

// Text17 is the dihedral on the block form but the span on the main window, so this name is meant
// for the block form's boxes.
const QString kText17 = QStringLiteral("Text17");

// The fields each view writes, in the order it writes them.
const std::pair<Champ, double Dessus::*> kSortiesDessus[] = {
    {Champ::X_BA_Cote0, &Dessus::X_BA_Cote0},         {Champ::X_BA_CoteW, &Dessus::X_BA_CoteW},
    {Champ::X_BdF_Cote0, &Dessus::X_BdF_Cote0},       {Champ::X_BdF_CoteW, &Dessus::X_BdF_CoteW},
    {Champ::X_BdF_Panneau0, &Dessus::X_BdF_Panneau0}, {Champ::X_BdF_PanneauW, &Dessus::X_BdF_PanneauW},
    {Champ::X_BA_Panneau0, &Dessus::X_BA_Panneau0},   {Champ::X_BA_PanneauW, &Dessus::X_BA_PanneauW},
};
const std::pair<Champ, double Face::*> kSortiesFace[] = {
    {Champ::Y_Bas_Debut, &Face::Y_Bas_Debut},   {Champ::Y_Bas_Fin, &Face::Y_Bas_Fin},
    {Champ::Y_Fin_Entier, &Face::Y_Fin_Entier}, {Champ::Y_Haut_Fin, &Face::Y_Haut_Fin},
    {Champ::Y_Haut_Debut, &Face::Y_Haut_Debut}, {Champ::Y_Bas_Cote0, &Face::Y_Bas_Cote0},
    {Champ::Y_Bas_CoteW, &Face::Y_Bas_CoteW},   {Champ::Y_Haut_Cote0, &Face::Y_Haut_Cote0},
    {Champ::Y_Haut_CoteW, &Face::Y_Haut_CoteW},
};

// The bottom and top heights at both side planes, read strictly.
struct Cotes {
    // The callers unpack this struct by position, so a change in the order of these members would
    // swap heights without a compile error.
    double bas0, basW, haut0, hautW;
};
Cotes cotes(Bloc& b) {
    Cotes k{};
    k.bas0 = strict(b, Champ::Y_Bas_Cote0);
    k.basW = strict(b, Champ::Y_Bas_CoteW);
    k.haut0 = strict(b, Champ::Y_Haut_Cote0);
    k.hautW = strict(b, Champ::Y_Haut_CoteW);
    return k;
}

// The dihedral's test against block and machine, on the fields Calcul_Face
// has just written.
bool diedreAdmis(Bloc& b) {
    const Bloc_Defauts& d = blocDefauts();
    const double hauteurMachine = config().Machine_Hauteur;
    // The bottom heights are compared by their whole part, since a comma ends the lenient reading:
    // with a lower margin of 5, "5,9" reads 5 and passes, while "4,9" reads 4 and is refused.
    const double basDebut = lenient(b, Champ::Y_Bas_Debut);
    const double basFin = lenient(b, Champ::Y_Bas_Fin);
    const double hautDebut = strict(b, Champ::Y_Haut_Debut);
    const double hautFin = strict(b, Champ::Y_Haut_Fin);
    const double epaisseur = strict(mainForm(), QStringLiteral("Text1"));
    // With a lower margin of 10, a block 100 high and a root 30 thick, the ceiling is 10 + 100 -
    // 15 = 95. A wing top at exactly 95 still passes.
    const double plafond = d.Marge_Basse + d.Bloc_Hauteur - epaisseur / 2;
    const auto [bas0, basW, haut0, hautW] = cotes(b);
    if (basDebut < d.Marge_Basse || basFin < d.Marge_Basse) return false;
    if (plafond < hautFin || plafond < hautDebut) return false;
    // A bottom height of "-0,5" reads as 0 here and gets through; the strict readings in
    // hauteursDansMachine then refuse it.
    if (lenient(b, Champ::Y_Bas_Cote0) < 0 || haut0 < 0 || lenient(b, Champ::Y_Bas_CoteW) < 0 || hautW < 0)
        return false;
    return bas0 <= hauteurMachine && haut0 <= hauteurMachine && basW <= hauteurMachine && hautW <= hauteurMachine;
}

// The last range test of the side-plane heights.
bool hauteursDansMachine(Bloc& b) {
    const double h = config().Machine_Hauteur;
    const auto [bas0, basW, haut0, hautW] = cotes(b);
    if (haut0 < 0 || hautW < 0 || bas0 < 0 || basW < 0) return false;
    for (double v : {basW - haut0, bas0 - hautW, haut0, hautW, bas0, basW})
        if (std::fabs(v) > h) return false;
    return true;
}

// The dihedral in the box is the one in force: Diedre_Precedent with one
// decimal and the main window's copy.
void retient(Bloc& b) {
    // The two copies can differ: for "2,34" the main window keeps the full text and
    // Diedre_Precedent one decimal, so a later refusal puts the shorter value back in the box.
    b.champ(Champ::Diedre_Precedent).setText(num::fixed(strict(b.form(), kText17), 1));
    mainForm()[QStringLiteral("Text27")].setText(b.box(kText17).text());
}

} // namespace

int Calcul_Dessus() {
    Bloc b;
    FormModel& m = mainForm();
    const Bloc_Defauts& d = blocDefauts();
    EntreesDessus e;
    e.fleche = lenient(b.box(QStringLiteral("zFleche")));
    e.cordeSaumon = lenient(m[QStringLiteral("Text3")]);
    e.cordeEmplanture = lenient(m[QStringLiteral("Text2")]);
    e.envergure = strict(m, QStringLiteral("Text17"));
    e.Marge_Gauche = d.Marge_Gauche;
    e.Bloc_Largeur = d.Bloc_Largeur;
    e.Marge_a_Vide = d.Marge_a_Vide;
    e.largeurMachine = strict(b.form(), QStringLiteral("Text3"));
    e.gauche = b.aileGauche();
    // Keep every strict reading and the calculation above the first write; a throw up to this
    // point leaves the module value and the fields as they were.
    const Dessus x = calculDessus(e);

    g().Fleche_Aile = e.fleche;
    for (const auto& [c, v] : kSortiesDessus) ecrit(b, c, x.*v);
    b.champ(Champ::Etat_Placement).setText(QStringLiteral("1"));
    return 1;
}

int Calcul_Face() {
    Bloc b;
    FormModel& m = mainForm();
    FormModel& f = b.form();
    EntreesFace e;
    e.angle = angleDiedre(strict(f, kText17), nombrePi());
    e.Marge_Gauche = strict(f, QStringLiteral("Text1"));
    e.Bloc_Largeur = strict(f, QStringLiteral("Text4"));
    e.envergure = strict(m, QStringLiteral("Text17"));
    e.Marge_Haute = blocDefauts().Marge_Haute;
    e.gauche = b.aileGauche();
    // The start of the panel (zA) is the root on a right wing and the tip on a left wing, so the
    // two thicknesses change places with the side.
    if (!e.gauche) {
        e.epaisseurFin = strict(f, QStringLiteral("Text9"));
        e.epaisseurDebut = strict(m, QStringLiteral("Text1"));
    } else {
        e.epaisseurFin = strict(f, QStringLiteral("Text7"));
        e.epaisseurDebut = strict(m, QStringLiteral("Text4"));
    }
    e.largeurMachine = strict(f, QStringLiteral("Text3"));
    const Face y = calculFace(e);

    for (const auto& [c, v] : kSortiesFace) ecrit(b, c, y.*v);
    b.champ(Champ::Etat_Placement).setText(QStringLiteral("1"));
    return 1;
}

void Applique_Diedre() {
    Bloc b;
    if (b.etat() == QLatin1String("1")) return;
    bool admis = false;
    {
        // The guard covers the computation and the tests, and is released even when a strict
        // reading throws.
        Garde garde(b, kText17);
        Calcul_Face();
        admis = diedreAdmis(b);
    }
    if (admis && !hauteursDansMachine(b)) admis = false;
    if (admis) {
        retient(b);
    } else {
        // Back to the last accepted dihedral, and everything that follows
        // from it: the front view, its one-decimal text, the main window's copy.
        ecritGardee(b, kText17, b.texte(Champ::Diedre_Precedent));
        {
            // The fields still hold the heights of the refused dihedral, so the front view is
            // computed again before anything is retained or drawn.
            Garde garde(b, kText17);
            Calcul_Face();
        }
        retient(b);
    }
    g().Diedre_Aile = strict(b.form(), kText17);
    // The redraw comes last because the views read the fields and the dihedral box, which are
    // settled only now.
    Trace_Vue_Active();
}

void Trace_Vue_Active() {
    if (const auto& hook = traceHook()) hook();
}

void setTraceVueActive(std::function<void()> hook) { traceHook() = std::move(hook); }

void Copie_Activation() {
    Bloc b;
    FormModel& m = mainForm();
    const Config_Machine& c = config();
    const Bloc_Defauts& d = blocDefauts();
    // Each step has its own try block, so one unreadable text costs one box and the following
    // steps still run.
    auto etape = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception&) {
        }
    };
    auto copie = [&](const char* bloc, const char* main) {
        etape([&] { b.box(QString::fromLatin1(bloc)).setText(m[QString::fromLatin1(main)].text()); });
    };
    auto nombre = [&](const char* bloc, double v) {
        etape([&] { b.box(QString::fromLatin1(bloc)).setText(num::general(v)); });
    };
    // The strict reading happens before the write, so a text that is not a number leaves the block
    // form's box unchanged; copie would pass such a text on as it is.
    auto reformate = [&](const char* bloc, const char* main) {
        etape([&] { b.box(QString::fromLatin1(bloc)).setText(num::general(strict(m, QString::fromLatin1(main)))); });
    };

    etape([&] {
        Control& offset = b.box(QStringLiteral("Text12"));
        // A machine 1200 long and a block 900 long let the block start at 300 at most; the minimum
        // is kept.
        offset.setRange(offset.minimum(), c.Machine_Longueur - d.Bloc_Longueur);
    });
    copie("Text7", "Text1");
    copie("Text9", "Text4");
    etape([&] {
        const QString largeur = num::general(c.Machine_Largeur);
        // The test looks at the leading number of the text, so a width below 1, such as 0.5, also
        // gives "1000".
        b.box(QStringLiteral("Text3")).setText(num::leading(largeur) == 0 ? QStringLiteral("1000") : largeur);
    });
    copie("Text10", "Text17");
    etape([&] { b.box(QStringLiteral("Combo1")).setListIndex(m[QStringLiteral("Combo1")].listIndex()); });
    nombre("Text11", d.Bloc_Longueur);
    nombre("Text4", d.Bloc_Largeur);
    reformate("Text6", "Text15");
    copie("zFleche", "zFleche");
    reformate("Text17", "Text27");
    nombre("Text1", d.Marge_Gauche);
    nombre("Text18", d.Marge_Haute);
    nombre("Text26", d.Marge_Basse);
    nombre("Text8", d.Marge_a_Vide);
    nombre("Text12", d.Marge_Inferieure);
    // Any Cote_Aile other than 0 selects the right wing.
    etape([&] { b.setCote(g().Cote_Aile == 0 ? 0 : 1); });
    nombre("Text5", d.Bloc_Hauteur);
}

void Suit_Module(const QString& controlName) {
    Bloc b;
    Bloc_Defauts& d = blocDefauts();
    const QString name = controlName.toLower();
    const Control& box = b.box(controlName);
    auto is = [&](const char* n) { return name == QLatin1String(n); };
    // An emptied margin or sweep box sets its module value to 0, because the lenient reading finds
    // no number. The block sizes and the dihedral are read strictly: a bad text throws before the
    // assignment and the old value stays.
    if (is("text1")) d.Marge_Gauche = lenient(box);
    else if (is("text12")) d.Marge_Inferieure = lenient(box);
    else if (is("text8")) d.Marge_a_Vide = lenient(box);
    else if (is("text26")) d.Marge_Basse = lenient(box);
    else if (is("text18")) d.Marge_Haute = lenient(box);
    else if (is("text4")) d.Bloc_Largeur = strict(b.form(), controlName);
    else if (is("text11")) d.Bloc_Longueur = strict(b.form(), controlName);
    else if (is("text5")) d.Bloc_Hauteur = strict(b.form(), controlName);
    else if (is("zfleche")) g().Fleche_Aile = lenient(box);
    else if (is("text17")) g().Diedre_Aile = strict(b.form(), controlName);
}

} // namespace vx::bloc
