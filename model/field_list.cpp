/*
 * Answers questions about the fields of a record given by index: which fields a list shows and
 * where, how two values compare, which records a field leads to, and whether a value is taken by
 * another record. The list functions share one rule, skipping hidden filter fields and then
 * applying a caller's test, so that counts, positions and filled lists agree. Comparisons answer
 * -1, 0, 1 or kUnorderedComparison, and the record walks, uniqueness checks and filter tests are
 * built on them. For generated texts, CheckUnique moves the kind's seed forward and
 * MakeFieldUnique steps on from it and stores it back.
 */
#include "model/field_list.h"

#include "calendar/date_time.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "filters/services/filter_services.h"
#include "model/link.h"
#include "model/record_string.h"
#include "model/task.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace {

constexpr uint16_t kNoTextId = 6144;
constexpr uint16_t kYesTextId = 6145;

// A NaN difference is neither below nor above zero, so it comes out as 0, the same as equal.
int16_t Sign(double difference) { return difference < 0 ? int16_t(-1) : (difference > 0 ? int16_t(1) : int16_t(0)); }

// A null text counts as the empty text, so null and "" compare equal and both come before any
// other text.
int16_t SignOfText(const char* a, const char* b) { return Sign(std::strcmp(a ? a : "", b ? b : "")); }

// BlankValue and UnavailableValue are marker pointers recognised by address. A caller that is
// going to read through a value pointer tests it here first, which rules out null and both markers
// together.
bool IsGivenValue(const void* value) { return value && value != BlankValue && value != UnavailableValue; }

// Copying the bytes, here and in the readers below, asks nothing of the pointer's alignment or
// declared type. The pointer must be non-null and have at least the copied size behind it.
int16_t Read16(const void* value)
{
    int16_t x = 0;
    std::memcpy(&x, value, sizeof x);
    return x;
}

int32_t Read32(const void* value)
{
    int32_t x = 0;
    std::memcpy(&x, value, sizeof x);
    return x;
}

double ReadReal(const void* value)
{
    double x = 0;
    std::memcpy(&x, value, sizeof x);
    return x;
}

// The cell holds a pointer to a record, not the record itself, and that pointer may itself be
// null.
DataRecord* ReadRecord(const void* value)
{
    DataRecord* x = nullptr;
    std::memcpy(&x, value, sizeof x);
    return x;
}

// Walks the listed fields of the kind from a position on, calling visit(index) for each until
// it answers false.
template <typename Visit>
void ForEachListedField(DataRecord& record, Visit visit, int16_t from = 0)
{
    // A position is a place in the listing order; FieldIndexAt turns it into the index that the
    // descriptor and value calls take. The parameter from is a position too. Hidden filter fields
    // are passed over without a call to visit.
    const int16_t total = record.TotalFieldCount();
    for (int16_t position = from; position < total; ++position) {
        const int16_t index = record.FieldIndexAt(position);
        if (record.IsHiddenFilterField(index))
            continue;
        if (!visit(index))
            return;
    }
}

bool NotExcluded(DataRecord& record, int16_t index, uint16_t mask)
{
    // One shared bit is enough to exclude a field: flags 6 with mask 2 leave 2, so the field is
    // refused. A mask of 0 accepts every field.
    return (record.DescriptorAt(index).flags & mask) == 0;
}

// The name index of the kind's built-in fields, when the kind has one that covers them all.
std::shared_ptr<const FieldNameIndex> BuiltInNames(const DataRecord& record)
{
    const FieldTable* table = record.BuiltInFieldTable();
    // Callers resume their own search at names->Count(), so an index that did not match the
    // built-in fields one for one would make them skip or repeat fields.
    if (!table || table->Count() != record.BuiltInFieldCount())
        return nullptr;
    std::shared_ptr<const FieldNameIndex> names = table->Names();
    // An incomplete index is treated as none, which sends the callers through all the fields from
    // the start.
    return names->Complete() ? names : nullptr;
}

std::string ShortName(DataRecord& record, int16_t index)
{
    char name[kFieldNameBuffer] = {};
    record.GetFieldName(index, name);
    return name;
}

// A copy of a value, taken before another record's value is read: computed values of a field
// live in one shared cell.
struct ValueCopy {
    // Sixteen bytes hold the largest ComparedBytes answer, 8, with room over; CompareFields, which
    // copies by the field's own size, cuts its copy to this length. Texts have no such bound and
    // go into the string.
    alignas(8) unsigned char bytes[16] = {};
    std::string text;
};

// The bytes of a value that a comparison reads: the number, or the amount of a rate or units.
std::size_t ComparedBytes(int16_t type)
{
    // A type answered with 0 has nothing copied for it; CompareRecords compares such fields by
    // their shown text instead.
    switch (type) {
    case Integer:
    case YesNo:
        return 2;
    case Long:
    case Duration:
    case Date:
        return 4;
    case Decimal:
    case Rate:
    case Units:
        return 8;
    default:
        return 0;
    }
}

