// The last gasp: however the program dies during a run (an ending signal, a
// crash signal, a real crash, std::terminate, a window thread that never
// comes back), the last writes that reach the machine are the safe ones.
//
// Each case runs in a child process (fork) on the recording fake with the
// real clock: the fake's writes and the last gasp's both go to a text file,
// the "machine". The child starts a long heated move on the motion thread and
// says so through a pipe; the parent then sends the signal (or the child
// crashes by itself) and reads the file once the child has ended. The
// timeouts only keep a broken child from hanging the test.
#include "drivefixture.h"

#include "drive/heat.h"
#include "platform/lastgasp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vxt;
namespace d = vx::drive;
namespace s = vx::safety;

namespace {

constexpr int kGuardMs = 60000;  // only against a hang

// How the child dies once its move runs.
enum class Fin {
    Signal,          // the parent sends `sig`
    BlockedWindow,   // the parent sends `sig` while the window thread never returns to its loop
    NullWrite,       // a write through a null pointer on the motion thread
    StackOverflow,   // endless recursion on the motion thread
    Terminate,       // std::terminate on the motion thread
};

struct Case {
    const char* name;
    Fin fin;
    int sig;  // sent by the parent, or the signal the crash raises
    bool board;
    int heatPin;
    int motorPin;
};

volatile bool g_never = false;

[[gnu::noinline]] int deeper(int n) {
    volatile char pad[512];
    pad[0] = char(n);
    if (g_never) return 0;
    return deeper(n + 1) + pad[0];
}

// Waits for one byte on `fd`; 0 when none came within `ms`.
char readMarker(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return 0;
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

// Waits for the child to end; false (after killing it) when it does not.
bool reap(pid_t pid, int& status, int ms) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The control value of the safe state for these pins: base 11, motor-enable
// bit set, heat bit clear.
int safeControl(int heatPin, int motorPin) {
    return (11 | (1 << vx::io::bitEquiv(motorPin))) & ~(1 << vx::io::bitEquiv(heatPin));
}

class LastGasp : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("machine.txt"));
    }

    // The child: a long move with the heat on, on the motion thread, the
    // window thread in its event loop (or stuck); never returns.
    [[noreturn]] void child(const Case& c, int marker) {
        ::prctl(PR_SET_DUMPABLE, 0);  // the crash cases leave no core file behind
        ::signal(SIGPIPE, SIG_IGN);
        int argc = 1;
        char name[] = "lastgasp_child";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        s::installSignalHandlers();

        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) ::_exit(90);
        static vx::io::SteadyClock steady;
        vx::io::setClock(&steady);
        m.setClock(&steady);
        m.keepRepeats = false;
        m.reportNs = c.board ? 1000000 : 0;
        m.lineFd = fd;
        vx::config().Pin_Chauffe = c.heatPin;
        vx::config().Pin_Moteur = c.motorPin;
        if (c.board) useBoard();
        // The safe values come from these pins when the move opens the outputs.
        s::setLastGaspPort(fd, s::Sink::Text);
        if (c.board) s::setLastGaspBoard(fd, s::Sink::Text);

        const Fin fin = c.fin;
        onStep = [marker, fin](int n) {
            if (n == 1) [[maybe_unused]] auto w = ::write(marker, "R", 1);
            if (n < 3) return;
            switch (fin) {
            case Fin::NullWrite: {
                volatile int* volatile p = nullptr;
                *p = 1;
                break;
            }
            case Fin::StackOverflow: deeper(0); break;
            case Fin::Terminate: std::terminate();
            default: break;
            }
        };
        // X1 forward, from the tables of the output in use.
        const std::uint8_t sens = d::pins().Bits_Sens[2];
        const std::uint8_t step = d::pins().Bits_Pas[3];
        d::motion().start([marker, sens, step] {
            vx::g().Flag_Stop = 0;
            d::Moteurs_On();
            d::Chauffe_OnOff(1);
            d::Envoi_Pas(1e7, sens, step, 0, 0, QStringLiteral("X1A"));
            [[maybe_unused]] auto w = ::write(marker, "E", 1);
        });
        if (fin == Fin::BlockedWindow) {
            // The window thread never looks at its events again.
            for (int i = 0; i < kGuardMs / 1000; ++i) ::sleep(1);
            ::_exit(98);
        }
        QTimer::singleShot(kGuardMs, [] { QCoreApplication::exit(99); });
        const int code = s::exec();
        s::makeSafe();
        ::_exit(code);
    }

    struct Outcome {
        bool ended = false;     // the child ended (or, blocked, still lives) in time
        int status = 0;
        bool aliveAfterGasp = false;
        QStringList lines;
    };

    Outcome run(const Case& c) {
        Outcome o;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return o;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            child(c, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        if (pid < 0) {
            ::close(pipeFds[0]);
            return o;
        }
        const bool running = readMarker(pipeFds[0], kGuardMs) == 'R';
        if (running && (c.fin == Fin::Signal || c.fin == Fin::BlockedWindow)) ::kill(pid, c.sig);
        if (running && c.fin == Fin::BlockedWindow) {
            // The move leaves its loop (its writes are refused) while the
            // window thread still sleeps: the file is complete, the child alive.
            const bool moveEnded = readMarker(pipeFds[0], kGuardMs) == 'E';
            o.aliveAfterGasp = moveEnded && ::waitpid(pid, &o.status, WNOHANG) == 0;
            o.lines = linesOf(file);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &o.status, 0);
            o.ended = moveEnded;
        } else {
            o.ended = running && reap(pid, o.status, kGuardMs);
            if (!running) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &o.status, 0);
            }
            o.lines = linesOf(file);
        }
        ::close(pipeFds[0]);
        return o;
    }

    QTemporaryDir dir;
    QString file;
};

