// FormulaTokenList: a compiled formula of a record kind and its evaluator.
//
// Operands are field names of the kind (of the types formulas compute with), SUM, AVG, MIN
// and MAX of a field of the sub-records (a task's assignments, a project's tasks), Res of a
// field of the related record (an assignment's resource), and constants: numbers (with "%"),
// rates (50/h), dates and units values (3d). Operators are + - * / and a unary minus.
//
// An evaluation works on a stack of kStackValues values and gives its result in storage that
// every evaluation shares: the result stays valid until the next evaluation.
#pragma once

#include "filters/token_list.h"

#include <cstdint>
#include <vector>

class DataRecord;

class FormulaTokenList : public TokenList {
public:
    static constexpr int kStackValues = 20;

    FormulaTokenList();

    // Compiles the text for records of the kind of context (its prototype record).
    Result Compile(const char* text, DataRecord* context, ErrorReport& report);

    // The value for the record, in the storage form of the list's result type (a 64-bit real,
    // a 32-bit date, a rate, a units value, or a duration in whole minutes). With *probe set,
    // the list's result type becomes the type this evaluation gives; an evaluation that fails
    // makes it token_types::Error and clears *probe. A failed evaluation, or one whose result
    // type gives no value, answers zeros.
    const void* Evaluate(DataRecord* record, bool* probe = nullptr);

    // The typed value, token_types::Error when the evaluation fails (an empty list, a missing
    // value, an operation the operand types do not define, too many values, or a formula that
    // reaches itself).
    Token EvaluateValue(DataRecord* record, bool typeProbe = false);

    // The value of a field token for the record, in the scope (token_scopes): the record's own
    // field, the related record's, or an aggregate over the sub-records.
    static Token FetchField(const Token& field, DataRecord* record, int16_t scope);

protected:
    void AddOperator(char c) override;
    int16_t ParseOperand(const std::string& text) override;
    const char* const* OperatorLevels() const override;
    bool EnterRelatedContext() override;
    void LeaveRelatedContext() override;

private:
    int16_t ParseConstant(const std::string& text);

    // The record kind the compile reads field names in, and the kinds left for a scope word.
    DataRecord* context_ = nullptr;
    std::vector<DataRecord*> outerContexts_;
};

// Whether formulas compute with fields of the type: Integer, Long, Decimal, Duration, Date,
// Rate, Units and Yes/No.
bool FieldAcceptsFormulas(int16_t type);
