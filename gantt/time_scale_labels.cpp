/*
 * Makes the text of a period label from a format code and a date, and offers the codes of each
 * unit in a list box. Label does the formatting: counting codes go to CountLabel, which measures
 * from a project or reference date, and the others are built from the parts of the date. The list
 * items are made by running sample dates through the same Label, so they look as the bar would
 * draw them. The position of a row in RowsOfUnit is its position in the list box, which the
 * conversions between code and index rely on.
 */
#include "gantt/time_scale_labels.h"

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_unit.h"
#include "calendar/date_text.h"
#include "core/res_message.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "platform/classlib/list_box.h"

namespace {

namespace ids {
constexpr uint16_t Ellipsis = 159;
constexpr uint16_t AmWord = 1712;
constexpr uint16_t PmWord = 1713;
constexpr uint16_t TimeSeparator = 6048;
constexpr uint16_t DateSeparator = 6049;
constexpr uint16_t HourLetter = 6688;
constexpr uint16_t DayLetter = 6689;
constexpr uint16_t WeekLetter = 6690;
constexpr uint16_t MonthLetter = 6691;
// Label adds the quarter less 1 to this id, so the four names must have consecutive ids in quarter
// order.
constexpr uint16_t FirstQuarterName = 6692;  // "1st Quarter" ... "4th Quarter"
constexpr uint16_t QuarterWord = 6696;
constexpr uint16_t QuarterLetter = 6697;
constexpr uint16_t YearLetter = 6698;
constexpr uint16_t FiscalYearWord = 6699;
// The samples of the counting codes and of the week numbers.
constexpr uint16_t HourCounts = 2530;
constexpr uint16_t DayCounts = 2533;
constexpr uint16_t WeekNumbers = 2536;
constexpr uint16_t WeekCounts = 2537;
constexpr uint16_t MonthCounts = 2540;
constexpr uint16_t YearCounts = 2543;
}  // namespace ids

// A sample value of this size or more is a date; a smaller one is a string id.
constexpr int32_t kFirstSampleDate = 6000000;

// One list item: a format code and its samples, each either a date to format or the id of a ready
// text, told apart by size.
struct LabelFormatRow {
    int16_t code;
    std::vector<int32_t> samples;
};

std::string Word(uint16_t id) { return LoadResText(id); }

std::string Number(int32_t value) { return std::to_string(value); }

std::string TwoDigitYear(int16_t year) { return Number(year % 100); }

// Months count from 1 here but from 0 in the name functions, hence the subtraction.
std::string MonthName(int16_t month, bool shortName)
{
    String name;
    if (shortName)
        FormatShortMonthName(int16_t(month - 1), name);
    else
        FormatMonthName(int16_t(month - 1), name);
    return name.Text();
}

std::string DayName(int16_t weekday, bool shortName)
{
    String name;
    if (shortName)
        FormatShortDayName(weekday, name);
    else
        FormatDayName(weekday, name);
    return name.Text();
}

// The preference is read on each call, so a changed date format shows in the next label made.
bool DayFirst() { return GetGlobalPreferences().dateFormat == kDateDayMonthYear; }

// "month/day" or "day/month" by the date-format preference.
std::string MonthAndDay(int16_t month, int16_t day)
{
    const std::string sep = Word(ids::DateSeparator);
    return DayFirst() ? Number(day) + sep + Number(month) : Number(month) + sep + Number(day);
}

std::string TwelveHourLabel(int16_t hour)
{
    // Hour 0 shows as 12 with the AM word, 12 as 12 with the PM word, and 13 as 1 with the PM
    // word.
    const int16_t shown = hour == 0 ? int16_t(12) : hour > 12 ? int16_t(hour - 12) : hour;
    return Number(shown) + Word(hour >= 12 ? ids::PmWord : ids::AmWord);
}

int16_t FiscalQuarter(int16_t month, int16_t fiscalStartMonth)
{
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // remainder. For February with a fiscal start in October, 2 - 10 = -8 becomes 4, and 4 / 3 + 1
    // gives quarter 2.
    const int16_t offset = int16_t(((month - fiscalStartMonth) % 12 + 12) % 12);
    return int16_t(offset / 3 + 1);
}

// A fiscal year is named after the calendar year in which it ends.
int16_t FiscalYear(int16_t year, int16_t month, int16_t fiscalStartMonth)
{
    // With a fiscal start in October, November 1994 belongs to 1995 and September 1994 to 1994. A
    // start in January keeps the calendar year.
    return fiscalStartMonth != 1 && month >= fiscalStartMonth ? int16_t(year + 1) : year;
}

// Describes three neighbouring codes that count the same unit from different dates.
struct CountingCode {
    int16_t first;    // the code counting from the project start; +1 from the finish, +2 from the reference
    int16_t unit;     // calendar unit
    uint16_t letter;  // the unit's letter
};
constexpr CountingCode kCountingCodes[] = {
    {6, UnitHour, ids::HourLetter},    {17, UnitDay, ids::DayLetter},   {29, UnitWeek, ids::WeekLetter},
    {38, UnitMonth, ids::MonthLetter}, {48, UnitYear, ids::YearLetter},
};

// Answers the entry whose three codes include this one, such as hours for 6 to 8, or null for a
// code that does not count.
const CountingCode* CountingCodeOf(int16_t code)
{
    for (const CountingCode& counting : kCountingCodes)
        if (code >= counting.first && code <= counting.first + 2)
            return &counting;
    return nullptr;
}

// Counts on the given calendar, or on the default one when none is passed. The label is empty when
// neither exists or the date to count from is negative, as for a project date that is not set.
std::string CountLabel(const CountingCode& counting, int16_t code, DateTime date, DateTime projectStart,
                       DateTime projectFinish, DateTime referenceDate, const Calendar* calendar)
{
    const int16_t which = int16_t(code - counting.first);
    const DateTime from = which == 0 ? projectStart : which == 1 ? projectFinish : referenceDate;
    if (!calendar)
        calendar = DefaultCalendarCell();
    if (!calendar || from < 0)
        return {};
    // Truncated toward zero; the Year count from the start counts the first year as 1.
    int32_t count = int32_t(calendar->TimeUnitsBetween(from, date, counting.unit, 1, false));
    // Half a year after the project start the truncated count is 0 and shows as 1. Codes 49 and 50
    // do not get this step.
    if (code == 48 && date > projectStart)
        ++count;
    return Number(count) + Word(counting.letter);
}

std::string Label(int16_t code, DateTime date, int16_t fiscalStartMonth, DateTime projectStart, DateTime projectFinish,
                  DateTime referenceDate, const Calendar* calendar)
{
    if (date < 0)
        return {};
    // Counting codes leave here because they need a distance between dates, not the parts of one;
    // the switch below has no case for them.
    if (const CountingCode* counting = CountingCodeOf(code))
        return CountLabel(*counting, code, date, projectStart, projectFinish, referenceDate, calendar);
    const DateAndTime parts = MinutesToDateTime(date);
    const int16_t year = YearIndexToYear(parts.yearIndex);
    const int16_t month = parts.month;
    const int16_t day = parts.day;
    const int16_t hour = parts.hour;
    // Whole days, with the time of day dropped; the weekday, the week range and the week number
    // are worked out from it.
    const int32_t dayNumber = date / MinutesPerDay;
    const std::string sep = Word(ids::DateSeparator);
    // An unusable fiscal start counts as January, which makes fiscal quarters and years equal to
    // the calendar's.
    if (fiscalStartMonth < 1 || fiscalStartMonth > 12)
        fiscalStartMonth = 1;

    switch (code) {
    case 1:
        return TwelveHourLabel(hour);
    case 2:
        return Number(hour > 12 ? hour - 12 : hour);
    case 3:
        return Number(hour);
    case 4: {
        String time;
        // FormatTime is given minutes since midnight, so 13:30 goes in as 810.
        FormatTime(hour * 60 + parts.minute, time, false);
        return time.Text();
    }
    case 5:
        return Number(hour) + Word(ids::TimeSeparator) + "00";
    // Paired codes such as 9 and 25 give the same text but stand in different lists, here those of
    // days and weeks. Both must stay, since a code is looked up within the list of its unit.
    case 9:
    case 25:
        return Number(day);
    case 10:
    case 24:
        return MonthAndDay(month, day);
    case 11:
    case 26:
        return MonthAndDay(month, day) + sep + TwoDigitYear(year);
    case 12:
        return DayName(WeekdayOf(dayNumber), false).substr(0, 1);
    case 13:
        return DayName(WeekdayOf(dayNumber), true);
    case 14:
        return DayName(WeekdayOf(dayNumber), false);
    case 15:
    case 21:
        return DayFirst() ? Number(day) + " " + MonthName(month, true) : MonthName(month, true) + " " + Number(day);
    case 16:
    case 22:
        return DayFirst() ? Number(day) + " " + MonthName(month, false) : MonthName(month, false) + " " + Number(day);
    case 20:
        return MonthAndDay(month, day) + " " + TwelveHourLabel(hour);
    case 23:
        return (DayFirst() ? Number(day) + " " + MonthName(month, false)
                           : MonthName(month, false) + " " + Number(day)) +
               ", " + Number(year);
    case 27: {
        // The last day is found through the day number, so a week may cross a month end: one from
        // January 29 ends on February 4.
        const CalendarDate last = DayNumberToDate(dayNumber + 6);
        return MonthAndDay(month, day) + "-" + MonthAndDay(last.month, last.day);
    }
    case 28:
        // Weeks are counted in sevens from January 1 whatever its weekday: January 1 to 7 give 1,
        // January 8 gives 2 and December 31 gives 53.
        return Number(1 + (dayNumber - DateToDayNumber(parts.yearIndex, 1, 1)) / 7);
    case 32:
        return MonthName(month, true).substr(0, 1);
    case 33:
        return MonthName(month, true);
    case 34:
        return MonthName(month, false);
    case 35:
        return MonthName(month, false) + " " + Number(year);
    case 36:
        return MonthName(month, true) + " " + TwoDigitYear(year);
    case 37:
        return Number(month) + sep + TwoDigitYear(year) + " ";
    case 41:
        return Word(ids::QuarterLetter) + Number(FiscalQuarter(month, fiscalStartMonth));
    case 42:
        return Word(ids::QuarterWord) + Number(FiscalQuarter(month, fiscalStartMonth));
    case 43:
        // The year here is the fiscal one: with a start in October, November 1994 shows quarter 1
        // and 95.
        return Word(ids::QuarterLetter) + Number(FiscalQuarter(month, fiscalStartMonth)) + Word(ids::FiscalYearWord) +
               Number(FiscalYear(year, month, fiscalStartMonth) % 100);
    case 44:
        return Word(ids::QuarterWord) + Number(FiscalQuarter(month, fiscalStartMonth)) + ", " + Number(year);
    case 45:
        return Word(uint16_t(ids::FirstQuarterName + FiscalQuarter(month, fiscalStartMonth) - 1));
    case 46:
        return Number(year);
    case 47:
        return TwoDigitYear(year);
    default:
        return {};
    }
}

int32_t SampleDate(int16_t month, int16_t day, int16_t hour = 0, int16_t year = 1994)
{
    return MakeDateTime(year, month, day, hour, 0);
}

// The rows of one list unit: each code with the samples it is shown with.
std::vector<LabelFormatRow> RowsOfUnit(int16_t unit)
{
    // Goes last in a row's samples, to show that the labels continue.
    const int32_t dots = ids::Ellipsis;
    // Makes one row per code, all with the same samples, in the order the codes are given.
    auto same = [](std::initializer_list<int16_t> codes, const std::vector<int32_t>& samples) {
        std::vector<LabelFormatRow> rows;
        for (int16_t code : codes)
            rows.push_back({code, samples});
        return rows;
    };
    // Makes the rows of three counting codes. Their samples are ready texts with consecutive ids,
    // since a count needs a project or reference date that the list does not have.
    auto counting = [](int16_t first, uint16_t firstText) {
        return std::vector<LabelFormatRow>{
            {first, {firstText}}, {int16_t(first + 1), {firstText + 1}}, {int16_t(first + 2), {firstText + 2}}};
    };
    auto join = [](std::initializer_list<std::vector<LabelFormatRow>> parts) {
        std::vector<LabelFormatRow> rows;
        for (const auto& part : parts)
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    };
    const int32_t jan31 = SampleDate(1, 31), feb1 = SampleDate(2, 1), feb2 = SampleDate(2, 2);
    const int32_t jan1 = SampleDate(1, 1), jan8 = SampleDate(1, 8), jan15 = SampleDate(1, 15);
    // The lists run from 0 for hours to 5 for years, with 6 for the empty format. Row order is
    // list order and need not follow the codes: weeks show 27 before 25.
    switch (unit) {
    case 0:
        return join({same({1, 2, 3}, {SampleDate(1, 1, 11), SampleDate(1, 1, 12), SampleDate(1, 1, 13), dots}),
                     same({4, 5}, {SampleDate(1, 1, 12), SampleDate(1, 1, 13), dots}),
                     same({20}, {SampleDate(1, 31, 0), dots}), counting(6, ids::HourCounts)});
    case 1:
        return join({same({9}, {jan31, feb1, feb2, dots}), same({10, 11}, {jan31, feb1, dots}),
                     same({12, 13}, {jan31, feb1, feb2, dots}), same({14, 15}, {jan31, feb1, dots}),
                     same({16}, {jan31, dots}), counting(17, ids::DayCounts)});
    case 2:
        return join({same({21}, {jan1, jan8, dots}), same({22, 23}, {jan1, dots}), same({24, 26}, {jan1, jan8, dots}),
                     same({27}, {jan1, dots}), same({25}, {jan1, jan8, jan15, dots}), same({28}, {ids::WeekNumbers}),
                     counting(29, ids::WeekCounts)});
    case 3:
        return join(
            {same({32, 33, 34, 37}, {jan1, feb1, dots}), same({35}, {jan1, dots}), counting(38, ids::MonthCounts)});
    case 4:
        return join({same({41, 42, 43}, {jan1, SampleDate(4, 1), dots}), same({44, 45}, {jan1, dots})});
    case 5:
        return join({same({46, 47}, {jan1, SampleDate(1, 1, 0, 1995), dots}), counting(48, ids::YearCounts)});
    case 6:
        return {{kEmptyLabelFormat, {}}};
    default:
        return {};
    }
}

// The lists are built on the first call and kept, so the returned reference stays good. They hold
// only dates and text ids; the wording is made in ItemText each time a list is filled. An unknown
// unit gets an empty list.
const std::vector<LabelFormatRow>& Rows(int16_t unit)
{
    static const std::vector<std::vector<LabelFormatRow>> all = [] {
        std::vector<std::vector<LabelFormatRow>> lists;
        for (int16_t list = 0; list < kLabelListCount; ++list)
            lists.push_back(RowsOfUnit(list));
        return lists;
    }();
    static const std::vector<LabelFormatRow> none;
    return unit >= 0 && unit < kLabelListCount ? all[size_t(unit)] : none;
}

std::string ItemText(const LabelFormatRow& row)
{
    std::string text;
    for (const int32_t sample : row.samples) {
        // Dates are each followed by a comma and texts are added as they are: code 9 gives
        // "31,1,2," and then the ellipsis text. No project dates are needed, as counting rows hold
        // no dates.
        if (sample >= kFirstSampleDate)
            text += Label(row.code, sample, 1, -1, -1, -1, nullptr) + ",";
        else
            text += Word(uint16_t(sample));
    }
    return text;
}

}  // namespace