// The text of a Text or LongText value.
const char* TextOf(int16_t type, const void* value)
{
    if (!IsGivenValue(value))
        return "";
    // The two types differ in what the value pointer means: a LongText value points at a
    // RecordString object, a Text value at the characters themselves. Passing the wrong type would
    // read one as the other.
    if (type == LongText)
        return static_cast<const RecordString*>(value)->Text();
    return static_cast<const char*>(value);
}

}  // namespace

int16_t FindFieldByName(DataRecord& record, const char* name)
{
    // The built-in fields come first in the list, and the kind's name index answers for them;
    // the formula and filter fields after them have names of the user's, looked at one by one.
    int16_t from = 0;
    if (const std::shared_ptr<const FieldNameIndex> names = BuiltInNames(record)) {
        const int16_t found = names->FirstNoCase(name ? name : "");
        if (found >= 0)
            return found;
        // With 40 names in the index, positions 0 to 39 have been answered already and the walk
        // below starts at 40.
        from = names->Count();
    }
    int16_t found = -1;
    ForEachListedField(
        record,
        [&](int16_t index) {
            // The first match in listing order wins, since answering false ends the walk. Without
            // a match the result stays -1.
            if (CompareNoCase(ShortName(record, index).c_str(), name) == 0) {
                found = index;
                return false;
            }
            return true;
        },
        from);
    return found;
}

// Differs from FindFieldByName in its range: it runs over indexes up to FixedFieldCount rather
// than over listed positions, so it does not pass over hidden filter fields. A null or empty name
// finds nothing, and fields without a short name are skipped.
int16_t FindFixedFieldByName(DataRecord& record, const char* name)
{
    if (!name || !name[0])
        return -1;
    int16_t from = 0;
    if (const std::shared_ptr<const FieldNameIndex> names = BuiltInNames(record)) {
        const int16_t found = names->FirstNoCase(name);
        if (found >= 0)
            return found;
        from = names->Count();
    }
    const int16_t fixed = record.FixedFieldCount();
    for (int16_t index = from; index < fixed; ++index) {
        const char* shortName = record.FieldNameText(index);
        if (shortName && shortName[0] && CompareNoCase(shortName, name) == 0)
            return index;
    }
    return -1;
}

// The first n characters are taken as the complete name, not as the beginning of a longer one:
// "Start" with n = 3 looks for a field called "Sta". The text need not be terminated within n
// characters, and a shorter text is used up to its end.
int16_t FindFieldByNamePrefix(DataRecord& record, const char* text, int16_t n)
{
    if (!text || n < 0)
        return -1;
    const std::string prefix(text, ::strnlen(text, std::size_t(n)));
    return FindFieldByName(record, prefix.c_str());
}

int16_t FillFieldListBoxIf(DataRecord& record, FieldChoiceList& list, const FieldPredicate& accept)
{
    ForEachListedField(record, [&](int16_t index) {
        if (accept(record, index))
            list.AddString(record.FieldNameText(index));
        return true;
    });
    // The answer is the kind's whole field count, with hidden and refused fields included, not the
    // number of strings added to the list.
    return record.TotalFieldCount();
}

int16_t FillFieldListBox(DataRecord& record, FieldChoiceList& list, uint16_t exclusionMask)
{
    return FillFieldListBoxIf(
        record, list, [exclusionMask](DataRecord& r, int16_t index) { return NotExcluded(r, index, exclusionMask); });
}

// Turns a 1-based place among the accepted fields into a field index. If the accepted fields are
// 4, 7 and 9, n = 2 gives 7; n below 1 or above 3 gives -1. The same predicate must have filled
// the list for the place to mean the same field.
int16_t ListedFieldAtIf(DataRecord& record, int16_t n, const FieldPredicate& accept)
{
    int16_t found = -1;
    int16_t count = 0;
    if (n < 1)
        return -1;
    ForEachListedField(record, [&](int16_t index) {
        // The count moves only for accepted fields, because the increment stands behind the && and
        // is not reached for the others.
        if (accept(record, index) && ++count == n) {
            found = index;
            return false;
        }
        return true;
    });
    return found;
}

int16_t ListedFieldAt(DataRecord& record, int16_t n, uint16_t exclusionMask)
{
    return ListedFieldAtIf(
        record, n, [exclusionMask](DataRecord& r, int16_t index) { return NotExcluded(r, index, exclusionMask); });
}

