#include "calendar/duration_text.h"

#include "calendar/text_string_ids.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/resources.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace {

constexpr int kLetterCount = 5;

// The five unit letters of the string table, minute to month.
void LoadUnitLetters(char (&letters)[kLetterCount + 1])
{
    LoadResString(text_strings::DurationUnitLetters, letters, int16_t(sizeof letters));
    // The letters are indexed by unit, so a string of any other length is replaced whole by the
    // default set. The copy of six bytes includes the closing zero.
    if (std::strlen(letters) != kLetterCount)
        std::memcpy(letters, "mhdwM", sizeof letters);
}

// The unit letters as LoadUnitLetters gives them, with the unit each character stands for,
// made again only when the registered resources change: a duration is read a letter at a
// time, in every duration field an import sets. (Each thread keeps its own.)
struct UnitLetterTable {
    uint64_t generation = ~uint64_t(0);
    char letters[kLetterCount + 1] = {};
    DurationUnit unitOf[256] = {};
};

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

const UnitLetterTable& UnitLetterTableNow()
{
    thread_local UnitLetterTable table;
    const uint64_t generation = win::ResourceModulesGeneration();
    if (table.generation != generation) {
        LoadUnitLetters(table.letters);
        // A letter as the table has it first; else the capital of one.
        for (DurationUnit& unit : table.unitOf)
            unit = kNoUnit;
        for (DurationUnit unit = kLetterCount - 1; unit >= 0; --unit)
            table.unitOf[uint8_t(UpperLetter(table.letters[unit]))] = unit;
        for (DurationUnit unit = kLetterCount - 1; unit >= 0; --unit)
            table.unitOf[uint8_t(table.letters[unit])] = unit;
        table.unitOf[0] = kNoUnit;
        table.generation = generation;
    }
    return table;
}

const char* UnitLetters() { return UnitLetterTableNow().letters; }

// Guards against a preference of zero or less, which would otherwise become a divisor in the
// formatting functions.
int32_t LengthOr(int32_t length, int32_t fallback) { return length > 0 ? length : fallback; }

// Room that the number texts and the unit letters put after them fit in, made at once: an
// owned String grows to exactly the size asked for, so a text made without room is made
// again for every letter added.
constexpr int kNumberRoom = 31;
// Whole numbers below this are written by their digits alone.
constexpr double kWholeDigitsBelow = 1e9;

// Whether the number is written by its digits alone, which with a few unit letters after them
// fit room of kNumberRoom characters.
bool IsWholeDigitsNumber(double value) { return value == std::floor(value) && std::fabs(value) < kWholeDigitsBelow; }

// Room in which a text being read is worked on, taken from the stack: a typed value is far
// shorter (a longer text is copied to the heap).
constexpr int kReadRoom = 255;

// A duration's number has at most ten digits before its decimals, so with at most this many
// decimals it and its unit letter fit room of kNumberRoom characters.
constexpr int16_t kMostDecimalsInRoom = 8;

// The number with at most `decimals` decimals, trailing zeros and a bare decimal separator
// dropped: 2.50 gives 2.5, 3.00 gives 3. Made in text, which has room for kNumberRoom
// characters (or grows).
void MakeTrimmedNumber(double value, int16_t decimals, String& text)
{
    // A whole number (most durations) is its digits alone, which is what the rounding and
    // trimming below leave of it.
    if (IsWholeDigitsNumber(value)) {
        char digits[24];
        *std::to_chars(digits, digits + sizeof digits - 1, static_cast<long long>(value)).ptr = '\0';
        text = digits;
        return;
    }
    text.FormatReal(value, decimals + 2, decimals);
    int length = text.Length();
    while (length > 0 && text[int16_t(length - 1)] == '0')
        --length;
    if (length > 0 && !(text[int16_t(length - 1)] >= '0' && text[int16_t(length - 1)] <= '9'))
        --length;
    text.SetLength(length);
    text.Trim();
    if (CompareCase(text.Text(), "-0") == 0)
        text = "0";
}

String TrimmedNumber(double value, int16_t decimals)
{
    String text(kNumberRoom);
    MakeTrimmedNumber(value, decimals, text);
    return text;
}

