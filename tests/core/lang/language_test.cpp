/*
 * Checks how texts from the language files reach the form models. The tests write small .LNG files
 * where they need them, fill some controls, run a translation and compare what the controls then
 * hold. Single keys go through Lit_Chaine_Langue, and whole forms through Traduire_Form, which
 * reads the file named in g().Fichier_Langue. Lists, tabs, grid headers and chart titles go
 * through Traduire_Specifique, which is given the language as an argument. Forms are looked up by
 * name in shared state, so the fixture's reset around each test keeps one test's controls out of
 * the next.
 */
#include "core/language.h"
#include "core/language_forms.h"
#include "langfixture.h"

namespace {

class Language : public LangFixture {};

// g().Langue picks the file at each call: "0" is FRANCAIS.LNG, "1" ANGLAIS.LNG, "2" ESPAGNOL.LNG.
// A missing key, file or language comes back as "0", while a key present without a value comes
// back empty, so a caller can tell the two apart.
TEST_F(Language, LitChaineLangueReadsTheCurrentLanguage) {
    // R holds a backslash and an "r" as two characters. This reader must not turn them into a
    // carriage return; that is done only when a form is translated.
    writeLang(QStringLiteral("FRANCAIS.LNG"), {QStringLiteral("[BLOC]"), QStringLiteral("C1=Chauffe fixe"), QStringLiteral("C3="),
                                               QStringLiteral("R=a\\rb")});
    // Section and key are in small letters here but asked for as "Bloc" and "C1" below, so the
    // lookup has to ignore case in both.
    writeLang(QStringLiteral("ANGLAIS.LNG"), {QStringLiteral("[bloc]"), QStringLiteral("c1=Fixed heat")});
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("Chauffe fixe"));
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C2")), QStringLiteral("0"));
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C3")), QString());
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("R")), QStringLiteral("a\\rb"));   // as it stands
    vx::g().Langue = QStringLiteral("1");
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("Bloc"), QStringLiteral("C1")), QStringLiteral("Fixed heat"));
    vx::g().Langue = QStringLiteral("2");   // no file
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("0"));
    vx::g().Langue = QStringLiteral("7");
    EXPECT_EQ(vx::Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")), QStringLiteral("0"));
}

} // namespace