// The reverse of ListedFieldAtIf: counts the accepted fields up to and including the given one, so
// with 4, 7 and 9 accepted, field 7 gives 2. A field that is itself refused gets the count of the
// accepted ones before it, and a negative position gives 0.
int16_t ListedFieldPositionIf(DataRecord& record, int16_t index, const FieldPredicate& accept)
{
    const int16_t position = record.FieldPosition(index);
    int16_t count = 0;
    const int16_t total = record.TotalFieldCount();
    for (int16_t p = 0; p < total && p <= position; ++p) {
        const int16_t at = record.FieldIndexAt(p);
        if (!record.IsHiddenFilterField(at) && accept(record, at))
            ++count;
    }
    return count;
}

int16_t ListedFieldPosition(DataRecord& record, int16_t index, uint16_t exclusionMask)
{
    return ListedFieldPositionIf(
        record, index, [exclusionMask](DataRecord& r, int16_t at) { return NotExcluded(r, at, exclusionMask); });
}

void FillChoiceList(DataRecord& record, int16_t index, FieldChoiceList& list)
{
    // A field without a choice handler leaves the list as it was.
    if (const FieldChoiceHandler handler = record.DescriptorAt(index).choiceHandler)
        handler(record, list);
}

void FillYesNoListBox(FieldChoiceList& list)
{
    // The order of the two entries fixes their places in the list, the kNoTextId text first and
    // the kYesTextId text second.
    list.AddString(LoadResText(kNoTextId).c_str());
    list.AddString(LoadResText(kYesTextId).c_str());
}

// Gives the same answer with a and b exchanged. A field is not compatible with itself, and list
// fields and Text fields are refused before the types are compared, so two Text fields do not
// match although their types are equal.
bool AreFieldsCompatible(DataRecord& record, int16_t a, int16_t b)
{
    if (a == b)
        return false;
    if (record.IsListField(a) || record.IsListField(b))
        return false;
    const int16_t typeA = record.ResolvedFieldType(a);
    const int16_t typeB = record.ResolvedFieldType(b);
    if (typeA == Text || typeB == Text)
        return false;
    // Two code fields go together even when their types differ, so this comes before the type
    // tests.
    if (record.DescriptorAt(a).Has(FieldFlag::CodeField) && record.DescriptorAt(b).Has(FieldFlag::CodeField))
        return true;
    if (typeA == typeB)
        return true;
    return IsNumericType(typeA) && IsNumericType(typeB);
}

void FillCompatibleFieldListBox(DataRecord& record, int16_t index, FieldChoiceList& list)
{
    ForEachListedField(record, [&](int16_t other) {
        if (AreFieldsCompatible(record, index, other))
            list.AddString(record.FieldNameText(other));
        return true;
    });
}

// Uses the same walk and test as FillCompatibleFieldListBox, so the count equals the number of
// strings that function adds.
int16_t CountCompatibleFields(DataRecord& record, int16_t index)
{
    int16_t count = 0;
    ForEachListedField(record, [&](int16_t other) {
        if (AreFieldsCompatible(record, index, other))
            ++count;
        return true;
    });
    return count;
}

// Gives 0.0 for a missing, blank or unavailable value and for a type that is not a number, so a
// caller that must tell these from a real zero has to look at the value first.
double FieldAsReal(DataRecord& record, int16_t index)
{
    const FieldValue held = record.FieldValueOf(index);
    const void* value = held.Data();
    if (!IsGivenValue(value))
        return 0.0;
    switch (record.FieldTypeOf(index)) {
    case Integer:
    case YesNo:
        return Read16(value);
    case Long:
    case Duration:
    case Date:
        return Read32(value);
    case Decimal:
    case Rate:
    case Units:
        return ReadReal(value);
    default:
        return 0.0;
    }
}

