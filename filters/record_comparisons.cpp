/*
 * Compares a record's field with a value, or tests it with a filter, by following reference and
 * list fields until a field with a value of its own is reached. CompareThrough and PassesThrough
 * are the two recursive walks; each goes on with the descriptor's refField on the related record.
 * At the end CompareOwn orders the value by its type, or the filter is evaluated, through the open
 * FilterPass if a reference was followed. ResolveValueField walks in a similar way but lets
 * template records stand in for missing ones.
 */
#include "filters/record_comparisons.h"

#include "calendar/date_time.h"
#include "filters/filter.h"
#include "filters/filter_pass.h"
#include "model/field_list.h"
#include "frame/services/frame_services.h"
#include "model/field_type.h"
#include "model/record_string.h"
#include "resource/assignment.h"
#include "resource/resource.h"

#include <cstring>
#include <vector>

namespace {

// References are followed at most this many times: a damaged table cannot loop.
constexpr int kMostReferences = 8;

// Copying the bytes puts no alignment demand on the address. The value must not be null and must
// hold at least sizeof(T) bytes.
template <class T>
T Read(const void* value)
{
    T x{};
    std::memcpy(&x, value, sizeof x);
    return x;
}

// Callers subtract as doubles, so 32-bit values cannot overflow: 2147483647 less -1 is 2147483648,
// which gives 1.
int16_t Sign(double difference) { return difference < 0 ? int16_t(-1) : (difference > 0 ? int16_t(1) : int16_t(0)); }

// BlankValue and UnavailableValue are markers known by their address, so they are ruled out before
// anything is read through the pointer.
bool IsGiven(const void* value) { return value && value != BlankValue && value != UnavailableValue; }

bool IsReferenceOrList(int16_t type)
{
    return type == RecordRef || type == RecordPair || type == RecordList || type == FixedList;
}

// A field's descriptor with its type (a formula field's is its formula's result type).
struct FieldShape {
    const FieldDescriptor& descriptor;
    int16_t type;
};

FieldShape ShapeOf(DataRecord& record, int16_t field)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    return {descriptor, descriptor.IsFormula() ? record.FieldTypeOf(field) : descriptor.type};
}

// The record a reference field names, or the first element of a list field; null for none.
DataRecord* FirstRelated(DataRecord& record, int16_t field, const FieldDescriptor& descriptor)
{
    if (IsPlainStoredField(descriptor)) {
        const void* stored = record.StoredFieldAddress(field);
        return stored ? Read<DataRecord*>(stored) : nullptr;
    }
    // The held value stays in a variable so that it outlives the read through its Data pointer.
    const FieldValue held = record.FieldValueOf(field);
    const void* cell = held.Data();
    return IsGiven(cell) ? Read<DataRecord*>(cell) : nullptr;
}

DataRecord* FirstRelated(DataRecord& record, int16_t field)
{
    return FirstRelated(record, field, record.DescriptorAt(field));
}

// Calls visit on each related record of a list field until it answers true; answers whether
// one did.
template <class Visit>
bool AnyElement(DataRecord& record, int16_t field, const FieldShape& shape, Visit visit)
{
    if (shape.type == FixedList) {
        std::vector<DataRecord*> members;
        FixedListMembers(record, members, field);
        for (DataRecord* member : members)
            if (visit(*member))
                return true;
        return false;
    }
    // The field gives only the first element and Next leads to the others. Next is called after
    // the visit, so a visit must leave the element alive and linked.
    for (DataRecord* element = FirstRelated(record, field, shape.descriptor); element; element = element->Next(false))
        if (visit(*element))
            return true;
    return false;
}

int16_t SignOfTexts(const char* a, const char* b) { return Sign(std::strcmp(a ? a : "", b ? b : "")); }

