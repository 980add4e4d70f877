/*
 * Gives each test a fresh main window state and a log of what the controller asks of the outside.
 * SetUp writes the language files, resets the forms, services and globals, puts the recorders in
 * and then installs the controller. A test drives controls through c() and set(), then reads the
 * order of effects from calls, where "H0 F2" means heat off, then Fichiers_Recents(2). Forms,
 * services and globals are shared by the whole process, so TearDown resets them again.
 */
#pragma once
// The main window's model and controller without a window: a temporary
// program folder with a small French and English language file, scripted
// dialogs, and the outside services replaced by recorders.
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_model.h"
#include "ui/main/main_services.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of its argument, so these overloads must sit in Qt's
// own namespace, which may be a named one. Without them a failed comparison would not print
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }
QT_END_NAMESPACE

class MainFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        writeLang(QStringLiteral("FRANCAIS.LNG"), {"[Messages]", "9=M9", "10=M10", "12=M12", "15=M15", "16=M16", "18=M18",
                                                  "[Main]", "TB1=Découpes Off", "TB10=Découpes On", "TB2=Points On",
                                                  "TB20=Points Off", "TB3=Axes On", "TB30=Axes Off",
                                                  "Frame9_Caption=Chauffe"});
        writeLang(QStringLiteral("ANGLAIS.LNG"), {"[Messages]", "15=E15", "[Main]", "TB1=Cuts Off", "TB10=Cuts On",
                                                 "TB3=Axes On", "TB30=Axes Off", "Frame9_Caption=Heat"});
        // The recorders go in after the services are reset and before install(), so a service
        // called during installation is already logged.
        vx::folder::setProgram(tmp.path());
        vx::resetForms();
        vx::mainwin::resetServices();
        resetGlobals();
        recordServices();
        ctl = &vx::mainwin::install();
        QObject::connect(ctl, &vx::mainwin::MainController::focusRequested, ctl,
                         [this](const QString& n) { focus << n; });
    }
    // The recorders capture this fixture, so they must be gone from the shared services before it
    // is destroyed.
    void TearDown() override {
        vx::resetForms();
        vx::mainwin::resetServices();
        resetGlobals();
        vx::folder::setProgram(QString());
    }

    // Only the fields listed here are put back; a test that changes another global has to restore
    // it itself.
    static void resetGlobals() {
        vx::Globals& G = vx::g();
        G.Langue = QStringLiteral("0");
        G.Fichier_Langue.clear();
        G.Fichier_Emplanture.clear();
        G.Fichier_Saumon.clear();
        G.Bloc_Ouvert = false;
        G.Fleche_Aile = 0;
        G.Diedre_Aile = 0;
        G.Type_BA = 0;
        G.Type_Saignee = 0;
    }

    void recordServices() {
        auto& s = vx::mainwin::services();
        // The flags are read at each call, so a test can change rootShown or tipShown midway
        // without installing the service again.
        s.chartVisible = [this](bool root) { return root ? rootShown : tipShown; };
        // In the log 1 stands for the root and 3 for the tip: "A3" is Applique_Decoupes(false).
        s.Applique_Decoupes = [this](bool root) { calls << (root ? "A1" : "A3"); };
        s.restoreProfile = [this](bool root) { calls << (root ? "R1" : "R3"); };
        s.Vrillage_Saumon = [this](double w) { calls << QStringLiteral("V") + QString::number(w); };
        s.Echelle_Graphiques = [this] { calls << "E"; };
        s.Calcul_Epaisseur_Auto = [this] { calls << "C"; };
        s.Calcul_Extremes = [this] { calls << "X"; };
        s.Verif_Peau_Mortaise = [this] { calls << "M"; };
        s.Chauffe_OnOff = [this](int on) { calls << QStringLiteral("H") + QString::number(on); };
        s.Init_Programme = [this](const vx::StartupHooks&) { calls << "I"; };
        s.USB_Connect = [this] { calls << "USB"; };
        s.Fichiers_Recents = [this](int mode) { calls << QStringLiteral("F") + QString::number(mode); };
        s.unloadOtherForms = [this] { calls << "U"; };
        s.Kill_Process = [this](int code) { calls << QStringLiteral("K") + QString::number(code); };
    }

    // The Lang folder must exist before this runs. A failed ASSERT leaves only this helper, not
    // SetUp.
    void writeLang(const QString& name, const QStringList& lines) {
        QFile f(tmp.path() + QStringLiteral("/Lang/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    vx::FormModel& f() { return vx::mainwin::mainForm(); }
    vx::Control& c(const char* name) { return f()[QString::fromUtf8(name)]; }
    QString text(const char* name) { return c(name).text(); }
    void set(const char* name, const char* t) { c(name).setText(QString::fromUtf8(t)); }
    // Shows the cut features without running the box's own handling.
    void showCuts(bool on) {
        // Ends with filling false whatever it was before, so don't call it inside another filling
        // section.
        f().filling = true;
        c("Togglebutton3").setValue(on ? 1 : 0);
        f().filling = false;
    }
    QStringList messages() const { return dlg.messages(); }
    void clearLog() {
        calls.clear();
        dlg.shown.clear();
        focus.clear();
    }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared after dlg because it holds its address: members are destroyed in reverse order, so
    // the scope ends first.
    vx::ScopedDialogs scope{&dlg};
    vx::mainwin::MainController* ctl = nullptr;
    QStringList calls;
    QStringList focus;
    bool rootShown = false;
    bool tipShown = false;
};
