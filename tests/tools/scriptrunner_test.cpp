// The script run on the recording fake with a fake clock: what each action
// moves, STOP at any moment, the check before anything moves, and heat and
// motors off at every end.
#include "../drive/drivefixture.h"

#include "core/formmodel.h"
#include "core/jauge.h"
#include "drive/executeur.h"
#include "drive/jog.h"
#include "drive/stepfile.h"
#include "tools/scriptrunner.h"
#include "tools/scripttable.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

using vx::tools::Ligne_Script;

namespace {

// The arguments are not in cell order: the cells run action, synchro, back, value, heat, while
// here the value is second and heat third. Check the flags one by one when adding a row.
Ligne_Script ligne(const char* action, const char* valeur, bool chauffe = false, bool sync = false, bool back = false) {
    Ligne_Script l;
    l.cells = {QString::fromUtf8(action), sync ? QStringLiteral("x") : QString(), back ? QStringLiteral("x") : QString(),
               QString::fromUtf8(valeur), chauffe ? QStringLiteral("x") : QString()};
    return l;
}

// Runs whole scripts on the recorders inherited from DriveTest. appels keeps the routine calls,
// lignes the rows begun and counted the step labels; onStep lets a test act in the middle of a
// move.
class ScriptRun : public vxt::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        // The refusal cases below, such as 501, 301 and 350, depend on these two limits.
        vx::config().Machine_Longueur = 500;
        vx::config().Machine_Hauteur = 300;
        vx::drive::mouvementsEnLigne(true);
        vx::drive::inputs().scriptVisible = true;
        appels.clear();
        lignes.clear();
        // The gauge follows the steps, as in the program (the return to the origin reads it).
        vx::jauge().reinitialise();
        // The step is recorded and the gauge updated before onStep runs, so a test that stops or
        // throws at step n can expect exactly n entries in counted.
        vx::drive::hooks().countStep = [this](const QString& l) {
            counted.push_back(l);
            vx::jauge().Maj_Compteurs(l);
            if (onStep) onStep(int(counted.size()));
        };
    }
    void TearDown() override {
        vx::drive::mouvementsEnLigne(false);
        DriveTest::TearDown();
    }

    // Each call is kept as one string, routine and arguments joined by ";". Nothing is cleared
    // here, so a second go in the same test adds to the lists.
    vx::tools::Lancement go(const std::vector<Ligne_Script>& rows) {
        vx::tools::ScriptHooks h;
        h.appel = [this](const QString& r, const QString& a) { appels.push_back(r + u';' + a); };
        h.debutLigne = [this](int row) { lignes.push_back(row); };
        return vx::tools::Command4_Click(rows, dir.path(), h, {}, &refus);
    }

    // Net steps of an axis from the counted labels (forward or up minus back or down).
    int net(const char* axe) const {
        const QString a = QString::fromLatin1(axe);
        // The letter after the axis name gives the direction: "X1A" is a step forward and "X1R"
        // one back, "Y1M" up and "Y1D" down. One label can name several axes, so the text is
        // searched, not compared.
        const QChar plus = a.startsWith(u'X') ? u'A' : u'M';
        const QChar moins = a.startsWith(u'X') ? u'R' : u'D';
        int n = 0;
        for (const QString& l : counted) {
            if (l.contains(a + plus)) ++n;
            if (l.contains(a + moins)) --n;
        }
        return n;
    }
    int moves(const char* axe) const {
        int n = 0;
        for (const QString& l : counted)
            if (l.contains(QString::fromLatin1(axe))) ++n;
        return n;
    }
    bool chaud() const { return (m.reg(2) >> vx::io::bitEquiv(16)) & 1; }
    // This bit reads the other way round from the heat bit: set means motors off.
    bool moteurs() const { return !((m.reg(2) >> vx::io::bitEquiv(17)) & 1); }
    // Holds after a normal end as well as after a stop or an error: Flag_Stop is 1 even when the
    // script reached its last row. Heat is checked in the register, the drive setting and both
    // forms, because each has its own value.
    void expectSafe() const {
        EXPECT_FALSE(chaud());
        EXPECT_FALSE(moteurs());
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
        EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value(), 0);
        EXPECT_EQ(vx::form(QStringLiteral("SAP"))[QStringLiteral("PB_Chauffe")].value(), 0);
        EXPECT_NE(vx::form(QStringLiteral("SAP"))[QStringLiteral("Command7")].extra(QStringLiteral("BackColor")).toLongLong(),
                  vx::drive::kJaune);
        EXPECT_FALSE(vx::tools::etatScript().enCours.load());
    }
    bool fichiers() const {
        return QFileInfo::exists(vx::drive::cheminFichierPas(dir.path())) ||
               QFileInfo::exists(vx::drive::cheminFichierRun(dir.path()));
    }

    QTemporaryDir dir;
    std::vector<QString> appels;
    std::vector<int> lignes;
    vx::tools::RefusScript refus;
};

