// The wing sections calculator: its figures and drawing for a known panel,
// the stations, the zero divisors, and the form's rules over the main
// window's fields (what it reads, what it writes back, and when).
#include "tools/troncons.h"
#include "ui/editors/tronconsmodel.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <gtest/gtest.h>

using namespace vx::tools;
using vx::editors::Troncons;

namespace {

// The common wing panel: root chord 200, tip chord 100, span 350, root and tip thickness 20 and
// 10. Only the sweep varies, and the station distances in d are left for the tests to set.
TronconsEntree panneau(double s) {
    TronconsEntree e;
    e.Cr = 200;
    e.Ct = 100;
    e.b = 350;
    e.s = s;
    e.Tr = 20;
    e.Tt = 10;
    return e;
}

// Area, mean chord, aspect ratio and taper must not move with the sweep, so they are checked with
// the same values in every case; only the position in Text13 changes.
TEST(TronconsCalcul, CharacteristicsUnderTheThreeAlignments) {
    struct Case { int align; double sweep; const char* pos; };
    // The sweeps are the chord difference of 100, half of it, and 0. The position is the sweep
    // taken at 4/9 of the span plus a quarter of the mean chord: for 100, 44,44 + 38,89 = 83,33;
    // for 0, 38,89 alone.
    const Case cases[] = {{0, 100, "83,33"}, {1, 50, "61,11"}, {2, 0, "38,89"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // The 999 stands for the current sweep; alignments 0 to 2 must ignore it and derive theirs
        // from the chords.
        const double s = Fleche_Alignement(c.align, 200, 100, 999);
        EXPECT_DOUBLE_EQ(s, c.sweep);
        const TronconsVue v = Calcul_Troncons(panneau(s));
        // The area is (200 + 100) / 2 * 350 = 52500, shown divided by 10000. The aspect ratio
        // below is the span over the average chord, 350 / 150 = 2,33.
        EXPECT_EQ(v.Text8, QStringLiteral("5,25"));
        EXPECT_EQ(v.Text9, QStringLiteral("155,6"));
        EXPECT_EQ(v.Text13, QLatin1String(c.pos));
        EXPECT_EQ(v.Text10, QStringLiteral("2,33"));
        EXPECT_EQ(v.Text11, QStringLiteral("0,50"));
    }
    // An index outside 0 to 2, including the -1 of an empty selection, hands the current sweep
    // back unchanged.
    EXPECT_DOUBLE_EQ(Fleche_Alignement(3, 200, 100, 42), 42);
    EXPECT_DOUBLE_EQ(Fleche_Alignement(-1, 200, 100, 42), 42);
}

TEST(TronconsCalcul, TopViewAndStations) {
    TronconsEntree e = panneau(100);
    // Mid-span, an inner station, the tip itself, then two distances that define no station: 0 and
    // a negative one.
    e.d = {175, 100, 350, 0, -5};
    const TronconsVue v = Calcul_Troncons(e);
    // The drawing here is at one tenth: the span of 350 covers 35 units, and the sweep of 100 puts
    // the tip's leading edge 10 units further down than the root's. With that sweep the trailing
    // edge stays level at 45.
    EXPECT_DOUBLE_EQ(v.xRoot, 37.5);
    EXPECT_DOUBLE_EQ(v.xTip, 72.5);
    EXPECT_DOUBLE_EQ(v.yBARoot, 25);
    EXPECT_DOUBLE_EQ(v.yBATip, 35);
    EXPECT_DOUBLE_EQ(v.yBFRoot, 45);
    EXPECT_DOUBLE_EQ(v.yBFTip, 45);
    EXPECT_DOUBLE_EQ(v.Line7.y1, 20);  // 1:2 up from the base line at 30
    EXPECT_DOUBLE_EQ(v.Line7.y2, 25);

    struct Case { int i; bool defini; const char* corde; const char* epaisseur; double x; };
    // Chord and thickness run linearly from root to tip. At 100 along 350 the chord is 200 - 100 *
    // 100 / 350 = 171,4, the thickness 20 - 10 * 100 / 350 = 17,14, and x is 37,5 + 10. A distance
    // equal to the span still counts as defined.
    const Case cases[] = {
        {0, true, "150,0", "15", 55}, {1, true, "171,4", "17,14", 47.5}, {2, true, "100,0", "10", 72.5},
        {3, false, "0", "0", 0}, {4, false, "0", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const Station& st = v.stations[static_cast<std::size_t>(c.i)];
        EXPECT_EQ(st.defini, c.defini);
        EXPECT_EQ(st.Line6.visible, c.defini);
        EXPECT_EQ(st.Text4, QLatin1String(c.corde));
        EXPECT_EQ(st.Text5, QLatin1String(c.epaisseur));
        if (c.defini) {
            EXPECT_DOUBLE_EQ(st.x, c.x);
        }
    }
    // The thickness of 15 at mid-span, halved like the panel's own outline in the front view.
    EXPECT_DOUBLE_EQ(v.stations[0].Line11.y1, 30 - 7.5);
}

// Each figure depends on its own divisor, so one zero field must blank only the figures that
// divide by it and leave the others readable.
TEST(TronconsCalcul, ZeroDivisorsLeaveTheirFigureEmpty) {
    TronconsEntree e = panneau(0);
    e.b = 0;
    e.d = {10, 0, 0, 0, 0};
    TronconsVue v = Calcul_Troncons(e);
    EXPECT_EQ(v.Text8, QStringLiteral("0"));
    EXPECT_EQ(v.Text10, QString());   // no span: no aspect ratio
    // The mean chord comes from the two chords alone, so a zero span does not touch it.
    EXPECT_EQ(v.Text9, QStringLiteral("155,6"));
    EXPECT_FALSE(v.stations[0].defini);  // nothing to measure along

    e = panneau(0);
    e.Cr = 0;
    v = Calcul_Troncons(e);
    EXPECT_EQ(v.Text11, QString());   // no root chord: no taper
    EXPECT_FALSE(v.Text9.isEmpty());

    // With both chords at 0 their sum is 0 too, which takes away the mean chord and its position
    // as well as the two ratios.
    e.Ct = 0;
    v = Calcul_Troncons(e);
    for (const QString& t : {v.Text9, v.Text13, v.Text10, v.Text11}) EXPECT_EQ(t, QString());
    for (const QString& t : {v.Text8, v.Text9, v.Text13, v.Text10, v.Text11}) {
        EXPECT_FALSE(t.contains(QLatin1String("inf"), Qt::CaseInsensitive));
        EXPECT_FALSE(t.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    }
}

// The comma is the decimal separator. A text that does not read as a number as a whole gives "0":
// "1.5" is not cut down to 1. Leading zeros and trailing decimal zeros go, the sign stays.
TEST(TronconsCalcul, FieldNormalisation) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"0200", "200"}, {"12,50", "12,5"}, {"abc", "0"}, {"1.5", "0"}, {"-30", "-30"}, {"007", "7"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Normalise_Champ(QString::fromUtf8(in)), QLatin1String(out)) << in;
}

class TronconsForm : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        vx::g().Langue = QStringLiteral("0");
        // A value that no test expects, so that a sweep found here later was stored by the form.
        vx::g().Fleche_Aile = -1;
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        vx::FormModel& m = main();
        const std::pair<const char*, const char*> texts[] = {
            {"Text2", "200"}, {"Text3", "100"}, {"Text17", "350"}, {"Text1", "20"}, {"Text4", "10"}, {"zFleche", "30"},
        };
        for (const auto& [n, t] : texts) m[QLatin1String(n)].setText(QLatin1String(t));
        m[QStringLiteral("Combo1")].setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        m[QStringLiteral("Combo1")].setListIndex(3);
    }
    void TearDown() override {
        // The tool goes first, while the forms it works on still hold their controls.
        t_.reset();
        vx::resetForms();
        vx::folder::setProgram(QString());
    }
    vx::FormModel& main() { return vx::form(QStringLiteral("Main")); }
    // Call it once per test, after preparing the main window's fields: a second call would connect
    // the counters again and count each write twice. The counters are connected before Form_Load
    // so that a write made during the load is caught.
    Troncons& open() {
        t_ = std::make_unique<Troncons>();
        // Count what reaches the main window from here on.
        QObject::connect(&main()[QStringLiteral("zFleche")], &vx::Control::textChanged, [this] { ++writes_; });
        QObject::connect(&main()[QStringLiteral("Combo1")], &vx::Control::valueChanged, [this] { ++writes_; });
        t_->Form_Load();
        return *t_;
    }
    vx::Control& c(const QString& name) { return t_->form()[name]; }

