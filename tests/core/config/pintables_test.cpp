/*
 * Checks the bit tables of the port's data pins and the swap that moves a direction pin's bit from
 * the plain table to the inverse one. The tables are global, so each test begins with
 * Init_Table_Pins. Inverse_Sens takes an axis number from 1 to 4 and finds the pin in the
 * configuration's Sens field, which must therefore be set first.
 */
#include "core/config.h"
#include "core/pintables.h"
#include "platform/vxerror.h"

#include <gtest/gtest.h>

using vx::drive::pins;

namespace {

TEST(ConfigPinTables, PortTablesHoldOneBitPerDataPin) {
    vx::drive::Init_Table_Pins();
    const auto& t = pins();
    // Pin 2 is bit 0 and pin 9 is bit 7, so pin 9 gives 1 << 7 = 128.
    for (int p = 2; p <= 9; ++p) {
        EXPECT_EQ(t.Bits_Pas[p], 1u << (p - 2)) << p;
        EXPECT_EQ(t.Bits_Sens[p], 1u << (p - 2)) << p;
        EXPECT_EQ(t.Bits_Sens_Inv[p], 0u) << p;
    }
    EXPECT_THROW(vx::drive::bitDuPin(t.Bits_Pas, 10), vx::VxError);
    EXPECT_THROW(vx::drive::bitDuPin(t.Bits_Pas, 1), vx::VxError);
    EXPECT_EQ(vx::drive::bitDuPin(t.Bits_Pas, 9.0), 128u);
}

TEST(ConfigPinTables, InverseSensSwapsTheDirectionPinOnlyAndTwiceRestores) {
    vx::drive::Init_Table_Pins();
    auto& c = vx::config();
    c.X1.Sens = 2; c.X2.Sens = 4; c.Y1.Sens = 6; c.Y2.Sens = 8;
    // Axis 3 is Y1, on pin 6: its bit, 1 << 4 = 16, changes tables.
    vx::Inverse_Sens(3);
    EXPECT_EQ(pins().Bits_Sens[6], 0u);
    EXPECT_EQ(pins().Bits_Sens_Inv[6], 16u);
    for (int p : {2, 3, 4, 5, 7, 8, 9}) {
        EXPECT_EQ(pins().Bits_Sens[p], 1u << (p - 2));
        EXPECT_EQ(pins().Bits_Sens_Inv[p], 0u);
    }
    vx::Inverse_Sens(3);
    EXPECT_EQ(pins().Bits_Sens[6], 16u);
    EXPECT_EQ(pins().Bits_Sens_Inv[6], 0u);

    // Two axes sharing a direction pin: the second swap undoes the first.
    c.X2.Sens = 2;
    vx::Inverse_Sens(1);
    vx::Inverse_Sens(2);
    EXPECT_EQ(pins().Bits_Sens[2], 1u);
    EXPECT_EQ(pins().Bits_Sens_Inv[2], 0u);
}

TEST(ConfigPinTables, InverseSensIgnoresOtherAxesAndPinsOutsideTheTables) {
    vx::drive::Init_Table_Pins();
    const auto before = pins().Bits_Sens;
    vx::Inverse_Sens(0);
    vx::Inverse_Sens(5);
    auto& c = vx::config();
    // 1e300 does not fit in an int, so the range has to be checked before the pin is converted to
    // an index.
    for (double p : {0.0, 1.0, 10.0, 17.0, -3.0, 1e300}) {
        c.Y2.Sens = p;
        vx::Inverse_Sens(4);
    }
    EXPECT_EQ(pins().Bits_Sens, before);
}

} // namespace
