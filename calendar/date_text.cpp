/*
 * Turns day numbers and minutes of the day into display or exchange text, and reads typed dates
 * and times back. Names, am/pm words and separators sit in one static table, filled from the
 * string table on first need and shared by both directions; field order and clock form are looked
 * up in the global preferences on each call. Date parsing runs in two stages: ScanDateFields
 * splits the text into three numbers, then ParseDate settles which is year, month and day and
 * checks them. ParseDateTimeEx hands whatever follows the date to ParseTime. Parsers return how
 * many characters they used, so a caller can detect unread text.
 */
#include "calendar/date_text.h"

#include "calendar/text_string_ids.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Sizes of whole buffers, terminating zero included: a long name keeps at most 14 characters, a
// short one 7 and a word or separator 4. A translation with longer texts needs these raised.
constexpr int kLongNameBytes = 15;
constexpr int kShortNameBytes = 8;
constexpr int kWordBytes = 5;
// The room of a date's or a time's part of a date-time text, far more than either needs.
constexpr int kDatePartRoom = 256;

// The names and words of date and time texts, read from the string table.
struct DateTimeNames {
    bool loaded = false;
    char months[12][kLongNameBytes] = {};
    char shortMonths[12][kShortNameBytes] = {};
    char days[7][kLongNameBytes] = {};
    char shortDays[7][kShortNameBytes] = {};
    char parserAm[kWordBytes] = {};
    char parserPm[kWordBytes] = {};
    char displayAm[kWordBytes] = {};
    char displayPm[kWordBytes] = {};
    char separator24[kWordBytes] = {};
    char separator24H[kWordBytes] = {};
    char separator12[kWordBytes] = {};
    char dateSeparator[kWordBytes] = {};
};

// Gives the table as it stands, loaded or not. LoadDateTimeNames has to use this one: going
// through Names() while the flag is still false would call the loader again without end.
DateTimeNames& NameTables()
{
    static DateTimeNames names;
    return names;
}

const DateTimeNames& Names()
{
    if (!NameTables().loaded)
        LoadDateTimeNames();
    return NameTables();
}

// A stored preference outside the known range falls back to month-day-year, so callers need to
// handle only the three orders. ClockForm does the same with the twelve-hour clock.
int16_t DateOrder()
{
    const int16_t order = GetGlobalPreferences().dateFormat;
    return order >= kDateMonthDayYear && order <= kDateYearMonthDay ? order : kDateMonthDayYear;
}

int16_t ClockForm()
{
    const int16_t form = GetGlobalPreferences().timeFormat;
    return form >= kTime12Hour && form <= kTime24HourWithH ? form : kTime12Hour;
}

// Upper case of a Windows-1252 letter: a-z and the accented lower-case letters.
unsigned char FoldCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    // In this range lower and upper case lie 0x20 apart, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign, not a letter, and 0xFF is left out because its capital is not 0x20 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// Every byte from 128 up counts as a letter, so that accented month names from a translated string
// table are read as one word.
bool IsDateLetter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 128;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Twelve-hour form of an hour 0-24: 0 and 24 show as 12.
int ShownHour(int hour)
{
    if (hour > 12)
        return hour - 12;
    return hour == 0 ? 12 : hour;
}

void CopyName(const char* name, String& out) { out = name; }

// A short text made piece by piece in a buffer, cut where the buffer ends as snprintf cuts:
// the dates and times are made this way many times over in an export.
class TextPieces {
public:
    // The last byte of the buffer is kept back for the terminating zero, which each Add writes
    // again, so the text is complete after every piece. Only pointers into the caller's buffer are
    // held; it must outlive this object.
    template <std::size_t N>
    explicit TextPieces(char (&buffer)[N]) : at_(buffer), end_(buffer + N - 1)
    {
        *at_ = '\0';
    }
    void Add(const char* text)
    {
        while (*text && at_ < end_)
            *at_++ = *text++;
        *at_ = '\0';
    }
    void Add(char c)
    {
        const char text[2] = {c, '\0'};
        Add(text);
    }
    // The number as "%d" writes it, at least width characters: zeros after a sign ("%02d") or
    // blanks before it ("%4d").
    void AddNumber(int value, int width, char pad)
    {
        char digits[16];
        int count = 0;
        // Negating as unsigned keeps the lowest int valid, whose positive value does not fit an
        // int. The loop then collects digits from the last to the first, and runs once for 0 so
        // that it gives "0".
        unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        // The sign counts towards the width. For -5 and width 4 the length is 2, so two pad
        // characters are added: "  -5" with blanks, "-005" with zeros. A number wider than the
        // width is written whole.
        const int length = count + (value < 0 ? 1 : 0);
        if (pad == ' ')
            for (int i = length; i < width; ++i)
                Add(' ');
        if (value < 0)
            Add('-');
        if (pad == '0')
            for (int i = length; i < width; ++i)
                Add('0');
        while (count > 0)
            Add(digits[--count]);
    }

private:
    char* at_;
    char* end_;
};

}  // namespace