// Copies text into out; false, leaving out unchanged, when out cannot hold it whole.
bool Deliver(const String& text, String& out)
{
    // A string that does not own its buffer cannot grow, and its capacity must be at least one
    // more than the text length.
    if (!out.Owns() && out.Capacity() <= text.Length())
        return false;
    out = text;
    return out.Length() == text.Length();
}

// Reads the number of text with String::ToReal; false when no digit was read.
bool ReadNumber(const String& text, double& number)
{
    double value = 0.0;
    const int16_t read = text.ToReal(value);
    bool digit = false;
    for (int16_t i = 0; i < read && !digit; ++i)
        digit = text[i] >= '0' && text[i] <= '9';
    // A count of characters read is not enough, since it may cover only a sign or a separator; a
    // digit must be among them. Values too large for a double are refused here as well.
    if (!digit || !std::isfinite(value))
        return false;
    number = value;
    return true;
}

// Minutes of a number of units, rounded to the nearest minute; false above the largest
// duration.
bool UnitsToMinutes(double number, DurationUnit unit, int32_t& minutes)
{
    const double magnitude = std::fabs(number) * MinutesPerDurationUnit(unit);
    // Written as a negated comparison so that a NaN fails too. The limit is tested before the
    // cast, which would be undefined for a value outside the int32_t range.
    if (!(magnitude <= double(kLargestTypedDuration)))
        return false;
    // Rounding the magnitude and restoring the sign afterwards treats both signs alike: 1.5
    // minutes gives 2 and -1.5 gives -2.
    const int32_t rounded = int32_t(magnitude + 0.5);
    minutes = number < 0 ? -rounded : rounded;
    return true;
}

// A minus sign is not part of a run; ParsePertTriple refuses it on its own.
bool IsRunCharacter(char c) { return (c >= '0' && c <= '9') || c == DecimalSeparator(); }

}  // namespace

int32_t MinutesPerDurationUnit(DurationUnit unit)
{
    const GlobalPreferences& preferences = GetGlobalPreferences();
    switch (unit) {
    case kUnitMinute:
        return 1;
    case kUnitHour:
        return 60;
    case kUnitDay:
        return LengthOr(preferences.workPerDay, 480);
    case kUnitWeek:
        return LengthOr(preferences.workPerWeek, 2400);
    case kUnitMonth:
        return LengthOr(preferences.workPerMonth, 10080);
    default:
        break;
    }
    // With no unit given, the default time scale decides. The range check means the call below
    // lands in one of the cases above, so it goes only one level deep; a scale outside the range
    // counts as a day.
    const DurationUnit scale = preferences.defaultTimeScale;
    if (scale >= kUnitMinute && scale <= kUnitMonth)
        return MinutesPerDurationUnit(scale);
    return LengthOr(preferences.workPerDay, 480);
}

// In rates and units, no unit means a plain number with factor 1, whereas MinutesPerDurationUnit
// would apply the default time scale.
int32_t MinutesPerRateUnit(DurationUnit unit) { return unit == kNoUnit ? 1 : MinutesPerDurationUnit(unit); }

char UnitLetter(DurationUnit unit)
{
    if (unit < kUnitMinute || unit > kUnitMonth)
        return ' ';
    return UnitLetters()[unit];
}

DurationUnit UnitFromLetter(char c) { return UnitLetterTableNow().unitOf[uint8_t(c)]; }

bool FormatDuration(int32_t minutes, String& out, DurationUnit unit, int16_t decimals)
{
    const double number = double(minutes) / MinutesPerDurationUnit(unit);
    if (decimals < 0 || decimals > kMostDecimalsInRoom) {
        String text = TrimmedNumber(number, decimals);
        text += UnitLetter(unit);
        return Deliver(text, out);
    }
    // Made in room of its own: durations are written by the hundred thousand in an export.
    char room[kNumberRoom + 1];
    String text(kNumberRoom, room);
    MakeTrimmedNumber(number, decimals, text);
    text += UnitLetter(unit);
    return Deliver(text, out);
}