// Compares value a of the field with b. The form of b depends on the type: for LongText, a is a
// RecordString but b is plain characters; for RecordRef, a is a cell holding a pointer but b is
// the record's address itself. The size counts only in the byte comparison at the end, and the
// mode only for LongText and RecordRef.
int16_t CompareValue(DataRecord& record, int16_t index, const void* a, const void* b, int16_t size, int16_t mode)
{
    if (a == UnavailableValue || b == UnavailableValue)
        return kUnorderedComparison;
    const int16_t type = record.FieldTypeOf(index);
    // Declared outside the branch below so that the value a is pointed at stays alive through the
    // rest of the comparison.
    FieldValue own;
    if (type == Rate || type == Units) {
        // The record's own current value stands for the first side.
        own = record.FieldValueOf(index);
        a = own.Data();
        if (a == UnavailableValue)
            return kUnorderedComparison;
    }
    // A missing value comes before any present one, and two missing values are equal. The test
    // stands after the Rate and Units step because that step may have replaced a with null.
    if (!a || !b)
        return a ? int16_t(1) : (b ? int16_t(-1) : int16_t(0));
    switch (type) {
    case Integer:
    case YesNo:
        return Sign(double(Read16(a)) - double(Read16(b)));
    case Text:
        return SignOfText(static_cast<const char*>(a), static_cast<const char*>(b));
    case Duration:
    case Long:
        // Subtracting as doubles keeps 32-bit values from overflowing: 2000000000 minus
        // -2000000000 does not fit in an int32_t but is exact here.
        return Sign(double(Read32(a)) - double(Read32(b)));
    case Date: {
        // Any negative value is "no date", which comes before every date.
        const int32_t x = Read32(a), y = Read32(b);
        if (x < 0 || y < 0)
            return x < 0 && y < 0 ? int16_t(0) : (x < 0 ? int16_t(-1) : int16_t(1));
        if (GetGlobalPreferences().timeWithDate)
            return Sign(double(x) - double(y));
        // Without times the dates compare by whole days. At 1440 minutes to the day, 1500 and 2000
        // both divide to 1 and are equal, while 1439 gives 0 and comes before them.
        return Sign(double(x / MinutesPerDay) - double(y / MinutesPerDay));
    }
    case LongText: {
        const String& text = *static_cast<const RecordString*>(a);
        const char* other = static_cast<const char*>(b);
        // Here b is the pattern. A text that does not match falls through to the plain comparison,
        // so the caller still gets an order and not merely "different".
        if ((mode & kComparePattern) && text.MatchWildcard(String(other)))
            return 0;
        return SignOfText(text.Text(), other);
    }
    case RecordRef: {
        // In byte mode b points at stored bytes, as a does, so the case leaves for the memcmp at
        // the end. In the other modes 0 means the same record, and the order of unequal ones is
        // just that of their addresses.
        if (mode == kCompareBytes)
            break;
        const auto stored = reinterpret_cast<uintptr_t>(ReadRecord(a));
        const auto other = reinterpret_cast<uintptr_t>(b);
        return stored < other ? int16_t(-1) : (stored > other ? int16_t(1) : int16_t(0));
    }
    case RecordPair: {
        DataRecord* referenced = ReadRecord(a);
        if (!referenced)
            return kUnorderedComparison;
        // The comparison moves on to the referenced record and the field of it that refField
        // names, whose type then decides how b is read.
        const int16_t refField = record.DescriptorAt(index).refField;
        return CompareValue(*referenced, refField, referenced->FieldValueOf(refField).Data(), b, size, mode);
    }
    case Decimal:
    case Rate:
    case Units:
        return Sign(ReadReal(a) - ReadReal(b));
    default:
        break;
    }
    // A size that is not positive means the field's own value size. If that is not positive
    // either, there is nothing to compare and the values count as equal.
    const int16_t bytes = size > 0 ? size : record.FieldValueSize(index);
    return bytes > 0 ? Sign(std::memcmp(a, b, std::size_t(bytes))) : int16_t(0);
}

// Compares the same field in two records, with the type taken from a. The value of a is copied
// before b is read, because both may be computed into the one shared cell, and without the copy a
// record would be compared with itself.
int16_t CompareRecords(DataRecord& a, int16_t index, DataRecord& b)
{
    const int16_t type = a.FieldTypeOf(index);
    ValueCopy first;
    const FieldValue heldA = a.FieldValueOf(index);
    const void* va = heldA.Data();
    if (va == UnavailableValue)
        return kUnorderedComparison;
    const bool aGiven = IsGivenValue(va);
    if (type == Text || type == LongText)
        first.text = TextOf(type, va);
    else if (aGiven)
        std::memcpy(first.bytes, va, ComparedBytes(type));
    const FieldValue heldB = b.FieldValueOf(index);
    const void* vb = heldB.Data();
    if (vb == UnavailableValue)
        return kUnorderedComparison;
    const bool bGiven = IsGivenValue(vb);
    switch (type) {
    case Text:
    case LongText:
        return SignOfText(first.text.c_str(), TextOf(type, vb));
    default:
        break;
    }
    if (type == Integer || type == YesNo || type == Long || type == Duration || type == Date || type == Decimal ||
        type == Rate || type == Units) {
        // A missing number or date comes before a given one, and two missing ones are equal. Past
        // this point both values may be read; texts need no such step, as TextOf makes a missing
        // one empty.
        if (!aGiven || !bGiven)
            return aGiven ? int16_t(1) : (bGiven ? int16_t(-1) : int16_t(0));
    }
    switch (type) {
    case Integer:
    case YesNo:
        return Sign(double(Read16(first.bytes)) - double(Read16(vb)));
    case Long:
    case Duration:
    case Date:
        return Sign(double(Read32(first.bytes)) - double(Read32(vb)));
    case Decimal:
    case Rate:
    case Units:
        return Sign(ReadReal(first.bytes) - ReadReal(vb));
    default:
        break;
    }
    // What is left, such as references and lists, is compared by its shown text, so two different
    // records that show the same text count as equal here.
    char textA[kFieldTextBuffer] = {};
    char textB[kFieldTextBuffer] = {};
    a.FieldText(index, textA, 0);
    b.FieldText(index, textB, 0);
    return SignOfText(textA, textB);
}

