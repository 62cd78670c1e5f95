// A run after edits of task data visits only the tasks whose dates the edits can change:
// forward from the edited tasks through the successors whose predecessors' dates moved,
// stopping where dates come out unchanged; and it leaves every task as a schedule from nothing
// does, run after run, on projects with two calendars, overtime, progress, Dependency and
// Required Dates, ALAP tasks, hammocks, delays and links of every type with lags and leads.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"
#include "model/kept_schedule.h"
#include "model/sparse_schedule.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace schedtest {
namespace {

class SparseRun : public SchedulerFixture {
protected:
    // The names of the tasks whose forward step the last run took; "(all)" when it went over
    // every task.
    std::vector<std::string> VisitedNames() const
    {
        std::vector<Task*> tasks;
        if (!TasksOfLastSparseRun(*project_, tasks))
            return {"(all)"};
        std::vector<std::string> names;
        for (const Task* t : tasks)
            names.push_back(t->taskName.Text());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct VisitCase {
    const char* edit;
    std::function<void(Task& a, Task& b)> apply;
    std::vector<std::string> visited;  // sorted
};

// A -> B -> C in a chain; P (three days) and A lead to Q, which P drives; Q -> R; Z1 -> Z2 apart.
// An edit of A moves B and C and reaches Q, whose dates stay: R is not visited, nor P, Z1, Z2.
// (The backward steps are not listed: they reach the predecessors of what moved.)
TEST_F(SparseRun, OnlyTheTasksAnEditCanMoveAreVisited)
{
    const VisitCase cases[] = {
        {"A's duration", [](Task& a, Task&) { a.SetDuration(2 * Day); }, {"A", "B", "C", "Q"}},
        {"B's delay", [](Task&, Task& b) { b.SetDelay(Day); }, {"B", "C"}},
        // A marked task's successors are visited once (its facts may have changed what they read).
        {"A's duration unchanged", [](Task& a, Task&) { a.SetDuration(Day); }, {"A", "B", "Q"}},
        {"B's Required Date", [](Task&, Task& b) { b.requiredDate = Jan(30, 17); }, {"B", "C"}},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.edit);
        TearDown();
        SetUp();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        Task* cTask = AddTask("C", Day);
        Task* p = AddTask("P", 3 * Day);
        Task* q = AddTask("Q", Day);
        Task* r = AddTask("R", Day);
        Task* z1 = AddTask("Z1", Day);
        Task* z2 = AddTask("Z2", Day);
        Connect(a, b);
        Connect(b, cTask);
        Connect(p, q);
        Connect(a, q);
        Connect(q, r);
        Connect(z1, z2);
        Schedule();
        Recalc();  // the first run after edits makes what the next ones keep
        manager().Suspend();
        c.apply(*a, *b);
        manager().Resume();
        (c.edit[0] == 'A' ? a : b)->MarkChanged();
        Recalc();
        EXPECT_EQ(VisitedNames(), c.visited);
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
    }
}

// A link or task edit after a run that kept what a sparse run keeps leaves the next run one
// that visits only what the edit can move: the relinked or moved tasks, their successors once,
// and the tasks their dates reach. On the network above: a link from A to Z2 reads the same
// finish as Z1's; one from C to Z2 moves Z2; one from Z1 to B moves Z1 in front of B in the
// list; A -> Q removed leaves Q driven by P; P -> Q removed moves Q and R and leaves P
// without successors (its late finish then comes from the project's end); Z1 deleted moves Z2.
TEST_F(SparseRun, AStructuralEditVisitsOnlyWhatItCanMove)
{
    const struct {
        const char* edit;
        std::function<void(Project&, std::map<std::string, Task*>&)> apply;
        std::vector<std::string> visited;  // sorted
    } cases[] = {
        {"A -> Z2 added",
         [](Project& p, std::map<std::string, Task*>& t) { ASSERT_EQ(p.AddLink(t["A"], t["Z2"], FinishToStart), 0); },
         {"Z2"}},
        {"Z1 -> B added",
         [](Project& p, std::map<std::string, Task*>& t) { ASSERT_EQ(p.AddLink(t["Z1"], t["B"], FinishToStart), 0); },
         {"B", "C", "Z1", "Z2"}},
        {"C -> Z2 added",
         [](Project& p, std::map<std::string, Task*>& t) { ASSERT_EQ(p.AddLink(t["C"], t["Z2"], FinishToStart), 0); },
         {"Z2"}},
        {"A -> Q removed",
         [](Project&, std::map<std::string, Task*>& t) { ASSERT_TRUE(RemoveLinkTo(*t["Q"], *t["A"])); },
         {"Q", "R"}},
        {"P -> Q removed",
         [](Project&, std::map<std::string, Task*>& t) { ASSERT_TRUE(RemoveLinkTo(*t["Q"], *t["P"])); },
         {"Q", "R"}},
        {"Z1 deleted", [](Project& p, std::map<std::string, Task*>& t) { p.DeleteTask(t["Z1"]); }, {"Z2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        TearDown();
        SetUp();
        std::map<std::string, Task*> t;
        for (const auto& [name, days] : std::vector<std::pair<std::string, int32_t>>{
                 {"A", 1}, {"B", 1}, {"C", 1}, {"P", 3}, {"Q", 1}, {"R", 1}, {"Z1", 1}, {"Z2", 1}})
            t[name] = AddTask(name.c_str(), days * Day);
        Connect(t["A"], t["B"]);
        Connect(t["B"], t["C"]);
        Connect(t["P"], t["Q"]);
        Connect(t["A"], t["Q"]);
        Connect(t["Q"], t["R"]);
        Connect(t["Z1"], t["Z2"]);
        Schedule();
        Recalc();  // the first run after edits makes what the next ones keep
        manager().Suspend();
        c.apply(*project_, t);
        manager().Resume();
        Recalc();
        EXPECT_EQ(VisitedNames(), c.visited);
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
    }
}

// Tasks added after the last one (as an import adds them, one a line) keep the next run one
// that visits only what can move: the new task and the edited one, not every task. A new task
// linked before the run is a change of the links: that run goes over every task. Every run
// leaves what a schedule from nothing leaves.
TEST_F(SparseRun, ATaskAddedAtTheEndWithoutLinksIsVisitedAlone)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* alap = AddTask("L", Day);
    alap->options |= TaskOption::Alap;
    Connect(a, b);
    Connect(a, alap);
    Schedule();
    Recalc();
    struct Case {
        const char* name;
        bool linked;
        std::vector<std::string> visited;  // sorted
    };
    const Case cases[] = {
        {"N1", false, {"B", "L", "N1"}},
        {"N2", false, {"B", "L", "N2"}},
        {"N3", true, {"(all)"}},
        {"N4", false, {"B", "L", "N3", "N4"}},  // N3 follows B
    };
    int32_t minutes = Day;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().Suspend();
        b->SetDuration(minutes += Day);
        manager().Resume();
        b->MarkChanged();
        Task* added = AddTask(c.name, 2 * Day);
        added->MarkChanged();
        if (c.linked)
            Connect(b, added);
        Recalc();
        EXPECT_EQ(VisitedNames(), c.visited);
        ASSERT_TRUE(MatchesScheduleFromNothing(*project_));
    }
}

// Edits of every kind of task data on random projects, two runs after edits between each
// comparison with a schedule from nothing (the second told the task its edit changed): every
// run is one that visits only what the edits can move (but where the CPM terminator's bound
// moves and the backward pass goes over every task), and each leaves what a schedule from
// nothing leaves.
TEST_F(SparseRun, RandomEditsGiveWhatAScheduleFromNothingGives)
{
    std::mt19937 random(91);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Calendar shifts("Shifts");
    MakeShifts(shifts);
    int sparse = 0;
    int runs = 0;
    for (int network = 0; network < 60; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        TearDown();
        SetUp();
        std::vector<Task*> tasks;
        const int n = pick(10, 40);
        for (int i = 0; i < n; ++i) {
            Task* t = AddTask(("T" + std::to_string(i)).c_str(), pick(0, 8) * 120);
            ShapeCase(*t, shifts, i, random);
            if (pick(0, 12) == 0)
                t->options |= TaskOption::Alap;
            if (pick(0, 9) == 0)
                t->delay = pick(1, 8) * 60;
            if (pick(0, 9) == 0)
                t->dependencyDate = Jan(int16_t(pick(5, 20)), int16_t(pick(8, 16)));
            if (pick(0, 11) == 0)
                t->requiredDate = Jan(int16_t(pick(12, 30)), 17);
            tasks.push_back(t);
        }
        for (int i = 0; i < 2 * n; ++i) {
            Task* from = tasks[size_t(pick(0, n - 1))];
            Task* to = tasks[size_t(pick(0, n - 1))];
            if (from == to || to->LinkFrom(*from) || project_->WouldLoop(from, to) == 2)
                continue;
            Connect(from, to, int16_t(pick(0, 2)), pick(-2, 4) * 120, pick(0, 3) == 0 ? &shifts : nullptr);
        }
        if (pick(0, 5) == 0) {
            manager().Suspend();
            tasks[size_t(pick(0, n - 1))]->SetHammock(true);
            manager().Resume();
        }
        SetCpmTerminator(pick(0, 1) == 0);
        Schedule();
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            for (int run = 0; run < 2; ++run) {
                Task* t = tasks[size_t(pick(0, n - 1))];
                manager().Suspend();
                switch (pick(0, 6)) {
                case 0:
                    t->SetDuration(pick(0, 10) * 120);
                    break;
                case 1:
                    if (t->actualStart < 0)
                        t->SetDelay(pick(0, 4) * 120);
                    break;
                case 2:
                    t->dependencyDate = pick(0, 2) == 0 ? DateTime(-1) : Jan(int16_t(pick(5, 20)), 8);
                    break;
                case 3:
                    t->requiredDate = pick(0, 2) == 0 ? DateTime(-1) : Jan(int16_t(pick(6, 30)), 17);
                    break;
                case 4:
                    if (!t->Is(TaskOption::Hammock))
                        t->options ^= TaskOption::Alap;
                    break;
                case 5:  // a successor that clears its predecessors' terminal marks, or not
                    t->SetHammock(!t->Is(TaskOption::Hammock));
                    break;
                default:
                    t->calendar = t->calendar ? nullptr : &shifts;
                    break;
                }
                manager().Resume();
                t->MarkChanged();
                // Every other run is told the one task changed, and reads no other's marks.
                if (run == 1) {
                    EXPECT_TRUE(RecalcNamedEdits(*project_, {t}));
                } else {
                    Recalc();
                }
                ++runs;
                std::vector<Task*> visited;
                sparse += TasksOfLastSparseRun(*project_, visited) ? 1 : 0;
                for (Task* each : tasks)
                    ASSERT_FALSE(each->ScheduleChangedMark());
            }
            ASSERT_TRUE(MatchesScheduleFromNothing(*project_));
        }
    }
    // Every run after edits of task data was one that visits only what they can move.
    EXPECT_EQ(sparse, runs);
}

// What a run stopped after a task must leave in it and in every task before it that is not an
// ALAP task (whose record holds its moved dates): what its forward step gives.
struct ForwardOutcome {
    DateTime schedStart, remainingStart, schedFinish, linkStart;
    uint8_t marks;
    bool operator==(const ForwardOutcome&) const = default;
};

ForwardOutcome ForwardOf(const Task& t)
{
    return {t.schedStart, t.remainingStart, t.schedFinish, t.linkStart,
            uint8_t(t.marks & (TaskMark::Complete | TaskMark::ZeroSpan))};
}

// One edit of a seeded sequence: the task, what changes and to what (kind 5 adds a task at the
// end, which is the edited task then), the task whose forward results are read after it (-1:
// the last), how the run owed is finished then (0: it is not), and whether the stopped run is
// told the task.
struct PlannedEdit {
    int task, kind, value, target, finish;
    bool named;
};

class StoppedRun : public SchedulerFixture {
protected:
    // The seed's random network (the fixture's project made again): chains of tasks on two
    // calendars with progress, ALAP tasks, delays, links of every type with lags; with
    // hammock, one task a hammock.
    std::vector<Task*> Build(unsigned seed, bool hammock)
    {
        TearDown();
        SetUp();
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        MakeShifts(shifts_);
        std::vector<Task*> tasks;
        const int n = pick(12, 40);
        for (int i = 0; i < n; ++i) {
            Task* t = AddTask(("T" + std::to_string(i)).c_str(), pick(0, 8) * 120);
            ShapeCase(*t, shifts_, i, random);
            if (pick(0, 8) == 0)
                t->options |= TaskOption::Alap;
            if (pick(0, 9) == 0)
                t->delay = pick(1, 8) * 60;
            tasks.push_back(t);
        }
        for (int i = 1; i < n; ++i) {
            // Mostly a chain, as an imported plan often is, with links across it.
            Connect(tasks[size_t(i - 1)], tasks[size_t(i)], int16_t(pick(0, 2)), pick(-1, 3) * 120);
            Task* from = tasks[size_t(pick(0, i - 1))];
            if (pick(0, 2) == 0 && !tasks[size_t(i)]->LinkFrom(*from))
                Connect(from, tasks[size_t(i)], FinishToStart, pick(0, 2) * 60, pick(0, 3) == 0 ? &shifts_ : nullptr);
        }
        if (hammock) {
            manager().Suspend();
            tasks[size_t(pick(1, n - 2))]->SetHammock(true);
            manager().Resume();
        }
        SetCpmTerminator(pick(0, 1) == 0);
        Schedule();
        Recalc();
        return tasks;
    }
    // The edit's task (a new one for kind 5, added to tasks).
    Task* Apply(const PlannedEdit& edit, std::vector<Task*>& tasks)
    {
        if (edit.kind == 5) {
            tasks.push_back(AddTask(("N" + std::to_string(tasks.size())).c_str(), edit.value * 120));
            tasks.back()->MarkChanged();
            return tasks.back();
        }
        Task* t = tasks[size_t(edit.task)];
        manager().Suspend();
        switch (edit.kind) {
        case 0:
            t->SetDuration(edit.value * 120);
            break;
        case 1:
            if (t->actualStart < 0)
                t->SetDelay(edit.value * 60);
            break;
        case 2:
            t->dependencyDate = edit.value == 0 ? DateTime(-1) : Jan(int16_t(4 + edit.value), 8);
            break;
        case 3:
            if (!t->Is(TaskOption::Hammock))
                t->options ^= TaskOption::Alap;
            break;
        default:
            t->calendar = t->calendar ? nullptr : &shifts_;
            break;
        }
        manager().Resume();
        t->MarkChanged();
        return t;
    }
    static int TargetOf(const PlannedEdit& edit, const std::vector<Task*>& tasks)
    {
        return edit.target < 0 ? int(tasks.size()) - 1 : std::min(edit.target, int(tasks.size()) - 1);
    }

