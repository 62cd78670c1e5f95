/*
 * Adds up assignment values for a task and shares a typed Work Performed cost out over its
 * assignments. Both directions use one walk that skips entries which are not resource assignments.
 * Registration stores the functions in the task value sums, through which the model calls them.
 */
#include "resource/assignment_sums.h"

#include "model/task.h"
#include "model/task_value_sums.h"
#include "resource/assignment.h"
#include "resource/value_kind.h"

#include <algorithm>

namespace {

// Cent-sized slack of a typed cost against the baseline it was compared with.
constexpr double kCostSlack = 0.005;

// The next pointer is read after the visit, so a visit must not unlink or delete its assignment.
template <typename Visit>
void ForEachResourceAssignment(Task& task, Visit visit)
{
    for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment)
        if (auto* assignment = AsResourceAssignment(each))
            visit(*assignment);
}

// One assignment's part of a sum.
double ValueOf(const Assignment& a, int16_t kind, bool asCost, DateTime until)
{
    // The flag is inverted because the assignment's getters ask for units, not for cost.
    return until < 0 ? a.GetValue(kind, !asCost) : a.ValueInRange(kind, !asCost, 0, until);
}

}  // namespace

double TaskValueSum(Task& task, int16_t kind, bool asCost, DateTime until)
{
    double sum = 0.0;
    ForEachResourceAssignment(task, [&](Assignment& a) { sum += ValueOf(a, kind, asCost, until); });
    return sum;
}

void SumTaskValues(Task& task, const TaskValueQuery* queries, std::size_t count, double* sums)
{
    // Each sum takes the assignments' parts in the order TaskValueSum takes them.
    std::fill(sums, sums + count, 0.0);
    ForEachResourceAssignment(task, [&](Assignment& a) {
        for (std::size_t i = 0; i < count; ++i)
            sums[i] += ValueOf(a, queries[i].kind, queries[i].asCost, queries[i].until);
    });
}

bool SetTaskWorkPerformed(Task& task, double cost)
{
    const double budget = TaskValueSum(task, ValueKind::Baseline, true, -1);
    // The negated test also refuses NaN.
    if (!(cost >= 0.0) || cost > budget + kCostSlack)
        return false;
    if (budget <= 0.0) {
        ClearTaskWorkPerformed(task);
        return true;
    }
    // With a budget of 1000 and a cost of 250 the share is 0.25: baselines costing 600 and 400
    // earn 150 and 100.
    const double share = cost >= budget ? 1.0 : cost / budget;
    ForEachResourceAssignment(task, [&](Assignment& a) {
        const double own = a.GetValue(ValueKind::Baseline, false);
        // At the full share the baseline units are set directly, which avoids the conversion from
        // cost to units.
        if (share >= 1.0)
            a.SetValue(ValueKind::WorkPerformed, true, a.GetValue(ValueKind::Baseline, true));
        else
            a.SetValue(ValueKind::WorkPerformed, false, own * share);
    });
    return true;
}

void ClearTaskWorkPerformed(Task& task)
{
    ForEachResourceAssignment(task, [](Assignment& a) {
        if (a.workPerformed.First())
            a.workPerformed.Clear();
    });
}

void RegisterTaskValueSums()
{
    TaskValueSums& sums = GetTaskValueSums();
    sums.sum = TaskValueSum;
    sums.sumEach = SumTaskValues;
    sums.setWorkPerformed = SetTaskWorkPerformed;
    sums.clearWorkPerformed = ClearTaskWorkPerformed;
}
