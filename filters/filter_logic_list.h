// FilterLogicList: the compiled logic of a filter, combining the truth of its criteria. The
// operands are criterion letters (A to Z, then A0 to Z0, A1 ...); OR ("+" or "|") and XOR
// ("^") bind weakest, AND ("*" or "&") next, NOT (a unary "-") strongest; parentheses group.
#pragma once

#include "filters/token_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class DataRecord;
class Filter;
class FilterCriterion;

class FilterLogicList : public TokenList {
public:
    // Compiles the text over the criteria of the filter.
    Result Compile(const char* text, Filter& filter, ErrorReport& report);

    // Whether the record passes: the criteria's results combined by the logic; an empty
    // logic passes every record. With checkOnly set every criterion counts as passed and
    // nothing is tested (the answer is the logic's over criteria that all pass). On return complete tells whether the logic was well formed (a
    // malformed one answers the bottom value of its stack).
    bool Evaluate(DataRecord& record, bool checkOnly, bool* complete = nullptr) const;

    // The deepest the evaluation stack goes for this logic.
    int StackNeeded() const { return stackNeeded_; }
    // Whether the tokens form one expression (every compiled logic does).
    bool IsWellFormed() const { return wellFormed_; }

    // Points every criterion operand at the criterion the function gives for it (a copied
    // filter's own criteria).
    void RepointCriteria(const std::function<FilterCriterion*(FilterCriterion*)>& counterpart);

    // A rough measure of what evaluating the logic on records of the record's kind costs,
    // looking at most depth filters further (see FilterCriterion::EstimatedCost).
    int EstimatedCost(DataRecord& record, int depth) const;

protected:
    void AddOperator(char c) override;
    int16_t ParseOperand(const std::string& text) override;
    const char* const* OperatorLevels() const override;
    void TokensChanged() override;

private:
    // A well-formed logic is evaluated as the expression it is, an operand only when the
    // result still depends on it; any other list by the stack walk.
    bool EvaluateNode(std::size_t at, DataRecord& record, bool checkOnly) const;
    bool EvaluateByStack(DataRecord& record, bool checkOnly, bool* complete) const;
    // The cost of the expression ending at the token; with order given, also notes for each
    // AND and OR whether its right operand is the cheaper one to evaluate first.
    int CostOf(std::size_t at, DataRecord& record, int depth, std::vector<uint8_t>* order) const;
    // Works out the order of the operands from the first record evaluated.
    void OrderFor(DataRecord& record) const;

    Filter* filter_ = nullptr;
    int stackNeeded_ = 0;
    bool wellFormed_ = true;
    // For each token, the position of the first token of the expression it ends.
    std::vector<std::size_t> firstOf_;
    // The operands of AND and OR are pure, so either may be evaluated first and the other only
    // when it still matters: for each such token, 1 when the right operand goes first (it
    // looks cheaper). Empty until the logic is first evaluated.
    mutable std::vector<uint8_t> rightFirst_;
};

// The letters of the criterion at a position (from 0).
std::string CriterionLetter(int16_t position);
// The position a criterion letter names among the count criteria, or -1: a letter of either
// case, then optionally a number (characters after the number are ignored).
int16_t ParseCriterionLetter(int16_t count, const char* text);