    Calendar shifts_{"Shifts"};
};

// Seeded edits (some adding a task at the end), each followed by a run told of the one task it
// changed, or told nothing, and stopped after the task read next: that task and each one before
// it (ALAP tasks aside) get the forward results a whole run gives after the same edits; the runs
// owed, finished now and then by each kind of run and at the end by a run after edits, leave
// what the whole runs left and a schedule from nothing leaves.
TEST_F(StoppedRun, GivesTheForwardResultsOfAWholeRunAndFinishesAsOne)
{
    int stopped = 0;
    int runs = 0;
    for (unsigned network = 0; network < 40; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        const unsigned seed = 500 + network;
        const bool hammock = network % 5 == 4;
        std::mt19937 planner(seed * 7);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(planner); };
        const int n = int(Build(seed, hammock).size());
        std::vector<PlannedEdit> plan;
        for (int k = 0; k < 24; ++k) {
            const int task = pick(0, n - 1);
            const int finish = pick(0, 9) < 7 ? 0 : pick(1, 3);
            const int kind = pick(0, 5);
            plan.push_back({task, kind, pick(0, 8), kind == 5 || pick(0, 6) == 0 ? -1 : task + pick(0, 3), finish,
                            pick(0, 1) == 0});
        }

        // Whole runs after each edit.
        std::vector<Task*> tasks = Build(seed, hammock);
        std::vector<std::vector<ForwardOutcome>> expected;
        for (const PlannedEdit& edit : plan) {
            Task* edited = Apply(edit, tasks);
            ASSERT_TRUE(RecalcNamedEdits(*project_, {edited}));
            expected.emplace_back();
            for (const Task* t : tasks)
                expected.back().push_back(ForwardOf(*t));
        }
        const std::vector<TaskOutcome> whole = OutcomesOf(tasks);

        // The same edits, each run stopped after the task read.
        tasks = Build(seed, hammock);
        for (std::size_t k = 0; k < plan.size(); ++k) {
            SCOPED_TRACE("edit " + std::to_string(k));
            const PlannedEdit& edit = plan[k];
            Task* edited = Apply(edit, tasks);
            const int target = TargetOf(edit, tasks);
            if (edit.named)
                ASSERT_TRUE(RecalcNamedEditsThrough(*project_, {edited}, *tasks[size_t(target)]));
            else
                ASSERT_TRUE(RecalcIfNeededThrough(*project_, *tasks[size_t(target)]));
            ++runs;
            stopped += project_->NeedsSchedule() ? 1 : 0;
            for (int j = 0; j <= target; ++j) {
                if (!tasks[size_t(j)]->Is(TaskOption::Alap)) {
                    ASSERT_EQ(ForwardOf(*tasks[size_t(j)]), expected[k][size_t(j)]) << "T" << j;
                }
            }
            if (edit.finish == 0)
                continue;
            SCOPED_TRACE("finished by run " + std::to_string(edit.finish));
            if (edit.finish == 1)
                Recalc();
            else if (edit.finish == 2)
                Schedule();
            else
                (void)RecalcNamedEdits(*project_, {});  // (false when the run was not stopped)
            EXPECT_FALSE(project_->NeedsSchedule());
            ASSERT_TRUE(MatchesScheduleFromNothing(*project_));
        }
        (void)RecalcNamedEdits(*project_, {});
        EXPECT_EQ(OutcomesOf(tasks), whole);
        ASSERT_TRUE(MatchesScheduleFromNothing(*project_));
    }
    // Most runs stopped (not those over a network with a hammock, nor after an ALAP task).
    EXPECT_GT(stopped, runs / 2);
}

