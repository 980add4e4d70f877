// vorlix-probe config-form, port-test and config-test on a program folder of
// their own.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../../probe_support.h"

namespace {

// Runs the external probe program on a working folder holding a copy of VORLIX.INI and checks the
// name=value lines it prints. SetUp puts the settings file in place, a test writes a script or
// chooses options, and run() passes them to the probe and returns the values as a map. The raw
// lines of the last run stay in a shared field, for checks on repeated names or on order. The
// tests cover scripted form editing, the question asked on closing, the port test, and the
// calibration, timer and jog tests.
class ConfigProbe : public vxtest::ProbeTest {
public:
    // The assertions here are fatal, so a test body does not start when the folder or the copied
    // settings file is missing.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString data = qEnvironmentVariable("VX_PROGRAM_DIR");
        ASSERT_TRUE(QFile::copy(data + QStringLiteral("/VORLIX.INI"), dir.filePath(QStringLiteral("VORLIX.INI"))));
        // QFile::copy carries the source's permissions over, so a read-only original would give a
        // copy that can be neither saved nor restored by the tests.
        QFile::setPermissions(dir.filePath(QStringLiteral("VORLIX.INI")), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Runs the probe; the printed values by name (the last one of a name wins).
    QMap<QString, QString> run(const QString& command, QStringList args) {
        // The folder goes in first and the command second, so the final order is command, folder,
        // then the caller's arguments: "config-form", the folder, the script path.
        args.prepend(dir.path());
        args.prepend(command);
        const QMap<QString, QString> values = runValues(args, vxtest::probeEnvironment(), 120000);
        // Split only after runValues, which runs the probe. Each run replaces these lines, so a
        // test must read them before it calls run() again.
        lines = output.split(u'\n', Qt::SkipEmptyParts);
        return values;
    }
    // Counts on the raw lines because the map would fold several "message=" lines into one.
    QStringList messages() const { return lines.filter(QRegularExpression(QStringLiteral("^message="))); }

    // Output of the latest run in printed order, duplicates kept and empty lines dropped.
    QStringList lines;
};

// Each edit is checked twice where possible, in the control and in the machine's own field,
// because the two can differ: Combo1(0) shows 12 while X1_Avance stays 3.
TEST_F(ConfigProbe, ConfigFormScriptEditsAndCloses) {
    write(QStringLiteral("s.txt"),
          "# pins, size, inversion, refusals, then the closing\n"
          "pick Combo1(3) 3\n"
          "type Combo1(0) 12\n"
          "type Text7 2000\n"
          "press Check6\n"
          "type Text17 0\n"
          "leave Text17\n"
          "pick Combo2 KORVEN\n"
          "close\n");
    const auto v = run(QStringLiteral("config-form"), {dir.filePath(QStringLiteral("s.txt"))});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("Combo1(3)")], QStringLiteral(" "));
    EXPECT_EQ(v[QStringLiteral("X2_Sens")], QStringLiteral("4"));
    EXPECT_EQ(v[QStringLiteral("Combo1(0)")], QStringLiteral("12"));
    EXPECT_EQ(v[QStringLiteral("X1_Avance")], QStringLiteral("3"));
    // 2000 was typed, but both the box and the machine's width must read 1500.
    EXPECT_EQ(v[QStringLiteral("Text7")], QStringLiteral("1500"));
    EXPECT_EQ(v[QStringLiteral("Machine_Largeur")], QStringLiteral("1500"));
    EXPECT_EQ(v[QStringLiteral("Y1_Inv")], QStringLiteral("1"));
    EXPECT_EQ(v[QStringLiteral("Bits_Sens_Inv")], QStringLiteral("0;0;0;0;16;0;0;0"));
    EXPECT_EQ(v[QStringLiteral("Text17")], QStringLiteral("0,00625"));
    EXPECT_EQ(v[QStringLiteral("Check1_enabled")], QStringLiteral("0"));
    EXPECT_EQ(v[QStringLiteral("caption")], QStringLiteral("Configuration - Default"));
    EXPECT_EQ(v[QStringLiteral("saved")], QStringLiteral("1"));
    // The closing asked (answered "save" without a scripted answer).
    EXPECT_TRUE(v[QStringLiteral("asked")].contains(QStringLiteral("VORLIX.INI"))) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("closed")], QStringLiteral("1"));
    EXPECT_EQ(messages().size(), 4) << output.toStdString();
}

