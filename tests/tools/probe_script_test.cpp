// vorlix-probe script-load, script-save, script-circle and script-run as a
// script drives them.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

// Drives the probe's script commands on small .SAP files and a machine folder, and checks the rows
// as loaded, the bytes as saved, and the steps, gauges, calls and final state of a run. SetUp
// writes the machine first, because script-run reads it from the same folder as the scripts.
// probe() sorts the printed pairs into a Sortie: the calls in order, everything else by name. The
// run tests check that heat and motors end off, whether the script finishes, is stopped or is
// refused.
struct Sortie {
    // Kept as a list because a call may be printed many times; each entry is the call's name
    // followed by its arguments, joined by semicolons.
    QStringList calls;
    QHash<QString, QString> v;
    // Stays -1 when the run did not finish.
    int code = -1;
};

class ProbeScript : public vxtest::FolderTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written without
        // a valid folder.
        ASSERT_TRUE(dir.isValid());
        // One step is 0,01 mm here, the figure behind the step counts below; a test that needs
        // another step writes the folder again.
        writeMachineFolder(vxtest::petiteMachine("0,01", "[Machine]\r\nLongueur=500\r\nHauteur=300\r\nButees=False\r\n"));
    }
    Sortie probe(const QStringList& args) {
        const vxtest::ProbeRun r = vxtest::runProbe(args);
        Sortie s;
        if (!r.finished) return s;
        s.code = r.code;
        vxtest::eachPair(r.lines(), [&s](const QString& nom, const QString& valeur) {
            // Only calls are gathered. Messages go into the hash, so of several the last one
            // remains.
            if (nom == QLatin1String("call")) s.calls << valeur;
            else s.v.insert(nom, valeur);
        });
        return s;
    }
};

