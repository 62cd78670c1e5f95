// The "Calendar Bar" section: both forms written to real files and read back, the binary
// block's layout, partial text sections, a record of another section refused, and values out
// of their ranges read as their defaults while the rest still reads.
#include "gantt/time_axis_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calendar/date_time.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "gantt/stored_block.h"
#include "gantt_fixture.h"
#include "settings_files.h"

namespace {

using namespace gantttest;

// Calendars compare by address and spacings compare exactly, which holds for the text form because
// 7.25 survives its two decimals. The font and the date line are left out: tests check the font by
// its size and weight, and the text form does not carry the date line.
bool SameStoredFields(const TimeAxisSettings& a, const TimeAxisSettings& b)
{
    return a.bands == b.bands && a.gridSpacing == b.gridSpacing && a.StartYearOn == b.StartYearOn &&
           a.StartWeekOn == b.StartWeekOn && a.ReferenceDate == b.ReferenceDate && a.useOvertime == b.useOvertime &&
           a.CalScale == b.CalScale && a.calendar == b.calendar;
}

// Change and BinaryRecord take any record, while ReadRecord always reads into the fixture's axis.
// A test can therefore fill a local record, damage its bytes and see what reaches an axis still at
// its defaults.
class TimeAxisSectionTest : public GanttRunTest {
protected:
    // Every stored field away from its default.
    void Change(TimeAxisSettings& s)
    {
        s.Band(0, TimeUnitHour) = {3, TimeUnitHour, 2};
        s.Band(1, TimeUnitWeek) = {24, TimeUnitWeek, 2};
        s.Band(2, TimeUnitYear) = {47, TimeUnitYear, 5};
        s.Band(0, TimeUnitQuarter) = {41, TimeUnitQuarter, 1};
        s.gridSpacing[TimeUnitMonth] = 7.25;
        s.StartYearOn = 7;
        s.StartWeekOn = 1;
        s.ReferenceDate = MakeDateTime(1994, 3, 15, 9);
        s.useOvertime = 1;
        s.CalScale = TimeUnitWeek;
        s.calendar = Office();
        // The font comes from the shared pool, so a test that changes a local record hands it back
        // with ForgetTimeAxisFont. Ten points and not bold differ from the default of 8 points
        // bold.
        bool exact = false;
        SetTimeAxisFont(*TheFontPool(), s, TheFontPool()->LookupFont("Arial", 10, false, false, true, exact));
    }
    std::vector<uint8_t> BinaryRecord(TimeAxisSettings& record)
    {
        // The result is the section id as a word, the fixed-size block, the calendar's name and
        // then the font, with no file header before them.
        return BinaryRecordOf(Path("record.bin"), record, &WriteTimeAxisSettings);
    }
    bool ReadRecord(const std::vector<uint8_t>& bytes)
    {
        return ReadBinaryRecord(Path("damaged.bin"), bytes, *axis, &ReadTimeAxisSettings);
    }
};

TEST_F(TimeAxisSectionTest, BothFormsReadBackEqualFromRealFiles)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        Change(*axis);
        // This copy outlives the record it was taken from. Only its stored fields are used later,
        // not its font pointer.
        const TimeAxisSettings written = *axis;
        const std::string path = Path(binary ? "KW6.BIN" : "KW6.INI");
        ASSERT_TRUE(WriteSection(path, kTimeAxisSectionId, binary));

        // Going must run on the old record before the assignment destroys it, and Made on the new
        // one before it is used.
        TimeAxisSettingsGoing(*axis);
        axis = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*axis);
        // The fresh record has to differ first; otherwise the equality below would hold even if
        // the read did nothing.
        ASSERT_FALSE(SameStoredFields(*axis, written));
        ASSERT_TRUE(ReadSection(path, kTimeAxisSectionId, binary));
        EXPECT_TRUE(SameStoredFields(*axis, written));
        ASSERT_NE(axis->font, nullptr);
        EXPECT_EQ(axis->font->points, 10);
        EXPECT_FALSE(axis->font->bold);
    }
}

