// The whole cut-feature pipeline with the aileron notch, the leading-edge
// mortise and groove and the spar slots in their places.
#include "geometry/pipeline.h"
#include "app/wingfields.h"
#include "outlines2_fixture.h"

using vx::Applique_Decoupes;

class Pipeline2Test : public Outlines2Test {
protected:
    void SetUp() override {
        Outlines2Test::SetUp();
        vx::geometry::Data_Emplanture() = wingSection(30);
        vx::geometry::Data_Saumon() = wingSection(30);
        vx::rootChart().setChartData(wingSection(30));
        vx::tipChart().setChartData(wingSection(30));
        vx::FormModel& f = vx::form(QStringLiteral("Main"));
        f.control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
        f.control(QStringLiteral("Text5"), 1).setText(QStringLiteral("TIP.DAT"));
        main("Combo4").setItems({QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
        main("Combo4").setListIndex(0);
        set("Text2", "200");
        set("Text3", "150");
        set("Text1", "24");
        set("Text4", "18");
        set("Text14", "50");
        set("Text11", "4");
        main("Togglebutton3").setValue(1);
    }
    // Every feature on: a skin on both sides, the given leading-edge kind,
    // both spar slots, the notch hole, washout and the aileron notch.
    static void everything(int leadingEdgeKind) {
        set("Text22", "1");
        set("Text28", "0,5");
        main("Check4").setValue(1);
        main("Combo3").setListIndex(leadingEdgeKind);
        set("Text23", "5");
        set("Text24", "4");
        main("Check2").setValue(1);
        main("Check1").setValue(1);
        set("Text8", "25");
        set("Text9", "6");
        set("Text10", "2");
        set("Text16", "5");
        main("Option1").setValue(1);
        set("Text15", "2");
        set("Text20", "20");
    }
    static void rebuildBoth() {
        Applique_Decoupes(vx::tipChart());
        Applique_Decoupes(vx::rootChart());
    }
};

TEST_F(Pipeline2Test, EveryFeatureAddsItsRowsInTheFixedOrder) {
    // 60 rows as loaded; the groove adds 14, each slot 4, the circle hole 15,
    // the aileron notch 3. The mortise and the vertical cut keep or drop rows.
    struct Case {
        int kind;
        int rows;
    };
    for (const Case& c : {Case{2, 60 + 14 + 4 + 4 + 15 + 3}, Case{1, 60 + 4 + 4 + 15 + 3}}) {
        SCOPED_TRACE(c.kind);
        everything(c.kind);
        rebuildBoth();
        for (vx::ProfileChart* ch : {&vx::rootChart(), &vx::tipChart()}) {
            EXPECT_EQ(ch->rowCount(), c.rows) << ch->name().toStdString();
            EXPECT_EQ(ch->columnCount(), 4);
        }
    }
}

TEST_F(Pipeline2Test, AileronComesLastWithTheChordAsEntered) {
    // The aileron notch follows the washout, so its hinge rows keep their X
    // on the turned tip; the groove's skin pass hands no grown chord on:
    // tip hinge line 1 - 20 / 150 + 0.5 / 150, root 1 - 20 / 200 + 1 / 200.
    everything(2);
    rebuildBoth();
    struct Side {
        vx::ProfileChart* chart;
        double hinge;
    };
    for (const Side& s : {Side{&vx::tipChart(), 1 - 20.0 / 150 + 0.5 / 150}, Side{&vx::rootChart(), 1 - 20.0 / 200 + 1.0 / 200}}) {
        SCOPED_TRACE(s.chart->name().toStdString());
        int onHinge = 0;
        for (int r = 1; r < s.chart->rowCount(); ++r)
            if (std::fabs(cell(*s.chart, r, 1) - s.hinge) < 1e-12 && std::fabs(cell(*s.chart, r + 1, 1) - s.hinge) < 1e-12) ++onHinge;
        EXPECT_EQ(onHinge, 1);   // the hinge foot and the apex, one above the other
    }
}

TEST_F(Pipeline2Test, RepeatedRebuildsGiveTheSameOutlines) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        everything(kind);
        rebuildBoth();
        const vx::PointTable root = vx::rootChart().chartData(), tip = vx::tipChart().chartData();
        rebuildBoth();
        EXPECT_EQ(vx::rootChart().chartData(), root);
        EXPECT_EQ(vx::tipChart().chartData(), tip);
    }
}

TEST_F(Pipeline2Test, MortiseDepthWrittenDuringARebuildRebuildsAgainInside) {
    // The mortise writes "1" into the empty depth field; the field's change
    // rebuilds both outlines again (as the main window does), nested in the
    // run. The outer run still ends with the outline of a depth of 1.
    everything(1);
    set("Text24", "1");
    rebuildBoth();
    const vx::PointTable root = vx::rootChart().chartData(), tip = vx::tipChart().chartData();
    vx::rootChart().setChartData(wingSection(30));
    vx::tipChart().setChartData(wingSection(30));

    set("Text24", "");
    int nested = 0;
    QObject ctx;
    QObject::connect(&main("Text24"), &vx::Control::textChanged, &ctx, [&] {
        ++nested;
        if (main("Togglebutton3").checked()) rebuildBoth();
    });
    rebuildBoth();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(main("Text24").text(), QStringLiteral("1"));
    EXPECT_EQ(vx::rootChart().chartData(), root);
    EXPECT_EQ(vx::tipChart().chartData(), tip);
}
