// vorlix-probe run-lines: the register writes of run-file lines on the
// recording fake, for the port and the board, heat on and off, a simulation,
// a run on the real clock, and a run ended by a signal (the last gasp).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <vector>

#include "../probe_support.h"

namespace {

struct Write {
    QString reg;
    QString value;
    QString t;  // ms, with the decimal comma
};

struct ProbeOutput {
    std::vector<Write> writes;
    QStringList tail;  // the name=value lines after the writes
    int code = -1;
};

class ProbeRunLines : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,01 mm a step; heat pin 16, motor pin 17; port 888.
        write(QStringLiteral("VORLIX.INI"), vxtest::petiteMachine("0,01"));
    }
    ProbeOutput probe(const QByteArray& runFile, const QStringList& options) {
        write(QStringLiteral("RUN.DPC"), runFile);
        const vxtest::ProbeRun run = vxtest::runProbe(
            QStringList{QStringLiteral("run-lines"), dir.path(), dir.filePath(QStringLiteral("RUN.DPC"))} + options);
        ProbeOutput r;
        if (!run.finished) return r;
        r.code = run.code;
        for (const QString& line : run.lines()) {
            if (line.startsWith(QStringLiteral("t="))) {
                const QStringList parts = line.split(u';');
                if (parts.size() == 3) r.writes.push_back({parts[1].mid(4), parts[2].mid(6), parts[0].mid(2)});
            } else {
                r.tail << line;
            }
        }
        return r;
    }
    static std::vector<QString> valuesOf(const ProbeOutput& r, const QString& reg) {
        std::vector<QString> v;
        for (const Write& w : r.writes)
            if (w.reg == reg) v.push_back(w.value);
        return v;
    }
};

} // namespace

TEST_F(ProbeRunLines, PortSynchronisedAndSingleAxisLines) {
    // Two steps of X1 and X2 forward, then one step of Y1 up (direction bit
    // clear) heated at 50 - 10 %: 10 ms of every 25 ms, the whole of this move.
    const ProbeOutput r = probe("2-5;10*10:X1AX2A !7\r\n", {});
    ASSERT_EQ(r.code, 0);
    const std::vector<QString> sync{"5", "15", "5", "5", "15", "5"};
    EXPECT_EQ(valuesOf(r, QStringLiteral("data")), sync);
    // The control register already holds the loop's value (heat off, bit 5
    // clear): it is written only when that value changes, here never.
    EXPECT_TRUE(valuesOf(r, QStringLiteral("control")).empty());
    EXPECT_TRUE(valuesOf(r, QStringLiteral("board")).empty());
    EXPECT_TRUE(r.tail.contains(QStringLiteral("data=5")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("steps=2")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("Flag_Stop=0")));

    const ProbeOutput h = probe("1-0;32*10:Y1M !3\r\n", {QStringLiteral("--heat"), QStringLiteral("50")});
    EXPECT_EQ(valuesOf(h, QStringLiteral("data")), (std::vector<QString>{"0", "32", "0"}));
    for (const QString& v : valuesOf(h, QStringLiteral("control"))) EXPECT_EQ(v, QStringLiteral("4"));
    EXPECT_TRUE(h.tail.contains(QStringLiteral("control=4")));
}

TEST_F(ProbeRunLines, BoardReportsCarryMotorsHeatDirectionAndStep) {
    // X1 and X2 forward on the board: direction 128 | 32, step 64 | 16.
    for (const bool heat : {false, true}) {
        SCOPED_TRACE(heat ? "heat" : "no heat");
        QStringList options{QStringLiteral("--board")};
        if (heat) options << QStringLiteral("--heat") << QStringLiteral("50");
        const ProbeOutput r = probe("2-160;80*10:X1AX2A !7\r\n", options);
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(valuesOf(r, QStringLiteral("data")).empty());
        EXPECT_TRUE(valuesOf(r, QStringLiteral("control")).empty());
        const auto reports = valuesOf(r, QStringLiteral("board"));
        ASSERT_GE(reports.size(), 4u);  // a report at least every millisecond of the 4 ms move
        int steps = 0;
        QString previous = QStringLiteral("32");
        for (const QString& rep : reports) {
            const QStringList b = rep.split(u'/');
            ASSERT_EQ(b.size(), 4);
            EXPECT_EQ(b[0], QStringLiteral("0"));
            EXPECT_EQ(b[1], QStringLiteral("17"));
            // Heat on: the heat bits toggle from report to report over the
            // motors-on value (the 4 ms move lies inside the 40 ms window).
            const QString expected = heat ? (previous == QStringLiteral("32") ? QStringLiteral("176") : QStringLiteral("32"))
                                          : QStringLiteral("32");
            EXPECT_EQ(b[2], expected);
            previous = b[2];
            EXPECT_TRUE(b[3] == QStringLiteral("160") || b[3] == QStringLiteral("240")) << rep.toStdString();
            steps += b[3] == QStringLiteral("240");
        }
        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(r.tail.contains(QStringLiteral("steps=2")));
    }
}

TEST_F(ProbeRunLines, SimulationWritesNothing) {
    const ProbeOutput r = probe("3-5;10*10:X1AX2A !7\r\n2-1;2*12:X1A !8\r\n",
                        {QStringLiteral("--simulate"), QStringLiteral("--heat"), QStringLiteral("50")});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.writes.empty());
    EXPECT_TRUE(r.tail.contains(QStringLiteral("writes=0")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("steps=5")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("board=0/0/0/0")));
}