TEST_F(TimeAxisSectionTest, TheBinaryFormKeepsTheDateLineAndTheTextFormDoesNot)
{
    axis->dateLineMode = DateLineSpecified;
    axis->dateLineDate = MakeDateTime(1995, 6, 1);
    ASSERT_TRUE(WriteSection(Path("KW6.BIN"), kTimeAxisSectionId, true));
    ASSERT_TRUE(WriteSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    // Both files now hold the same state, so clearing the record shows what each form brings back.
    // The text file is read first: after the binary one the mode would already be Specified, and
    // the check for None could not tell who set it.
    axis->dateLineMode = DateLineNone;
    axis->dateLineDate = -1;
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    EXPECT_EQ(axis->dateLineMode, DateLineNone);
    ASSERT_TRUE(ReadSection(Path("KW6.BIN"), kTimeAxisSectionId, true));
    EXPECT_EQ(axis->dateLineMode, DateLineSpecified);
    EXPECT_EQ(axis->dateLineDate, MakeDateTime(1995, 6, 1));
}

TEST_F(TimeAxisSectionTest, TheBlockLiesAtItsOffsetsAfterTheSectionId)
{
    Change(*axis);
    axis->dateLineMode = DateLineToday;
    // The stored date is written as it stands, even though the Today mode takes its date from the
    // clock.
    axis->dateLineDate = 1234567;
    const std::vector<uint8_t> bytes = BinaryRecord(*axis);
    // The readers below work on raw pointers into the vector, so a short record has to stop the
    // test here.
    ASSERT_GT(bytes.size(), size_t(2 + kTimeAxisBlockBytes));
    EXPECT_EQ(Word(bytes, 0), 2500);
    const uint8_t* block = bytes.data() + 2;
    // Band index 1 of scale 3 at 1 x 42 + 3 x 6.
    StoredBlockReader band(block + 42 + 18);
    EXPECT_EQ(band.Short(), 24);
    EXPECT_EQ(band.Short(), TimeUnitWeek);
    EXPECT_EQ(band.Short(), 2);
    // The bands fill 3 x 42 = 126 bytes, 7 scales of three shorts each. The spacings follow as
    // doubles, and Month is entry 4, at 126 + 32 = 158.
    StoredBlockReader rest(block + 126 + 4 * 8);
    EXPECT_EQ(rest.Double(), 7.25);
    // Seven doubles end at 126 + 56 = 182. The fields then follow without padding: shorts at 182
    // and 184, the date at 186, the overtime byte at 190, shorts at 191 and 193, and the date
    // line's date at 195. The reads must keep this order and these widths, since each one moves
    // the reader on.
    StoredBlockReader scalars(block + 182);
    EXPECT_EQ(scalars.Short(), 7);
    EXPECT_EQ(scalars.Short(), 1);
    EXPECT_EQ(scalars.Long(), MakeDateTime(1994, 3, 15, 9));
    EXPECT_EQ(scalars.Byte(), 1);
    EXPECT_EQ(scalars.Short(), TimeUnitWeek);
    EXPECT_EQ(scalars.Short(), DateLineToday);
    EXPECT_EQ(scalars.Long(), 1234567);
    // Then the calendar's name as a String.
    EXPECT_EQ(Word(bytes, 2 + kTimeAxisBlockBytes), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 2 + kTimeAxisBlockBytes + 2), 6), "Office");
}

TEST_F(TimeAxisSectionTest, ARecordOfAnotherSectionIsRefusedAndChangesNothing)
{
    TimeAxisSettings other;
    Change(other);
    std::vector<uint8_t> bytes = BinaryRecord(other);
    // 2500 is 0x09C4 and 2501 is 0x09C5, so changing the low byte alone gives another section's
    // id.
    bytes[0] = uint8_t(2501 & 0xFF);
    const TimeAxisSettings before = *axis;
    EXPECT_FALSE(ReadRecord(bytes));
    EXPECT_TRUE(SameStoredFields(*axis, before));
    ForgetTimeAxisFont(*TheFontPool(), other);
}

TEST_F(TimeAxisSectionTest, AShortRecordFailsAndKeepsWhatWasReadBeforeIt)
{
    TimeAxisSettings other;
    Change(other);
    std::vector<uint8_t> bytes = BinaryRecord(other);
    ForgetTimeAxisFont(*TheFontPool(), other);
    // The four bytes left after the block are the name's length word and "Of".
    bytes.resize(2 + kTimeAxisBlockBytes + 4);  // the block, then part of the name
    EXPECT_FALSE(ReadRecord(bytes));
    EXPECT_EQ(axis->StartYearOn, 7) << "the block was whole";
    // 100 bytes are the id and 98 bytes of block, which ends among the bands, well before
    // StartYearOn at 182.
    bytes.resize(100);
    // The first read left StartYearOn at 7, so a new record is needed to show that the second read
    // changes nothing.
    TimeAxisSettingsGoing(*axis);
    axis = std::make_unique<TimeAxisSettings>();
    TimeAxisSettingsMade(*axis);
    EXPECT_FALSE(ReadRecord(bytes));
    EXPECT_EQ(axis->StartYearOn, 1) << "a short block changes nothing";
}

