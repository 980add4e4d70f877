// SIGINT and SIGTERM: the machine is made safe and the program ends, also
// when the signal comes while a start-up message box holds the window thread
// (before the main event loop has started).
#include "drivefixture.h"

#include "drive/heat.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

using namespace vxt;
namespace d = vx::drive;

TEST_F(DriveTest, SignalBeforeTheEventLoopMakesSafeAndEndsTheProgram) {
    int argc = 1;
    char name[] = "test_drive_signals";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    vx::safety::installSignalHandlers();

    d::Moteurs_On();
    d::Chauffe_OnOff(1);
    ASSERT_EQ(m.reg(2) & 4, 4);  // heat on (pin 16)
    ASSERT_EQ(m.reg(2) & 8, 0);  // motors on (pin 17)
    EXPECT_FALSE(vx::safety::quitRequested());

    std::raise(SIGTERM);
    // A start-up message box's own loop handles the signal.
    for (int i = 0; i < 200 && !vx::safety::quitRequested(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(vx::safety::quitRequested());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(m.reg(2) & 4, 0);  // heat off
    EXPECT_EQ(m.reg(2) & 8, 8);  // motors off
    EXPECT_EQ(m.reg(0), 0);

    // The main event loop is then not entered: the program ends with the
    // signal's code (the timer only keeps a failing test from hanging).
    QTimer::singleShot(3000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(vx::safety::exec(), vx::safety::kSignalExitCode);
}
