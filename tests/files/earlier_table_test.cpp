// Table files of the earlier releases: the old table's calendar, resources with their
// exception days, and inflation rates, read from the layouts; damaged files change neither
// the calendar library nor the inflation schedule.
#include "files_fixture.h"

#include "calendar/calendar_library.h"
#include "files/table_file_reader.h"
#include "model/record_stream.h"
#include "resource/inflation_schedule.h"

#include <cstring>

namespace {

using filestest::FilesFixture;

// Puts together old table files as byte strings, a signature followed by tagged records and an end
// byte of 0, and reads them from memory into a resource table. Reading also reaches two registered
// globals, the calendar library and the inflation schedule, which the fixture supplies and takes
// away again. The tests compare what arrives in all three, and check that a refused file leaves
// them as they were.
std::string Signature(int16_t version)
{
    // The version must have two digits: 40 gives "MIRTEX 4.0" between the leading byte 1 and the
    // closing zero.
    const std::string digits = std::to_string(version);
    return std::string("\x01") + "MIRTEX " + digits[0] + "." + digits[1] + '\0';
}

// Low byte first; -1 becomes FF FF. The two bytes must already exist in b, as nothing is appended.
void Put16(std::string& b, std::size_t at, int16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void Put32(std::string& b, std::size_t at, int32_t v)
{
    // Shifting the unsigned value keeps the sign of a negative number out of the higher bytes.
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// A version-40 resource record.
std::string Resource40(int16_t number, const std::string& name, int32_t idNumber, double cost)
{
    std::string b(57, '\0');
    // Replaces as many bytes as it puts in, so the record keeps its 57 bytes and the later offsets
    // hold. The name has 16 bytes of room before the cost at 22.
    b.replace(6, name.size(), name);
    // Copied bytewise, because offset 22 is not aligned for a double.
    std::memcpy(&b[22], &cost, sizeof cost);
    b[38] = 'L';
    b[44] = 1;
    b[45] = 2;
    b[46] = 'B';
    Put32(b, 47, idNumber);
    Put16(b, 51, number);
    // The tag 5 stands in front of the 57 bytes and is not counted in the offsets above.
    return "\x05" + b;
}

class EarlierTableTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        // The library starts with one calendar, so a test can tell a calendar that was read from
        // the one already there.
        library_.Append(std::make_unique<Calendar>("Default"));
        RegisterCalendarLibrary(&library_);
        InflationSchedule::SetGlobal(&inflation_);
    }
    void TearDown() override
    {
        // Both globals point at members of the fixture and are cleared before those members are
        // destroyed.
        InflationSchedule::SetGlobal(nullptr);
        RegisterCalendarLibrary(nullptr);
        FilesFixture::TearDown();
    }
    // The file name in the path matters: the old table's own calendar is entered in the library as
    // SITE.KTX.
    TableFileReadResult Read(const std::string& bytes, ResourceTable& into, bool merge = false)
    {
        MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return ReadTableFileRecords(in, "C:\\OLD\\SITE.KTX", into, merge);
    }
    CalendarLibrary library_;
    InflationSchedule inflation_;
};

TEST_F(EarlierTableTest, Version32WorkingHoursGiveEveryWeekdayTheirPeriods)
{
    // Hours 8 to 11, 13 to 16, and a fifth run of hours that is dropped: bit h + 1 from the
    // most significant bit of the first byte marks hour h.
    std::string hours(4, '\0');
    // The runs are 1, 3, 5, 8 to 11, 13 to 16 and 20. The first four become 60-120, 180-240,
    // 300-360 and 480-720 in minutes after midnight; the later ones find no place.
    for (int h : {1, 3, 5, 8, 9, 10, 11, 13, 14, 15, 16, 20}) {
        const int position = h + 1;
        // Hour 8 is position 9: byte 1, mask 0x40. Hour 23 would be position 24, in the last of
        // the four bytes.
        hours[std::size_t(position / 8)] = char(uint8_t(hours[std::size_t(position / 8)]) | (0x80 >> (position % 8)));
    }
    const std::string file = Signature(32) + "\x02" + hours + std::string(1, '\0');
    ResourceTable into;
    ASSERT_EQ(Read(file, into).result, 0);
    Calendar* calendar = library_.Find("SITE.KTX");
    ASSERT_NE(calendar, nullptr) << "the old table's calendar joins the library";
    for (int16_t day = 0; day < 7; ++day) {
        int16_t times[8];
        uint8_t flags[4];
        calendar->WeekdayPeriods(day, times, flags);
        EXPECT_EQ(std::vector<int16_t>(times, times + 8), (std::vector<int16_t>{60, 120, 180, 240, 300, 360, 480, 720}))
            << "four periods at most, the first four runs; day " << day;
    }
}

TEST_F(EarlierTableTest, Version32HoursEightToTwelveAndThirteenToSeventeen)
{
    std::string hours(4, '\0');
    // Hour h covers h:00 to h + 1:00, so 8 to 11 ends at 12:00 (720) and 13 to 16 at 17:00 (1020).
    for (int h : {8, 9, 10, 11, 13, 14, 15, 16}) {
        const int position = h + 1;
        hours[std::size_t(position / 8)] = char(uint8_t(hours[std::size_t(position / 8)]) | (0x80 >> (position % 8)));
    }
    ResourceTable into;
    ASSERT_EQ(Read(Signature(32) + "\x02" + hours + std::string(1, '\0'), into).result, 0);
    int16_t times[8];
    uint8_t flags[4];
    library_.Find("SITE.KTX")->WeekdayPeriods(3, times, flags);
    EXPECT_EQ(std::vector<int16_t>(times, times + 4), (std::vector<int16_t>{480, 720, 780, 1020}));
}

TEST_F(EarlierTableTest, AVersion40TableReplacesWithRootsExceptionDaysAndInflation)
{
    std::string header(118, '\0');
    std::string exceptions(14, '\0');
    Put16(exceptions, 0, 100);
    Put16(exceptions, 2, 101);
    // -1 ends the list of exception days after 100 and 101.
    Put16(exceptions, 4, -1);
    std::string rates(480, '\0');
    const double rateB = 0.05;
    // A letter's rates take 96 bytes, room for twelve doubles to go with the twelve dates; the
    // second group belongs to 'B'.
    std::memcpy(&rates[1 * 96 + 0], &rateB, sizeof rateB);
    std::string dates(48, '\0');
    // Unused dates are -1, so one date is left to enter the schedule.
    for (int i = 0; i < 12; ++i)
        Put32(dates, std::size_t(4 * i), -1);
    Put32(dates, 0, MakeDateTime(1990, 1, 1, 0, 0));
    // The exception record follows Ann's and applies to her alone: she gets a calendar named from
    // her number and name, and Bob gets none.
    const std::string file = Signature(40) + "\x0A" + header + Resource40(3, "Ann", 31, 20.0) + "\x06" + exceptions +
                             Resource40(4, "Bob", 32, 25.0) + "\x07" + rates + "\x08" + dates + std::string(1, '\0');
    ASSERT_EQ(Read(file, table).result, 0);
    EXPECT_EQ(table.ResourceCount(), 2);
    Resource* a = table.FindByResId("31");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name.Text(), "Ann");
    EXPECT_EQ(a->number, 3);
    EXPECT_EQ(a->cost, 20.0);
    EXPECT_EQ(a->inflationLetter, 'B');
    EXPECT_EQ(a->rbs.level, 1);
    EXPECT_EQ(table.FindByResId("32")->rbs.level, 1);
    ASSERT_NE(a->calendar, nullptr);
    EXPECT_STREQ(a->calendar->Name(), "3 Ann");
    EXPECT_EQ(library_.Find("3 Ann"), a->calendar);
    EXPECT_EQ(table.FindByResId("32")->calendar, nullptr);
    ASSERT_EQ(inflation_.Dates().Count(), 1);
    EXPECT_EQ(inflation_.Table('B')->RateOn(MakeDateTime(1990, 1, 1, 0, 0)), 0.05);
}

