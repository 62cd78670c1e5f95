// How a criterion compares a record's field with a value or a filter, following reference
// fields to the record that holds the value and walking list fields (predecessors,
// successors, resources) over their related records.
#pragma once

#include "model/data_record.h"

#include <cstdint>

class Filter;

// The answer of a comparison whose sides cannot be ordered (a date present on one side only,
// a reference that leads nowhere).
inline constexpr int16_t kNotComparable = 0x7FFF;

// -1, 0 or +1 comparing the field's value with a value in the storage form of the field it
// resolves to, or kNotComparable. A list field compares its related records in turn until one
// compares equal or gives stopResult; the last result answers (-1 for an empty list). A text
// value may be a pattern ("?" any one character, "*" the rest). A keyword value (a date of
// "Today") compares dates by day.
int16_t CompareFieldToValue(DataRecord& record, int16_t field, const void* value, int16_t stopResult, bool keyword);

// Whether the field is a reference or a list, whose value lies in related records; the same
// by the field's type.
bool LeadsToRelatedRecords(DataRecord& record, int16_t field);
bool IsRelatedRecordType(int16_t type);
// As CompareFieldToValue for a field of the type that leads to no related record, with the
// field's own value already read (own, from FieldValueOf or StoredValueOf).
int16_t CompareHeldValue(DataRecord& record, int16_t field, int16_t type, const void* own, const void* value,
                         bool keyword);
// The address of the field's stored value when the field has no handler of its own (what
// FieldValueOf would point at), else null: read the value through FieldValueOf then.
const void* StoredValueOf(DataRecord& record, int16_t field);
// Whether a field of the descriptor is its stored value, which FieldValueOf points at.
bool IsPlainStoredField(const FieldDescriptor& descriptor);

// 0 when a record the field leads to passes the filter, 1 when none does (a list field over
// its related records, a reference over the record it names).
int16_t CompareFieldToFilter(DataRecord& record, int16_t field, Filter& filter);

// The record and field that hold the value of a field, references and lists followed; where
// the record has no related record yet (a prototype, an empty list), the related kind's
// template stands for it. A null record when the field leads nowhere.
ResolvedField ResolveValueField(DataRecord& record, int16_t field);

// Whether the text matches the pattern: '?' stands for any one character and a '*' for the
// rest; letter case matters.
bool MatchesPattern(const char* text, const char* pattern);

// The ordering of two values of a field type in storage form.
int16_t CompareLiteralValues(int16_t type, const void* a, const void* b);