// Compares two fields reached from one record, each first resolved to the record and index that
// hold its value. The type of the first decides the kind of comparison.
int16_t CompareFields(DataRecord& record, int16_t a, int16_t b)
{
    const ResolvedField ra = record.ResolveFieldRef(a);
    const ResolvedField rb = record.ResolveFieldRef(b);
    if (!ra.record || !rb.record)
        return kUnorderedComparison;
    const int16_t type = ra.record->FieldTypeOf(ra.index);
    ValueCopy first;
    const FieldValue heldA = ra.record->FieldValueOf(ra.index);
    const void* va = heldA.Data();
    if (va == UnavailableValue)
        return kUnorderedComparison;
    const bool aGiven = IsGivenValue(va);
    const int16_t sizeA = ra.record->FieldValueSize(ra.index);
    if (type == Text || type == LongText)
        first.text = TextOf(type, va);
    else if (aGiven)
        std::memcpy(first.bytes, va, std::min(sizeof first.bytes, std::size_t(std::max<int16_t>(sizeA, 0))));
    // Taken before the second value is read, since reading the first field again later could
    // overwrite the shared cell that vb points at.
    const double realA = FieldAsReal(*ra.record, ra.index);
    const FieldValue heldB = rb.record->FieldValueOf(rb.index);
    const void* vb = heldB.Data();
    if (vb == UnavailableValue)
        return kUnorderedComparison;
    const bool bGiven = IsGivenValue(vb);
    switch (type) {
    case Integer:
    case Decimal:
    case YesNo:
        // Each side is converted by its own type, so an Integer 3 against a Decimal 3.5 gives -1.
        // A missing value counts as 0 here rather than coming first.
        return Sign(realA - FieldAsReal(*rb.record, rb.index));
    case Text:
    case LongText:
        return SignOfText(first.text.c_str(), TextOf(rb.record->FieldTypeOf(rb.index), vb));
    default:
        break;
    }
    if (!aGiven || !bGiven)
        return aGiven ? int16_t(1) : (bGiven ? int16_t(-1) : int16_t(0));
    switch (type) {
    case Long:
    case Duration:
        return Sign(double(Read32(first.bytes)) - double(Read32(vb)));
    case Date: {
        const int32_t x = Read32(first.bytes), y = Read32(vb);
        // A date against "no date" has no order here, whereas CompareValue puts "no date" first.
        if ((x < 0) != (y < 0))
            return kUnorderedComparison;
        return Sign(double(x) - double(y));
    }
    case Rate:
    case Units:
        return Sign(ReadReal(first.bytes) - ReadReal(vb));
    default:
        break;
    }
    const std::size_t bytes = std::min(sizeof first.bytes, std::size_t(std::max<int16_t>(sizeA, 0)));
    return Sign(std::memcmp(first.bytes, vb, bytes));
}

namespace {

// The first element of a list field, or null.
DataRecord* FirstElement(DataRecord& record, int16_t index)
{
    const FieldValue held = record.FieldValueOf(index);
    const void* cell = held.Data();
    // A single reference keeps its target in the same kind of cell, so CompareThroughField and
    // PassesFilterThroughField use this for RecordRef and RecordPair as well.
    return IsGivenValue(cell) ? ReadRecord(cell) : nullptr;
}

}  // namespace

// Compares what the field leads to with a value: the referenced record's refField, each list
// element's refField in turn, or the field itself. A list stops at the first element that is equal
// or gives stopResult. With stopResult 1 and elements giving -1, 1, 0, the answer is 1 and the
// third is not looked at.
int16_t CompareThroughField(DataRecord& record, int16_t index, const void* value, int16_t stopResult)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    const int16_t refField = descriptor.refField;
    switch (record.FieldTypeOf(index)) {
    case RecordRef:
    case RecordPair: {
        DataRecord* target = FirstElement(record, index);
        if (!target)
            return kUnorderedComparison;
        return CompareValue(*target, refField, target->FieldValueOf(refField).Data(), value, 0, kCompareExact);
    }
    case RecordList:
    case FixedList: {
        std::vector<DataRecord*> elements;
        if (record.FieldTypeOf(index) == FixedList) {
            FixedListMembers(record, elements, index);
        } else {
            for (DataRecord* e = FirstElement(record, index); e; e = e->Next(false))
                elements.push_back(e);
        }
        // An empty list keeps this -1, and a list that runs to its end without a stop gives the
        // result of its last element.
        int16_t result = -1;
        for (DataRecord* e : elements) {
            result = CompareValue(*e, refField, e->FieldValueOf(refField).Data(), value, 0, kCompareExact);
            if (result == 0 || result == stopResult)
                break;
        }
        return result;
    }
    default:
        return CompareValue(record, index, record.FieldValueOf(index).Data(), value, 0, kCompareExact);
    }
}