    std::unique_ptr<Troncons> t_;
    int writes_ = 0;
    // Declared before scope_, which keeps its address: members are destroyed in reverse order, so
    // the scope ends while the dialogs still exist.
    vx::ScriptedDialogs dialogs_;
    vx::ScopedDialogs scope_{&dialogs_};
};

TEST_F(TronconsForm, OpeningCopiesThePanelAndWritesNothingBack) {
    main()[QStringLiteral("zFleche")].setText(QStringLiteral("12,5"));
    Troncons& t = open();
    EXPECT_EQ(c(QStringLiteral("Text2")).text(), QStringLiteral("200"));
    // The thicknesses change names on the way: the main window's Text1 and Text4 arrive in Text6
    // and Text7, because here Text1(i) and Text4(i) belong to the stations.
    EXPECT_EQ(c(QStringLiteral("Text6")).text(), QStringLiteral("20"));
    EXPECT_EQ(c(QStringLiteral("Text7")).text(), QStringLiteral("10"));
    EXPECT_EQ(c(QStringLiteral("Combo1")).listIndex(), 3);
    EXPECT_EQ(c(QStringLiteral("Combo1")).items().size(), 4);
    EXPECT_EQ(c(QStringLiteral("Fleche")).text(), QStringLiteral("12,5"));
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), QStringLiteral("12,5"));
    EXPECT_EQ(main()[QStringLiteral("Combo1")].listIndex(), 3);
    // The last redraw of the load keeps the sweep.
    EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, 12.5);
    EXPECT_EQ(c(QStringLiteral("Text13")).text(), t.vue().Text13);
}

