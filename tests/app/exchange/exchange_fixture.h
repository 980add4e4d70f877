/*
 * Runs each file-exchange test against a throw-away folder tree and puts the program's shared
 * state back to a known start. SetUp writes the folders first, then points the program at them,
 * then resets forms, charts and globals, and puts the scripted dialogs in place last; TearDown
 * takes the dialogs away before it resets the rest. A derived fixture calls this SetUp before it
 * changes any global, because the values set here would overwrite its own.
 */
#pragma once
// A temporary program folder with a small French language file, a separate
// current folder, clean charts and main window fields, scripted dialogs.
#include "core/formmodel.h"
#include "app/wingfields.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString; the two macros keep that true for a Qt built inside a namespace of its own.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp and the test body is skipped, but TearDown still
        // runs; scoped_ is then null and resetting it does nothing.
        ASSERT_TRUE(tmp_.isValid());
        QDir root(tmp_.path());
        root.mkdir(QStringLiteral("Lang"));
        root.mkdir(QStringLiteral("work"));
        writeBytes(tmp_.filePath(QStringLiteral("Lang/FRANCAIS.LNG")),
                   "[Messages]\r\n1=Noms identiques\r\n2=CUT écrit :**\r\n3=Ligne trop longue\r\n"
                   "4=Emplanture introuvable :**\r\n5=Saumon introuvable :**\r\n31=Profils rechargés\r\n"
                   "32=Graphique impossible\r\n[AskFor]\r\n0=Garder ?\r\n3=Remplacer ?\r\n");
        vx::folder::setProgram(tmp_.path());
        vx::folder::setCurrent(work());
        vx::resetForms();
        vx::resetCharts();
        vx::Globals& g = vx::g();
        g.Lib_Bits = nullptr;
        g.Langue = QStringLiteral("0");
        g.Fichier_Emplanture.clear();
        g.Fichier_Saumon.clear();
        vx::initMainFields();
        scoped_ = std::make_unique<vx::ScopedDialogs>(&dialogs_);
    }
    void TearDown() override {
        scoped_.reset();
        vx::folder::setCurrent(QString());
        vx::folder::setProgram(QString());
        vx::resetCharts();
        vx::resetForms();
    }

    QString work() const { return tmp_.filePath(QStringLiteral("work")); }
    QString path(const QString& name) const { return tmp_.filePath(name); }

    static void writeBytes(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << p.toStdString();
        f.write(bytes);
    }
    static QByteArray readBytes(const QString& p) {
        QFile f(p);
        // The marker tells a file that can't be opened from an empty one, which gives an empty
        // array.
        if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
        return f.readAll();
    }

    // A two-column table from "x;y" rows (texts as given).
    static vx::PointTable table(std::initializer_list<const char*> rows) {
        vx::PointTable t(0, 2);
        for (const char* r : rows) {
            // value() gives an empty text for a part that isn't there, so the row "1" becomes "1"
            // and an empty cell.
            const QStringList p = QString::fromUtf8(r).split(u';');
            t.appendRow({p.value(0), p.value(1)});
        }
        return t;
    }
    // Puts a table into a chart and shows the chart.
    static void show(vx::ProfileChart& chart, const vx::PointTable& t) {
        chart.setChartData(t);
        chart.setVisible(true);
    }

    vx::Control& main(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }

    QTemporaryDir tmp_;
    vx::ScriptedDialogs dialogs_;
    // Declared after dialogs_, whose address it is given, so it is destroyed first.
    std::unique_ptr<vx::ScopedDialogs> scoped_;
};
