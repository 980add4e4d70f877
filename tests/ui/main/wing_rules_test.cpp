// The wing dimensions: chord, thickness and span checks with their messages,
// the sweep and the alignment presets, washout, dihedral, thickness locks.
#include "mainfixture.h"

namespace {

using Fixture = MainFixture;

TEST_F(Fixture, AlignmentPresetWritesTheSweep) {
    struct Case {
        const char* root;
        const char* tip;
        int index;
        const char* sweep;
    };
    const Case cases[] = {
        {"200", "150", 0, "50"}, {"200", "150", 1, "25"}, {"200", "150", 2, "0"},
        {"200", "145", 1, "27,5"}, {"200", "150", 3, "33"},   // user: left as it is
    };
    for (const Case& k : cases) {
        set("Text2", k.root);
        set("Text3", k.tip);
        c("Combo1").setListIndex(-1);
        set("zFleche", "33");
        c("Combo1").setListIndex(k.index);
        EXPECT_EQ(text("zFleche"), QString::fromUtf8(k.sweep)) << k.root << ' ' << k.tip << ' ' << k.index;
        EXPECT_EQ(c("Combo1").listIndex(), k.index);
    }
}

TEST_F(Fixture, SweepPicksTheAlignmentBack) {
    struct Case {
        const char* root;
        const char* tip;
        const char* sweep;
        int index;
        double fleche;
    };
    const Case cases[] = {
        {"200", "150", "50", 0, 50},  {"200", "150", "25", 1, 25}, {"200", "150", "0", 2, 0},
        {"200", "150", "30", 3, 30},  {"120", "120", "0", 0, 0},   // equal chords: the first comparison wins
        {"200", "150", "-20", 3, -20},
    };
    for (const Case& k : cases) {
        set("Text2", k.root);
        set("Text3", k.tip);
        set("zFleche", "7");
        set("zFleche", k.sweep);
        EXPECT_EQ(c("Combo1").listIndex(), k.index) << k.sweep;
        EXPECT_EQ(text("zFleche"), QString::fromUtf8(k.sweep));
        EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, k.fleche);
    }
}

