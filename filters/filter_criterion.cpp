/*
 * Holds one criterion of a filter: turns the typed field, operator and values into stored form,
 * turns the values back into text, and tests records against them. Entry runs field first, since
 * the operator check and the reading of values both depend on the field's type. A test finds out
 * how the field is read, takes the record's own value once where it can, and compares it with the
 * values through CompareItem. The way of reading is kept in access_ between tests, which even
 * const methods rewrite, so one criterion must not be tested on two threads at once. Filter fields
 * and filter values lead back into other filters, so testing, costing and parsing can all recurse.
 */
#include "filters/filter_criterion.h"

#include "core/international_settings.h"
#include "core/string.h"
#include "filters/criterion_value_tests.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/filter_pass.h"
#include "filters/keywords.h"
#include "filters/operator_words.h"
#include "filters/record_comparisons.h"
#include "model/field_list.h"
#include "model/field_text.h"
#include "model/field_type.h"

#include <cstring>

namespace {

namespace ops = criterion_operators;
using criterion_tests::IsNumberType;
using criterion_tests::NumberAt;
using criterion_tests::SignOf;
using criterion_tests::TestEachValue;

// Strips only spaces and tabs. Null and all-blank texts both come back empty.
std::string Trimmed(const char* text)
{
    std::string s(text ? text : "");
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A negative index, meaning no field chosen, gives an empty name instead of reaching the record.
std::string FieldName(DataRecord& record, int16_t field)
{
    if (field < 0)
        return {};
    char name[kFieldNameBuffer] = {};
    record.GetFieldName(field, name);
    return name;
}

// The type of the field that the criterion's field resolves to, possibly in another record.
// UnsetFieldType stands for a field that resolves to nothing, so callers need no separate check.
int16_t ResolvedType(DataRecord& record, int16_t field)
{
    const ResolvedField resolved = ResolveValueField(record, field);
    return resolved.record ? resolved.record->FieldTypeOf(resolved.index) : int16_t(UnsetFieldType);
}

// Texts name no fields and have no ranges: a '-' in them is part of the text.
bool IsTextValue(int16_t type) { return type == Text || type == LongText; }

// A literal of the field read from the text: 0, or the message of the field's reader.
Result ParseLiteral(DataRecord& record, int16_t field, const std::string& text, std::vector<unsigned char>& out)
{
    const ResolvedField resolved = ResolveValueField(record, field);
    if (!resolved.record)
        return FieldMessage::UndefinedError;
    // The buffer has one fixed, zeroed size whatever the type, so the width the reader reports is
    // not needed. ParseValues builds its empty value at the same size.
    std::vector<unsigned char> buffer(kFieldTextBuffer + 16, 0);
    int16_t width = 0;
    const Result message = ParseFieldTextChecked(*resolved.record, resolved.index, text.c_str(), buffer.data(), width);
    // out changes only on success, so a failed attempt leaves the caller's bytes as they were.
    if (message.ok())
        out = std::move(buffer);
    return message;
}

// The filter list of the kind a list field's related records are, else the record's own.
FilterList* RelatedFilterList(DataRecord& record, int16_t field)
{
    const ResolvedField resolved = ResolveValueField(record, field);
    FilterList* related = resolved.record ? resolved.record->GetFilterList() : nullptr;
    return related ? related : record.GetFilterList();
}

}  // namespace

// A literal is only bytes. It can be read back only through the criterion's own field, so
// criterionField must be the field it was parsed for.
std::string CriterionValue::Text(DataRecord& record, int16_t criterionField) const
{
    switch (kind) {
    case OtherField:
        return FieldName(record, field);
    case Literal: {
        const ResolvedField resolved = ResolveValueField(record, criterionField);
        if (!resolved.record || literal.empty())
            return {};
        char text[kFieldTextBuffer] = {};
        FormatValue(*resolved.record, resolved.index, text, literal.data(), true);
        return text;
    }
    case KeywordValue:
        return KeywordText(keywordType, keyword);
    case FilterValue:
        return filter ? filter->Name() : std::string();
    default:
        return {};
    }
}

// A new criterion starts with one default value, so values is not empty before anything is
// entered.
FilterCriterion::FilterCriterion() : values(1) {}

// With no field chosen, every operator in range is allowed. Once there is a field, types without
// an order, and filter fields, take only Equal and NotEqual. The check uses the field's own type,
// not the one it resolves to.
bool FilterCriterion::AllowsOperator(DataRecord& record, int16_t field, int16_t op)
{
    if (op < 0 || op >= ops::Count)
        return false;
    if (field < 0)
        return true;
    const int16_t type = record.FieldTypeOf(field);
    const bool equalityOnly = type == RecordList || type == RecordPair || type == FixedList || type == Text ||
                              record.DescriptorAt(field).IsFilter();
    return !equalityOnly || op == ops::Equal || op == ops::NotEqual;
}

// Only field changes, and only when the name is found. op and values keep what was entered for the
// former field, so the caller has to reset them: literal bytes are later read with the new field's
// type.
bool FilterCriterion::ParseField(const char* text, DataRecord& record, ErrorReport& report)
{
    const std::string name = Trimmed(text);
    const int16_t index = FindFieldByName(record, name.c_str());
    if (index < 0) {
        report.Set(criterion_messages::NoSuchField, name.c_str());
        return false;
    }
    field = index;
    return true;
}

// A known word that the field does not allow is refused with the same message as an unknown word.
// field must be set before this call for the type check to count.
bool FilterCriterion::ParseOperator(const char* text, DataRecord& record, ErrorReport& report)
{
    const std::string word = Trimmed(text);
    for (int16_t candidate = 0; candidate < ops::Count; ++candidate)
        if (CompareNoCase(OperatorWord(candidate), word.c_str()) == 0 && AllowsOperator(record, field, candidate)) {
            op = candidate;
            return true;
        }
    report.Set(criterion_messages::NotAnOperator, word.c_str());
    return false;
}

// Tries the readings in a fixed order: other field, literal, then filter on a list field or
// keyword on other fields. The first that fits wins, so an ambiguous text has one meaning. out is
// reset at the start and keeps its default state on failure. With findOnly, an unknown filter name
// is refused instead of being added to the list.
bool FilterCriterion::ParseValue(const char* text, CriterionValue& out, DataRecord& record, ErrorReport& report,
                                 bool findOnly)
{
    const std::string typed = Trimmed(text);
    out = CriterionValue{};
    const int16_t resolvedType = ResolvedType(record, field);
    const bool listField = field >= 0 && record.IsListField(field);
    std::vector<unsigned char> literal;
    // 1. Another field of the record; a formula or filter field only when the text is not also
    // a literal of the criterion's field.
    if (!IsTextValue(resolvedType)) {
        const int16_t other = FindFieldByName(record, typed.c_str());
        if (other >= 0) {
            const FieldDescriptor& descriptor = record.DescriptorAt(other);
            const bool computed = descriptor.IsFormula() || descriptor.IsFilter();
            // For a number field, the text 10 stays the number even if a formula field is named
            // 10, because the literal parses. A plain field named 10 would be taken as the field.
            if (!computed || ParseLiteral(record, field, typed, literal).failed()) {
                if (AreFieldsCompatible(record, field, other)) {
                    out.kind = CriterionValue::OtherField;
                    out.field = other;
                    return true;
                }
                // On a list field an incompatible field name is not yet an error, because the same
                // text may still be a literal or the name of a related filter.
                if (!listField) {
                    report.Set(criterion_messages::NotComparable, FieldName(record, field).c_str());
                    report.Set(criterion_messages::NotComparable, FieldName(record, other).c_str());
                    return false;
                }
            }
        }
    }
    // 2. A literal of the field the criterion's field resolves to.
    const Result message = ParseLiteral(record, field, typed, literal);
    if (message.ok()) {
        out.kind = CriterionValue::Literal;
        out.literal = std::move(literal);
        return true;
    }
    // The literal reader's message is set ahead of time. A filter or keyword that fits clears it
    // below; if neither does, it is the message the user gets.
    report.Set(message.code(), typed.c_str());
    // 3. On a list field, a filter of the related kind.
    if (listField) {
        FilterList* list = RelatedFilterList(record, field);
        Filter* filter = !list ? nullptr : findOnly ? list->FindByName(typed.c_str()) : list->FindOrAdd(typed.c_str());
        if (!filter)
            return false;
        // A filter that already depends on itself could not give a meaningful answer, so it is
        // refused as a value. The search through links applies to task filters only.
        if (filter->RefersTo(filter, nullptr, nullptr) ||
            (list->IsTaskList() && filter->DependsThroughLinks(filter, 100))) {
            report.Clear();
            report.SetId(criterion_messages::DependsOnItself);
            return false;
        }
        report.Clear();
        out.kind = CriterionValue::FilterValue;
        out.filter = filter;
        return true;
    }
    // 4. A keyword of the field's type.
    const int16_t keyword = FindKeyword(resolvedType, typed.c_str());
    if (keyword < 0)
        return false;
    report.Clear();
    out.kind = CriterionValue::KeywordValue;
    out.keyword = keyword;
    out.keywordType = resolvedType;
    return true;
}

// Replaces all values or none: the old ones are set aside first, and every refusal goes through
// refuse, which puts them back.
bool FilterCriterion::ParseValues(const char* text, DataRecord& record, ErrorReport& report, bool findOnly)
{
    std::vector<CriterionValue> kept = std::move(values);
    values.clear();
    const auto refuse = [&] {
        values = std::move(kept);
        return false;
    };
    const std::string all = Trimmed(text);
    if (all.empty()) {
        // The field's empty value, unless the field may not be cleared. A list field has none
        // that its values text could give back: its items are filters or related records.
        if (field < 0 || record.DescriptorAt(field).Has(FieldFlag::KeepOnClear) || record.IsListField(field)) {
            report.SetId(FieldMessage::InvalidText);
            return refuse();
        }
        CriterionValue empty;
        empty.kind = CriterionValue::Literal;
        empty.literal.assign(kFieldTextBuffer + 16, 0);
        DefaultFieldValue(record, field, empty.literal.data());
        values.push_back(std::move(empty));
        return true;
    }
    const bool ranges = !IsTextValue(ResolvedType(record, field));
    const char separator = GetListSeparator();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(separator, start);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = Trimmed(all.substr(start, end - start).c_str());
        // When no separator is left, end is the text's length, so start moves past it and the loop
        // ends. Empty items between or after separators are skipped.
        start = end + 1;
        if (item.empty())
            continue;
        // The search starts at the second character so that a leading minus stays a sign: -5--3
        // splits at index 2 into -5 and -3. Text fields are never split this way.
        const std::size_t dash = ranges ? item.find('-', 1) : std::string::npos;
        CriterionValue lower;
        if (!ParseValue(item.substr(0, dash).c_str(), lower, record, report, findOnly))
            return refuse();
        if (dash == std::string::npos) {
            values.push_back(std::move(lower));
            continue;
        }
        CriterionValue upper;
        if (!ParseValue(item.substr(dash + 1).c_str(), upper, record, report, findOnly))
            return refuse();
        // Only two literals can be put in order now: 20-10 is refused, 10-10 passes. A bound that
        // is a field or keyword has its value only when a record is tested.
        if (lower.kind == CriterionValue::Literal && upper.kind == CriterionValue::Literal &&
            CompareLiteralValues(ResolvedType(record, field), lower.literal.data(), upper.literal.data()) > 0) {
            report.SetId(criterion_messages::RangeEndBeforeStart);
            return refuse();
        }
        // A range is two neighbouring entries, the lower one marked. The pair must stay adjacent
        // and in this order, since ValuesText puts the dash after the marked entry.
        lower.rangeStart = true;
        values.push_back(std::move(lower));
        values.push_back(std::move(upper));
    }
    // Reached with a text made of separators alone.
    if (values.empty()) {
        report.SetId(FieldMessage::InvalidText);
        return refuse();
    }
    return true;
}