void LoadDateTimeNames()
{
    DateTimeNames& names = NameTables();
    for (int16_t i = 0; i < 12; ++i) {
        LoadResString(uint16_t(text_strings::FirstMonthName + i), names.months[i], kLongNameBytes);
        LoadResString(uint16_t(text_strings::FirstShortMonthName + i), names.shortMonths[i], kShortNameBytes);
    }
    for (int16_t i = 0; i < 7; ++i) {
        LoadResString(uint16_t(text_strings::FirstDayName + i), names.days[i], kLongNameBytes);
        LoadResString(uint16_t(text_strings::FirstShortDayName + i), names.shortDays[i], kShortNameBytes);
    }
    LoadResString(text_strings::ParserAmWord, names.parserAm, kWordBytes);
    LoadResString(text_strings::ParserPmWord, names.parserPm, kWordBytes);
    LoadResString(text_strings::DisplayAmWord, names.displayAm, kWordBytes);
    LoadResString(text_strings::DisplayPmWord, names.displayPm, kWordBytes);
    LoadResString(text_strings::TimeSeparator24, names.separator24, kWordBytes);
    LoadResString(text_strings::TimeSeparator24H, names.separator24H, kWordBytes);
    LoadResString(text_strings::TimeSeparator12, names.separator12, kWordBytes);
    LoadResString(text_strings::DateSeparator, names.dateSeparator, kWordBytes);
    // Names() tests nothing but this flag. A direct call of this function ignores it and reads all
    // the texts again.
    names.loaded = true;
}

void FormatMonthName(int16_t month, String& out)
{
    CopyName(month >= 0 && month < 12 ? Names().months[month] : "", out);
}

void FormatShortMonthName(int16_t month, String& out)
{
    CopyName(month >= 0 && month < 12 ? Names().shortMonths[month] : "", out);
}

void FormatDayName(int16_t weekday, String& out)
{
    CopyName(weekday >= 0 && weekday < 7 ? Names().days[weekday] : "", out);
}

void FormatShortDayName(int16_t weekday, String& out)
{
    CopyName(weekday >= 0 && weekday < 7 ? Names().shortDays[weekday] : "", out);
}

void FormatDate(int32_t dayNumber, String& out, bool exportForm)
{
    if (dayNumber < 0) {
        out.Clear();
        return;
    }
    const CalendarDate date = DayNumberToDate(dayNumber);
    const int year = YearIndexToYear(date.yearIndex);
    char text[48];
    TextPieces pieces(text);
    // The exchange form uses neither the preferences nor the string table, so exported text stays
    // the same whatever language or date order is set.
    if (exportForm) {
        pieces.AddNumber(year, 4, ' ');
        pieces.Add('-');
        pieces.AddNumber(int(date.month), 2, '0');
        pieces.Add('-');
        pieces.AddNumber(int(date.day), 2, '0');
    } else {
        // The fields start in month-day-year order and are rearranged from there. 15 March 1994
        // gives 3, 15, 94; day first swaps the first two to 15, 3, 94; year first makes 94, 3, 15.
        int first = date.month, second = date.day, third = year % 100;
        if (DateOrder() == kDateDayMonthYear)
            std::swap(first, second);
        else if (DateOrder() == kDateYearMonthDay) {
            first = year % 100;
            second = date.month;
            third = date.day;
        }
        const char* separator = Names().dateSeparator;
        pieces.AddNumber(first, 2, '0');
        pieces.Add(separator);
        pieces.AddNumber(second, 2, '0');
        pieces.Add(separator);
        pieces.AddNumber(third, 2, '0');
    }
    out = text;
}

