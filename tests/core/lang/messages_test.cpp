/*
 * Checks the text and the number of message boxes, which the scripted dialogs record instead of
 * showing. Affiche_Message looks up a number in [Messages] and puts the caller's text at the
 * marker "**". Message_Bloc uses the keys ending in "BL", where the marker ends the shown text and
 * flags follow it, and it first consults the BLOC form to decide whether to speak at all.
 */
#include "core/messages.h"
#include "langfixture.h"

namespace {

class Messages : public LangFixture {};

// The inserted text gets one blank in front, so "**" alone gives " /home/u/p.cvb". The language
// passed as an argument decides here: g().Langue is still "0", and no French file exists.
TEST_F(Messages, InsertsTheCallersTextAtTheFirstMarker) {
    writeLang(QStringLiteral("ANGLAIS.LNG"), {
        QStringLiteral("[Messages]"),
        QStringLiteral("26=**"),
        QStringLiteral("2=File ** written"),
        QStringLiteral("4=a**b**c"),
        QStringLiteral("9=Thickness below 1"),
    });
    struct Case { int n; QString insert; QString shown; };
    const Case cases[] = {
        {26, QStringLiteral("/home/u/p.cvb"), QStringLiteral(" /home/u/p.cvb")},
        {2, QStringLiteral("X.CUT"), QStringLiteral("File  X.CUT written")},   // its own blank and the added one
        {4, QStringLiteral("Z"), QStringLiteral("a Zb**c")},                   // only the first marker
        {9, QStringLiteral("ignored"), QStringLiteral("Thickness below 1")},   // no marker: unchanged
        {38, QString(), QStringLiteral("0")},                                  // missing key
    };
    for (const Case& c : cases) {
        // Emptied for each case so that exactly one box can be expected, and shown[0] is the
        // current one.
        dlg.shown.clear();
        vx::Affiche_Message(tmp.path(), c.n, QStringLiteral("1"), c.insert);
        ASSERT_EQ(dlg.shown.size(), 1u) << c.n;
        EXPECT_EQ(dlg.shown[0].text, c.shown) << c.n;
        EXPECT_EQ(dlg.shown[0].title, QStringLiteral("VORLIX"));
        EXPECT_EQ(dlg.shown[0].buttons, int(vx::Buttons::Ok));
    }
}

// A failed lookup still opens a box, with "0" as its text; only the last call finds its file.
TEST_F(Messages, MissingFileOrUnknownLanguageShowsZero) {
    writeLang(QStringLiteral("FRANCAIS.LNG"), {QStringLiteral("[Messages]"), QStringLiteral("9=Epaisseur")});
    vx::Affiche_Message(tmp.path(), 9, QStringLiteral("2"));      // no Spanish file
    vx::Affiche_Message(tmp.path(), 9, QStringLiteral("3"));      // no such language
    vx::Affiche_Message(tmp.path(), 9, QStringLiteral("0"));
    EXPECT_EQ(dlg.messages(), (QStringList{"0", "0", "Epaisseur"}));
}

TEST_F(Messages, FindsTheLanguageFileWithoutRegardToCase) {
    // The fixture's folder is renamed, not doubled, so that only the spelling in small letters
    // exists.
    QDir(tmp.path()).rename(QStringLiteral("Lang"), QStringLiteral("lang"));
    QFile f(tmp.path() + QStringLiteral("/lang/Espagnol.lng"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MESSAGES]\r\n12=Espesor ** bajo\r\n");
    // Closed before the message is asked for, since buffered text might not be on disk yet.
    f.close();
    vx::g().Langue = QStringLiteral("2");
    // This form takes no folder or language: it uses the program folder and g().Langue.
    vx::Affiche_Message(12, QStringLiteral("1"));
    EXPECT_EQ(dlg.messages(), (QStringList{"Espesor  1 bajo"}));
}

TEST_F(Messages, ValueIsCutAt127Characters) {
    const QString longText(130, u'x');
    writeLang(QStringLiteral("FRANCAIS.LNG"), {QStringLiteral("[Messages]"), QStringLiteral("1=") + longText});
    vx::Affiche_Message(1);
    EXPECT_EQ(dlg.messages(), QStringList{QString(127, u'x')});
}

class BlockWarnings : public LangFixture {
protected:
    void SetUp() override {
        LangFixture::SetUp();
        // After "**", "pp" asks for the distance and "(mm)" for the unit. Key 6 has nothing before
        // its marker, and key 7 has no marker.
        writeLang(QStringLiteral("FRANCAIS.LNG"), {
            QStringLiteral("[Messages]"),
            QStringLiteral("2BL=Le panneau dépasse la longueur de la machine**(mm)"),
            QStringLiteral("200BL=Le panneau dépasse la hauteur de la machine**"),
            QStringLiteral("5BL=Ecart**pp(mm)"),
            QStringLiteral("6BL=**"),
            QStringLiteral("7BL=Sans marque"),
        });
    }
    vx::FormModel& bloc() { return vx::form(QStringLiteral("BLOC")); }
};

// A box appears when Tag is "0", or when T_Perreur holds 99. With Tag "1", neither 88 nor an empty
// field lets the warning through.
TEST_F(BlockWarnings, SpeaksOnlyWhenIdleOrAfterTheLengthError) {
    bloc().setValue(QStringLiteral("Tag"), QStringLiteral("1"));
    bloc()[QStringLiteral("T_Perreur")].setText(QStringLiteral("88"));
    vx::Message_Bloc(QStringLiteral("200"));
    EXPECT_TRUE(dlg.shown.empty());

    bloc()[QStringLiteral("T_Perreur")].setText(QString());   // an empty field is no error code
    vx::Message_Bloc(2);
    EXPECT_TRUE(dlg.shown.empty());

    bloc().setValue(QStringLiteral("Tag"), QStringLiteral("0"));
    vx::Message_Bloc(QStringLiteral("200"));
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, QStringLiteral("Le panneau dépasse la hauteur de la machine"));
    EXPECT_EQ(dlg.shown[0].buttons, int(vx::Buttons::Ok));

    // "X" is neither "0" nor a number, so here only the 99 can open the box.
    bloc().setValue(QStringLiteral("Tag"), QStringLiteral("X"));
    bloc()[QStringLiteral("T_Perreur")].setText(QStringLiteral("99"));
    vx::Message_Bloc(2);
    ASSERT_EQ(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[1].text, QStringLiteral("Le panneau dépasse la longueur de la machine mm"));
}

// Each part brings its own blank: "Ecart", " 12", " mm". The order of the two values does not
// matter. 3.2 and 3.9 share the whole part 3, so no distance is shown, although 0.7 would round to
// 1.
TEST_F(BlockWarnings, UnitAndDistanceFlags) {
    struct Case { QString n; double a, b; QString text; };
    const Case cases[] = {
        {QStringLiteral("2"), 0, 0, QStringLiteral("Le panneau dépasse la longueur de la machine mm")},
        {QStringLiteral("5"), 10, 22.4, QStringLiteral("Ecart 12 mm")},
        {QStringLiteral("5"), 22.4, 10, QStringLiteral("Ecart 12 mm")},
        {QStringLiteral("5"), 0, 2.5, QStringLiteral("Ecart 2 mm")},     // whole number, half to even
        {QStringLiteral("5"), 3.2, 3.9, QStringLiteral("Ecart mm")},     // same whole parts: no distance
        {QStringLiteral("2"), 10, 30, QStringLiteral("Le panneau dépasse la longueur de la machine mm")},  // no "pp"
        {QStringLiteral("7"), 0, 0, QStringLiteral("Sans marque")},
        {QStringLiteral("6"), 0, 0, QString()},
        {QStringLiteral("9"), 0, 0, QStringLiteral("0")},                // missing key
    };
    for (const Case& c : cases) EXPECT_EQ(vx::Texte_Message_Bloc(c.n, c.a, c.b), c.text) << c.n.toStdString();
}

// Key 6 yields an empty text, and then no box opens. A failed lookup yields "0", which is not
// empty and so is shown.
TEST_F(BlockWarnings, EmptyTextShowsNoBox) {
    bloc().setValue(QStringLiteral("Tag"), QStringLiteral("0"));
    vx::Message_Bloc(6);
    EXPECT_TRUE(dlg.shown.empty());
    vx::g().Langue = QStringLiteral("1");   // no English file: "0" is shown
    vx::Message_Bloc(6);
    EXPECT_EQ(dlg.messages(), QStringList{QStringLiteral("0")});
}

} // namespace
