#include "model/field_text.h"

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "core/international_settings.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/edit_commit.h"
#include "model/link.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/scheduler.h"
#include "model/field_edit_undo.h"
#include "model/field_list.h"
#include "model/field_type.h"
#include "model/record_string.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "model/services/model_services.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr uint16_t kNoTextId = 6144;
constexpr uint16_t kYesTextId = 6145;
constexpr uint16_t kErrorTextId = 6147;
// The longest text SetFieldText takes, the closing zero not counted. ShownPartOfLongerText uses it
// too, as the least length at which a text can count as the shown part of a longer one.
constexpr int16_t kMaxInputChars = 254;

// Copies the length characters of a text, cut at limit; answers where its ending NUL went.
char* CopyChars(char* out, const char* text, std::size_t length, std::size_t limit)
{
    length = std::min(length, limit);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return out + length;
}

char* CopyText(char* out, const char* text, std::size_t limit = kFieldTextChars)
{
    return CopyChars(out, text, std::strlen(text), limit);
}

// The same for a text whose length is known.
char* CopyText(char* out, const String& text)
{
    return CopyChars(out, text.Text(), std::size_t(text.Length()), kFieldTextChars);
}

// Passes on only the room that is left: with a limit of 255 and 250 characters in use, at most 5
// more are copied and the rest is dropped without notice.
void AppendText(char* out, const char* text)
{
    const std::size_t used = std::strlen(out);
    if (used >= std::size_t(kFieldTextChars))
        return;
    CopyText(out + used, text, kFieldTextChars - used);
}

char ListSeparator() { return GetListSeparator(); }

}  // namespace

// Below this a double is within far less than half a cent of the whole cents nearest it.
constexpr double kWholeCentsBelow = 1e13;

char* FormatWholeCents(double value, char* out)
{
    if (!(std::fabs(value) < kWholeCentsBelow))
        return nullptr;
    const double cents = std::nearbyint(value * 100.0);
    if (cents / 100.0 != value)
        return nullptr;
    char digits[24] = {};
    const auto magnitude = static_cast<long long>(std::fabs(cents));
    char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::size_t count = std::size_t(end - digits);
    if (std::signbit(value))
        *out++ = '-';
    // At least one digit before the point: 5 cents are 0.05.
    for (std::size_t whole = count > 2 ? count - 2 : 0, i = 0; i < whole; ++i)
        *out++ = digits[i];
    if (count <= 2)
        *out++ = '0';
    *out++ = '.';
    *out++ = count >= 2 ? digits[count - 2] : '0';
    *out++ = digits[count - 1];
    *out = '\0';
    return out;
}

namespace {

// Answers where the ending NUL went.
char* FormatReal(double value, char* out)
{
    // Two decimals as "%.2f" writes them (to_chars gives the same digits, without the
    // formatting machinery); a number too long for a field text is cut as snprintf cuts it.
    char* end = FormatWholeCents(value, out);
    if (!end) {
        const std::to_chars_result written =
            std::to_chars(out, out + kFieldTextChars, value, std::chars_format::fixed, 2);
        if (written.ec == std::errc()) {
            end = written.ptr;
            *end = '\0';
        } else {
            std::snprintf(out, kFieldTextBuffer, "%.2f", value);
            end = out + std::strlen(out);
        }
    }
    const char separator = GetDecimalSeparator();
    if (separator != '.' && separator != '\0') {
        if (char* point = static_cast<char*>(std::memchr(out, '.', std::size_t(end - out))))
            *point = separator;
    }
    return end;
}

// An empty text counts as blank. Only spaces and tabs are blanks here, so a line break is not.
bool IsBlank(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t')
            return false;
    }
    return true;
}

int Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// Rate and Units values are stored as the amount and then the 16-bit unit codes.
RateValue ReadRate(const void* value)
{
    // The parts are copied one by one from offsets 0, 8 and 10. The value is 12 packed bytes,
    // while the struct may carry padding and so be larger, and the source need not be aligned.
    RateValue rate;
    const auto* bytes = static_cast<const char*>(value);
    std::memcpy(&rate.value, bytes, sizeof rate.value);
    std::memcpy(&rate.unit, bytes + 8, sizeof rate.unit);
    std::memcpy(&rate.perUnit, bytes + 10, sizeof rate.perUnit);
    return rate;
}

UnitsValue ReadUnits(const void* value)
{
    UnitsValue units;
    const auto* bytes = static_cast<const char*>(value);
    std::memcpy(&units.value, bytes, sizeof units.value);
    std::memcpy(&units.unit, bytes + 8, sizeof units.unit);
    return units;
}

// Keeps the same offsets as ReadRate, and must change together with it and with the 12 bytes
// InMemoryValueBytes gives for a rate.
void WriteRate(void* destination, const RateValue& rate)
{
    auto* bytes = static_cast<char*>(destination);
    std::memcpy(bytes, &rate.value, sizeof rate.value);
    std::memcpy(bytes + 8, &rate.unit, sizeof rate.unit);
    std::memcpy(bytes + 10, &rate.perUnit, sizeof rate.perUnit);
}

void WriteUnits(void* destination, const UnitsValue& units)
{
    auto* bytes = static_cast<char*>(destination);
    std::memcpy(bytes, &units.value, sizeof units.value);
    std::memcpy(bytes + 8, &units.unit, sizeof units.unit);
}

// Whether only blanks and tabs follow position used of the text.
bool OnlyBlanksAfter(const char* text, int16_t used) { return IsBlank(text + used); }

// Whether a typed duration is one number and at most one unit: only blanks between the
// number and its unit letter (or the end of the text), and no digit after the letter. The
// duration reader takes the first unit letter out and reads a number from what is left, so
// without this "1d2h" would count as 12 days and "1,5d" or "1e9d" as 1 day.
bool IsSingleDuration(const String& typed)
{
    int16_t letter = 0;
    while (letter < typed.Length() && UnitFromLetter(typed[letter]) == kNoUnit)
        ++letter;
    const StringInRoom<kMaxInputChars> number(typed.Text(), std::size_t(letter));
    double value = 0.0;
    const int16_t read = number.Text().ToReal(value);
    if (!IsBlank(number.Text().Text() + read))
        return false;
    for (int16_t i = int16_t(letter + 1); i < typed.Length(); ++i) {
        if (typed[i] >= '0' && typed[i] <= '9')
            return false;
    }
    return true;
}

// A duration typed in the record's unit: a number, optionally with a unit letter that then
// counts instead. Answers the characters used or -1; unit becomes the unit counted.
int16_t ParseTypedDuration(const char* text, std::size_t length, int16_t& unit, int32_t& minutes)
{
    const StringInRoom<kMaxInputChars> room(text, length);
    const String& typed = room.Text();
    if (!IsSingleDuration(typed))
        return -1;
    double number = 0.0;
    DurationUnit given = unit;
    const int16_t result = ParseDurationNumber(typed, number, given);
    if (result < 0)
        return -1;
    if (result >= typed.Length())
        given = unit;  // no unit letter: the number counts in the record's unit
    if (given < kUnitMinute || given > kUnitMonth)
        given = kUnitDay;
    const double value = std::round(number * double(MinutesPerDurationUnit(given)));
    if (!std::isfinite(value) || value > kLargestTypedDuration || value < -double(kLargestTypedDuration))
        return -1;
    unit = given;
    minutes = int32_t(value);
    return typed.Length();
}

