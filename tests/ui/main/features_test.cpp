// The cut-feature fields: bounds, the fields that fill each other, the
// controls that follow them, and when the charts are redrawn.
#include "mainfixture.h"

namespace {

using Fixture = MainFixture;

TEST_F(Fixture, HiddenCutFeaturesDrawNothing) {
    showCuts(false);
    // The log is emptied after the toggle, so what the toggle itself calls cannot count against
    // the entries below.
    clearLog();
    c("Check1").setValue(1);
    c("Check2").setValue(1);
    set("Text8", "20");
    set("Text9", "5");
    set("Text10", "4");
    set("Text16", "10");
    c("Check4").setValue(1);
    c("Combo3").setListIndex(1);
    set("Text23", "6");
    c("VScroll2").setValue(10);
    c("Option1").setValue(1);
    set("Text14", "20");
    set("Text11", "3");
    set("Text20", "10");
    // Only the two chart redraws are refused here. Another logged call, such as the mortise check
    // "M", would not fail the test.
    EXPECT_FALSE(calls.contains(QStringLiteral("A1")));
    EXPECT_FALSE(calls.contains(QStringLiteral("A3")));
    EXPECT_FALSE(c("VScroll2").visible());
    EXPECT_EQ(vx::g().Type_BA, 1);   // the shape is still remembered
}

TEST_F(Fixture, EachEntryRedrawsTipThenRootWhileShown) {
    showCuts(true);
    struct Case {
        const char* what;
        std::function<void(MainFixture&)> act;
    };
    // The cases run in this order on one window, so each entry acts on the state the earlier ones
    // left. Keep that in mind when adding or moving a case.
    const std::vector<Case> cases = {
        {"Check1", [](MainFixture& m) { m.c("Check1").setValue(1); }},
        {"Check2", [](MainFixture& m) { m.c("Check2").setValue(1); }},
        {"Text8", [](MainFixture& m) { m.set("Text8", "20"); }},
        {"Text9", [](MainFixture& m) { m.set("Text9", "5"); }},
        {"Text10", [](MainFixture& m) { m.set("Text10", "4"); }},
        {"Text16", [](MainFixture& m) { m.set("Text16", "-10"); }},
        {"VScroll2", [](MainFixture& m) { m.c("VScroll2").setValue(15); }},
        {"Option1", [](MainFixture& m) { m.c("Option1").setValue(1); }},
        {"Text14", [](MainFixture& m) { m.set("Text14", "30"); }},
        {"Text20", [](MainFixture& m) { m.set("Text20", "12"); }},
    };
    for (const Case& k : cases) {
        clearLog();
        k.act(*this);
        // Joining the log checks order and count at once: "A1 A3" or a doubled "A3 A1 A3 A1" would
        // fail.
        EXPECT_EQ(calls.join(u' '), QStringLiteral("A3 A1")) << k.what;
    }
    // the leading-edge spar box and shape check the mortise first
    clearLog();
    c("Check4").setValue(1);
    EXPECT_EQ(calls.join(u' '), QStringLiteral("M A3 A1"));
}

TEST_F(Fixture, SkinsRedrawTheirOwnChartOnly) {
    showCuts(true);
    clearLog();
    set("Text22", "2");
    // The whole list is compared, so a redraw of the other chart fails the test too.
    EXPECT_EQ(calls, QStringList{QStringLiteral("A1")});
    clearLog();
    set("Text28", "0,5");
    EXPECT_EQ(calls, QStringList{QStringLiteral("A3")});
    set("Text22", "");
    // An emptied skin field reads back as 0 instead of staying blank.
    EXPECT_EQ(text("Text22"), QStringLiteral("0"));
    set("Text28", "");
    EXPECT_EQ(text("Text28"), QStringLiteral("0"));
}

TEST_F(Fixture, SparBounds) {
    struct Case {
        const char* field;
        const char* typed;
        const char* result;
    };
    // Values outside the bounds go to the nearest one: in Text8, 0 becomes 7 and 95 becomes 80,
    // while 40 stays. Empty text gives the field's lowest value or its default, and leading zeros
    // are dropped, so "007" reads "7".
    const Case cases[] = {
        {"Text8", "0", "7"},    {"Text8", "", "7"},      {"Text8", "95", "80"},  {"Text8", "40", "40"},
        {"Text9", "0", "3"},    {"Text9", "16", "15"},   {"Text10", "200", "150"}, {"Text10", "0", "0"},
        {"Text10", "007", "7"}, {"Text16", "", "0"},     {"Text14", "", "1"},    {"Text14", "0", "1"},
        {"Text11", "", "0,5"},  {"Text20", "", "0"},     {"Text23", "", "0"},
    };
    // Each field first gets 9, which no case expects as its result, so a value left over from the
    // preparation or from the case before cannot pass.
    for (const Case& k : cases) {
        set(k.field, "9");
        set(k.field, k.typed);
        EXPECT_EQ(text(k.field), QString::fromUtf8(k.result)) << k.field << " '" << k.typed << "'";
    }
}

TEST_F(Fixture, LeadingEdgeHeightAndDepthFillEachOther) {
    set("Text24", "0");
    set("Text23", "0");
    set("Text23", "5");
    // Text24 held 0 when 5 was entered in Text23, so it took the 5.
    EXPECT_EQ(text("Text24"), QStringLiteral("5"));
    set("Text23", "4");
    set("Text24", "8");
    // Text23 already held 4, so the 8 entered in Text24 does not overwrite it.
    EXPECT_EQ(text("Text23"), QStringLiteral("4"));
}

TEST_F(Fixture, MortiseAngleFollowsTheShapeWhileShown) {
    showCuts(true);
    c("Combo3").setListIndex(1);
    // Shape 1 brings up the angle scroll bar and shape 0 takes it away; the list index itself is
    // what Type_BA stores.
    EXPECT_TRUE(c("VScroll2").visible());
    EXPECT_EQ(vx::g().Type_BA, 1);
    c("Combo3").setListIndex(0);
    EXPECT_FALSE(c("VScroll2").visible());
    EXPECT_EQ(vx::g().Type_BA, 0);
}

TEST_F(Fixture, NotchShape) {
    // notch off: the list shows the pick, nothing is remembered
    showCuts(true);
    clearLog();
    c("Combo4").setListIndex(1);
    EXPECT_EQ(vx::g().Type_Saignee, 0);
    EXPECT_FALSE(c("Text25").visible());
    EXPECT_TRUE(calls.isEmpty());
    // notch on and cut features shown: remembered, height shown, focus in the diameter
    c("Option1").setValue(1);
    // The list still stands at 1 from the pick made while the notch was off. Going through 2 makes
    // the next pick of 1 a real change.
    c("Combo4").setListIndex(2);
    clearLog();
    c("Combo4").setListIndex(1);
    EXPECT_EQ(vx::g().Type_Saignee, 1);
    EXPECT_TRUE(c("Text25").visible());
    EXPECT_TRUE(c("Label25").visible());
    EXPECT_EQ(focus, QStringList{QStringLiteral("Text11")});
    EXPECT_EQ(calls.join(u' '), QStringLiteral("A3 A1"));
    c("Combo4").setListIndex(0);
    EXPECT_FALSE(c("Text25").visible());
    EXPECT_FALSE(c("Label25").visible());
    // cut features hidden: not remembered either
    showCuts(false);
    c("Combo4").setListIndex(2);
    // The 0 picked while the features were shown is still held; storing the hidden pick would give
    // 2.
    EXPECT_EQ(vx::g().Type_Saignee, 0);
}

TEST_F(Fixture, NotchCaptionFollowsTheTickAndLanguage) {
    struct Case {
        const char* langue;
        const char* on;
        const char* off;
    };
    // The codes 1 and 2 carry a leading space, and the caption has to recognise them in that form.
    const Case cases[] = {{"0", "Oui", "Non"}, {" 1", "Yes", "No"}, {" 2", "Si", "No"}};
    for (const Case& k : cases) {
        vx::g().Langue = QString::fromUtf8(k.langue);
        c("Option1").setValue(1);
        EXPECT_EQ(c("Option1").caption(), QString::fromUtf8(k.on));
        c("Option1").setValue(0);
        EXPECT_EQ(c("Option1").caption(), QString::fromUtf8(k.off));
    }
    vx::g().Langue = QStringLiteral("7");   // no such language: the caption stays
    c("Option1").setValue(1);
    // "No" is what the last untick of the loop left, under language " 2".
    EXPECT_EQ(c("Option1").caption(), QStringLiteral("No"));
}

TEST_F(Fixture, NotchSizeBelowOneRedrawsNothing) {
    showCuts(true);
    clearLog();
    set("Text11", "0,5");
    // 0,5 is a value the field accepts, yet it draws nothing. The limit itself counts as a size,
    // so 1 redraws both charts.
    EXPECT_TRUE(calls.isEmpty());
    set("Text11", "1");
    EXPECT_EQ(calls.join(u' '), QStringLiteral("A3 A1"));
}

TEST_F(Fixture, AileronDepthAtMostThreeTenthsOfTheRootChord) {
    struct Case {
        const char* chord;
        const char* typed;
        const char* result;
    };
    // The cap is 0.3 x chord in whole units: a chord of 120 turns 50 into 36, and 120,9 gives
    // 36,27, shown as 36. With a chord of 100 the cap is 30, so 20 passes unchanged.
    const Case cases[] = {{"120", "50", "36"}, {"100", "50", "30"}, {"100", "20", "20"}, {"120,9", "50", "36"},
                          {"100", "05", "5"}};
    // The chord goes in first because the cap depends on it. The 1 then replaces the previous
    // case's depth, so the result comes from the text typed last.
    for (const Case& k : cases) {
        set("Text2", k.chord);
        set("Text20", "1");
        set("Text20", k.typed);
        EXPECT_EQ(text("Text20"), QString::fromUtf8(k.result)) << k.chord << ' ' << k.typed;
    }
}

} // namespace