namespace {

// A form "TEST" filled with designed texts, and an English file in which each key probes one rule
// of Traduire_Form. A test has to put the path in g().Fichier_Langue itself before the file is
// used.
class Translation : public LangFixture {
protected:
    void SetUp() override {
        // Has to come first: it makes the Lang folder that writeLang writes into, and it resets
        // the forms, which would wipe the controls if done after filling them.
        LangFixture::SetUp();
        // A key is the control's name, the property and, for a control array, the index last:
        // "Command4_Caption_1" belongs to "Command4(1)". A bare "Caption" is the form's own.
        // "Command4_Caption" without an index must reach no element of the array.
        file = writeLang(QStringLiteral("ANGLAIS.LNG"), {
            QStringLiteral("[TEST]"),
            QStringLiteral("Caption=Test form"),
            QStringLiteral("Label1_Caption=Root chord"),
            QStringLiteral("Label1_ToolTipText=Chord at the root\\rin mm"),
            QStringLiteral("Command4_Caption_0=&Go"),
            QStringLiteral("Command4_Caption_1=&Stop"),
            QStringLiteral("Command4_Caption=not for arrays"),
            QStringLiteral("IM_Fichier_Caption=&File"),
            QStringLiteral("Text9_Text=Overwritten"),
            QStringLiteral("Label2_Caption=Never shown"),
            QStringLiteral("Label3_Caption="),
            QStringLiteral("Label4_Caption=") + QString(130, u'y'),
            QStringLiteral("Label5_Caption=a\\\\rb\\fc"),
        });
        vx::FormModel& f = form();
        f.setCaption(QStringLiteral("Formulaire"));
        f[QStringLiteral("Label1")].setCaption(QStringLiteral("Corde emplanture"));
        f[QStringLiteral("Label1")].setToolTip(QStringLiteral("Corde"));
        f[QStringLiteral("Command4(0)")].setCaption(QStringLiteral("&GO"));
        f[QStringLiteral("Command4(1)")].setCaption(QStringLiteral("&STOP"));
        f[QStringLiteral("Command4(2)")].setCaption(QStringLiteral("&PAUSE"));
        f[QStringLiteral("IM_Fichier")].setCaption(QStringLiteral("&Fichiers"));
        f[QStringLiteral("Text9")].setText(QStringLiteral("12"));
        // Naming a control is enough to create it, so Label2 exists with an empty caption.
        f[QStringLiteral("Label2")];                       // designed without caption
        f[QStringLiteral("Label3")].setCaption(QStringLiteral("Garde"));
        f[QStringLiteral("Label4")].setCaption(QStringLiteral("Long"));
        f[QStringLiteral("Label5")].setCaption(QStringLiteral("Echappe"));
    }
    vx::FormModel& form() { return vx::form(QStringLiteral("TEST")); }
    QString file;
};

// ANGLAIS.LNG is already in Lang here, but the fixture has emptied Fichier_Langue, and an empty
// path must leave the designed texts alone.
TEST_F(Translation, NothingBeforeALanguageFileIsChosen) {
    vx::Traduire_Form(form());
    EXPECT_EQ(form().caption(), QStringLiteral("Formulaire"));
    EXPECT_EQ(form()[QStringLiteral("Label1")].caption(), QStringLiteral("Corde emplanture"));
}

TEST_F(Translation, TranslatesByControlName) {
    vx::g().Fichier_Langue = file;
    int captionSignals = 0;
    // Connected after the designed captions are set, so that only the translation counts: "&STOP"
    // becoming "&Stop" must be announced exactly once.
    QObject::connect(&form()[QStringLiteral("Command4(1)")], &vx::Control::propertiesChanged, [&] { ++captionSignals; });
    vx::Traduire_Form(form());
    vx::FormModel& f = form();
    EXPECT_EQ(f.caption(), QStringLiteral("Test form"));
    EXPECT_EQ(f[QStringLiteral("Label1")].caption(), QStringLiteral("Root chord"));
    EXPECT_EQ(f[QStringLiteral("Label1")].toolTip(), QStringLiteral("Chord at the root\rin mm"));
    EXPECT_EQ(f[QStringLiteral("Command4(0)")].caption(), QStringLiteral("&Go"));
    EXPECT_EQ(f[QStringLiteral("Command4(1)")].caption(), QStringLiteral("&Stop"));
    EXPECT_EQ(captionSignals, 1);                                           // the window follows the model
    EXPECT_EQ(f[QStringLiteral("Command4(2)")].caption(), QStringLiteral("&PAUSE"));   // no key: designed text
    EXPECT_EQ(f[QStringLiteral("IM_Fichier")].caption(), QStringLiteral("&File"));    // menu entries too
    // Text values are translated like captions, so a "_Text" key replaces the field's content,
    // here "12". For that reason the shipped files are tested to hold no such key.
    EXPECT_EQ(f[QStringLiteral("Text9")].text(), QStringLiteral("Overwritten"));
    // The file does have a Label2_Caption, but a control designed without a caption must not gain
    // one.
    EXPECT_EQ(f[QStringLiteral("Label2")].caption(), QString());            // empty stays empty
    EXPECT_EQ(f[QStringLiteral("Label3")].caption(), QStringLiteral("Garde"));        // empty value changes nothing
    // The file holds 130 characters; values are cut to 127.
    EXPECT_EQ(f[QStringLiteral("Label4")].caption(), QString(127, u'y'));
    // The file's text is a, two backslashes, r, b, backslash, f, c. Replacing "\r" first uses up
    // the second backslash and leaves the first, giving a, backslash, CR, b, LF, c. Were the
    // double backslash reduced first, the remaining "\r" would become a CR and the backslash would
    // be lost.
    EXPECT_EQ(f[QStringLiteral("Label5")].caption(), QStringLiteral("a\\\rb\nc"));   // "\r" first, then "\f", then "\\"
}

// On disk the file is Lang/ANGLAIS.LNG. Where names are case-sensitive and a backslash is no
// separator, this path opens only if both are resolved first.
TEST_F(Translation, FilePathSpelledWithBackslashesAndOtherCapitals) {
    vx::g().Fichier_Langue = tmp.path() + QStringLiteral("\\lang\\Anglais.lng");
    vx::Traduire_Form(form());
    EXPECT_EQ(form().caption(), QStringLiteral("Test form"));
}

} // namespace

