// The reading half of ImexRecord: one column's value text set into the presented record.
#include "database/imex_record.h"

#include "database/imex_session.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/field_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The unit code of a unit letter: its place in "mhdwM", else in "MHDWM", else 5 (none).
int16_t UnitOfLetter(char letter)
{
    const std::string& letters = ImexKeyword(imex_words::UnitLetters);
    const std::string lower = letters.substr(0, 5);
    if (const std::size_t at = lower.find(letter); letter && at != std::string::npos)
        return int16_t(at);
    std::string upper = lower;
    for (char& c : upper)
        c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (const std::size_t at = upper.find(letter); letter && at != std::string::npos)
        return int16_t(at);
    return 5;
}

bool IsStoredNumberFormat(uint8_t formatKind)
{
    return formatKind == imex_formats::Long || formatKind == imex_formats::Rate || formatKind == imex_formats::Units;
}

// The number a database column holds: the whole text must be one finite number, blanks and
// tabs around it allowed.
bool ParseStoredNumber(const std::string& text, double& number)
{
    const char* start = SkipBlanks(text.c_str(), true);
    if (!start)
        return false;
    char* end = nullptr;
    number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number))
        return false;
    return SkipBlanks(end, true) == nullptr;
}

// Whether a number text is already written as the digits of a whole number below 1e15 (an
// optional minus, no leading zero, no blanks), the form PlainNumberText gives.
bool IsWholeNumberDigits(const std::string& text)
{
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - at;
    if (digits == 0 || digits > 15 || (text[at] == '0' && digits > 1))
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    return true;
}

// Whether a number text is written as a whole number below 1e15 with a fraction of zeros
// ("564.00", "-0.0", "7."), the form of most numbers a text file gives: then digits receives
// what the strtod path of PlainNumberText makes of it (the number's digits without leading
// zeros, a minus kept, a negative zero's too), without a strtod. (The program reads numbers in
// the "C" locale, whose decimal point is the period.)
bool ZeroFractionDigits(const std::string& text, char (&digits)[24])
{
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t point = first;
    while (point < text.size() && text[point] >= '0' && text[point] <= '9')
        ++point;
    if (point == first || point - first > 15 || point == text.size() || text[point] != '.')
        return false;
    for (std::size_t at = point + 1; at < text.size(); ++at)
        if (text[at] != '0')
            return false;
    std::size_t lead = first;
    while (lead + 1 < point && text[lead] == '0')
        ++lead;
    char* end = digits;
    if (first)
        *end++ = '-';
    end = std::copy(text.data() + lead, text.data() + point, end);
    *end = '\0';
    return true;
}

// A number column's text as the record's parser takes it: a whole number that a database gives
// in its floating-point form ("50.0", "1e2") becomes its digits, made in digits; anything else
// stays.
const char* PlainNumberText(const std::string& text, char (&digits)[24])
{
    if (IsWholeNumberDigits(text))
        return text.c_str();
    if (ZeroFractionDigits(text, digits))
        return digits;
    double number = 0;
    if (!ParseStoredNumber(text, number) || number != std::floor(number) || std::fabs(number) > 1e15)
        return text.c_str();
    // The digits of the whole number, a minus before a negative zero too (as "%.0f" writes it).
    char* end = digits;
    if (std::signbit(number))
        *end++ = '-';
    end = std::to_chars(end, digits + sizeof digits - 1, static_cast<long long>(std::fabs(number))).ptr;
    *end = '\0';
    return digits;
}

}  // namespace

Result ImexRecord::StoredNumberToField(int16_t field, uint8_t formatKind, const std::string& text)
{
    if (record_->FieldTypeOf(field) == RecordRef)
        return 0;
    double number = 0;
    if (!ParseStoredNumber(text, number))
        return FieldMessage::NotANumber;
    // A rate and a units value keep their unit codes after the amount.
    unsigned char value[FieldValue::kCellBytes] = {};
    if (formatKind == imex_formats::Long) {
        // Working minutes are whole: a fraction rounds half away from zero, so that -959.5
        // reads as -960 like 959.5 reads as 960.
        // A duration is held to the magnitude a typed one may have: positions on the work's
        // axis are a start plus a duration in 32 bits, which a value near the integer's limit
        // would overflow.
        const double rounded = std::round(number);
        if (std::fabs(rounded) > double(kLargestTypedDuration))
            return FieldMessage::ValueTooLarge;
        const int32_t minutes = int32_t(rounded);
        std::memcpy(value, &minutes, sizeof minutes);
    } else {
        const std::size_t size = formatKind == imex_formats::Rate ? kRateValueBytes : kUnitsValueBytes;
        FieldValue current = record_->FieldValueOf(field);
        const void* data = current.Data();
        if (data && data != BlankValue && data != UnavailableValue)
            std::memcpy(value, data, size);
        std::memcpy(value, &number, sizeof number);
    }
    return SetFieldValueChecked(*record_, field, value);
}