// The value a summary row shows over the record's range.
FieldValue SummaryValue(DataRecord& record, int16_t index, int16_t mode)
{
    // Walks from the record to the last one in range and combines what it finds: rule 2 keeps the
    // largest value, rule 3 the smallest, and rule 4 adds them up. For 3, 7 and 5 that gives 7, 3
    // and 15. Under another rule the first value found stands.
    const int16_t type = record.FieldTypeOf(index);
    const int16_t rule = record.FieldSummaryRule(index);
    DataRecord* last = record.LastInRange(mode);
    int16_t summaryShort = 0;
    int32_t summaryLong = 0;
    double summaryReal = 0.0;
    UnitsValue summaryUnits;
    bool any = false;
    for (DataRecord* r = &record; r; r = r->Next(true)) {
        const FieldValue held = r->FieldValueOf(index);
        const void* value = held.Data();
        // Records without a real value are passed over and not counted as zero: the smallest of a
        // blank and 4 is 4.
        if (value && value != UnavailableValue && value != BlankValue) {
            switch (type) {
            case Integer:
            case YesNo: {
                int16_t v;
                std::memcpy(&v, value, sizeof v);
                if (!any)
                    summaryShort = v;
                else if (rule == 2 && v > summaryShort)
                    summaryShort = v;
                else if (rule == 3 && v < summaryShort)
                    summaryShort = v;
                else if (rule == 4)
                    summaryShort = int16_t(summaryShort + v);
                any = true;
                break;
            }
            case Long:
            case Duration:
            case Date: {
                int32_t v;
                std::memcpy(&v, value, sizeof v);
                // Rule 4 adds in 64 bits, since overflowing a signed 32-bit sum is undefined; the
                // cast then brings the result back to 32 bits.
                if (!any)
                    summaryLong = v;
                else if (rule == 2 && v > summaryLong)
                    summaryLong = v;
                else if (rule == 3 && v < summaryLong)
                    summaryLong = v;
                else if (rule == 4)
                    summaryLong = int32_t(int64_t(summaryLong) + v);
                any = true;
                break;
            }
            case Decimal: {
                double v;
                std::memcpy(&v, value, sizeof v);
                if (!any)
                    summaryReal = v;
                else if (rule == 2 && v > summaryReal)
                    summaryReal = v;
                else if (rule == 3 && v < summaryReal)
                    summaryReal = v;
                else if (rule == 4)
                    summaryReal += v;
                any = true;
                break;
            }
            case Units: {
                UnitsValue v;
                std::memcpy(&v.value, value, sizeof v.value);
                std::memcpy(&v.unit, static_cast<const char*>(value) + 8, sizeof v.unit);
                // Only rule 4 combines units. The amounts are added as they stand and the first
                // one's unit is kept.
                if (!any)
                    summaryUnits = v;
                else if (rule == 4)
                    summaryUnits.value += v.value;
                any = true;
                break;
            }
            default:
                return {};
            }
        }
        if (r == last)
            break;
    }
    // Without one usable value in the range the answer is a default FieldValue, not a computed
    // zero.
    if (!any)
        return {};
    switch (type) {
    case Integer:
    case YesNo:
        return FieldValue::Of(summaryShort);
    case Decimal:
        return FieldValue::Of(summaryReal);
    case Units:
        return FieldValue::Of(summaryUnits);
    default:
        return FieldValue::Of(summaryLong);
    }
}

// Rate and Units give the packed sizes that ReadRate and ReadUnits work with, not the sizes of
// their structs. Zero means there is no fixed number of bytes to copy: texts, references and lists
// need a way of their own, and the store and copy methods skip a type that has none.
int16_t InMemoryValueBytes(int16_t type)
{
    switch (type) {
    case Integer:
    case YesNo:
        return 2;
    case Long:
    case Duration:
    case Date:
        return 4;
    case Decimal:
        return 8;
    case Character:
        return 1;
    case Rate:
        return 12;
    case Units:
        return 10;
    default:
        return 0;
    }
}

// An end of working time for a finish date typed without a time.
DateTime EndOfWorkingDay(DataRecord& record, DateTime midnight)
{
    // Steps back from the following midnight to the last working minute and then adds one to reach
    // its end: if the calendar answers 16:59 of the typed day, the result is 17:00. Without a
    // calendar the typed midnight stands.
    Calendar* calendar = record.RecordCalendar();
    if (!calendar)
        return midnight;
    const DateTime nextMidnight = midnight + MinutesPerDay;
    DateTime end = calendar->SubtractWorkingMinutes(nextMidnight, -1, record.UsesOvertime() != 0);
    if (end < 0)
        end = 0;
    end += 1;
    // A day without working time makes the calendar answer with an earlier day. That end is not
    // after the typed midnight, so midnight is given back and the date never slips to the day
    // before.
    if (end < nextMidnight)
        return end > midnight ? end : midnight;
    return midnight;
}

// A rate's or a units value's text, which format makes into a String, copied into out (cut at
// a field text's length): where its NUL went. The text is made in room of out's size, and made
// again in an owned String only when it does not fit there (format leaves a String it cannot
// hold the text of empty, and no amount's text is empty).
template <typename Format>
char* WriteAmountText(char* out, const Format& format)
{
    char room[kFieldTextBuffer];
    String text(kFieldTextChars, room);
    if (!format(text))
        return out;
    if (!text.IsEmpty())
        return CopyText(out, text);
    String whole(kFieldTextChars);
    return format(whole) ? CopyText(out, whole) : out;
}

}  // namespace

// ---- Formatting ----

void FormatValue(DataRecord& record, int16_t index, char* out, const void* value, bool plainText)
{
    out[0] = '\0';
    if (!value || value == BlankValue)
        return;
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    FormatValueOfType(record, descriptor, DataRecord::FieldTypeBy(descriptor), out, value, plainText);
}

char* WriteValueOfType(DataRecord& record, const FieldDescriptor& descriptor, int16_t type, char* out,
                       const void* value, bool plainText)
{
    out[0] = '\0';
    if (!value || value == BlankValue)
        return out;
    if (value == UnavailableValue)
        return FormatReal(0.0, out);
    char* end = out;
    switch (type) {
    case Integer: {
        int16_t v;
        std::memcpy(&v, value, sizeof v);
        end = std::to_chars(out, out + kFieldTextChars, int(v)).ptr;
        *end = '\0';
        break;
    }
    case Long: {
        int32_t v;
        std::memcpy(&v, value, sizeof v);
        end = std::to_chars(out, out + kFieldTextChars, long(v)).ptr;
        *end = '\0';
        break;
    }
    case Character:
        out[0] = *static_cast<const char*>(value);
        out[1] = '\0';
        end = out + (out[0] ? 1 : 0);
        break;
    case Text:
        end = CopyText(out, static_cast<const char*>(value));
        break;
    case LongText:
        if (plainText)
            end = CopyText(out, static_cast<const char*>(value));
        else
            end = CopyText(out, static_cast<const RecordString*>(value)->Text());
        break;
    case Decimal: {
        double v;
        std::memcpy(&v, value, sizeof v);
        if (descriptor.Has(FieldFlag::Percent))
            v *= 100.0;
        end = FormatReal(v, out);
        break;
    }
    case Duration: {
        int32_t v;
        std::memcpy(&v, value, sizeof v);
        // Durations and dates are short texts: made in place, without a buffer of their own.
        char room[kFieldTextBuffer];
        String text(kFieldTextChars, room);
        if (FormatDuration(v, text, *record.DurationUnitCell(), 2))
            end = CopyText(out, text);
        break;
    }
    case Date: {
        int32_t v;
        std::memcpy(&v, value, sizeof v);
        char room[kFieldTextBuffer];
        String text(kFieldTextChars, room);
        FormatDateTimeByPref(v, text);
        end = CopyText(out, text);
        break;
    }
    case Rate: {
        const RateValue rate = ReadRate(value);
        const auto format = [&rate](String& text) { return FormatRate(rate.value, rate.unit, rate.perUnit, text, 2); };
        end = WriteAmountText(out, format);
        break;
    }
    case Units: {
        const UnitsValue units = ReadUnits(value);
        const auto format = [&units](String& text) { return FormatUnitsValue(units.value, units.unit, text, 2); };
        end = WriteAmountText(out, format);
        break;
    }
    case YesNo: {
        int16_t v;
        std::memcpy(&v, value, sizeof v);
        LoadResString(v ? kYesTextId : kNoTextId, out, kFieldTextBuffer);
        end = out + std::strlen(out);
        break;
    }
    case RecordRef: {
        // A reference shows the field it names of the record it points to.
        DataRecord* target = nullptr;
        std::memcpy(&target, value, sizeof target);
        if (target)
            target->FieldText(descriptor.refField, out, 0);
        end = out + std::strlen(out);
        break;
    }
    default:
        LoadResString(kErrorTextId, out, kFieldTextBuffer);
        end = out + std::strlen(out);
        break;
    }
    if (descriptor.Has(FieldFlag::Percent) && end - out < kFieldTextChars) {
        *end++ = '%';
        *end = '\0';
    }
    return end;
}