// Index 3 is the user alignment, the one SetUp selects; under it a typed sweep goes straight to
// the main window.
TEST_F(TronconsForm, TypedSweepLastsOnlyWithTheUserAlignment) {
    open();
    c(QStringLiteral("Fleche")).setText(QStringLiteral("40"));
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, 40);

    c(QStringLiteral("Combo1")).setListIndex(0);
    EXPECT_EQ(c(QStringLiteral("Fleche")).text(), QStringLiteral("100"));
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), QStringLiteral("100"));
    EXPECT_EQ(main()[QStringLiteral("Combo1")].listIndex(), 0);
    // Under alignment 0 the typed 40 is replaced by the calculated 200 - 100 = 100, and the main
    // window keeps 100 too.
    c(QStringLiteral("Fleche")).setText(QStringLiteral("40"));
    EXPECT_EQ(c(QStringLiteral("Fleche")).text(), QStringLiteral("100"));
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), QStringLiteral("100"));

    // A chord change keeps the drawn sweep until the alignment is chosen again.
    c(QStringLiteral("Text3")).setText(QStringLiteral("150"));
    EXPECT_EQ(c(QStringLiteral("Fleche")).text(), QStringLiteral("100"));
}

TEST_F(TronconsForm, StationBeyondTheSpanBecomesTheSpan) {
    Troncons& t = open();
    QStringList focus;
    QObject::connect(&t, &Troncons::focusRequested, [&](const QString& n) { focus << n; });
    // 400 lies past the span of 350; the station is cut back to the tip, hence the tip's chord and
    // thickness below.
    c(QStringLiteral("Text1(0)")).setText(QStringLiteral("400"));
    EXPECT_EQ(c(QStringLiteral("Text1(0)")).text(), QStringLiteral("350"));
    EXPECT_EQ(c(QStringLiteral("Text4(0)")).text(), QStringLiteral("100,0"));
    EXPECT_EQ(c(QStringLiteral("Text5(0)")).text(), QStringLiteral("10"));
    // Comparing the whole list also proves that focus is asked for once, although the field's text
    // changes twice.
    EXPECT_EQ(focus, QStringList{QStringLiteral("Text1(0)")});
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(dialogs_.shown[0].text.contains(QLatin1String("350"))) << dialogs_.shown[0].text.toStdString();

    // Back to 0: the station is undefined again.
    c(QStringLiteral("Text1(0)")).setText(QString());
    EXPECT_EQ(c(QStringLiteral("Text1(0)")).text(), QStringLiteral("0"));
    EXPECT_EQ(c(QStringLiteral("Text4(0)")).text(), QStringLiteral("0"));
    EXPECT_FALSE(t.vue().stations[0].Line6.visible);
}