// The field's own value (of the type) against a value in the same storage form, as the
// record base orders them, without its general path.
int16_t CompareOwn(DataRecord& record, int16_t field, int16_t type, const void* own, const void* value, bool keyword)
{
    if (own == UnavailableValue || value == UnavailableValue)
        return kNotComparable;
    if (type == Date) {
        // -1 stands for no date. Two missing dates are equal, while one missing date cannot be
        // compared.
        const int32_t x = IsGiven(own) ? Read<int32_t>(own) : -1;
        const int32_t y = value ? Read<int32_t>(value) : -1;
        if ((x < 0) != (y < 0))
            return kNotComparable;
        if (x < 0)
            return 0;
        // The whole division drops the time of day: 3 * MinutesPerDay + 60 and 3 * MinutesPerDay +
        // 500 both give 3 and compare equal. A keyword is compared by day whatever the preference
        // says.
        if (keyword || !GetGlobalPreferences().timeWithDate)
            return Sign(double(x / MinutesPerDay) - double(y / MinutesPerDay));
        return Sign(double(x) - double(y));
    }
    if (type == LongText) {
        // The value is a plain text, which may be a pattern.
        const char* text = IsGiven(own) ? static_cast<const RecordString*>(own)->Text() : "";
        const char* pattern = value ? static_cast<const char*>(value) : "";
        // A text that fits the pattern counts as equal. Otherwise the pattern is ordered as
        // literal text, its '*' and '?' included.
        return MatchesPattern(text, pattern) ? int16_t(0) : SignOfTexts(text, pattern);
    }
    // A missing side sorts before a present one, and two missing sides are equal. The reads below
    // rely on both pointers being set.
    if (!own || !value)
        return own ? int16_t(1) : (value ? int16_t(-1) : int16_t(0));
    // The width read has to be the one the type is stored in: 16 bits, 32 bits or a double.
    switch (type) {
    case Integer:
    case YesNo:
        return Sign(double(Read<int16_t>(own)) - double(Read<int16_t>(value)));
    case Long:
    case Duration:
        return Sign(double(Read<int32_t>(own)) - double(Read<int32_t>(value)));
    case Decimal:
    case Rate:
    case Units:
        return Sign(Read<double>(own) - Read<double>(value));
    case Text:
        // No pattern is tried for this type, so '*' is an ordinary character here.
        return SignOfTexts(static_cast<const char*>(own), static_cast<const char*>(value));
    default: {
        const int16_t result = CompareValue(record, field, own, value, 0, kComparePattern);
        // The unordered result is translated first, because Sign would turn it into an ordinary
        // order.
        return result == kUnorderedComparison ? kNotComparable : Sign(result);
    }
    }
}

int16_t CompareOwnValue(DataRecord& record, int16_t field, const void* value, bool keyword)
{
    const int16_t type = record.FieldTypeOf(field);
    if (const void* stored = StoredValueOf(record, field))
        return CompareOwn(record, field, type, stored, value, keyword);
    const FieldValue held = record.FieldValueOf(field);
    return CompareOwn(record, field, type, held.Data(), value, keyword);
}

int16_t CompareThrough(DataRecord& record, int16_t field, const void* value, int16_t stopResult, bool keyword,
                       int depth)
{
    // Depth starts at 0, so eight references can be followed and a ninth ends here. A negative
    // field, such as a refField that names none, ends the walk too.
    if (depth > kMostReferences || field < 0)
        return kNotComparable;
    const FieldShape shape = ShapeOf(record, field);
    const int16_t refField = shape.descriptor.refField;
    if (shape.type == RecordRef || shape.type == RecordPair) {
        DataRecord* target = FirstRelated(record, field, shape.descriptor);
        if (!target)
            return kNotComparable;
        return CompareThrough(*target, refField, value, stopResult, keyword, depth + 1);
    }
    if (shape.type == RecordList || shape.type == FixedList) {
        // An empty list answers -1. Otherwise the walk ends at the first 0 or stopResult, and
        // failing both the last element's result stands: for results 1, -1, 1 a stopResult of -1
        // ends at the second element.
        int16_t result = -1;
        AnyElement(record, field, shape, [&](DataRecord& element) {
            result = CompareThrough(element, refField, value, stopResult, keyword, depth + 1);
            return result == 0 || result == stopResult;
        });
        return result;
    }
    return CompareOwnValue(record, field, value, keyword);
}

// Once the field is neither a reference nor a list, the filter judges the whole record that holds
// it; the field's own value plays no part. A missing target or an empty list does not pass.
bool PassesThrough(DataRecord& record, int16_t field, Filter& filter, int depth)
{
    if (depth > kMostReferences || field < 0)
        return false;
    const FieldShape shape = ShapeOf(record, field);
    const int16_t refField = shape.descriptor.refField;
    if (shape.type == RecordRef || shape.type == RecordPair) {
        DataRecord* target = FirstRelated(record, field, shape.descriptor);
        return target && PassesThrough(*target, refField, filter, depth + 1);
    }
    if (shape.type == RecordList || shape.type == FixedList)
        return AnyElement(record, field, shape,
                          [&](DataRecord& element) { return PassesThrough(element, refField, filter, depth + 1); });
    // A related record (a task's resource) is shared by many records a pass evaluates.
    FilterPass* pass = depth > 0 ? FilterPass::Current() : nullptr;
    // At depth 0 the pass is null, so the starting record is evaluated directly and takes no slot
    // in the pass's table.
    return pass ? pass->RelatedMatches(filter, record) : filter.Matches(record);
}