// Follows refField from record to record until it reaches a field that is neither a reference nor
// a list, then matches the filter against the record holding that field. A reference to nothing
// fails, while a list passes when all its elements do, so an empty one passes.
bool PassesFilterThroughField(DataRecord& record, int16_t index, Filter* filter)
{
    const int16_t refField = record.DescriptorAt(index).refField;
    switch (record.FieldTypeOf(index)) {
    case RecordRef:
    case RecordPair: {
        DataRecord* target = FirstElement(record, index);
        return target && PassesFilterThroughField(*target, refField, filter);
    }
    case RecordList:
    case FixedList: {
        std::vector<DataRecord*> elements;
        if (record.FieldTypeOf(index) == FixedList) {
            FixedListMembers(record, elements, index);
        } else {
            for (DataRecord* e = FirstElement(record, index); e; e = e->Next(false))
                elements.push_back(e);
        }
        for (DataRecord* e : elements)
            if (!PassesFilterThroughField(*e, refField, filter))
                return false;
        return true;
    }
    default:
        return GetFilterServices().matches(filter, &record);
    }
}

// A formula field is judged by its compiled form, and one without a compiled form refers to
// nothing. A filter field refers to its own filter directly and to others through the filter
// service; any other field gives false.
bool FieldRefersToFilter(DataRecord& record, int16_t index, Filter* filter)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    const FilterServices& filters = GetFilterServices();
    if (descriptor.IsFormula()) {
        void* compiled = static_cast<const FormulaDescriptor&>(descriptor).Compiled();
        return compiled && filters.formulaRefersTo(compiled, filter);
    }
    if (descriptor.IsFilter()) {
        Filter* own = record.FilterOfField(index);
        if (!own)
            return false;
        if (own == filter)
            return true;
        return filters.refersTo(own, filter, &record);
    }
    return false;
}

// Appends the members in the order of the source list and does not clear the vector first, so a
// caller that wants these alone passes an empty one.
void FixedListMembers(DataRecord& record, std::vector<DataRecord*>& members, int16_t index)
{
    (void)VisitFixedListMembers(record, index, [&members](DataRecord& member) {
        members.push_back(&member);
        return true;
    });
}

namespace {

// The records the holder field of r points at, given to visit(target, element) until it
// answers false: the one record of a reference (element null), or for a list the record each
// element's own field points at (element the list's element). A list element that points at
// nothing is given with a null target.
template <typename Visit>
void VisitNamedRecords(DataRecord& r, int16_t holder, Visit visit)
{
    const FieldValue held = r.FieldValueOf(holder);
    const void* cell = held.Data();
    if (!IsGivenValue(cell))
        return;
    // Anything but a RecordList is taken as a single reference, whose visit answer does not matter
    // because there is nothing more to visit.
    if (r.FieldTypeOf(holder) != RecordList) {
        (void)visit(ReadRecord(cell), static_cast<DataRecord*>(nullptr));
        return;
    }
    const int16_t inner = r.DescriptorAt(holder).refField;
    for (DataRecord* e = ReadRecord(cell); e; e = e->Next(false)) {
        const FieldValue targetHeld = e->FieldValueOf(inner);
        const void* target = targetHeld.Data();
        if (!visit(IsGivenValue(target) ? ReadRecord(target) : nullptr, e))
            return;
    }
}

// Adds r to the members of a record unless it is their last already.
void AddMember(std::vector<DataRecord*>& members, DataRecord& r)
{
    // Looking at the last member is enough: the callers finish one r before going to the next, so
    // repeats of the same r for a target stand next to each other.
    if (members.empty() || members.back() != &r)
        members.push_back(&r);
}

}  // namespace

// Finds the members by walking the descriptor's fixedRecord list and keeping each record whose
// holder field points at this one. The answer tells whether there was a member at all, not whether
// the walk ran to its end; visit answering false stops it early.
bool VisitFixedListMembers(DataRecord& record, int16_t index, const std::function<bool(DataRecord&)>& visit)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    DataRecord* source = descriptor.fixedRecord;
    if (!source)
        return false;
    const int16_t holder = descriptor.refField2;
    bool any = false;
    for (DataRecord* r = source->First(false); r; r = r->Next(false)) {
        bool member = false;
        VisitNamedRecords(*r, holder, [&](const DataRecord* target, const DataRecord*) {
            member = target == &record;
            // Answering false at the first match ends the inner walk, so a record that names this
            // one several times is still visited once.
            return !member;
        });
        if (member) {
            any = true;
            if (!visit(*r))
                break;
        }
    }
    return any;
}

