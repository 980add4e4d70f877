// The charts' scale buttons and point read-outs, and GO and the block view:
// the wing fields grown by the skins, the mend for fields that are not
// numbers, and the block form opened through the window registry.
#include "mainfixture.h"

#include "geometry/profilechart.h"
#include "ui/common/formregistry.h"

class Charts : public MainFixture {
public:
    void SetUp() override {
        MainFixture::SetUp();
        vx::resetCharts();
        vx::forms::setRecorder([this](const QString& name, bool modal, bool hides) {
            opened << QStringLiteral("%1;%2;%3").arg(name, modal ? "modal" : "modeless", hides ? "hidden" : "shown");
        });
        vx::forms::registerForm(QStringLiteral("BLOC"), [](QWidget*) { return nullptr; });
    }
    void TearDown() override {
        vx::forms::setRecorder({});
        vx::forms::clearRegistry();
        vx::resetCharts();
        MainFixture::TearDown();
    }
    void wing(const char* rootChord, const char* rootThick, const char* tipChord, const char* tipThick) {
        set("Text2", rootChord);
        set("Text1", rootThick);
        set("Text3", tipChord);
        set("Text4", tipThick);
        set("Text22", "1");
        set("Text28", "0,5");
    }
    QStringList wingTexts() { return {text("Text2"), text("Text1"), text("Text3"), text("Text4")}; }
    QStringList opened;
};

TEST_F(Charts, ScaleButtonsZoomByStepsAndStop) {
    vx::ProfileChart& root = vx::rootChart();
    root.setPlotLeft(50);
    root.setPlotRight(6500);
    ctl->Command5_Click(0);
    EXPECT_EQ(c("Text26(0)").text(), QStringLiteral("90%"));
    ctl->Command5_Click(2);
    ctl->Command5_Click(2);
    EXPECT_EQ(c("Text26(0)").text(), QStringLiteral("110%"));
    for (int i = 0; i < 40; ++i) ctl->Command5_Click(2);
    EXPECT_EQ(c("Text26(0)").text(), QStringLiteral("370%"));
    EXPECT_DOUBLE_EQ(root.plotRight(), 24050);
    // The tip chart has its own zoom box.
    vx::tipChart().setPlotRight(6500);
    ctl->Command5_Click(3);
    EXPECT_EQ(c("Text26(1)").text(), QStringLiteral("110%"));
    // Shrinking never puts the right edge on or before the left edge.
    root.setPlotRight(700);
    ctl->Command5_Click(0);
    EXPECT_DOUBLE_EQ(root.plotRight(), 700);
}

TEST_F(Charts, ReadOutShowsThePointAndKeepsItOffPoints) {
    vx::ProfileChart& root = vx::rootChart();
    vx::PointTable t(12, 4);
    for (int r = 1; r <= 12; ++r) {
        t.setNumber(r, 1, r / 10.0);
        t.setNumber(r, 2, -r / 100.0);
        t.setNumber(r, 3, r / 5.0);
        t.setNumber(r, 4, r / 50.0);
    }
    root.setChartData(t);
    ctl->pointReadout(true, 1, 12);
    EXPECT_EQ(text("Text18"), t.at(12, 1));
    EXPECT_EQ(text("Text19"), t.at(12, 2));
    EXPECT_EQ(text("Text32"), QStringLiteral("Pt 12"));
    ctl->pointReadout(true, 0, 0);  // off every point: kept
    EXPECT_EQ(text("Text32"), QStringLiteral("Pt 12"));
    ctl->pointReadout(true, 2, 3);  // the profile as loaded: columns 3 and 4
    EXPECT_EQ(text("Text18"), t.at(3, 3));
    EXPECT_EQ(text("Text19"), t.at(3, 4));
    ctl->pointReadout(false, 1, 99);  // no such row on the tip: nothing
    EXPECT_EQ(text("Text31"), QString());
}

TEST_F(Charts, GoGrowsTheWingByTheSkinsOnlyWithCuts) {
    struct Case { bool cuts; QStringList after; };
    const Case cases[] = {
        {true, {"102", "14", "81", "10"}},
        {false, {"100", "12", "80", "9"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cuts);
        wing("100", "12", "80", "9");
        showCuts(k.cuts);
        opened.clear();
        vx::g().Flag_Stop = 1;
        EXPECT_TRUE(ctl->Command4_Click());
        EXPECT_EQ(wingTexts(), k.after);
        EXPECT_EQ(opened, QStringList{QStringLiteral("BLOC;modeless;hidden")});
        EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
        EXPECT_TRUE(vx::g().Bloc_Ouvert.load());
        EXPECT_EQ(vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), QStringLiteral("1"));
        // The block form's close takes them off again.
        ctl->Retire_Peaux();
        EXPECT_EQ(wingTexts(), (QStringList{"100", "12", "80", "9"}));
    }
}

TEST_F(Charts, GoWithAFieldThatIsNotANumberChangesNothing) {
    wing("100", "12", "", "9");
    showCuts(true);
    clearLog();
    EXPECT_FALSE(ctl->Command4_Click());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(wingTexts(), (QStringList{"100", "12", "", "9"}));
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(focus, QStringList{QStringLiteral("Text3")});
}

TEST_F(Charts, BlockViewNeedsATipProfileAndKeepsTheStopFlag) {
    wing("100", "12", "80", "9");
    showCuts(true);
    vx::g().Flag_Stop = 1;
    EXPECT_FALSE(ctl->IM_BLOC_Click());
    EXPECT_TRUE(opened.isEmpty());
    f().control(QStringLiteral("Text5"), 1).setText(QStringLiteral("TIP.DAT"));
    EXPECT_TRUE(ctl->IM_BLOC_Click());
    EXPECT_EQ(opened, QStringList{QStringLiteral("BLOC;modeless;hidden")});
    EXPECT_EQ(wingTexts(), (QStringList{"102", "14", "81", "10"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);

    // Without a block form there is nothing to open.
    vx::forms::clearRegistry();
    EXPECT_FALSE(ctl->Command4_Click());
}