TEST_F(TronconsForm, ChordOrderAndLabelsSwitch) {
    Troncons& t = open();
    c(QStringLiteral("Text2")).setText(QStringLiteral("80"));
    // Typing alone does not enforce the order, since a half-typed chord may well be too short;
    // leaving the field raises the root chord of 80 to the tip's 100, with one message.
    t.Text2_LostFocus();
    EXPECT_EQ(c(QStringLiteral("Text2")).text(), QStringLiteral("100"));
    EXPECT_EQ(dialogs_.shown.size(), 1u);
    c(QStringLiteral("Text3")).setText(QStringLiteral("100"));
    t.Text3_LostFocus();  // equal chords are accepted
    EXPECT_EQ(dialogs_.shown.size(), 1u);

    c(QStringLiteral("Text1(1)")).setText(QStringLiteral("100"));
    EXPECT_TRUE(t.etiquetteVisible(1, false));
    t.Command1_Click();
    EXPECT_FALSE(t.etiquetteVisible(1, false));
    // The flag picks one of a station's two labels; the button hides and shows both together.
    EXPECT_FALSE(t.etiquetteVisible(1, true));
    EXPECT_FALSE(t.etiquetteVisible(2, false));  // undefined: left alone
    t.Command1_Click();
    EXPECT_TRUE(t.etiquetteVisible(1, true));
    t.Command1_Click();
    t.Dessine_Troncons();  // any redraw shows them again
    EXPECT_TRUE(t.etiquetteVisible(1, false));

    // A station's result field passes the focus to the distance field of the same index; an input
    // field keeps it.
    EXPECT_EQ(Troncons::GotFocus(QStringLiteral("Text5(3)")), QStringLiteral("Text1(3)"));
    EXPECT_EQ(Troncons::GotFocus(QStringLiteral("Text2")), QStringLiteral("Text2"));
    EXPECT_EQ(Troncons::KeyPress('7'), '7');
    // A refused key comes back as 0. Backspace, code 8, passes with the digits.
    EXPECT_EQ(Troncons::KeyPress(','), 0);
    EXPECT_EQ(Troncons::KeyPress(8), 8);
}

TEST_F(TronconsForm, ZeroFieldsKeepTheFormUsable) {
    open();
    // Emptied one after the other, so the form recalculates with a zero span first, then also
    // without a root chord, then with nothing left.
    c(QStringLiteral("Text17")).setText(QString());
    c(QStringLiteral("Text2")).setText(QString());
    c(QStringLiteral("Text3")).setText(QString());
    EXPECT_EQ(c(QStringLiteral("Text17")).text(), QStringLiteral("0"));
    EXPECT_EQ(c(QStringLiteral("Text9")).text(), QString());
    EXPECT_EQ(c(QStringLiteral("Text10")).text(), QString());
    c(QStringLiteral("Text2")).setText(QStringLiteral("200"));
    c(QStringLiteral("Text17")).setText(QStringLiteral("350"));
    // The tip chord is still 0: the average chord is 100 and 350 / 100 gives 3,50. The figure
    // returns without the form being reopened.
    EXPECT_EQ(c(QStringLiteral("Text10")).text(), QStringLiteral("3,50"));
}

} // namespace
