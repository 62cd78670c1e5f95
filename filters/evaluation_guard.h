// EvaluationGuard: keeps an evaluation that reaches itself from recursing without end. A
// filter evaluated for a record may evaluate other filters (filter fields, filter values) and
// formulas, which may evaluate filters again; the guard refuses an evaluation of an expression
// for a record while the same one is already under way (a cycle), and any evaluation nested
// deeper than kMostNested (a chain through the links of a very long network).
#pragma once

#include <cstdint>

class EvaluationGuard {
public:
    static constexpr int kMostNested = 256;

    EvaluationGuard(const void* expression, const void* record);
    ~EvaluationGuard();
    EvaluationGuard(const EvaluationGuard&) = delete;
    EvaluationGuard& operator=(const EvaluationGuard&) = delete;

    // The evaluation must answer "fails" (a filter) or no value (a formula).
    bool Refused() const { return !entered_; }

    // How many evaluations are under way (for the tests).
    static int Depth();
    // Whether a guard of the expression for the record would be refused now.
    static bool WouldRefuse(const void* expression, const void* record);
    // How many guards the run has made, entered or refused: an evaluation that made none but
    // its own has an answer that does not depend on what is under way around it.
    static uint64_t Made();

private:
    bool entered_ = false;
};
