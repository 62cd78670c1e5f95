/*
 * Ties the model's formula fields to the compiled token lists held by one static FormulaLibrary,
 * and carries both to and from lines of text. A list's address is its identity: Locate turns it
 * back into a kind and a position, which lead to the field, the prototype record and the defined
 * flag. The fields need Attach before they can reach their lists, so reading, resetting and
 * recompiling all begin with it. Evaluation and the search for a filter start from the bare
 * compiled pointer instead of the field.
 */
#include "filters/formula_library.h"

#include "core/byte_stream.h"
#include "core/disk_file.h"
#include "core/string.h"
#include "filters/built_in_filters.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "model/data_record.h"
#include "model/formula_descriptor.h"
#include "model/project.h"
#include "model/prototypes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace types = token_types;

constexpr int kNameLineChars = FieldDescriptor::kFormulaNameChars - 1;
constexpr int kTextLineChars = FormulaDescriptor::kSourceChars;
constexpr int kTypeLineChars = 40;
// The library's arrays are declared with a literal 10 and the loops here index them up to this
// count, so it must not grow beyond that size alone.
constexpr int16_t kFormulas = FormulaDescriptor::kFormulasPerTable;

// The inner result is zero when the line was written, hence the inversion to true for success.
bool WriteLine(ByteStream& file, const char* text) { return !String(text).WriteLine(file); }

// A line of the file; false on a read error or at the end of the file.
bool ReadLine(ByteStream& file, int maximum, std::string& line)
{
    String text;
    bool eof = false;
    if (text.ReadLine(file, maximum, eof) != 0)
        return false;
    // A text line holds no NUL: what follows one is no part of the line.
    line.assign(text.Text(), ::strnlen(text.Text(), std::size_t(text.Length())));
    // Reaching the end of the file with text in hand still yields a last line that has no line
    // end. An empty line before the end is a valid line too, so a formula with an empty name can
    // be read.
    return !eof || !line.empty();
}

// The types a formula gives a value of; another type read from a file gives none.
bool IsFormulaResultType(int16_t type)
{
    switch (type) {
    case types::Number:
    case types::Duration:
    case types::Date:
    case types::LongText:
    case types::Error:
    case types::Rate:
    case types::Units:
        return true;
    default:
        return false;
    }
}

// The field that the library's list belongs to, or null.
FormulaDescriptor* FieldOfList(const void* compiled)
{
    int16_t kind = 0;
    int16_t position = 0;
    if (!TheFormulaLibrary().Locate(compiled, kind, position))
        return nullptr;
    FormulaTable* table = FormulaTableOf(kind);
    // The index needs no check here, since Locate only reports positions below kFormulas.
    return table ? &table->entries[position] : nullptr;
}

using Visited = std::vector<const void*>;

// Declared ahead because the two searches call each other: a list leads to its fields, and a
// formula field leads to another list.
bool FieldUsesFilter(DataRecord& record, int16_t field, Filter* filter, Visited& visited);

bool ListUsesFilter(const FormulaTokenList& list, DataRecord& record, Filter* filter, Visited& visited)
{
    // One visited set serves the whole search, so each list is scanned at most once and formulas
    // that name each other in a circle still end. A repeated list answers false because its first
    // scan reports any match itself.
    if (std::find(visited.begin(), visited.end(), &list) != visited.end())
        return false;
    visited.push_back(&list);
    const std::vector<Token>& tokens = list.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type != types::FieldRef)
            continue;
        // A scoped field (SUM, AVG, MIN, MAX, Res) is one of the related kind.
        const bool scoped = i + 1 < tokens.size() && tokens[i + 1].type == types::Scope;
        // The scope token stands directly after its field in the list. The field number must be
        // looked up in the related record then, as the same number means another field in the
        // record itself.
        DataRecord* holder = scoped ? record.RelatedRecord() : &record;
        if (holder && FieldUsesFilter(*holder, tokens[i].word, filter, visited))
            return true;
    }
    return false;
}