TEST_F(TimeAxisSectionTest, BinaryValuesOutOfRangeTakeTheirDefaultsAndTheRestStillReads)
{
    TimeAxisSettings other;
    Change(other);
    std::vector<uint8_t> bytes = BinaryRecord(other);
    ForgetTimeAxisFont(*TheFontPool(), other);
    // Offsets count from the block's start, and the added 2 skips the section id. Values go in low
    // byte first, so -3 becomes FD FF.
    auto put16 = [&](size_t at, int16_t value) {
        bytes[2 + at] = uint8_t(value);
        bytes[2 + at + 1] = uint8_t(uint16_t(value) >> 8);
    };
    // The block's own writer encodes the double, so the eight bytes have the form the reader
    // expects.
    auto putDouble = [&](size_t at, double value) {
        StoredBlockWriter w;
        w.Double(value);
        std::copy(w.Bytes().begin(), w.Bytes().end(), bytes.begin() + long(2 + at));
    };
    put16(0 * 42 + 1 * 6 + 0, 51);  // band 0 of scale 1: a label code out of range
    put16(1 * 42 + 2 * 6 + 2, 8);   // band 1 of scale 2: unit 8
    put16(2 * 42 + 3 * 6 + 4, 0);   // band 2 of scale 3: interval 0
    put16(2 * 42 + 4 * 6 + 4, -3);  // band 2 of scale 4: a negative interval
    putDouble(126 + 2 * 8, 0.0);    // a grid spacing that would divide by zero
    // Every ordered comparison with NaN is false, so a test for "zero or less" alone would let it
    // through.
    putDouble(126 + 5 * 8, std::numeric_limits<double>::quiet_NaN());
    put16(182, 13);  // StartYearOn
    put16(184, 0);   // StartWeekOn
    put16(191, 9);   // CalScale
    put16(193, 5);   // date-line mode
    ASSERT_TRUE(ReadRecord(bytes));
    const TimeAxisSettings defaults;
    EXPECT_EQ(axis->Band(0, 1).format, defaults.Band(0, 1).format);
    EXPECT_EQ(axis->Band(0, 1).unit, TimeUnitHour);
    EXPECT_EQ(axis->Band(0, 1).interval, 2) << "the band's other values still read";
    EXPECT_EQ(axis->Band(1, 2).unit, defaults.Band(1, 2).unit);
    EXPECT_EQ(axis->Band(2, 3).interval, 1);
    EXPECT_EQ(axis->Band(2, 4).interval, 1);
    EXPECT_EQ(axis->gridSpacing[2], 3.0);
    EXPECT_EQ(axis->gridSpacing[5], 4.0);
    // Entry 4 lies between the two damaged spacings and keeps its stored value, so the fallback
    // works entry by entry.
    EXPECT_EQ(axis->gridSpacing[4], 7.25);
    EXPECT_EQ(axis->StartYearOn, 1);
    EXPECT_EQ(axis->StartWeekOn, 2);
    EXPECT_EQ(axis->CalScale, TimeUnitDay);
    EXPECT_EQ(axis->dateLineMode, DateLineNone);
    EXPECT_EQ(axis->Band(1, 3), (BandSpec{24, TimeUnitWeek, 2}));
    EXPECT_EQ(axis->ReferenceDate, MakeDateTime(1994, 3, 15, 9));
    // The name and the font lie behind the block, so reading them shows that bad values inside it
    // do not stop the read or shift what follows.
    EXPECT_EQ(axis->calendar, Office());
    ASSERT_NE(axis->font, nullptr);
    EXPECT_EQ(axis->font->points, 10);
}