// Label has a result for each code from 1 to 50: the counting table takes 6-8, 17-19, 29-31, 38-40
// and 48-50, and the switch takes the rest.
bool IsTimeScaleFormatCode(int16_t code) { return (code >= 1 && code <= 50) || code == kEmptyLabelFormat; }

void FormatTimeScaleLabel(String& out, int16_t code, DateTime date, int16_t fiscalStartMonth, DateTime projectStart,
                          DateTime projectFinish, DateTime referenceDate, const Calendar* calendar)
{
    out = Label(code, date, fiscalStartMonth, projectStart, projectFinish, referenceDate, calendar).c_str();
}

String MakeTimeScaleLabel(int16_t code, DateTime date, int16_t fiscalStartMonth, DateTime projectStart,
                          DateTime projectFinish, DateTime referenceDate, const Calendar* calendar)
{
    String label;
    FormatTimeScaleLabel(label, code, date, fiscalStartMonth, projectStart, projectFinish, referenceDate, calendar);
    return label;
}

void FillTimeScaleFormatList(BaseListBox& listBox, int16_t unit)
{
    // Cleared before the unit is checked, so an unknown unit leaves the box empty instead of
    // showing the previous unit's formats.
    listBox.Clear();
    const std::vector<LabelFormatRow>& rows = Rows(unit);
    if (rows.empty())
        return;
    // The box must keep the items in the order they are added, because a selection is matched to
    // its code by position alone.
    for (const LabelFormatRow& row : rows)
        listBox.AddString(ItemText(row).c_str());
    listBox.ChangeSelection(0);
}

// Here n counts from 1, while TimeScaleFormatIndex answers from 0. In the hour list n = 6 gives
// code 20; a position outside the list gives 0.
int16_t TimeScaleFormatCode(int16_t unit, int16_t n)
{
    const std::vector<LabelFormatRow>& rows = Rows(unit);
    return n >= 1 && size_t(n) <= rows.size() ? rows[size_t(n - 1)].code : int16_t(0);
}

// Week code 25 is the seventh row and gives 6. A code that is not in the unit's list also gives 0,
// so the result alone does not tell it from the first row.
int16_t TimeScaleFormatIndex(int16_t unit, int16_t code)
{
    const std::vector<LabelFormatRow>& rows = Rows(unit);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code == code)
            return int16_t(i);
    return 0;
}

// A code from another unit's list selects the first row.
void SelectTimeScaleFormat(BaseListBox& listBox, int16_t unit, int16_t code)
{
    listBox.ChangeSelection(TimeScaleFormatIndex(unit, code));
}