TEST_F(EarlierTableTest, DayBitsMarkDaysZeroTo14609AgainstTheWeek)
{
    // Monday to Friday as the week has them, but for a Friday off (day 10) and a Saturday
    // worked (day 11); the last byte's bits past day 14609 are all set, and mark nothing.
    std::string bits(2000, '\0');
    for (int32_t day = 0; day < 14610; ++day) {
        const int32_t weekday = WeekdayOf(day);
        const bool working = day == 11 || (day != 10 && weekday >= 1 && weekday <= 5);
        if (working)
            bits[std::size_t(day / 8)] = char(uint8_t(bits[std::size_t(day / 8)]) | (0x80 >> (day % 8)));
    }
    // Byte 1826 holds days 14608 to 14615. The first two are a Monday and a Tuesday, already
    // marked as worked, so the new bits concern just the days past the end.
    bits[14610 / 8] = char(0xFF);
    ASSERT_EQ(WeekdayOf(10), 5);
    // Day 14613 is a Saturday: were its bit read, it would show up as a third exception day.
    ASSERT_EQ(WeekdayOf(14613), 6);
    const std::string file =
        Signature(40) + "\x0A" + std::string(118, '\0') + "\x03\x3E" + "\x04" + bits + std::string(1, '\0');
    ResourceTable into;
    ASSERT_EQ(Read(file, into).result, 0);
    const Calendar* calendar = library_.Find("SITE.KTX");
    ASSERT_NE(calendar, nullptr);
    // Days that agree with the week are not stored; the two that differ are.
    ASSERT_EQ(calendar->ExceptionDays().size(), 2u);
    EXPECT_EQ(calendar->ExceptionDays()[0].day, 10);
    EXPECT_EQ(calendar->ExceptionDays()[0].pair, WorkDayPair::NoWork());
    EXPECT_EQ(calendar->ExceptionDays()[1].day, 11);
    EXPECT_EQ(calendar->ExceptionDays()[1].pair, WorkDayPair::Standard());
}

