// What a schedule run leaves in each task, for comparing two runs field by field, and the
// forgetting of everything a project's runs saved and kept, so that the next run recomputes
// every task from nothing.
#pragma once

#include "core/undo_manager.h"
#include "model/kept_schedule.h"
#include "model/project.h"
#include "model/scheduler.h"
#include "model/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace schedtest {

struct TaskOutcome {
    DateTime schedStart, remainingStart, schedFinish, linkStart, freeStart, freeFinish, lateStart, lateFinish;
    uint8_t options, marks;
    bool operator==(const TaskOutcome&) const = default;
};

inline TaskOutcome OutcomeOf(const Task& t)
{
    const uint8_t optionBits = TaskOption::Alap | TaskOption::Terminal | TaskOption::Critical;
    const uint8_t markBits = TaskMark::Complete | TaskMark::ZeroSpan;
    return {t.schedStart,
            t.remainingStart,
            t.schedFinish,
            t.linkStart,
            t.freeStart,
            t.freeFinish,
            t.lateStart,
            t.lateFinish,
            uint8_t(t.options & optionBits),
            uint8_t(t.marks & markBits)};
}

inline std::vector<TaskOutcome> OutcomesOf(const std::vector<Task*>& tasks)
{
    std::vector<TaskOutcome> outcomes;
    for (const Task* t : tasks)
        outcomes.push_back(OutcomeOf(*t));
    return outcomes;
}

inline std::string Describe(const TaskOutcome& r)
{
    std::ostringstream out;
    out << "ES " << r.schedStart << " RS " << r.remainingStart << " EF " << r.schedFinish << " link " << r.linkStart
        << " FS " << r.freeStart << " FF " << r.freeFinish << " LS " << r.lateStart << " LF " << r.lateFinish
        << " options " << int(r.options) << " marks " << int(r.marks);
    return out.str();
}

// The first task whose outcomes differ, described, or success.
inline ::testing::AssertionResult SameOutcomes(const std::vector<TaskOutcome>& incremental,
                                               const std::vector<TaskOutcome>& scratch)
{
    if (incremental.size() != scratch.size())
        return ::testing::AssertionFailure() << incremental.size() << " tasks against " << scratch.size();
    for (size_t i = 0; i < incremental.size(); ++i) {
        if (!(incremental[i] == scratch[i]))
            return ::testing::AssertionFailure() << "task " << i << "\n incremental " << Describe(incremental[i])
                                                 << "\n scratch     " << Describe(scratch[i]);
    }
    return ::testing::AssertionSuccess();
}

// Drops the kept network and every saved result, link start and mark a run could reuse, and
// asks for a full recalculation.
inline void ForgetSchedule(Project& project, const std::vector<Task*>& tasks)
{
    project.keptSchedule.reset();
    for (Task* t : tasks) {
        for (int32_t& saved : t->schedulerResults)
            saved = -12345;
        t->linkStart = -12345;
        t->state |= TaskState::ScheduleChanged;
    }
    project.scheduleFlags |= Project::kNeedsFullRecalculation;
}

// The tasks of the project's number list, in its order.
inline std::vector<Task*> ListedTasks(const Project& project)
{
    std::vector<Task*> tasks;
    for (NumberListNode* node = project.firstNumber; node; node = node->next)
        tasks.push_back(node->task);
    return tasks;
}

// After a run: no task may be left marked, and every task's outcome and the project's finish
// must be what a schedule from nothing gives. The project is then scheduled so.
inline ::testing::AssertionResult MatchesScheduleFromNothing(Project& project)
{
    const std::vector<Task*> tasks = ListedTasks(project);
    const std::vector<TaskOutcome> incremental = OutcomesOf(tasks);
    for (const Task* t : tasks) {
        if (t->ScheduleChangedMark())
            return ::testing::AssertionFailure() << t->taskName.Text() << " still marked after the run";
    }
    const DateTime finish = project.finishDate;
    ForgetSchedule(project, tasks);
    project.scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(project);
    if (finish != project.finishDate)
        return ::testing::AssertionFailure() << "project finish " << finish << " against " << project.finishDate;
    return SameOutcomes(incremental, OutcomesOf(tasks));
}

// The run the views ask for after edits.
inline void RecalcAfterEdits(Project& project)
{
    project.scheduleFlags |= Project::kNeedsSchedule;
    EXPECT_TRUE(RecalcIfNeeded(project));
}

// One edit in its own undo group, then the views' run; then Undo and Redo, each followed by a
// run; every run must give what a schedule from nothing gives. When moves is true the edit
// must change the schedule and leave the project asking for a run, and so must its Undo and
// Redo; with undoRestores also, Undo must bring the first schedule back.
inline void CheckEditUndoRedo(Project& project, UndoManager& manager, const std::function<void()>& edit, bool moves,
                              bool undoRestores)
{
    const std::vector<TaskOutcome> before = OutcomesOf(ListedTasks(project));
    ASSERT_TRUE(manager.OpenGroup("Edit", 0));
    edit();
    if (::testing::Test::HasFatalFailure())
        return;
    const auto runAndCompare = [&](const char* after) {
        SCOPED_TRACE(after);
        if (moves) {
            EXPECT_TRUE(project.scheduleFlags & Project::kNeedsSchedule) << "the project was left unmarked";
        }
        RecalcAfterEdits(project);
        ASSERT_TRUE(MatchesScheduleFromNothing(project));
    };
    runAndCompare("after the edit");
    if (moves) {
        EXPECT_NE(OutcomesOf(ListedTasks(project)), before) << "the edit changed nothing the scheduler shows";
    }
    manager.Undo();
    runAndCompare("after Undo");
    if (moves && undoRestores) {
        EXPECT_EQ(OutcomesOf(ListedTasks(project)), before) << "Undo did not bring the schedule back";
    }
    manager.Redo();
    runAndCompare("after Redo");
}

// What a round of a seeded edit sequence compared.
struct EditRoundCount {
    int compared = 0;  // runs compared with a schedule from nothing
    int moved = 0;     // rounds whose edits changed the schedule
};

// One round of a seeded edit sequence: one to three edits, each in its own undo group and now
// and then undone, or undone and redone, at once; then the run; then, now and then, Undo of
// the last edit and another run. Every run must give what a schedule from nothing gives.
inline void EditRound(Project& project, UndoManager& manager, std::mt19937& random, const std::function<void()>& edit,
                      const std::function<void()>& run, EditRoundCount& count)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<TaskOutcome> before = OutcomesOf(ListedTasks(project));
    for (int i = pick(1, 3); i > 0; --i) {
        ASSERT_TRUE(manager.OpenGroup("Edit", 0));
        edit();
        if (::testing::Test::HasFatalFailure())
            return;
        const int walk = pick(0, 7);
        if (walk == 0) {
            manager.Undo();
        } else if (walk == 1) {
            manager.Undo();
            manager.Redo();
        }
    }
    run();
    if (OutcomesOf(ListedTasks(project)) != before)
        ++count.moved;
    ASSERT_TRUE(MatchesScheduleFromNothing(project));
    ++count.compared;
    if (pick(0, 3) == 0) {
        manager.Undo();
        run();
        ASSERT_TRUE(MatchesScheduleFromNothing(project)) << "after Undo of a scheduled edit";
        ++count.compared;
    }
}

}  // namespace schedtest