// Compares the record's field with one value. When own.held is set, the value already read is
// used; otherwise the comparison reads the field from the record itself. Values with nothing to
// compare give kNotComparable.
int16_t FilterCriterion::CompareItem(DataRecord& record, const CriterionValue& item, int16_t stopResult,
                                     const OwnValue& own) const
{
    switch (item.kind) {
    case CriterionValue::OtherField: {
        if (item.field < 0)
            return kNotComparable;
        const int16_t result = CompareFields(record, field, item.field);
        return result == kUnorderedComparison ? kNotComparable : result;
    }
    case CriterionValue::Literal:
        if (item.literal.empty())
            return kNotComparable;
        return own.held ? CompareHeldValue(record, field, own.type, own.value, item.literal.data(), false)
                        : CompareFieldToValue(record, field, item.literal.data(), stopResult, false);
    case CriterionValue::KeywordValue: {
        // A keyword is stored as its index and computed at each comparison, so its value can
        // change between tests without the criterion being edited.
        const KeywordValue compute = KeywordFunction(item.keywordType, item.keyword);
        const int32_t value = compute ? compute() : 0;
        return own.held ? CompareHeldValue(record, field, own.type, own.value, &value, true)
                        : CompareFieldToValue(record, field, &value, stopResult, true);
    }
    case CriterionValue::FilterValue:
        return item.filter ? CompareFieldToFilter(record, field, *item.filter) : kNotComparable;
    default:
        return kNotComparable;
    }
}

