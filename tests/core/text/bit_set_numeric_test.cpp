/*
 * Checks a bit set laid over a caller's bytes, and a group of number conversions. The bit set
 * tests compare the raw bytes as well as the answers of Test, which ties each index to its mask
 * and not merely to a matching pair of Set and Test. The conversion tests use values at and past
 * the range limits, where results are held to the nearest end and do not wrap.
 */
#include "core/bit_set.h"
#include "core/numeric.h"
#include "platform/kernel/win_types.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(BitSet, BitsCountFromTheTopOfEachByte)
{
    uint8_t bytes[2] = {0, 0};
    BitSet set(bytes, 16);
    EXPECT_EQ(set.LastIndex(), 15);
    EXPECT_EQ(set.ByteCount(), 2);
    set.Set(0);
    EXPECT_EQ(bytes[0], 0x80);
    set.Set(15);
    EXPECT_EQ(bytes[1], 0x01);
    // Index 9 is the second bit from the top of byte 1, mask 0x40, which joins the 0x01 already
    // there to give 0x41.
    set.Set(9);
    EXPECT_EQ(bytes[1], 0x41);
    // 16 is one past the last index and -1 is below the first; both are ignored, so neither byte
    // changes.
    set.Set(16);
    set.Set(-1);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0x41);
    EXPECT_TRUE(set.Test(0));
    EXPECT_TRUE(set.Test(9));
    EXPECT_FALSE(set.Test(1));
    EXPECT_FALSE(set.Test(16));
    EXPECT_FALSE(set.Test(-1));
}

TEST(BitSet, TheCallersBytesAreKept)
{
    // 0x21 is 0010 0001, so counted from the top bits 2 and 7 are set.
    uint8_t bytes[1] = {0x21};
    BitSet set(bytes, 8);
    EXPECT_TRUE(set.Test(2));
    EXPECT_TRUE(set.Test(7));
    EXPECT_FALSE(set.Test(0));
}

TEST(BitSet, WithoutABufferNothingHappens)
{
    BitSet set(nullptr, 64);
    set.Set(3);
    EXPECT_FALSE(set.Test(3));
    set.ClearRange(0, 63);
}

TEST(BitSet, ClearRange)
{
    // Both ends are included, and a range that sticks out is clipped: -4..2 clears bits 0 to 2,
    // and 20..99 clears 20 to 23. A reversed range such as 5..4 clears nothing.
    struct Case {
        int first;
        int last;
        const char* expected;  // one character per bit, '1' set
    } cases[] = {
        {3, 20, "111000000000000000000111"},  {5, 4, "111111111111111111111111"},  {-4, 2, "000111111111111111111111"},
        {20, 99, "111111111111111111110000"}, {8, 15, "111111110000000011111111"}, {0, 23, "000000000000000000000000"},
        {6, 6, "111111011111111111111111"},   {7, 16, "111111100000000001111111"},
    };
    for (const Case& c : cases) {
        uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
        BitSet set(bytes, 24);
        set.ClearRange(c.first, c.last);
        std::string bits;
        for (int i = 0; i < 24; ++i)
            bits += set.Test(i) ? '1' : '0';
        EXPECT_EQ(bits, c.expected) << c.first << ".." << c.last;
    }
}

TEST(BitSet, ClearRangeStaysInsideAnOddSizedSet)
{
    uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
    BitSet set(bytes, 12);
    // With 12 bits the range is clipped to 0..11, so byte 1 loses just its top four bits and goes
    // from 0xFF to 0x0F.
    set.ClearRange(0, 100);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x0F) << "bits past the last index are not the set's";
    EXPECT_EQ(bytes[2], 0xFF);
}

TEST(Numeric, ClampToShort)
{
    EXPECT_EQ(ClampToShort(40000), 32767);
    EXPECT_EQ(ClampToShort(-40000), -32767);
    // The lower limit is -32767, so even -32768, which a short could hold, is moved up by one.
    EXPECT_EQ(ClampToShort(-32768), -32767);
    EXPECT_EQ(ClampToShort(-32767), -32767);
    EXPECT_EQ(ClampToShort(123), 123);
}

TEST(Numeric, RoundingAndTruncation)
{
    // The rounded column fits adding 0.5 and then cutting toward zero: -2.7 becomes -2.2 and then
    // -2, where ordinary rounding would give -3.
    struct Case {
        double value;
        int32_t rounded;
        int32_t truncated;
    } cases[] = {{2.5, 3, 2}, {-2.5, -2, -2}, {-2.7, -2, -2}, {2.49, 2, 2}, {0.0, 0, 0}, {-0.4, 0, 0}, {7.0, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(RoundToLong(c.value), c.rounded) << c.value;
        EXPECT_EQ(DoubleToLong(c.value), c.truncated) << c.value;
    }
    EXPECT_EQ(RoundToLong(100000.5), 100001);
    EXPECT_EQ(RoundToInt(1e9), 32767) << "beyond the range gives its end";
    EXPECT_EQ(RoundToInt(-1e9), -32768);
    EXPECT_EQ(RoundToLong(1e12), INT32_MAX);
    EXPECT_EQ(DoubleToLong(-1e12), INT32_MIN);
    EXPECT_EQ(DoubleToLong(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(IntToReal(-32768), -32768.0);
    EXPECT_EQ(LongToReal(INT32_MAX), 2147483647.0);
}

TEST(Numeric, NearlyEqual)
{
    // The tolerance grows with the values: 1e-7 away from -5 counts as equal, while 1e-12 away
    // from 0 does not.
    EXPECT_TRUE(NearlyEqual(1.00000005, 1));
    EXPECT_FALSE(NearlyEqual(1.0000002, 1));
    EXPECT_TRUE(NearlyEqual(0, 0));
    EXPECT_FALSE(NearlyEqual(1e-12, 0));
    EXPECT_TRUE(NearlyEqual(-5.0000001, -5));
    EXPECT_FALSE(NearlyEqual(-1, 1));
}

TEST(Numeric, ColourBytes)
{
    // The byte functions give pointers into the colour itself, so storing 99 through the green one
    // changes this variable.
    uint32_t color = win::RGB(10, 20, 30);
    EXPECT_EQ(*ColorRedByte(color), 10);
    EXPECT_EQ(*ColorGreenByte(color), 20);
    EXPECT_EQ(*ColorBlueByte(color), 30);
    *ColorGreenByte(color) = 99;
    EXPECT_EQ(color, win::RGB(10, 99, 30));
}

}  // namespace
