// The position gauge's counters: the step hook with each axis's own step
// length, the Change rules (the two software limits), typed texts, the reset
// question and the limit boxes at load.
#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vx::jauge;

// The gauge, the configuration and the stop flag are global, so SetUp gives them known values each
// time. The four step lengths all differ, so a step counted with another axis's length shows.
// Counters 0 to 3 are X1, X2, Y1 and Y2.
class JaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        QFile f(tmp.path() + QStringLiteral("/Lang/FRANCAIS.LNG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Gives message 38, the limit message, a known text for the tests to compare with.
        f.write("[Messages]\r\n38=Limite atteinte\r\n");
        f.close();
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        vx::g().Bloc_Ouvert = false;
        vx::g().Flag_Stop = 0;
        auto& c = vx::config();
        c = vx::Config_Machine{};
        c.X1.mm = 0.0125;
        c.X2.mm = 0.025;
        c.Y1.mm = 0.01;
        c.Y2.mm = 0.02;
        c.Machine_Longueur = 800;
        c.Machine_Hauteur = 300;
        jauge().reinitialise();
        // Comes after the configuration is filled in, because loading copies the limit setting
        // from it.
        jauge().Form_Load();
    }
    void TearDown() override {
        jauge().reinitialise();
        // The hooks may capture a test's local variables by reference, so they must not survive
        // the test.
        jauge().hooks = {};
        vx::folder::setProgram(QString());
        vx::g().Flag_Stop = 1;
    }
    QStringList textes() const {
        QStringList t;
        for (int i = 0; i < 4; ++i) t << jauge().texte(i);
        return t;
    }
    QStringList messages() const { return dlg.messages(); }
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared after dlg, so it is destroyed before the dialogs it refers to.
    vx::ScopedDialogs scope{&dlg};
};

