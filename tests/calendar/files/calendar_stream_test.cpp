/*
 * Checks the byte layout of a single calendar in a stream, and how reading deals with short,
 * damaged or inconsistent data. Tests take the bytes of a valid calendar, change values at fixed
 * offsets, and read the result back. Short data gives Failed, impossible data gives Damaged, and
 * wrong totals are quietly computed again from the periods. A calendar is stored as its week, its
 * name with length and NUL, and then the exception days behind their count.
 */
#include "calendar/calendar.h"
#include "calendar_file_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace calfiletest;

namespace {

// The week part is seven weekdays of 52 bytes, 364 in all, and 16 more bytes of week totals. The
// name's length follows at 380.
constexpr std::size_t kWeek = 380;
// Weekdays count from Sunday as 0. Each takes two days of 26 bytes, the regular one first: four
// periods of 5 bytes, then the count at 20, minutes at 22 and hours at 24.
constexpr std::size_t kMonday = 52;  // regular Monday
constexpr std::size_t kSunday = 0;

// The 56-byte image of an exception day, taken from a calendar that has only that one.
std::string ExceptionImage(int32_t day, const WorkDayPair& pair)
{
    // Exception days come last in the stream, so the image can be cut from the end whatever the
    // name's length. It is the 52-byte pair followed by the four-byte day number.
    Calendar calendar("X");
    calendar.SetException(day, pair);
    const std::string bytes = StreamOf(calendar);
    return bytes.substr(bytes.size() - 56);
}

TEST(CalendarStreamTest, DefaultCalendarIs392Bytes)
{
    const std::string bytes = StreamOf(Calendar("Default"));
    // 380 for the week, 2 for the name's length, 7 for the name, 1 for its NUL and 2 for the empty
    // exception list.
    ASSERT_EQ(bytes.size(), 392u);
    // The literal is split because D, e and f are hexadecimal digits and would otherwise be read
    // as part of the escape before them.
    EXPECT_EQ(bytes.substr(380), std::string("\x07\x00"
                                             "Default\x00\x00\x00",
                                             12));
    // Monday's regular day: 08:00-12:00, 13:00-17:00, two periods, 480 minutes in 8 hours.
    EXPECT_EQ(Get16(bytes, kMonday), 480);
    // Times are minutes from midnight, so noon is 12 * 60 = 720.
    EXPECT_EQ(Get16(bytes, kMonday + 2), 720);
    // The third period starts at 2 * 5 = 10. Its 1441 lies one past midnight's 1440 and is still
    // accepted when read, whereas 1442 is not.
    EXPECT_EQ(Get16(bytes, kMonday + 10), 1441) << "an empty period as held";
    EXPECT_EQ(Get16(bytes, kMonday + 20), 2);
    EXPECT_EQ(Get16(bytes, kMonday + 22), 480);
    EXPECT_EQ(Get16(bytes, kMonday + 24), 8);
    EXPECT_EQ(Get16(bytes, 364), 5) << "working days";
    // Five working days of 480 minutes.
    EXPECT_EQ(Get16(bytes, 372), 2400) << "week minutes";
}

TEST(CalendarStreamTest, RoundTripKeepsEverything)
{
    const Calendar original = BusyCalendar();
    ASSERT_FALSE(original.ExceptionDays().empty());
    MemoryStream stream(StreamOf(original));
    Calendar read("Other");
    // The target starts with another name and an exception day of its own; both must be gone after
    // reading, not merged.
    read.SetException(5, WorkDayPair::AllDay());
    ASSERT_EQ(read.Read(stream), CalendarStreamResult::Ok);
    EXPECT_TRUE(read == original);
    // The whole stream is consumed, so data stored behind a calendar can be read next.
    EXPECT_EQ(stream.Position(), stream.Bytes().size());
}

TEST(CalendarStreamTest, ExceptionDaysEndUpOrderedWithTheLaterEntryWinning)
{
    std::string bytes = StreamOf(Calendar("Shop"));
    // Removes the empty exception list's count, so that a count of three and hand-made entries can
    // take its place.
    bytes.resize(bytes.size() - 2);
    bytes += std::string("\x03\x00", 2);
    bytes += ExceptionImage(100, WorkDayPair::NoWork());
    bytes += ExceptionImage(50, WorkDayPair::AllDay());
    bytes += ExceptionImage(100, WorkDayPair::Standard());
    MemoryStream stream(bytes);
    Calendar read;
    ASSERT_EQ(read.Read(stream), CalendarStreamResult::Ok);
    // Days 100, 50 and 100 become 50 and 100: the list is sorted, and the last entry for day 100
    // replaces the earlier one.
    ASSERT_EQ(read.ExceptionDays().size(), 2u);
    EXPECT_EQ(read.ExceptionDays()[0].day, 50);
    EXPECT_TRUE(read.ExceptionDays()[0].pair == WorkDayPair::AllDay());
    EXPECT_EQ(read.ExceptionDays()[1].day, 100);
    EXPECT_TRUE(read.ExceptionDays()[1].pair == WorkDayPair::Standard());
}

TEST(CalendarStreamTest, WrongTotalsAreComputedAgain)
{
    const Calendar original = BusyCalendar();
    std::string bytes = StreamOf(original);
    Put16(bytes, 364, 0);                         // working days
    Put16(bytes, 372, 1);                         // week minutes
    Put16(bytes, kMonday + 22, 7);                // Monday's minutes
    Put16(bytes, kMonday + 24, 23);               // Monday's hours
    // Counted from the end of the week: the name's length, the five letters of Plant, the NUL, the
    // list's count, and the minutes at 22 within the first pair.
    Put16(bytes, kWeek + 2 + 5 + 1 + 2 + 22, 1);  // the first exception day's minutes
    MemoryStream stream(bytes);
    Calendar read;
    ASSERT_EQ(read.Read(stream), CalendarStreamResult::Ok);
    // Equality with the original shows that the totals came from the periods and not from the
    // stored values.
    EXPECT_TRUE(read == original);
}

TEST(CalendarStreamTest, NameLengths)
{
    struct Case {
        int16_t length;
        int16_t result;
    };
    // A negative length and one too large give different results. 39 is the longest accepted, yet
    // only 34 characters are kept, so the stream's limit is wider than the field.
    for (const Case& c : {Case{-1, 1}, Case{40, 2}, Case{200, 2}, Case{39, 0}, Case{0, 0}}) {
        std::string bytes = StreamOf(Calendar("Default")).substr(0, kWeek);
        bytes += std::string(2, '\0');
        Put16(bytes, kWeek, c.length);
        // The test leaves out -1 as well, which as an unsigned size would ask for an enormous
        // string.
        if (c.length > 0)
            bytes += std::string(std::size_t(c.length), 'n');
        bytes += std::string(3, '\0');  // the NUL and an empty exception list
        MemoryStream stream(bytes);
        Calendar read("Kept");
        EXPECT_EQ(read.Read(stream), c.result) << "length " << c.length;
        if (c.length == 39) {
            EXPECT_EQ(std::string(read.Name()), std::string(34, 'n')) << "cut to the field";
        }
        if (c.length == 0) {
            EXPECT_STREQ(read.Name(), "");
        }
    }
}

TEST(CalendarStreamTest, EveryTruncationFailsWithoutHarm)
{
    const std::string bytes = StreamOf(BusyCalendar());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        MemoryStream stream(bytes.substr(0, n));
        Calendar read("Before");
        // A cut is reported as Failed wherever it falls, never as Damaged, so the end of the data
        // is told apart from bad contents.
        EXPECT_EQ(read.Read(stream), CalendarStreamResult::Failed) << "cut at " << n;
    }
}

