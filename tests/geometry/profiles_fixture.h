#pragma once
// A clean main window model, clean charts and scripted dialogs for each test.
#include "core/formmodel.h"
#include "app/wingfields.h"
#include "core/globals.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        vx::resetCharts();
        vx::g().Fichier_Emplanture.clear();
        vx::g().Fichier_Saumon.clear();
        vx::g().Langue = QStringLiteral("0");
        // The build's program folder, for the language files (read only).
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        vx::initMainFields();
        scoped_ = std::make_unique<vx::ScopedDialogs>(&dialogs_);
    }
    void TearDown() override {
        scoped_.reset();
        vx::folder::setProgram(QString());
    }

    vx::Control& main(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }
    QString text(const char* name) { return main(name).text(); }

    // Writes a file into the temporary folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString p = dir_.filePath(name);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << p.toStdString();
        f.write(bytes);
        return p;
    }

    // Loads a file into the root (side 1) or the tip (side 2).
    vx::ProfileLoad load(int side, const QString& path, int lock = 0) {
        if (side == 1) vx::g().Fichier_Emplanture = path;
        else vx::g().Fichier_Saumon = path;
        return vx::Charge_Profil(side, side == 1 ? vx::rootChart() : vx::tipChart(), lock);
    }

    // A two-column table from "x;y" rows (texts as given).
    static vx::PointTable table(std::initializer_list<const char*> rows) {
        vx::PointTable t(0, 2);
        for (const char* r : rows) {
            const QStringList p = QString::fromLatin1(r).split(u';');
            t.appendRow({p.value(0), p.value(1)});
        }
        return t;
    }

    QTemporaryDir dir_;
    vx::ScriptedDialogs dialogs_;
    std::unique_ptr<vx::ScopedDialogs> scoped_;
};

// Sets one side's four extent boxes.
inline void setExtents(bool root, const char* minY, const char* maxY, const char* minX, const char* maxX) {
    using vx::geometry::Extent;
    vx::extentBox(Extent::MinY, root).setText(QString::fromLatin1(minY));
    vx::extentBox(Extent::MaxY, root).setText(QString::fromLatin1(maxY));
    vx::extentBox(Extent::MinX, root).setText(QString::fromLatin1(minX));
    vx::extentBox(Extent::MaxX, root).setText(QString::fromLatin1(maxX));
}