// A run over a network with a hammock never stops: the hammock's span comes from other records.
TEST_F(StoppedRun, ANetworkWithAHammockIsRunWhole)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* h = AddTask("H", Day);
    Task* c = AddTask("C", Day);
    Connect(a, b);
    Connect(b, c);
    Connect(a, h);
    manager().Suspend();
    h->SetHammock(true);
    manager().Resume();
    Schedule();
    Recalc();
    manager().Suspend();
    a->SetDuration(2 * Day);
    manager().Resume();
    a->MarkChanged();
    ASSERT_TRUE(RecalcNamedEditsThrough(*project_, {a}, *b));
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
}

// A run stopped after a task whose span it changed (a task edited to no length and back) leaves
// the task's kind as it found it: the next edit of the same task is run as far as the task again
// and stops there, with the dates a whole run gives.
TEST_F(StoppedRun, ARunThroughTheTaskTheLastOneStoppedAfterStopsToo)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", 2 * Day);
    Task* c = AddTask("C", Day);
    Connect(a, b);
    Connect(b, c);
    Schedule();
    Recalc();
    const auto edit = [&](int32_t duration) {
        manager().Suspend();
        b->SetDuration(duration);
        manager().Resume();
        b->MarkChanged();
        ASSERT_TRUE(RecalcNamedEditsThrough(*project_, {b}, *b));
        EXPECT_TRUE(project_->NeedsSchedule()) << "stopped after B, the rest owed";
    };
    edit(0);
    EXPECT_EQ(b->schedFinish, b->schedStart);
    edit(Day);
    const ForwardOutcome stopped = ForwardOf(*b);
    (void)RecalcNamedEdits(*project_, {});
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_EQ(ForwardOf(*b), stopped);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
    EXPECT_GT(c->schedStart, b->schedStart);
}

