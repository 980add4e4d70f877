// The ppdev backend without a port: addresses, and a port that cannot be opened.
#include "platform/hidboard.h"
#include "platform/parport.h"

#include <gtest/gtest.h>

#include <QFile>

using vx::io::ParallelPort;

// An address without a device file gives an empty name, not a fallback to one of the two ports.
TEST(DriveParport, DeviceFilesOfTheTwoAddresses) {
    EXPECT_EQ(ParallelPort::deviceFor(888), QStringLiteral("/dev/parport0"));
    EXPECT_EQ(ParallelPort::deviceFor(632), QStringLiteral("/dev/parport1"));
    EXPECT_TRUE(ParallelPort::deviceFor(956).isEmpty());
}

TEST(DriveParport, APortThatCannotBeOpenedSaysWhyAndRefusesEveryAccess) {
    ParallelPort p;
    EXPECT_FALSE(p.open(956));
    EXPECT_TRUE(p.lastError().contains(QStringLiteral("956")));
    // The 956 checks above need no hardware and run everywhere; from here on a real /dev/parport1
    // could open and turn the expected refusals into successes.
    if (QFile::exists(QStringLiteral("/dev/parport1"))) GTEST_SKIP() << "a real port is present";
    EXPECT_FALSE(p.open(632));
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(p.lastError().contains(QStringLiteral("/dev/parport1")));
    EXPECT_FALSE(p.out(632, 1));
    // A failed read is an empty optional, so it can't pass for a byte that was read as 0.
    EXPECT_FALSE(p.in(634).has_value());
}

TEST(DriveParport, ABoardThatIsNotThereIsNotOpen) {
    vx::io::HidBoard b;
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(b.writeReport({0, 17, 0, 0}));
    EXPECT_FALSE(b.lastError().isEmpty());
    EXPECT_FALSE(b.readReport(1).has_value());
}