bool FieldUsesFilter(DataRecord& record, int16_t field, Filter* filter, Visited& visited)
{
    const FieldDescriptor& descriptor = record.DescriptorAt(field);
    if (descriptor.IsFormula()) {
        const FormulaTokenList* list = CompiledFormulaOf(static_cast<const FormulaDescriptor&>(descriptor));
        return list && ListUsesFilter(*list, record, filter, visited);
    }
    if (descriptor.IsFilter()) {
        // A filter field matches directly when it is the wanted filter, or indirectly when its own
        // filter refers to that one.
        Filter* own = record.FilterOfField(field);
        return own && (own == filter || own->RefersTo(filter, &record, nullptr));
    }
    return false;
}

}  // namespace

FormulaTable* FormulaTableOf(int16_t kind)
{
    const ModelPrototypes& p = GetPrototypes();
    switch (kind) {
    case formula_kinds::Project:
        return p.projectFormulas;
    case formula_kinds::Task:
        return p.taskFormulas;
    case formula_kinds::Resource:
        return p.resourceFormulas;
    case formula_kinds::Assignment:
        return p.assignmentFormulas;
    default:
        return nullptr;
    }
}

// The result serves as the context in which Compile looks up field names and types. With a null
// one, ParseOperand can accept constants only.
DataRecord* FormulaPrototypeOf(int16_t kind)
{
    const ModelPrototypes& p = GetPrototypes();
    switch (kind) {
    case formula_kinds::Project:
        return p.projectTemplate;
    case formula_kinds::Task:
        return TaskPrototypeRecord();
    case formula_kinds::Resource:
        return ResourcePrototypeRecord();
    case formula_kinds::Assignment:
        return p.assignmentRecordTemplate;
    default:
        return nullptr;
    }
}

FormulaTokenList* CompiledFormulaOf(const FormulaDescriptor& field)
{
    // The field holds an untyped pointer; the cast relies on Attach having stored a
    // FormulaTokenList there.
    return static_cast<FormulaTokenList*>(field.Compiled());
}

Result CompileFormulaField(FormulaDescriptor& field, const char* text, DataRecord* prototype, ErrorReport& report)
{
    if (!text)
        text = "";
    field.SetSource(text);
    FormulaTokenList* list = CompiledFormulaOf(field);
    if (!list) {
        // An unattached field still gets its text checked and errors reported, but the compiled
        // tokens are dropped with the scratch list.
        FormulaTokenList scratch;
        return scratch.Compile(text, prototype, report);
    }
    // Marked before compiling and whatever the outcome, so that RecompileFormulaTable tries a
    // refused text again, for instance once the field names it uses have been read.
    TheFormulaLibrary().SetDefined(list, true);
    const Result compiled = list->Compile(text, prototype, report);
    // A text that does not compile is kept, and gives no value until it does.
    if (compiled.failed())
        list->SetSourceText(text);
    return compiled;
}

void TakeResultType(FormulaDescriptor& field)
{
    if (const FormulaTokenList* list = CompiledFormulaOf(field))
        field.SetResultType(list->ResultType());
}

void* EvaluateFormula(void* compiled, DataRecord* record)
{
    auto* list = static_cast<FormulaTokenList*>(compiled);
    // An empty list must not reach Evaluate, which would answer with an error and store that as
    // the list's type.
    if (!list || list->IsEmpty())
        return UnavailableValue;
    // Evaluate can change the list's type when it fails. The field keeps its own copy of the type,
    // so a change is passed on to it below.
    const int16_t before = list->ResultType();
    const void* value = list->Evaluate(record);
    if (list->ResultType() != before)
        if (FormulaDescriptor* field = FieldOfList(list))
            field->SetResultType(list->ResultType());
    // The pointer leads into storage that the next evaluation overwrites, so the caller has to
    // take the value before then. Once the type is Error it stays so until something sets it anew.
    return list->ResultType() == types::Error ? static_cast<void*>(UnavailableValue) : const_cast<void*>(value);
}