// Turns the search round: one walk over the source records notes, for each target, the records
// that name it, instead of one whole walk for each record asked about. The map shows the lists as
// they stood at this moment.
FixedListMembersIndex::FixedListMembersIndex(DataRecord& anyRecord, int16_t index)
    : index_(index), kindNameId_(anyRecord.KindNameId())
{
    if (index < 0 || index >= anyRecord.TotalFieldCount())
        return;
    const FieldDescriptor& descriptor = anyRecord.DescriptorAt(index);
    source_ = descriptor.fixedRecord;
    holder_ = descriptor.refField2;
    // Members of the record's own kind are looked for from the record's own list, which the
    // index does not know; those lists stay the field's.
    if (descriptor.type != FixedList || !source_ || source_->KindNameId() == kindNameId_)
        return;
    // Set only after the checks above, so that Covers can send callers back to the field itself
    // for whatever this index cannot answer.
    covers_ = true;
    for (DataRecord* r = source_->First(false); r; r = r->Next(false)) {
        VisitNamedRecords(*r, holder_, [&](DataRecord* target, const DataRecord*) {
            // Only records of the kind are ever asked for.
            if (target && target->KindNameId() == kindNameId_)
                AddMember(members_[target], *r);
            return true;
        });
    }
}

// To be asked before MembersOf, which takes no field index and walks source_ without testing it.
bool FixedListMembersIndex::Covers(const DataRecord& record, int16_t index) const
{
    return covers_ && index == index_ && record.KindNameId() == kindNameId_;
}

// The reference returned points into the index's own maps or at one shared empty vector, so it
// should not be kept beyond the life of the index.
const std::vector<DataRecord*>& FixedListMembersIndex::MembersOf(const DataRecord& record) const
{
    static const std::vector<DataRecord*> none;
    if (const auto found = members_.find(&record); found != members_.end())
        return found->second;
    // A record no list names: the records whose list holds a link from it, found by one more
    // walk the first time one is asked. Links come from tasks only, so a record of another
    // class needs no walk.
    if (!dynamic_cast<const Task*>(&record))
        return none;
    if (!linkMembers_) {
        // Created before the walk, so that even a walk that finds no links leaves it set and is
        // not repeated.
        linkMembers_.emplace();
        for (DataRecord* r = source_->First(false); r; r = r->Next(false)) {
            // A holder that is a single reference is visited with a null element and so could not
            // yield a link.
            if (r->FieldTypeOf(holder_) != RecordList)
                continue;
            VisitNamedRecords(*r, holder_, [&](const DataRecord*, const DataRecord* element) {
                const auto* link = dynamic_cast<const Link*>(element);
                if (link && link->predecessor && link->predecessor->KindNameId() == kindNameId_)
                    AddMember((*linkMembers_)[link->predecessor], *r);
                return true;
            });
        }
    }
    if (const auto found = linkMembers_->find(&record); found != linkMembers_->end())
        return found->second;
    return none;
}

DataRecord* FindRecordByValue(DataRecord& record, int16_t index, const void* value)
{
    // An engaged answer is final even when it holds null, which means the index knows no such
    // record. Only an empty optional leads to the walk, which does not leave out the record passed
    // in.
    if (const std::optional<DataRecord*> indexed = record.IndexedRecordWithValue(index, value))
        return *indexed;
    for (DataRecord* other = record.First(false); other; other = other->Next(false)) {
        if (CompareValue(*other, index, other->FieldValueOf(index).Data(), value, 0, kCompareExact) == 0)
            return other;
    }
    return nullptr;
}

// Matches the text as the field shows it, exactly and with regard to case, and returns the first
// such record. A null text looks for a field that shows nothing.
DataRecord* FindRecordByFieldText(DataRecord& record, int16_t index, const char* text)
{
    for (DataRecord* other = record.First(false); other; other = other->Next(false)) {
        char shown[kFieldTextBuffer] = {};
        other->FieldText(index, shown, 0);
        if (std::strcmp(shown, text ? text : "") == 0)
            return other;
    }
    return nullptr;
}

bool IsValueUnique(DataRecord& record, int16_t index)
{
    for (DataRecord* other = record.First(false); other; other = other->Next(false)) {
        // The record itself is left out by its address, since it would always equal its own value.
        if (other != &record && CompareRecords(record, index, *other) == 0)
            return false;
    }
    return true;
}

