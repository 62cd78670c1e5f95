/*
 * Keeps the evaluations under way in one stack shared by all guards. Guards must end in the
 * reverse order of their making, as local variables do, because the destructor only lowers the
 * depth.
 */
#include "filters/evaluation_guard.h"

namespace {

struct Evaluation {
    const void* expression = nullptr;
    const void* record = nullptr;
};

// The evaluations under way, outermost first. The program evaluates on its one thread.
Evaluation underWay[EvaluationGuard::kMostNested];
int depth = 0;
uint64_t made = 0;

}  // namespace

EvaluationGuard::EvaluationGuard(const void* expression, const void* record)
{
    ++made;
    if (WouldRefuse(expression, record))
        return;
    underWay[depth++] = {expression, record};
    entered_ = true;
}

EvaluationGuard::~EvaluationGuard()
{
    // A refused guard put nothing on the stack.
    if (entered_)
        --depth;
}

int EvaluationGuard::Depth() { return depth; }

// The same expression for another record is no cycle and may nest.
bool EvaluationGuard::WouldRefuse(const void* expression, const void* record)
{
    if (depth >= kMostNested)
        return true;
    for (int i = depth - 1; i >= 0; --i)
        if (underWay[i].expression == expression && underWay[i].record == record)
            return true;
    return false;
}

uint64_t EvaluationGuard::Made() { return made; }