// The closing after a change, answered each way; without a change nothing
// is asked and nothing written.
TEST_F(ConfigProbe, ConfigFormClosingAsksWhenChanged) {
    QFile ini(dir.filePath(QStringLiteral("VORLIX.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The exact bytes are kept, both to restore the file before each case and to detect any write
    // at all, even one that leaves X1_NbPas alone.
    const QByteArray stocke = ini.readAll();
    ini.close();
    auto contenu = [&] {
        QFile f(dir.filePath(QStringLiteral("VORLIX.INI")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* script;
        const char* asked;    // "" when nothing is asked
        const char* closed;
        const char* saved;
        const char* nbPas;    // X1_NbPas of the machine after the script
        bool written;
    } cas[] = {
        {"close\n", "", "1", "0", "200", false},
        {"type Text1 400\nanswer discard\nclose\n", "VORLIX.INI", "1", "0", "200", false},
        {"type Text1 400\nanswer cancel\nclose\n", "VORLIX.INI", "0", "0", "", false},
        {"type Text1 400\nanswer save\nclose\n", "VORLIX.INI", "1", "1", "400", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.script);
        QFile f(dir.filePath(QStringLiteral("VORLIX.INI")));
        // All cases share one folder and the "save" case changes the file, so it is put back each
        // time; the order of the rows then does not matter.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(stocke);
        // Closing flushes the restored bytes to disk before the probe, a separate process, opens
        // the file.
        f.close();
        write(QStringLiteral("s.txt"), c.script);
        const auto v = run(QStringLiteral("config-form"), {dir.filePath(QStringLiteral("s.txt"))});
        ASSERT_EQ(code, 0) << output.toStdString();
        // The map would hide a question asked twice, so the raw lines are counted.
        const QStringList asked = lines.filter(QRegularExpression(QStringLiteral("^asked=")));
        // Tests the first character: an empty string in the table means no question may appear.
        if (*c.asked) {
            ASSERT_EQ(asked.size(), 1) << output.toStdString();
            EXPECT_TRUE(asked[0].contains(QLatin1String(c.asked))) << output.toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << output.toStdString();
        }
        EXPECT_EQ(v[QStringLiteral("closed")], QLatin1String(c.closed));
        EXPECT_EQ(v[QStringLiteral("saved")], QLatin1String(c.saved));
        // Empty in the cancel row, where the form stays open and the machine's value is not
        // checked.
        if (*c.nbPas) {
            EXPECT_EQ(v[QStringLiteral("X1_NbPas")], QLatin1String(c.nbPas));
        }
        if (c.written) {
            EXPECT_NE(contenu(), stocke);
        } else {
            EXPECT_EQ(contenu(), stocke);
        }
    }
}

// The configuration's number boxes take the editing keys: V max may be
// emptied while typed (End, Backspace, then "4" gives 4, not 54), Ctrl+A
// then a digit replaces it, an empty box left goes back to the value
// before; a paste into a whole-number box keeps its digits only and says so.
TEST_F(ConfigProbe, NumberBoxesTakeTheEditingKeys) {
    write(QStringLiteral("s.txt"),
          "keys VMax {click}{end}{backspace}\n"
          "show VMax\n"
          "keys VMax 4\n"
          "show VMax\n"
          "leave VMax\n"
          "keys VMax {click}{ctrl+a}7\n"
          "leave VMax\n"
          "show VMax\n"
          "keys VMax {click}{ctrl+a}{backspace}\n"
          "leave VMax\n"
          "keys Text1 {click}{ctrl+a}{ctrl+v:12a}\n"
          "show Text1\n"
          "keys Text17 {click}{ctrl+a}{ctrl+v:0.005}\n"
          "leave Text17\n"
          "close\n");
    const auto v = run(QStringLiteral("config-form"), {dir.filePath(QStringLiteral("s.txt"))});
    ASSERT_EQ(code, 0) << output.toStdString();
    const QStringList vmax = lines.filter(QRegularExpression(QStringLiteral("^VMax(\\.value)?=")));
    // Each "show" gives two lines, the text and the settled value, so three shows give six.
    // Further matching lines are accepted after them.
    ASSERT_GE(vmax.size(), 6) << output.toStdString();
    // In the second pair the box reads 4 while the value is still 6, since typing alone settles
    // nothing. The third pair comes after a leave, so both read 7.
    EXPECT_EQ(vmax.mid(0, 6), (QStringList{"VMax=", "VMax.value=6", "VMax=4", "VMax.value=6", "VMax=7", "VMax.value=7"}));
    EXPECT_EQ(v[QStringLiteral("V_Max")], QStringLiteral("7"));   // emptied and left: the value before
    EXPECT_EQ(v[QStringLiteral("Text1.refused")], QStringLiteral("1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Text1=12"))) << output.toStdString();
    // Pasted with a point, the number comes back with a decimal comma.
    EXPECT_EQ(v[QStringLiteral("Text17")], QStringLiteral("0,005"));
}

TEST_F(ConfigProbe, PortTestOutcomes) {
    const struct {
        QStringList args;
        const char* texte;
        const char* couleur;
        // -1 in the closed-port row, where no write is counted either.
        const char* lu;
        // A passing test makes 103 writes; a failing one stops early, after 5 writes with
        // --fail-after 5 and after 3 with the reading stuck at 200.
        const char* ecritures;
        const char* data;  // a port whose writes fail keeps the last value written
    } cas[] = {
        {{}, "OK", "0;255;0", "255", "103", "0"},
        {{QStringLiteral("--closed")}, "NOK", "255;0;0", "-1", "0", "0"},
        {{QStringLiteral("--fail-after"), QStringLiteral("5")}, "NOK", "255;0;0", "158", "5", "158"},
        {{QStringLiteral("--stuck"), QStringLiteral("200")}, "NOK", "255;0;0", "200", "3", "0"},
        {{QStringLiteral("--lpt2")}, "OK", "0;255;0", "255", "103", "0"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.args.join(u' ').toStdString());
        const auto v = run(QStringLiteral("port-test"), k.args);
        ASSERT_EQ(code, 0) << output.toStdString();
        EXPECT_EQ(v[QStringLiteral("Text10")], QString::fromLatin1(k.texte));
        EXPECT_EQ(v[QStringLiteral("Text10_color")], QString::fromLatin1(k.couleur));
        EXPECT_EQ(v[QStringLiteral("read")], QString::fromLatin1(k.lu));
        EXPECT_EQ(v[QStringLiteral("writes")], QString::fromLatin1(k.ecritures));
        EXPECT_EQ(v[QStringLiteral("data")], QString::fromLatin1(k.data)) << output.toStdString();
    }
}

// Each kind of test is interrupted at 300 and must finish before 301, with the heat flags and the
// port data at 0, no status read afterwards and the stop flag set.
TEST_F(ConfigProbe, ClosingDuringEachTestLeavesTheWireCold) {
    const QStringList tests[] = {
        {QStringLiteral("calibration"), QStringLiteral("--percent"), QStringLiteral("250")},
        {QStringLiteral("timer"), QStringLiteral("--status"), QStringLiteral("64")},
        {QStringLiteral("jog"), QStringLiteral("1"), QStringLiteral("--heat-on"), QStringLiteral("--distance"),
         QStringLiteral("100")},
        {QStringLiteral("calibration"), QStringLiteral("--board")},
    };
    for (const QStringList& t : tests) {
        SCOPED_TRACE(t.join(u' ').toStdString());
        // The table row is const, so the closing options are appended to a copy.
        const auto v = run(QStringLiteral("config-test"), QStringList(t) << QStringLiteral("--close-at") << QStringLiteral("300"));
        ASSERT_EQ(code, 0) << output.toStdString();
        EXPECT_EQ(v[QStringLiteral("closed_at")], QStringLiteral("300")) << output.right(2000).toStdString();
        EXPECT_LT(QString(v[QStringLiteral("ended_at")]).replace(u',', u'.').toDouble(), 301);
        EXPECT_EQ(v[QStringLiteral("heat_after_close")], QStringLiteral("0"));
        EXPECT_EQ(v[QStringLiteral("status_reads_after_close")], QStringLiteral("0"));
        EXPECT_EQ(v[QStringLiteral("PB_Chauffe")], QStringLiteral("0"));
        EXPECT_EQ(v[QStringLiteral("Main_PB_Chauffe")], QStringLiteral("0"));
        EXPECT_EQ(v[QStringLiteral("data")], QStringLiteral("0"));
        EXPECT_EQ(v[QStringLiteral("Flag_Stop")], QStringLiteral("1"));
        // The configuration was not changed: the closing writes nothing.
        EXPECT_EQ(v[QStringLiteral("saved")], QStringLiteral("0"));
    }
}

TEST_F(ConfigProbe, GuillotineJogAndTimerLabels) {
    auto v = run(QStringLiteral("config-test"), {QStringLiteral("jog"), QStringLiteral("0"), QStringLiteral("--guillotine"),
                                                 QStringLiteral("--distance"), QStringLiteral("10")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("control")], QStringLiteral("11"));  // motors off (pin 17), heat off (pin 16)
    // No closing was requested, so the name is not printed and the lookup gives an empty string.
    EXPECT_EQ(v[QStringLiteral("closed_at")], QString());
    // Dropping the minus sign lets "-0,0000" count as zero too.
    EXPECT_EQ(v[QStringLiteral("Text27(2)")].remove(u'-'), QStringLiteral("0,0000"));

    // The two status values are checked as opposites: 32 gives "Manuel" with Text11 at 0, 64 gives
    // "PC" with Text11 at something other than 0.
    v = run(QStringLiteral("config-test"), {QStringLiteral("timer"), QStringLiteral("--status"), QStringLiteral("32")});
    EXPECT_EQ(v[QStringLiteral("Label42")], QStringLiteral("Manuel"));
    EXPECT_EQ(v[QStringLiteral("Text11")], QStringLiteral("0"));
    v = run(QStringLiteral("config-test"), {QStringLiteral("timer"), QStringLiteral("--status"), QStringLiteral("64")});
    EXPECT_EQ(v[QStringLiteral("Label42")], QStringLiteral("PC"));
    EXPECT_NE(v[QStringLiteral("Text11")], QStringLiteral("0"));
}

} // namespace
