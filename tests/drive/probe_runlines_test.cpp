// vorlix-probe run-lines: the register writes of run-file lines on the
// recording fake, for the port and the board, heat on and off, and a simulation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace {

struct Write {
    QString reg;
    QString value;
};

struct ProbeOutput {
    std::vector<Write> writes;
    QStringList tail;  // the name=value lines after the writes
    int code = -1;
};

class ProbeRunLines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,01 mm a step; heat pin 16, motor pin 17; port 888.
        write(QStringLiteral("VORLIX.INI"),
              "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
              "X1_mm=0,01\r\nX2_mm=0,01\r\nY1_mm=0,01\r\nY2_mm=0,01\r\n[Pas Perdus]\r\nX_Perdus=0\r\n"
              "[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n"
              "X1_Inv=0\r\nX2_Inv=0\r\nY1_Inv=0\r\nY2_Inv=0\r\n"
              "[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
              "[Port]\r\nLPT=-1\r\n");
    }
    void write(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ProbeOutput probe(const QByteArray& runFile, const QStringList& options) {
        write(QStringLiteral("RUN.DPC"), runFile);
        QProcess p;
        p.start(qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/vorlix-probe"),
                QStringList{QStringLiteral("run-lines"), dir.path(), dir.filePath(QStringLiteral("RUN.DPC"))} + options);
        ProbeOutput r;
        if (!p.waitForFinished(60000)) return r;
        r.code = p.exitCode();
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("t="))) {
                const QStringList parts = line.split(u';');
                if (parts.size() == 3) r.writes.push_back({parts[1].mid(4), parts[2].mid(6)});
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
    QTemporaryDir dir;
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
