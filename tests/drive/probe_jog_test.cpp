// vorlix-probe jog and goto: the moves' Envoi_Pas calls, the gauge, the
// stop and the safe state as the probe prints them.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

// Holds what one probe run printed, sorted by line name so that the tests can compare whole lists
// of moves or messages in order. An unfinished run leaves code at -1, so the check for 0 at the
// head of each test stops there.
struct Sortie {
    QStringList sends;             // COUNT;DIR;STEP;LABELS
    QStringList messages;
    QStringList modes;
    // A name printed twice keeps its last value.
    QHash<QString, QString> fin;   // the name=value lines
    int writes = 0;
    int code = -1;
};

class ProbeJog : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A machine table: X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,01 mm a step
        // (X2 0,02); heat pin 16, motor pin 17; machine 500 x 300; limits on.
        writeMachineFolder(vxtest::petiteMachine("0,01", "[Machine]\r\nLongueur=500\r\nHauteur=300\r\nButees=True\r\n", "0,02"));
    }
    Sortie probe(const QStringList& args) {
        QStringList all = args;
        // The folder goes in right after the command word, so args must hold at least that word.
        all.insert(1, dir.path());
        const vxtest::ProbeRun r = vxtest::runProbe(all);
        Sortie s;
        if (!r.finished) return s;
        s.code = r.code;
        vxtest::eachPair(r.lines(), [&s](const QString& nom, const QString& valeur) {
            if (nom == QLatin1String("t")) ++s.writes;
            else if (nom == QLatin1String("send")) s.sends << valeur;
            else if (nom == QLatin1String("message")) s.messages << valeur;
            else if (nom == QLatin1String("mode")) s.modes << valeur;
            else s.fin.insert(nom, valeur);
        });
        return s;
    }
};

// Data bit is pin minus 2: X1 and X2 step on pins 3 and 5 (2 + 8 = 10) and take their direction
// from pins 2 and 4 (1 + 4 = 5, or 0 going back). Steps are counted once for both axes: 200 out
// and 200 back.
TEST_F(ProbeJog, ArrowWithGuillotineHeatedEndsWhereItStartedAndSafe) {
    const Sortie s = probe({"jog", "arrow", "5", "10", "4", "--guillotine", "--heat", "60"});
    ASSERT_EQ(s.code, 0);
    // X2 forward 4 mm at 0,02 mm a step, X1 with it, then back.
    EXPECT_EQ(s.sends, (QStringList{"200;5;10;X1AX2A", "200;0;10;X1RX2R"}));
    EXPECT_EQ(s.fin.value("X1"), QStringLiteral("0,0000"));
    EXPECT_EQ(s.fin.value("X2"), QStringLiteral("0,0000"));
    EXPECT_EQ(s.fin.value("heat"), QStringLiteral("off"));
    EXPECT_EQ(s.fin.value("motors"), QStringLiteral("off"));
    EXPECT_EQ(s.fin.value("Flag_Stop"), QStringLiteral("1"));
    EXPECT_EQ(s.fin.value("steps"), QStringLiteral("400"));
    EXPECT_GT(s.writes, 400);
}

TEST_F(ProbeJog, StopAtAndTheLimitOnTheBoard) {
    Sortie s = probe({"jog", "axis", "1", "5", "0", "--stop-at", "7", "--board"});
    ASSERT_EQ(s.code, 0);
    // The send shows the planned 5 mm, 500 steps, although the stop comes at step 7. With --board
    // the bits are mirrored: 128 and 64 in place of 1 and 2.
    EXPECT_EQ(s.sends, QStringList{"500;128;64;X1A"});
    EXPECT_EQ(s.fin.value("X1"), QStringLiteral("0,0700"));
    EXPECT_EQ(s.fin.value("steps"), QStringLiteral("7"));
    EXPECT_EQ(s.fin.value("motors"), QStringLiteral("off"));
    EXPECT_EQ(s.fin.value("board"), QStringLiteral("0/17/0/0"));

    // Down from 0,4 with the lower limit on: clamped at -0,51, message 38.
    s = probe({"jog", "axis", "0", "1", "0", "--gauge", "0;0;0,4;0"});
    ASSERT_EQ(s.code, 0);
    EXPECT_EQ(s.fin.value("Y1"), QStringLiteral("0"));
    // From 0,4 to -0,51 is 0,91 mm, so 91 steps of 0,01 where the full 1 mm would take 100.
    EXPECT_EQ(s.fin.value("steps"), QStringLiteral("91"));
    EXPECT_EQ(s.messages, QStringList{"38"});
    EXPECT_EQ(s.fin.value("Flag_Stop"), QStringLiteral("1"));
}

TEST_F(ProbeJog, KeysPrintTheModeAfterEachKey) {
    const Sortie s = probe({"jog", "keys", "34,33,188,102,190,104"});
    ASSERT_EQ(s.code, 0);
    // The focus gives "GD*"; without a mark a key moves one step.
    EXPECT_EQ(s.modes, (QStringList{"GD**", "GD", "G", "G", "D", "D"}));
    // Only 102 and 104 move, each on the side chosen by the key before it: X1 under G, Y2 under D.
    // They leave the mode as it is.
    EXPECT_EQ(s.sends, (QStringList{"1;1;2;X1A", "1;0;128;Y2M"}));
    EXPECT_EQ(s.fin.value("X1"), QStringLiteral("0,0100"));
    EXPECT_EQ(s.fin.value("Y2"), QStringLiteral("0,0100"));
    EXPECT_EQ(s.fin.value("Flag_Stop"), QStringLiteral("0"));
    EXPECT_EQ(s.fin.value("motors"), QStringLiteral("off"));
}

TEST_F(ProbeJog, GotoAndOrigin) {
    Sortie s = probe({"goto", "1", "2", "0,5", "0", "--gauge", "0;0;1;0,25"});
    ASSERT_EQ(s.code, 0);
    // The axes need 100, 100, 50 and 25 steps. They start together and one drops out at each send:
    // 25 for all four, 25 more without Y2, then the last 50 on X alone.
    EXPECT_EQ(s.sends, (QStringList{"25;85;170;X1AX2AY1DY2D", "25;21;42;X1AX2AY1D", "50;5;10;X1AX2A"}));
    EXPECT_EQ(s.fin.value("X1"), QStringLiteral("1,0000"));
    EXPECT_EQ(s.fin.value("X2"), QStringLiteral("2,0000"));
    EXPECT_EQ(s.fin.value("Y1"), QStringLiteral("0,5000"));
    EXPECT_EQ(s.fin.value("Flag_Stop"), QStringLiteral("0"));
    EXPECT_EQ(s.fin.value("control"), QStringLiteral("11"));

    s = probe({"jog", "origin", "--gauge", "0,5;0;0;0"});
    ASSERT_EQ(s.code, 0);
    // 0,5 mm back is 50 steps with the direction bit clear; axes already at 0 are not sent.
    EXPECT_EQ(s.sends, QStringList{"50;0;2;X1R"});
    EXPECT_EQ(s.fin.value("X1"), QStringLiteral("0,0000"));
    EXPECT_EQ(s.fin.value("heat"), QStringLiteral("off"));
}

} // namespace