// The trees of the project's totals answer the extreme of their values after any changes, for
// every count of tasks (not only powers of two).
TEST(ExtremeTreeTest, AnswersTheExtremeAfterEachChangeForEveryCount)
{
    std::mt19937 random(7);
    for (int count = 1; count <= 19; ++count) {
        SCOPED_TRACE("count " + std::to_string(count));
        std::vector<DateTime> values(static_cast<size_t>(count));
        for (DateTime& v : values)
            v = DateTime(random() % 1000) - 500;
        ExtremeTree<true> latest;
        ExtremeTree<false> earliest;
        latest.Assign(values);
        earliest.Assign(values);
        for (int change = 0; change < 60; ++change) {
            ASSERT_EQ(latest.Extreme(), *std::max_element(values.begin(), values.end()));
            ASSERT_EQ(earliest.Extreme(), *std::min_element(values.begin(), values.end()));
            const int32_t at = int32_t(random() % uint32_t(count));
            values[size_t(at)] = DateTime(random() % 1000) - 500;
            latest.Set(at, values[size_t(at)]);
            earliest.Set(at, values[size_t(at)]);
        }
    }
}

#ifndef NDEBUG
// Checked builds stop a run told of some changed tasks that meets another one changed.
TEST_F(SparseRun, ARunToldOfTheChangedTasksStopsAtOneItWasNotTold)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Schedule();
    Recalc();
    manager().Suspend();
    a->SetDuration(2 * Day);
    b->SetDuration(2 * Day);
    manager().Resume();
    a->MarkChanged();
    b->MarkChanged();
    EXPECT_DEATH((void)RecalcNamedEdits(*project_, {a}), "changed but not named");
}
#endif

}  // namespace
}  // namespace schedtest
