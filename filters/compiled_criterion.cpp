/*
 * Answers one criterion for many records of a kind and does the work that is the same for all of
 * them once. Test compiles at the first record of a new pass or of another kind: ChooseReader
 * settles how the field is read, then MakeValuesReady turns the criterion's values into ready_.
 * Later records are only read and compared. ready_ runs parallel to criterion.values and may point
 * into them, so the values must not change while a pass is using them.
 */
#include "filters/compiled_criterion.h"

#include "calendar/date_time.h"
#include "filters/criterion_value_tests.h"
#include "filters/filter.h"
#include "filters/filter_criterion.h"
#include "filters/filter_list.h"
#include "filters/filter_pass.h"
#include "filters/keywords.h"
#include "filters/record_comparisons.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/field_type.h"
#include "model/record_string.h"

#include <cstring>

namespace {

using criterion_tests::IsNumberType;
using criterion_tests::NumberAt;
using criterion_tests::SignOf;
using criterion_tests::TestEachValue;

// Whether the record's own value is at the address, as the record base gives values.
bool IsGiven(const void* own) { return own && own != BlankValue && own != UnavailableValue; }

// Copied by bytes, so the address need not be aligned for an int32_t.
int32_t DateAt(const void* value)
{
    int32_t x = 0;
    std::memcpy(&x, value, sizeof x);
    return x;
}

// Works by address: item must be the element of criterion.values itself, as TestEachValue hands it
// on, and never a copy.
std::size_t PositionOf(const FilterCriterion& criterion, const CriterionValue& item)
{
    return std::size_t(&item - criterion.values.data());
}

}  // namespace

std::optional<bool> CompiledCriterion::Test(const FilterCriterion& criterion, DataRecord& record, uint64_t pass)
{
    // The address of the field offset table stands for the record kind, so a record of another
    // kind in the same pass compiles again.
    if (pass_ != pass || kind_ != &record.FieldOffsetTable())
        Compile(criterion, record);
    pass_ = pass;
    switch (reader_) {
    case Reader::StoredNumber: {
        const void* own = stored_(record);
        if (!own || own == UnavailableValue)
            return std::nullopt;
        return TestNumber(criterion, NumberAt(type_, own));
    }
    case Reader::StoredDate:
        return TestDate(criterion, stored_(record));
    case Reader::StoredText:
        return TestText(criterion, stored_(record));
    case Reader::FilterField:
        return TestFilterField(criterion, record);
    case Reader::RelatedFilter:
        // A value without a filter is not comparable, and that makes the whole criterion false,
        // also for "not =".
        return TestEachValue(criterion.values, criterion.op, [&](const CriterionValue& item, int16_t) {
            return item.filter ? CompareFieldToFilter(record, criterion.field, *item.filter) : kNotComparable;
        });
    case Reader::General:
        break;
    }
    return std::nullopt;
}

void CompiledCriterion::Compile(const FilterCriterion& criterion, DataRecord& record)
{
    // Kept even when the outcome is General, so that a criterion without a reader is not compiled
    // again for each record of the pass.
    kind_ = &record.FieldOffsetTable();
    stored_ = nullptr;
    fieldFilter_ = nullptr;
    ready_.clear();
    reader_ = ChooseReader(criterion, record);
    // One value that cannot be made ready sends the whole criterion to the general test; ready_
    // may then be half filled, but nothing reads it.
    if (reader_ != Reader::General && !MakeValuesReady(criterion))
        reader_ = Reader::General;
}

CompiledCriterion::Reader CompiledCriterion::ChooseReader(const FilterCriterion& criterion, DataRecord& record)
{
    const int16_t field = criterion.field;
    if (field < 0 || criterion.values.empty())
        return Reader::General;
    if (field >= record.BuiltInFieldCount()) {
        // Formula fields are computed; a filter field is the yes/no of the filter whose id it
        // stands for (none when no filter has that id).
        if (field < record.FixedFieldCount())
            return Reader::General;
        // Set before the return because MakeValuesReady and NumberAt read the literals by this
        // type.
        type_ = record.FieldTypeOf(field);
        if (const FilterList* list = record.GetFilterList()) {
            // The reverse of Filter::FieldIndex: with 200 fixed fields, field 203 stands for id 3.
            // A position not below Count() means that no filter has the id.
            const int16_t position = list->PositionOfId(uint16_t(field - record.FixedFieldCount()));
            fieldFilter_ = position < list->Count() ? list->At(position) : nullptr;
        }
        return Reader::FilterField;
    }
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    if (descriptor.IsFilter())
        return Reader::General;
    type_ = record.FieldTypeOf(field);
    if (IsRelatedRecordType(type_))
        return Reader::RelatedFilter;
    stored_ = IsPlainStoredField(descriptor) ? kind_->At(field) : nullptr;
    if (!stored_)
        return Reader::General;
    if (IsNumberType(type_))
        return Reader::StoredNumber;
    if (type_ == Date)
        return Reader::StoredDate;
    if (type_ == LongText)
        return Reader::StoredText;
    return Reader::General;
}