TEST_F(Fixture, UnreadableSweepWashoutDihedralBecomeZero) {
    set("Text2", "200");
    set("Text3", "150");
    set("zFleche", "12");
    set("zFleche", "-");
    EXPECT_EQ(text("zFleche"), QStringLiteral("0"));
    EXPECT_EQ(c("Combo1").listIndex(), 2);
    EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, 0);

    set("Text27", "-");
    EXPECT_EQ(text("Text27"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(vx::g().Diedre_Aile, 0);
    set("Text27", "1,50");
    EXPECT_EQ(text("Text27"), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(vx::g().Diedre_Aile, 1.5);
    set("Text27", "");
    EXPECT_EQ(text("Text27"), QStringLiteral("0"));

    set("Text15", "-");
    EXPECT_EQ(text("Text15"), QStringLiteral("0"));
}

// The plain fields' checks on leaving them: the text left, the message shown, what ran.
TEST_F(Fixture, ChordThicknessAndSpanChecks) {
    struct Case {
        const char* field;
        const char* typed;
        const char* root;   // root chord, tip chord, root and tip thickness before
        const char* tip;
        const char* rootT;
        const char* tipT;
        const char* result;
        const char* message;   // "" for none
        const char* ran;       // services called, in order
    };
    const Case cases[] = {
        // root chord
        {"Text2", "", "100", "80", "30", "30", "80", "M15", ""},
        {"Text2", "0120", "100", "80", "30", "30", "120", "", "A3 A1 C E"},   // the thicknesses follow
        {"Text2", "70", "100", "80", "30", "30", "80", "M15", ""},
        {"Text2", "0", "100", "0", "30", "30", "0", "M15", ""},
        // tip chord
        {"Text3", "", "100", "80", "30", "30", "1", "", "A3 A1 C E"},
        {"Text3", "0", "100", "80", "30", "30", "1", "", "A3 A1 C E"},
        {"Text3", "150", "100", "80", "30", "30", "100", "M16", ""},
        {"Text3", "0090", "100", "80", "30", "30", "90", "", "A3 A1 C E"},
        // root thickness
        {"Text1", "0", "100", "80", "30", "20", "1", "M9", ""},
        {"Text1", "", "100", "80", "30", "20", "1", "M9", ""},
        {"Text1", "20", "100", "80", "30", "25", "25", "M10", "A3 A1 E"},
        {"Text1", "040", "100", "80", "30", "25", "40", "", "A3 A1 E"},
        // tip thickness
        {"Text4", "0", "100", "80", "30", "20", "1", "M12", ""},
        // (the spar depth then exceeds half the tip thickness and is cut back, which redraws)
        {"Text4", "", "100", "80", "30", "20", "1", "", "A3 A1 C E A3 A1"},
        {"Text4", "40", "100", "80", "30", "20", "30", "M18", "A3 A1 C E"},
        // span
        {"Text17", "0", "100", "80", "30", "20", "1", "", "E"},
        {"Text17", "", "100", "80", "30", "20", "1", "", "E"},
        {"Text17", "0400", "100", "80", "30", "20", "400", "", "E"},
    };
    for (const Case& k : cases) {
        showCuts(true);
        set("Text2", k.root);
        set("Text3", k.tip);
        set("Text1", k.rootT);
        set("Text4", k.tipT);
        set(k.field, k.typed);
        clearLog();
        const QString field = QString::fromUtf8(k.field);
        if (field == "Text2") ctl->Text2_LostFocus();
        else if (field == "Text3") ctl->Text3_LostFocus();
        else if (field == "Text1") ctl->Text1_LostFocus();
        else if (field == "Text4") ctl->Text4_LostFocus();
        else ctl->Text17_LostFocus();
        const std::string what = std::string(k.field) + " '" + k.typed + "'";
        EXPECT_EQ(text(k.field), QString::fromUtf8(k.result)) << what;
        const QString msg = QString::fromUtf8(k.message);
        EXPECT_EQ(messages(), msg.isEmpty() ? QStringList() : QStringList{msg}) << what;
        EXPECT_EQ(calls.join(u' '), QString::fromUtf8(k.ran)) << what;
    }
}

TEST_F(Fixture, TipChordAboveRootTakesTheFocusBack) {
    set("Text2", "100");
    set("Text3", "150");
    ctl->Text3_LostFocus();
    EXPECT_EQ(focus, QStringList{QStringLiteral("Text3")});
}

TEST_F(Fixture, RedrawOnlyWithTheCutFeaturesShownAndLockedTipSkipsThicknesses) {
    showCuts(false);
    set("Text2", "100");
    set("Text3", "80");
    c("Check7").setValue(1);
    clearLog();
    ctl->Text3_LostFocus();
    EXPECT_EQ(calls.join(u' '), QStringLiteral("E"));
}

TEST_F(Fixture, EqualChordsClearTheSweep) {
    set("Text3", "150");
    set("zFleche", "25");
    set("Text2", "150");
    ctl->Text2_LostFocus();
    EXPECT_EQ(text("zFleche"), QStringLiteral("0"));
    EXPECT_EQ(c("Combo1").listIndex(), 0);
    // another chord leaves sweep and alignment as they are
    set("zFleche", "25");
    const int index = c("Combo1").listIndex();
    set("Text2", "200");
    ctl->Text2_LostFocus();
    EXPECT_EQ(text("zFleche"), QStringLiteral("25"));
    EXPECT_EQ(c("Combo1").listIndex(), index);
}

TEST_F(Fixture, TipThicknessSetsTheSparDepthMaximum) {
    struct Case {
        const char* tipT;
        const char* depth;
        double max;
        const char* after;
    };
    const Case cases[] = {{"25", "15", 12, "12"}, {"27", "3", 14, "3"}, {"26", "13", 13, "13"}, {"29", "150", 14, "14"}};
    for (const Case& k : cases) {
        set("Text1", "40");
        c("Text10").setRange(0, 150);
        set("Text10", k.depth);
        set("Text4", k.tipT);
        ctl->Text4_LostFocus();
        EXPECT_DOUBLE_EQ(c("Text10").maximum(), k.max) << k.tipT;
        EXPECT_EQ(text("Text10"), QString::fromUtf8(k.after)) << k.tipT;
    }
    // the depth cannot be typed above it afterwards
    set("Text10", "200");
    EXPECT_EQ(text("Text10"), QStringLiteral("14"));
}

TEST_F(Fixture, EnterRunsTheCheckAndTheKeyFilterDropsTheRest) {
    set("Text2", "100");
    set("Text3", "80");
    // Enter: the check runs; the key is then dropped by the filter
    set("Text2", "0120");
    EXPECT_EQ(ctl->Text2_KeyPress(13), 0);
    EXPECT_EQ(text("Text2"), QStringLiteral("120"));
    // where the check stops, Enter passes on unfiltered
    set("Text2", "50");
    EXPECT_EQ(ctl->Text2_KeyPress(13), 13);
    EXPECT_EQ(text("Text2"), QStringLiteral("80"));
    // leaving afterwards runs the same check with the same result
    ctl->Text2_LostFocus();
    EXPECT_EQ(text("Text2"), QStringLiteral("80"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M15")});
    // root thickness on Enter compares the leading number: a blank field gives message 9
    set("Text1", "");
    EXPECT_EQ(ctl->Text1_KeyPress(13), 13);
    EXPECT_EQ(text("Text1"), QStringLiteral("1"));
    // digits and Backspace pass, everything else is dropped
    for (int key : {int('0'), int('9'), 8}) EXPECT_EQ(ctl->Text17_KeyPress(key), key);
    for (int key : {int('-'), int(','), int('.'), int('a'), int(' ')}) EXPECT_EQ(ctl->Text4_KeyPress(key), 0);
}

TEST_F(Fixture, ThicknessLocks) {
    // ticked: the field is enabled and takes back the last hand-typed value
    set("Text29", "22");
    set("Text1", "30");
    c("Check6").setValue(1);
    EXPECT_TRUE(c("Text1").enabled());
    EXPECT_EQ(text("Text1"), QStringLiteral("22"));
    // cleared: disabled, the typed value kept, the thicknesses derived again
    set("Text1", "27");
    clearLog();
    c("Check6").setValue(0);
    EXPECT_FALSE(c("Text1").enabled());
    EXPECT_EQ(text("Text29"), QStringLiteral("27"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("C")});
    // a kept text that is not a number is not taken back (the designed "Text30")
    set("Text4", "18");
    c("Check7").setValue(1);
    EXPECT_EQ(text("Text4"), QStringLiteral("18"));
    EXPECT_TRUE(c("Text4").enabled());
}

TEST_F(Fixture, Washout) {
    // cut features hidden, field enabled: the tip profile turned by the washout
    set("Text15", "2,5");
    EXPECT_EQ(calls.join(u' '), QStringLiteral("R3 V2.5"));
    // disabled: nothing drawn
    c("Text15").setEnabled(false);
    clearLog();
    set("Text15", "3");
    EXPECT_TRUE(calls.isEmpty());
    // cut features shown: the tip outline rebuilt
    c("Text15").setEnabled(true);
    showCuts(true);
    clearLog();
    set("Text15", "-1");
    EXPECT_EQ(calls.join(u' '), QStringLiteral("A3"));
    // block form open: its washout field follows and it takes the focus
    vx::g().Bloc_Ouvert = true;
    set("Text15", "1,5");
    EXPECT_EQ(vx::form(QStringLiteral("BLOC"))[QStringLiteral("Text6")].text(), QStringLiteral("1,5"));
    EXPECT_TRUE(focus.contains(QStringLiteral("BLOC")));
    // a blank washout becomes 0
    set("Text15", " ");
    EXPECT_EQ(text("Text15"), QStringLiteral("0"));
}

TEST_F(Fixture, ErrorInAHandlerIsShownAndTheMachineMadeSafe) {
    int safe = 0;
    vx::safety::setSafeStateRoutine([&safe] { ++safe; });
    vx::mainwin::services().Echelle_Graphiques = [] { throw vx::VxError(13, QStringLiteral("Type mismatch")); };
    set("Text17", "300");
    ctl->Text17_LostFocus();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Type mismatch")});
    EXPECT_EQ(safe, 1);
    vx::safety::setSafeStateRoutine(nullptr);
}

} // namespace
