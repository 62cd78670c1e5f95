/*
 * Holds a filter's name, criteria and compiled logic, tests records with them and finds out what a
 * filter depends on. Matches uses the built-in test where there is one, else the logic under an
 * EvaluationGuard. The dependency walks follow criteria, filter values and formulas, and remember
 * what they have entered, so they end even where filters already form a cycle. The logic's tokens
 * point to the criteria this filter owns, so copying a filter or writing its logic as text goes
 * through the criteria's positions.
 */
#include "filters/filter.h"

#include "core/res_message.h"
#include "filters/evaluation_guard.h"
#include "filters/filter_list.h"
#include "filters/filter_pass.h"
#include "filters/formula_library.h"
#include "model/data_record.h"
#include "model/formula_descriptor.h"
#include "model/task_fields.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace {

constexpr uint16_t kFilterUserId = 6236;  // filter "%s"
constexpr int kLinkSearchStart = 100;

// The filters and formulas a walk has entered.
using Visiting = std::vector<const void*>;

// False when the expression was entered before. Entries stay for the whole walk, so one reached by
// two paths is searched once, which is enough because the first search ends the walk if it finds
// anything.
bool Visit(Visiting& visiting, const void* expression)
{
    if (std::find(visiting.begin(), visiting.end(), expression) != visiting.end())
        return false;
    visiting.push_back(expression);
    return true;
}

bool RefersWithin(Filter& filter, Filter* target, DataRecord& record, Visiting& visiting);

bool CriterionRefersWithin(const FilterCriterion& criterion, Filter* target, DataRecord& record, Visiting& visiting)
{
    if (Filter* own = criterion.field >= 0 ? record.FilterOfField(criterion.field) : nullptr)
        if (own == target || RefersWithin(*own, target, record, visiting))
            return true;
    for (const CriterionValue& value : criterion.values) {
        if (value.kind == CriterionValue::FilterValue && value.filter) {
            if (value.filter == target)
                return true;
            // Checked in the related kind the value's filter belongs to.
            DataRecord* related = value.filter->Prototype();
            if (related && RefersWithin(*value.filter, target, *related, visiting))
                return true;
        } else if (value.kind == CriterionValue::OtherField && value.field >= 0) {
            Filter* other = record.FilterOfField(value.field);
            if (other && (other == target || RefersWithin(*other, target, record, visiting)))
                return true;
        }
    }
    return false;
}

// Searches what the filter uses; whether the filter is itself the target is for the caller to
// test.
bool RefersWithin(Filter& filter, Filter* target, DataRecord& record, Visiting& visiting)
{
    if (!Visit(visiting, &filter))
        return false;
    for (int16_t i = 0; i < filter.CriterionCount(); ++i)
        if (CriterionRefersWithin(*filter.CriterionAt(i), target, record, visiting))
            return true;
    return false;
}

// Declared ahead because fields, filters and formulas lead to one another in the walk.
bool FieldDependsWithin(DataRecord& record, int16_t a, int16_t b, Visiting& visiting);

// Whether evaluating the filter can read field b of records of the kind whose list and record
// are given. A filter of another kind reaches that kind's fields only through its filter
// values of that kind again: the value's own field index means nothing in this kind.
bool FilterReadsField(Filter& filter, int16_t b, const FilterList* kind, DataRecord& record, Visiting& visiting)
{
    if (!Visit(visiting, &filter))
        return false;
    const bool sameKind = filter.List() == kind;
    for (int16_t i = 0; i < filter.CriterionCount(); ++i) {
        const FilterCriterion& criterion = *filter.CriterionAt(i);
        if (sameKind && criterion.field >= 0 && FieldDependsWithin(record, criterion.field, b, visiting))
            return true;
        for (const CriterionValue& value : criterion.values) {
            if (sameKind && value.kind == CriterionValue::OtherField && value.field >= 0 &&
                FieldDependsWithin(record, value.field, b, visiting))
                return true;
            if (value.kind != CriterionValue::FilterValue || !value.filter)
                continue;
            if (value.filter->List() == kind) {
                // Goes through the value's own field index, so that b being the field of that very
                // filter is found as well.
                if (FieldDependsWithin(record, value.filter->FieldIndex(record), b, visiting))
                    return true;
            } else if (FilterReadsField(*value.filter, b, kind, record, visiting)) {
                return true;
            }
        }
    }
    return false;
}