TEST_F(ScriptRun, EmptyScriptTouchesNothing) {
    EXPECT_EQ(go({}), vx::tools::Lancement::Vide);
    EXPECT_TRUE(m.writes.empty());
}

// A side of 40 becomes half a side, three whole sides and half a side: 20, 40, 40, 40, 20. The
// synchro cell is empty, yet each call ends in 1 and both carriages move; the back mark adds no
// second pass.
TEST_F(ScriptRun, SquareMovesBothCarriagesAndEndsAtTheStart) {
    ASSERT_EQ(go({ligne("[9] Carré", "40", true, false, true)}), vx::tools::Lancement::Lance);
    const std::vector<QString> axes = {
        QStringLiteral("Deplacement_Axe;2;20;20;1"), QStringLiteral("Deplacement_Axe;4;40;40;1"),
        QStringLiteral("Deplacement_Axe;5;40;40;1"), QStringLiteral("Deplacement_Axe;3;40;40;1"),
        QStringLiteral("Deplacement_Axe;2;20;20;1")};
    std::vector<QString> vus;
    for (const QString& a : appels)
        if (a.startsWith(QLatin1String("Deplacement_Axe"))) vus.push_back(a);
    EXPECT_EQ(vus, axes);
    for (const char* a : {"X1", "X2", "Y1", "Y2"}) EXPECT_EQ(net(a), 0) << a;
    EXPECT_EQ(moves("X1"), 8000);   // 20 + 40 + 20 mm at 0,01 mm a step
    EXPECT_EQ(moves("Y2"), 8000);
    expectSafe();
}

// The back mark turns row 1 into two calls of 30 without synchro, so X1 makes 3000 + 3000 steps
// and X2 none. The row without a number moves nothing but is still announced, hence the 3 in
// lignes.
TEST_F(ScriptRun, AxisActionsAndBackAndForth) {
    go({ligne("[1] Avance Gauche", "30", false, false, true), ligne("[3] Monte", "20", false, true, false),
        ligne("Sans numéro", "50"), ligne("[12] Retour Origine", "")});
    std::vector<QString> vus;
    for (const QString& a : appels)
        if (a.startsWith(QLatin1String("Deplacement_Axe")) || a.startsWith(QLatin1String("Aller_Position"))) vus.push_back(a);
    EXPECT_EQ(vus, (std::vector<QString>{QStringLiteral("Deplacement_Axe;1;30;30;0"), QStringLiteral("Deplacement_Axe;2;30;30;0"),
                                         QStringLiteral("Deplacement_Axe;3;20;20;1"),
                                         QStringLiteral("Aller_Position;0;0;0;0")}));
    EXPECT_EQ(moves("X1"), 6000);
    EXPECT_EQ(moves("X2"), 0);
    EXPECT_EQ(moves("Y2"), 4000);   // up 20 with synchro, then back to the origin
    EXPECT_EQ(net("Y1"), 0);
    EXPECT_EQ(lignes, (std::vector<int>{1, 2, 3, 4}));
    expectSafe();
}

TEST_F(ScriptRun, PauseWaitsOnTheClockAndStopEndsItWithinASlice) {
    // The total is 12.5 s, not 17.5: the pause of 15 counts as 10 s and the pause of 0 adds
    // nothing.
    go({ligne("[10] Pause", "2.5"), ligne("[10] Pause", "15"), ligne("[10] Pause", "0")});
    EXPECT_GE(clock.peekNs(), vxt::ms(12500));
    EXPECT_LT(clock.peekNs(), vxt::ms(12600));

    // Setting up again empties lignes, so the list checked below belongs to the second run alone.
    SetUp();
    const std::int64_t debut = clock.peekNs();
    clock.at = debut + vxt::ms(1000);
    clock.action = [] { vx::tools::Command7_Click(); };
    go({ligne("[10] Pause", "8", true), ligne("[1] Avance", "10")});
    // The stop comes 1000 ms into a pause of 8 s and must take effect within a slice of 50 ms; the
    // last 1 leaves room for the strict comparison.
    EXPECT_LT(clock.peekNs() - debut, vxt::ms(1000 + 50 + 1));
    EXPECT_EQ(lignes, std::vector<int>{1});
    EXPECT_TRUE(counted.empty());
    expectSafe();
}