TEST_F(JaugeTest, EachNamedAxisMovesByItsOwnStepLength) {
    struct Cas {
        const char* labels;
        QStringList attendu;
    };
    // A and R move an X axis up and down by one step, M and D do the same for a Y axis. A counter
    // that has not moved still reads 0, while one that has moved is written with four decimals.
    const Cas cas[] = {
        {"X1AX2A", {"0,0125", "0,0250", "0", "0"}},
        {"X2R", {"0", "-0,0250", "0", "0"}},
        {"Y1MY2M", {"0", "0", "0,0100", "0,0200"}},
        {"Y1DY2D", {"0", "0", "-0,0100", "-0,0200"}},
        // A step-file line: labels, marker and comment; only axis names and
        // forward labels count.
        {"X1RY2M !37", {"-0,0125", "0", "0", "0,0200"}},
        {"", {"0", "0", "0", "0"}},
    };
    for (const Cas& c : cas) {
        jauge().reinitialise();
        jauge().Maj_Compteurs(QString::fromLatin1(c.labels));
        EXPECT_EQ(textes(), c.attendu) << c.labels;
    }
    // Steps add up through the texts.
    jauge().reinitialise();
    // 8 steps of 0.0125 make 0.1.
    for (int i = 0; i < 8; ++i) jauge().Maj_Compteurs(QStringLiteral("X1A"));
    EXPECT_EQ(jauge().texte(0), QStringLiteral("0,1000"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(JaugeTest, ThePositionIsKeptInWholeStepsAndDoesNotDrift) {
    // 16 000 steps of 0,00625 mm up are 100 mm exactly, and as many down
    // come back to 0 steps.
    vx::config().Y1.mm = 0.00625;
    jauge().reinitialise();
    jauge().Form_Load();
    // 0,00625 has five decimals and the text shows four, so adding to the text at each step would
    // carry a rounding error 16 000 times over. The position has to come from the step count.
    for (int i = 0; i < 16000; ++i) jauge().Maj_Compteurs(QStringLiteral("Y1M"));
    EXPECT_EQ(jauge().texte(2), QStringLiteral("100,0000"));
    EXPECT_EQ(jauge().pas(2), 16000);
    for (int i = 0; i < 16000; ++i) jauge().Maj_Compteurs(QStringLiteral("Y1D"));
    EXPECT_EQ(jauge().pas(2), 0);
    EXPECT_EQ(jauge().texte(2), QStringLiteral("0,0000"));
}

// The zero limit leaves half a millimetre of margin: -0,5 passes, -0,6 stops and puts the counter
// back to 0. The maximum is 800 for the X counters and 300 for the Y ones; only a value above it
// stops, and that value stays in the counter. With neither box ticked, nothing is checked.
TEST_F(JaugeTest, SoftwareLimits) {
    struct Cas {
        bool zero, max;
        int compteur;
        const char* ecrit;
        const char* reste;   // the counter's text afterwards
        bool arret;          // message 38 and Flag_Stop 1
    };
    const Cas cas[] = {
        {true, false, 0, "-0,4", "-0,4", false},
        {true, false, 0, "-0,5", "-0,5", false},
        {true, false, 0, "-0,6", "0", true},
        {false, false, 2, "-0,6", "-0,6", false},
        {false, true, 0, "800", "800", false},      // the length itself is allowed
        {false, true, 1, "800,0001", "800,0001", true},  // above keeps its value
        {false, true, 2, "300", "300", false},
        {false, true, 3, "300,5", "300,5", true},
        {false, true, 2, "800", "800", true},        // Y against the height
        {true, true, 0, "-1", "0", true},
        {false, false, 0, "5000", "5000", false},
    };
    for (const Cas& c : cas) {
        jauge().reinitialise();
        jauge().setButee_Zero(c.zero);
        jauge().setButee_Max(c.max);
        // Cleared for each case, or the stop from an earlier one would pass for this one's.
        vx::g().Flag_Stop = 0;
        dlg.shown.clear();
        jauge().ecrit(c.compteur, QString::fromLatin1(c.ecrit));
        EXPECT_EQ(jauge().texte(c.compteur), QString::fromLatin1(c.reste)) << c.ecrit;
        EXPECT_EQ(vx::g().Flag_Stop.load(), c.arret ? 1 : 0) << c.ecrit;
        EXPECT_EQ(messages(), c.arret ? QStringList{QStringLiteral("Limite atteinte")} : QStringList{}) << c.ecrit;
    }
}

TEST_F(JaugeTest, AnOutOfRangeCounterStopsEveryLaterChangeUntilTheBoxIsCleared) {
    jauge().setButee_Max(true);
    // 900 is above the length of 800 and is kept, so the gauge stays out of range.
    jauge().ecrit(0, QStringLiteral("900"));
    dlg.shown.clear();
    vx::g().Flag_Stop = 0;
    // Y2 itself is well within its limit. The stop comes from X1, because a change to one counter
    // checks the others too.
    jauge().Maj_Compteurs(QStringLiteral("Y2M"));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    jauge().setButee_Max(false);
    vx::g().Flag_Stop = 0;
    jauge().Maj_Compteurs(QStringLiteral("Y2M"));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
    // Two steps of 0.02: the first was counted even though it raised the stop.
    EXPECT_EQ(jauge().texte(3), QStringLiteral("0,0400"));
}

TEST_F(JaugeTest, TypedTexts) {
    jauge().ecrit(1, QStringLiteral("12,5"));
    // A lone comma is no number: refused, the counter keeps its text.
    EXPECT_FALSE(jauge().saisie(1, QStringLiteral(",")));
    EXPECT_EQ(jauge().texte(1), QStringLiteral("12,5"));
    // An unfinished number is accepted and kept as typed, without reformatting.
    EXPECT_TRUE(jauge().saisie(1, QStringLiteral("7,")));
    EXPECT_EQ(jauge().texte(1), QStringLiteral("7,"));
    // Cleared by hand, it reads "0".
    EXPECT_TRUE(jauge().saisie(1, QString()));
    EXPECT_EQ(jauge().texte(1), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(JaugeTest, AnUnreadableCounterStopsTheMoveWithAMessage) {
    // Unlike saisie, ecrit takes a text that is no number; the trouble only shows at the next
    // step.
    jauge().ecrit(1, QStringLiteral("abc"));
    vx::g().Flag_Stop = 0;
    // The labels are handled from left to right and the first failure ends the line, so X1 keeps
    // its step and Y1 gets none.
    jauge().Maj_Compteurs(QStringLiteral("X1AX2AY1M"));
    // X1 moved; X2 cannot be read; Y1 after it is not moved.
    EXPECT_EQ(textes(), (QStringList{"0,0125", "abc", "0", "0"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    ASSERT_EQ(messages().size(), 1);
    // The message calls counter 1 XD and quotes the text it could not read.
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("XD")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("abc")));
}

TEST_F(JaugeTest, WhileAMotionRunsTheLimitMakesTheOutputsSafeAndItsMessageWaits) {
    bool enMouvement = true;
    int surs = 0;
    // Both hooks work on local variables: one tells the gauge whether a motion is running, the
    // other counts the calls that make the outputs safe.
    jauge().hooks.mouvementEnCours = [&] { return enMouvement; };
    jauge().hooks.sortiesSures = [&] { ++surs; };
    jauge().setButee_Zero(true);
    // Still inside the -0,5 margin; one X1 step back gives -0,49 - 0,0125 = -0,5025, which crosses
    // it.
    jauge().ecrit(0, QStringLiteral("-0,49"));
    jauge().Maj_Compteurs(QStringLiteral("X1R"));
    EXPECT_EQ(jauge().texte(0), QStringLiteral("0"));
    EXPECT_EQ(surs, 1);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    // During the motion only the message is put off: the counter, the outputs and the stop flag
    // have already been dealt with.
    EXPECT_TRUE(messages().isEmpty());
    enMouvement = false;
    jauge().afficheMessagesEnAttente();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Limite atteinte")});
    // Showing the waiting messages empties the list, so a second call adds none.
    jauge().afficheMessagesEnAttente();
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(JaugeTest, ResetQuestion) {
    jauge().ecrit(0, QStringLiteral("12"));
    jauge().ecrit(3, QStringLiteral("4,5"));
    // Set beforehand to tell the answers apart: No leaves the flag at 1 and the counters as they
    // are, Yes clears both.
    vx::g().Flag_Stop = 1;
    dlg.answers = {vx::answer::No};
    EXPECT_FALSE(jauge().Command1_Click());
    EXPECT_EQ(textes(), (QStringList{"12", "0", "0", "4,5"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, QStringLiteral("RAZ ?"));
    EXPECT_EQ(dlg.shown[0].title, QStringLiteral("ATTENTION"));
    dlg.answers = {vx::answer::Yes};
    EXPECT_TRUE(jauge().Command1_Click());
    EXPECT_EQ(textes(), (QStringList{"0,0000", "0,0000", "0,0000", "0,0000"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);
}

TEST_F(JaugeTest, TheLimitBoxesTakeTheMachineSettingAtLoad) {
    vx::config().Butees = true;
    // Form_Load is deliberately not called here, so that the first reading below has to trigger
    // it.
    jauge().reinitialise();
    // The first use of the gauge loads it.
    EXPECT_EQ(jauge().texte(0), QStringLiteral("0"));
    EXPECT_TRUE(jauge().Butee_Zero());
    EXPECT_TRUE(jauge().Butee_Max());
    jauge().setButee_Max(false);
    // The setting is read at load only: the step below must not bring the boxes back in line with
    // it, so Butee_Zero stays ticked.
    vx::config().Butees = false;
    jauge().Maj_Compteurs(QStringLiteral("X1A"));
    EXPECT_TRUE(jauge().Butee_Zero());
    EXPECT_FALSE(jauge().Butee_Max());
}

} // namespace
