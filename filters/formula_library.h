// Formula fields and the formula library ("*.frm", default "KW6.FRM").
//
// Each of the four record kinds with formulas (project, task, resource, assignment, in the
// library's order) has a table of ten formula fields (model/formula_descriptor.h). The field
// keeps the formula's name, text and result type; its compiled form is a FormulaTokenList that
// the formula library owns, one a field, attached to the field for the whole run.
//
// The library file is 120 text lines ended by CR LF (LF or CR alone and a Ctrl-Z end are read
// too): the four tables in order, each formula as its name, its text and its result type in
// decimal. A text that does not compile is kept and gives no value until it does. After a read
// every formula is compiled again from its text (formulas name other formula fields by the
// names just read), and formulas that reach themselves through other formulas or filters are
// marked failing: they give no value instead of recursing.
#pragma once

#include "core/result.h"
#include "files/services/file_kind_services.h"
#include "filters/formula_token_list.h"

#include <cstdint>

class ByteStream;
class DataRecord;
class ErrorReport;
class Filter;
class FormulaDescriptor;
struct FormulaTable;

namespace formula_kinds {
inline constexpr int16_t Project = 0;
inline constexpr int16_t Task = 1;
inline constexpr int16_t Resource = 2;
inline constexpr int16_t Assignment = 3;
inline constexpr int16_t Count = 4;
}  // namespace formula_kinds

// The table and the prototype record of a kind (null while they are not built).
FormulaTable* FormulaTableOf(int16_t kind);
DataRecord* FormulaPrototypeOf(int16_t kind);

// The compiled formula of a field; null while the field is not attached.
FormulaTokenList* CompiledFormulaOf(const FormulaDescriptor& field);

// Compiles the text into the field (its list, text and result type): 0, or the compiler's
// message (the field then keeps its text and gives no value).
Result CompileFormulaField(FormulaDescriptor& field, const char* text, DataRecord* prototype, ErrorReport& report);
// The field's result type follows its compiled list (an evaluation that failed, a probe).
void TakeResultType(FormulaDescriptor& field);

// The formula's value for the record, UnavailableValue when it gives none. A formula compiled
// to nothing gives none without a change of its type.
void* EvaluateFormula(void* compiled, DataRecord* record);
// Whether the formula reads the filter: a field it names is that filter's, or a formula or
// filter field that uses it.
bool FormulaRefersTo(void* compiled, Filter* filter);
// A formula compiled to nothing: text "0", result type Decimal.
void EmptyFormula(void* compiled);

[[nodiscard]] bool WriteFormulaTable(const FormulaTable& table, ByteStream& file);
// Reads the ten formulas, stopping at the first that fails (a read error, the end of the file,
// a result-type line that is not a 16-bit number).
[[nodiscard]] bool ReadFormulaTable(FormulaTable& table, ByteStream& file, DataRecord* prototype);
void RecompileFormulaTable(FormulaTable& table, DataRecord* prototype);
// Attaches the four tables, compiles every formula again and marks those on a cycle failing.
void RecompileFormulaTables();

// The formula library as its file kind sees it. Registered from the install of the filter
// layer: it is read while the prototype records are made, before the filter lists exist, and
// read again (attached) once they do.
class FormulaLibrary final : public StreamLibrary {
public:
    [[nodiscard]] bool Read(DiskFile& file) override;
    [[nodiscard]] bool Write(DiskFile& file) override;
    void Reset() override;
    void AfterRead() override { RecompileFormulaTables(); }

    // Gives every field of the four tables its compiled list.
    void Attach();
    FormulaTokenList* ListOf(int16_t kind, int16_t position);
    // Whether the list is one of the library's, and which.
    bool Locate(const void* compiled, int16_t& kind, int16_t& position) const;
    // Whether the list holds a formula read or edited since the last reset: a reset formula
    // stays compiled to nothing when the others are compiled again.
    bool IsDefined(const void* compiled) const;
    void SetDefined(const void* compiled, bool defined);

private:
    FormulaTokenList lists_[formula_kinds::Count][10];
    bool defined_[formula_kinds::Count][10] = {};
};

FormulaLibrary& TheFormulaLibrary();
