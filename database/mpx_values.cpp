#include "database/mpx_values.h"

#include "calendar/date_text.h"
#include "core/string.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// Room for the number of a duration as read (longer ones are copied to the heap): the durations
// of a large file are read without an allocation each.
constexpr int kNumberRoom = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// A year of one or two digits falls in 1980 to 2079: 80 gives 1980, 6 gives 2006, 79 gives 2079.
// With three or more digits it is taken as written, so 095 stays 95 and ParseMpxDate refuses it.
// The cap at 9999 keeps a five-digit year within 16 bits.
int16_t FullYear(int32_t year, std::size_t digits)
{
    if (digits <= 2)
        return int16_t(year >= 80 ? 1900 + year : 2000 + year);
    return int16_t(std::min<int32_t>(year, 9999));
}

struct UnitWord {
    std::string_view word;
    DurationUnit unit;
    int16_t months;  // a year counts 12 months; 0 for every other unit
};

// The words are in lower case because ParseMpxDuration lowers its text before comparing. Each
// appears once, since the search there runs to the end of the table and would keep the last match.
constexpr UnitWord kUnitWords[] = {
    {"m", kUnitMinute, 0},       {"min", kUnitMinute, 0}, {"mins", kUnitMinute, 0}, {"minute", kUnitMinute, 0},
    {"minutes", kUnitMinute, 0}, {"h", kUnitHour, 0},     {"hr", kUnitHour, 0},     {"hrs", kUnitHour, 0},
    {"hour", kUnitHour, 0},      {"hours", kUnitHour, 0}, {"d", kUnitDay, 0},       {"dy", kUnitDay, 0},
    {"day", kUnitDay, 0},        {"days", kUnitDay, 0},   {"w", kUnitWeek, 0},      {"wk", kUnitWeek, 0},
    {"wks", kUnitWeek, 0},       {"week", kUnitWeek, 0},  {"weeks", kUnitWeek, 0},  {"mo", kUnitMonth, 0},
    {"mon", kUnitMonth, 0},      {"mons", kUnitMonth, 0}, {"month", kUnitMonth, 0}, {"months", kUnitMonth, 0},
    {"y", kUnitMonth, 12},       {"yr", kUnitMonth, 12},  {"yrs", kUnitMonth, 12},  {"year", kUnitMonth, 12},
    {"years", kUnitMonth, 12},
};

}  // namespace

bool ParseMpxDate(const std::string& text, int16_t order, MpxDate& date)
{
    std::size_t p = 0;
    const std::size_t end = text.size();
    while (p < end && IsBlank(text[p]))
        ++p;
    // A weekday word ("Wed", "Wednesday,") before the date.
    if (p < end && IsLetter(text[p])) {
        while (p < end && IsLetter(text[p]))
            ++p;
        while (p < end && (IsBlank(text[p]) || text[p] == ','))
            ++p;
    }
    int32_t numbers[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            // One separator between the numbers: any character that is no digit or blank.
            if (p >= end || IsDigit(text[p]) || IsBlank(text[p]))
                return false;
            ++p;
        }
        while (p < end && IsDigit(text[p]) && digits[n] < 5) {
            numbers[n] = numbers[n] * 10 + (text[p] - '0');
            ++digits[n];
            ++p;
        }
        if (digits[n] == 0 || (p < end && IsDigit(text[p])))
            return false;
    }
    int32_t year = 0, month = 0, day = 0;
    std::size_t yearDigits = 0;
    switch (order) {
    case mpx_date_order::DayMonthYear:
        day = numbers[0], month = numbers[1], year = numbers[2], yearDigits = digits[2];
        break;
    case mpx_date_order::YearMonthDay:
        year = numbers[0], month = numbers[1], day = numbers[2], yearDigits = digits[0];
        break;
    default:
        month = numbers[0], day = numbers[1], year = numbers[2], yearDigits = digits[2];
        break;
    }
    const int16_t fullYear = FullYear(year, yearDigits);
    if (fullYear < 1980 || month < 1 || month > 12)
        return false;
    const int16_t yearIndex = YearToYearIndex(fullYear);
    if (day < 1 || day > DaysInMonth(yearIndex, int16_t(month)))
        return false;
    date.day = DateToDayNumber(yearIndex, int16_t(month), int16_t(day));
    // Every date of the program lies on the time axis, which ends at the far date.
    if (date.day > FarDay)
        return false;
    date.minute = -1;
    while (p < end && IsBlank(text[p]))
        ++p;
    if (p == end)
        return true;
    // The rest is a time of day, whole.
    const std::string rest = text.substr(p);
    int16_t minute = kNoTimeOfDay;
    const int16_t used = ParseTime(String(rest.c_str()), minute);
    if (used <= 0 || minute == kNoTimeOfDay)
        return false;
    for (std::size_t i = std::size_t(used); i < rest.size(); ++i)
        if (!IsBlank(rest[i]))
            return false;
    if (DateTime(date.day) * MinutesPerDay + minute > FarDate)
        return false;  // a time on the far date's own day, past its first minute
    date.minute = minute;
    return true;
}

bool ParseMpxDuration(const std::string& text, DurationUnit defaultUnit, char thousandsSeparator, bool percentAllowed,
                      MpxDuration& duration)
{
    std::string clean;
    for (const char c : text)
        if (c != thousandsSeparator && !IsBlank(c))
            clean += c;
    std::size_t numberEnd = 0;
    while (numberEnd < clean.size() && (IsDigit(clean[numberEnd]) || clean[numberEnd] == '.' ||
                                        clean[numberEnd] == ',' || (numberEnd == 0 && clean[0] == '-')))
        ++numberEnd;
    if (numberEnd == 0)
        return false;
    double amount = 0.0;
    const StringInRoom<kNumberRoom> number(clean.data(), numberEnd);
    if (number.Text().ToReal(amount) != int16_t(numberEnd) || !std::isfinite(amount))
        return false;
    std::string word = clean.substr(numberEnd);
    if (!word.empty() && word.back() == '?')
        word.pop_back();
    MpxDuration read;
    read.amount = amount;
    if (word.empty()) {
        read.unit = defaultUnit;
    } else if (word == "%") {
        if (!percentAllowed)
            return false;
        read.percent = true;
    } else if (word == "M") {
        read.unit = kUnitMonth;  // the program's own letter for months
    } else {
        std::string lower = Lower(word);
        // Elapsed time ("2ed", "1emon") is read as working time.
        if (lower.size() > 1 && lower[0] == 'e')
            lower.erase(0, 1);
        // (The words are distinct; compared as views, which look at the lengths first.)
        const std::string_view typed(lower);
        const UnitWord* found = nullptr;
        for (const UnitWord& unit : kUnitWords) {
            if (typed == unit.word) {
                found = &unit;
                break;
            }
        }
        if (!found)
            return false;
        read.unit = found->unit;
        if (found->months)
            read.amount *= found->months;
    }
    duration = read;
    return true;
}

std::string ProgramDurationText(const MpxDuration& duration)
{
    char room[kMpxAmountTextRoom + 1];
    String number(kMpxAmountTextRoom, room);
    if (!number.FormatReal(duration.amount, 0, 4))
        return std::string();
    std::string text = number.Text();
    // Trailing zeros of the decimals say nothing.
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && (text.back() == '.' || text.back() == ','))
            text.pop_back();
    }
    if (duration.percent)
        return text + "%";
    return text + UnitLetter(duration.unit);
}