void FormatValueOfType(DataRecord& record, const FieldDescriptor& descriptor, int16_t type, char* out,
                       const void* value, bool plainText)
{
    (void)WriteValueOfType(record, descriptor, type, out, value, plainText);
}

// Shows a member by the field that the list's refField picks, with summary mode off. ElementText
// uses this as well, so the elements of a pair list are told apart by the same text that the list
// displays.
void DataRecord::ListMemberText(int16_t index, DataRecord& member, char* out)
{
    member.FieldText(DescriptorAt(index).refField, out, 0);
}

namespace {

// Defined with the list operations below.
std::vector<DataRecord*> LinkListMembers(DataRecord& record, int16_t index);

// A list field's text written member by member: each member's text as the list shows it,
// after the list separator unless it is the first, as many whole members as fit.
class ListTextWriter {
public:
    ListTextWriter(DataRecord& list, int16_t index, char* out) : list_(list), index_(index), out_(out)
    {
        out_[0] = '\0';
    }

    // Appends the member's text (after the separator unless it is the first); false, with
    // nothing written, when it would no longer fit a field text.
    bool Append(DataRecord& member)
    {
        piece_[0] = '\0';
        list_.ListMemberText(index_, member, piece_);
        const std::size_t length = std::strlen(piece_);
        // A separator is counted even when it is none (a list separator of NUL adds nothing).
        const std::size_t separator = firstWritten_ ? 0 : 1;
        if (used_ + separator + length >= std::size_t(kFieldTextChars))
            return false;
        if (separator && separator_ != '\0')
            out_[used_++] = separator_;
        std::memcpy(out_ + used_, piece_, length + 1);
        used_ += length;
        firstWritten_ = false;
        return true;
    }

private:
    DataRecord& list_;
    int16_t index_;
    char* out_;
    const char separator_ = ListSeparator();
    bool firstWritten_ = true;
    std::size_t used_ = 0;  // the characters of out_ before its ending NUL
    char piece_[kFieldTextBuffer];
};

}  // namespace

void FixedListText(DataRecord& record, int16_t index, const std::vector<DataRecord*>& members, char* out)
{
    out[0] = '\0';
    if (record.IsTemplatePrototype())
        return;
    ListTextWriter writer(record, index, out);
    for (DataRecord* member : members)
        if (!writer.Append(*member))
            break;
}

void DataRecord::FieldText(int16_t index, char* out, int16_t summaryMode)
{
    out[0] = '\0';
    if (IsTemplatePrototype())
        return;
    const FieldDescriptor& descriptor = DescriptorAt(index);
    if (summaryMode != 0 && !descriptor.summaryHandler) {
        if (descriptor.summaryRule == 1) {
            summaryMode = 0;
        } else if (descriptor.summaryRule == 0) {
            return;
        } else {
            FormatValue(*this, index, out, SummaryValue(*this, index, summaryMode).Data());
            return;
        }
    }
    switch (descriptor.type) {
    case RecordRef:
    case RecordPair: {
        const FieldValue value = FieldValueOf(index, summaryMode != 0);
        const auto* cell = static_cast<DataRecord* const*>(value.Data());
        DataRecord* target = cell ? *cell : nullptr;
        if (!target)
            return;
        target->FieldText(descriptor.refField, out, summaryMode);
        if (descriptor.type == RecordPair) {
            char second[kFieldTextBuffer];
            target->FieldText(descriptor.refField2, second, summaryMode);
            AppendText(out, " ");
            AppendText(out, second);
        }
        return;
    }
    case RecordList: {
        const FieldValue value = FieldValueOf(index, summaryMode != 0);
        const auto* cell = static_cast<DataRecord* const*>(value.Data());
        ListTextWriter writer(*this, index, out);
        for (DataRecord* element = cell ? *cell : nullptr; element; element = element->Next(false))
            if (!writer.Append(*element))
                break;
        return;
    }
    case FixedList: {
        ListTextWriter writer(*this, index, out);
        // The members are looked for only until the text is full.
        const auto append = [&writer](DataRecord& member) { return writer.Append(member); };
        if (!VisitFixedListMembers(*this, index, append))
            for (DataRecord* member : LinkListMembers(*this, index))
                if (!append(*member))
                    break;
        return;
    }
    default:
        FormatValue(*this, index, out, FieldValueOf(index, summaryMode != 0).Data());
        return;
    }
}

// ---- Parsing ----

Result CheckSign(const FieldDescriptor& descriptor, int sign)
{
    // sign is -1, 0 or 1. MustBePositive refuses zero as well, while NotNegative lets it through.
    // The answer 0 means there is nothing to object to.
    if (descriptor.Has(FieldFlag::MustBePositive) && sign <= 0)
        return FieldMessage::MustBePositive;
    if (descriptor.Has(FieldFlag::NotNegative) && sign < 0)
        return FieldMessage::MustNotBeNegative;
    return 0;
}

namespace {

// A number the field takes whole may show longer than may be typed (fourteen digits show with
// two decimals more): the text a decimal field shows for a value is always taken back, so that
// what was written out of it reads in again.
bool IsShownDecimalText(int16_t type, const char* text)
{
    if (type != Decimal)
        return false;
    double value = 0.0;
    const int16_t taken = ParsePercent(String(text), value);
    if (taken < 0 || !std::isfinite(value) || text[taken] != '\0')
        return false;
    char shown[kFieldTextBuffer + 16] = {};
    FormatReal(value, shown);
    return std::strcmp(shown, text) == 0;
}

// Whether the text is one of the field's own choices (without regard to case): a choice
// picked from a cell's drop-down list is put into the cell as it stands, so it is never too
// long for its field ("0 - None" of Overview#).
bool IsOfferedChoice(DataRecord& record, int16_t index, const char* text)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    if (!descriptor.choiceHandler)
        return false;
    // Stands in for a real drop-down list and remembers only whether a matching choice was added.
    // Clear forgets the match, so choices that the handler drops again do not count.
    struct Matcher final : FieldChoiceList {
        const char* typed = nullptr;
        bool found = false;
        void Clear() override { found = false; }
        void AddString(const char* choice) override { found = found || (choice && ::strcasecmp(choice, typed) == 0); }
    } matcher;
    // Must be set before the handler runs, since AddString compares with it during that call.
    matcher.typed = text;
    descriptor.choiceHandler(record, matcher);
    return matcher.found;
}

// A field of a record with its descriptor and its type (as FieldTypeOf answers it), looked up
// once for all the steps of one edit.
struct TypedField {
    int16_t index;
    const FieldDescriptor& descriptor;
    int16_t type;
};

TypedField TypedFieldOf(DataRecord& record, int16_t index)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    return {index, descriptor, DataRecord::FieldTypeBy(descriptor)};
}

// (textLength is the text's strlen.)
Result ParseTypedFieldText(DataRecord& record, const TypedField& field, const char* text, std::size_t textLength,
                           void* destination, int16_t& used, bool scratch, int16_t* typedUnit);
Result ValidateTypedValue(DataRecord& record, const TypedField& field, const void* value);
void SetTypedValue(DataRecord& record, const TypedField& field, const void* value, bool plainText);
void StoreTypedValue(DataRecord& record, int16_t index, int16_t type, const void* value, bool plainText);

}  // namespace

Result ParseFieldText(DataRecord& record, int16_t index, const char* text, void* destination, int16_t& used,
                      bool scratch, int16_t* typedUnit)
{
    return ParseTypedFieldText(record, TypedFieldOf(record, index), text, std::strlen(text), destination, used, scratch,
                               typedUnit);
}