TEST_F(TimeAxisSectionTest, TextValuesOutOfRangeTakeTheirDefaultsAndTheRestStillReads)
{
    // A band's text lists unit, label code and interval, while BandSpec puts the code first:
    // "4,34,3" reads as {34, TimeUnitMonth, 3}.
    WriteText(Path("KW6.INI"), "[Calendar Bar]\r\n"
                               "StartYearOn = 0\r\n"
                               "StartWeekOn = 8\r\n"
                               "CalScale = 7\r\n"
                               "ReferenceDate = 7654321\r\n"
                               "GridspacingDay = -2.00\r\n"
                               "GridspacingWeek = 6.50\r\n"
                               "CalBarForDay00 = 9,12,1\r\n"
                               "CalBarForDay01 = 3,99,2\r\n"
                               "CalBarForDay02 = 4,35\r\n"
                               "CalBarForWeek00 = 3,28,x\r\n"
                               "CalBarForMonth00 = 4,34,3\r\n");
    // Month is not the default, so ending at Day shows that the bad value 7 was replaced by the
    // default rather than skipped.
    axis->CalScale = TimeUnitMonth;
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    EXPECT_EQ(axis->StartYearOn, 1);
    EXPECT_EQ(axis->StartWeekOn, 2);
    EXPECT_EQ(axis->CalScale, TimeUnitDay);
    EXPECT_EQ(axis->ReferenceDate, 7654321);
    EXPECT_EQ(axis->gridSpacing[TimeUnitDay], 3.0);
    EXPECT_EQ(axis->gridSpacing[TimeUnitWeek], 6.5);
    EXPECT_EQ(axis->Band(0, TimeUnitDay), (BandSpec{12, TimeUnitDay, 1})) << "unit 9 takes the default unit";
    EXPECT_EQ(axis->Band(1, TimeUnitDay), (BandSpec{21, TimeUnitWeek, 2})) << "code 99 takes the default code";
    EXPECT_EQ(axis->Band(2, TimeUnitDay), (BandSpec{35, TimeUnitMonth, 1})) << "two items change nothing";
    EXPECT_EQ(axis->Band(0, TimeUnitWeek), (BandSpec{28, TimeUnitWeek, 1})) << "an item that does not read";
    EXPECT_EQ(axis->Band(0, TimeUnitMonth), (BandSpec{34, TimeUnitMonth, 3}));
}

TEST_F(TimeAxisSectionTest, APartialTextSectionKeepsTheScaleAndWithoutACalendarUsesTheActiveProjects)
{
    // A missing CalScale key leaves the scale alone, but a missing Calendar key clears the
    // calendar to null. Both start away from their defaults to make the difference visible.
    axis->CalScale = TimeUnitMonth;
    axis->calendar = Office();
    WriteText(Path("KW6.INI"), "[Calendar Bar]\r\nStartYearOn = 4\r\n");
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    EXPECT_EQ(axis->StartYearOn, 4);
    EXPECT_EQ(axis->CalScale, TimeUnitMonth);
    EXPECT_EQ(axis->calendar, nullptr);

    WriteText(Path("KW6.INI"), "[Calendar Bar]\r\nCalendar = Nowhere\r\n");
    // The read before this one cleared the calendar. It is set again so that the null below can
    // only come from the unknown name.
    axis->calendar = Office();
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    EXPECT_EQ(axis->calendar, nullptr) << "an unknown name";

    WriteText(Path("KW6.INI"), "[Gantt Chart]\r\nShowGraph = TRUE\r\n");
    // With no section of its own in the file the read reports false, and even the calendar stays,
    // unlike in a section that merely lacks the key.
    axis->calendar = Office();
    EXPECT_FALSE(ReadSection(Path("KW6.INI"), kTimeAxisSectionId, false)) << "no section";
    EXPECT_EQ(axis->calendar, Office());
}

TEST_F(TimeAxisSectionTest, TheTextFormWritesItsKeys)
{
    // The record is untouched here, so the values below are the defaults as the text form spells
    // them.
    ASSERT_TRUE(WriteSection(Path("KW6.INI"), kTimeAxisSectionId, false));
    SettingsFile file(Path("KW6.INI").c_str());
    ASSERT_EQ(file.ParseText(), 0);
    ASSERT_TRUE(file.SelectSection(kTimeAxisSectionId));
    const std::pair<const char*, const char*> keys[] = {
        {"StartYearOn", "1"},          {"StartWeekOn", "2"},
        {"Use Overtime", "FALSE"},     {"CalScale", "2"},
        {"Calendar", "Default"},       {"GridspacingHour", "4.00"},
        {"GridspacingDay", "3.00"},    {"CalBarForHour00", "1,1,1"},
        {"CalBarForHour01", "2,16,1"}, {"CalBarForQuarter00", "7,158,1"},
        {"CalBarForYear02", "6,46,1"},
    };
    for (const auto& [key, value] : keys) {
        const std::string* stored = file.FindKey(key);
        // The lookup gives null for a key that is absent, so this stops the test before the
        // pointer is followed.
        ASSERT_NE(stored, nullptr) << key;
        EXPECT_EQ(*stored, value) << key;
    }
    ASSERT_NE(file.FindKey("Font"), nullptr);
    EXPECT_EQ(*file.FindKey("Font"), "Arial,8,TRUE,FALSE") << "made on first use, 8 points bold";
    // The binary block keeps a slot ahead of Hour, which is scale 1, but the text form writes no
    // band key for None.
    EXPECT_EQ(file.FindKey("CalBarForNone00"), nullptr);
}

}  // namespace