bool FormulaRefersTo(void* compiled, Filter* filter)
{
    int16_t kind = 0;
    int16_t position = 0;
    // Locate compares addresses without reading through the pointer, so the cast further down is
    // reached only for one of the library's own lists.
    if (!compiled || !filter || !TheFormulaLibrary().Locate(compiled, kind, position))
        return false;
    DataRecord* prototype = FormulaPrototypeOf(kind);
    Visited visited;
    return prototype && ListUsesFilter(*static_cast<const FormulaTokenList*>(compiled), *prototype, filter, visited);
}

void EmptyFormula(void* compiled)
{
    auto* list = static_cast<FormulaTokenList*>(compiled);
    if (!list)
        return;
    list->Flush();
    list->SetSourceText("0");
    list->SetResultType(types::Number);
    // With the flag off, RecompileFormulaTable passes over this formula. The field's own text and
    // type are left to the caller.
    TheFormulaLibrary().SetDefined(list, false);
}

// ---- The library file ----

bool WriteFormulaTable(const FormulaTable& table, ByteStream& file)
{
    // The order of name, text and type must match ReadFormulaTable, which tells the lines apart by
    // position alone.
    for (const FormulaDescriptor& field : table.entries) {
        if (!WriteLine(file, field.formulaName) || !WriteLine(file, field.Source()) ||
            !WriteLine(file, std::to_string(field.ResultType()).c_str()))
            return false;
    }
    return true;
}

bool ReadFormulaTable(FormulaTable& table, ByteStream& file, DataRecord* prototype)
{
    std::string line;
    for (FormulaDescriptor& field : table.entries) {
        if (!ReadLine(file, kNameLineChars, line))
            return false;
        field.SetFormulaName(line.c_str());
        // Emptied before the text is read, so a read that fails at the next line doesn't leave the
        // old formula running under the new name.
        if (FormulaTokenList* list = CompiledFormulaOf(field))
            EmptyFormula(list);
        field.SetResultType(types::Number);
        if (!ReadLine(file, kTextLineChars, line))
            return false;
        ErrorReport ignored;
        (void)CompileFormulaField(field, line.c_str(), prototype, ignored);  // kept as read either way
        if (!ReadLine(file, kTypeLineChars, line))
            return false;
        int16_t type = 0;
        if (!String(line.c_str()).ToInt(type))
            return false;
        // The type is taken as read; one no formula gives makes the formula give no value.
        field.SetResultType(IsFormulaResultType(type) ? type : int16_t(types::Error));
        // The list must carry the same type as the field, because Evaluate picks the storage form
        // of its value by the list's type.
        if (FormulaTokenList* list = CompiledFormulaOf(field))
            list->SetResultType(field.ResultType());
    }
    return true;
}

void RecompileFormulaTable(FormulaTable& table, DataRecord* prototype)
{
    for (FormulaDescriptor& field : table.entries) {
        if (!TheFormulaLibrary().IsDefined(field.Compiled()))
            continue;
        // Copied first, because CompileFormulaField writes the text back into the same field
        // through SetSource.
        const std::string text = field.Source();
        ErrorReport ignored;
        (void)CompileFormulaField(field, text.c_str(), prototype, ignored);  // a refused text is kept
    }
}