bool CompiledCriterion::MakeValuesReady(const FilterCriterion& criterion)
{
    const bool timeWithDate = GetGlobalPreferences().timeWithDate;
    for (const CriterionValue& item : criterion.values) {
        Ready ready;
        if (reader_ == Reader::RelatedFilter) {
            // A filter value needs nothing prepared, yet an empty entry is still added below to
            // keep the positions in step.
            if (item.kind != CriterionValue::FilterValue)
                return false;
        } else if (item.kind == CriterionValue::Literal && !item.literal.empty()) {
            if (reader_ == Reader::StoredDate) {
                ready.date = DateAt(item.literal.data());
                ready.byDay = !timeWithDate;
            } else if (reader_ == Reader::StoredText) {
                // Points into the literal's own bytes and holds no copy.
                ready.pattern = reinterpret_cast<const char*>(item.literal.data());
            } else {
                ready.number = NumberAt(type_, item.literal.data());
            }
        } else if (item.kind == CriterionValue::KeywordValue && reader_ == Reader::StoredDate) {
            // A keyword compares dates by day.
            const KeywordValue compute = KeywordFunction(item.keywordType, item.keyword);
            // Needs a pass under way, since Current() is used without a check.
            ready.date = compute ? FilterPass::Current()->KeywordValueOf(compute) : 0;
            ready.byDay = true;
        } else {
            // Another field's value differs from record to record, so it cannot be worked out once
            // for the pass.
            return false;
        }
        ready_.push_back(ready);
    }
    return true;
}

// For a range from 10 to 20 and the number 15, the signs are 1 and -1; TestEachValue takes that as
// 0, so "=" holds.
bool CompiledCriterion::TestNumber(const FilterCriterion& criterion, double number) const
{
    return TestEachValue(criterion.values, criterion.op, [&](const CriterionValue& item, int16_t) {
        return SignOf(number - ready_[PositionOf(criterion, item)].number);
    });
}

std::optional<bool> CompiledCriterion::TestDate(const FilterCriterion& criterion, const void* own) const
{
    if (!IsGiven(own))
        return std::nullopt;
    // A missing date (negative) compares only with a missing one.
    const int32_t x = DateAt(own);
    return TestEachValue(criterion.values, criterion.op, [&](const CriterionValue& item, int16_t) {
        const Ready& ready = ready_[PositionOf(criterion, item)];
        // One missing and one real date make the criterion false for all operators.
        if ((x < 0) != (ready.date < 0))
            return kNotComparable;
        if (x < 0)
            return int16_t(0);
        // Neither date is negative here, so the division gives the day: at 1440 minutes a day,
        // 1500 and 2000 are both day 1 and equal, though they differ by minute.
        if (ready.byDay)
            return SignOf(double(x / MinutesPerDay) - double(ready.date / MinutesPerDay));
        return SignOf(double(x) - double(ready.date));
    });
}

std::optional<bool> CompiledCriterion::TestText(const FilterCriterion& criterion, const void* own) const
{
    if (!IsGiven(own))
        return std::nullopt;
    const char* text = static_cast<const RecordString*>(own)->Text();
    // "=" and "not =" need only whether a pattern matches; the other operators the order too.
    const bool matchOnly = criterion.op == criterion_operators::Equal || criterion.op == criterion_operators::NotEqual;
    return TestEachValue(criterion.values, criterion.op, [&](const CriterionValue& item, int16_t) {
        const char* pattern = ready_[PositionOf(criterion, item)].pattern;
        if (MatchesPattern(text, pattern))
            return int16_t(0);
        // Reached only without a match: a text that matches the pattern counts as equal for "<="
        // too, wherever strcmp would place it.
        return matchOnly ? int16_t(1) : SignOf(double(std::strcmp(text, pattern)));
    });
}

// The yes/no is compared as 1 or 0: for a record that passes, "=" against a literal 1 gives the
// difference 0 and holds. A field whose id no filter has counts as 0.
bool CompiledCriterion::TestFilterField(const FilterCriterion& criterion, DataRecord& record) const
{
    // A prototype passes every filter field, as the record base gives the field.
    const bool passes = record.IsPrototype() || (fieldFilter_ && fieldFilter_->Matches(record));
    return TestNumber(criterion, passes ? 1.0 : 0.0);
}
