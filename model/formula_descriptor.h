// A formula field: its descriptor, the source text of its formula, the result type and the
// compiled formula (owned and evaluated by the filter and formula layer).
#pragma once

#include "model/field_descriptor.h"

#include <cstdint>

class FormulaDescriptor : public FieldDescriptor {
public:
    static constexpr int kSourceChars = 80;
    static constexpr int kFormulasPerTable = 10;

    FormulaDescriptor();

    // Empties the compiled formula and gives the field its initial state: result type
    // Decimal, source "0" and the name "Formula <number>".
    void Reset(int16_t number);

    void SetSource(const char* source);
    const char* Source() const { return source_; }
    int16_t ResultType() const { return resultType_; }
    void SetResultType(int16_t type) { resultType_ = type; }
    void* Compiled() const { return compiled_; }
    void SetCompiled(void* compiled) { compiled_ = compiled; }

private:
    char source_[kSourceChars + 1] = {};
    int16_t resultType_ = Decimal;
    void* compiled_ = nullptr;
};

// The ten formula fields of one record kind.
struct FormulaTable {
    FormulaDescriptor entries[FormulaDescriptor::kFormulasPerTable];

    void Reset();
};
