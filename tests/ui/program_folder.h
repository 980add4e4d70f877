#pragma once
// The build's program folder, and the files a window test writes into a
// program folder of its own (Qt Test: a failure fails the test).
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

namespace vxtest {

// The build's program folder: the program, its libraries, Lang/ and the
// shipped VORLIX.INI.
inline QString programDir() { return qEnvironmentVariable("VX_PROGRAM_DIR"); }

// Makes `dir`/Lang with copies of the shipped language files; false when a
// step failed.
inline bool copyLanguages(const QString& dir) {
    if (!QDir(dir).mkpath(QStringLiteral("Lang"))) return false;
    for (const QString& name : QDir(programDir() + QStringLiteral("/Lang")).entryList(QDir::Files))
        if (!QFile::copy(programDir() + QStringLiteral("/Lang/") + name, dir + QStringLiteral("/Lang/") + name))
            return false;
    return true;
}

// copyLanguages(), then a copy of the shipped VORLIX.INI; false when a step
// failed.
inline bool copyProgram(const QString& dir) {
    return copyLanguages(dir) &&
           QFile::copy(programDir() + QStringLiteral("/VORLIX.INI"), dir + QStringLiteral("/VORLIX.INI"));
}

// Writes `text` to `path` in UTF-8, replacing what it held.
inline void writeText(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace vxtest
