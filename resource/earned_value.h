// The earned-value figures of an assignment or a task at an as-of date, with their variances
// and indexes; every ratio is guarded for a zero divisor.
#pragma once

#include "calendar/date_time.h"

class Assignment;
class Task;

struct EarnedValue {
    double bcws = 0.0;  // budgeted cost of work scheduled: baseline cost before the as-of date
    double bcwp = 0.0;  // budgeted cost of work performed
    double acwp = 0.0;  // actual cost of work performed
    double bac = 0.0;   // budget at completion: the whole baseline cost
    double eac = 0.0;   // estimate at completion: actual plus remaining cost

    double ScheduleVariance() const { return bcwp - bcws; }
    double CostVariance() const { return bcwp - acwp; }
    double CompletionVariance() const { return bac - eac; }
    // (BCWP - BCWS) / BCWS, or the difference itself when BCWS is not above 0.
    double ScheduleVariancePercent() const;
    // (BCWP - ACWP) / BCWP, or the difference itself when BCWP is not above 0.
    double CostVariancePercent() const;
    // BCWP / ACWP, 0 when ACWP is not above 0.
    double CostPerformanceIndex() const;
    // BCWP / BCWS, 0 when BCWS is not above 0.
    double SchedulePerformanceIndex() const;

    EarnedValue& operator+=(const EarnedValue& other);
};

EarnedValue EarnedValueOf(const Assignment& assignment, DateTime asOf);
// The sum over the task's resource assignments.
EarnedValue EarnedValueOfTask(const Task& task, DateTime asOf);
