// vorlix-probe wizard on a program folder of its own: the wizard opened over
// a project, then steps typed, chosen and clicked.
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Starts vorlix-probe as a separate process on a temporary program folder and checks the
// name=value lines it prints. The fixture writes settings, two materials, a profile and a project;
// run passes the steps on the command line, then sorts the output into a hash of values and a list
// of messages. The project is an ordinary argument here, so a test can also open the wizard
// without one. Besides the returned hash, a finished run leaves its results in code, output and
// messages, which the next finished run replaces.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// PrintTo has to sit in the namespace of QString, which these macros open and close, because gtest
// finds it by argument-dependent lookup when it prints a failed comparison.
QT_END_NAMESPACE

namespace {

class ProbeWizard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write(QStringLiteral("VORLIX.INI"), "[Vitesse]\r\nV_Max=8\r\n[Chauffe]\r\nTimer_Chauffe=250\r\n"
                                            "[Bloc]\r\nLargeur=600\r\nLongueur=400\r\nHauteur=150\r\n");
        // Two materials, one a line. The wizard's list puts "libre" ahead of them, hence the count
        // of 3 and the index 2 for Rose in the tests below.
        write(QStringLiteral("MATERIAUX.RES"), "Rose;40;2;80;6;50;100;300;1;2;\r\nBlanc 20kg;30;1;70;5;40;100;300;1;2;\r\n");
        write(QStringLiteral("R.dat"), "R\r\n1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n0.5 -0.03\r\n1.0 0.0\r\n");
        const QByteArray profil = dir.filePath(QStringLiteral("R.dat")).toUtf8();
        write(QStringLiteral("W.PRJ"), "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=24\r\n"
                                       "Corde Saumon=150\r\nEpaisseur Saumon=18\r\nEmplanture=" + profil +
                                       "\r\nSaumon=" + profil + "\r\nEnvergure=450\r\nAlign_User=0\r\n");
    }
    void write(const QString& name, const QByteArray& content) {
        // The file is closed when f goes out of scope, so the content is on disk before the probe
        // starts.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QHash<QString, QString> run(QStringList args) {
        QProcess p;
        // Prepended in reverse: the final order is wizard, the folder, then the test's own
        // arguments.
        args.prepend(dir.path());
        args.prepend(QStringLiteral("wizard"));
        p.start(qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/vorlix-probe"), args);
        QHash<QString, QString> v;
        // A probe that fails to start or runs over 60 seconds gives an empty hash and leaves code
        // untouched, which is -1 on a first run, so the check for 0 fails.
        if (!p.waitForFinished(60000)) return v;
        code = p.exitCode();
        output = QString::fromUtf8(p.readAllStandardOutput());
        messages.clear();
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            // Skips lines with no equals sign (-1) or no name before it (0). The cut is at the
            // first sign, so a value may hold others.
            if (eq <= 0) continue;
            // Messages are also kept in a list, because the hash holds only the last value of a
            // name and could not tell how many there were.
            if (line.left(eq) == QLatin1String("message")) messages << line.mid(eq + 1);
            v.insert(line.left(eq), line.mid(eq + 1));
        }
        return v;
    }
    QTemporaryDir dir;
    int code = -1;
    QString output;
    QStringList messages;
};

