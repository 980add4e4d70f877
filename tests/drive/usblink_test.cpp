// The board link: plug and unplug found by polling the HID device list.
#include "drivefixture.h"

#include "drive/usblink.h"

using namespace vxt;
namespace d = vx::drive;
using vx::io::HidId;

namespace {

class UsbTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        link.lister = [this] { return devices; };
        link.openBoard = [this] { ++opens; return m.boardOpen; };
        link.closeBoard = [this] { ++closes; };
        link.onChange = [this] { ++changes; };
    }
    d::UsbLink link;
    std::vector<HidId> devices;
    int opens = 0, closes = 0, changes = 0;
    const HidId boardId{0x04D8, 0x2007};
    const HidId keyboard{0x046D, 0xC31C};
};

} // namespace

TEST_F(UsbTest, PluggingTheBoardSwitchesToItsTables) {
    vx::config().Pin_Chauffe = 14;
    vx::config().Pin_Moteur = 1;
    devices = {keyboard};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), 0);
    devices = {keyboard, boardId};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), -1);
    EXPECT_EQ(vx::form("Main")["Led_USB"].value(), 1);
    EXPECT_EQ(d::pins().Bits_Sens[2], 128);
    EXPECT_EQ(d::pins().Bits_Pas[3], 64);
    EXPECT_EQ(d::pins().Bits_Sens_Inv[8], 0);
    EXPECT_EQ(d::pins().Bits_Pas[9], 1);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(changes, 1);
    // Two set-outputs reports reach the board.
    EXPECT_EQ(reportBytes(1), (std::vector<int>{17, 17}));
    // The configured port pins are not overwritten by the board's masks.
    EXPECT_EQ(vx::config().Pin_Chauffe, 14);
    EXPECT_EQ(vx::config().Pin_Moteur, 1);
}

TEST_F(UsbTest, OtherDevicesAreIgnored) {
    devices = {boardId};
    link.poll();
    ASSERT_EQ(vx::g().Mode_USB.load(), -1);
    devices = {boardId, keyboard};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), -1);
    devices = {boardId};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), -1);
    EXPECT_EQ(vx::form("Main")["Led_USB"].value(), 1);
    EXPECT_EQ(changes, 1);
    // A device of the same vendor but another product is not the board.
    devices = {boardId, HidId{0x04D8, 0x000A}};
    link.poll();
    EXPECT_EQ(changes, 1);
}

TEST_F(UsbTest, UnpluggingRebuildsThePortTablesFromTheConfiguration) {
    vx::config().X1.Inv = 1;
    vx::config().Y1.Inv = 2;  // shown greyed, levels unchanged
    devices = {boardId};
    link.poll();
    devices = {};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), 0);
    EXPECT_EQ(vx::form("Main")["Led_USB"].value(), 2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(changes, 2);
    const auto& t = d::pins();
    EXPECT_EQ(t.Bits_Pas[3], 2);
    EXPECT_EQ(t.Bits_Sens[2], 0);      // X1 inverted
    EXPECT_EQ(t.Bits_Sens_Inv[2], 1);
    EXPECT_EQ(t.Bits_Sens[4], 4);
    EXPECT_EQ(t.Bits_Sens[6], 16);     // Y1 "2" leaves the levels
    EXPECT_EQ(t.Bits_Sens[8], 64);
    // Moves go to the port again.
    m.writes.clear();
    d::Envoi_Pas(1, t.Bits_Sens[4], t.Bits_Pas[5], 0, 0, QStringLiteral("X2A"));
    EXPECT_TRUE(of(Reg::Board).empty());
    EXPECT_EQ(values(Reg::Data), (std::vector<int>{4, 12, 4}));
}

TEST_F(UsbTest, ABoardThatCannotBeOpenedIsReportedOnce) {
    m.boardOpen = false;
    devices = {boardId};
    link.poll();
    EXPECT_EQ(vx::g().Mode_USB.load(), -1);
    EXPECT_EQ(messages(), 1);
    EXPECT_FALSE(d::Envoi_Pas(2, 128, 64, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(counted.empty());
}