TEST_F(ProbeRunLines, RealClockRunsTheSameStepsAtTheirRealRate) {
    // 30 steps of X1 at feed 5: one every 2,667 ms on the port.
    const QByteArray run = "30-1;2*0:X1A !1\r\n";
    const ProbeOutput fake = probe(run, {QStringLiteral("--heat"), QStringLiteral("50")});
    const ProbeOutput real = probe(run, {QStringLiteral("--heat"), QStringLiteral("50"), QStringLiteral("--real-clock")});
    ASSERT_EQ(real.code, 0);
    EXPECT_EQ(valuesOf(real, QStringLiteral("data")), valuesOf(fake, QStringLiteral("data")));
    EXPECT_TRUE(real.tail.contains(QStringLiteral("steps=30")));
    // The last pulse cannot come before 30 whole periods of the real clock.
    double lastPulse = 0;
    for (const Write& w : real.writes)
        if (w.reg == QStringLiteral("data") && w.value == QStringLiteral("3")) lastPulse = QString(w.t).replace(u',', u'.').toDouble();
    EXPECT_GE(lastPulse, 30 * 2.6666);
    // A control write only when the value changes: the heat's edges.
    const auto ctrl = valuesOf(real, QStringLiteral("control"));
    ASSERT_FALSE(ctrl.empty());
    for (std::size_t i = 1; i < ctrl.size(); ++i) EXPECT_NE(ctrl[i], ctrl[i - 1]);
}

TEST_F(ProbeRunLines, ASignalDuringARunLeavesTheSafeWritesLastInTheLastGaspFile) {
    struct Case {
        int sig;
        bool board;
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, true}, Case{SIGSEGV, true}}) {
        SCOPED_TRACE(testing::Message() << "signal " << c.sig << (c.board ? " board" : " port"));
        const QString gasp = dir.filePath(QStringLiteral("gasp.txt"));
        QFile::remove(gasp);
        // X1 forward: port direction 1 and step 2, board direction 128 and step 64;
        // 50000 steps, the whole 500 mm of travel at 0,01 mm a step.
        write(QStringLiteral("LONG.DPC"), c.board ? "50000-128;64*0:X1A !1\r\n" : "50000-1;2*0:X1A !1\r\n");
        QStringList args{QStringLiteral("run-lines"), dir.path(), dir.filePath(QStringLiteral("LONG.DPC")),
                         QStringLiteral("--real-clock"), QStringLiteral("--heat"), QStringLiteral("50"),
                         QStringLiteral("--last-gasp"), gasp};
        if (c.board) args << QStringLiteral("--board");
        QProcess p;
        p.start(qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/vorlix-probe"), args);
        ASSERT_TRUE(p.waitForStarted(60000));
        // Running once the first step reached the file (the guard only stops a hang).
        const QByteArray stepLine = c.board ? "/192\n" : "reg=data;value=3\n";
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool running = false;
        while (!running && std::chrono::steady_clock::now() < limit && p.state() == QProcess::Running) {
            QFile f(gasp);
            running = f.open(QIODevice::ReadOnly) && f.readAll().contains(stepLine);
            if (!running) QThread::msleep(10);
        }
        ASSERT_TRUE(running);
        ::kill(pid_t(p.processId()), c.sig);
        ASSERT_TRUE(p.waitForFinished(60000));
        if (c.sig == SIGSEGV) {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 4);
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(out.contains(QStringLiteral("\ncontrol=11\n"))) << out.right(300).toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("\ndata=0\n")));
            EXPECT_TRUE(out.contains(QStringLiteral("Flag_Stop=1")));
        }
        QFile f(gasp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Heat pin 16, motor pin 17: control 11 (motors off, heat off).
        QStringList tail{QStringLiteral("reg=control;value=11"), QStringLiteral("reg=data;value=0")};
        if (c.board) tail << QStringLiteral("reg=board;value=0/17/0/0");
        ASSERT_GT(lines.size(), tail.size());
        EXPECT_EQ(lines.mid(lines.size() - tail.size()).join(u' ').toStdString(), tail.join(u' ').toStdString());
    }
}

// A run file is checked whole before anything moves: a count that no move of
// this machine can hold (500 mm of travel along X, 100 mm in height at 0,01 mm
// a step) makes its line malformed, the line is named and nothing is sent.
TEST_F(ProbeRunLines, ACountTheMachineCannotHoldStopsTheWholeFile) {
    const ProbeOutput r = probe("2-5;10*10:X1AX2A !7\r\n2147483647-1;2*12:X1A !8\r\n", {});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.writes.empty());
    EXPECT_TRUE(r.tail.contains(QStringLiteral("error=line 2: 2147483647-1;2*12:X1A !8")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("writes=0")));
    EXPECT_TRUE(r.tail.contains(QStringLiteral("steps=0")));

    const ProbeOutput y = probe("10001-0;32*10:Y1M !3\r\n", {QStringLiteral("--simulate")});
    EXPECT_EQ(y.code, 1);
    EXPECT_TRUE(y.tail.contains(QStringLiteral("error=line 1: 10001-0;32*10:Y1M !3")));
    EXPECT_TRUE(y.tail.contains(QStringLiteral("steps=0")));
    const ProbeOutput fits = probe("10000-0;32*10:Y1M !3\r\n", {QStringLiteral("--simulate")});
    EXPECT_EQ(fits.code, 0);
    EXPECT_TRUE(fits.tail.contains(QStringLiteral("steps=10000")));
}
