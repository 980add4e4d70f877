/*
 * Checks the bit helpers with small tables of inputs and results: masks, setting and testing
 * single bits, the pin-to-bit table and binary text. Bit numbers run from 0 to 31; others are
 * ignored or give zero or false.
 */
#include "helperlib/bits.h"

#include <gtest/gtest.h>

using vx::Bits;

TEST(BitsPorts, BitMask) {
    Bits b;
    // Bit 31 is the sign bit, so its mask is the smallest 32-bit integer.
    const std::pair<int, std::int32_t> cases[] = {{0, 1}, {1, 2}, {30, 1 << 30}, {31, INT32_MIN}, {32, 0}, {-1, 0}};
    for (auto [n, m] : cases) EXPECT_EQ(b.BitMask(n), m) << n;
}

TEST(BitsPorts, BitSetAndTest) {
    Bits b;
    std::int32_t x = 0;
    b.BitSet(x, 31, true);
    EXPECT_EQ(x, INT32_MIN);
    b.BitSet(x, 40, true);
    EXPECT_EQ(x, INT32_MIN);
    b.BitSet(x, 31, false);
    EXPECT_EQ(x, 0);
    b.BitSet(x, 2, true);
    EXPECT_EQ(x, 4);
    std::int32_t five = 5;
    EXPECT_TRUE(b.BitTest(five, 2));
    EXPECT_FALSE(b.BitTest(five, 1));
    EXPECT_FALSE(b.BitTest(five, 32));
    EXPECT_EQ(five, 5);
}

TEST(BitsPorts, BitEquiv) {
    Bits b;
    const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {10, 6}, {11, 7}, {14, 1}, {16, 2}, {17, 3}, {99, 0}};
    for (auto [pin, bit] : cases) {
        std::int32_t p = pin;
        EXPECT_EQ(b.Bit_Equiv(p), bit) << pin;
    }
}

TEST(BitsPorts, DecimalBinaire) {
    Bits b;
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "1"}, {6, "110"}, {255, "11111111"}, {-3, "00"}, {-1, "0"}};
    for (auto [in, text] : cases) {
        std::int32_t d = in;
        EXPECT_EQ(b.decimal_binaire(d), QString::fromLatin1(text)) << in;
        // The conversion uses up its argument and leaves 0, so each case works on its own copy.
        EXPECT_EQ(d, 0);
    }
}
