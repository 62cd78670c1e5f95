// Time-scale label texts over every code, the fiscal year and quarters, week numbers, the
// 12-hour clock, the counting codes, and the sample lists of the preference page.
#include "gantt/time_scale_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/date_time.h"
#include "gantt_fixture.h"
#include "platform/classlib/list_box.h"
#include "tests/draw/draw_test_support.h"

namespace {

// Gives each test the same project dates, so a label depends only on the code, the date and the
// first month of the fiscal year that a test passes. The counting codes measure from these three
// dates, and moving one of them changes the numbers expected further down.
class TimeScaleLabelsTest : public gantttest::GanttRunTest {
protected:
    // The default of 1 starts the fiscal year in January, so quarters follow the calendar year
    // unless a test passes another month.
    std::string Label(int16_t code, DateTime date, int16_t fiscalStart = 1)
    {
        return MakeTimeScaleLabel(code, date, fiscalStart, projectStart, projectFinish, reference, nullptr).Text();
    }
    // A Monday at 8:00. The finish is the Friday at 17:00 in the sixth week, and the reference is
    // the Monday four weeks after the start.
    DateTime projectStart = MakeDateTime(1994, 1, 3, 8);
    DateTime projectFinish = MakeDateTime(1994, 2, 11, 17);
    DateTime reference = MakeDateTime(1994, 1, 31, 8);
};

// One row per code. Most texts are the same in both columns; they differ where a label holds both
// a day and a month.
struct LabelCase {
    int16_t code;
    const char* monthFirst;
    const char* dayFirst;
};

// Monday 31 January 1994, 13:00.
TEST_F(TimeScaleLabelsTest, EveryCodeLabelsADateInBothDateOrders)
{
    // Code 27 spans seven days with both ends included, so 31 January runs to 6 February. Code 28
    // gives 5 because day 31 falls in the fifth block of seven days. The space that ends code 37
    // is part of the expected text. The last four rows, among them 0 and a negative code, expect
    // an empty text.
    const LabelCase cases[] = {
        {1, "1pm", "1pm"},
        {2, "1", "1"},
        {3, "13", "13"},
        {5, "13:00", "13:00"},
        {9, "31", "31"},
        {10, "1/31", "31/1"},
        {11, "1/31/94", "31/1/94"},
        {12, "M", "M"},
        {13, "Mon", "Mon"},
        {14, "Monday", "Monday"},
        {15, "Jan 31", "31 Jan"},
        {16, "January 31", "31 January"},
        {20, "1/31 1pm", "31/1 1pm"},
        {21, "Jan 31", "31 Jan"},
        {22, "January 31", "31 January"},
        {23, "January 31, 1994", "31 January, 1994"},
        {24, "1/31", "31/1"},
        {25, "31", "31"},
        {26, "1/31/94", "31/1/94"},
        {27, "1/31-2/6", "31/1-6/2"},
        {28, "5", "5"},
        {32, "J", "J"},
        {33, "Jan", "Jan"},
        {34, "January", "January"},
        {35, "January 1994", "January 1994"},
        {36, "Jan 94", "Jan 94"},
        {37, "1/94 ", "1/94 "},
        {41, "Q1", "Q1"},
        {42, "Qtr1", "Qtr1"},
        {43, "Q1FY94", "Q1FY94"},
        {44, "Qtr1, 1994", "Qtr1, 1994"},
        {45, "1st Quarter", "1st Quarter"},
        {46, "1994", "1994"},
        {47, "94", "94"},
        {158, "", ""},
        {0, "", ""},
        {51, "", ""},
        {-3, "", ""},
    };
    // An afternoon hour keeps the hour codes apart: 13:00 is "1pm" for code 1, "1" for code 2 and
    // "13" for code 3.
    const DateTime date = MakeDateTime(1994, 1, 31, 13);
    for (const bool dayFirst : {false, true}) {
        // The date order is read from the global preferences and not passed to the label call, so
        // it has to be set before the labels are made.
        GetGlobalPreferences().dateFormat = dayFirst ? kDateDayMonthYear : kDateMonthDayYear;
        for (const LabelCase& c : cases)
            EXPECT_EQ(Label(c.code, date), dayFirst ? c.dayFirst : c.monthFirst)
                << "code " << c.code << (dayFirst ? " day first" : " month first");
    }
}

TEST_F(TimeScaleLabelsTest, TheTwelveHourClockAndTheHourCodesAtMidnightAndNoon)
{
    // The three texts are those of codes 1, 2 and 3 for the same hour.
    struct HourCase {
        int16_t hour;
        const char* code1;
        const char* code2;
        const char* code3;
    };
    // Code 1 writes midnight as 12am, but code 2 leaves it at 0. Code 2 takes off 12 only after
    // noon: 12 stays "12", 13 becomes "1" and 23 becomes "11".
    for (const HourCase& c :
         {HourCase{0, "12am", "0", "0"}, HourCase{11, "11am", "11", "11"}, HourCase{12, "12pm", "12", "12"},
          HourCase{13, "1pm", "1", "13"}, HourCase{23, "11pm", "11", "23"}}) {
        const DateTime date = MakeDateTime(1994, 1, 1, c.hour);
        EXPECT_EQ(Label(1, date), c.code1) << c.hour;
        EXPECT_EQ(Label(2, date), c.code2) << c.hour;
        EXPECT_EQ(Label(3, date), c.code3) << c.hour;
    }
}

TEST_F(TimeScaleLabelsTest, CodeFourIsTheTimeOfDayInTheUsersTimeFormat)
{
    EXPECT_EQ(Label(4, MakeDateTime(1994, 1, 31, 13)), "1:00 pm");
    EXPECT_EQ(Label(4, MakeDateTime(1994, 1, 31, 0)), "12:00 am");
    // The checks above rely on the 12-hour setting, so the switch comes after them. The same 13:00
    // then changes from "1:00 pm" to "13:00".
    GetGlobalPreferences().timeFormat = kTime24Hour;
    EXPECT_EQ(Label(4, MakeDateTime(1994, 1, 31, 13)), "13:00");
}

TEST_F(TimeScaleLabelsTest, TheFiscalYearIsNamedAfterTheYearItEndsIn)
{
    struct FiscalCase {
        int16_t fiscalStart;
        DateTime date;
        const char* code41;
        const char* code43;
        const char* code45;
    };
    // With a July start, August is the second month of the year, which gives Q1, and that year
    // ends in June 1995, hence FY95. June 1994 is the twelfth month of the year before, which
    // gives Q4 of FY94. With a January start the fiscal and calendar years agree.
    const FiscalCase cases[] = {
        {7, MakeDateTime(1994, 8, 1), "Q1", "Q1FY95", "1st Quarter"},
        {7, MakeDateTime(1994, 6, 1), "Q4", "Q4FY94", "4th Quarter"},
        {7, MakeDateTime(1994, 7, 1), "Q1", "Q1FY95", "1st Quarter"},
        {4, MakeDateTime(1995, 3, 31), "Q4", "Q4FY95", "4th Quarter"},
        {1, MakeDateTime(1994, 12, 31), "Q4", "Q4FY94", "4th Quarter"},
        {13, MakeDateTime(1994, 5, 1), "Q2", "Q2FY94", "2nd Quarter"},  // a month out of range starts in January
    };
    for (const FiscalCase& c : cases) {
        EXPECT_EQ(Label(41, c.date, c.fiscalStart), c.code41) << c.fiscalStart;
        EXPECT_EQ(Label(43, c.date, c.fiscalStart), c.code43) << c.fiscalStart;
        EXPECT_EQ(Label(45, c.date, c.fiscalStart), c.code45) << c.fiscalStart;
    }
}

TEST_F(TimeScaleLabelsTest, WeekNumbersCountFromTheFirstOfTheDatesOwnYear)
{
    // 27 December is day 361 of 1993. 360 whole days lie before it, which make 51 full weeks, so
    // it falls in week 52.
    EXPECT_EQ(Label(28, MakeDateTime(1993, 12, 27)), "52");
    EXPECT_EQ(Label(28, MakeDateTime(1994, 1, 1)), "1");
    // 1 January 1994 is a Saturday, so week 1 ends on Friday the 7th and the number changes on the
    // 8th. Blocks of seven days are counted from 1 January, whatever weekday that is.
    EXPECT_EQ(Label(28, MakeDateTime(1994, 1, 7)), "1");
    EXPECT_EQ(Label(28, MakeDateTime(1994, 1, 8)), "2");
    EXPECT_EQ(Label(28, MakeDateTime(1996, 12, 31)), "53") << "a leap year's last day";
}

TEST_F(TimeScaleLabelsTest, YearsOfTheNewCenturyPrintWithoutALeadingZero)
{
    const DateTime date = MakeDateTime(2000, 1, 1);
    // The short year is the remainder after dividing by 100, without padding: 2000 gives "0", 2005
    // gives "5" and 2009 gives "9".
    EXPECT_EQ(Label(11, date), "1/1/0");
    EXPECT_EQ(Label(47, MakeDateTime(2005, 3, 1)), "5");
    EXPECT_EQ(Label(36, MakeDateTime(2009, 3, 1)), "Mar 9");
}

TEST_F(TimeScaleLabelsTest, ANegativeDatePrintsNothing)
{
    // The codes are taken from different families, among them a clock hour, a date, a week number,
    // a fiscal quarter, a year and a counting code.
    for (const int16_t code : {1, 11, 28, 43, 46, 17})
        EXPECT_EQ(Label(code, -1), "") << code;
}

TEST_F(TimeScaleLabelsTest, CountingCodesCountFromTheStartTheFinishAndTheReference)
{
    // Monday 7 February 1994, 8:00 on the default calendar: 25 working days after the start,
    // four before the finish, five after the reference.
    const DateTime date = MakeDateTime(1994, 2, 7, 8);
    EXPECT_EQ(Label(17, date), "25d");
    // The day and hour counts to the finish differ. Monday to Friday is four days on, yet code 7
    // below gives -40h, the five 8-hour days from Monday morning to Friday evening.
    EXPECT_EQ(Label(18, date), "-4d");
    EXPECT_EQ(Label(19, date), "5d");
    EXPECT_EQ(Label(29, date), "5w");
    // 25 working days of 8 hours make the 200 hours, and in weeks of five days they make the 5w
    // above.
    EXPECT_EQ(Label(6, date), "200h");
    EXPECT_EQ(Label(7, date), "-40h");
    EXPECT_EQ(Label(38, date), "1M");
    EXPECT_EQ(Label(31, date), "1w");
    // Code 48 alone counts the start's year as the first.
    EXPECT_EQ(Label(48, date), "1Y");
    // The start itself still gives 0; a date five weeks later in the same year already gives 1.
    EXPECT_EQ(Label(48, projectStart), "0Y");
    EXPECT_EQ(Label(50, date), "0Y");
    // Nothing to count from: the empty text.
    EXPECT_EQ(MakeTimeScaleLabel(17, date, 1, -1, -1, -1, nullptr).Text(), std::string());
}

// Supplies a real list box in a painted frame, which the fill and select functions work on
// directly.
class TimeScaleListsTest : public drawtest::WindowTest {
protected:
    void SetUp() override
    {
        drawtest::WindowTest::SetUp();
        // The samples contain month names such as "Jan 1", so the names are loaded before a test
        // fills the list.
        LoadDateTimeNames();
        frame = std::make_unique<drawtest::PaintedFrame>();
        list = std::make_unique<ListBox>(frame.get(), 100, Rectangle(0, 0, 200, 150));
    }
    void TearDown() override
    {
        // The list was built on the frame's pointer, so it goes first, then the frame, and the
        // base class clears up last.
        list.reset();
        frame.reset();
        drawtest::WindowTest::TearDown();
    }
    std::unique_ptr<drawtest::PaintedFrame> frame;
    std::unique_ptr<ListBox> list;
};

TEST_F(TimeScaleListsTest, EachUnitListsItsCodesWithTheirSamples)
{
    FillTimeScaleFormatList(*list, 0);
    ASSERT_EQ(list->GetCount(), 9);
    EXPECT_EQ(list->GetString(0), "11am,12pm,1pm,..");
    EXPECT_EQ(list->GetString(1), "11,12,1,..");
    EXPECT_EQ(list->GetString(5), "1/31 12am,..");
    EXPECT_EQ(list->GetString(6), "0h,1h,.. (From Start)");
    // Filling also selects the first item, without a separate call.
    EXPECT_EQ(list->GetSelection(), 0);

    FillTimeScaleFormatList(*list, 2);
    EXPECT_EQ(list->GetString(0), "Jan 1,Jan 8,..");
    EXPECT_EQ(list->GetString(7), "1..52,1..52,..");
    // Positions passed to TimeScaleFormatCode count from 1 and list items from 0, so item 7 above
    // and position 8 here are the same entry, code 28.
    EXPECT_EQ(TimeScaleFormatCode(2, 8), 28);

    FillTimeScaleFormatList(*list, 4);
    EXPECT_EQ(list->GetString(2), "Q1FY94,Q2FY94,..");

    FillTimeScaleFormatList(*list, 6);
    // Unit 6 is not an empty list: it holds one item with an empty text, whose code is 158.
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetString(0), "");
    EXPECT_EQ(TimeScaleFormatCode(6, 1), 158);