// Keeps one entry, keyed by the record kind's offset table and the field, so testing many records
// of one kind works it out once. The result points into access_ and is good only until that is
// rewritten. Null means nothing may be kept and the caller must look at the field afresh. field
// must not be negative.
const FilterCriterion::FieldAccess* FilterCriterion::AccessFor(DataRecord& record) const
{
    const FieldLocatorTable* kind = &record.FieldOffsetTable();
    if (access_.kind == kind && access_.field == field)
        return &access_;
    if (field >= record.BuiltInFieldCount()) {
        // Formula fields change their type and value with the formula; a filter field is
        // always the same yes/no field whatever its filter.
        if (field < record.FixedFieldCount())
            return nullptr;
        access_ = FieldAccess{kind, field, record.FieldTypeOf(field), Reading::FilterField, nullptr};
        return &access_;
    }
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    if (descriptor.IsFilter())
        return nullptr;
    const int16_t type = record.FieldTypeOf(field);
    // The related type is checked before storage: such a field takes the Related reading even when
    // it has a plain stored location.
    const FieldLocator stored = IsPlainStoredField(descriptor) ? kind->At(field) : nullptr;
    const Reading reading = IsRelatedRecordType(type) ? Reading::Related : stored ? Reading::Stored : Reading::Computed;
    access_ = FieldAccess{kind, field, type, reading, stored};
    return &access_;
}

