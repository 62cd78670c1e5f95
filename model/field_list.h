// Generic field services of any record kind: finding a field by name, the fields offered to
// the user in lists, which fields may be compared with which, comparing values and records
// field by field, finding records by a field's value or text, uniqueness, and aggregates of a
// field over a run of records.
//
// The listed fields of a kind are its field positions 0 to TotalFieldCount - 1 (through
// FieldIndexAt) without the hidden filter fields. Comparisons answer a negative number, 0 or
// a positive number, or kUnorderedComparison when one side is UnavailableValue.
#pragma once

#include "core/result.h"
#include "model/data_record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

inline constexpr int16_t kUnorderedComparison = 32767;

// Modes of CompareValue. Reference fields compare the stored bytes in kCompareBytes mode and
// the referenced record otherwise. A LongText value is taken as a pattern ("?" any one
// character, "*" the rest) only in kComparePattern mode, which the filters ask for; lookups
// and uniqueness checks compare texts exactly.
inline constexpr int16_t kCompareExact = 0;
inline constexpr int16_t kCompareBytes = 2;
inline constexpr int16_t kComparePattern = 4;

// Operations of AggregateField.
inline constexpr int16_t kAggregateSum = 0;
inline constexpr int16_t kAggregateAverage = 1;
inline constexpr int16_t kAggregateMinimum = 2;
inline constexpr int16_t kAggregateMaximum = 3;

using FieldPredicate = std::function<bool(DataRecord& record, int16_t index)>;

// The first listed field whose short name is the name (without regard to case), or -1.
int16_t FindFieldByName(DataRecord& record, const char* name);
// The first built-in or formula field (no filter field) whose short name is the name without
// regard to case, or -1; a field without a name is never found.
int16_t FindFixedFieldByName(DataRecord& record, const char* name);
// The first listed field whose short name is the first n characters of the text, or -1.
int16_t FindFieldByNamePrefix(DataRecord& record, const char* text, int16_t n);

// Adds the names of the listed fields whose flags share no bit with the mask (or that the
// predicate accepts); answers the kind's total field count.
int16_t FillFieldListBox(DataRecord& record, FieldChoiceList& list, uint16_t exclusionMask);
int16_t FillFieldListBoxIf(DataRecord& record, FieldChoiceList& list, const FieldPredicate& accept);
// The field of the n-th (from 1) listed field not excluded, or -1 when there are fewer.
int16_t ListedFieldAt(DataRecord& record, int16_t n, uint16_t exclusionMask);
int16_t ListedFieldAtIf(DataRecord& record, int16_t n, const FieldPredicate& accept);
// How many listed, not excluded fields lie at or before the field's position.
int16_t ListedFieldPosition(DataRecord& record, int16_t index, uint16_t exclusionMask);
int16_t ListedFieldPositionIf(DataRecord& record, int16_t index, const FieldPredicate& accept);

// The field's choices, through its choice handler; nothing for a field without one.
void FillChoiceList(DataRecord& record, int16_t index, FieldChoiceList& list);
// "No" then "Yes".
void FillYesNoListBox(FieldChoiceList& list);

// Whether a filter or formula may compare the two fields.
bool AreFieldsCompatible(DataRecord& record, int16_t a, int16_t b);
void FillCompatibleFieldListBox(DataRecord& record, int16_t index, FieldChoiceList& list);
int16_t CountCompatibleFields(DataRecord& record, int16_t index);

// The value as a real number for the numeric, duration, date, rate and units types (their
// amount); 0 for other types and for a value that cannot be given.
double FieldAsReal(DataRecord& record, int16_t index);

// Compares two values of the field's type; size counts the bytes of a byte comparison (the
// field's value size when 0).
int16_t CompareValue(DataRecord& record, int16_t index, const void* a, const void* b, int16_t size, int16_t mode);
// Compares the field's values of two records of one kind.
int16_t CompareRecords(DataRecord& a, int16_t index, DataRecord& b);

// Compares two fields of one record, each followed through its references;
// kUnorderedComparison when a reference leads nowhere or exactly one of two dates is none.
int16_t CompareFields(DataRecord& record, int16_t a, int16_t b);
// Compares a value with what the field reaches: the referenced record's field for a reference,
// each element's field in turn for a list (stopping at the first result that is 0 or equals
// stopResult; -1 for an empty list), else the record's own value.
int16_t CompareThroughField(DataRecord& record, int16_t index, const void* value, int16_t stopResult);
// Whether the field uses the filter: a formula field whose formula refers to it, a filter field
// whose filter is it or refers to it; false for built-in fields and without the filter layer.
bool FieldRefersToFilter(DataRecord& record, int16_t index, Filter* filter);

// Whether what the field reaches passes the filter: the referenced record, every element of a
// list (an empty list passes), else the record itself. Without a filter service nothing passes.
bool PassesFilterThroughField(DataRecord& record, int16_t index, Filter* filter);

// The records of a FixedList field: those of the field's fixedRecord list whose refField2 field
// points at this record (directly, or through an element of a list).
void FixedListMembers(DataRecord& record, std::vector<DataRecord*>& members, int16_t index);
// The same records given to `visit` in their order until it answers false (a field text that
// is full); answers whether any was given.
bool VisitFixedListMembers(DataRecord& record, int16_t index, const std::function<bool(DataRecord&)>& visit);

// The members of one FixedList field for every record of a kind, found by one walk of the
// records that hold the list instead of a walk for each record asked: what the field's text
// lists (the records FixedListMembers gives, or when it gives none those whose list holds a
// link from the record), in their order. Whoever holds it changes no record while it lives
// (an export of every record of the kind). It covers a field whose members are of another
// kind than the record's (a resource's tasks) and nothing else.
class FixedListMembersIndex {
public:
    // The field index of the kind of anyRecord.
    FixedListMembersIndex(DataRecord& anyRecord, int16_t index);

    // Whether the index holds the members of that field of the record.
    bool Covers(const DataRecord& record, int16_t index) const;
    // The members of a record it covers, in their order; empty when none.
    const std::vector<DataRecord*>& MembersOf(const DataRecord& record) const;

private:
    using MemberLists = std::unordered_map<const DataRecord*, std::vector<DataRecord*>>;
    int16_t index_;
    uint16_t kindNameId_;
    DataRecord* source_ = nullptr;  // a record of the members' kind
    int16_t holder_ = -1;           // the members' field that names the record
    bool covers_ = false;
    MemberLists members_;
    mutable std::optional<MemberLists> linkMembers_;
};

// The first record of the kind (sheet order) whose field compares equal with the value, or
// null. Texts compare exactly.
DataRecord* FindRecordByValue(DataRecord& record, int16_t index, const void* value);
// The first record of the kind whose field text is the text exactly, or null.
DataRecord* FindRecordByFieldText(DataRecord& record, int16_t index, const char* text);

// True when no other record of the kind has an equal value in the field.
bool IsValueUnique(DataRecord& record, int16_t index);
// 1740 when another record of the kind holds the value in the field, else 0. An accepted text
// at or above the kind's seed (without regard to case) becomes the seed, except on the
// template prototype.
Result CheckUnique(DataRecord& record, int16_t index, const void* value);
// Gives a Unique LongText field a value no other record of the kind has: the kind's seed
// advanced as a base-32 number (the kind keeps the seed reached), or random identifiers when
// the kind has no seed.
void MakeFieldUnique(DataRecord& record, int16_t index);

// The sum, average, smallest or largest value of the field over the records from first on
// (sheet order), up to the kind's default prototype; 0 when there is no record.
double AggregateField(DataRecord* first, int16_t index, int16_t operation);