    // The list still holds the item of unit 6, so a count of 0 also shows that the old items are
    // removed.
    FillTimeScaleFormatList(*list, 7);
    EXPECT_EQ(list->GetCount(), 0) << "a unit outside 0-6 leaves the list empty";
    FillTimeScaleFormatList(*list, -1);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(TimeScaleListsTest, TheCodesOfEveryListInOrder)
{
    // The outer index is the unit. The order is that of the list and not numeric: 20 stands
    // between 5 and 6, and 25 comes after 27. Changing it changes which code a selected item
    // stands for.
    const std::vector<std::vector<int16_t>> codes = {
        {1, 2, 3, 4, 5, 20, 6, 7, 8},
        {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        {21, 22, 23, 24, 26, 27, 25, 28, 29, 30, 31},
        {32, 33, 34, 37, 35, 38, 39, 40},
        {41, 42, 43, 44, 45},
        {46, 47, 48, 49, 50},
        {158},
    };
    for (int16_t unit = 0; unit < 7; ++unit) {
        const auto& expected = codes[size_t(unit)];
        for (size_t n = 0; n < expected.size(); ++n)
            EXPECT_EQ(TimeScaleFormatCode(unit, int16_t(n + 1)), expected[n]) << unit << " " << n;
        // Positions one past the end and before the first both give 0, which is in none of the
        // lists.
        EXPECT_EQ(TimeScaleFormatCode(unit, int16_t(expected.size() + 1)), 0) << unit;
        EXPECT_EQ(TimeScaleFormatCode(unit, 0), 0) << unit;
    }
}

TEST_F(TimeScaleListsTest, ACodeMissingFromTheUnitsListSelectsTheFirstItem)
{
    FillTimeScaleFormatList(*list, 1);
    SelectTimeScaleFormat(*list, 1, 14);
    EXPECT_EQ(list->GetSelection(), 5);
    SelectTimeScaleFormat(*list, 1, 33);
    EXPECT_EQ(list->GetSelection(), 0) << "33 is a month code";
    // Code 14 is selected again so that the selection stands at 5. Otherwise the 0 expected next
    // could be left over from code 33.
    SelectTimeScaleFormat(*list, 1, 14);
    SelectTimeScaleFormat(*list, 1, 36);
    EXPECT_EQ(list->GetSelection(), 0) << "36 is understood but in no list";
}

}  // namespace
