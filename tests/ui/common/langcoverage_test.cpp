// Every window in the chosen language: the probe's walk over all the forms
// in the three shipped languages, an open window that takes a new language
// at its next activation, and Qt's own buttons in the chosen language.
#include "../../probe_support.h"
#include "../program_folder.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "drive/estimations.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/estim/estimwindow.h"
#include "ui/common/traduction.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_model.h"
#include "ui/main/main_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct LigneTexte {
    int lang;
    QString form, control, property, text;
};

QList<LigneTexte> lignes(const QString& out) {
    static const QRegularExpression re(
        QStringLiteral("^lang=(\\d);form=([^;]*);control=([^;]*);property=(caption|text|tooltip);text=(.*)$"));
    QList<LigneTexte> l;
    for (const QString& s : out.split(u'\n', Qt::SkipEmptyParts)) {
        const auto m = re.match(s);
        if (m.hasMatch()) l.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3), m.captured(4), m.captured(5)});
    }
    return l;
}

void choisitLangue(const QString& dir, int lang) {
    vx::g().Langue = QString::number(lang);
    vx::g().Fichier_Langue = vx::lang::filePath(dir, vx::g().Langue);
}

} // namespace

class LangCoverageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        QVERIFY(vxtest::copyProgram(tmp.path()));
        vx::setDialogs(&dlg);
    }

    void cleanup() {
        vx::g().Langue = QStringLiteral("0");
        vx::g().Fichier_Langue.clear();
    }

    // Every form, in English and in Spanish, shows no text left in French.
    void everyFormInEachLanguage() {
        QProcessEnvironment env = vxtest::probeEnvironment(tmp.path());
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("fr_FR.UTF-8"));
        const vxtest::ProbeRun r = vxtest::runProbe({QStringLiteral("lang-coverage"), tmp.path()}, env, 120000);
        QVERIFY(r.finished);
        QCOMPARE(r.code, 0);
        const QStringList out = r.lines();
        QVERIFY(!out.isEmpty());
        QVERIFY(out.last().startsWith(QStringLiteral("same_as_french=")));
        QVERIFY(out.contains(QStringLiteral("allow=OK")));
        // The count is the texts named on the error output; none of them in
        // the windows whose texts are written (the editors, the browser, the
        // sections calculator and the scripts window are not yet).
        const QStringList pasEncore = {"BROWSER", "EDIT_FUSELAGES", "EDIT_PROFIL", "SAP", "TRONCONS"};
        const QStringList memes = r.err.split(u'\n').filter(QStringLiteral("same_as_french: "));
        QCOMPARE(out.last(), QStringLiteral("same_as_french=%1").arg(memes.size()));
        QStringList restants;
        for (const QString& m : memes) {
            const QString forme = m.section(QStringLiteral(";form="), 1).section(u';', 0, 0);
            if (!pasEncore.contains(forme)) restants << m;
        }
        QVERIFY2(restants.isEmpty(), qPrintable(restants.join(u'\n')));

        const QList<LigneTexte> l = lignes(r.out);
        // Every form the program opens is walked, in each language.
        const QStringList formes = {"Main", "TEST_Avance", "BLOC", "WARN_DECOUPE", "ESTIM", "F_CDS", "FrmConfig",
                                    "MATERIAUX", "FrmHlp"};
        for (const QString& f : formes)
            for (int lang = 0; lang < 3; ++lang) {
                const bool vu = std::any_of(l.begin(), l.end(), [&](const LigneTexte& t) { return t.form == f && t.lang == lang; });
                QVERIFY2(vu, qPrintable(QStringLiteral("%1 in language %2").arg(f).arg(lang)));
            }
        // Texts the users met untranslated, by form, control and language.
        struct Cas {
            const char* form;
            const char* control;
            const char* texte[3];
        };
        const Cas cas[] = {
            {"BLOC", "SSTab1/tab1", {"Découpe", "Cut", "Corte"}},
            {"BLOC", "SSTab1/tab0", {"Caractéristiques du Bloc", "Block characteristics", "Características del bloque"}},
            {"MATERIAUX", "Grille/header6", {"Epaisseur      ", "Thickness      ", "Espesor      "}},
            {"ESTIM", "Caption", {"ESTIMATIONS de la DECOUPE", "CUT ESTIMATES", "ESTIMACIONES DEL CORTE"}},
            // French windows in French: the lock label and the keyboard entry.
            {"BLOC", "zlock", {"déverrouillé", "unlocked", "desbloqueado"}},
            {"BLOC", "IM_KEY", {"&Clavier", "&Keyboard", "&Teclado"}},
            {"BLOC", "MN_Representation", {"Représentation", "View", "Vista"}},
            {"BLOC", "Label_Combo2", {"Matériau", "Material", "Material"}},
            // The material list's first entry, "libre", in each language.
            {"F_CDS", "I_Matiere/item0", {"libre", "free", "libre"}},
            {"WARN_DECOUPE", "Label1(2)", {"La Chauffe est ", "The heat is ", "El calor está "}},
            {"MATERIAUX", "mnuAjouter", {"&Ajouter Matériau", "&Add material", "&Añadir material"}},
            {"MATERIAUX", "Command8(0)", {"Test", "Test", "Prueba"}},
            {"FrmConfig", "Command5", {"Permuter", "Swap", "Intercambiar"}},
        };
        for (const Cas& c : cas)
            for (int lang = 0; lang < 3; ++lang) {
                const bool vu = std::any_of(l.begin(), l.end(), [&](const LigneTexte& t) {
                    return t.lang == lang && t.form == QLatin1String(c.form) && t.control == QLatin1String(c.control) &&
                           t.text == QString::fromUtf8(c.texte[lang]);
                });
                QVERIFY2(vu, qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.form), QLatin1String(c.control),
                                                                       QString::fromUtf8(c.texte[lang]))));
            }
    }

    // A window that is open when the language changes shows the new one at
    // its next activation.
    void anOpenWindowTakesTheLanguageAtItsNextActivation() {
        vx::folder::setProgram(tmp.path());
        choisitLangue(tmp.path(), 0);
        auto* w = new vx::EstimWindow([](const std::function<void(double)>&) { return std::optional<vx::drive::EstimationRun>(); });
        w->setModal(false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("ESTIMATIONS de la DECOUPE"));
        auto* calc = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(calc);
        QCOMPARE(calc->text(), QString::fromUtf8("Valider ces Données"));

        QWidget autre;
        autre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&autre));
        QApplication::setActiveWindow(&autre);
        choisitLangue(tmp.path(), 2);
        QCOMPARE(w->windowTitle(), QStringLiteral("ESTIMATIONS de la DECOUPE"));   // not before it is activated
        QApplication::setActiveWindow(w);
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("ESTIMACIONES DEL CORTE"));
        QCOMPARE(calc->text(), QString::fromUtf8("Aceptar estos datos"));
        choisitLangue(tmp.path(), 1);
        QVERIFY(vx::forms::traduit(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("CUT ESTIMATES"));
        delete w;
        vx::folder::setProgram(QString());
    }

    // Qt's own buttons follow the language chosen in the main window.
    void qtsOwnButtonsFollowTheChosenLanguage() {
        vx::folder::setProgram(tmp.path());
        vx::resetForms();
        vx::mainwin::resetServices();
        vx::mainwin::MainController& ctl = vx::mainwin::install();
        auto texteOui = [] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text();
        };
        ctl.IM_Language_Click(2);
        QCOMPARE(texteOui(), QString::fromUtf8("&Sí"));
        ctl.IM_Language_Click(0);
        QCOMPARE(texteOui(), QStringLiteral("&Oui"));
        ctl.IM_Language_Click(1);
        QCOMPARE(texteOui(), QStringLiteral("&Yes"));
        vx::resetForms();
        vx::mainwin::resetServices();
        vx::folder::setProgram(QString());
    }

private:
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
};

QTEST_MAIN(LangCoverageTest)
#include "langcoverage_test.moc"