namespace {

Result ParseTypedFieldText(DataRecord& record, const TypedField& field, const char* text, std::size_t textLength,
                           void* destination, int16_t& used, bool scratch, int16_t* typedUnit)
{
    if (destination == UnavailableValue)
        return FieldMessage::UndefinedError;
    const int16_t index = field.index;
    const int16_t length = int16_t(textLength);
    if (length > record.FieldTextWidthBy(field.descriptor, index) && !IsOfferedChoice(record, index, text) &&
        !IsShownDecimalText(field.type, text)) {
        used = 0;
        return FieldMessage::InputTooLong;
    }
    const FieldDescriptor& descriptor = field.descriptor;
    const int16_t type = field.type;
    used = length;
    uint16_t message = 0;
    bool failed = false;
    switch (type) {
    case Integer:
    case Long: {
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end == text) {
            failed = true;
            break;
        }
        used = int16_t(end - text);
        // Trailing text is refused, save in one of the field's own choices ("0 - None").
        if (!OnlyBlanksAfter(text, used) && !IsOfferedChoice(record, index, text)) {
            failed = true;
            break;
        }
        const long low = type == Integer ? -32768L : -2147483647L - 1;
        const long high = type == Integer ? 32767L : 2147483647L;
        if (errno == ERANGE || value > high || value < low) {
            message = FieldMessage::ValueTooLarge;
            break;
        }
        message = CheckSign(descriptor, value > 0 ? 1 : (value < 0 ? -1 : 0));
        if (message)
            break;
        if (type == Integer) {
            const int16_t v = int16_t(value);
            std::memcpy(destination, &v, sizeof v);
        } else {
            const int32_t v = int32_t(value);
            std::memcpy(destination, &v, sizeof v);
        }
        break;
    }
    case Text:
        CopyText(static_cast<char*>(destination), text);
        break;
    case Character:
        if (length != 1) {
            failed = true;
            break;
        }
        *static_cast<char*>(destination) = text[0];
        break;
    case Decimal: {
        double value = 0.0;
        const int16_t taken = ParsePercent(StringInRoom<kMaxInputChars>(text, textLength).Text(), value);
        if (taken < 0 || !std::isfinite(value) || !OnlyBlanksAfter(text, taken)) {
            failed = true;
            break;
        }
        message = CheckSign(descriptor, Sign(value));
        if (!message)
            std::memcpy(destination, &value, sizeof value);
        break;
    }
    case Duration: {
        int16_t unit = *record.DurationUnitCell();
        int32_t minutes = 0;
        if (ParseTypedDuration(text, textLength, unit, minutes) < 0) {
            failed = true;
            break;
        }
        message = CheckSign(descriptor, minutes > 0 ? 1 : (minutes < 0 ? -1 : 0));
        if (!message) {
            std::memcpy(destination, &minutes, sizeof minutes);
            if (typedUnit && descriptor.Has(FieldFlag::SetsDurationUnit))
                *typedUnit = unit;
        }
        break;
    }
    case Date: {
        DateTime date = -1;
        bool dateOnly = false;
        const int16_t taken = ParseDateTimeEx(StringInRoom<kMaxInputChars>(text, textLength).Text(), date, dateOnly);
        if (taken <= 0 || !OnlyBlanksAfter(text, taken) || date < 0) {
            failed = true;
            break;
        }
        if (descriptor.Has(FieldFlag::FinishDate) && dateOnly)
            date = EndOfWorkingDay(record, date);
        std::memcpy(destination, &date, sizeof date);
        break;
    }
    case Rate: {
        RateValue rate;
        rate.unit = record.FieldRateUnit(index);
        rate.perUnit = record.FieldRatePerUnit(index);
        const int16_t taken = ParseRate(StringInRoom<kMaxInputChars>(text, textLength).Text(), rate, false);
        if (taken < 0 || !OnlyBlanksAfter(text, taken)) {
            failed = true;
            break;
        }
        if (taken > 0 && descriptor.Has(FieldFlag::CostRate) && (rate.unit != kNoUnit || rate.perUnit == kNoUnit))
            return FieldMessage::InvalidCostFormat;
        WriteRate(destination, rate);
        break;
    }
    case Units: {
        UnitsValue units;
        units.unit = record.FieldRateUnit(index);
        const int16_t taken = ParseUnitsValue(StringInRoom<kMaxInputChars>(text, textLength).Text(), units);
        if (taken < 0 || !OnlyBlanksAfter(text, taken)) {
            failed = true;
            break;
        }
        WriteUnits(destination, units);
        break;
    }
    case LongText:
        if (scratch) {
            CopyText(static_cast<char*>(destination), text);
        } else if (auto* field = static_cast<RecordString*>(record.StoredFieldAddress(index))) {
            *field = text;
            used = field->Length();
        }
        break;
    case YesNo: {
        char no[16], yes[16];
        LoadResString(kNoTextId, no, int16_t(sizeof no));
        LoadResString(kYesTextId, yes, int16_t(sizeof yes));
        int16_t value;
        if (std::strcmp(text, "0") == 0 || (no[0] && strcasecmp(text, no) == 0))
            value = 0;
        else if (std::strcmp(text, "1") == 0 || (yes[0] && strcasecmp(text, yes) == 0))
            value = 1;
        else {
            failed = true;
            break;
        }
        std::memcpy(destination, &value, sizeof value);
        break;
    }
    case RecordRef:
    case RecordPair:
        if (descriptor.refField == index) {
            failed = true;
            break;
        }
        return ParseTypedFieldText(record, TypedFieldOf(record, descriptor.refField), text, textLength, destination,
                                   used, scratch, typedUnit);
    default:
        failed = true;
        break;
    }
    if (message)
        return message;
    if (failed || used == -1) {
        used = length;
        return FieldTypeInfo::Describe(type).invalidValueMessageId;
    }
    return 0;
}

// ---- Validating and storing ----

Result ValidateTypedValue(DataRecord& record, const TypedField& field, const void* value)
{
    const FieldDescriptor& descriptor = field.descriptor;
    if (descriptor.Has(FieldFlag::Unique) && !record.IsPrototype()) {
        if (const uint16_t message = CheckUnique(record, field.index, value))
            return message;
    }
    if (descriptor.setHandler)
        return descriptor.setHandler(record, value);
    return 0;
}

void SetTypedValue(DataRecord& record, const TypedField& field, const void* value, bool plainText)
{
    if (field.descriptor.storeHandler) {
        value = field.descriptor.storeHandler(record, value);
        if (!value)
            return;
    }
    StoreTypedValue(record, field.index, field.type, value, plainText);
}

}  // namespace

Result ValidateFieldValue(DataRecord& record, int16_t index, const void* value)
{
    return ValidateTypedValue(record, TypedFieldOf(record, index), value);
}

void SetFieldValue(DataRecord& record, int16_t index, const void* value, bool plainText)
{
    SetTypedValue(record, TypedFieldOf(record, index), value, plainText);
}

void StoreFieldValue(DataRecord& record, int16_t index, const void* value, bool plainText)
{
    StoreTypedValue(record, index, record.FieldTypeOf(index), value, plainText);
}

namespace {

void StoreTypedValue(DataRecord& record, int16_t index, int16_t type, const void* value, bool plainText)
{
    void* location = record.StoredFieldAddress(index);
    if (!location || !value)
        return;
    switch (type) {
    case Text:
        CopyText(static_cast<char*>(location), static_cast<const char*>(value));
        break;
    case LongText:
        if (plainText)
            *static_cast<RecordString*>(location) = static_cast<const char*>(value);
        else
            *static_cast<RecordString*>(location) = *static_cast<const RecordString*>(value);
        break;
    case RecordRef:
        std::memcpy(location, value, sizeof(DataRecord*));
        break;
    default:
        if (const int16_t bytes = InMemoryValueBytes(type))
            std::memcpy(location, value, std::size_t(bytes));
        break;
    }
}

}  // namespace

// ---- Checked values, copies out and defaults ----

void FieldToString(DataRecord& record, int16_t index, String& out, int16_t summaryMode)
{
    // FieldText may write a full field text whatever the field stores, so even a two-byte Integer
    // gets a buffer of at least kFieldTextBuffer characters.
    const int16_t size = record.FieldValueSize(index);
    std::vector<char> text(std::size_t(size >= kFieldTextBuffer ? size + 1 : kFieldTextBuffer), '\0');
    record.FieldText(index, text.data(), summaryMode);
    out = text.data();
}

// Stores with plainText set, so the value of a LongText field must be a plain C string here and
// not a RecordString. A refused value leaves the field as it was.
Result SetFieldValueChecked(DataRecord& record, int16_t index, const void* value)
{
    const uint16_t message = ValidateFieldValue(record, index, value);
    if (message == 0)
        SetFieldValue(record, index, value, true);
    return message;
}