TEST_F(ScriptRun, StopInTheSquaresSecondLegEndsTheRun) {
    onStep = [](int n) {
        // The first leg of 20 mm takes 2000 steps, each counted once for both carriages, so step
        // 2100 is the 100th of the second leg.
        if (n == 2000 + 100) vx::tools::Command7_Click();
    };
    go({ligne("[9] Carré", "40", true), ligne("[1] Avance", "10"), ligne("[12] Retour", "")});
    EXPECT_EQ(int(counted.size()), 2100);   // no step after the stop
    int axes = 0;
    for (const QString& a : appels) axes += a.startsWith(QLatin1String("Deplacement_Axe")) ? 1 : 0;
    EXPECT_EQ(axes, 2);                      // the last three legs never start
    EXPECT_EQ(lignes, std::vector<int>{1});
    for (const QString& a : appels) EXPECT_FALSE(a.startsWith(QLatin1String("Aller_Position")));
    expectSafe();
}

TEST_F(ScriptRun, StopDuringPassOneEndsTheRunBeforeAnythingMoves) {
    // The action is already due when the run starts, so the stop falls while the script is being
    // prepared and no row has been announced.
    clock.at = 0;
    clock.action = [] { vx::tools::Command7_Click(); };
    go({ligne("[11] Cercle", "40"), ligne("[1] Avance", "10")});
    EXPECT_TRUE(counted.empty());
    EXPECT_TRUE(lignes.empty());
    expectSafe();
}

TEST_F(ScriptRun, EachCircleRunsItsOwnDiameter) {
    // The first circle has synchro and back marks and the second has neither, yet each gives one
    // Execute_Decoupe and moves both carriages.
    go({ligne("[11] Cercle", "40", true, true, true), ligne("[11] Cercle", "20", true)});
    std::vector<QString> executes;
    for (const QString& a : appels)
        if (a.startsWith(QLatin1String("Execute_Decoupe"))) executes.push_back(a);
    EXPECT_EQ(executes.size(), 2u);
    // Both circles start and end at the start point; the first is twice as tall.
    for (const char* a : {"X1", "X2", "Y1", "Y2"}) EXPECT_EQ(net(a), 0) << a;
    const int y1 = moves("Y1");
    // 2 x 40 + 2 x 20 = 120 mm of height, or 12000 steps at 0.01 mm; the margin of 40 leaves room
    // for rounding.
    EXPECT_NEAR(y1, 3 * 4000 * 2 / 2, 40);   // 2 x 40 mm down and up, then 2 x 20 mm
    EXPECT_EQ(moves("Y1"), moves("Y2"));       // both carriages trace the same circle
    EXPECT_FALSE(fichiers());
    expectSafe();
}

TEST_F(ScriptRun, StopDuringACircleDeletesItsFileAndRunsNothingLater) {
    onStep = [](int n) {
        if (n == 500) vx::tools::Command7_Click();
    };
    go({ligne("[11] Cercle", "40", true), ligne("[1] Avance", "10")});
    EXPECT_EQ(int(counted.size()), 500);
    EXPECT_EQ(lignes, std::vector<int>{1});
    EXPECT_FALSE(fichiers());
    expectSafe();
}

