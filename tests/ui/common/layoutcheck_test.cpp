// Every window on a 1366 x 768 screen in the three languages: vorlix-probe
// layout-check finds no text cut and no window beyond the screen's free
// area, apart from the deliberate exceptions below.
#include "../../probe_support.h"
#include "../program_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Texts that the probe finds covered on purpose.
struct Exception {
    const char* form;
    const char* control;
    const char* raison;
};
const Exception kExceptions[] = {
    // The wizard's two heat mode buttons stand at one place, as designed:
    // "Fixe" covers "Asservie" while it is shown, and only one is ever seen.
    {"F_CDS", "Heat(1)", "stacked heat mode buttons"},
};

bool exception(const QString& form, const QString& control) {
    for (const Exception& e : kExceptions) {
        const QLatin1String c(e.control);
        if (form == QLatin1String(e.form) && (control == c || (c.endsWith(u'/') && control.startsWith(c)))) return true;
    }
    return false;
}

} // namespace

class LayoutCheckTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        QVERIFY(vxtest::copyProgram(tmp.path()));
    }

    void everyWindowFitsInEachLanguage_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("French") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Spanish") << 2;
    }

    void everyWindowFitsInEachLanguage() {
        QFETCH(int, lang);
        QProcessEnvironment env = vxtest::probeEnvironment(tmp.path());
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
        const vxtest::ProbeRun r = vxtest::runProbe(
            {QStringLiteral("layout-check"), tmp.path(), QStringLiteral("--lang"), QString::number(lang),
             QStringLiteral("--screen"), QStringLiteral("1366x768")},
            env, 180000);
        QVERIFY(r.finished);
        QCOMPARE(r.code, 0);
        const QStringList out = r.lines();
        QVERIFY(!out.isEmpty());
        static const QRegularExpression fin(QStringLiteral("^clipped=(\\d+) offscreen=(\\d+)$"));
        const auto m = fin.match(out.last());
        QVERIFY2(m.hasMatch(), qPrintable(out.last()));

        static const QRegularExpression coupe(
            QStringLiteral("^form=([^;]*);control=([^;]*);text_(?:width|height)=(\\d+);room=(\\d+)$"));
        static const QRegularExpression mnemo(QStringLiteral("^form=([^;]*);control=([^;]*);mnemonic=(.*)$"));
        static const QRegularExpression fenetre(QStringLiteral("^form=([^;]*);width=(\\d+);height=(\\d+);fits=([01])$"));
        QStringList coupes, dehors, fenetres;
        int excuses = 0;
        for (const QString& l : out) {
            if (const auto c = coupe.match(l); c.hasMatch()) {
                QVERIFY2(c.captured(3).toInt() > c.captured(4).toInt(), qPrintable(l));
                if (exception(c.captured(1), c.captured(2))) ++excuses;
                else coupes << l;
            } else if (const auto k = mnemo.match(l); k.hasMatch()) {
                coupes << l;
            } else if (const auto f = fenetre.match(l); f.hasMatch()) {
                fenetres << f.captured(1);
                const bool dedans = f.captured(2).toInt() <= 1366 && f.captured(3).toInt() <= 768;
                QVERIFY2(dedans || f.captured(4) == QLatin1String("0"), qPrintable(l));
                if (f.captured(4) != QLatin1String("1")) dehors << l;
            }
        }
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(u'\n')));
        QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(u'\n')));
        QCOMPARE(m.captured(1).toInt(), excuses);
        QCOMPARE(m.captured(2).toInt(), 0);
        // Every window the program opens is measured.
        for (const char* f : {"Main", "TEST_Avance", "BLOC", "BROWSER", "EDIT_FUSELAGES", "EDIT_PROFIL", "ESTIM",
                              "FrmConfig", "FrmHlp", "F_CDS", "MATERIAUX", "SAP", "TRONCONS", "WARN_DECOUPE"})
            QVERIFY2(fenetres.contains(QLatin1String(f)), f);
    }

    // A mnemonic mark before a blank (shown as an underscore) is reported,
    // and the settings file is left as it was found.
    void aMnemonicOnABlankIsReported() {
        QTemporaryDir autre;
        QVERIFY(vxtest::copyProgram(autre.path()));
        const QString fichier = autre.path() + QStringLiteral("/Lang/FRANCAIS.LNG");
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray texte = f.readAll();
        f.close();
        QVERIFY(texte.contains("IM_NEW_PROJECT_Caption=Fichier &Projet"));
        texte.replace("IM_NEW_PROJECT_Caption=Fichier &Projet", "IM_NEW_PROJECT_Caption=Fichier & Projet");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texte);
        f.close();
        QFile ini(autre.path() + QStringLiteral("/VORLIX.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray reglages = ini.readAll();
        ini.close();
        QProcessEnvironment env = vxtest::probeEnvironment(autre.path());
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
        const vxtest::ProbeRun r = vxtest::runProbe(
            {QStringLiteral("layout-check"), autre.path(), QStringLiteral("--lang"), QStringLiteral("1")}, env, 180000);
        QVERIFY(r.finished);
        QCOMPARE(r.code, 0);
        // Chosen in English, the French file is not read: nothing to report.
        QVERIFY(r.lines().filter(QStringLiteral(";mnemonic=")).isEmpty());
        const vxtest::ProbeRun fr = vxtest::runProbe({QStringLiteral("layout-check"), autre.path()}, env, 180000);
        QVERIFY(fr.finished);
        QVERIFY2(fr.lines().contains(QStringLiteral("form=Main;control=IM_NEW_PROJECT;mnemonic=Fichier & Projet")),
                 qPrintable(fr.lines().filter(QStringLiteral("mnemonic")).join(u'\n')));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), reglages);
    }

    // On a small screen the probe tells the windows that do not fit.
    void aSmallScreenIsReported() {
        QProcessEnvironment env = vxtest::probeEnvironment(tmp.path());
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
        const vxtest::ProbeRun r = vxtest::runProbe(
            {QStringLiteral("layout-check"), tmp.path(), QStringLiteral("--screen"), QStringLiteral("800x600")}, env, 180000);
        QVERIFY(r.finished);
        QCOMPARE(r.code, 0);
        const QStringList out = r.lines();
        QVERIFY(!out.isEmpty());
        QVERIFY2(!out.last().endsWith(QStringLiteral(" offscreen=0")), qPrintable(out.last()));
        // The windows larger than the screen are named; a small one fits.
        QVERIFY(!out.filter(QRegularExpression(QStringLiteral("^form=BLOC;width=\\d+;height=\\d+;fits=0$"))).isEmpty());
        QVERIFY(!out.filter(QRegularExpression(QStringLiteral("^form=FrmHlp;width=\\d+;height=\\d+;fits=1$"))).isEmpty());
    }

private:
    QTemporaryDir tmp;
};

QTEST_GUILESS_MAIN(LayoutCheckTest)
#include "layoutcheck_test.moc"