TEST_F(ProbeWizard, OpensOverTheProjectAndPrintsBothForms) {
    auto v = run({dir.filePath(QStringLiteral("W.PRJ"))});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("F_CDS.corde_empl")], QStringLiteral("200"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.corde_saum")], QStringLiteral("150"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.env")], QStringLiteral("450"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.profil_empl")], QStringLiteral("R.DAT"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.sstab1")], QStringLiteral("0"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.I_Matiere.count")], QStringLiteral("3"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.I_Matiere(1)")], QStringLiteral("libre"));
    // Comes from V_Max in the settings, as the 250 below comes from Timer_Chauffe.
    EXPECT_EQ(v[QStringLiteral("F_CDS.I_Vitesse.max")], QStringLiteral("8"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.MSChart1.row2")], QStringLiteral("0,5000000;0,09"));
    EXPECT_EQ(v[QStringLiteral("Main.HScroll11.max")], QStringLiteral("250"));
    EXPECT_EQ(v[QStringLiteral("CDS_Actif")], QStringLiteral("True"));
    // On a non-const hash, operator[] adds an empty entry for a missing name, so contains() is
    // only meaningful for names not read that way before.
    EXPECT_TRUE(v.contains(QStringLiteral("F_CDS.Line2.Y2")));
    EXPECT_TRUE(v.contains(QStringLiteral("Valeur_Chauffe")));
}

TEST_F(ProbeWizard, StepsRunInOrderWithTheirHandling) {
    // The order matters: both chords are typed before Enter in the root chord's box, and
    // Toolbar(1), which closes the wizard, comes last. No project is given.
    auto v = run({QStringLiteral("env=520"), QStringLiteral("--material"), QStringLiteral("Rose"),
                  QStringLiteral("--click"), QStringLiteral("Heat(0)"), QStringLiteral("I_Vitesse=3"),
                  QStringLiteral("corde_empl=100"), QStringLiteral("corde_saum=180"), QStringLiteral("--enter"),
                  QStringLiteral("corde_empl"), QStringLiteral("--click"), QStringLiteral("Toolbar(5)"),
                  QStringLiteral("--tab"), QStringLiteral("3"), QStringLiteral("--click"), QStringLiteral("Toolbar(1)")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("Main.Text17")], QStringLiteral("520"));
    EXPECT_EQ(v[QStringLiteral("Index_Materiau")], QStringLiteral("2"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.Heat(0).visible")], QStringLiteral("False"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.i_chauffe")], QStringLiteral("50"));
    EXPECT_EQ(v[QStringLiteral("Main.HScroll1")], QStringLiteral("3"));
    // Half of the maximum of 250, in step with the 50 in i_chauffe.
    EXPECT_EQ(v[QStringLiteral("Main.HScroll11")], QStringLiteral("125"));
    // The root chord typed as 100 was smaller than the tip's 180 and ends up equal to it, with a
    // single message.
    EXPECT_EQ(v[QStringLiteral("F_CDS.corde_empl")], QStringLiteral("180"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(v[QStringLiteral("F_CDS.sstab1")], QStringLiteral("3"));
    EXPECT_EQ(v[QStringLiteral("CDS_Actif")], QStringLiteral("False"));
}

// The wizard's boxes take the editing keys: Ctrl+A then digits replaces the
// chord (never 200180); a paste keeps its digits and says what it refused.
TEST_F(ProbeWizard, BoxesTakeTheEditingKeys) {
    // The project starts with chords of 200 and 150 and a span of 450. The 180 typed stays above
    // the tip's 150, so the root chord is kept as typed.
    auto v = run({dir.filePath(QStringLiteral("W.PRJ")), QStringLiteral("keys:corde_empl:{click}{ctrl+a}180"),
                  QStringLiteral("leave:corde_empl"), QStringLiteral("keys:env:{click}{ctrl+a}{ctrl+v:5x20}"),
                  QStringLiteral("leave:env"), QStringLiteral("keys:corde_saum:{click}{end}{backspace}{backspace}4"),
                  QStringLiteral("show:corde_saum")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v[QStringLiteral("F_CDS.corde_empl")], QStringLiteral("180"));
    // Of the pasted 5x20 only the x is refused; the digits left make 520.
    EXPECT_EQ(v[QStringLiteral("env.refused")], QStringLiteral("1"));
    EXPECT_EQ(v[QStringLiteral("F_CDS.env")], QStringLiteral("520"));
    // 150 loses two characters, then takes a 4: 14. The box is shown without being left, so this
    // is its text while still being edited.
    EXPECT_EQ(v[QStringLiteral("corde_saum")], QStringLiteral("14"));
    EXPECT_FALSE(v.contains(QStringLiteral("error"))) << output.toStdString();
}

TEST_F(ProbeWizard, AMalformedStepRunsNothing) {
    // --tab lacks its value here, and the next run has an unknown option; both exit with 2.
    run({QStringLiteral("--tab")});
    EXPECT_EQ(code, 2);
    run({QStringLiteral("--bogus"), QStringLiteral("x")});
    EXPECT_EQ(code, 2);
}

} // namespace
