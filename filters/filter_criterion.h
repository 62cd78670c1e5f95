// FilterCriterion: one condition of a filter: a field of the record, an operator and one or
// more values, each another field of the record, a literal, a keyword ("Today") or a filter
// of the related kind (for the list fields: predecessors, successors, resources). Ranges are
// two values, the first marked as the range's start.
//
// Texts are parsed against the record kind's prototype record; a refused text leaves the
// criterion as it was and tells why in the ErrorReport.
#pragma once

#include "filters/compiled_criterion.h"
#include "model/field_table.h"

#include <cstdint>
#include <string>
#include <vector>

class DataRecord;
class ErrorReport;
class Filter;

// Messages of criterion parsing.
namespace criterion_messages {
inline constexpr uint16_t NoSuchField = 478;           // Cannot find the field "%s".
inline constexpr uint16_t NotAnOperator = 479;         // "%s" is not a valid operator.
inline constexpr uint16_t NotComparable = 475;         // Impossible to compare "%s" to "%s".
inline constexpr uint16_t DependsOnItself = 477;       // This would make the filter dependent on itself.
inline constexpr uint16_t RangeEndBeforeStart = 1283;  // The range end is less than the range start.
}  // namespace criterion_messages

class CriterionValue {
public:
    enum Kind : int16_t { OtherField = 0, Literal = 1, KeywordValue = 2, FilterValue = 3 };

    int16_t kind = OtherField;
    int16_t field = -1;                  // OtherField: a field of the same record, -1 none
    std::vector<unsigned char> literal;  // Literal: the value in the resolved field's storage form
    int16_t keyword = -1;                // KeywordValue: the position in the type's keyword table
    int16_t keywordType = 0;             // KeywordValue: the field type whose table that is
    Filter* filter = nullptr;            // FilterValue: a filter of the related kind
    bool rangeStart = false;             // the lower bound of a range whose upper bound follows

    // The value as the criterion's text shows it.
    std::string Text(DataRecord& record, int16_t criterionField) const;
};

class FilterCriterion {
public:
    // A new criterion has no field and one empty value.
    FilterCriterion();

    int16_t field = -1;
    int16_t op = 0;  // criterion_operators
    std::vector<CriterionValue> values;

    [[nodiscard]] bool ParseField(const char* text, DataRecord& record, ErrorReport& report);
    [[nodiscard]] bool ParseOperator(const char* text, DataRecord& record, ErrorReport& report);
    // Values separated by the list separator of the international settings; "5-10" is a range
    // on fields other than texts. An empty text is the field's empty value. With findOnly a
    // filter value must exist already; otherwise a filter named that does not exist yet is
    // made (empty, so that it passes everything until it is defined).
    [[nodiscard]] bool ParseValues(const char* text, DataRecord& record, ErrorReport& report, bool findOnly);
    [[nodiscard]] bool ParseValue(const char* text, CriterionValue& out, DataRecord& record, ErrorReport& report,
                                  bool findOnly);

    bool Test(DataRecord& record) const;
    // A rough measure of what testing the criterion on records of the record's kind costs:
    // a stored value of the record is cheapest, a text it points at, a computed value, the
    // field of another filter and the records of a list cost more. Filters the criterion
    // reaches are looked into at most depth levels further. It orders the operands of a logic
    // and never changes an answer.
    int EstimatedCost(DataRecord& record, int depth) const;

    // The values as text, the list separator between them and '-' inside a range.
    std::string ValuesText(DataRecord& record) const;
    // Whether the operator may be used on the field: lists, record pairs, filter fields and
    // texts take only "=" and "not =".
    static bool AllowsOperator(DataRecord& record, int16_t field, int16_t op);

private:
    // The field's own value when the field (of the type) leads to no related record.
    struct OwnValue {
        bool held = false;
        int16_t type = 0;
        const void* value = nullptr;
    };
    int16_t CompareItem(DataRecord& record, const CriterionValue& item, int16_t stopResult, const OwnValue& own) const;
    bool TestValues(DataRecord& record, const OwnValue& own) const;
    // How the field is read in records of the kind last tested, worked out once and kept from
    // one record to the next: a built-in field's type and whether it leads to related records,
    // is a plain stored value (and where it is stored) or is computed; or that the field is a
    // filter field. Formula fields change their type with the formula and are not kept.
    enum class Reading : uint8_t { Related, Stored, Computed, FilterField };
    struct FieldAccess {
        const FieldLocatorTable* kind = nullptr;
        int16_t field = -1;
        int16_t type = 0;
        Reading reading = Reading::Computed;
        FieldLocator stored = nullptr;
    };
    const FieldAccess* AccessFor(DataRecord& record) const;
    mutable FieldAccess access_;
    // The criterion worked out for the filter pass under way, if one is.
    mutable CompiledCriterion compiled_;
    // Whether the record passes the filter of the criterion's filter field.
    bool PassesFilterField(DataRecord& record) const;
    // The field's value is computed (a handler's, a formula's, a filter's).
    bool TestComputedValue(DataRecord& record, int16_t type) const;
};