Result ImexRecord::TextToField(const std::vector<ImexColumn>& columns, int16_t index)
{
    return SetFieldFromColumn(columns, index, true);
}

Result ImexRecord::TextToWritableField(const std::vector<ImexColumn>& columns, int16_t index)
{
    return SetFieldFromColumn(columns, index, false);
}

Result ImexRecord::SetFieldFromColumn(const std::vector<ImexColumn>& columns, int16_t index, bool askReadOnly)
{
    if (!record_ || index < 0 || std::size_t(index) >= columns.size())
        return 0;
    const ImexColumn& column = columns[std::size_t(index)];
    if (column.skipped || column.fieldKind == imex_kinds::Skipped || column.fieldKind == imex_kinds::ExtKey)
        return 0;
    if (askReadOnly && IsReadOnly(column.fieldId, column.fieldKind))
        return 0;
    const std::string& text = column.ValueText();
    if (column.fieldKind == imex_kinds::Extra) {
        int16_t* cell = nullptr;
        switch (column.fieldId) {
        case 0:
            cell = record_->DurationUnitCell();
            break;
        case 1:
        case 3:
            cell = record_->RateUnitCell();
            break;
        case 2:
        case 4:
            cell = record_->RatePerUnitCell();
            break;
        default:
            return 0;  // Remain Start and Login ID are taken by the import itself
        }
        if (cell)
            *cell = UnitOfLetter(text.empty() ? '\0' : text[0]);
        return 0;
    }
    if (column.fieldKind != imex_kinds::Field && column.fieldKind != imex_kinds::Key)
        return 0;
    SelectField(column.fieldId);
    const int16_t field = currentField_;
    const int16_t modifiers = currentModifiers_;
    if (field < 0 || (field >= record_->BuiltInFieldCount() && field >= record_->TotalFieldCount()))
        return 0;
    if (modifiers & kNoScaleBit) {
        // The number and the unit come in two columns: the first scale column of the same
        // field after this one (round to the start) gives the unit.
        std::string joined = text;
        for (std::size_t step = 1; step < columns.size(); ++step) {
            const ImexColumn& other = columns[(std::size_t(index) + step) % columns.size()];
            if ((other.fieldKind == imex_kinds::Field || other.fieldKind == imex_kinds::Key) && other.fieldId >= 0 &&
                (other.fieldId & kScaleBit) && !(other.fieldId & kNoScaleBit) &&
                (other.fieldId & ~kModifierBits) == field) {
                joined += other.ValueText();
                break;
            }
        }
        return record_->SetFieldText(field, joined.c_str(), FieldTextMode::Undo);
    }
    if (modifiers & kScaleBit)
        return 0;  // applied with its no-scale column
    return SetOwnFieldFromColumn(column, field);
}

Result ImexRecord::TextToOwnWritableField(const ImexColumn& column)
{
    if (!record_)
        return 0;
    return SetOwnFieldFromColumn(column, column.fieldId);
}

Result ImexRecord::SetOwnFieldFromColumn(const ImexColumn& column, int16_t field)
{
    const std::string& text = column.ValueText();
    if (IsStoredNumberFormat(column.formatKind))
        return StoredNumberToField(field, column.formatKind, text);
    // (Only a text longer than a cell's typing takes is looked at as a long text.)
    if (String* stored = text.size() > std::size_t(kFieldTextChars) - 1 ? LongTextOf(field) : nullptr) {
        // A long text is taken whole, beyond what a cell's typing takes; one longer than the
        // text object holds is refused, never cut.
        if (text.size() > std::size_t(kMaxTextLength))
            return FieldMessage::InputTooLong;
        *stored = text.c_str();
        return 0;
    }
    if (column.valueClass == imex_value_classes::Number) {
        char digits[24];
        return record_->SetFieldText(field, PlainNumberText(text, digits), FieldTextMode::Undo);
    }
    return record_->SetFieldText(field, text.c_str(), FieldTextMode::Undo);
}
