#pragma once
// A temporary program folder with a Lang folder, scripted dialogs and clean
// shared state for the language and message tests.
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LangFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        vx::folder::setProgram(tmp.path());
        vx::resetForms();
        vx::g().Lib_Bits = nullptr;
        vx::g().Langue = QStringLiteral("0");
        vx::g().Fichier_Langue.clear();
    }
    void TearDown() override {
        vx::folder::setProgram(QString());
        vx::resetForms();
        vx::g().Langue = QStringLiteral("0");
        vx::g().Fichier_Langue.clear();
    }
    // Writes a language file (lines joined with CR LF, UTF-8) in Lang.
    QString writeLang(const QString& name, const QStringList& lines) {
        const QString path = tmp.path() + QStringLiteral("/Lang/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    vx::ScopedDialogs scope{&dlg};
};