// The reverse of StoreFieldValue. out must have room for the type: with plainText a long text
// comes out as a C string cut to kFieldTextChars, and without it out must point to a RecordString.
// When the field has no stored address, out keeps its content.
void CopyFieldValueOut(DataRecord& record, void* out, int16_t index, bool plainText)
{
    const void* location = record.StoredFieldAddress(index);
    if (!location || !out)
        return;
    const int16_t type = record.FieldTypeOf(index);
    switch (type) {
    case Text:
        CopyText(static_cast<char*>(out), static_cast<const char*>(location));
        break;
    case LongText:
        if (plainText)
            CopyText(static_cast<char*>(out), static_cast<const RecordString*>(location)->Text());
        else
            *static_cast<RecordString*>(out) = *static_cast<const RecordString*>(location);
        break;
    case RecordRef:
        std::memcpy(out, location, sizeof(DataRecord*));
        break;
    default:
        if (const int16_t bytes = InMemoryValueBytes(type))
            std::memcpy(out, location, std::size_t(bytes));
        break;
    }
}

// Follows a reference to the record and field it ends at, and reads the text for those. width and
// the layout of the value are therefore the target's and not those of index. A null text is read
// as an empty one. Only a Text value goes through ValidateFieldValue as well.
Result ParseFieldTextChecked(DataRecord& record, int16_t index, const char* text, void* destination, int16_t& width)
{
    const ResolvedField resolved = record.ResolveFieldRef(index);
    width = 0;
    if (!resolved.record)
        return FieldMessage::UndefinedError;
    DataRecord& target = *resolved.record;
    width = target.FieldStorageSize(resolved.index);
    int16_t used = 0;
    uint16_t message = ParseFieldText(target, resolved.index, text ? text : "", destination, used, true);
    if (message == 0 && target.FieldTypeOf(resolved.index) == Text)
        message = ValidateFieldValue(target, resolved.index, destination);
    return message;
}

// Takes the value from the default prototype, or from the record itself when it has none, and
// answers the field's storage size. The answer is 0, with out left alone, when the field leads to
// no record.
int16_t DefaultFieldValue(DataRecord& record, int16_t index, void* out)
{
    DataRecord* defaults = record.DefaultPrototype();
    if (!defaults)
        defaults = &record;
    const ResolvedField resolved = defaults->ResolveFieldRef(index);
    if (!resolved.record)
        return 0;
    DataRecord& source = *resolved.record;
    const int16_t size = source.FieldStorageSize(resolved.index);
    // A formula field's value is computed and not stored, so it is asked for through FieldValueOf
    // instead of being copied from storage.
    if (source.DescriptorAt(resolved.index).IsFormula()) {
        const FieldValue held = source.FieldValueOf(resolved.index);
        const void* value = held.Data();
        const int16_t bytes = InMemoryValueBytes(source.FieldTypeOf(resolved.index));
        // A formula without a real value gives zeros. At least one byte is cleared even for a type
        // without a fixed size, so that a text reads as empty.
        if (!value || value == UnavailableValue || value == BlankValue)
            std::memset(out, 0, std::size_t(bytes > 0 ? bytes : 1));
        else if (bytes > 0)
            std::memcpy(out, value, std::size_t(bytes));
        return size;
    }
    CopyFieldValueOut(source, out, resolved.index, true);
    return size;
}

// ---- Setting from text ----

namespace {

RecordString* StoredLongText(DataRecord& record, const TypedField& field)
{
    if (field.type != LongText || field.descriptor.type != LongText)
        return nullptr;
    return static_cast<RecordString*>(record.StoredFieldAddress(field.index));
}

RecordString* StoredLongText(DataRecord& record, int16_t index)
{
    return StoredLongText(record, TypedFieldOf(record, index));
}

// Whether a text of the length is what a cell shows of the field's longer stored text.
bool ShownPartOfLongerText(DataRecord& record, const TypedField& field, const char* text, std::size_t length)
{
    if (length < std::size_t(kMaxInputChars) || length > std::size_t(kFieldTextChars))
        return false;
    const RecordString* stored = StoredLongText(record, field);
    return stored && stored->Length() > kFieldTextChars && std::strncmp(stored->Text(), text, length) == 0;
}

// Whether a value of the type has a fixed size (a number, a date, a rate, units, a character):
// its parser writes it whole, and it is read only as far as its own bytes go.
bool IsFixedSizeValue(int16_t type) { return IsOrderedType(type) || type == Character; }

// Zeroes the parse buffer for a value of the type: a fixed-size value only through its first
// bytes (with room after the largest), a text (or a value parsed as another field's) whole, as
// it is read to its end. (Zeroing the whole buffer for every number cost more than its parse.)
template <std::size_t Bytes>
void ZeroParseBuffer(double (&buffer)[Bytes / sizeof(double)], int16_t type)
{
    constexpr std::size_t kFixedValueBytes = 32;
    static_assert(Bytes >= kFixedValueBytes);
    if (IsFixedSizeValue(type))
        std::memset(buffer, 0, kFixedValueBytes);
    else
        std::memset(buffer, 0, Bytes);
}

// Defined with the reference operations below.
Result SetNamedRecord(DataRecord& record, int16_t index, const char* text, std::string& argument);

}  // namespace

// Call it before the field changes. It does nothing for a template prototype or while undo is not
// recording. Put leaves a PutUndo and the other modes a field edit; after a refusal SetFieldText
// discards by the same distinction.
void RecordFieldEditUndo(DataRecord& record, int16_t index, FieldTextMode mode)
{
    if (record.IsTemplatePrototype() || !UndoIsRecording())
        return;
    const uint16_t fieldId = record.FieldId(index);
    if (mode == FieldTextMode::Put)
        RecordUndo<PutUndo>(&record, fieldId);
    else
        RecordFieldEdit(&record, fieldId);
    // The text put back by Undo is at most 256 characters: a longer stored text is kept whole.
    RecordString* stored = StoredLongText(record, index);
    if (stored && stored->Length() > kFieldTextChars - 1)
        RecordUndo<StringUndo>(stored);
}

Result DataRecord::SetFieldText(int16_t index, const char* text, FieldTextMode mode)
{
    if (IsFieldReadOnly(index))
        return 0;
    if (!text)
        text = "";
    // The field's descriptor and type serve every step below.
    const TypedField field = TypedFieldOf(*this, index);
    const FieldDescriptor& descriptor = field.descriptor;
    const std::size_t typedLength = std::strlen(text);
    // A cell shows at most the first 255 characters of a longer stored text: that shown text
    // put back (by the cell or by Undo) leaves the whole stored text as it is.
    if (ShownPartOfLongerText(*this, field, text, typedLength))
        return 0;
    if (typedLength > std::size_t(kMaxInputChars) && !IsBlank(text)) {
        if (mode != FieldTextMode::Silent)
            ShowErrorArg(FieldMessage::InputTooLong, "");
        return FieldMessage::InputTooLong;
    }
    // (The text is at most kMaxInputChars long here, or blank.)
    char input[kMaxInputChars + 1];
    const std::size_t inputLength = std::min(typedLength, std::size_t(kMaxInputChars));
    std::memcpy(input, text, inputLength);
    input[inputLength] = '\0';

    const bool suspend = mode == FieldTextMode::Undo || IsTemplatePrototype();
    UndoSuspension suspension(suspend);
    bool recorded = false;
    if (!suspend) {
        recorded = UndoIsRecording();
        RecordFieldEditUndo(*this, index, mode);
    }

    if (IsBlank(input)) {
        if (!descriptor.Has(FieldFlag::KeepOnClear))
            ResetField(*this, index);
        return 0;
    }

    uint16_t message = 0;
    // The text a refusal names: the input, or the piece of a list that was refused.
    std::string argument;
    const bool reference = IsReferenceType(descriptor.type);
    if (reference) {
        LinkPrototypes();
        if (descriptor.type == RecordRef) {
            message = SetNamedRecord(*this, index, input, argument);
        } else {
            message = ParseReferences(*this, index, input, argument);
            if (message == 0)
                ApplyReferences(*this, index, input);
        }
        LinkPrototypes();
    } else {
        // The parsed value is made in a zeroed buffer: on the stack for a value of a text's
        // size (every field but the few larger ones), else on the heap at the value's size.
        const int16_t size = StorageSizeOfType(field.type);
        double small[std::size_t(kFieldTextBuffer) / sizeof(double) + 1];
        std::vector<double> large;
        double* scratch = small;
        if (size >= kFieldTextBuffer) {
            large.assign(std::size_t(size + 1) / sizeof(double) + 1, 0.0);
            scratch = large.data();
        } else {
            ZeroParseBuffer<sizeof small>(small, field.type);
        }
        int16_t used = 0;
        int16_t typedUnit = -1;
        message = ParseTypedFieldText(*this, field, input, inputLength, scratch, used, true, &typedUnit);
        if (message == 0)
            message = ValidateTypedValue(*this, field, scratch);
        if (message == 0) {
            // The unit typed with the duration goes with the taken value, with undo; a
            // refused one leaves the record's unit alone.
            if (typedUnit >= 0)
                StoreWithUndo(*DurationUnitCell(), typedUnit);
            SetTypedValue(*this, field, scratch, true);
        }
    }

    if (message != 0) {
        UndoManager* manager = UndoManager::Instance();
        if (recorded && manager && manager->IsRecording()) {
            if (mode == FieldTextMode::Put)
                manager->DiscardThroughPut();
            else
                manager->DiscardGroup();
        }
        if (mode != FieldTextMode::Silent)
            ShowErrorArg(message, reference ? argument.c_str() : input);
    }
    return message;
}

