#pragma once
// Runs vorlix-probe from the build's program folder on files written into a
// temporary folder, and reads the name=value lines it prints.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../probe_support.h"

class ProbeFilesTest : public vxtest::FolderTest {
protected:
    // The probe's standard output; its exit code goes to `code`. Empty when
    // it does not finish in time.
    QString runProbe(const QStringList& args) {
        const vxtest::ProbeRun r =
            vxtest::runProbe(args, vxtest::probeEnvironment(qEnvironmentVariable("VX_PROGRAM_DIR")));
        if (!r.finished) return QString();
        code = r.code;
        return r.out;
    }
    // The value of the line "name=...", or "<none>".
    static QString line(const QString& out, const QString& name) {
        for (const QString& l : out.split(u'\n'))
            if (l.startsWith(name + u'=')) return l.mid(name.size() + 1);
        return QStringLiteral("<none>");
    }
    int code = -1;
};