void FormatTime(int32_t minuteOfDay, String& out, bool exportForm)
{
    // Minute 1440, the end of the day, is accepted and shows as hour 24: "24:00:00" in the
    // exchange form.
    if (minuteOfDay < 0 || minuteOfDay > MinutesPerDay) {
        out.Clear();
        return;
    }
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    char text[48];
    TextPieces pieces(text);
    if (exportForm) {
        pieces.AddNumber(hour, 2, '0');
        pieces.Add(':');
        pieces.AddNumber(minute, 2, '0');
        pieces.Add(":00");
    } else if (ClockForm() == kTime24Hour || ClockForm() == kTime24HourWithH) {
        const char* separator = ClockForm() == kTime24Hour ? Names().separator24 : Names().separator24H;
        pieces.AddNumber(hour, 2, '0');
        pieces.Add(separator);
        pieces.AddNumber(minute, 2, '0');
    } else {
        // The remainder puts hour 24 back in the morning, so 1440 reads as 12 am, while noon (720,
        // hour 12) is the first to take the pm word.
        const char* word = hour % 24 > 11 ? Names().displayPm : Names().displayAm;
        pieces.AddNumber(ShownHour(hour), 0, ' ');
        pieces.Add(Names().separator12);
        pieces.AddNumber(minute, 2, '0');
        pieces.Add(' ');
        pieces.Add(word);
    }
    out = text;
}

void FormatDateTime(DateTime value, String& out, bool exportForm)
{
    if (value < 0) {
        out.Clear();
        return;
    }
    // Both parts are made in rooms of their own, without a buffer from the heap: a date and a
    // time are short texts.
    char dateRoom[kDatePartRoom];
    char timeRoom[kDatePartRoom];
    String date(kDatePartRoom - 1, dateRoom);
    String time(kDatePartRoom - 1, timeRoom);
    // The remainder is at most 1439, so midnight is written as minute 0 of the following day and
    // never as hour 24.
    FormatDate(value / MinutesPerDay, date, exportForm);
    FormatTime(value % MinutesPerDay, time, exportForm);
    date += ' ';
    date += time;
    out = date;
}

void FormatDateTimeByPref(DateTime value, String& out)
{
    if (value < 0) {
        out.Clear();
        return;
    }
    if (GetGlobalPreferences().timeWithDate)
        FormatDateTime(value, out, false);
    else
        FormatDate(value / MinutesPerDay, out, false);
}

void FormatHourLabel(int32_t minuteOfDay, String& out)
{
    if (minuteOfDay < 0 || minuteOfDay > MinutesPerDay) {
        out.Clear();
        return;
    }
    // Minutes within the hour are dropped: 810 gives hour 13 and the label "1pm".
    const int hour = minuteOfDay / 60;
    const char* word = hour % 24 > 11 ? Names().displayPm : Names().displayAm;
    char text[32];
    std::snprintf(text, sizeof text, "%d%s", ShownHour(hour), word);
    out = text;
}

// Counts the months that begin with the word and accepts only a single match. With English names
// "Jun" gives 6, but "Ju" fits June and July and gives 0. An empty word fits all twelve and so
// gives 0 as well.
int16_t MonthFromName(const String& word)
{
    const int length = word.Length();
    int16_t found = 0;
    int matches = 0;
    for (int16_t month = 0; month < 12; ++month) {
        const char* name = Names().months[month];
        if (length > int(std::strlen(name)))
            continue;
        bool same = true;
        for (int i = 0; i < length && same; ++i)
            same =
                FoldCase(static_cast<unsigned char>(word[int16_t(i)])) == FoldCase(static_cast<unsigned char>(name[i]));
        if (same) {
            found = int16_t(month + 1);
            ++matches;
        }
    }
    return matches == 1 ? found : 0;
}

bool IsValidDate(int16_t yearIndex, int16_t month, int16_t day)
{
    // The year index counts from 1980, so 0 to 99 stands for 1980 to 2079. The month is tested
    // before DaysInMonth is called, which therefore gets only months 1 to 12.
    return yearIndex >= 0 && yearIndex <= 99 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(yearIndex, month);
}

