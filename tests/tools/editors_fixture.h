#pragma once
// The editors' tests: a program folder of the test's own with the language
// files (the former list is written there), a working folder that dialogs
// start in, and the main window's fields as designed.
#include "app/wingfields.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "platform/progfolder.h"

#include "../ui/program_folder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxtest {

class EditorFolders : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        vx::resetCharts();
        vx::g().Langue = QStringLiteral("0");
        ASSERT_TRUE(copyLanguages(prog_.path()));
        vx::folder::setProgram(prog_.path());
        vx::folder::setCurrent(dir_.path());
        vx::initMainFields();
    }
    void TearDown() override {
        vx::folder::setProgram(QString());
        vx::folder::setCurrent(QString());
    }
    QString writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Writes `bytes` to `name` in the working folder; gives its path.
    QString inDir(const QString& name, const QByteArray& bytes) { return writeFile(dir_.filePath(name), bytes); }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_, prog_;
};

} // namespace vxtest