// An unfinished criterion, without field or values, fails every record, whatever its operator.
// During a filter pass the compiled form is asked first; when it gives no answer, the ordinary
// path below decides.
bool FilterCriterion::Test(DataRecord& record) const
{
    if (field < 0 || values.empty())
        return false;
    if (const uint64_t pass = FilterPass::CurrentSerial())
        if (const std::optional<bool> answer = compiled_.Test(*this, record, pass))
            return *answer;
    if (const FieldAccess* access = AccessFor(record)) {
        switch (access->reading) {
        case Reading::Related:
            return TestValues(record, OwnValue{false, access->type, nullptr});
        case Reading::Stored:
            return TestValues(record, OwnValue{true, access->type, access->stored(record)});
        case Reading::FilterField:
            // The kept reading holds while the kind's formula fields stay where they were.
            if (field >= record.FixedFieldCount()) {
                // The field's value is kept in a local yes/no number that own points to, so it
                // must live until TestValues returns.
                const int16_t passes = PassesFilterField(record) ? 1 : 0;
                return TestValues(record, OwnValue{true, access->type, &passes});
            }
            // Added formula fields raise FixedFieldCount, so an index that meant a filter may now
            // mean a formula. The entry is dropped and the general path below reads the field.
            access_ = FieldAccess{};
            break;
        case Reading::Computed: {
            // A built-in field's value computed by its handler.
            const FieldValue held = record.FieldValueOf(field);
            return TestValues(record, OwnValue{true, access->type, held.Data()});
        }
        }
    }
    // A field of the record itself is read once for all the values.
    const int16_t type = record.FieldTypeOf(field);
    if (IsRelatedRecordType(type))
        return TestValues(record, OwnValue{false, type, nullptr});
    if (const void* stored = StoredValueOf(record, field))
        return TestValues(record, OwnValue{true, type, stored});
    return TestComputedValue(record, type);
}