// ---- Reference and list fields ----

namespace {

// A scratch value of any field type (LongText as a plain text).
struct ScratchValue {
    // Aligned to 8 for doubles and pointers, and longer than a full field text with its closing
    // zero. It starts zeroed, so a text in it begins as an empty one.
    alignas(8) char bytes[kFieldTextBuffer + 8] = {};
};

// Serves references and lists alike, since a list's cell holds a pointer to its first element. A
// missing, blank or unavailable value gives null, the same answer as an empty list.
DataRecord* ReferencedRecord(DataRecord& record, int16_t index)
{
    const FieldValue value = record.FieldValueOf(index);
    const void* cell = value.Data();
    if (!cell || cell == BlankValue || cell == UnavailableValue)
        return nullptr;
    DataRecord* target = nullptr;
    std::memcpy(&target, cell, sizeof target);
    return target;
}

// The text of a value as the field's formatter gives it, also on a prototype.
std::string ValueText(DataRecord& record, int16_t index)
{
    // Goes past FieldText, which gives nothing for a template prototype. ApplyReferences needs the
    // template's text to compare it with the list's elements.
    char text[kFieldTextBuffer];
    FormatValue(record, index, text, record.FieldValueOf(index).Data());
    return text;
}

bool SameTextNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The pieces of a list text at the list separator, blanks around each removed, empty ones skipped.
std::vector<std::string> SplitList(const char* text)
{
    // With a comma as the separator, " 3, ,7 " gives "3" and "7". Blanks inside a piece stay, so
    // "12 SS" is one piece.
    std::vector<std::string> pieces;
    const char separator = ListSeparator();
    std::string piece;
    auto flush = [&] {
        std::size_t from = piece.find_first_not_of(" \t");
        std::size_t to = piece.find_last_not_of(" \t");
        if (from != std::string::npos)
            pieces.push_back(piece.substr(from, to - from + 1));
        piece.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (*p == separator)
            flush();
        else
            piece += *p;
    }
    // The last piece has no separator after it and would be lost without this call.
    flush();
    return pieces;
}

// Copies the chain into a vector first, so a caller may remove elements while going through them
// without asking a removed one for its successor.
std::vector<DataRecord*> ListElements(DataRecord& record, int16_t index)
{
    std::vector<DataRecord*> elements;
    for (DataRecord* e = ReferencedRecord(record, index); e; e = e->Next(false))
        elements.push_back(e);
    return elements;
}

// A record of the list's element kind to parse pieces on: the kind's template prototype.
DataRecord* ElementTemplate(DataRecord& record, int16_t index)
{
    // An empty list has no element to ask for its template, so the descriptor's fixed record and
    // then the record itself are tried. Callers test the answer for null.
    if (DataRecord* first = ReferencedRecord(record, index))
        return first->TemplatePrototype();
    if (DataRecord* fixed = record.DescriptorAt(index).fixedRecord)
        return fixed->TemplatePrototype();
    return record.EmptyListElementTemplate(index);
}

// The records of a fixed list's kind whose list field names a link element whose predecessor
// is this record: the members of a list that FixedListMembers finds empty.
std::vector<DataRecord*> LinkListMembers(DataRecord& record, int16_t index)
{
    std::vector<DataRecord*> members;
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    DataRecord* source = descriptor.fixedRecord;
    if (!source)
        return members;
    DataRecord* first = source->KindNameId() == record.KindNameId() ? record.First(false) : source->First(false);
    for (DataRecord* r = first; r; r = r->Next(false)) {
        if (r->FieldTypeOf(descriptor.refField2) != RecordList)
            continue;
        for (DataRecord* e : ListElements(*r, descriptor.refField2)) {
            const auto* link = dynamic_cast<const Link*>(e);
            if (link && link->predecessor == &record) {
                members.push_back(r);
                break;
            }
        }
    }
    return members;
}

// The records of a fixed list's kind whose list field names this record. A link element names
// its predecessor task.
std::vector<DataRecord*> ListMembers(DataRecord& record, int16_t index)
{
    std::vector<DataRecord*> members;
    FixedListMembers(record, members, index);
    if (!members.empty())
        return members;
    return LinkListMembers(record, index);
}

// The record of the kind (from `kind`'s own list) whose field holds the typed value.
DataRecord* FindNamedRecord(DataRecord& record, DataRecord& kind, int16_t field, const char* piece, uint16_t& message)
{
    // The piece is first read as a value of the naming field, so that the search compares values
    // and not spellings. When null is returned, message says why: the parser's own message or the
    // kind's "not found".
    ScratchValue value;
    int16_t used = 0;
    message = ParseFieldText(kind, field, piece, value.bytes, used, true);
    if (message)
        return nullptr;
    DataRecord* search = kind.KindNameId() == record.KindNameId() ? &record : &kind;
    DataRecord* found = FindRecordByValue(*search, field, value.bytes);
    // A prototype that happens to hold the value does not count as a record the user can name.
    if (!found || found->IsPrototype())
        message = kind.NotFoundMessageId();
    return found && !found->IsPrototype() ? found : nullptr;
}

// A RecordRef field set from text, as ParseReferences and then ApplyReferences set it, with the
// record the text names looked up once.
Result SetNamedRecord(DataRecord& record, int16_t index, const char* text, std::string& argument)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    argument = text;
    DataRecord* target = ReferencedRecord(record, index);
    if (!target)
        return FieldMessage::UndefinedError;
    uint16_t message = 0;
    DataRecord* found = FindNamedRecord(record, *target, descriptor.refField, text, message);
    if (!found)
        return message;
    if (const uint16_t refusal = ValidateFieldValue(record, index, &found))
        return refusal;
    // (A set handler that let go of the referenced record leaves the field as it is.)
    if (ReferencedRecord(record, index))
        SetFieldValue(record, index, &found, true);
    return 0;
}

}  // namespace

std::vector<DataRecord*> ListMembersOf(DataRecord& record, int16_t index) { return ListMembers(record, index); }

// Points the templates at one another: task to project, assignment to task, and link to its
// predecessor task. ParseReferences reads a piece through the record a template points to, and
// answers UndefinedError when there is none. Each template is tested first, so one that does not
// exist is left out.
void LinkPrototypes()
{
    ModelPrototypes& p = GetPrototypes();
    if (p.taskTemplate && p.projectTemplate)
        p.taskTemplate->project = p.projectTemplate;
    if (p.assignmentTemplate && p.taskTemplate)
        p.assignmentTemplate->task = p.taskTemplate;
    // Also after an edit: a piece of a predecessor list leaves the task it named here, and
    // the template must not keep pointing at a task that may go.
    if (p.linkTemplate && p.taskTemplate)
        p.linkTemplate->predecessor = p.taskTemplate;
}

// The two pieces of a pair typed as one text ("12 SS"): a first field that names a record
// takes the text up to the first blank, any other first field what its reader takes; the rest,
// blanks before it removed, is the second field's.
struct PairPieces {
    std::string first;
    std::string rest;
};

