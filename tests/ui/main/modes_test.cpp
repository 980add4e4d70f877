// Wing and former modes, and what the charts shown allow.
#include "mainfixture.h"

namespace {

using Fixture = MainFixture;

// One .fus name is enough for former mode: here the root stays a .dat profile and only the tip is
// a former. The names are given in lower case to show that the mode change also puts them in
// capitals.
TEST_F(Fixture, FormerModeFromEitherName) {
    set("Text2", "200");
    set("Text3", "150");
    c("Text5(0)").setText(QStringLiteral("profil1.dat"));
    c("Text5(1)").setText(QStringLiteral("couple3.fus"));
    vx::Maj_Mode_Aile_Couple();
    EXPECT_EQ(text("Text5(0)"), QStringLiteral("PROFIL1.DAT"));
    EXPECT_EQ(text("Text5(1)"), QStringLiteral("COUPLE3.FUS"));
    EXPECT_EQ(c("Label2").caption(), QStringLiteral("Largeur couple avant (mm)"));
    EXPECT_EQ(c("Label3").caption(), QString::fromUtf8("Largeur couple arrière (mm)"));
    EXPECT_FALSE(c("Label16").visible());
    EXPECT_FALSE(c("Text15").visible());
    EXPECT_EQ(c("Combo1").listIndex(), 1);
    // With chords of 200 and 150 the slant is half their difference: (200 - 150) / 2 = 25.
    EXPECT_EQ(text("zFleche"), QStringLiteral("25"));   // the trapezoid preset ran
    EXPECT_EQ(c("Option4").value(), 1);
    EXPECT_EQ(c("Option3").value(), 0);
    EXPECT_FALSE(c("Frame6").enabled());
    EXPECT_FALSE(c("Togglebutton3").visible());
    // Each edit caption follows its own name, not the mode, so the root still offers the profile
    // while the tip offers the former.
    EXPECT_EQ(c("IM_EDIT_PROFIL").caption(), QStringLiteral("Editer le Profil"));
    EXPECT_EQ(c("IM_EDIT_PROFILs").caption(), QStringLiteral("Editer le Couple"));
}

// Going back restores the labels, fields and frames, but the alignment choice and Option4 stay as
// former mode set them.
TEST_F(Fixture, BackToWingModeKeepsAlignmentAndSlant) {
    set("Text2", "200");
    set("Text3", "150");
    c("Text5(0)").setText(QStringLiteral("a.fus"));
    vx::Maj_Mode_Aile_Couple();
    c("Text5(0)").setText(QStringLiteral("a.dat"));
    c("Text5(1)").setText(QStringLiteral("b.dat"));
    vx::Maj_Mode_Aile_Couple();
    EXPECT_EQ(c("Label2").caption(), QStringLiteral("Corde emplanture (mm)"));
    EXPECT_EQ(c("Label3").caption(), QStringLiteral("Corde Saumon (mm)"));
    EXPECT_TRUE(c("Label16").visible());
    EXPECT_TRUE(c("Text15").visible());
    EXPECT_TRUE(c("Frame6").enabled());
    EXPECT_TRUE(c("Togglebutton3").visible());
    EXPECT_EQ(c("Combo1").listIndex(), 1);
    EXPECT_EQ(c("Option4").value(), 1);
    EXPECT_EQ(c("IM_EDIT_PROFIL").caption(), QStringLiteral("Editer le Profil"));
}

// The extension .plt is neither .dat nor .fus. The captions "x" and "y" are markers: if either
// were rewritten, even with its usual text, the test would fail. Such a name also leaves the
// window in wing mode, with Frame6 enabled.
TEST_F(Fixture, NamesWithoutExtensionKeepTheEditCaptions) {
    c("IM_EDIT_PROFIL").setCaption(QStringLiteral("x"));
    c("IM_EDIT_PROFILs").setCaption(QStringLiteral("y"));
    c("Text5(0)").setText(QStringLiteral("plot.plt"));
    vx::Maj_Mode_Aile_Couple();
    EXPECT_EQ(c("IM_EDIT_PROFIL").caption(), QStringLiteral("x"));
    EXPECT_EQ(c("IM_EDIT_PROFILs").caption(), QStringLiteral("y"));
    EXPECT_TRUE(c("Frame6").enabled());
}

TEST_F(Fixture, ProfileEditorEntryEnabledWithBothChartsInWingMode) {
    // Starts disabled so that the change can be seen: one chart leaves it so, the second enables
    // it, and hiding the root again does not take it back.
    c("IM_PROFIL").setEnabled(false);
    rootShown = true;
    vx::Maj_Mode_Aile_Couple();
    EXPECT_FALSE(c("IM_PROFIL").enabled());
    tipShown = true;
    vx::Maj_Mode_Aile_Couple();
    EXPECT_TRUE(c("IM_PROFIL").enabled());
    rootShown = false;   // never disabled here
    vx::Maj_Mode_Aile_Couple();
    EXPECT_TRUE(c("IM_PROFIL").enabled());
}

TEST_F(Fixture, ReadOutsAndGoFollowTheChartsShown) {
    struct Case {
        bool root, tip;
        bool rootOuts, tipOuts, go;
    };
    // The four rows cover every pair of charts. With the root alone, Text18, Text19 and Text32
    // appear, the tip's read-outs stay hidden and GO is off; GO needs both.
    const Case cases[] = {{false, true, false, true, false}, {true, false, true, false, false},
                          {true, true, true, true, true}, {false, false, false, false, false}};
    for (const Case& k : cases) {
        // Hidden again before each row, since the call shows read-outs but does not hide them.
        // Otherwise Text6, shown by the first row, would still be visible in the second, where the
        // tip is off.
        for (const char* n : {"Text18", "Text19", "Text32", "Text6", "Text7", "Text31"}) c(n).setVisible(false);
        rootShown = k.root;
        tipShown = k.tip;
        vx::Maj_Affichage_Profils();
        for (const char* n : {"Text18", "Text19", "Text32"}) EXPECT_EQ(c(n).visible(), k.rootOuts) << n;
        for (const char* n : {"Text6", "Text7", "Text31"}) EXPECT_EQ(c(n).visible(), k.tipOuts) << n;
        // Command4 is not reset between rows, so the last row also proves that GO goes from
        // enabled back to disabled.
        EXPECT_EQ(c("Command4").enabled(), k.go);
    }
    // the read-outs are only ever shown here
    rootShown = tipShown = false;
    c("Text18").setVisible(true);
    vx::Maj_Affichage_Profils();
    EXPECT_TRUE(c("Text18").visible());
}

} // namespace
