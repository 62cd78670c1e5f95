// Seeds: formula libraries written by the library's own writer: the reset tables; formulas of
// every kind that use fields, other formulas, SUM and Res, a filter field, dates, rates and
// units; two formulas using each other; a result-type line that is not a number.
#include "fuzz/filter_texts/filter_texts.h"

#include "filters/formula_library.h"
#include "model/formula_descriptor.h"

#include <string>

namespace {

// Fills the formula library with a small set of formulas, has it write itself out, and stores the
// bytes as numbered seed files. Define sets up one entry, Written turns the whole library into
// bytes by way of a scratch file, and Seed stores them under the next number. Later seeds are
// edits of the bytes already written, not new definitions. A failed write clears the shared ok
// flag, which main turns into the exit code.
int seeds = 0;
bool ok = true;

void Seed(const char* folder, const std::string& bytes)
{
    // Once ok is false the write is skipped and the number no longer advances.
    ok = ok && fuzzsupport::WriteSeed(folder, "formulas" + std::to_string(seeds++), bytes);
}

std::string Written()
{
    const std::string path = fuzzsupport::FuzzFolder::Get().Host("SEED.FRM");
    DiskFile file(path.c_str());
    // The close is part of the test because the bytes are read back by path afterwards.
    if (file.Create() != 0 || !TheFormulaLibrary().Write(file) || file.Close() != 0)
        ok = false;
    return fuzzsupport::ReadHostFile(path);
}

// Compile errors go into a local report that is dropped, so a formula that fails to compile does
// not clear ok.
void Define(int16_t kind, int16_t i, const char* name, const char* text)
{
    FormulaDescriptor& field = FormulaTableOf(kind)->entries[i];
    field.SetFormulaName(name);
    ErrorReport report;
    (void)CompileFormulaField(field, text, FormulaPrototypeOf(kind), report);
    bool probe = true;
    if (FormulaTokenList* list = CompiledFormulaOf(field))
        (void)list->Evaluate(FormulaPrototypeOf(kind), &probe);
    TakeResultType(field);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::FilterWorld::Get();
    const char* folder = argv[1];
    TheFormulaLibrary().Reset();
    TheFormulaLibrary().Attach();
    const std::string reset = Written();
    Seed(folder, reset);
    Define(formula_kinds::Task, 0, "Weight", "Priority + 1");
    Define(formula_kinds::Task, 1, "Double", "Weight * 2");
    Define(formula_kinds::Task, 2, "Staff", "SUM(Total Cost) / 2");
    Define(formula_kinds::Task, 3, "Later", "Sched Start + 2d");
    Define(formula_kinds::Task, 4, "Early Bonus", "Early + 1");
    Define(formula_kinds::Task, 5, "Span", "Sched Fin - Sched Start");
    Define(formula_kinds::Resource, 0, "Dear", "Cost * 2");
    Define(formula_kinds::Assignment, 0, "Their Cost", "Res(Cost) * 2");
    Define(formula_kinds::Project, 0, "Most", "MAX(Priority)");
    const std::string defined = Written();
    Seed(folder, defined);
    // Double is still Weight * 2, so making Weight use Double + 1 leaves each formula needing the
    // other.
    std::string cycle = defined;
    const std::string weight = "Weight\r\nPriority + 1\r\n";
    if (const std::size_t at = cycle.find(weight); at != std::string::npos)
        cycle.replace(at, weight.size(), "Weight\r\nDouble + 1\r\n");
    Seed(folder, cycle);
    std::string badType = defined;
    if (const std::size_t at = badType.find("Later\r\nSched Start + 2d\r\n7"); at != std::string::npos)
        badType.replace(at, 27, "Later\r\nSched Start + 2d\r\nseven");
    Seed(folder, badType);
    std::string lineFeeds;
    for (char c : defined)
        if (c != '\r')
            lineFeeds += c;
    Seed(folder, lineFeeds + "\x1A");
    TheFormulaLibrary().Reset();
    return ok ? 0 : 1;
}