// A formula depends on b through the fields of the record itself that it names; a field
// inside SUM, AVG, MIN, MAX or Res is one of another record.
bool FormulaDependsWithin(DataRecord& record, const FormulaTokenList& formula, int16_t b, Visiting& visiting)
{
    if (!Visit(visiting, &formula))
        return false;
    const std::vector<Token>& tokens = formula.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A Scope token comes right after the field it applies to. In the tokens field, Scope,
        // field, only the second field belongs to the record itself.
        const bool scoped = i + 1 < tokens.size() && tokens[i + 1].type == token_types::Scope;
        if (tokens[i].type == token_types::FieldRef && !scoped &&
            FieldDependsWithin(record, tokens[i].word, b, visiting))
            return true;
    }
    return false;
}

// Leaves out the test for a == b, so that a field asked about itself is reported only when a real
// chain leads back to it.
bool FieldDependsOtherWithin(DataRecord& record, int16_t a, int16_t b, Visiting& visiting)
{
    // Built-in fields depend on nothing.
    if (a < record.BuiltInFieldCount())
        return false;
    if (a < record.FixedFieldCount()) {
        const FieldDescriptor& descriptor = record.DescriptorAt(a);
        // A formula without compiled tokens depends on nothing.
        const FormulaTokenList* formula =
            descriptor.IsFormula() ? CompiledFormulaOf(static_cast<const FormulaDescriptor&>(descriptor)) : nullptr;
        return formula && FormulaDependsWithin(record, *formula, b, visiting);
    }
    Filter* filter = record.FilterOfField(a);
    return filter && FilterReadsField(*filter, b, record.GetFilterList(), record, visiting);
}

bool FieldDependsWithin(DataRecord& record, int16_t a, int16_t b, Visiting& visiting)
{
    return a == b || FieldDependsOtherWithin(record, a, b, visiting);
}

bool LinksWithin(Filter& filter, Filter* target, int depth, std::set<std::pair<const Filter*, int>>& seen)
{
    // Depth counts the links walked: one less for each predecessor step, one more for each
    // successor step. The value kLinkSearchStart marks the start, where the filter is not yet
    // compared with the target; a search begun at another depth compares it at once.
    if (depth == kLinkSearchStart)
        depth = 0;
    else if (&filter == target)
        return true;
    // The same filter at the same depth is walked only once, which ends the search on cycles.
    if (depth <= -kLinkSearchStart || depth >= kLinkSearchStart || !seen.insert({&filter, depth}).second)
        return false;
    for (int16_t i = 0; i < filter.CriterionCount(); ++i) {
        const FilterCriterion& criterion = *filter.CriterionAt(i);
        // Only a criterion's first value is followed.
        if (criterion.values.empty() || criterion.values.front().kind != CriterionValue::FilterValue)
            continue;
        Filter* value = criterion.values.front().filter;
        if (!value)
            continue;
        if (criterion.field == TaskField::Predecessors || criterion.field == TaskField::PredecessorNames) {
            // A filter that names itself as predecessor is followed from depth 0 to -1 but no
            // further back; the successor branch does the same in the other direction.
            if (!(value == &filter && depth < 0) && LinksWithin(*value, target, depth - 1, seen))
                return true;
        } else if (criterion.field == TaskField::Successors) {
            if (!(value == &filter && depth > 0) && LinksWithin(*value, target, depth + 1, seen))
                return true;
        }
    }
    return false;
}

// A part of the logic text and how tightly it binds: 100 for a criterion's letter, 3 for "not", 2
// for "and", 1 for the other operators. The level decides where brackets are needed.
struct LogicPiece {
    std::string text;
    int level = 100;
};

}  // namespace

Filter::Filter(const char* name, uint8_t kind, BuiltInTest test) : kind_(kind), test_(test) { SetName(name); }

