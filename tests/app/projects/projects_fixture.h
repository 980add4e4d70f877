/*
 * Each test gets a fresh temporary program folder, and the form models, several shared variables
 * and the folder settings are reset around it, because that state lives outside the fixture and
 * would leak from one test to the next. Files are written and read by names relative to that
 * folder, and controls are reached through the main form model. Dialogs go to a scripted object,
 * whose record tests can check.
 */
#pragma once
// A temporary program folder with a settings file and the language files,
// clean form models and shared variables, and scripted dialogs.
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxtest {

class ProjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vx::folder::setProgram(dir.path());
        vx::folder::setCurrent(QString());
        vx::resetForms();
        vx::Globals& G = vx::g();
        G.Langue = QStringLiteral("0");
        G.Projet_Courant.clear();
        G.Fichier_Emplanture.clear();
        G.Fichier_Saumon.clear();
        G.Fleche_Aile = 0;
        G.Diedre_Aile = 0;
        G.Type_BA = 0;
        // The lists of the main window as designed.
        main()[QStringLiteral("Combo1")].setItems({QStringLiteral("Bord de Fuite"), QStringLiteral("Trapèze"),
                                                  QStringLiteral("Bord Attaque"), QStringLiteral("Utilisateur")});
        main()[QStringLiteral("Combo3")].setItems(
            {QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
        main()[QStringLiteral("Combo4")].setItems(
            {QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
        QDir(dir.path()).mkdir(QStringLiteral("Lang"));
        writeFile(QStringLiteral("Lang/FRANCAIS.LNG"), "[Messages]\r\n8=Rien à sauvegarder\r\n26=Fichier introuvable :**\r\n");
        writeFile(QStringLiteral("VORLIX.INI"), "[Langue]\r\nLangue=0\r\n[Projet]\r\nMachine=Default\r\nCVB=0\r\n");
    }
    void TearDown() override {
        // Unset before the members are destroyed, because QTemporaryDir deletes the folder in its
        // destructor.
        vx::folder::setProgram(QString());
        vx::resetForms();
    }

    static vx::FormModel& main() { return vx::form(QStringLiteral("Main")); }
    static vx::Control& field(const char* name) { return main()[QString::fromLatin1(name)]; }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Replaces the whole file. The check is EXPECT because ASSERT needs a function returning void.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path(name);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    QString setting(const QString& section, const QString& key) const {
        return vx::ini::read(path(QStringLiteral("VORLIX.INI")), section, key, QStringLiteral("<none>"), vx::ini::kWhole);
    }

    QTemporaryDir dir;
    vx::ScriptedDialogs dlg;
    // Declared after dlg, so it is destroyed first and never outlives the object it points to.
    vx::ScopedDialogs scope{&dlg};
};

} // namespace vxtest
