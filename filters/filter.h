// Filter: selects tasks or resources. A filter holds criteria, each testing one field of the
// record, and a logic over their letters that combines them (A*B+-C: A and B, or not C); a
// built-in filter has a test of its own instead. Every filter is also a yes/no field of its
// record kind (index FixedFieldCount + id), so that criteria use other filters.
#pragma once

#include "core/result.h"
#include "filters/filter_criterion.h"
#include "filters/filter_logic_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataRecord;
class ErrorReport;
class FilterList;

// The test of a built-in filter, which replaces criteria and logic.
using BuiltInTest = bool (*)(DataRecord& record);

namespace filter_flags {
inline constexpr uint8_t Fixed = 0x01;        // neither edited, deleted nor written to the library
inline constexpr uint8_t NotCopyable = 0x02;  // cannot be copied into a user filter
}  // namespace filter_flags

class Filter {
public:
    static constexpr int kNameChars = 79;

    Filter(const char* name, uint8_t kind, BuiltInTest test);
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    // ---- What it is ----
    uint16_t Id() const { return id_; }
    void SetId(uint16_t id) { id_ = id; }
    uint8_t Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    // Cut to kNameChars characters, without blanks before or after.
    void SetName(const char* name);
    // The name as a filter given it holds it.
    static std::string StoredName(const char* name);
    BuiltInTest Test() const { return test_; }
    bool IsFixed() const { return (kind_ & filter_flags::Fixed) != 0; }
    bool IsCopyable() const { return (kind_ & filter_flags::NotCopyable) == 0; }
    FilterList* List() const { return list_; }
    void SetList(FilterList* list) { list_ = list; }
    // The record kind's prototype, on which the filter's criteria are read (none while the
    // filter belongs to no list).
    DataRecord* Prototype() const;
    // The filter's own yes/no field in records of its kind.
    int16_t FieldIndex(const DataRecord& record) const;

    // ---- Criteria and logic ----
    int16_t CriterionCount() const { return int16_t(criteria_.size()); }
    FilterCriterion* CriterionAt(int16_t position) const;
    int16_t IndexOfCriterion(const FilterCriterion* criterion) const;
    // Every criterion counts as complete: -1.
    int16_t FirstIncompleteCriterion() const { return -1; }
    FilterCriterion& AppendCriterion();
    void RemoveCriterion(int16_t position);
    FilterLogicList& Logic() { return logic_; }
    const FilterLogicList& Logic() const { return logic_; }
    Result CompileLogic(const char* text, ErrorReport& report);
    // The logic as infix text, without the omitted criterion when one is given.
    std::string LogicText(const FilterCriterion* omitted = nullptr) const;

    // Id, test, name, copies of the criteria and the logic, the logic pointing at the copies.
    void CopyFrom(const Filter& other);

    // ---- Evaluation ----
    // A record excluded from filters fails; a built-in test answers for itself; otherwise the
    // logic over the criteria. An evaluation that reaches itself fails.
    bool Matches(DataRecord& record);
    // A rough measure of what Matches costs on records of the record's kind, looking at most
    // a few filters deep (filters that reach each other count a fixed cost there).
    int EstimatedCost(DataRecord& record, int depth) const;

    // ---- Dependencies ----
    // Whether the filter uses the target: a criterion on the target's field, or a criterion
    // whose field, field value or filter value is the target or uses it. record is a record
    // of the filter's kind (its prototype when null); text (when given) receives 'filter "%s"'
    // with this filter's name when it does.
    bool RefersTo(Filter* target, DataRecord* record, std::string* text);
    // Whether the filter's result depends on itself (through filter fields of its kind).
    bool RefersToItself(DataRecord* record);
    // Whether the filter reaches the target through the link fields of tasks with the
    // direction of the links balancing out; a depth of 100 starts the search.
    bool DependsThroughLinks(Filter* target, int depth);

private:
    uint16_t id_ = 0;
    uint8_t kind_ = 0;
    std::string name_;
    BuiltInTest test_ = nullptr;
    std::vector<std::unique_ptr<FilterCriterion>> criteria_;
    FilterLogicList logic_;
    FilterList* list_ = nullptr;
};

// Whether the criterion uses the target filter (see Filter::RefersTo).
bool CriterionRefersToFilter(const FilterCriterion& criterion, Filter* target, DataRecord& record);
// Whether a criterion of the filter depends on the field of records of its kind.
bool FilterDependsOnField(Filter& filter, int16_t field, DataRecord& record);
// Whether field a is b or depends on it; and whether it depends on it.
bool FieldDependsOn(DataRecord& record, int16_t a, int16_t b);
bool FieldDependsOnOther(DataRecord& record, int16_t a, int16_t b);
