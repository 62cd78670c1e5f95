#include "filters/record_comparisons.h"

#include "calendar/date_time.h"
#include "filters/filter.h"
#include "model/field_list.h"
#include "model/field_type.h"
#include "model/record_string.h"
#include "resource/assignment.h"
#include "resource/resource.h"

#include <cstring>
#include <vector>

namespace {

// References are followed at most this many times: a damaged table cannot loop.
constexpr int kMostReferences = 8;

template <class T>
T Read(const void* value)
{
    T x{};
    std::memcpy(&x, value, sizeof x);
    return x;
}

int16_t Sign(double difference) { return difference < 0 ? int16_t(-1) : (difference > 0 ? int16_t(1) : int16_t(0)); }

bool IsGiven(const void* value) { return value && value != BlankValue && value != UnavailableValue; }

bool IsReferenceOrList(int16_t type)
{
    return type == RecordRef || type == RecordPair || type == RecordList || type == FixedList;
}

// The record a reference field names, or the first element of a list field; null for none.
DataRecord* FirstRelated(DataRecord& record, int16_t field)
{
    const FieldValue held = record.FieldValueOf(field);
    const void* cell = held.Data();
    return IsGiven(cell) ? Read<DataRecord*>(cell) : nullptr;
}

// Calls visit on each related record of a list field until it answers true; answers whether
// one did.
template <class Visit>
bool AnyElement(DataRecord& record, int16_t field, Visit visit)
{
    if (record.FieldTypeOf(field) == FixedList) {
        std::vector<DataRecord*> members;
        FixedListMembers(record, members, field);
        for (DataRecord* member : members)
            if (visit(*member))
                return true;
        return false;
    }
    for (DataRecord* element = FirstRelated(record, field); element; element = element->Next(false))
        if (visit(*element))
            return true;
    return false;
}

int16_t CompareOwn(DataRecord& record, int16_t field, const void* own, const void* value, bool keyword)
{
    if (own == UnavailableValue || value == UnavailableValue)
        return kNotComparable;
    switch (record.FieldTypeOf(field)) {
    case Date: {
        const int32_t x = IsGiven(own) ? Read<int32_t>(own) : -1;
        const int32_t y = value ? Read<int32_t>(value) : -1;
        if ((x < 0) != (y < 0))
            return kNotComparable;
        if (x < 0)
            return 0;
        if (keyword)
            return Sign(double(x / MinutesPerDay) - double(y / MinutesPerDay));
        break;
    }
    case LongText: {
        // The value is a plain text, which may be a pattern.
        const char* text = IsGiven(own) ? static_cast<const RecordString*>(own)->Text() : "";
        const char* pattern = value ? static_cast<const char*>(value) : "";
        return MatchesPattern(text, pattern) ? int16_t(0) : Sign(std::strcmp(text, pattern));
    }
    default:
        break;
    }
    const int16_t result = CompareValue(record, field, own, value, 0, kComparePattern);
    return result == kUnorderedComparison ? kNotComparable : Sign(result);
}

int16_t CompareOwnValue(DataRecord& record, int16_t field, const void* value, bool keyword)
{
    const FieldValue held = record.FieldValueOf(field);
    return CompareOwn(record, field, held.Data(), value, keyword);
}

int16_t CompareThrough(DataRecord& record, int16_t field, const void* value, int16_t stopResult, bool keyword,
                       int depth)
{
    if (depth > kMostReferences || field < 0)
        return kNotComparable;
    const int16_t type = record.FieldTypeOf(field);
    const int16_t refField = record.DescriptorAt(field).refField;
    if (type == RecordRef || type == RecordPair) {
        DataRecord* target = FirstRelated(record, field);
        if (!target)
            return kNotComparable;
        return CompareThrough(*target, refField, value, stopResult, keyword, depth + 1);
    }
    if (type == RecordList || type == FixedList) {
        int16_t result = -1;
        AnyElement(record, field, [&](DataRecord& element) {
            result = CompareThrough(element, refField, value, stopResult, keyword, depth + 1);
            return result == 0 || result == stopResult;
        });
        return result;
    }
    return CompareOwnValue(record, field, value, keyword);
}

bool PassesThrough(DataRecord& record, int16_t field, Filter& filter, int depth)
{
    if (depth > kMostReferences || field < 0)
        return false;
    const int16_t type = record.FieldTypeOf(field);
    const int16_t refField = record.DescriptorAt(field).refField;
    if (type == RecordRef || type == RecordPair) {
        DataRecord* target = FirstRelated(record, field);
        return target && PassesThrough(*target, refField, filter, depth + 1);
    }
    if (type == RecordList || type == FixedList)
        return AnyElement(record, field,
                          [&](DataRecord& element) { return PassesThrough(element, refField, filter, depth + 1); });
    return filter.Matches(record);
}

// What a reference that names no record stands for while a criterion is parsed: the
// template of the related kind.
DataRecord* ReferenceTemplate(DataRecord& record, int16_t field)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    const int16_t type = record.FieldTypeOf(field);
    if (type == RecordPair)
        return &record;
    if (type == RecordList) {
        if (descriptor.fixedRecord)
            return descriptor.fixedRecord;
        return record.EmptyListElementTemplate(field);
    }
    if (type == FixedList)
        return descriptor.fixedRecord;
    if (DataRecord* related = record.RelatedRecord(); related && related != &record)
        return related;
    if (record.KindNameId() == Assignment::kKindNameId)
        return GetResourcePrototypes().templateRecord;
    return nullptr;
}

}  // namespace

int16_t CompareFieldToValue(DataRecord& record, int16_t field, const void* value, int16_t stopResult, bool keyword)
{
    return CompareThrough(record, field, value, stopResult, keyword, 0);
}

bool LeadsToRelatedRecords(DataRecord& record, int16_t field)
{
    return field >= 0 && IsReferenceOrList(record.FieldTypeOf(field));
}

int16_t CompareHeldValue(DataRecord& record, int16_t field, const void* own, const void* value, bool keyword)
{
    return CompareOwn(record, field, own, value, keyword);
}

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
        const int16_t refField = holder->DescriptorAt(index).refField;
        DataRecord* next = type == FixedList ? nullptr : FirstRelated(*holder, index);
        if (!next)
            next = ReferenceTemplate(*holder, index);
        if (!next)
            return {nullptr, refField};
        holder = next;
        index = refField;
    }
    return {nullptr, index};
}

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