int16_t ParseDurationNumber(const String& text, double& number, DurationUnit& unit)
{
    StringInRoom<kReadRoom> room(text);
    String& copy = room.Text();
    int16_t result = -1;
    DurationUnit given = kNoUnit;
    for (int16_t pos = 0; pos < text.Length(); ++pos) {
        given = UnitFromLetter(text[pos]);
        if (given != kNoUnit) {
            copy.Delete(pos, 1);
            result = pos;
            break;
        }
    }
    if (result < 0) {
        if (number == kStrictDurationParse)
            return -1;
        given = GetGlobalPreferences().defaultTimeScale;
        result = text.Length();
    }
    double value = 0.0;
    if (!ReadNumber(copy, value))
        return -1;
    number = value;
    unit = given;
    return result;
}

int16_t ParseDuration(const String& text, int32_t& minutes, DurationUnit& unit)
{
    // The strict marker arrives in minutes and is passed on in number; any other incoming value
    // becomes 0.0.
    double number = minutes == kStrictDurationMinutes ? kStrictDurationParse : 0.0;
    DurationUnit given = unit;
    const int16_t result = ParseDurationNumber(text, number, given);
    if (result < 0)
        return -1;
    int32_t value = 0;
    if (!UnitsToMinutes(number, given, value))
        return -1;
    minutes = value;
    unit = given;
    return result;
}

bool FormatPertTriple(int32_t optimistic, int32_t mostLikely, int32_t pessimistic, String& out, DurationUnit unit,
                      int16_t decimals)
{
    const int32_t values[3] = {optimistic, mostLikely, pessimistic};
    // With few decimals the three durations are made in room of their own, as FormatDuration
    // makes one; with more in texts that grow.
    const bool inRoom = decimals >= 0 && decimals <= kMostDecimalsInRoom;
    char room[3 * kNumberRoom + 1];
    char oneRoom[kNumberRoom + 1];
    String text = inRoom ? String(3 * kNumberRoom, room) : String(3 * kNumberRoom);
    for (int i = 0; i < 3; ++i) {
        String one = inRoom ? String(kNumberRoom, oneRoom) : String(kNumberRoom);
        if (!FormatDuration(values[i], one, unit, decimals)) {
            Deliver(text, out);
            return false;
        }
        if (i < 2)
            one.Buffer()[one.Length() - 1] = '/';
        text += one;
    }
    return Deliver(text, out);
}

int16_t ParsePertTriple(const String& text, int32_t& optimistic, int32_t& mostLikely, int32_t& pessimistic,
                        DurationUnit& unit)
{
    DurationUnit given = GetGlobalPreferences().defaultTimeScale;
    double numbers[3] = {0.0, 0.0, 0.0};
    int count = 0;
    const int16_t length = text.Length();
    int16_t pos = 0;
    while (pos < length) {
        if (text[pos] == '-')
            return -1;
        const int16_t runStart = pos;
        while (pos < length && IsRunCharacter(text[pos]))
            ++pos;
        if (pos > runStart) {
            String run;
            text.SubString(runStart, pos - runStart, run);
            double number = 0.0;
            // The test for a count of three refuses a fourth number and also keeps the write below
            // inside the array.
            if (!ReadNumber(run, number) || count == 3)
                return -1;
            numbers[count++] = number;
        }
        // Any character outside a number separates. A unit letter applies to all three values and
        // the last one wins, so 1d/2d/3h is read as 1, 2 and 3 hours.
        if (pos < length) {
            const DurationUnit letter = UnitFromLetter(text[pos]);
            if (letter != kNoUnit)
                given = letter;
            ++pos;
        }
    }
    if (count < 3)
        return -1;
    // All three are converted before any is handed back, so one value out of range leaves the
    // caller's triple untouched.
    int32_t minutes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!UnitsToMinutes(numbers[i], given, minutes[i]))
            return -1;
    optimistic = minutes[0];
    mostLikely = minutes[1];
    pessimistic = minutes[2];
    unit = given;
    return length;
}