// Works in three passes: compile every defined formula, collect those on a cycle, then mark them.
// Cycles can be judged only when all the lists are compiled.
void RecompileFormulaTables()
{
    TheFormulaLibrary().Attach();
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind)
        if (FormulaTable* table = FormulaTableOf(kind))
            RecompileFormulaTable(*table, FormulaPrototypeOf(kind));
    // A formula on a cycle would recurse in every walk over it: it gives no value until edited.
    // The cycles are found first, so that marking one does not hide the others.
    std::vector<FormulaDescriptor*> failing;
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        FormulaTable* table = FormulaTableOf(kind);
        DataRecord* prototype = FormulaPrototypeOf(kind);
        if (!table || !prototype || prototype->GetFormulaTable() != table)
            continue;
        for (int16_t i = 0; i < kFormulas; ++i) {
            // Formula fields are numbered directly after the built-in ones: with 50 built-in
            // fields, position 3 is field 53. This holds only if the prototype uses this very
            // table, which the test above ensures.
            const int16_t field = int16_t(prototype->BuiltInFieldCount() + i);
            if (FieldDependsOnOther(*prototype, field, field))
                failing.push_back(&table->entries[i]);
        }
    }
    for (FormulaDescriptor* field : failing) {
        if (FormulaTokenList* list = CompiledFormulaOf(*field)) {
            // The empty list makes EvaluateFormula return before it walks any field. The field's
            // text and its defined flag aren't touched here, so a later recompile tries it again.
            list->Flush();
            list->SetResultType(types::Error);
        }
        field->SetResultType(types::Error);
    }
}

// ---- The library of the file kind ----

void FormulaLibrary::Attach()
{
    // Can be repeated at will: a field that already points to its list is skipped and keeps its
    // compiled form.
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        FormulaTable* table = FormulaTableOf(kind);
        if (!table)
            continue;
        for (int16_t i = 0; i < kFormulas; ++i) {
            FormulaDescriptor& field = table->entries[i];
            FormulaTokenList& list = lists_[kind][i];
            if (field.Compiled() == &list)
                continue;
            // A table made anew: the list starts from what the field holds.
            list.Flush();
            list.SetSourceText(field.Source());
            list.SetResultType(field.ResultType());
            // Nothing is compiled here, so the formula counts as undefined until
            // CompileFormulaField runs for it.
            defined_[kind][i] = false;
            field.SetCompiled(&list);
        }
    }
}

FormulaTokenList* FormulaLibrary::ListOf(int16_t kind, int16_t position)
{
    if (kind < 0 || kind >= formula_kinds::Count || position < 0 || position >= kFormulas)
        return nullptr;
    return &lists_[kind][position];
}

// Searches by address; a null or foreign pointer gives false and leaves both outputs as they were.
bool FormulaLibrary::Locate(const void* compiled, int16_t& kind, int16_t& position) const
{
    for (int16_t k = 0; k < formula_kinds::Count; ++k)
        for (int16_t i = 0; i < kFormulas; ++i)
            if (compiled == &lists_[k][i]) {
                kind = k;
                position = i;
                return true;
            }
    return false;
}

bool FormulaLibrary::IsDefined(const void* compiled) const
{
    int16_t kind = 0;
    int16_t position = 0;
    return Locate(compiled, kind, position) && defined_[kind][position];
}

void FormulaLibrary::SetDefined(const void* compiled, bool defined)
{
    int16_t kind = 0;
    int16_t position = 0;
    if (Locate(compiled, kind, position))
        defined_[kind][position] = defined;
}

// Stops at the first table that fails, with the earlier ones already replaced. A formula may name
// one that comes later in the file and be refused at this point; AfterRead compiles them all
// again.
bool FormulaLibrary::Read(DiskFile& file)
{
    Attach();
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        FormulaTable* table = FormulaTableOf(kind);
        if (!table || !ReadFormulaTable(*table, file, FormulaPrototypeOf(kind)))
            return false;
    }
    return true;
}

bool FormulaLibrary::Write(DiskFile& file)
{
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        const FormulaTable* table = FormulaTableOf(kind);
        // A missing table fails the write instead of being skipped, as the reader expects the
        // lines of every kind in order.
        if (!table || !WriteFormulaTable(*table, file))
            return false;
    }
    return true;
}

void FormulaLibrary::Reset()
{
    Attach();
    ResetFormulaTables();
}

FormulaLibrary& TheFormulaLibrary()
{
    // Built on the first call and never moved, which keeps the list addresses held by the fields
    // valid and lets Locate compare them.
    static FormulaLibrary library;
    return library;
}