// Hour 24 is refused here although FormatTime can show it; typed midnight has to be hour 0 or 12
// am.
bool IsValidTime(int16_t hour, int16_t minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

namespace {

// Reads the three fields of a date. Answers the characters used through the last character
// of the date, or -1; fields[] receive the numbers as typed and order the order they are in.
int16_t ScanDateFields(const String& text, bool strict, int32_t fields[3], int16_t& order)
{
    // The caller must pass fields set to zero, since digits are added onto them, and order set to
    // the preferred order, since only a month word changes it.
    const int16_t length = text.Length();
    bool monthRead = false;
    // The terminating zero counts as a separator so that a number at the very end of the text is
    // closed. A comma counts only after a month word, as in "Mar 15, 94".
    auto isSeparator = [&](char c) {
        return c == '/' || c == '-' || c == '\\' || c == ' ' || c == '\0' || (monthRead && c == ',');
    };
    int field = 0;
    int count = 0;
    char word[10] = {};
    int wordLength = 0;
    int16_t used = 0;
    for (int16_t pos = 0; pos < length && field < 3; ++pos) {
        const char c = text[pos];
        const char next = text[int16_t(pos + 1)];  // '\0' at the end of the text
        if (IsDigit(c)) {
            // A number ends before a separator or at its fourth digit, which keeps each field at
            // 9999 or less, within the later 16-bit casts. Thus in "3/15/19948:30" the year is
            // 1994 and "8:30" is left for the time. Any other character may follow only the third
            // number; after an earlier one it makes the text no date.
            fields[field] = fields[field] * 10 + (c - '0');
            if (isSeparator(next)) {
                ++field;
                count = 0;
                used = int16_t(pos + 1);
            } else if (++count == 4) {
                ++field;
                count = 0;
                used = int16_t(pos + 1);
            } else if (!IsDigit(next)) {
                if (field != 2)
                    return -1;
                ++field;
                used = int16_t(pos + 1);
            }
        } else if (IsDateLetter(c)) {
            if (field >= 2 || monthRead)
                return -1;
            if (wordLength < 9)
                word[wordLength++] = c;
            // The count closes a word at its tenth letter, while the buffer keeps the first nine.
            // A word that names no month is dropped without filling a field, so with English names
            // "15 of Mar 94" still reads as 15 March.
            const bool wordGoesOn = IsDateLetter(next) && ++count < 10;
            if (!wordGoesOn) {
                if (wordLength >= 2 || !strict) {
                    word[wordLength] = '\0';
                    const int16_t month = MonthFromName(String(word));
                    if (month != 0) {
                        fields[field] = month;
                        // A month word in second place moves to the front: "15 Mar 94" has 15 and
                        // 3 here and becomes 3, 15, which matches the month-first order set below.
                        if (field == 1)
                            std::swap(fields[0], fields[1]);
                        ++field;
                        order = kDateMonthDayYear;
                        monthRead = true;
                        used = int16_t(pos + 1);
                    }
                }
                wordLength = 0;
                count = 0;
            }
        } else if (field == 0 || !isSeparator(c)) {
            return -1;
        }
    }
    return field < 3 ? int16_t(-1) : used;
}

}  // namespace

int16_t ParseDate(const String& text, int32_t& dayNumber)
{
    // The strict mark arrives in the output parameter, so it must be looked at before the day is
    // overwritten with -1.
    const bool strict = dayNumber == kStrictDateParse;
    dayNumber = -1;
    if (text.IsBlank())
        return 0;
    int32_t fields[3] = {0, 0, 0};
    int16_t order = DateOrder();
    const int16_t used = ScanDateFields(text, strict, fields, order);
    if (used < 0)
        return -1;
    int32_t a = fields[0], b = fields[1], c = fields[2];
    // No month or day is above 100, so "1994-03-15" is taken year first under every preference.
    // The steps below bring each order to a = month, b = day, c = year.
    if (a > 100)
        order = kDateYearMonthDay;
    if (order == kDateDayMonthYear) {
        std::swap(a, b);
    } else if (order == kDateYearMonthDay) {
        const int32_t year = a;
        a = b;
        b = c;
        c = year;
    }
    // A year of four digits must lie on the time axis; one of two digits is placed in the
    // hundred years from 1980 (05 is 2005, 94 is 1994, and 100 is 2000).
    if (c > 1900) {
        if (c < 1980 || c > 2079)
            return -1;
        c -= 1900;
    } else if (c > 100) {
        return -1;
    }
    // Here c counts years from 1900. 94 stays and gives index 14 (1994); 5 becomes 105 and gives
    // index 25 (2005).
    if (c < 80)
        c += 100;
    const int16_t yearIndex = int16_t(c - 80);
    if (!IsValidDate(yearIndex, int16_t(a), int16_t(b)))
        return -1;
    // Every date the program works with lies on the time axis, which ends at the far date:
    // a later day could only be moved back to before itself.
    const int32_t day = DateToDayNumber(yearIndex, int16_t(a), int16_t(b));
    if (day > FarDay)
        return -1;
    dayNumber = day;
    return used;
}

namespace {

// True when the text from pos on is the word, without regard to case.
bool RestIsWord(const String& text, int16_t pos, const char* word)
{
    // The word must fill the whole rest of the text; "pm" followed by anything more does not
    // match.
    const int16_t rest = int16_t(text.Length() - pos);
    if (rest != int16_t(std::strlen(word)))
        return false;
    for (int16_t i = 0; i < rest; ++i)
        if (FoldCase(static_cast<unsigned char>(text[int16_t(pos + i)])) !=
            FoldCase(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

}  // namespace

int16_t ParseTime(const String& text, int16_t& minuteOfDay)
{
    const DateTimeNames& names = Names();
    int32_t parts[2] = {0, 0};  // hour, minute
    int field = 0;
    int count = 0;
    bool am = true;
    bool amWord = false;
    const int16_t length = text.Length();
    int16_t pos = 0;
    while (pos < length) {
        const char c = text[pos];
        const char next = text[int16_t(pos + 1)];
        if (IsDigit(c)) {
            if (field < 2) {
                parts[field] = parts[field] * 10 + (c - '0');
                // A field closes at its second digit or before a character that is no digit, so
                // "0830" splits into 08 and 30. Digits after the second field are passed over,
                // which lets "08:30:00" read as 8:30 with all its characters used.
                if (!IsDigit(next) || ++count == 2) {
                    ++field;
                    count = 0;
                }
            }
            ++pos;
            continue;
        }
        // Only blanks and tabs may stand before the hour; anything else means there is no time,
        // and the minute is left unchanged. After the hour, any character that starts no am/pm
        // word is skipped, so every separator form is accepted.
        if (field == 0) {
            if (c != ' ' && c != '\t')
                return 0;
            ++pos;
            continue;
        }
        const unsigned char upper = FoldCase(static_cast<unsigned char>(c));
        const char* marker = nullptr;
        if (names.parserPm[0] != '\0' && upper == FoldCase(static_cast<unsigned char>(names.parserPm[0])))
            marker = names.parserPm;
        else if (names.parserAm[0] != '\0' && upper == FoldCase(static_cast<unsigned char>(names.parserAm[0])))
            marker = names.parserAm;
        if (marker) {
            // The first letter alone is enough, as in "8:30 p". If the rest is not exactly the
            // word, only that letter counts as used, and the caller sees that text remains.
            pos = int16_t(pos + (RestIsWord(text, pos, marker) ? int16_t(std::strlen(marker)) : 1));
            am = marker == names.parserAm;
            amWord = am;
            break;
        }
        ++pos;
    }
    if (field == 0) {
        minuteOfDay = 0;
        return 0;
    }
    int32_t hour = parts[0];
    // 12 pm stays 12 and 8 pm becomes 20. Hour 12 turns into 0 only when an am word was really
    // typed; a bare "12:30" stays half past noon, which is why amWord is kept apart from am.
    if (!am && hour < 12)
        hour += 12;
    else if (amWord && hour == 12)
        hour = 0;
    if (!IsValidTime(int16_t(hour), int16_t(parts[1]))) {
        minuteOfDay = kNoTimeOfDay;
        return -1;
    }
    minuteOfDay = int16_t(hour * 60 + parts[1]);
    return pos;
}

int16_t ParseDateTimeEx(const String& text, DateTime& value, bool& dateOnly)
{
    dateOnly = true;
    // Passes the caller's value on as the in-value of ParseDate, so a value of kStrictDateParse
    // makes this parse strict too.
    int32_t day = value;
    const int16_t dateUsed = ParseDate(text, day);
    if (dateUsed < 0)
        return -1;
    if (dateUsed == 0) {
        value = -1;
        return 0;
    }
    // (The rest is read from stack room: a date is read by the ten thousand in an import.)
    const int16_t restAt = std::min(dateUsed, text.Length());
    const StringInRoom<kDatePartRoom> restRoom(text.Text() + restAt, std::size_t(text.Length() - restAt));
    const String& rest = restRoom.Text();
    int16_t minute = 0;
    int16_t timeUsed = ParseTime(rest, minute);
    if (timeUsed > 0)
        dateOnly = false;
    if (timeUsed < 0) {
        // The caller refuses the text, as it was not read whole; the value keeps the date.
        timeUsed = 0;
        minute = 0;
    }
    const DateTime read = day * MinutesPerDay + minute;
    if (read > FarDate)
        return -1;  // a time on the far date's own day, past its first minute
    // Assigned only once every check has passed, so the -1 returns leave the caller's value as it
    // was.
    value = read;
    return int16_t(dateUsed + timeUsed);
}

// The value is read before it is written, as in ParseDateTimeEx, so the caller must set it
// beforehand.
int16_t ParseDateTime(const String& text, DateTime& value)
{
    bool dateOnly = true;
    return ParseDateTimeEx(text, value, dateOnly);
}