bool FormatRate(double value, DurationUnit unit, DurationUnit perUnit, String& out, int16_t decimals)
{
    // A whole number and its letters are made in room on the stack, any other number in a
    // text that grows.
    const double amount = value / MinutesPerRateUnit(unit) * MinutesPerRateUnit(perUnit);
    char room[kNumberRoom + 1];
    String text = IsWholeDigitsNumber(amount) ? String(kNumberRoom, room) : String(kNumberRoom);
    MakeTrimmedNumber(amount, decimals, text);
    if (unit != kNoUnit)
        text += UnitLetter(unit);
    text += '/';
    text += perUnit == kNoUnit ? '*' : UnitLetter(perUnit);
    Deliver(text, out);
    return true;
}

int16_t ParseRate(const String& text, RateValue& rate, bool slashRequired)
{
    StringInRoom<kReadRoom> room(text);
    String& copy = room.Text();
    DurationUnit unit = rate.unit;
    DurationUnit perUnit = rate.perUnit;
    bool slashSeen = false;
    bool perUnitSeen = false;
    for (int16_t pos = int16_t(text.Length() - 1); pos >= 0; --pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9')
            break;
        if (c == '/' || c == '\\') {
            if (slashSeen)
                return -1;
            slashSeen = true;
            unit = kNoUnit;
            copy.Delete(pos, 1);
            continue;
        }
        const DurationUnit letter = c == '*' ? kNoUnit : UnitFromLetter(c);
        if (c != '*' && letter == kNoUnit)
            continue;  // any other character is passed over
        copy.Delete(pos, 1);
        if (!slashSeen && !perUnitSeen) {
            perUnit = letter;
            perUnitSeen = true;
        } else {
            unit = letter;
            break;
        }
    }
    if (slashRequired && !slashSeen)
        return -1;
    double number = 0.0;
    if (!ReadNumber(copy, number) || number < 0)
        return -1;
    rate.value = number * MinutesPerRateUnit(unit) / MinutesPerRateUnit(perUnit);
    rate.unit = unit;
    rate.perUnit = perUnit;
    return text.Length();
}

bool FormatUnitsValue(double value, DurationUnit unit, String& out, int16_t decimals)
{
    // Made as FormatRate makes its number.
    const double amount = value / MinutesPerRateUnit(unit);
    char room[kNumberRoom + 1];
    String text = IsWholeDigitsNumber(amount) ? String(kNumberRoom, room) : String(kNumberRoom);
    MakeTrimmedNumber(amount, decimals, text);
    if (unit != kNoUnit)
        text += UnitLetter(unit);
    Deliver(text, out);
    return true;
}

int16_t ParseUnitsValue(const String& text, UnitsValue& units)
{
    StringInRoom<kReadRoom> room(text);
    String& copy = room.Text();
    DurationUnit unit = units.unit;
    for (int16_t pos = int16_t(text.Length() - 1); pos >= 0; --pos) {
        const char c = text[pos];
        const DurationUnit letter = c == '*' ? kNoUnit : UnitFromLetter(c);
        if (c == '*' || letter != kNoUnit) {
            unit = letter;
            copy.Delete(pos, 1);
            break;
        }
    }
    double number = 0.0;
    if (!ReadNumber(copy, number) || number < 0)
        return -1;
    units.value = number * MinutesPerRateUnit(unit);
    units.unit = unit;
    return text.Length();
}

int16_t ParsePercent(const String& text, double& fraction)
{
    double number = 0.0;
    int16_t used = text.ToReal(number);
    if (used == 0 || !std::isfinite(number))
        return -1;
    // Without a percent sign the number is already the fraction: 50% and 0.5 both give 0.5. The
    // result counts the sign as read.
    const int16_t percent = text.FindChar('%', used);
    if (percent >= 0) {
        number /= 100.0;
        used = int16_t(percent + 1);
    }
    fraction = number;
    return used;
}

void FormatPercent(double fraction, String& out)
{
    String text;
    // The fraction is scaled up before the sign is added, so 0.5 is written as 50 percent, and
    // ParsePercent divides it back.
    text.FormatReal(fraction * 100.0, 0, 2);
    text += '%';
    out = text;
}
