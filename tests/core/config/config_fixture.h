/*
 * Gives a configuration test its own surroundings: a temporary folder becomes the program folder,
 * the globals get their start values and a complete VORLIX.INI is written there. A test then
 * changes single keys, runs a load or a save, and compares the configuration, the form or the
 * bytes on disk. SetUp does not write the machine table text, so a test that wants a table creates
 * that file itself.
 */
#pragma once
// A temporary program folder with a complete settings file, clean form
// models, a fresh configuration and scripted dialogs.
#include "start_values.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxtest {

// The settings a first start finds (the shipped default file).
inline const char* kSettings =
    "[Langue]\nLangue=0\n"
    "[Avance]\nX1_Avance=3\nX2_Avance=5\nY1_Avance=7\nY2_Avance=9\n"
    "X1_mm=0,00625\nX2_mm=0,00625\nY1_mm=0,00625\nY2_mm=0,00625\n"
    "[Pas Perdus]\nX_Perdus=0\n"
    "[Sens]\nX1_Sens=2\nX2_Sens=4\nY1_Sens=6\nY2_Sens=8\nX1_Inv=0\nX2_Inv=0\nY1_Inv=0\nY2_Inv=0\n"
    "[Pas]\nX1_NbPas=200\nX2_NbPas=200\nY1_NbPas=200\nY2_NbPas=200\n"
    "[Vitesse]\nX1_TpsMini=1000\nV_Max=6\n"
    "[Machine]\nLargeur=800\nHauteur=300\nLongueur=500\nPosition Moteur=0\nPanneau Moteur=0\nCarte=KORVEN\n"
    "[Chauffe]\nTimer_Chauffe=250\nTimer_Externe=1\n"
    "[Pins]\nPin_Moteur=17\nPin_Timer=10\nPin_Chauffe=16\n"
    "[Port]\nLPT=-1\n"
    "[Projet]\nMachine=Default\nCVB=0\n"
    "[Bloc]\nHauteur=200\nLargeur=250\nLongueur=200\nMarge Gauche=20\nMarge Haute=20\nMarge Basse=20\n"
    "Marge a vide=10\nMarge inferieure=10\n";

// A machine table: the machine keys only.
inline const char* kTable =
    "[Avance]\nX1_Avance=2\nX2_Avance=4\nY1_Avance=6\nY2_Avance=8\n"
    "X1_mm=0,0125\nX2_mm=0,0125\nY1_mm=0,0125\nY2_mm=0,0125\n"
    "[Pas Perdus]\nX_Perdus=0,25\n"
    "[sens]\nX1_Sens=3\nX2_Sens=5\nY1_Sens=7\nY2_Sens=9\nX1_Inv=0\nX2_Inv=0\nY1_Inv=0\nY2_Inv=0\n"
    "[Pas]\nX1_NbPas=400\nX2_NbPas=400\nY1_NbPas=400\nY2_NbPas=400\n"
    "[Vitesse]\nX1_TpsMini=900\nV_Max=8\n"
    "[Machine]\nLargeur=1000\nHauteur=400\nLongueur=700\nPosition Moteur=1\nPanneau Moteur=1\nCarte=PELTRA\nButees=True\n"
    "[Pins]\nPin_Moteur=14\nPin_Timer=11\nPin_Chauffe=1\n";

class ConfigTest : public ::testing::Test {
protected:
    // Tests with a list of cases call this again for each case. The file is truncated and written
    // anew, so a key changed or removed by one case is back for the next.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vx::folder::setProgram(dir.path());
        vx::folder::setCurrent(QString());
        startValues();
        vx::g().Projet_Courant = QStringLiteral("New.prj");
        writeFile(QStringLiteral("VORLIX.INI"), kSettings);
    }
    void TearDown() override { vx::folder::setProgram(QString()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Truncate matters when a shorter text replaces a longer one: without it the old tail would
    // stay. The full path is returned.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path(name);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Sets (or, with a null value, removes) one key of a file of the folder.
    void setKey(const QString& file, const QString& section, const QString& key, const QString& value) const {
        vx::ini::IniFile f(path(file));
        if (value.isNull()) f.removeKey(section, key);
        else f.write(section, key, value);
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(f.save());
    }
    void setSetting(const QString& section, const QString& key, const QString& value) const {
        setKey(QStringLiteral("VORLIX.INI"), section, key, value);
    }
    QString setting(const QString& section, const QString& key) const {
        return vx::ini::read(path(QStringLiteral("VORLIX.INI")), section, key, QStringLiteral("<none>"), vx::ini::kWhole);
    }
    vx::FormModel& frm() { return vx::form(QStringLiteral("FrmConfig")); }

    QTemporaryDir dir;
    // Must stay declared before scope: members are built in this order and destroyed in reverse,
    // so scope never holds a pointer to a dead object.
    vx::ScriptedDialogs scripted;
    vx::ScopedDialogs scope{&scripted};
};

} // namespace vxtest