PairPieces SplitPair(DataRecord& target, int16_t firstField, const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    std::size_t length = std::strcspn(text, " \t");
    // The field's own reader tells how far the first piece goes, so blanks inside it do not end
    // it. The result is dropped because the callers read the piece again and act on it there.
    if (!target.IsReferenceField(firstField)) {
        ScratchValue value;
        int16_t used = 0;
        (void)ParseFieldText(target, firstField, text, value.bytes, used, true);
        // Keeps the length within the text: a negative count is taken as 0, and a count past the
        // end as the whole text.
        length = std::min(std::strlen(text), std::size_t(std::max<int16_t>(used, 0)));
    }
    const char* rest = text + length;
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    return {std::string(text, length), rest};
}

// Whether the elements of a list field are pairs: a piece of such a list is read by the list
// field's own set handler, which places what it names on the element template.
bool HasPairElements(DataRecord& kind, int16_t elementField) { return kind.FieldTypeOf(elementField) == RecordPair; }

// The text that tells elements of a list apart: for pairs the member's text as the list
// shows it, else the value's text.
std::string ElementText(DataRecord& list, int16_t index, DataRecord& element)
{
    const int16_t elementField = list.DescriptorAt(index).refField;
    if (!HasPairElements(element, elementField))
        return ValueText(element, elementField);
    char text[kFieldTextBuffer];
    list.ListMemberText(index, element, text);
    return text;
}

// Whether a list's element field is a reference read through the referenced kind (an
// assignment's resource, named by number or name). A list with a set handler of its own reads
// its pieces there (the predecessor lists).
bool NamesRecordOfItsOwn(const FieldDescriptor& list, DataRecord& element)
{
    return !list.setHandler && element.IsReferenceField(list.refField);
}

// Checks a reference or list text and answers 0 or a message id; argument ends as the refused
// piece, or as the full text when all is well. The field's own reference or list is left to
// ApplyReferences. Two things do change here already: set handlers may place pieces on the element
// template, and the second field of a pair is stored.
Result ParseReferences(DataRecord& record, int16_t index, const char* text, std::string& argument)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    argument = text;
    switch (descriptor.type) {
    case RecordRef:
    case RecordPair: {
        DataRecord* target = ReferencedRecord(record, index);
        if (!target)
            return FieldMessage::UndefinedError;
        if (descriptor.type == RecordPair) {
            const PairPieces pieces = SplitPair(*target, descriptor.refField, text);
            ScratchValue value;
            int16_t used = 0;
            std::string inner;
            // The first field may be a reference itself, and then this same method checks it one
            // level down, on the target.
            const uint16_t first =
                target->IsReferenceField(descriptor.refField)
                    ? ParseReferences(*target, descriptor.refField, pieces.first.c_str(), inner)
                    : ParseFieldText(*target, descriptor.refField, pieces.first.c_str(), value.bytes, used, true);
            if (first != 0)
                return first;
            // With no second piece there is nothing to store yet; ApplyReferences puts the second
            // field back to its default.
            if (IsBlank(pieces.rest.c_str()))
                return 0;
            // The second field takes its piece here, through its own check, so that a refused
            // piece leaves both fields as they were.
            ScratchValue second;
            if (const uint16_t message =
                    ParseFieldText(*target, descriptor.refField2, pieces.rest.c_str(), second.bytes, used, true))
                return message;
            if (const uint16_t refusal = ValidateFieldValue(*target, descriptor.refField2, second.bytes))
                return refusal;
            SetFieldValue(*target, descriptor.refField2, second.bytes, true);
            return 0;
        }
        uint16_t message = 0;
        DataRecord* found = FindNamedRecord(record, *target, descriptor.refField, text, message);
        if (!found)
            return message;
        // The handler gets the address of the record pointer, the same form in which
        // StoreFieldValue copies a reference.
        return ValidateFieldValue(record, index, &found);
    }
    case RecordList:
    case FixedList: {
        DataRecord* kind = descriptor.type == FixedList ? descriptor.fixedRecord : ElementTemplate(record, index);
        if (!kind)
            return FieldMessage::UndefinedError;
        // Stops at the first piece that is refused. In "3,99", where 99 names nothing, the whole
        // text is refused and 3 is not added either, since SetFieldText then does not apply it.
        for (const std::string& piece : SplitList(text)) {
            argument = piece;
            if (descriptor.type == FixedList) {
                uint16_t message = 0;
                DataRecord* found = FindNamedRecord(record, *kind, descriptor.refField, piece.c_str(), message);
                if (!found)
                    return message;
                if (const uint16_t refusal = ValidateFieldValue(record, index, &found))
                    return refusal;
            } else if (HasPairElements(*kind, descriptor.refField)) {
                if (const uint16_t refusal = ValidateFieldValue(record, index, piece.c_str()))
                    return refusal;
            } else if (NamesRecordOfItsOwn(descriptor, *kind)) {
                // An element that names another record (an assignment's resource): the piece
                // must name an existing one.
                std::string inner;
                if (const uint16_t message = ParseReferences(*kind, descriptor.refField, piece.c_str(), inner))
                    return message;
            } else {
                ScratchValue value;
                int16_t used = 0;
                if (const uint16_t message =
                        ParseFieldText(*kind, descriptor.refField, piece.c_str(), value.bytes, used, true))
                    return message;
                if (const uint16_t refusal = ValidateFieldValue(record, index, value.bytes))
                    return refusal;
            }
        }
        argument = text;
        return 0;
    }
    default: {
        ScratchValue value;
        int16_t used = 0;
        if (const uint16_t message = ParseFieldText(record, index, text, value.bytes, used, true))
            return message;
        return ValidateFieldValue(record, index, value.bytes);
    }
    }
}