TEST_F(ProbeScript, LoadSaveAndCircle) {
    // The fields of a row are split by semicolons: the code with its name, the sync mark, an
    // unused third here, the value, then the heat mark. The first row has sync without heat, the
    // second heat without sync.
    write(QStringLiteral("a.SAP"), "[1] Avance;x;;30;\r\n[10] Pause;;;2.5;x;\r\n");
    Sortie s = probe({QStringLiteral("script-load"), dir.filePath(QStringLiteral("a.SAP"))});
    EXPECT_EQ(s.v.value(QStringLiteral("rows")), QStringLiteral("2"));
    EXPECT_EQ(s.v.value(QStringLiteral("row1.code")), QStringLiteral("[1]"));
    EXPECT_EQ(s.v.value(QStringLiteral("row1.sync")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("row1.heat")), QStringLiteral("0"));
    // The file's 2.5 is shown with a decimal comma.
    EXPECT_EQ(s.v.value(QStringLiteral("row2.value")), QStringLiteral("2,5"));
    EXPECT_EQ(s.v.value(QStringLiteral("row2.col5")), QStringLiteral("x"));
    EXPECT_EQ(s.v.value(QStringLiteral("row2.heat")), QStringLiteral("1"));

    // The target is given without an extension; the save adds .SAP.
    s = probe({QStringLiteral("script-save"), dir.filePath(QStringLiteral("a.SAP")), dir.filePath(QStringLiteral("b"))});
    EXPECT_EQ(s.v.value(QStringLiteral("file")), dir.filePath(QStringLiteral("b.SAP")));
    QFile f(dir.filePath(QStringLiteral("b.SAP")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The heat of the second row is kept as its fifth field.
    EXPECT_EQ(f.readAll(), QByteArray("[1] Avance;x;;30;\r\n[10] Pause;;;2.5;x;\r\n"));

    // p5 checks a point inside the list and p23 the last one, so a shifted or a shortened list
    // fails.
    s = probe({QStringLiteral("script-circle"), QStringLiteral("40")});
    EXPECT_EQ(s.v.value(QStringLiteral("points")), QStringLiteral("23"));
    EXPECT_EQ(s.v.value(QStringLiteral("p5")), QStringLiteral("0,5;-0,5"));
    EXPECT_EQ(s.v.value(QStringLiteral("p23")), QStringLiteral("0;0"));
}

// A distance typed with decimals: 2,5 mm is 400 steps at 0,00625 mm a step;
// saved, the row is quoted (it holds a comma) and reads back the same.
TEST_F(ProbeScript, DistanceWithDecimals) {
    // Replaces the machine from SetUp, whose step of 0,01 mm would make 2,5 mm 250 steps instead
    // of 400.
    writeMachineFolder(vxtest::petiteMachine("0,00625", "[Machine]\r\nLongueur=500\r\nHauteur=300\r\nButees=False\r\n"));
    // The first row has a decimal comma and stands in quotes, the second has a point and needs
    // none. The save must keep each as it was.
    write(QStringLiteral("d.SAP"), "\"[1] Avance Gauche;;;2,5;x;\"\r\n[3] Monte Gauche;;;2.5;\r\n");
    Sortie s = probe({QStringLiteral("script-load"), dir.filePath(QStringLiteral("d.SAP"))});
    EXPECT_EQ(s.v.value(QStringLiteral("row1.col4")), QStringLiteral("2,5"));
    EXPECT_EQ(s.v.value(QStringLiteral("row1.value")), QStringLiteral("2,5"));
    EXPECT_EQ(s.v.value(QStringLiteral("row2.value")), QStringLiteral("2,5"));   // an older file's point
    s = probe({QStringLiteral("script-save"), dir.filePath(QStringLiteral("d.SAP")), dir.filePath(QStringLiteral("e"))});
    QFile f(dir.filePath(QStringLiteral("e.SAP")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"[1] Avance Gauche;;;2,5;x;\"\r\n[3] Monte Gauche;;;2.5;\r\n"));
    // Loads the saved copy, so the quotes and the comma are shown to survive a full round.
    s = probe({QStringLiteral("script-load"), dir.filePath(QStringLiteral("e.SAP"))});
    EXPECT_EQ(s.v.value(QStringLiteral("row1.value")), QStringLiteral("2,5"));

    s = probe({QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("e.SAP"))});
    EXPECT_EQ(s.v.value(QStringLiteral("steps1")), QStringLiteral("400"));
    EXPECT_EQ(s.v.value(QStringLiteral("steps2")), QStringLiteral("400"));
    // After the second row the first and the third gauge read 2,5, one from each row; the two
    // others never move.
    EXPECT_EQ(s.v.value(QStringLiteral("gauge2")), QStringLiteral("2,5000;0;2,5000;0"));
    // The first row turned the heat on with its x, so the end of the run has to turn it off.
    EXPECT_EQ(s.v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(s.v.value(QStringLiteral("motors")), QStringLiteral("off"));
}

TEST_F(ProbeScript, RunStopAndRefusal) {
    // The square about a wire 100 mm from every end, then the way home.
    write(QStringLiteral("s.SAP"), "[9] Carré;;;40;x;\r\n[12] Retour;;;;\r\n");
    // The starting gauges of the four axes, in mm.
    const QStringList milieu = {QStringLiteral("--gauge"), QStringLiteral("100;100;100;100")};
    Sortie s = probe(QStringList{QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("s.SAP"))} + milieu);
    EXPECT_EQ(s.v.value(QStringLiteral("travel")), QStringLiteral("ok"));
    // The square is 4 * 40 = 160 mm, 16000 steps at 0,01 mm; the way home is 100 mm on all the
    // axes together, 10000 more.
    EXPECT_EQ(s.v.value(QStringLiteral("steps")), QStringLiteral("26000"));
    // A closed path: after the square every gauge is back where it started.
    EXPECT_EQ(s.v.value(QStringLiteral("gauge1")), QStringLiteral("100,0000;100,0000;100,0000;100,0000"));
    EXPECT_EQ(s.v.value(QStringLiteral("gauge2")), QStringLiteral("0,0000;0,0000;0,0000;0,0000"));
    EXPECT_EQ(s.v.value(QStringLiteral("heat1")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("steps1")), QStringLiteral("16000"));
    EXPECT_TRUE(s.calls.contains(QStringLiteral("Deplacement_Axe;4;40;40;1")));
    EXPECT_EQ(s.v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(s.v.value(QStringLiteral("motors")), QStringLiteral("off"));
    // Reads 1 although this run came to its end without being stopped.
    EXPECT_EQ(s.v.value(QStringLiteral("Flag_Stop")), QStringLiteral("1"));
    EXPECT_EQ(s.v.value(QStringLiteral("Command7")), QStringLiteral("face"));
    EXPECT_EQ(s.v.value(QStringLiteral("Main.PB_Chauffe")), QStringLiteral("0"));

    s = probe(QStringList{QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("s.SAP")),
                          QStringLiteral("--stop-at"), QStringLiteral("3000")} +
              milieu);
    // Step 3000 falls within the square's 16000, so the second row never starts: it leaves no
    // gauge2 and makes no call for the way home.
    EXPECT_EQ(s.v.value(QStringLiteral("steps")), QStringLiteral("3000"));
    EXPECT_FALSE(s.v.contains(QStringLiteral("gauge2")));
    EXPECT_FALSE(s.calls.contains(QStringLiteral("Aller_Position;0;0;0;0")));
    EXPECT_EQ(s.v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(s.v.value(QStringLiteral("motors")), QStringLiteral("off"));

    // From the origin the square's first leg would take X back past 0: the
    // whole script is refused before the motors or the heat go on.
    s = probe({QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("s.SAP"))});
    // Without --gauge the axes start at 0. The wire is at the middle of the square, so a side of
    // 40 reaches 20 mm behind it: 0 - 20 = -20, below the limit of 0. From 100 the same leg only
    // reaches 80.
    EXPECT_EQ(s.v.value(QStringLiteral("travel")), QStringLiteral("refused;axis=X1;planned=-20,0000;limit=0,0000"));
    EXPECT_EQ(s.v.value(QStringLiteral("steps")), QStringLiteral("0"));
    // The calls prove the order: the check of the travel comes before Moteurs_On.
    EXPECT_FALSE(s.calls.contains(QStringLiteral("Moteurs_On")));
    EXPECT_TRUE(s.v.value(QStringLiteral("message")).contains(QStringLiteral("X1")));
    EXPECT_EQ(s.v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(s.v.value(QStringLiteral("motors")), QStringLiteral("off"));
    EXPECT_EQ(s.v.value(QStringLiteral("PB_Chauffe")), QStringLiteral("0"));

    write(QStringLiteral("r.SAP"), "[1] Avance;;;10;\r\n[11] Cercle;;;0;\r\n");
    s = probe({QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("r.SAP"))});
    // Rows count from 1. The first row is valid, yet no step is made: the whole script is checked
    // before any row runs.
    EXPECT_EQ(s.v.value(QStringLiteral("refused")), QStringLiteral("2"));
    EXPECT_EQ(s.v.value(QStringLiteral("steps")), QStringLiteral("0"));
    EXPECT_TRUE(s.v.value(QStringLiteral("message")).contains(QStringLiteral("Ligne 2")));
}

} // namespace
