// Reads the rest of an input as the text its first byte names: a formula of tasks or of
// assignments, a logic over six criteria, or a criterion of a task or resource filter. What
// compiles is evaluated over the sample records and written back as text, which must compile
// to the same logic again; what is refused must leave nothing behind: an empty formula, a
// criterion with the values it had, no filter made by a refused value.
#include "filter_texts.h"

#include "filters/formula_token_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using fuzzsupport::FilterText;
using fuzzsupport::FilterWorld;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsCompileResult(uint16_t code) { return code == 0 || code == 486 || code == 123; }

void Formula(const std::string& text, DataRecord& kind, const std::vector<DataRecord*>& records)
{
    FormulaTokenList list;
    ErrorReport report;
    const uint16_t code = list.Compile(text.c_str(), &kind, report).code();
    Check(IsCompileResult(code) && report.Id() == code);
    if (code != 0) {
        Check(list.IsEmpty());
        (void)report.Format();
        return;
    }
    for (DataRecord* record : records) {
        bool probe = true;
        (void)list.Evaluate(record, &probe);
        (void)list.Evaluate(record);
    }
}

// Every operand letter and operator of the postfix logic.
std::string Shape(const FilterLogicList& logic, const Filter& filter)
{
    std::string shape;
    for (const Token& token : logic.Tokens())
        shape += token.type == token_types::Criterion ? CriterionLetter(filter.IndexOfCriterion(token.criterion))
                                                      : std::to_string(token.word);
    return shape;
}

void Logic(const std::string& text, FilterWorld& world)
{
    Filter filter("", 0, nullptr);
    filter.CopyFrom(world.SixCriteria());
    ErrorReport report;
    const uint16_t code = filter.CompileLogic(text.c_str(), report).code();
    Check(IsCompileResult(code) && report.Id() == code);
    if (code != 0)
        return;
    const std::string shape = Shape(filter.Logic(), filter);
    const std::string written = filter.LogicText();
    // The written text may exceed what a logic holds only when the typed one did not.
    if (written.size() <= std::size_t(TokenList::kSourceChars)) {
        Check(filter.CompileLogic(written.c_str(), report).ok());
        Check(Shape(filter.Logic(), filter) == shape);
    }
    for (Task* task : world.Tasks())
        (void)filter.Matches(*task);
    for (int16_t omitted = 0; omitted < filter.CriterionCount(); ++omitted)
        (void)filter.LogicText(filter.CriterionAt(omitted));
}

void Criterion(const std::string& text, FilterList& list, const std::vector<DataRecord*>& records)
{
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    const std::string field = text.substr(0, first);
    const std::string op = first == std::string::npos ? std::string() : text.substr(first + 1, second - first - 1);
    const std::string values = second == std::string::npos ? std::string() : text.substr(second + 1);
    DataRecord& record = *list.Prototype();
    const int16_t keptTasks = TaskFilterList()->Count();
    const int16_t keptResources = ResourceFilterList()->Count();
    Filter& filter = *list.FindOrAdd("Fuzzed");
    FilterCriterion& criterion = filter.AppendCriterion();
    ErrorReport report;
    if (criterion.ParseField(field.c_str(), record, report) && criterion.ParseOperator(op.c_str(), record, report)) {
        const std::string before = criterion.ValuesText(record);
        const int16_t filters = list.Count();
        if (!criterion.ParseValues(values.c_str(), record, report, true)) {
            Check(report.Id() != 0);
            Check(criterion.ValuesText(record) == before);
            Check(list.Count() == filters);
        }
        (void)criterion.ParseValues(values.c_str(), record, report, false);
        (void)criterion.ValuesText(record);
        Check(filter.CompileLogic("A", report).ok());
        for (DataRecord* each : records)
            (void)filter.Matches(*each);
        std::string user;
        (void)filter.RefersTo(&filter, nullptr, &user);
        (void)filter.RefersToItself(nullptr);
        (void)IsFilterNameInUse(&filter, &user);
    } else {
        Check(report.Id() == 478 || report.Id() == 479);
    }
    (void)report.Format();
    // What the input made goes again, so that the lists do not grow over the run.
    for (auto [each, kept] : {std::pair{TaskFilterList(), keptTasks}, std::pair{ResourceFilterList(), keptResources}})
        while (each->Count() > kept)
            each->Remove(each->At(int16_t(each->Count() - 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FilterWorld& world = FilterWorld::Get();
    if (size == 0)
        return 0;
    const auto kind = FilterText(data[0] % uint8_t(FilterText::Count));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<DataRecord*> tasks(world.Tasks().begin(), world.Tasks().end());
    std::vector<DataRecord*> resources(world.Resources().begin(), world.Resources().end());
    switch (kind) {
    case FilterText::TaskFormula:
        Formula(text, *TaskPrototypeRecord(), tasks);
        break;
    case FilterText::AssignmentFormula:
        Formula(text, *GetPrototypes().assignmentRecordTemplate, {world.AnAssignment()});
        break;
    case FilterText::Logic:
        Logic(text, world);
        break;
    case FilterText::TaskCriterion:
        Criterion(text, *TaskFilterList(), tasks);
        break;
    default:
        Criterion(text, *ResourceFilterList(), resources);
        break;
    }
    return 0;
}