// The cut comes before the trimming, so leading blanks use up part of the kNameChars. Null or
// nothing but blanks gives an empty name.
std::string Filter::StoredName(const char* name)
{
    std::string stored(name ? name : "");
    if (stored.size() > std::size_t(kNameChars))
        stored.resize(std::size_t(kNameChars));
    // Values name filters without their outer blanks, so a name keeps none, also where the
    // cut leaves one at the end: read back, a value must find the filter it named.
    const std::size_t first = stored.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return stored.substr(first, stored.find_last_not_of(" \t") - first + 1);
}

void Filter::SetName(const char* name) { name_ = StoredName(name); }

DataRecord* Filter::Prototype() const { return list_ ? list_->Prototype() : nullptr; }

// Built on the id and not on the position in the list, so a filter keeps its field index when its
// place changes.
int16_t Filter::FieldIndex(const DataRecord& record) const { return int16_t(record.FixedFieldCount() + id_); }

FilterCriterion* Filter::CriterionAt(int16_t position) const
{
    return position >= 0 && position < CriterionCount() ? criteria_[std::size_t(position)].get() : nullptr;
}

int16_t Filter::IndexOfCriterion(const FilterCriterion* criterion) const
{
    for (std::size_t i = 0; i < criteria_.size(); ++i)
        if (criteria_[i].get() == criterion)
            return int16_t(i);
    return -1;
}

// Each criterion is allocated on its own, so the returned reference and the logic's pointers stay
// valid while the vector grows.
FilterCriterion& Filter::AppendCriterion()
{
    criteria_.push_back(std::make_unique<FilterCriterion>());
    return *criteria_.back();
}

// logic_ is left as it is, so none of its tokens may still point to the criterion: compile the
// logic without it first. A position out of range is ignored.
void Filter::RemoveCriterion(int16_t position)
{
    if (position >= 0 && position < CriterionCount())
        criteria_.erase(criteria_.begin() + position);
}

Result Filter::CompileLogic(const char* text, ErrorReport& report) { return logic_.Compile(text, *this, report); }

// Turns the tokens, operands before their operator, back into typed text with a stack. The omitted
// criterion becomes an empty piece, and an operator with an empty side vanishes. The tokens A B +
// C * give "(A+B)*C", and with B omitted "A*C".
std::string Filter::LogicText(const FilterCriterion* omitted) const
{
    std::vector<LogicPiece> stack;
    for (const Token& token : logic_.Tokens()) {
        if (token.type == token_types::Criterion) {
            LogicPiece piece;
            if (token.criterion != omitted)
                piece.text = CriterionLetter(IndexOfCriterion(token.criterion));
            stack.push_back(piece);
            continue;
        }
        if (token.type != token_types::Operator)
            break;
        if (token.word == token_operators::Not) {
            if (stack.empty())
                break;
            LogicPiece& operand = stack.back();
            if (!operand.text.empty())
                operand.text = operand.level < 3 ? "-(" + operand.text + ")" : "-" + operand.text;
            operand.level = 3;
            continue;
        }
        if (stack.size() < 2)
            break;
        // A copy, because pop_back destroys the element.
        const LogicPiece right = stack.back();
        stack.pop_back();
        LogicPiece& left = stack.back();
        if (right.text.empty())
            continue;
        if (left.text.empty()) {
            left = right;
            continue;
        }
        const int level = token.word == token_operators::And ? 2 : 1;
        const char sign = token.word == token_operators::And ? '*' : token.word == token_operators::Or ? '+' : '^';
        const std::string leftText = left.level < level ? "(" + left.text + ")" : left.text;
        // The right side gets brackets at an equal level too. "+" and "^" share level 1, and
        // A+(B^C) without brackets would read as (A+B)^C, which differs when all three are true.
        const std::string rightText = right.level <= level ? "(" + right.text + ")" : right.text;
        left.text = leftText + sign + rightText;
        left.level = level;
    }
    return stack.empty() ? std::string() : stack.front().text;
}

