/*
 * Takes five cost sums from an assignment, adds them up over a task, and derives ratios from the
 * sums on demand, so a task's ratios weigh its assignments by cost.
 */
#include "resource/earned_value.h"

#include "model/task.h"
#include "resource/assignment.h"
#include "resource/value_kind.h"

// A fraction, not a number of hundredths: bcws 200 and bcwp 150 give -0.25.
double EarnedValue::ScheduleVariancePercent() const { return bcws > 0.0 ? (bcwp - bcws) / bcws : bcwp - bcws; }

double EarnedValue::CostVariancePercent() const { return bcwp > 0.0 ? (bcwp - acwp) / bcwp : bcwp - acwp; }

double EarnedValue::CostPerformanceIndex() const { return acwp > 0.0 ? bcwp / acwp : 0.0; }

double EarnedValue::SchedulePerformanceIndex() const { return bcws > 0.0 ? bcwp / bcws : 0.0; }

// A new stored figure must be added here too, or task totals would leave it at 0.
EarnedValue& EarnedValue::operator+=(const EarnedValue& other)
{
    bcws += other.bcws;
    bcwp += other.bcwp;
    acwp += other.acwp;
    bac += other.bac;
    eac += other.eac;
    return *this;
}

EarnedValue EarnedValueOf(const Assignment& assignment, DateTime asOf)
{
    EarnedValue figures;
    // Only this figure depends on asOf; the other four are taken whole, with false choosing cost
    // over units.
    figures.bcws = assignment.ValueInRange(ValueKind::Baseline, false, 0, asOf);
    figures.bcwp = assignment.GetValue(ValueKind::WorkPerformed, false);
    figures.acwp = assignment.GetValue(ValueKind::Actual, false);
    figures.bac = assignment.GetValue(ValueKind::Baseline, false);
    figures.eac = assignment.GetValue(ValueKind::Effort, false);
    return figures;
}

EarnedValue EarnedValueOfTask(const Task& task, DateTime asOf)
{
    EarnedValue figures;
    // Entries that give no resource assignment are skipped; with none left every figure stays 0.
    for (const TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment)
        if (const Assignment* assignment = AsResourceAssignment(each))
            figures += EarnedValueOf(*assignment, asOf);
    return figures;
}