namespace {

class Specific : public LangFixture {};

TEST_F(Specific, MainWindowListsAndTabsKeepTheirSelections) {
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    vx::Control& combo1 = m[QStringLiteral("Combo1")];
    vx::Control& combo3 = m[QStringLiteral("Combo3")];
    vx::Control& combo4 = m[QStringLiteral("Combo4")];
    // Combo4 starts with four entries, but its translated list has three, so position 2 survives
    // the rebuild and position 3, tried further down, does not.
    combo1.setItems({"Bord de Fuite", "Trapèze", "Bord Attaque", "Utilisateur"});
    combo3.setItems({"Vertical", "Mortaise", "Circulaire"});
    combo4.setItems({"Cercle", "Rectangle", "Losange", "Autre"});
    combo1.setListIndex(2);
    combo3.setListIndex(1);
    combo4.setListIndex(2);
    QStringList handled;   // list change handling that runs outside the form's filling
    // Connected after the starting selections are made, so these are not recorded. Changes
    // signalled while m.filling is set are skipped too, as the form's own handling would skip
    // them.
    for (vx::Control* c : {&combo1, &combo3, &combo4})
        QObject::connect(c, &vx::Control::valueChanged, [&, c](int v) {
            if (!m.filling) handled << c->name() + u'=' + QString::number(v);
        });

    vx::g().Langue = QStringLiteral("1");
    vx::Traduire_Specifique(m, QStringLiteral("1"));
    EXPECT_EQ(combo3.items(), (QStringList{"Vertical", "Rectangle", "Circular"}));
    EXPECT_EQ(combo4.items(), (QStringList{"Circle", "Rectangle", "Diamond"}));
    EXPECT_EQ(combo1.items(), (QStringList{"Trailing edge", "Trapezoid", "Leading edge", "User"}));
    EXPECT_EQ(combo3.listIndex(), 1);
    EXPECT_EQ(combo4.listIndex(), 2);
    EXPECT_EQ(combo1.listIndex(), 2);
    // One entry per list: emptying and refilling must stay hidden behind m.filling, while putting
    // the selection back must be seen, even though the position is the same as before. The order
    // is that in which the lists are restored.
    EXPECT_EQ(handled, (QStringList{"Combo3=1", "Combo4=2", "Combo1=2"}));
    EXPECT_EQ(m[QStringLiteral("sstab1")].items(), (QStringList{"Ext. Spars", "I. Spars", "Contour", "Alignment"}));
    EXPECT_FALSE(m.filling);

    // A position the rebuilt list no longer has leaves no selection.
    combo4.setListIndex(-1);
    combo4.setItems({"Cercle", "Rectangle", "Losange", "Autre"});
    // Position 3 is valid in this list of four, but the rebuilt one ends at 2.
    combo4.setListIndex(3);
    vx::g().Langue = QStringLiteral("0");
    vx::Traduire_Specifique(m, QStringLiteral("0"));
    EXPECT_EQ(combo4.items(), (QStringList{"Cercle", "Rectangle", "Losange"}));
    EXPECT_EQ(combo4.listIndex(), -1);
    EXPECT_EQ(combo3.items(), (QStringList{"Vertical", "Mortaise", "Circulaire"}));
    EXPECT_EQ(combo1.items(), (QStringList{"Bord de fuite", "Trapèze", "Bord d'attaque", "Utilisateur"}));
    EXPECT_EQ(vx::lang::tabCaption(m[QStringLiteral("sstab1")], 1), QStringLiteral("Saignée"));
}

// For a language without built-in texts the two kinds differ: the lists are cleared and not
// refilled, which also drops the selection, while tab captions are left as they were.
TEST_F(Specific, OtherLanguageKeepsTabsAndEmptiesTheLists) {
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    vx::lang::setTabCaption(m[QStringLiteral("sstab1")], 0, QStringLiteral("Longerons"));
    m[QStringLiteral("Combo3")].setItems({"Vertical", "Mortaise", "Circulaire"});
    m[QStringLiteral("Combo3")].setListIndex(0);
    vx::g().Langue = QStringLiteral("5");
    vx::Traduire_Specifique(m, QStringLiteral("5"));
    EXPECT_TRUE(m[QStringLiteral("Combo3")].items().isEmpty());
    EXPECT_TRUE(m[QStringLiteral("Combo1")].items().isEmpty());
    EXPECT_EQ(m[QStringLiteral("Combo3")].listIndex(), -1);
    EXPECT_EQ(m[QStringLiteral("sstab1")].items(), QStringList{QStringLiteral("Longerons")});
}

// No language file is written and g().Langue stays "0", so the Spanish headers can only follow
// from the argument. The blanks around the texts are part of the expected values.
TEST_F(Specific, GridHeaders) {
    vx::FormModel& mat = vx::form(QStringLiteral("MATERIAUX"));
    vx::Control& grille = mat[QStringLiteral("Grille")];
    // A leftover in the corner cell, which the translation must empty.
    vx::lang::setGridCell(grille, 0, 0, QStringLiteral("#"));
    vx::lang::setGridCell(grille, 3, 2, QStringLiteral("Balsa"));
    vx::Traduire_Specifique(mat, QStringLiteral("2"));
    EXPECT_EQ(vx::lang::gridCell(grille, 0, 0), QString());
    EXPECT_EQ(vx::lang::gridCell(grille, 0, 3), QStringLiteral(" Veloc. Min      "));
    EXPECT_EQ(vx::lang::gridCell(grille, 0, 6), QStringLiteral("Espesor      "));
    EXPECT_EQ(vx::lang::gridCell(grille, 3, 2), QStringLiteral("Balsa"));
    // Row and Col follow writes, not reads: the cell at 3, 2 was read just before, yet Row is
    // still 0.
    EXPECT_EQ(grille.extra(QStringLiteral("Row")).toInt(), 0);
    EXPECT_EQ(grille.extra(QStringLiteral("Col")).toInt(), 6);   // left on the last cell written

    vx::FormModel& sap = vx::form(QStringLiteral("SAP"));
    vx::Control& grid = sap[QStringLiteral("MSFlexGrid1")];
    vx::Traduire_Specifique(sap, QStringLiteral("0"));
    const QStringList fr = {"", " Mouvement         ", "  Synchro  ", "   Guillotine  ", "   Déplacement  ", "  Chauffe "};
    for (int c = 0; c < fr.size(); ++c) EXPECT_EQ(vx::lang::gridCell(grid, 0, c), fr[c]) << c;
    EXPECT_EQ(grid.extra(QStringLiteral("Col")).toInt(), 5);
    vx::lang::setGridCell(grid, 0, 1, QStringLiteral("x"));
    // Column 0 is emptied whatever the language; the other headers are written only for a known
    // one, so the "x" in column 1 stays and Col ends at 0.
    vx::Traduire_Specifique(sap, QStringLiteral("9"));   // other language: only column 0 emptied
    EXPECT_EQ(vx::lang::gridCell(grid, 0, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.extra(QStringLiteral("Col")).toInt(), 0);
}

// View names come from the keys V1 to V3 of the file's [BLOC] section, so g().Langue is set to
// match the argument. V2 is left out, and the second chart's title therefore reads "0".
TEST_F(Specific, BlockFormTabsAlignmentAndViewNames) {
    writeLang(QStringLiteral("ESPAGNOL.LNG"), {QStringLiteral("[BLOC]"), QStringLiteral("V1=Vista superior"),
                                               QStringLiteral("V3=Seccion")});
    vx::g().Langue = QStringLiteral("2");
    vx::FormModel& b = vx::form(QStringLiteral("BLOC"));
    b[QStringLiteral("Combo1")].setItems({"a", "b"});
    b[QStringLiteral("Combo1")].setListIndex(1);
    vx::Traduire_Specifique(b, QStringLiteral("2"));
    EXPECT_EQ(b[QStringLiteral("SSTab1")].items(), (QStringList{"Características del Bloque", "Corte"}));
    EXPECT_EQ(b[QStringLiteral("Combo1")].items(), (QStringList{"Borde de salida", "Trapecio", "Borde de ataque", "Usuario"}));
    EXPECT_EQ(b[QStringLiteral("Combo1")].listIndex(), -1);   // the block form selects it itself
    EXPECT_EQ(b[QStringLiteral("MSChart1")].extra(QStringLiteral("TitleText")).toString(), QStringLiteral("Vista superior"));
    EXPECT_EQ(b[QStringLiteral("MSChart2")].extra(QStringLiteral("TitleText")).toString(), QStringLiteral("0"));
    EXPECT_EQ(b[QStringLiteral("MSChart3")].extra(QStringLiteral("TitleText")).toString(), QStringLiteral("Seccion"));

    vx::FormModel& t = vx::form(QStringLiteral("TRONCONS"));
    vx::Traduire_Specifique(t, QStringLiteral("2"));
    EXPECT_EQ(t[QStringLiteral("Combo1")].items().size(), 4);
    vx::FormModel& other = vx::form(QStringLiteral("FrmConfig"));
    vx::Traduire_Specifique(other, QStringLiteral("2"));
    // Asking for a control creates it, so an empty name list shows that the form was not touched
    // at all.
    EXPECT_TRUE(other.names().isEmpty());
}

// The key with the added 0 does not mean the same state for both buttons: button 1 shows TB10 when
// pressed and TB1 when released, button 2 shows TB2 when pressed and TB20 when released.
TEST_F(Specific, ToggleButtonsAndActionList) {
    writeLang(QStringLiteral("FRANCAIS.LNG"), {QStringLiteral("[Main]"), QStringLiteral("TB1=Découpes"), QStringLiteral("TB10=DECOUPES"),
                                               QStringLiteral("TB2=Points On"), QStringLiteral("TB20=Points Off"),
                                               QStringLiteral("[SAP]"), QStringLiteral("1=Avance Gauche"), QStringLiteral("12=Retour Origine"),
                                               QStringLiteral("5=")});
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    struct Case { int button; const char* control; bool pressed; QString caption; };
    const Case cases[] = {
        {1, "Togglebutton3", true, QStringLiteral("DECOUPES")},
        {1, "Togglebutton3", false, QStringLiteral("Découpes")},
        {2, "Togglebutton1", true, QStringLiteral("Points On")},
        {2, "Togglebutton1", false, QStringLiteral("Points Off")},
        {3, "Togglebutton2", true, QStringLiteral("0")},   // missing key
    };
    for (const Case& c : cases) {
        // The state must be set before the call, since the caption is chosen from it.
        m[QString::fromLatin1(c.control)].setChecked(c.pressed);
        vx::Traduire_Boutons_Main(c.button);
        EXPECT_EQ(m[QString::fromLatin1(c.control)].caption(), c.caption) << c.button << c.pressed;
    }
    m[QStringLiteral("Togglebutton3")].setCaption(QStringLiteral("keep"));
    // There is no button 4, so no caption may change.
    vx::Traduire_Boutons_Main(4);
    EXPECT_EQ(m[QStringLiteral("Togglebutton3")].caption(), QStringLiteral("keep"));

    vx::Control& list = vx::form(QStringLiteral("SAP"))[QStringLiteral("List1")];
    // An old entry, to show that the list is emptied before the twelve actions are added.
    list.setItems({"old"});
    vx::Charge_Liste_SAP(list);
    // Stops the test here if the count is wrong, as the lines below index up to 11.
    ASSERT_EQ(list.items().size(), 12);
    EXPECT_EQ(list.items()[0], QStringLiteral("[1] Avance Gauche"));
    // The number in brackets is always put in front: a missing key gives "[2] 0", an empty value
    // "[5] " with its trailing blank.
    EXPECT_EQ(list.items()[1], QStringLiteral("[2] 0"));
    EXPECT_EQ(list.items()[4], QStringLiteral("[5] "));
    EXPECT_EQ(list.items()[11], QStringLiteral("[12] Retour Origine"));
}

} // namespace
