/*
 * Checks the calendar table's row adapter in both directions: a calendar written out as rows of
 * text, and such texts read back into a calendar of the registered library. Writing steps with
 * NextRow and then asks FieldText for each column of that row. Reading goes through SetFieldText
 * one field at a time, and the adapter keeps the calendar and day between calls, so a name must
 * come before a day and a day before its times. Columns 2 and up hold start and end pairs of the
 * regular periods, columns 10 and up the overtime pairs.
 */
#include "database/calendar_row_adapter.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/string.h"
#include "database_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ImexTest;

namespace {

using Row = std::vector<std::string>;

// Every row the adapter writes for a calendar, each with its 18 column texts.
std::vector<Row> RowsOf(Calendar& calendar)
{
    CalendarRowAdapter adapter(&calendar);
    std::vector<Row> rows;
    // NextRow has to succeed before the first FieldText, since the adapter starts ahead of the
    // first row; its false return ends the table.
    while (adapter.NextRow()) {
        Row row;
        for (int16_t f = 0; f < kCalendarRowFieldCount; ++f) {
            char text[kFieldTextBuffer];
            adapter.FieldText(f, text, 0);
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

// Reads rows as the import does: the fields in input order, empty texts passed over.
uint16_t ReadRows(CalendarRowAdapter& adapter, const std::vector<Row>& rows)
{
    // Reading stops at the first refused text and hands back its error. Because empty texts are
    // skipped, a day without work reaches the adapter as a name and a day alone.
    for (const Row& row : rows)
        for (int16_t f = 0; f < int16_t(row.size()); ++f)
            if (!row[std::size_t(f)].empty())
                if (const uint16_t error = adapter.SetFieldText(f, row[std::size_t(f)].c_str(), FieldTextMode::Undo))
                    return error;
    return 0;
}

// Expected texts come from the program's own formatter, so the comparisons hold whatever time
// format is in force. The argument counts minutes from midnight: 8 * 60 is eight in the morning.
std::string Time(int16_t minute)
{
    String text;
    FormatTime(minute, text, false);
    return text.Text();
}

class CalendarRowTest : public ImexTest {
protected:
    CalendarLibrary& Library() { return *RegisteredCalendarLibrary(); }
};

TEST_F(CalendarRowTest, AFiveDayCalendarGivesSevenRows)
{
    Calendar calendar("Office");
    const std::vector<Row> rows = RowsOf(calendar);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][1], "Sun");
    EXPECT_EQ(rows[6][1], "Sat");
    // A day without work still gets its row, with name and day filled in and every period column
    // empty.
    for (int16_t f = 2; f < kCalendarRowFieldCount; ++f)
        EXPECT_EQ(rows[0][std::size_t(f)], "") << "Sunday column " << f;
    EXPECT_EQ(rows[1][0], "Office");
    EXPECT_EQ(rows[1][2], Time(8 * 60));
    EXPECT_EQ(rows[1][3], Time(12 * 60));
    EXPECT_EQ(rows[1][4], Time(13 * 60));
    EXPECT_EQ(rows[1][5], Time(17 * 60));
    // Regular periods are not written in the overtime columns.
    for (int16_t f = 10; f < kCalendarRowFieldCount; ++f)
        EXPECT_EQ(rows[1][std::size_t(f)], "") << "Monday column " << f;
}

TEST_F(CalendarRowTest, OvertimeIsWrittenOnlyInTheOvertimeColumns)
{
    Calendar calendar("Shifts");
    // Week() is copied here, so the edits below reach the calendar only through SetWeek.
    CalendarWeek week = calendar.Week();
    // Days count from Sunday as 0. In each pair [false] is the day's regular hours and [true] the
    // hours with overtime, which repeat the regular periods; the added one therefore goes at index
    // 2.
    WorkDayPair& monday = week.days[1];
    monday[true].periods[2] = WorkPeriod{18 * 60, 20 * 60, 1};
    monday[true].count = 3;
    // Editing periods and count directly leaves the derived totals behind, so the day is recounted
    // first and the week after it.
    monday[true].Recount();
    week.Recount();
    calendar.SetWeek(week);
    const std::vector<Row> rows = RowsOf(calendar);
    EXPECT_EQ(rows[1][6], "");  // Start3: no regular third period
    EXPECT_EQ(rows[1][14], Time(18 * 60));  // Start3 Overtime
    EXPECT_EQ(rows[1][15], Time(20 * 60));
    EXPECT_EQ(rows[1][10], "");  // the regular first period is not overtime
}

TEST_F(CalendarRowTest, RowsReadBackIntoAnEqualCalendar)
{
    Calendar source("Plant");
    CalendarWeek week = source.Week();
    week.days[6] = WorkDayPair::Standard();  // Saturdays work
    // Overtime from 17:30 up to 1440, the end of the day, so the round trip also covers a period
    // that closes at midnight.
    week.days[3][true].periods[2] = WorkPeriod{17 * 60 + 30, 1440, 1};
    week.days[3][true].count = 3;
    week.days[3][true].Recount();
    week.Recount();
    source.SetWeek(week);
    // A DateTime counts minutes, so dividing by 1440 gives the day number that the exception calls
    // take.
    const int32_t holiday = MakeDateTime(2027, 1, 1) / 1440;
    source.SetDaysNonWorking(holiday, holiday);
    const int32_t workedSunday = MakeDateTime(2027, 1, 3) / 1440;
    source.SetException(workedSunday, WorkDayPair::Standard());
    std::vector<Row> rows = RowsOf(source);
    // Seven weekdays and one row for each of the two exception days.
    ASSERT_EQ(rows.size(), 9u);
    for (Row& row : rows)
        row[0] = "Plant Copy";

    CalendarRowAdapter reader;
    // Cleared just before reading, so that the flag found set afterwards comes from the rows.
    flags_.ClearChanged(SetupLibraryBit::Calendars);
    ASSERT_EQ(ReadRows(reader, rows), 0);
    Calendar* copy = Library().Find("Plant Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(flags_.Changed() & SetupLibraryBit::Calendars);
    for (int16_t d = 0; d < 7; ++d) {
        EXPECT_EQ(copy->Week().days[d][false], source.Week().days[d][false]) << "weekday " << d;
        EXPECT_EQ(copy->Week().days[d][true], source.Week().days[d][true]) << "weekday " << d;
    }
    EXPECT_EQ(copy->Week().workingDays[0], source.Week().workingDays[0]);
    EXPECT_EQ(copy->ExceptionDays(), source.ExceptionDays());
}

TEST_F(CalendarRowTest, ACalendarNamedAgainLosesTheExceptionsTheFileDoesNotList)
{
    // The library takes ownership; the returned pointer serves to show that naming the calendar
    // again finds this same object.
    Calendar* calendar = Library().Append(std::make_unique<Calendar>("Depot"));
    const int32_t day = MakeDateTime(2027, 5, 3) / 1440;
    calendar->SetDaysNonWorking(day, day);
    ASSERT_EQ(calendar->ExceptionDays().size(), 1u);
    CalendarRowAdapter reader;
    // The name matches without regard to case, and the exceptions go as soon as it is set, before
    // any day is read.
    EXPECT_EQ(reader.SetFieldText(calendar_row_fields::Name, "DEPOT", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.CurrentCalendar(), calendar);
    EXPECT_TRUE(calendar->ExceptionDays().empty());
}

TEST_F(CalendarRowTest, ValuesThatAreNotTheFieldsAreRefused)
{
    CalendarRowAdapter reader;
    EXPECT_EQ(reader.SetFieldText(calendar_row_fields::Day, "Mon", FieldTextMode::Undo), calendar_row_errors::NoDay);
    ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Name, "Night", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.SetFieldText(2, "08:00", FieldTextMode::Undo), calendar_row_errors::NoDay);
    EXPECT_EQ(reader.SetFieldText(calendar_row_fields::Day, "Someday", FieldTextMode::Undo),
              calendar_row_errors::BadValue);
    // A blank day text is accepted, unlike an unknown word.
    EXPECT_EQ(reader.SetFieldText(calendar_row_fields::Day, " \t", FieldTextMode::Undo), 0);
    ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Day, "tue", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.SetFieldText(2, "not a time", FieldTextMode::Undo), calendar_row_errors::BadValue);
    // A period that ends before it starts would break the day's arithmetic.
    ASSERT_EQ(reader.SetFieldText(2, "10:00", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.SetFieldText(3, "09:00", FieldTextMode::Undo), calendar_row_errors::BadValue);
    // So would a period that starts before the period before it ends.
    ASSERT_EQ(reader.SetFieldText(2, "08:00", FieldTextMode::Undo), 0);
    ASSERT_EQ(reader.SetFieldText(3, "12:00", FieldTextMode::Undo), 0);
    // A start is accepted on its own even though 11:00 lies inside 08:00 to 12:00; the period is
    // judged when its end arrives.
    ASSERT_EQ(reader.SetFieldText(4, "11:00", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.SetFieldText(5, "15:00", FieldTextMode::Undo), calendar_row_errors::BadValue);
    const WorkDay& tuesday = reader.CurrentCalendar()->Week().days[2][false];
    // The refused second period leaves the first one whole: 12:00 less 08:00 is 240 minutes.
    EXPECT_EQ(tuesday.count, 1);
    EXPECT_EQ(tuesday.totalMinutes, 4 * 60);
}

TEST_F(CalendarRowTest, APeriodPastOneTheRowLeftOutIsRefused)
{
    // The second period has no end, so the day holds one period when the third comes: taken
    // as the third, it would count the second's place with whatever times it held.
    struct Case {
        const char* start;
        const char* end;
    };
    // The second round names the same calendar again, and setting its day starts Monday afresh, so
    // both rounds expect one period.
    for (const Case& third : {Case{"00:00", "00:00"}, Case{"18:00", "20:00"}}) {
        SCOPED_TRACE(third.start);
        CalendarRowAdapter reader;
        ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Name, "Gaps", FieldTextMode::Undo), 0);
        ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Day, "Mon", FieldTextMode::Undo), 0);
        ASSERT_EQ(reader.SetFieldText(2, "08:00", FieldTextMode::Undo), 0);
        ASSERT_EQ(reader.SetFieldText(3, "12:00", FieldTextMode::Undo), 0);
        ASSERT_EQ(reader.SetFieldText(4, "13:00", FieldTextMode::Undo), 0);
        ASSERT_EQ(reader.SetFieldText(6, third.start, FieldTextMode::Undo), 0);
        EXPECT_EQ(reader.SetFieldText(7, third.end, FieldTextMode::Undo), calendar_row_errors::BadValue);
        const Calendar& calendar = *reader.CurrentCalendar();
        // Regular columns fill both versions of the day, so a refusal has to leave both with just
        // the morning.
        for (const bool overtime : {false, true}) {
            const WorkDay& monday = calendar.Week().days[1][overtime];
            EXPECT_EQ(monday.count, 1);
            EXPECT_EQ(monday.totalMinutes, 4 * 60);
        }
        // The day's working time still adds up: four hours from Monday 8:00 end at noon.
        const DateTime monday = MakeDateTime(2027, 3, 8, 8);
        EXPECT_EQ(calendar.AddWorkingMinutes(monday, 4 * 60, false), MakeDateTime(2027, 3, 8, 12));
    }
}

TEST_F(CalendarRowTest, AnEndOfMidnightClosesThePeriodAtTheDaysEnd)
{
    CalendarRowAdapter reader;
    ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Name, "Late", FieldTextMode::Undo), 0);
    ASSERT_EQ(reader.SetFieldText(calendar_row_fields::Day, "Wed", FieldTextMode::Undo), 0);
    ASSERT_EQ(reader.SetFieldText(2, "16:00", FieldTextMode::Undo), 0);
    // As an end, 00:00 is taken as minute 1440 and not 0, which would precede the start; 1440 less
    // 960 gives the eight hours expected below.
    ASSERT_EQ(reader.SetFieldText(3, "00:00", FieldTextMode::Undo), 0);
    const WorkDay& wednesday = reader.CurrentCalendar()->Week().days[3][false];
    EXPECT_EQ(wednesday.count, 1);
    EXPECT_EQ(wednesday.periods[0].end, 1440);
    EXPECT_EQ(wednesday.totalMinutes, 8 * 60);
    // An end without its start changes nothing.
    ASSERT_EQ(reader.SetFieldText(5, "18:00", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.CurrentCalendar()->Week().days[3][false].count, 1);
}

}  // namespace
