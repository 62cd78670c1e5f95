// CompiledCriterion: a criterion worked out for the records of one kind during one filter
// pass (FilterPass): how its field is read (a stored number, date or text at a fixed place in
// the record, the yes/no of another filter, the related records of a list field) and its
// values made ready to compare with (numbers as doubles, dates by day or minute, "Today"
// read once, texts as the patterns they are). A criterion it has no reader for, or a record
// whose value is not where the reader looks, is left to the criterion's general test.
#pragma once

#include "model/field_table.h"

#include <cstdint>
#include <optional>
#include <vector>

class DataRecord;
class Filter;
class FilterCriterion;

class CompiledCriterion {
public:
    CompiledCriterion() = default;
    // A copy belongs to another criterion: it starts uncompiled.
    CompiledCriterion(const CompiledCriterion&) {}
    CompiledCriterion& operator=(const CompiledCriterion&)
    {
        pass_ = 0;
        return *this;
    }

    // The criterion's answer for the record in the pass of the serial, or nullopt where the
    // general test must answer.
    std::optional<bool> Test(const FilterCriterion& criterion, DataRecord& record, uint64_t pass);

private:
    enum class Reader : uint8_t { General, StoredNumber, StoredDate, StoredText, FilterField, RelatedFilter };
    // A value made ready: a number, a date in minutes (with whether it compares by day) or a
    // pattern.
    struct Ready {
        double number = 0;
        int32_t date = 0;
        bool byDay = false;
        const char* pattern = nullptr;
    };

    void Compile(const FilterCriterion& criterion, DataRecord& record);
    Reader ChooseReader(const FilterCriterion& criterion, DataRecord& record);
    bool MakeValuesReady(const FilterCriterion& criterion);
    bool TestNumber(const FilterCriterion& criterion, double number) const;
    std::optional<bool> TestDate(const FilterCriterion& criterion, const void* own) const;
    std::optional<bool> TestText(const FilterCriterion& criterion, const void* own) const;
    bool TestFilterField(const FilterCriterion& criterion, DataRecord& record) const;

    uint64_t pass_ = 0;
    const FieldLocatorTable* kind_ = nullptr;
    Reader reader_ = Reader::General;
    int16_t type_ = 0;
    FieldLocator stored_ = nullptr;
    Filter* fieldFilter_ = nullptr;
    std::vector<Ready> ready_;
};
