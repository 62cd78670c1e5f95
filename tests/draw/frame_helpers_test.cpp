// The main frame's rectangle re-anchoring and the page date stamp.
#include <gtest/gtest.h>

#include "core/string.h"
#include "draw/date_stamp.h"
#include "draw/frame_rect_helpers.h"
#include "platform/kernel/dos_clock.h"

namespace {

void ExpectRect(const win::RECT& r, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(FrameRectHelpersTest, KeepTopAndRight)
{
    // A bar 10 below the top and 20 from the right of a 300 x 200 window, which grows to 400 x 260.
    const win::RECT grown{0, 260, 400, 0};
    win::RECT bar{5, 190, 280, 170};
    KeepRectTopAndRight(&bar, grown, win::SIZE{300, 200});
    ExpectRect(bar, 5, 250, 380, 230);
    // With no old size the edges take the new ones.
    win::RECT fresh{5, 190, 280, 170};
    KeepRectTopAndRight(&fresh, grown, win::SIZE{0, 0});
    ExpectRect(fresh, 5, 260, 400, 170);
    win::RECT right{5, 190, 280, 170};
    KeepRectRight(&right, grown, win::SIZE{300, 200});
    ExpectRect(right, 5, 190, 380, 170);
}

TEST(FrameRectHelpersTest, ShiftAndRaise)
{
    win::RECT r{0, 50, 100, 10};
    ShiftRectTopRight(&r, 7, -5);
    ExpectRect(r, 0, 45, 107, 10);
    RaiseRectRight(&r, 90);
    EXPECT_EQ(r.right, 107);
    RaiseRectRight(&r, 120);
    EXPECT_EQ(r.right, 120);
    RaiseRectTop(&r, 60);
    EXPECT_EQ(r.top, 60);
    RaiseRectTop(&r, 10);
    EXPECT_EQ(r.top, 60);
}

TEST(StampDateTimeTest, FourDigitYearsAfter1999)
{
    struct Case {
        uint16_t year;
        uint8_t month, day, hour, minute, second;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {2026, 3, 7, 9, 5, 2, "03/07/2026", "09:05:02"},
        {1999, 12, 31, 23, 59, 59, "12/31/1999", "23:59:59"},
        {2099, 1, 1, 0, 0, 0, "01/01/2099", "00:00:00"},
        {12026, 12, 200, 150, 5, 255, "12/99/9999", "99:05:99"},  // out-of-range fields keep their width
    };
    for (const Case& c : cases) {
        win::dosclock::UseFixedTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        String stamps[2] = {String(9), String(9)};
        EXPECT_TRUE(StampDateTime(stamps));
        EXPECT_STREQ(stamps[0].Text(), c.date);
        EXPECT_STREQ(stamps[1].Text(), c.time);
    }
    win::dosclock::UseRealTime();
}

TEST(StampDateTimeTest, FixedBuffersAreFilledNoFurtherThanTheyHold)
{
    win::dosclock::UseFixedTime(2026, 11, 30, 17, 45, 9);
    char date[10] = {};
    char time[10] = {};
    char guard[4] = {'g', 'g', 'g', 0};
    String stamps[2] = {String(8, date), String(8, time)};
    EXPECT_TRUE(StampDateTime(stamps));
    EXPECT_STREQ(stamps[0].Text(), "11/30/20");  // nine bytes: the year is cut, nothing overflows
    EXPECT_STREQ(stamps[1].Text(), "17:45:09");
    EXPECT_STREQ(guard, "ggg");
    win::dosclock::UseRealTime();
}

}  // namespace
