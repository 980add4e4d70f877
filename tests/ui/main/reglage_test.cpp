// The cut settings record: heat percentage and level from the heat slider,
// feed read-outs, the start of a heat period, jog distances.
#include "core/config.h"
#include "mainfixture.h"
#include "platform/machineio.h"
#include "drive/reglage.h"

namespace {

using Fixture = MainFixture;

TEST_F(Fixture, HeatSliderGivesPercentageAndLevel) {
    struct Case {
        double scale;
        int value;
        const char* percent;
        double level;
    };
    const Case cases[] = {{250, 125, "50", 125}, {250, 3, "1", 2}, {250, 1, "0", 0}, {250, 250, "100", 250},
                          {100, 37, "37", 37}};
    const double saved = vx::config().Timer_Chauffe;
    for (const Case& k : cases) {
        vx::config().Timer_Chauffe = k.scale;
        c("HScroll11").setRange(1, k.scale);
        c("HScroll11").setValue(k.value == 2 ? 3 : 2);
        c("HScroll11").setValue(k.value);
        EXPECT_EQ(text("Indice"), QString::fromUtf8(k.percent)) << k.value << '/' << k.scale;
        EXPECT_DOUBLE_EQ(vx::drive::reglage().Valeur_Chauffe.load(), k.level) << k.value << '/' << k.scale;
    }
    vx::config().Timer_Chauffe = saved;
}

TEST_F(Fixture, FeedSliderReadOuts) {
    c("HScroll1").setValue(7);
    EXPECT_EQ(text("Indice1"), QStringLiteral("7"));
    EXPECT_EQ(vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("T_Speed")].caption(), QStringLiteral("7 mm/s"));
}

TEST_F(Fixture, HeatRequestStartsAHeatPeriod) {
    vx::io::FakeClock clock;
    vx::io::setClock(&clock);
    clock.advanceNs(5000000);
    c("PB_Chauffe").setValue(1);
    const std::int64_t start = vx::drive::reglage().Debut_Periode_Chauffe.load();
    EXPECT_GE(start, 5000000);
    EXPECT_EQ(vx::drive::reglage().Frequence_QPC.load(), 1000000000);
    clock.advanceNs(1000000);
    c("PB_Chauffe").setValue(0);   // off: nothing starts
    EXPECT_EQ(vx::drive::reglage().Debut_Periode_Chauffe.load(), start);
    vx::io::setClock(nullptr);
}

TEST_F(Fixture, HeatIsAskedForByThePressOnlyAndAnyOffIsKept) {
    auto& r = vx::drive::reglage();
    r.PB_Chauffe = 0;
    // a late display of an earlier "on" asks for nothing
    c("PB_Chauffe").setValue(1);
    EXPECT_EQ(r.PB_Chauffe.load(), 0);
    // the user's press does, and shows it
    c("PB_Chauffe").setValue(0);
    ctl->heatButtonPressed(true);
    EXPECT_EQ(r.PB_Chauffe.load(), 1);
    EXPECT_EQ(c("PB_Chauffe").value(), 1);
    // any switch-off shown on the button reaches the drive
    c("PB_Chauffe").setValue(0);
    EXPECT_EQ(r.PB_Chauffe.load(), 0);
    ctl->heatButtonPressed(true);
    ctl->heatButtonPressed(false);
    EXPECT_EQ(r.PB_Chauffe.load(), 0);
}

TEST_F(Fixture, JogDistancesNormalisedOnLeaving) {
    struct Case {
        const char* typed;
        const char* result;
    };
    const Case cases[] = {{"", "0"}, {"010", "10"}, {"10,50", "10,5"}, {",", "0"}, {"0,250", "0,25"}};
    for (const Case& k : cases) {
        // the text as typed, before the control's own corrections
        vx::FormModel& m = f();
        m.filling = true;
        c("Text12").setText(QString::fromUtf8(k.typed));
        c("Text13").setText(QString::fromUtf8(k.typed));
        m.filling = false;
        ctl->Text12_LostFocus();
        ctl->Text13_LostFocus();
        EXPECT_EQ(text("Text12"), QString::fromUtf8(k.result)) << k.typed;
        EXPECT_EQ(text("Text13"), QString::fromUtf8(k.result)) << k.typed;
    }
}

} // namespace