// Carries out a text that ParseReferences has accepted, reading it once more. It reports nothing,
// and a piece that fails here is passed over. A list is not rebuilt: what is missing is added and
// what is no longer named is removed, so an element that stays keeps its other data.
void ApplyReferences(DataRecord& record, int16_t index, const char* text)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    switch (descriptor.type) {
    case RecordRef: {
        DataRecord* target = ReferencedRecord(record, index);
        uint16_t message = 0;
        DataRecord* found = target ? FindNamedRecord(record, *target, descriptor.refField, text, message) : nullptr;
        if (found)
            SetFieldValue(record, index, &found, true);
        return;
    }
    case RecordPair: {
        DataRecord* target = ReferencedRecord(record, index);
        if (!target)
            return;
        // The second field took its piece when the text was checked.
        const PairPieces pieces = SplitPair(*target, descriptor.refField, text);
        if (target->IsReferenceField(descriptor.refField)) {
            ApplyReferences(*target, descriptor.refField, pieces.first.c_str());
        } else {
            ScratchValue value;
            int16_t used = 0;
            if (ParseFieldText(*target, descriptor.refField, pieces.first.c_str(), value.bytes, used, true) == 0)
                SetFieldValue(*target, descriptor.refField, value.bytes, true);
        }
        // "12" typed alone leaves the second field without a piece, and it then goes back to its
        // default instead of keeping the old value.
        if (IsBlank(pieces.rest.c_str()))
            ResetField(*target, descriptor.refField2);
        return;
    }
    case RecordList: {
        if (record.IsTemplatePrototype() || !descriptor.listHandler)
            return;
        DataRecord* kind = ElementTemplate(record, index);
        if (!kind)
            return;
        // The list handler's second argument selects the change: 0 adds, 1 removes the given
        // element, and 2, used by ResetField, empties the list.
        std::vector<std::string> named;
        const bool pairs = HasPairElements(*kind, descriptor.refField);
        for (const std::string& piece : SplitList(text)) {
            if (pairs) {
                // The list's set handler reads the piece and places it on the template.
                if (ValidateFieldValue(record, index, piece.c_str()) != 0)
                    continue;
            } else if (NamesRecordOfItsOwn(descriptor, *kind)) {
                // The record the piece names goes to the template.
                std::string inner;
                if (ParseReferences(*kind, descriptor.refField, piece.c_str(), inner) != 0)
                    continue;
                ApplyReferences(*kind, descriptor.refField, piece.c_str());
            } else {
                ScratchValue value;
                int16_t used = 0;
                if (ParseFieldText(*kind, descriptor.refField, piece.c_str(), value.bytes, used, true) != 0)
                    continue;
                // The piece's values go to the template first (a set handler of the list field
                // may place what the piece names there); an element that shows the same is kept.
                SetFieldValue(*kind, descriptor.refField, value.bytes, true);
                if (ValidateFieldValue(record, index, value.bytes) != 0)
                    continue;
            }
            // The template now holds what the piece named, so its text can be compared with those
            // of the elements. They are listed afresh for each piece, so that in "3,3" the second
            // 3 finds the element added by the first.
            const std::string shown = ElementText(record, index, *kind);
            bool present = false;
            for (DataRecord* e : ListElements(record, index))
                present = present || SameTextNoCase(ElementText(record, index, *e), shown);
            if (!present)
                descriptor.listHandler(record, 0, kind);
            named.push_back(shown);
        }
        // Removal waits until all pieces are in named. With 3 and 5 in the list and "5,8" typed, 8
        // has been added by now, 5 is kept and 3 is removed here.
        for (DataRecord* e : ListElements(record, index)) {
            const std::string shown = ElementText(record, index, *e);
            bool keep = false;
            for (const std::string& n : named)
                keep = keep || SameTextNoCase(n, shown);
            if (!keep)
                descriptor.listHandler(record, 1, e);
        }
        return;
    }
    case FixedList: {
        if (record.IsTemplatePrototype() || !descriptor.listHandler || !descriptor.fixedRecord)
            return;
        // Here the records themselves are compared and not their texts, as each piece names an
        // existing record.
        std::vector<DataRecord*> named;
        for (const std::string& piece : SplitList(text)) {
            uint16_t message = 0;
            DataRecord* found =
                FindNamedRecord(record, *descriptor.fixedRecord, descriptor.refField, piece.c_str(), message);
            if (!found)
                continue;
            named.push_back(found);
            // Worked out again for each piece, because the handler may just have added a member.
            const std::vector<DataRecord*> members = ListMembers(record, index);
            if (std::find(members.begin(), members.end(), found) == members.end())
                descriptor.listHandler(record, 0, found);
        }
        // Goes over a vector of its own, so removing a member does not disturb the loop.
        for (DataRecord* member : ListMembers(record, index)) {
            if (std::find(named.begin(), named.end(), member) == named.end())
                descriptor.listHandler(record, 1, member);
        }
        return;
    }
    default: {
        ScratchValue value;
        int16_t used = 0;
        if (ParseFieldText(record, index, text, value.bytes, used, true) == 0)
            SetFieldValue(record, index, value.bytes, true);
        return;
    }
    }
}

// ---- Reset and clear ----

void ResetField(DataRecord& record, int16_t index)
{
    // Takes the first way that applies: the field's reset handler, emptying a list through its
    // list handler, or copying the default prototype's stored value. The copy skips validation and
    // the store handler. No undo is recorded here; that is the caller's part.
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    if (descriptor.Has(FieldFlag::KeepOnClear) || record.IsFieldReadOnly(index))
        return;
    if (descriptor.resetHandler) {
        descriptor.resetHandler(record);
        return;
    }
    if (IsListType(descriptor.type)) {
        if (descriptor.listHandler)
            descriptor.listHandler(record, 2, nullptr);
        return;
    }
    DataRecord* defaults = record.DefaultPrototype();
    // A record that is its own default has nothing to copy from but itself.
    if (!defaults || defaults == &record)
        return;
    if (const void* value = defaults->StoredFieldAddress(index))
        StoreFieldValue(record, index, value, false);
}

// Makes the same tests as ResetField before recording, so that a field which cannot be cleared
// leaves no undo record behind.
void ClearField(DataRecord& record, int16_t index, FieldTextMode mode)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    if (descriptor.Has(FieldFlag::KeepOnClear) || record.IsFieldReadOnly(index))
        return;
    RecordFieldEditUndo(record, index, mode);
    ResetField(record, index);
}

// Each field that can be cleared is recorded and reset on its own, in index order; ClearField
// passes over the kept and read-only ones.
void ClearAllFields(DataRecord& record)
{
    const int16_t count = record.TotalFieldCount();
    for (int16_t i = 0; i < count; ++i)
        ClearField(record, i, FieldTextMode::Put);
}

// ---- Ordering ----

int CompareFieldValues(DataRecord& a, DataRecord& b, int16_t index)
{
    // Answers -1, 0 or 1 for a before, equal to or after b. The answer 32767 stands apart from
    // these and means that one of the values is unavailable.
    const ResolvedField ra = a.ResolveFieldRef(index);
    const ResolvedField rb = b.ResolveFieldRef(index);
    // A field that leads to no record comes before one that does, and two such fields are equal.
    if (!ra.record || !rb.record)
        return ra.record ? 1 : (rb.record ? -1 : 0);
    const FieldValue first = ra.record->FieldValueOf(ra.index);
    const void* va = first.Data();
    if (va == UnavailableValue)
        return 32767;
    const FieldValue second = rb.record->FieldValueOf(rb.index);
    const void* vb = second.Data();
    if (vb == UnavailableValue)
        return 32767;
    const int16_t type = ra.record->FieldTypeOf(ra.index);
    // Numbers are compared as numbers, which puts 9 before 10 where their texts would put 10
    // first. The type of the first record's field decides how both values are read.
    if (va && vb && va != BlankValue && vb != BlankValue) {
        switch (type) {
        case Integer:
        case YesNo: {
            int16_t x, y;
            std::memcpy(&x, va, sizeof x);
            std::memcpy(&y, vb, sizeof y);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Long:
        case Duration:
        case Date: {
            int32_t x, y;
            std::memcpy(&x, va, sizeof x);
            std::memcpy(&y, vb, sizeof y);
            // Negative dates are all made -1, so -5 and -1 are equal and both come before date 0.
            if (type == Date) {
                x = x < 0 ? -1 : x;
                y = y < 0 ? -1 : y;
            }
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Decimal: {
            double x, y;
            std::memcpy(&x, va, sizeof x);
            std::memcpy(&y, vb, sizeof y);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        default:
            break;
        }
    }
    // Reached for blank values and for types without a numeric order, which compare by the text
    // they show. strcasecmp promises only a sign, so its answer is brought down to -1, 0 or 1.
    char ta[kFieldTextBuffer], tb[kFieldTextBuffer];
    ra.record->FieldText(ra.index, ta, 0);
    rb.record->FieldText(rb.index, tb, 0);
    const int order = strcasecmp(ta, tb);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---- By field id ----

void FieldTextById(DataRecord& record, uint16_t fieldId, char* out, int16_t size)
{
    // size counts the closing zero: 10 gives at most 9 characters, and 1 just an empty text. With
    // 0 or less, out is not touched at all. An unknown id gives an empty text.
    if (size <= 0)
        return;
    out[0] = '\0';
    const int16_t index = record.FieldIndexOfId(fieldId);
    if (index < 0)
        return;
    // FieldText needs a full buffer, which the caller's may not be, so the text is made here and
    // cut while copying.
    char text[kFieldTextBuffer];
    record.FieldText(index, text, 0);
    CopyText(out, text, std::size_t(size - 1));
}

// An unknown id is answered with a message id and not passed over, but no error is shown for it,
// whatever the mode.
Result SetFieldTextById(DataRecord& record, uint16_t fieldId, const char* text, FieldTextMode mode)
{
    const int16_t index = record.FieldIndexOfId(fieldId);
    if (index < 0)
        return FieldMessage::UndefinedError;
    return record.SetFieldText(index, text, mode);
}

// ---- Registration ----

namespace {

// The schedules are invalidated before the projects are scheduled again. Without a project list it
// does nothing.
void InvalidateAndScheduleAllProjects()
{
    if (ProjectList* list = OpenProjects()) {
        list->InvalidateSchedules();
        ScheduleAllProjects(*list);
    }
}

}  // namespace

// Enters two functions in the shared service table, which code elsewhere can then call through
// their pointers. It has to run before either entry is used.
void RegisterModelServices()
{
    ModelServices& services = GetModelServices();
    services.invalidateAndScheduleAllProjects = InvalidateAndScheduleAllProjects;
    services.finishCalendarEdit = FinishCalendarEdit;
}
