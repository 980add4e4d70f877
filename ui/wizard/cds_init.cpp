// The wizard's module routines: the filling from the main window (Init_CDS),
// the profile chooser and the profile previews.
#include "cds_form.h"
#include "app/wingfields.h"
#include "cds_model.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/windowhelpers.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_materiau.h"
#include "ui/block/bloc_model.h"
#include "ui/main/main_controller.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>
#include <exception>

namespace vx::cds {

namespace {

FormModel& m() { return form(QStringLiteral("Main")); }

// A slider takes a value as a scroll bar does: a value outside its bounds is
// an invalid property value, and the slider keeps the one it has.
void ecritBarre(Control& barre, double v) {
    // Written as a negated "inside the bounds" so that NaN, for which both comparisons are false,
    // is refused too. The throw comes before setValue, so a refused value leaves the slider
    // untouched.
    if (!(v >= barre.minimum() && v <= barre.maximum()))
        throw VxError(380, QStringLiteral("Invalid property value (F_CDS.%1 = %2)").arg(barre.name(), num::general(v)));
    barre.setValue(static_cast<int>(v));
}

// Tries the window's hook, then the primary screen, then a fixed size. Pixels are multiplied by
// kTwipsParUnite to get the unit in which the form's Left, Top, Width and Height are kept.
std::pair<int, int> ecranTwips() {
    if (crochets().ecran) return crochets().ecran();
    // The cast gives null without an application or with one that has no GUI, so the screen is not
    // asked for there. With no screen attached primaryScreen() is null and the fixed size below
    // serves.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* s = QGuiApplication::primaryScreen())
            return {s->geometry().width() * kTwipsParUnite, s->geometry().height() * kTwipsParUnite};
    }
    return {1024 * kTwipsParUnite, 768 * kTwipsParUnite};
}

// One copy of Init_CDS. The first rows assume that the main window's values
// fit the wizard's fields; a copy that fails there is shown with the field
// it failed on and the filling goes on. From row 22 on a failure is skipped
// silently.
void ligne(int rang, const char* champ, const std::function<void()>& copie) {
    // A failure is stopped here so that the rows after it still run. VxError has its own branch
    // because it carries a number for the message. An error in row 21 is shown, one in row 22 is
    // not.
    try {
        copie();
    } catch (const VxError& e) {
        if (rang < 22)
            dialogs().message(QStringLiteral("Erreur %1 : %2\n(F_CDS.%3)").arg(e.number()).arg(e.text(), QString::fromLatin1(champ)),
                              QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    } catch (const std::exception& e) {
        if (rang < 22)
            dialogs().message(QString::fromUtf8(e.what()) + QStringLiteral("\n(F_CDS.") + QString::fromLatin1(champ) + u')',
                              QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
    }
}

} // namespace

// Runs as numbered rows, so a bad value costs one field and not the whole filling. Some rows rely
// on earlier ones: a slider's bounds come before its value, the material list before its index,
// I_MARGE_H before Text1.
void Init_CDS() {
    FormModel& f = cdsForm();
    FormModel& main = m();
    // The explicit Control& matters: a plain auto return would drop the reference, and the rows
    // below have to write into the model itself.
    auto c = [&f](const char* n) -> Control& { return f[QString::fromLatin1(n)]; };
    auto mt = [&main](const char* n) { return main[QString::fromLatin1(n)].text(); };
    auto texte = [&](int rang, const char* champ, const char* source) {
        ligne(rang, champ, [&] { c(champ).setText(mt(source)); });
    };
    auto nombre = [](double v) { return num::general(v); };

    // Keeps the guarded handlers quiet during the copies. Without it the first fields would run
    // their handlers while the later ones still hold old values.
    f.filling = true;
    c("Command6").setEnabled(true);
    c("sstab1").setValue(0);
    Control& forme = c("Form");
    forme.setExtra(QStringLiteral("Height"), kHauteurInit);
    forme.setExtra(QStringLiteral("Width"), kLargeurInit);
    // Half of the room left over goes on either side. On a screen smaller than the form, Left or
    // Top comes out negative.
    const auto [largeur, hauteur] = ecranTwips();
    forme.setExtra(QStringLiteral("Left"), (largeur - kLargeurInit) / 2);
    forme.setExtra(QStringLiteral("Top"), (hauteur - kHauteurInit) / 2);

    // Decides whether rows 4 and 9 copy the two spar boxes. Rows 35 and 36 copy the same boxes
    // without this condition, so the final state is the main window's either way. Check2 feeds the
    // extrados, Check1 the Intrados.
    const bool decoupes = main[QStringLiteral("Togglebutton3")].value() == 1;
    texte(1, "env", "Text17");
    texte(2, "corde_empl", "Text2");
    texte(3, "ep_empl", "Text1");
    ligne(4, "i_Longeron_extrados", [&] {
        if (decoupes) c("i_Longeron_extrados").setValue(main[QStringLiteral("Check2")].value());
    });
    texte(5, "peau_empl", "Text22");
    ligne(6, "profil_empl", [&] { c("profil_empl").setText(main.control(QStringLiteral("Text5"), 0).text()); });
    texte(7, "corde_saum", "Text3");
    texte(8, "ep_saum", "Text4");
    ligne(9, "i_Longeron_Intrados", [&] {
        if (decoupes) c("i_Longeron_Intrados").setValue(main[QStringLiteral("Check1")].value());
    });
    texte(10, "peau_saum", "Text28");
    ligne(11, "profil_saum", [&] { c("profil_saum").setText(main.control(QStringLiteral("Text5"), 1).text()); });
    texte(12, "I_Vrillage", "Text15");
    texte(13, "I_Diedre", "Text27");
    ligne(14, "I_Table", [&] { c("I_Table").setText(config().Table_Courante); });
    // The maximum is set before row 16, since ecritBarre tests the value against the bounds in
    // force. The minimum stays as it is.
    ligne(15, "i_chauffe", [&] {
        Control& s = c("i_chauffe");
        s.setRange(s.minimum(), 100);
    });
    // The text is rounded to the even neighbour on a tie before the bounds are tested: "62.5"
    // gives 62, "63.5" gives 64, and "100.4" gives 100 and is accepted, while "101" is refused.
    // Text that is no number raises a type mismatch.
    ligne(16, "i_chauffe", [&] {
        const QString t = mt("Indice");
        const std::optional<double> v = num::system(t);
        if (!v) throw VxError(err::TypeMismatch, QStringLiteral("Type mismatch: Main.Indice = \"%1\"").arg(t));
        ecritBarre(c("i_chauffe"), static_cast<double>(num::roundHalfEvenInt(*v)));
    });
    // Takes the text as it stands, so it can read 62.5 while the slider is at 62.
    texte(17, "Indice(1)", "Indice");
    ligne(18, "I_Vitesse", [&] {
        Control& s = c("I_Vitesse");
        s.setRange(s.minimum(), main[QStringLiteral("HScroll1")].maximum());
    });
    ligne(19, "I_Vitesse", [&] { ecritBarre(c("I_Vitesse"), main[QStringLiteral("HScroll1")].value()); });
    texte(20, "Indice(0)", "Indice1");
    ligne(21, "I_Matiere", [] { bloc::Charge_Combo_Materiaux(); });
    ligne(22, "I_Matiere", [&] {
        Control& liste = c("I_Matiere");
        const int i = g().Index_Materiau;
        // -1 means no selection and is accepted. With five materials the valid indexes run from -1
        // to 4; an index of 5 throws, and since this is row 22 the list silently keeps its
        // selection.
        if (i < -1 || i >= liste.items().size())
            throw VxError(380, QStringLiteral("Invalid property value (F_CDS.I_Matiere = %1)").arg(i));
        liste.setListIndex(i);
    });
    const Bloc_Defauts& b = blocDefauts();
    ligne(23, "I_Largeur_Bloc", [&] { c("I_Largeur_Bloc").setText(nombre(b.Bloc_Largeur)); });
    ligne(24, "I_Longueur_Bloc", [&] { c("I_Longueur_Bloc").setText(nombre(b.Bloc_Longueur)); });
    ligne(25, "I_Hauteur_Bloc", [&] { c("I_Hauteur_Bloc").setText(nombre(b.Bloc_Hauteur)); });
    ligne(26, "I_Marge", [&] { c("I_Marge").setText(nombre(b.Marge_Gauche)); });
    ligne(27, "I_POS_L", [&] { c("I_POS_L").setText(nombre(b.Marge_Inferieure)); });
    ligne(28, "I_MARGE_L", [&] { c("I_MARGE_L").setText(nombre(b.Marge_a_Vide)); });
    ligne(29, "I_POS_H", [&] { c("I_POS_H").setText(nombre(b.Marge_Basse)); });
    ligne(30, "I_MARGE_H", [&] { c("I_MARGE_H").setText(nombre(b.Marge_Haute)); });
    // Reads the wizard's own field and not the shared values, so it has to follow row 30.
    ligne(31, "Text1", [&] { c("Text1").setText(c("I_MARGE_H").text()); });
    ligne(32, "UserControl11", [&] { c("UserControl11").setText(nombre(b.Marge_a_Vide)); });
    ligne(33, "i_align", [&] { c("i_align").setListIndex(main[QStringLiteral("Combo1")].listIndex()); });
    texte(34, "i_Fleche", "zFleche");
    ligne(35, "i_Longeron_extrados", [&] { c("i_Longeron_extrados").setValue(main[QStringLiteral("Check2")].value()); });
    ligne(36, "i_Longeron_Intrados", [&] { c("i_Longeron_Intrados").setValue(main[QStringLiteral("Check1")].value()); });
    ligne(37, "I_Saignee", [&] { c("I_Saignee").setValue(main[QStringLiteral("Option1")].value()); });
    // The flag is cleared outright and not put back to an earlier value, so a caller that had set
    // it finds it off on return.
    f.filling = false;
}

// The cut toggle is read before the loading and put back after the refreshes, so the user's choice
// survives whatever they do to it.
void Ouvrir_Profil_CDS(int side) {
    FormModel& main = m();
    Globals& G = g();
    Control& decoupes = main[QStringLiteral("Togglebutton3")];
    const int avant = decoupes.value();
    QWidget* proprietaire = crochets().fenetre ? crochets().fenetre() : nullptr;
    const QString chemin =
        Dialogue_Fichier(QStringLiteral("*.dat"),
                         Texte_Langue(QStringLiteral("Dialogues"), QStringLiteral("Fichiers_Profils"), QStringLiteral("Fichiers Profils")),
                         0, proprietaire)
            .trimmed();
    // A cancelled dialog or a blank path ends here, before the globals or the main window are
    // touched.
    if (chemin.isEmpty()) return;
    // The path goes into the globals first, because Charge_Profil is given a side and a chart but
    // no path. Side 1 loads the root, whatever else the tip as profile 2.
    if (side == 1) {
        G.Fichier_Emplanture = chemin;
        vx::Charge_Profil(1, rootChart());
    } else {
        G.Fichier_Saumon = chemin;
        vx::Charge_Profil(2, tipChart());
    }
    // Command4 and the black background of the two name boxes need both profiles on show. With one
    // missing the boxes get an invalid QColor, which stands for no colour of their own.
    const bool deux = rootChart().isVisible() && tipChart().isVisible();
    main[QStringLiteral("Command4")].setEnabled(deux);
    for (int i = 0; i < 2; ++i)
        main.control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), deux ? QColor(Qt::black) : QColor());
    for (const char* n : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        main[QString::fromLatin1(n)].setEnabled(true);
    Maj_Affichage_Profils();
    Maj_Mode_Aile_Couple();
    decoupes.setValue(avant);
    // Called after the toggle has its old value again; without a main controller this step is
    // skipped. The previews come last so that they copy the charts as the refreshes left them.
    if (auto* controleur = mainwin::MainController::instance()) controleur->ToggleButton2_Click();
    Copie_Profils_CDS();
}

// Works on a copy, so the main window's table keeps its own Y values. Rows and columns count from
// 1. A Y of 0.5 becomes 0.9, and a cell that is no number becomes empty instead of 0. A table with
// fewer than two columns comes back unchanged.
PointTable copieApercu(const PointTable& source) {
    PointTable copie = source;
    if (copie.columnCount() < 2) return copie;
    for (int r = 1; r <= copie.rowCount(); ++r) {
        if (const std::optional<double> y = num::system(copie.at(r, 2)))
            copie.setNumber(r, 2, *y * 1.8);
        else
            copie.set(r, 2, QString());
    }
    return copie;
}

// Starts from the main charts at each call, not from the previews, so repeated calls do not
// multiply by 1.8 again.
void Copie_Profils_CDS() {
    apercuEmplanture().setChartData(copieApercu(rootChart().chartData()));
    apercuSaumon().setChartData(copieApercu(tipChart().chartData()));
}

} // namespace vx::cds