// What a reference that names no record stands for while a criterion is parsed: the
// template of the related kind.
DataRecord* ReferenceTemplate(DataRecord& record, int16_t field)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    const int16_t type = record.FieldTypeOf(field);
    // A pair is resolved on the record itself, so its refField is then looked up in the same
    // record.
    if (type == RecordPair)
        return &record;
    if (type == RecordList) {
        if (descriptor.fixedRecord)
            return descriptor.fixedRecord;
        return record.EmptyListElementTemplate(field);
    }
    if (type == FixedList)
        return descriptor.fixedRecord;
    // A record that gives itself as its related record is no use as a template, so the search goes
    // on to the assignment case.
    if (DataRecord* related = record.RelatedRecord(); related && related != &record)
        return related;
    if (record.KindNameId() == Assignment::kKindNameId)
        return GetResourcePrototypes().templateRecord;
    return nullptr;
}

}  // namespace

// The stopResult matters only where the walk meets a list field.
int16_t CompareFieldToValue(DataRecord& record, int16_t field, const void* value, int16_t stopResult, bool keyword)
{
    return CompareThrough(record, field, value, stopResult, keyword, 0);
}

bool IsRelatedRecordType(int16_t type) { return IsReferenceOrList(type); }

bool LeadsToRelatedRecords(DataRecord& record, int16_t field)
{
    return field >= 0 && IsReferenceOrList(record.FieldTypeOf(field));
}

// For callers that already have the field's value: no reference is followed, and own must be in
// the storage form of the type, which for LongText is a RecordString while value is plain text.
int16_t CompareHeldValue(DataRecord& record, int16_t field, int16_t type, const void* own, const void* value,
                         bool keyword)
{
    return CompareOwn(record, field, type, own, value, keyword);
}

bool IsPlainStoredField(const FieldDescriptor& descriptor)
{
    // A summary handler answers only for summary rows; value handlers, formulas and filters
    // compute the value.
    return !descriptor.valueHandler && !descriptor.IsFormula() && !descriptor.IsFilter() &&
           !(descriptor.kind & FieldKind::HasAltValueHandler);
}

// Null does not mean an empty field: a computed field gives it too, and its value must then be
// asked for with FieldValueOf.
const void* StoredValueOf(DataRecord& record, int16_t field)
{
    return IsPlainStoredField(record.DescriptorAt(field)) ? record.StoredFieldAddress(field) : nullptr;
}

// Case counts, '?' takes exactly one character, and the first '*' accepts whatever is left of the
// text, even nothing. So "ab*" matches "ab", and "a?c" matches "abc" but not "ac".
bool MatchesPattern(const char* text, const char* pattern)
{
    for (;; ++text, ++pattern) {
        if (*pattern == '*')
            return true;
        if (*pattern == '\0')
            return *text == '\0';
        if (*text == '\0' || (*pattern != '?' && *pattern != *text))
            return false;
    }
}

int16_t CompareFieldToFilter(DataRecord& record, int16_t field, Filter& filter)
{
    // 0 reads as equal and 1 as not equal, as in a comparison of values.
    return PassesThrough(record, field, filter, 0) ? 0 : 1;
}

ResolvedField ResolveValueField(DataRecord& record, int16_t field)
{
    DataRecord* holder = &record;
    int16_t index = field;
    for (int depth = 0; depth <= kMostReferences; ++depth) {
        if (index < 0)
            return {nullptr, index};
        const int16_t type = holder->FieldTypeOf(index);
        if (!IsReferenceOrList(type))
            return {holder, index};
        // The refField is taken from the present holder before the holder moves on to the next
        // record.
        const int16_t refField = holder->DescriptorAt(index).refField;
        // A fixed list is not read through a stored pointer here; its template is used instead.
        DataRecord* next = type == FixedList ? nullptr : FirstRelated(*holder, index);
        if (!next)
            next = ReferenceTemplate(*holder, index);
        if (!next)
            return {nullptr, refField};
        holder = next;
        index = refField;
    }
    // Reached when nine fields in a row were references or lists.
    return {nullptr, index};
}

// Both values must be present and in the type's storage form. Unlike CompareOwn this compares
// dates to the minute and takes both texts literally; a type not listed answers 0.
int16_t CompareLiteralValues(int16_t type, const void* a, const void* b)
{
    switch (type) {
    case Integer:
    case YesNo:
        return Sign(double(Read<int16_t>(a)) - double(Read<int16_t>(b)));
    case Long:
    case Duration:
    case Date:
        return Sign(double(Read<int32_t>(a)) - double(Read<int32_t>(b)));
    case Decimal:
    case Rate:
    case Units:
        return Sign(Read<double>(a) - Read<double>(b));
    case Text:
    case LongText:
        return Sign(std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)));
    default:
        return 0;
    }
}