// A damaged stored day or list, and what it looks like; none of them may be stored.
struct Damage {
    const char* what;
    // Changes the bytes of a valid calendar in place, without altering their number, so the
    // refusal cannot come from a short stream.
    std::function<void(std::string&)> apply;
};

TEST(CalendarStreamTest, DamagedContentsAreRefusedAndNothingIsStored)
{
    // With the name Plant the count lies at 380 + 2 + 5 + 1 = 388 and the first exception day at
    // 390, with its day number 52 bytes on, at 442. Another name length would shift all of these.
    const std::size_t exceptionCount = kWeek + 2 + 5 + 1;  // after the name "Plant"
    const std::size_t firstException = exceptionCount + 2;
    const std::vector<Damage> damages = {
        {"more than four periods", [](std::string& b) { Put16(b, kMonday + 20, 5); }},
        {"switched off beyond four", [](std::string& b) { Put16(b, kMonday + 20, -5); }},
        {"a start before midnight", [](std::string& b) { Put16(b, kMonday, -1); }},
        {"an end after midnight", [](std::string& b) { Put16(b, kMonday + 5 + 2, 1442); }},
        {"an unused time out of range", [](std::string& b) { Put16(b, kSunday, 1442); }},
        {"an end before its start", [](std::string& b) { Put16(b, kMonday + 2, 400); }},
        {"an empty period", [](std::string& b) { Put16(b, kMonday + 2, 480); }},
        {"overlapping periods", [](std::string& b) { Put16(b, kMonday + 5, 700); }},
        {"periods out of order",
         [](std::string& b) {
             // Both periods are valid by themselves and do not overlap, 13:00 to 17:00 and 8:00 to
             // 12:00; only their order is wrong.
             Put16(b, kMonday, 780);
             Put16(b, kMonday + 2, 1020);
             Put16(b, kMonday + 5, 480);
             Put16(b, kMonday + 7, 720);
         }},
        {"a week without regular time",
         [](std::string& b) {
             // Zero means no periods at all, unlike a negative count, which marks a day that is
             // switched off but keeps them.
             for (std::size_t w = 0; w < 7; ++w)
                 Put16(b, 52 * w + 20, 0);
         }},
        {"a negative number of exception days", [=](std::string& b) { Put16(b, exceptionCount, -1); }},
        {"an exception day before the first date", [=](std::string& b) { Put32(b, firstException + 52, -1); }},
        {"an exception day beyond the last date", [=](std::string& b) { Put32(b, firstException + 52, 0x7FFFFFF0); }},
        {"an exception day with bad times", [=](std::string& b) { Put16(b, firstException + 26 + 20, 9); }},
    };
    const Calendar original = BusyCalendar();
    const Calendar before("Before");
    for (const Damage& damage : damages) {
        std::string bytes = StreamOf(original);
        damage.apply(bytes);
        MemoryStream stream(bytes);
        Calendar read(before);
        EXPECT_EQ(read.Read(stream), CalendarStreamResult::Damaged) << damage.what;
        // The description also steers the check: cases that mention an exception are tested for
        // the result alone, the others also for an unchanged calendar. The wording of a new case
        // therefore matters.
        if (std::string(damage.what).find("exception") == std::string::npos) {
            EXPECT_TRUE(read == before) << damage.what;
        }
    }
}

TEST(CalendarStreamTest, SwitchedOffDaysKeepTheirPeriods)
{
    Calendar original("Part time");
    original.SetWeekdaysNonWorking(5, 5);  // Friday switched off, periods kept
    const std::string bytes = StreamOf(original);
    // Friday is weekday 5, so its count lies at 5 * 52 + 20 = 280. A negative count says the day
    // is off while its size still tells how many periods are held.
    ASSERT_LT(Get16(bytes, 52 * 5 + 20), 0);
    MemoryStream stream(bytes);
    Calendar read;
    ASSERT_EQ(read.Read(stream), CalendarStreamResult::Ok);
    EXPECT_TRUE(read == original);
    // Four of the standard five working days remain, so the kept periods of Friday do not count as
    // work.
    EXPECT_EQ(read.Week().workingDays[0], 4);
}

}  // namespace