namespace {

// Whether a record of the kind other than `record` compares equal with the value in the field.
// A kind that keeps its texts of the field counted answers for a text; a missing or
// unavailable value, which equals no stored text, and every other kind are walked.
bool OtherHoldsValue(DataRecord& record, int16_t index, const void* value)
{
    if (record.FieldTypeOf(index) == LongText && value && value != UnavailableValue) {
        // For a LongText field the value is passed as plain characters, as CompareValue also
        // expects for its second side. An empty optional means that no count is kept, and the walk
        // below decides.
        if (const std::optional<bool> held = record.OtherHoldsUniqueText(index, static_cast<const char*>(value)))
            return *held;
    }
    for (DataRecord* other = record.First(false); other; other = other->Next(false)) {
        // A stopResult of 0 adds no other reason to stop, so a list field is searched until one of
        // its elements equals the value.
        if (other != &record && CompareThroughField(*other, index, value, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Answers 0 when the value may be used and a message code when another record holds it. A check
// that passes can also move the kind's seed, so calling it is not without effect.
Result CheckUnique(DataRecord& record, int16_t index, const void* value)
{
    if (OtherHoldsValue(record, index, value))
        return FieldMessage::MustBeUnique;
    // The seed follows the highest text given, so that texts made from it stay clear of it.
    if (!record.IsTemplatePrototype() && record.FieldTypeOf(index) == LongText && IsGivenValue(value)) {
        const char* seed = record.UniqueSeed();
        const char* text = static_cast<const char*>(value);
        // With the seed at "A5", a text "B1" becomes the new seed, while "A2" leaves it alone. A
        // kind whose seed is null does not use one and is skipped.
        if (seed && CompareNoCase(seed, text) <= 0)
            record.SetUniqueSeed(text);
    }
    return 0;
}

namespace {

// The texts another record of the kind holds in a LongText field, as IsValueUnique compares
// them: exactly, a blank or missing value as the empty text; a value that cannot be given
// equals nothing. One walk over the records, so that a candidate is then checked without
// another.
class TakenTexts {
public:
    TakenTexts(DataRecord& record, int16_t index)
    {
        for (DataRecord* other = record.First(false); other; other = other->Next(false)) {
            if (other == &record)
                continue;
            const FieldValue held = other->FieldValueOf(index);
            const void* value = held.Data();
            // The set keeps its own copy of each text, as a computed value may be overwritten when
            // the next record is read.
            if (value != UnavailableValue)
                texts_.insert(TextOf(LongText, value));
        }
    }

    // Whether the record's own value of the field, as it stands, equals a taken text.
    bool HoldsValueOf(DataRecord& record, int16_t index) const
    {
        const FieldValue held = record.FieldValueOf(index);
        const void* own = held.Data();
        return own != UnavailableValue && texts_.count(TextOf(LongText, own)) > 0;
    }

private:
    std::unordered_set<std::string> texts_;
};

}  // namespace

// Writes a new text into the field even if the present one is already unique, because the first
// candidate is stored before anything is tested. It does nothing for a field without the Unique
// flag, of a type other than LongText, or without stored text.
void MakeFieldUnique(DataRecord& record, int16_t index)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(index);
    if (!descriptor.Has(FieldFlag::Unique) || record.FieldTypeOf(index) != LongText)
        return;
    auto* field = static_cast<RecordString*>(record.StoredFieldAddress(index));
    if (!field)
        return;  // a value that is not stored cannot be made unique
    const char* seedText = record.UniqueSeed();
    String seed(seedText ? seedText : "");
    const auto nextCandidate = [&] {
        // Without a seed every candidate is a fresh random id. With one, the text is incremented
        // before use, so the stored seed itself is not handed out again; a blank seed first gets a
        // random start.
        if (!seedText) {
            seed.MakeRandomId();
        } else {
            if (seed.IsBlank())
                seed.MakeRandomId();
            seed.IncrementBase32();
        }
        *field = seed;
    };
    // The candidates are stepped against the texts taken when the walk began; the last one
    // is checked against the records as they stand, and the steps go on should it be taken.
    const TakenTexts taken(record, index);
    do {
        nextCandidate();
    } while (taken.HoldsValueOf(record, index));
    while (!IsValueUnique(record, index))
        nextCandidate();
    // Storing the last text lets the next record go on from it rather than step through the same
    // taken texts again.
    if (seedText)
        record.SetUniqueSeed(seed.Text());
}

// Missing values count as 0 and as records: 4, missing and 8 give sum 12, average 4, minimum 0 and
// maximum 8. An unknown operation or an empty list gives 0.0.
double AggregateField(DataRecord* first, int16_t index, int16_t operation)
{
    if (operation < kAggregateSum || operation > kAggregateMaximum)
        return 0.0;
    double sum = 0.0, smallest = 0.0, largest = 0.0;
    int32_t count = 0;
    // The walk ends when it meets the kind's default prototype, whose value is thereby left out.
    DataRecord* stop = first ? first->DefaultPrototype() : nullptr;
    for (DataRecord* record = first; record && record != stop; record = record->Next(false)) {
        const double value = FieldAsReal(*record, index);
        // The first value sets both extremes. Starting from their initial 0.0 would give a minimum
        // of 0 for a list holding only 5 and 7.
        if (count == 0) {
            smallest = largest = value;
        } else {
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        sum += value;
        ++count;
    }
    switch (operation) {
    case kAggregateSum:
        return sum;
    case kAggregateAverage:
        // Dividing by at least 1 makes the average of no records 0.0 rather than NaN.
        return sum / double(count > 0 ? count : 1);
    case kAggregateMinimum:
        return smallest;
    default:
        return largest;
    }
}