// Adds the cost of reading the field to the cost of each value. A plain stored number against two
// literals costs 2 + 1 + 1 = 4; a formula field, for which AccessFor gives null, starts at 6.
// depth grows by one at each step into another filter, which lets Filter::EstimatedCost limit the
// descent.
int FilterCriterion::EstimatedCost(DataRecord& record, int depth) const
{
    if (field < 0 || values.empty())
        return 1;
    int cost = 0;
    const FieldAccess* access = AccessFor(record);
    switch (access ? access->reading : Reading::Computed) {
    case Reading::Stored:
        cost = access->type == LongText ? 3 : 2;
        break;
    case Reading::Computed:
        cost = access ? 4 : 6;
        break;
    case Reading::FilterField: {
        const FilterList* list = record.GetFilterList();
        const int16_t position = list ? list->PositionOfId(uint16_t(field - record.FixedFieldCount())) : int16_t(0);
        const Filter* filter = list && position < list->Count() ? list->At(position) : nullptr;
        cost = 4 + (filter ? filter->EstimatedCost(record, depth + 1) : 0);
        break;
    }
    case Reading::Related:
        cost = 8;
        break;
    }
    for (const CriterionValue& value : values) {
        switch (value.kind) {
        case CriterionValue::Literal:
            cost += 1;
            break;
        case CriterionValue::KeywordValue:
            cost += 2;
            break;
        case CriterionValue::FilterValue:
            // A filter value runs on the related records, so its cost is measured on its own
            // kind's prototype, not on this record. Without a prototype only the flat 2 is
            // counted.
            if (DataRecord* related = value.filter ? value.filter->Prototype() : nullptr)
                cost += 2 + value.filter->EstimatedCost(*related, depth + 1);
            else
                cost += 2;
            break;
        default:
            cost += 3;
            break;
        }
    }
    return cost;
}

// The filter's id is the field index less FixedFieldCount: with 200 fixed fields, field 203 stands
// for id 3. A prototype passes without any filter being run.
bool FilterCriterion::PassesFilterField(DataRecord& record) const
{
    // The filter field's value, as the record base gives it, without making a value cell: the
    // filter whose id the field stands for (none when no filter has that id).
    if (record.IsPrototype())
        return true;
    const FilterList* list = record.GetFilterList();
    if (!list)
        return false;
    const int16_t position = list->PositionOfId(uint16_t(field - record.FixedFieldCount()));
    Filter* filter = position < list->Count() ? list->At(position) : nullptr;
    return filter && filter->Matches(record);
}

bool FilterCriterion::TestComputedValue(DataRecord& record, int16_t type) const
{
    if (record.DescriptorAt(field).IsFilter()) {
        const int16_t passes = PassesFilterField(record) ? 1 : 0;
        return TestValues(record, OwnValue{true, type, &passes});
    }
    // held owns the value that own points to, so it has to outlive the call to TestValues.
    const FieldValue held = record.FieldValueOf(field);
    return TestValues(record, OwnValue{true, type, held.Data()});
}

// Numbers take a short path: the record's number is converted once, and each literal is subtracted
// from it, so 12 against 10 leaves 2 and only the sign counts. Null and unavailable values stay
// out of it and go through CompareItem.
bool FilterCriterion::TestValues(DataRecord& record, const OwnValue& own) const
{
    // A number the record holds against literals: read once, compared as the record base
    // compares numbers, without its general path for each value.
    if (own.held && own.value && own.value != UnavailableValue && IsNumberType(own.type)) {
        const double number = NumberAt(own.type, own.value);
        return TestEachValue(values, op, [&](const CriterionValue& item, int16_t stopResult) {
            // The literal's bytes are read with the type of the record's value, which holds only
            // while the literals belong to the current field. Other kinds of value, and empty
            // literals, still go to CompareItem.
            if (item.kind == CriterionValue::Literal && !item.literal.empty())
                return SignOf(number - NumberAt(own.type, item.literal.data()));
            return CompareItem(record, item, stopResult, own);
        });
    }
    return TestEachValue(values, op, [&](const CriterionValue& item, int16_t stopResult) {
        return CompareItem(record, item, stopResult, own);
    });
}

// Writes the values in the form ParseValues reads. A marked lower bound is followed by a dash,
// other values by the list separator: 10 (marked), 20 and 30 give 10-20,30 where the separator is
// a comma.
std::string FilterCriterion::ValuesText(DataRecord& record) const
{
    std::string text;
    const char separator = GetListSeparator();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += values[i - 1].rangeStart ? '-' : separator;
        text += values[i].Text(record, field);
    }
    return text;
}