TEST_F(ScriptRun, ACircleRunsOnTheCutExecutorAndLeavesTheCarriagesWhereTheyAre) {
    // X1 ahead of X2 before the circle, the block form open: the executor
    // runs the circle's lines (it publishes each one) and nothing else, no
    // catch-up bringing the carriages level, and the script goes on.
    vx::g().Bloc_Ouvert = true;
    const std::uint64_t avant = vx::drive::decoupePubliee().version();
    // Rows 1 and 3 cancel out only if the circle keeps the 10 mm gap. Bringing X1 back in between
    // would leave it at -1000 steps; bringing X2 forward would leave X2 at +1000.
    go({ligne("[1] Avance Gauche", "10"), ligne("[11] Cercle", "40", true), ligne("[2] Recule Gauche", "10")});
    vx::g().Bloc_Ouvert = false;
    EXPECT_GT(vx::drive::decoupePubliee().version(), avant + 20);
    EXPECT_TRUE(vx::drive::decoupePubliee().ligne().contains(u'*'));
    for (const char* a : {"X1", "X2", "Y1", "Y2"}) EXPECT_EQ(net(a), 0) << a;
    EXPECT_EQ(lignes, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(fichiers());
    expectSafe();
}

TEST_F(ScriptRun, AnErrorInsideACircleEndsTheRunSafe) {
    onStep = [](int n) {
        // Thrown from inside the step hook, after step 300 was recorded, so the count below is
        // exactly 300.
        if (n == 300) throw std::runtime_error("panne de pas");
    };
    go({ligne("[11] Cercle", "40", true), ligne("[1] Avance", "10")});
    EXPECT_EQ(int(counted.size()), 300);
    EXPECT_EQ(lignes, std::vector<int>{1});
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("panne de pas")));
    EXPECT_FALSE(fichiers());
    expectSafe();
}

TEST_F(ScriptRun, CheckRefusesARowBeforeAnythingMoves) {
    struct Case {
        Ligne_Script l;
        const char* why;
    };
    // The bad row comes second, after a valid move, so the empty m.writes shows that the whole
    // script is checked before row 1 starts. The square of 400 fits the length of 500 but not the
    // height of 300; 1e999 overflows a double.
    const std::vector<Case> cases = {
        {ligne("[11] Cercle", "0"), "circle of diameter 0"},
        {ligne("[11] Cercle", "-5"), "negative circle"},
        {ligne("[11] Cercle", "350"), "circle taller than the travel"},
        {ligne("[1] Avance", "501"), "X beyond Machine_Longueur"},
        {ligne("[7] Monte", "301"), "Y beyond Machine_Hauteur"},
        {ligne("[9] Carré", "400"), "square beyond the height"},
        {ligne("[10] Pause", "1e999"), "not finite"},
    };
    for (const Case& c : cases) {
        dialogs.shown.clear();
        m.writes.clear();
        EXPECT_EQ(go({ligne("[1] Avance", "10"), c.l}), vx::tools::Lancement::Refuse) << c.why;
        EXPECT_EQ(refus.ligne, 2) << c.why;
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.why;
        EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Ligne 2"))) << c.why;
        EXPECT_TRUE(m.writes.empty()) << c.why;
    }
    // The limits themselves are accepted: 500 along X and 300 for a square. An unreadable value
    // does not block a return to the origin.
    EXPECT_EQ(go({ligne("[1] Avance", "500"), ligne("[9] Carré", "300"), ligne("[12] R", "abc")}),
              vx::tools::Lancement::Lance);
}

TEST_F(ScriptRun, AnErrorInsideTheRunStillEndsSafe) {
    vx::config().X1.mm = 0;   // the axis move throws a division by zero
    go({ligne("[1] Avance", "10", true), ligne("[3] Monte", "10")});
    EXPECT_EQ(lignes, std::vector<int>{1});
    EXPECT_FALSE(dialogs.shown.empty());
    expectSafe();
}

TEST_F(ScriptRun, HeatFollowsEachRow) {
    std::vector<int> chauffe;
    vx::tools::ScriptHooks h;
    // Heat is read as each row ends, since after the run it is 0 whatever the rows asked. go
    // leaves finLigne unset, so this test fills its own hooks.
    h.finLigne = [&chauffe](int) { chauffe.push_back(vx::drive::reglage().PB_Chauffe.load()); };
    vx::tools::Command4_Click({ligne("[1] A", "1", true), ligne("[2] R", "1", false), ligne("[1] A", "1", true)},
                              dir.path(), h);
    EXPECT_EQ(chauffe, (std::vector<int>{1, 0, 1}));
    expectSafe();
}

TEST_F(ScriptRun, ASecondRunIsRefusedWhileOneRuns) {
    // Stays empty if the hook never ran, so a missing second attempt cannot pass for a refusal.
    // The attempt is made from inside the first run, at its first step only.
    std::optional<vx::tools::Lancement> second;
    onStep = [&second, this](int n) {
        if (n == 1) second = go({ligne("[1] A", "1")});
    };
    go({ligne("[1] A", "1")});
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, vx::tools::Lancement::Occupe);
    expectSafe();
}

} // namespace