TEST_F(EarlierTableTest, DamagedEarlierTablesChangeNeitherTheLibraryNorTheSchedule)
{
    std::string exceptions(14, '\0');
    Put16(exceptions, 0, 100);
    Put16(exceptions, 2, -1);
    std::string dates(48, '\0');
    Put32(dates, 0, MakeDateTime(1990, 1, 1, 0, 0));
    // Holds a resource, exception days and an inflation date but no end record, so the reader has
    // met data for all three targets before a file turns out damaged.
    const std::string good = Signature(40) + "\x0A" + std::string(118, '\0') + Resource40(3, "Ann", 31, 20.0) + "\x06" +
                             exceptions + "\x08" + dates;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no end record", good},
        {"a resource block cut short", good + Resource40(4, "Bob", 32, 1.0).substr(0, 20)},
        {"a current table record in an old file", good + "\x0B"},
        {"tag 9", good + "\x09"},
    };
    const int16_t calendarsBefore = library_.Count();
    for (const auto& c : cases) {
        ResourceTable into;
        EXPECT_EQ(Read(c.bytes, into).result, 501) << c.what;
        EXPECT_EQ(into.FirstInList(), nullptr) << c.what;
        EXPECT_EQ(library_.Count(), calendarsBefore) << c.what;
        EXPECT_EQ(inflation_.Dates().Count(), 0) << c.what;
    }
    ResourceTable merged;
    // Has the id of the file's Ann, so the merge has a partner to which it could wrongly give her
    // calendar.
    Resource* kept = new Resource();
    kept->resId = "31";
    merged.Append(kept);
    EXPECT_EQ(Read(cases[0].bytes, merged, true).result, 501);
    EXPECT_EQ(kept->calendar, nullptr) << "no calendar that was only read is left behind";
}

}  // namespace
