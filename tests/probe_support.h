#pragma once
// Runs vorlix-probe from the build's program folder as a separate program,
// and reads what it prints: one name=value a line.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace vxtest {

// What one run of the probe gave.
struct ProbeRun {
    bool finished = false;  // false: it did not end in time, and nothing else is set
    int code = -1;          // its exit code
    QString out;            // its standard output
    QString err;            // its standard error
    // The output's lines, empty ones left out.
    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

// This process's environment with the program folder `home` (empty: as
// this process has it) and Qt's offscreen platform.
inline QProcessEnvironment probeEnvironment(const QString& home = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!home.isEmpty()) env.insert(QStringLiteral("VORLIX_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the probe with `args` in `env` (none: this process's own), waiting
// `timeoutMs` at the most.
inline ProbeRun runProbe(const QStringList& args, const std::optional<QProcessEnvironment>& env = std::nullopt,
                         int timeoutMs = 60000) {
    QProcess p;
    if (env) p.setProcessEnvironment(*env);
    p.start(qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/vorlix-probe"), args);
    ProbeRun r;
    if (!p.waitForFinished(timeoutMs)) return r;
    r.finished = true;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The printed values by name (the last one of a name wins); a line without
// a name before its "=" gives none.
inline QMap<QString, QString> probeValues(const QString& out) {
    QMap<QString, QString> values;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) values[line.left(eq)] = line.mid(eq + 1);
    }
    return values;
}

// The lines of a probe run, read by name: the first line of a name gives
// its value.
struct ProbeLines {
    QStringList lines;
    int code = -1;  // its exit code; -1 when it did not end in time
    // The value of the first line `key`=..., or "<missing>".
    QString value(const QString& key) const {
        for (const QString& l : lines)
            if (l.startsWith(key + u'=')) return l.mid(key.size() + 1);
        return QStringLiteral("<missing>");
    }
    // That value as a number (comma or point).
    double number(const QString& key) const { return value(key).replace(u',', u'.').toDouble(); }
};

// Writes `content` to the file `path`, then runs the probe's `command` on
// it with `options` after the file.
inline ProbeLines runProbeOnFile(const QString& command, const QString& path, const QByteArray& content,
                                 const QStringList& options = {}) {
    ProbeLines r;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return r;
    f.write(content);
    f.close();
    const ProbeRun run = runProbe(QStringList{command, path} + options);
    if (!run.finished) return r;
    r.code = run.code;
    r.lines = run.lines();
    return r;
}

// Hands each printed line to `fn` as its name and value, split at the first
// "=" (a line without one is both its name and its value).
template <class F>
void eachPair(const QStringList& lines, F&& fn) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        fn(line.left(eq), line.mid(eq + 1));
    }
}

// The settings of a small test machine: X1, X2, Y1, Y2 on step pins 3, 5,
// 7, 9 and direction pins 2, 4, 6, 8, `mm` a step (X2 `x2mm`, the same when
// null), no pins inverted; `sections` (e.g. "[Machine]\r\n...") after them;
// 250 heat steps, motor pin 17, timer pin 10, heat pin 16; no port.
inline QByteArray petiteMachine(const char* mm, const QByteArray& sections = {}, const char* x2mm = nullptr) {
    const QByteArray pas(mm), pasX2(x2mm ? x2mm : mm);
    return "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
           "X1_mm=" + pas + "\r\nX2_mm=" + pasX2 + "\r\nY1_mm=" + pas + "\r\nY2_mm=" + pas +
           "\r\n[Pas Perdus]\r\nX_Perdus=0\r\n"
           "[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n"
           "X1_Inv=0\r\nX2_Inv=0\r\nY1_Inv=0\r\nY2_Inv=0\r\n" +
           sections +
           "[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
           "[Port]\r\nLPT=-1\r\n";
}

// A test over a temporary folder of its own, its files written by name.
class FolderTest : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The folder as a program folder: the machine table TEST.TAB holds
    // `machine`, the settings VORLIX.INI hold it too and name the table.
    void writeMachineFolder(const QByteArray& machine) {
        write(QStringLiteral("TEST.TAB"), machine);
        write(QStringLiteral("VORLIX.INI"),
              machine + "[Projet]\r\nMachine=" + dir.filePath(QStringLiteral("TEST.TAB")).toUtf8() + "\r\n");
    }

    QTemporaryDir dir;
};

// A test whose probe runs keep the exit code and the output of the last run
// that ended in time.
class ProbeTest : public FolderTest {
protected:
    // Runs the probe; its printed values by name. A run that does not end in
    // time gives none and leaves `code` and `output` as they were.
    QMap<QString, QString> runValues(const QStringList& args, const std::optional<QProcessEnvironment>& env,
                                     int timeoutMs = 60000) {
        const ProbeRun r = runProbe(args, env, timeoutMs);
        if (!r.finished) return {};
        code = r.code;
        output = r.out;
        return probeValues(output);
    }

    int code = -1;
    QString output;
};

} // namespace vxtest