// Heat on somewhere in the writes before the end: the move was live.
bool sawHeat(const QStringList& lines, const Case& c) {
    const int bit = 1 << vx::io::bitEquiv(c.heatPin);
    for (const QString& l : lines) {
        if (l.startsWith(QStringLiteral("reg=control;value=")) && (l.mid(18).toInt() & bit)) return true;
        if (l.startsWith(QStringLiteral("reg=board;value=")) && (l.mid(16).section(u'/', 2, 2).toInt() & 144)) return true;
    }
    return false;
}

} // namespace

TEST_F(LastGasp, EveryEndDuringARunLeavesTheSafeWritesLast) {
    const Case cases[] = {
        {"SIGINT", Fin::Signal, SIGINT, false, 16, 17},
        {"SIGTERM", Fin::Signal, SIGTERM, true, 16, 17},
        {"SIGHUP", Fin::Signal, SIGHUP, false, 14, 1},
        {"SIGQUIT", Fin::Signal, SIGQUIT, false, 17, 16},
        {"SIGSEGV", Fin::Signal, SIGSEGV, false, 14, 17},
        {"SIGBUS", Fin::Signal, SIGBUS, false, 16, 17},
        {"SIGFPE", Fin::Signal, SIGFPE, false, 16, 17},
        {"SIGILL", Fin::Signal, SIGILL, false, 16, 17},
        {"SIGABRT", Fin::Signal, SIGABRT, true, 16, 17},
        {"SIGTERM, window thread stuck", Fin::BlockedWindow, SIGTERM, false, 16, 17},
        {"null write on the motion thread", Fin::NullWrite, SIGSEGV, true, 16, 17},
        {"stack overflow on the motion thread", Fin::StackOverflow, SIGSEGV, false, 16, 17},
        {"std::terminate", Fin::Terminate, SIGABRT, false, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        const Outcome o = run(c);
        ASSERT_TRUE(o.ended) << "the child did not end in time";

        // The end the signal calls for.
        if (c.fin == Fin::BlockedWindow) {
            EXPECT_TRUE(o.aliveAfterGasp) << "the machine was made safe without the event loop";
        } else if (c.sig == SIGINT || c.sig == SIGTERM || c.sig == SIGHUP || c.sig == SIGQUIT) {
            ASSERT_TRUE(WIFEXITED(o.status)) << "status " << o.status;
            EXPECT_EQ(WEXITSTATUS(o.status), s::kSignalExitCode);
        } else {
            ASSERT_TRUE(WIFSIGNALED(o.status)) << "status " << o.status;
            EXPECT_EQ(WTERMSIG(o.status), c.sig);
        }

        // The machine: heated during the move, and the safe writes last.
        EXPECT_TRUE(sawHeat(o.lines, c));
        QStringList tail{QStringLiteral("reg=control;value=%1").arg(safeControl(c.heatPin, c.motorPin)),
                         QStringLiteral("reg=data;value=0")};
        if (c.board) tail << QStringLiteral("reg=board;value=0/17/0/0");
        ASSERT_GE(o.lines.size(), tail.size());
        EXPECT_EQ(o.lines.mid(o.lines.size() - tail.size()).join(u' ').toStdString(), tail.join(u' ').toStdString())
            << "before: " << o.lines.mid(std::max<qsizetype>(0, o.lines.size() - 8)).join(u' ').toStdString();
    }
}

// In a child too: the last gasp closes the outputs for the rest of the process.
TEST_F(LastGasp, TheBoardDescriptorGetsTheReportAsItStandsAndLaterWritesAreRefused) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int p[2];
        if (::pipe(p) != 0) ::_exit(10);
        vx::config().Pin_Chauffe = 14;
        vx::config().Pin_Moteur = 1;
        d::prepareLastGasp();
        s::setLastGaspBoard(p[1]);
        // Nothing has gone yet: writes still pass.
        if (s::lastGaspWritten() || !m.out(890, 4)) ::_exit(11);
        s::lastGasp();
        std::uint8_t report[100] = {};
        const ssize_t n = ::read(p[0], report, sizeof report);
        if (n != 65) ::_exit(12);
        if (report[0] != 0 || report[1] != 17 || report[2] != 0 || report[3] != 0) ::_exit(13);
        for (int i = 4; i < 65; ++i)
            if (report[i] != 0) ::_exit(14);
        const s::LastGaspValues v = s::lastGaspValues();
        if (v.data != 0 || v.control != 9) ::_exit(15);
        // Every later write is refused, and that is no failure to show.
        m.writes.clear();
        if (!s::lastGaspWritten() || m.out(890, 4) || m.writeReport({0, 17, 32, 0}) || !m.writes.empty()) ::_exit(16);
        d::reportFailure(QStringLiteral("refused"));  // no application: shown at once, if at all
        ::_exit(messages() == 0 ? 0 : 17);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(reap(pid, status, kGuardMs));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LastGasp, WithoutADescriptorTheLastGaspWritesNothingAndClosesNothing) {
    s::lastGasp();
    EXPECT_FALSE(s::lastGaspWritten());
    EXPECT_TRUE(m.out(890, 4));
    EXPECT_EQ(m.reg(2), 4);
}
