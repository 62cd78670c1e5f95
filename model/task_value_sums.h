// The amounts of a task's assignments that the earned-value and labor fields show, and the
// list operations of its Resources fields: the resource layer, which holds the assignments
// and their distributions, registers these operations at start-up. Until it does, every entry is null and those fields have no value.
#pragma once

#include "calendar/date_time.h"
#include "model/task_address_table.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class DataRecord;
class Project;
class Task;
class TaskAssignment;

// Value kinds of the assignments' distributions.
inline constexpr int16_t kEffortValues = 1;
inline constexpr int16_t kBaselineValues = 2;
inline constexpr int16_t kWorkPerformedValues = 3;
inline constexpr int16_t kRemainingValues = 4;
inline constexpr int16_t kActualValues = 5;
inline constexpr int16_t kLaborEffortValues = 7;
inline constexpr int16_t kLaborActualValues = 11;

// One of the sums asked of TaskValueSums::sumEach: a value kind, as cost or as units, up to
// `until` (-1: the whole span).
struct TaskValueQuery {
    int16_t kind = 0;
    bool asCost = false;
    DateTime until = -1;
};

struct TaskValueSums {
    // The sum over the task's assignments of one value kind, as cost or as units (units of
    // work in working minutes), from the start up to `until` (-1: the whole span).
    double (*sum)(Task& task, int16_t kind, bool asCost, DateTime until) = nullptr;
    // Sets the task's Work Performed to a cost amount, with undo; false when it was refused.
    bool (*setWorkPerformed)(Task& task, double cost) = nullptr;
    // Removes the task's Work Performed, with undo.
    void (*clearWorkPerformed)(Task& task) = nullptr;
    // The list operations of the task's resource assignments, with undo: an assignment of the
    // resource the given record names (appended), the removal of one assignment, of all.
    void (*addAssignment)(Task& task, DataRecord* named) = nullptr;
    void (*removeAssignment)(Task& task, DataRecord* assignment) = nullptr;
    void (*clearAssignments)(Task& task) = nullptr;
    // The baseline typed into the task's Base Start and Base Fin, with undo: the baseline of
    // every resource assignment is emptied, the own assignment's baseline becomes the span
    // [start, finish] (start < 0: none), and the task's baseline dates follow the assignments.
    void (*setTypedBaseline)(Task& task, DateTime start, DateTime finish) = nullptr;
    // The sums of count queries into sums, each the one sum gives for it, made in one walk of
    // the task's assignments; while it is null each is asked of sum.
    void (*sumEach)(Task& task, const TaskValueQuery* queries, std::size_t count, double* sums) = nullptr;
};

// The amounts of one task that the labor and earned-value fields are made of.
struct EarnedAmounts {
    double laborEffort = 0.0;
    double laborActual = 0.0;
    double acwp = 0.0;
    double bcws = 0.0;
    double eac = 0.0;
    double bac = 0.0;
    double bcwp = 0.0;
    bool complete = true;  // every task counted is complete
};

// While one lives over a project, the labor and earned-value fields of a task of that project
// are made from one summing of its assignments instead of one for each field: the reading
// keeps the amounts of every task it summed (the project's totals, a summary's roll-ups and the
// task's own fields then share them). The remaining cost of each
// assignment of the project, which the task's sums and the assignment's own cost fields all
// take, is worked out once while it lives. Whoever holds it reads the project and changes
// nothing while it lives (the text export of every field of every record); the project knows
// it only while it lives, so no field read after it sees what it kept.
class EarnedValueReading {
public:
    // Over project; none (null) reads every field as without a reading.
    explicit EarnedValueReading(Project* project);
    ~EarnedValueReading();
    EarnedValueReading(const EarnedValueReading&) = delete;
    EarnedValueReading& operator=(const EarnedValueReading&) = delete;

    // The amounts of task: those kept for it, else what sum gives, then kept.
    const EarnedAmounts& AmountsOf(Task& task, EarnedAmounts (*sum)(Task&));
    // The remaining cost of an assignment of the project: kept since it was first asked, else
    // what cost gives, then kept.
    double RemainingCostOf(const TaskAssignment& assignment, double (*cost)(const TaskAssignment&));

private:
    Project* project_;
    EarnedValueReading* outer_;  // the project's reading before this one
    // The task read last and its amounts, found without a search (its fields are read one
    // after another).
    const Task* task_ = nullptr;
    const EarnedAmounts* amounts_ = nullptr;
    // The amounts kept, and each task's place among them (the amounts stay where they are
    // while more are kept: a summary's sum reads its children's).
    AddressTable<Task> placesOfAmounts_;
    std::deque<EarnedAmounts> amountsOfTasks_;
    AddressTable<TaskAssignment> placesOfCosts_;
    std::deque<double> remainingCosts_;
};

inline TaskValueSums& GetTaskValueSums()
{
    static TaskValueSums sums;
    return sums;
}
