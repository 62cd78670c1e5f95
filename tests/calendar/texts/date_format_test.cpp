/*
 * Checks the text made from dates, times, hours, month names and day names against literal
 * strings. Each test that depends on a preference sets it in the fixture's preferences before it
 * calls the formatter. Date-times are a single count of minutes, and dividing by MinutesPerDay
 * gives the day number FormatDate takes. The last argument picks the form: false follows the
 * preferences, true gives the fixed exchange form.
 */
#include "calendar/date_text.h"
#include "core/string.h"
#include "text_fixture.h"

#include <string>
#include <vector>

namespace {

using DateFormatTest = TextPreferencesTest;

// dateFormat is a plain number, so a row can also hold a value that names no format, such as 7.
struct DateCase {
    int16_t dateFormat;
    int16_t year, month, day;
    const char* shown;
};

TEST_F(DateFormatTest, DatesFollowTheDateFormatPreference)
{
    const std::vector<DateCase> cases = {
        {kDateMonthDayYear, 1994, 3, 15, "03/15/94"},
        {kDateDayMonthYear, 1994, 3, 15, "15/03/94"},
        {kDateYearMonthDay, 1994, 3, 15, "94/03/15"},
        {kDateMonthDayYear, 2005, 1, 2, "01/02/05"},
        {kDateDayMonthYear, 2000, 2, 29, "29/02/00"},
        {kDateYearMonthDay, 1980, 1, 1, "80/01/01"},
        {kDateMonthDayYear, 2079, 3, 16, "03/16/79"},
        {7, 1994, 3, 15, "03/15/94"},  // an unknown format shows month first
    };
    for (const DateCase& c : cases) {
        preferences.dateFormat = c.dateFormat;
        String out;
        FormatDate(MakeDateTime(c.year, c.month, c.day) / MinutesPerDay, out, false);
        EXPECT_STREQ(out.Text(), c.shown) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(DateFormatTest, TheExchangeFormIgnoresThePreferences)
{
    for (int16_t format : {kDateMonthDayYear, kDateDayMonthYear, kDateYearMonthDay}) {
        preferences.dateFormat = format;
        preferences.timeFormat = kTime12Hour;
        String out;
        FormatDate(MakeDateTime(1994, 3, 15) / MinutesPerDay, out, true);
        EXPECT_STREQ(out.Text(), "1994-03-15");
        // The String is reused without clearing, so text appended instead of replaced would fail
        // the comparison.
        FormatDateTime(MakeDateTime(2005, 11, 2, 8, 30), out, true);
        EXPECT_STREQ(out.Text(), "2005-11-02 08:30:00");
        // Minute 1440 is the end of the day and stays 24:00:00; it does not wrap to 00:00:00.
        FormatTime(1440, out, true);
        EXPECT_STREQ(out.Text(), "24:00:00");
    }
}

struct TimeCase {
    int16_t timeFormat;
    int32_t minute;
    const char* shown;
};

TEST_F(DateFormatTest, TimesFollowTheTimeFormatPreference)
{
    // Minutes count from midnight, and both 0 and 1440 are accepted. Minute 1205 is hour 20, shown
    // as 8:05 pm; hour 0 shows as 12.
    const std::vector<TimeCase> cases = {
        {kTime12Hour, 8 * 60 + 30, "8:30 am"},
        {kTime12Hour, 12 * 60, "12:00 pm"},
        {kTime12Hour, 15, "12:15 am"},
        {kTime12Hour, 20 * 60 + 5, "8:05 pm"},
        {kTime12Hour, 23 * 60 + 59, "11:59 pm"},
        {kTime12Hour, 1440, "12:00 am"},
        {kTime24Hour, 8 * 60 + 30, "08:30"},
        {kTime24Hour, 0, "00:00"},
        {kTime24Hour, 1440, "24:00"},
        {kTime24HourWithH, 8 * 60 + 30, "08h30"},
        {kTime24HourWithH, 20 * 60, "20h00"},
        {9, 13 * 60, "1:00 pm"},  // an unknown form is the 12-hour clock
        {kTime24Hour, -1, ""},
        {kTime24Hour, 1441, ""},
    };
    for (const TimeCase& c : cases) {
        preferences.timeFormat = c.timeFormat;
        // Starting from a filled String makes the empty results for -1 and 1441 prove that old
        // text is cleared.
        String out("stale");
        FormatTime(c.minute, out, false);
        EXPECT_STREQ(out.Text(), c.shown) << c.minute << " in form " << c.timeFormat;
    }
}

TEST_F(DateFormatTest, DateTimesAndTheTimeWithDatePreference)
{
    const DateTime value = MakeDateTime(1994, 3, 15, 20, 30);
    // No preference is set yet, so this result rests on the fixture's starting values: month first
    // and the 12-hour clock.
    String out;
    FormatDateTime(value, out, false);
    EXPECT_STREQ(out.Text(), "03/15/94 8:30 pm");

    preferences.timeWithDate = 0;
    FormatDateTimeByPref(value, out);
    EXPECT_STREQ(out.Text(), "03/15/94");
    preferences.timeWithDate = 1;
    preferences.timeFormat = kTime24Hour;
    preferences.dateFormat = kDateDayMonthYear;
    FormatDateTimeByPref(value, out);
    EXPECT_STREQ(out.Text(), "15/03/94 20:30");
}

TEST_F(DateFormatTest, NoDateShowsAsAnEmptyText)
{
    // With the time switched on, the by-preference call must leave out the time as well as the
    // date.
    preferences.timeWithDate = 1;
    for (DateTime value : {-1, -2, -2147483647}) {
        String out("stale");
        FormatDateTime(value, out, false);
        EXPECT_STREQ(out.Text(), "");
        out = "stale";
        FormatDateTime(value, out, true);
        EXPECT_STREQ(out.Text(), "");
        out = "stale";
        FormatDateTimeByPref(value, out);
        EXPECT_STREQ(out.Text(), "");
        out = "stale";
        // The value goes in undivided as a day number: -1 / MinutesPerDay would truncate to 0,
        // which is no longer negative.
        FormatDate(value, out, false);
        EXPECT_STREQ(out.Text(), "");
    }
}

TEST_F(DateFormatTest, HourLabels)
{
    // Minutes are dropped, not rounded: 8 * 60 + 45 is 525, still hour 8.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {0, "12am"},      {8 * 60, "8am"}, {8 * 60 + 45, "8am"}, {12 * 60, "12pm"},
        {13 * 60, "1pm"}, {1440, "12am"},  {1441, ""},           {-5, ""},
    };
    for (const auto& [minute, shown] : cases) {
        String out("stale");
        FormatHourLabel(minute, out);
        EXPECT_STREQ(out.Text(), shown) << minute;
    }
}

TEST_F(DateFormatTest, MonthAndDayNames)
{
    // Names count from 0, so 8 is September, while MakeDateTime counts months from 1.
    String out;
    FormatMonthName(0, out);
    EXPECT_STREQ(out.Text(), "January");
    FormatMonthName(8, out);
    EXPECT_STREQ(out.Text(), "September");
    FormatShortMonthName(11, out);
    EXPECT_STREQ(out.Text(), "Dec");
    FormatDayName(0, out);
    EXPECT_STREQ(out.Text(), "Sunday");
    FormatDayName(3, out);
    EXPECT_STREQ(out.Text(), "Wednesday");
    FormatShortDayName(6, out);
    EXPECT_STREQ(out.Text(), "Sat");
    FormatMonthName(12, out);
    EXPECT_STREQ(out.Text(), "");
    FormatDayName(-1, out);
    EXPECT_STREQ(out.Text(), "");
}

TEST_F(DateFormatTest, AShortBufferIsCutNotOverrun)
{
    // Five characters and the closing zero fill the six bytes, so only the start of the
    // 19-character exchange text remains.
    char buffer[6];
    String out(5, buffer);
    FormatDateTime(MakeDateTime(1994, 3, 15, 8, 30), out, true);
    EXPECT_STREQ(out.Text(), "1994-");
}

}  // namespace
