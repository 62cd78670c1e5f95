#include "calendar/date_text.h"
#include "core/string.h"
#include "text_fixture.h"

#include <string>
#include <vector>

namespace {

using DateParseTest = TextPreferencesTest;

constexpr int32_t kRefused = -2;

// The day a text gives, -1 for "no date", kRefused when the text is refused (not a date, or
// not read whole).
int32_t TypedDay(const char* text, int32_t inValue = 0)
{
    int32_t day = inValue;
    const int16_t used = ParseDate(String(text), day);
    if (used < 0) {
        EXPECT_EQ(day, -1) << text;
        return kRefused;
    }
    if (used == 0)
        return day;  // a blank text
    if (used != int16_t(std::string(text).size()))
        return kRefused;
    return day;
}

int32_t Day(int16_t year, int16_t month, int16_t day) { return MakeDateTime(year, month, day) / MinutesPerDay; }

struct ParseCase {
    int16_t dateFormat;
    const char* text;
    int32_t day;
};

TEST_F(DateParseTest, TypedDatesInEachOrder)
{
    const int32_t march15 = Day(1994, 3, 15);
    const std::vector<ParseCase> cases = {
        {kDateMonthDayYear, "3/15/94", march15},
        {kDateMonthDayYear, "03-15-1994", march15},
        {kDateMonthDayYear, "3\\15\\94", march15},
        {kDateMonthDayYear, "3 15 94", march15},
        {kDateDayMonthYear, "15-3-1994", march15},
        {kDateDayMonthYear, "15/03/94", march15},
        {kDateYearMonthDay, "94/3/15", march15},
        // A first number above 100 is a year, whatever the order.
        {kDateMonthDayYear, "1994/3/15", march15},
        {kDateDayMonthYear, "1994/3/15", march15},
        {kDateYearMonthDay, "1994/3/15", march15},
        // A month word puts the month first.
        {kDateMonthDayYear, "Mar 15, 1994", march15},
        {kDateDayMonthYear, "Mar 15, 1994", march15},
        {kDateMonthDayYear, "15 March 94", march15},
        {kDateYearMonthDay, "15 March 94", march15},
        {kDateMonthDayYear, "march 15 94", march15},
        {kDateMonthDayYear, "MARCH 15 94", march15},
        {kDateMonthDayYear, "Sept 9 05", Day(2005, 9, 9)},
        // An unknown order acts as month first.
        {5, "3/15/94", march15},
        // Two-digit years lie in 1980 to 2079; 100 stands for 2000. The time axis ends at the
        // far date, 16 March 2079.
        {kDateMonthDayYear, "1/1/80", Day(1980, 1, 1)},
        {kDateMonthDayYear, "3/16/79", Day(2079, 3, 16)},
        {kDateMonthDayYear, "3/17/79", kRefused},
        {kDateMonthDayYear, "12/31/79", kRefused},
        {kDateMonthDayYear, "5/6/05", Day(2005, 5, 6)},
        {kDateMonthDayYear, "5/6/100", Day(2000, 5, 6)},
        {kDateMonthDayYear, "3/16/2079", Day(2079, 3, 16)},
        {kDateMonthDayYear, "5/6/2079", kRefused},
        {kDateYearMonthDay, "2079/3/15", Day(2079, 3, 15)},
        {kDateYearMonthDay, "2079/04/01", kRefused},
        {kDateMonthDayYear, "2/29/96", Day(1996, 2, 29)},
        {kDateMonthDayYear, "2/29/2000", Day(2000, 2, 29)},
        // Blank texts are no date.
        {kDateMonthDayYear, "", -1},
        {kDateMonthDayYear, "   \t ", -1},
        // Refusals.
        {kDateMonthDayYear, "3.15.94", kRefused},
        {kDateMonthDayYear, " 3/15/94", kRefused},
        {kDateMonthDayYear, "3/15", kRefused},
        {kDateMonthDayYear, "Mar 15", kRefused},
        {kDateMonthDayYear, "2/29/95", kRefused},
        {kDateMonthDayYear, "13/1/94", kRefused},
        {kDateDayMonthYear, "3/15/94", kRefused},
        {kDateMonthDayYear, "4/31/94", kRefused},
        {kDateMonthDayYear, "0/10/94", kRefused},
        {kDateMonthDayYear, "3/0/94", kRefused},
        {kDateMonthDayYear, "3/15/1900", kRefused},
        {kDateMonthDayYear, "3/15/150", kRefused},
        {kDateMonthDayYear, "Ju 15 94", kRefused},   // June or July
        {kDateMonthDayYear, "Xyz 15 94", kRefused},  // no month: two numbers only
        {kDateMonthDayYear, "Mar Apr 94", kRefused},
        {kDateMonthDayYear, "3/15/94 x", kRefused},  // not read whole
        {kDateMonthDayYear, "15March94", kRefused},
        {kDateMonthDayYear, "abc", kRefused},
    };
    for (const ParseCase& c : cases) {
        preferences.dateFormat = c.dateFormat;
        EXPECT_EQ(TypedDay(c.text), c.day) << "\"" << c.text << "\" in order " << c.dateFormat;
    }
}

TEST_F(DateParseTest, FourDigitYearsOffTheTimeAxisAreRefused)
{
    // Two-digit years wrap into the hundred years from 1980; four-digit ones must be on it.
    for (const char* text : {"3/15/1950", "3/15/1979", "1/1/2080", "3/15/2150", "3/15/9999"})
        EXPECT_EQ(TypedDay(text), kRefused) << text;
    EXPECT_EQ(TypedDay("3/15/1980"), Day(1980, 3, 15));
    EXPECT_EQ(TypedDay("3/15/50"), Day(2050, 3, 15));
}

TEST_F(DateParseTest, CharactersUsedStopAtTheEndOfTheDate)
{
    int32_t day = 0;
    EXPECT_EQ(ParseDate(String("3/15/94 8:30 pm"), day), 7);
    EXPECT_EQ(day, Day(1994, 3, 15));
    day = 0;
    EXPECT_EQ(ParseDate(String("Mar 15, 1994"), day), 12);
}

TEST_F(DateParseTest, StrictParsingTakesNoOneLetterMonth)
{
    // "a" names April and August alike; "J" January, June and July; "d" only December.
    EXPECT_EQ(TypedDay("D 15 94"), Day(1994, 12, 15));
    EXPECT_EQ(TypedDay("D 15 94", kStrictDateParse), kRefused);
    EXPECT_EQ(TypedDay("a/3/94", kStrictDateParse), kRefused);
    EXPECT_EQ(TypedDay("De 15 94", kStrictDateParse), Day(1994, 12, 15));
}

TEST_F(DateParseTest, MonthWords)
{
    const std::vector<std::pair<const char*, int16_t>> cases = {
        {"Ju", 0}, {"Jun", 6}, {"June", 6}, {"jUNE", 6}, {"September", 9}, {"Sept", 9}, {"Septembers", 0},
        {"Ma", 0}, {"May", 5}, {"Mar", 3},  {"", 0},     {"Xy", 0},        {"D", 12},
    };
    for (const auto& [word, month] : cases)
        EXPECT_EQ(MonthFromName(String(word)), month) << word;
}

struct TimeCase {
    const char* text;
    int16_t used;
    int16_t minute;
};

TEST_F(DateParseTest, TypedTimes)
{
    const std::vector<TimeCase> cases = {
        {"8:30", 4, 8 * 60 + 30},
        {"8:30 pm", 7, 20 * 60 + 30},
        {"8:30PM", 6, 20 * 60 + 30},
        {"8:30 p", 6, 20 * 60 + 30},
        {"8:30 a", 6, 8 * 60 + 30},
        {"12:30 am", 8, 30},
        {"12:30 pm", 8, 12 * 60 + 30},
        {"12 am", 5, 0},
        {"0830", 4, 8 * 60 + 30},
        {"20:30", 5, 20 * 60 + 30},
        {"8:30:45", 7, 8 * 60 + 30},
        {"08h30", 5, 8 * 60 + 30},
        {"  9", 3, 9 * 60},
        {"8:30 pmx", 6, 20 * 60 + 30},  // the "p" alone is used; the caller refuses the rest
        {"24:00", -1, kNoTimeOfDay},
        {"8:60", -1, kNoTimeOfDay},
        {"13 pm", 5, 13 * 60},
        {"", 0, 0},
        {"   ", 0, 0},
    };
    for (const TimeCase& c : cases) {
        int16_t minute = 777;
        EXPECT_EQ(ParseTime(String(c.text), minute), c.used) << c.text;
        EXPECT_EQ(minute, c.minute) << c.text;
    }
    int16_t minute = 777;
    EXPECT_EQ(ParseTime(String("x8:30"), minute), 0);
    EXPECT_EQ(minute, 777);
}

TEST_F(DateParseTest, DatesWithTimes)
{
    struct Case {
        const char* text;
        int16_t used;
        DateTime value;
        bool dateOnly;
    };
    const DateTime march15 = MakeDateTime(1994, 3, 15);
    const std::vector<Case> cases = {
        {"3/15/94 8:30 pm", 15, march15 + 20 * 60 + 30, false},
        {"3/15/94", 7, march15, true},
        {"3/15/94 ", 7, march15, true},  // the caller refuses the blank left over
        {"Mar 15, 1994 0830", 17, march15 + 8 * 60 + 30, false},
        {"3/15/94 24:00", 7, march15, true},  // a refused time keeps the date alone
        {"", 0, -1, true},
    };
    for (const Case& c : cases) {
        DateTime value = 12345;
        bool dateOnly = false;
        EXPECT_EQ(ParseDateTimeEx(String(c.text), value, dateOnly), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(dateOnly, c.dateOnly) << c.text;
    }
    DateTime value = 12345;
    EXPECT_EQ(ParseDateTime(String("2/30/94 8:00"), value), -1);
    EXPECT_EQ(value, 12345);
}

// The far date itself is the last instant a text may give: a later time on its day is refused
// as a later day is, and the value is left alone.
TEST_F(DateParseTest, NothingAfterTheFarDateIsRead)
{
    DateTime value = 12345;
    EXPECT_EQ(ParseDateTime(String("3/16/79"), value), 7);
    EXPECT_EQ(value, FarDate);
    EXPECT_EQ(ParseDateTime(String("3/16/2079 12:00 am"), value), 18);
    EXPECT_EQ(value, FarDate);
    for (const char* text : {"3/16/79 12:01 am", "3/16/79 8:00", "3/17/79", "12/31/2079 23:59"}) {
        value = 12345;
        EXPECT_EQ(ParseDateTime(String(text), value), -1) << text;
        EXPECT_EQ(value, 12345) << text;
    }
}

TEST_F(DateParseTest, ShownDatesAndTimesReadBackInEveryForm)
{
    const std::vector<DateTime> values = {
        MakeDateTime(1980, 1, 1),         MakeDateTime(1994, 3, 15, 8, 30), MakeDateTime(1999, 12, 31, 23, 59),
        MakeDateTime(2000, 2, 29, 12, 0), MakeDateTime(2005, 7, 4, 0, 15),  MakeDateTime(2079, 3, 16),
    };
    for (int16_t dateFormat : {kDateMonthDayYear, kDateDayMonthYear, kDateYearMonthDay}) {
        for (int16_t timeFormat : {kTime12Hour, kTime24Hour, kTime24HourWithH}) {
            preferences.dateFormat = dateFormat;
            preferences.timeFormat = timeFormat;
            for (DateTime v : values) {
                String shown;
                FormatDateTime(v, shown, false);
                DateTime back = 0;
                EXPECT_EQ(ParseDateTime(shown, back), shown.Length()) << shown.Text();
                EXPECT_EQ(back, v) << shown.Text();
            }
        }
    }
}

TEST_F(DateParseTest, ExchangeFormsReadBack)
{
    // The exchange form puts a four-digit year first, which any date order reads.
    for (int16_t dateFormat : {kDateMonthDayYear, kDateDayMonthYear, kDateYearMonthDay}) {
        preferences.dateFormat = dateFormat;
        const DateTime v = MakeDateTime(2012, 10, 7, 17, 45);
        String shown;
        FormatDateTime(v, shown, true);
        DateTime back = 0;
        EXPECT_EQ(ParseDateTime(shown, back), shown.Length()) << shown.Text();
        EXPECT_EQ(back, v);
    }
}

}  // namespace
