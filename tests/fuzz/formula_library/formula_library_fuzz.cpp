// Reads bytes as a formula library file. After the read every formula keeps a name of at most
// 19 characters, a text of at most 80 and a result type a formula gives; every formula field
// is evaluated over the sample records without an evaluation left under way (a cycle gives no
// value); the file is left as it was; what was read writes, reads back and writes again as the
// same bytes.
#include "fuzz/filter_texts/filter_texts.h"
#include "fuzz/library_file.h"

#include "filters/evaluation_guard.h"
#include "filters/formula_library.h"
#include "model/formula_descriptor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Stops at a broken expectation, telling the harness line.
void Check(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

bool IsResultType(int16_t type)
{
    for (int16_t known : {token_types::Number, token_types::Duration, token_types::Date, token_types::LongText,
                          token_types::Error, token_types::Rate, token_types::Units})
        if (type == known)
            return true;
    return false;
}

// Read and written through the buffer of the library's file kind, as the program does.
bool Read(const std::string& path)
{
    TheFormulaLibrary().Reset();
    const bool read = fuzzsupport::ReadLibraryFile(TheFormulaLibrary(), path);
    if (read)
        TheFormulaLibrary().AfterRead();
    return read;
}

std::string Write(const std::string& path)
{
    Check(fuzzsupport::FuzzFolder::Get().Saved(
        [&] { return fuzzsupport::WriteLibraryFile(TheFormulaLibrary(), path); }));
    return fuzzsupport::ReadHostFile(path);
}

void CheckTables()
{
    for (int16_t kind = 0; kind < formula_kinds::Count; ++kind) {
        const FormulaTable* table = FormulaTableOf(kind);
        Check(table != nullptr);
        for (const FormulaDescriptor& field : table->entries) {
            Check(std::strlen(field.formulaName) <= 19 && std::strlen(field.Source()) <= 80);
            Check(IsResultType(field.ResultType()));
            Check(CompiledFormulaOf(field) != nullptr);
        }
    }
}

void Evaluate(DataRecord& record)
{
    const int16_t first = record.BuiltInFieldCount();
    for (int16_t i = 0; i < FormulaDescriptor::kFormulasPerTable && record.GetFormulaTable(); ++i) {
        (void)record.FieldValueOf(int16_t(first + i));
        Check(EvaluationGuard::Depth() == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FilterWorld& world = fuzzsupport::FilterWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    const std::string input = folder.Write("IN.FRM", data, size);
    const bool read = Read(input);
    CheckTables();
    Check(fuzzsupport::ReadHostFile(input) == std::string(reinterpret_cast<const char*>(data), size));
    if (read) {
        const std::string first = Write(folder.Host("ONE.FRM"));
        Check(Read(folder.Host("ONE.FRM")));
        Check(Write(folder.Host("TWO.FRM")) == first);
    }
    for (Task* task : world.Tasks())
        Evaluate(*task);
    for (Resource* resource : world.Resources())
        Evaluate(*resource);
    if (Project* project = world.Tasks().front()->project)
        Evaluate(*project);
    CheckTables();
    return 0;
}