void Filter::CopyFrom(const Filter& other)
{
    // Without this, clearing criteria_ would destroy the source.
    if (&other == this)
        return;
    // The id is taken over, but list_ and kind_ are not: the copy does not join the other filter's
    // list.
    id_ = other.id_;
    test_ = other.test_;
    name_ = other.name_;
    criteria_.clear();
    for (const auto& criterion : other.criteria_)
        criteria_.push_back(std::make_unique<FilterCriterion>(*criterion));
    logic_.Assign(other.logic_);
    // The assigned tokens still point to the other filter's criteria. Each is moved to the
    // criterion at the same position here, so the criteria have to be copied first.
    logic_.RepointCriteria([&](FilterCriterion* theirs) { return CriterionAt(other.IndexOfCriterion(theirs)); });
}

bool Filter::Matches(DataRecord& record)
{
    // A pass over the records of a view: the next one is fetched while this one is tested.
    if (FilterPass::Current() && EvaluationGuard::Depth() == 0)
        FilterPass::AskAhead(record);
    // Comes before the built-in test, so an excluded record fails those filters too.
    if (record.IsExcludedFromFilters())
        return false;
    if (test_)
        return test_(record);
    // Must live until Evaluate returns. When the logic comes back to this filter for the same
    // record, the inner call is refused and answers false instead of recursing.
    const EvaluationGuard guard(this, &record);
    if (guard.Refused())
        return false;
    return logic_.Evaluate(record, false);
}

// A rough figure that tests no record. More than three levels down, a filter counts as a flat 10
// and its logic is not looked into.
int Filter::EstimatedCost(DataRecord& record, int depth) const
{
    constexpr int kDeepest = 3;
    constexpr int kBeyond = 10;
    if (test_)
        return 2;
    if (depth > kDeepest)
        return kBeyond;
    return 2 + logic_.EstimatedCost(record, depth);
}

// Without a record the list's prototype serves; with neither, the answer is false. The text is
// written only when the answer is true, and it names this filter, the user, not the target.
bool Filter::RefersTo(Filter* target, DataRecord* record, std::string* text)
{
    if (!record)
        record = Prototype();
    if (!record || !target)
        return false;
    Visiting visiting;
    bool refers = false;
    // Entered first, so that a chain leading back here is not searched again.
    visiting.push_back(this);
    for (int16_t i = 0; i < CriterionCount() && !refers; ++i) {
        const FilterCriterion& criterion = *CriterionAt(i);
        refers = (criterion.field >= 0 && record->FilterOfField(criterion.field) == target) ||
                 CriterionRefersWithin(criterion, target, *record, visiting);
    }
    if (refers && text) {
        char described[kMessageTextBytes] = {};
        FormatMessageText(described, sizeof described, LoadResText(kFilterUserId).c_str(), name_.c_str());
        *text = described;
    }
    return refers;
}

bool Filter::RefersToItself(DataRecord* record)
{
    if (!record)
        record = Prototype();
    if (!record)
        return false;
    const int16_t own = FieldIndex(*record);
    // FieldDependsOn would be true at once for two equal fields. The filter is looked up again by
    // its field, so it must be in the list of the record's kind.
    return FieldDependsOnOther(*record, own, own);
}

bool Filter::DependsThroughLinks(Filter* target, int depth)
{
    std::set<std::pair<const Filter*, int>> seen;
    return LinksWithin(*this, target, depth, seen);
}

bool CriterionRefersToFilter(const FilterCriterion& criterion, Filter* target, DataRecord& record)
{
    Visiting visiting;
    return CriterionRefersWithin(criterion, target, record, visiting);
}

// The record must be of the kind that the field belongs to; the filter may be of another kind.
bool FilterDependsOnField(Filter& filter, int16_t field, DataRecord& record)
{
    Visiting visiting;
    return FilterReadsField(filter, field, record.GetFilterList(), record, visiting);
}

bool FieldDependsOn(DataRecord& record, int16_t a, int16_t b)
{
    Visiting visiting;
    return FieldDependsWithin(record, a, b, visiting);
}

bool FieldDependsOnOther(DataRecord& record, int16_t a, int16_t b)
{
    Visiting visiting;
    return FieldDependsOtherWithin(record, a, b, visiting);
}
