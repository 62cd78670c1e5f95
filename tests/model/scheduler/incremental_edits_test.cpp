// Runs after edits of every kind a planner makes, recorded for undo and undone and redone,
// must give what a schedule made from nothing gives: the network the scheduler keeps between
// runs and the tasks it passes over never change a result.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"
#include "model/undo_store.h"

#include <array>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace schedtest {
namespace {

class IncrementalEdits : public SchedulerFixture {
protected:
    static int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    std::vector<Task*> Listed() const { return ListedTasks(*project_); }

    // Now and then the last edits undone, or undone and done again: one draw from 0 to last,
    // 0 undoes, 1 undoes and redoes, the rest leave the edits.
    void MaybeUndoAndRedo(std::mt19937& random, int last)
    {
        switch (Pick(random, 0, last)) {
        case 0:
            manager().Undo();
            break;
        case 1:
            manager().Undo();
            manager().Redo();
            break;
        default:
            break;
        }
    }

    // What a run on a network followed in place leaves: a kept schedule and no task marked.
    // A run that followed edits (its count past the planted one) counts in followed.
    void CheckFollowedRun(uint32_t planted, int& followed)
    {
        ASSERT_TRUE(project_->keptSchedule);
        if (project_->keptSchedule->editsFollowed > planted)
            ++followed;
        for (Task* t : Listed())
            ASSERT_FALSE(t->ScheduleChangedMark());
    }
    // The results against a schedule from nothing, which makes the network again; the count
    // is planted again so that the next runs show whether they followed their edits.
    void CompareFromNothing(uint32_t planted, int& compared)
    {
        ASSERT_TRUE(AsFromNothing());
        ++compared;
        project_->keptSchedule->editsFollowed = planted;
    }

    Task* AnyTask(std::mt19937& random) const
    {
        const std::vector<Task*> tasks = Listed();
        return tasks.empty() ? nullptr : tasks[size_t(Pick(random, 0, int(tasks.size()) - 1))];
    }

    void Build(std::mt19937& random)
    {
        const int n = Pick(random, 8, 40);
        for (int i = 0; i < n; ++i) {
            Task* task = AddTask("T", Pick(random, 0, 8) * 120);
            if (Pick(random, 0, 14) == 0)
                task->options |= TaskOption::Alap;
            if (Pick(random, 0, 9) == 0)
                task->delay = Pick(random, 1, 8) * 60;
        }
        for (int i = 0; i < n * 2; ++i)
            AddRandomLink(random, false);
        SetCpmTerminator(Pick(random, 0, 1) == 0);
    }

    // A link between two random tasks; with undo recorded when recorded is true.
    void AddRandomLink(std::mt19937& random, bool recorded)
    {
        Task* p = AnyTask(random);
        Task* s = AnyTask(random);
        if (!p || !s || p == s || s->LinkFrom(*p) || project_->WouldLoop(p, s) == 2)
            return;
        if (!recorded)
            manager().Suspend();
        const int16_t result = project_->AddLink(p, s, int16_t(Pick(random, 0, 2)));
        if (!recorded)
            manager().Resume();
        ASSERT_EQ(result, 0);
        Link* link = s->LinkFrom(*p);
        const int32_t lag = Pick(random, -3, 5) * 120;
        if (link && lag != 0) {
            if (recorded)
                StoreWithUndo(link->lag, lag);
            else
                link->lag = lag;
            link->MarkChanged();
        }
    }

    // One edit in its own undo group; some kinds are undone or redone at once.
    void Edit(std::mt19937& random)
    {
        ASSERT_TRUE(manager().OpenGroup("Edit", 0));
        Task* task = AnyTask(random);
        if (!task)
            return;
        switch (Pick(random, 0, 11)) {
        case 0:  // a duration, as the field marks it
            task->SetDuration(Pick(random, 0, 10) * 120);
            task->MarkChanged();
            break;
        case 1:
            AddRandomLink(random, true);
            break;
        case 2: {  // a lag typed in the link's field
            if (Link* link = task->FirstPredecessor()) {
                const std::string text = std::to_string(Pick(random, -2, 4)) + "d";
                // A lag the link refuses leaves it as it was: the walk goes on either way.
                (void)link->SetFieldText(3, text.c_str(), FieldTextMode::Silent);
            }
            break;
        }
        case 3: {  // a relation typed
            if (Link* link = task->FirstPredecessor())
                (void)link->SetFieldText(2, Pick(random, 0, 1) ? "SS" : "FF", FieldTextMode::Silent);  // as above
            break;
        }
        case 4:  // a link removed
            if (Link* link = task->FirstPredecessor())
                RemoveLink(*task, link);
            break;
        case 5:  // a task deleted with its links
            project_->DeleteTask(task);
            break;
        case 6:  // a required date
            StoreWithUndo(task->requiredDate,
                          Pick(random, 0, 2) == 0 ? DateTime(-1) : Jan(int16_t(Pick(random, 6, 30)), 17));
            task->MarkChanged();
            break;
        case 7:  // a dependency date
            StoreWithUndo(task->dependencyDate,
                          Pick(random, 0, 2) == 0 ? DateTime(-1) : Jan(int16_t(Pick(random, 5, 20)), 8));
            task->MarkChanged();
            break;
        case 8:  // ALAP on or off
            StoreWithUndo(task->options, uint8_t(task->options ^ TaskOption::Alap));
            task->MarkChanged();
            break;
        case 9:  // a delay
            if (task->actualStart < 0)
                task->SetDelay(Pick(random, 0, 4) * 120);
            break;
        case 10:  // a new task at the end
            AddTask("N", Pick(random, 1, 6) * 120);
            break;
        default:  // the switch of the project's end
            SetCpmTerminator(!UsesCpmTerminator(*project_));
            project_->scheduleFlags |= Project::kNeedsSchedule;
            break;
        }
        MaybeUndoAndRedo(random, 5);
    }

    // Every listed task's outcome from a network made again and every task recomputed.
    std::vector<TaskOutcome> FromNothing()
    {
        ForgetSchedule(*project_, Listed());
        Schedule();
        return OutcomesOf(Listed());
    }

    // A -> B -> C (a day, two days, a day), scheduled.
    std::array<Task*, 3> ScheduledChain()
    {
        const std::array<Task*, 3> chain{AddTask("A", Day), AddTask("B", 2 * Day), AddTask("C", Day)};
        Connect(chain[0], chain[1]);
        Connect(chain[1], chain[2]);
        Schedule();
        return chain;
    }

    // A project of its own with a random network.
    void NewNetwork(std::mt19937& random)
    {
        TearDown();
        SetUp();
        Build(random);
    }

    // Whether the last run left every task and the project's dates as a schedule from nothing
    // leaves them (which it then is).
    ::testing::AssertionResult AsFromNothing()
    {
        const std::vector<TaskOutcome> incremental = OutcomesOf(Listed());
        const DateTime dates[] = {project_->startDate, project_->finishDate, project_->earliestLateStart,
                                  project_->latestLateFinish};
        if (::testing::AssertionResult same = SameOutcomes(incremental, FromNothing()); !same)
            return same;
        const DateTime again[] = {project_->startDate, project_->finishDate, project_->earliestLateStart,
                                  project_->latestLateFinish};
        for (size_t i = 0; i < std::size(dates); ++i) {
            if (dates[i] != again[i])
                return ::testing::AssertionFailure()
                       << "project date " << i << ": " << dates[i] << " against " << again[i];
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(IncrementalEdits, EditsUndoAndRedoMatchAScheduleFromNothing)
{
    std::mt19937 random(20261221);
    int compared = 0;
    int passedOver = 0;
    for (int network = 0; network < 120; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        NewNetwork(random);
        Schedule();
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const int edits = Pick(random, 1, 3);
            for (int e = 0; e < edits; ++e)
                Edit(random);
            // A planted value shows whether the run read a task's record at all.
            std::vector<Task*> tasks = Listed();
            if (tasks.empty())
                break;
            Task* probe = tasks[size_t(Pick(random, 0, int(tasks.size()) - 1))];
            const DateTime plantedFrom = probe->freeStart;
            probe->freeStart = -777;
            Recalc();
            if (probe->freeStart == -777) {
                ++passedOver;
                probe->freeStart = plantedFrom;
            }
            for (Task* t : Listed())
                ASSERT_FALSE(t->ScheduleChangedMark());
            ASSERT_TRUE(AsFromNothing());
            ++compared;
        }
    }
    EXPECT_GT(compared, 600);
    // The runs did pass over unchanged tasks (else the comparison shows nothing of them).
    EXPECT_GT(passedOver, compared / 10);
}

// Edits of the number list and the links, several between runs and runs one after another on
// the network kept and followed in place, give what a schedule made from nothing gives.
class StructuralEdits : public IncrementalEdits {
protected:
    // One edit of the list or the links (now and then a duration, or an undo).
    void StructuralEdit(std::mt19937& random)
    {
        ASSERT_TRUE(manager().OpenGroup("Edit", 0));
        Task* task = AnyTask(random);
        if (!task)
            return;
        switch (Pick(random, 0, 10)) {
        case 0:
        case 1:  // a link between two tasks, which may move tasks within the number list
            AddRandomLink(random, Pick(random, 0, 1) == 0);
            break;
        case 2:  // a link removed
            if (Link* link = task->FirstPredecessor())
                RemoveLink(*task, link);
            break;
        case 3:  // a relation typed
            if (Link* link = task->FirstPredecessor())
                (void)link->SetFieldText(2, Pick(random, 0, 1) ? "SS" : "FF", FieldTextMode::Silent);
            break;
        case 4: {  // a link's predecessor typed (refused when it would close a loop)
            Task* other = AnyTask(random);
            if (Link* link = task->FirstPredecessor(); link && other) {
                const std::string number = std::to_string(other->taskNumber);
                (void)link->SetFieldText(0, number.c_str(), FieldTextMode::Silent);
            }
            break;
        }
        case 5:  // a task appended, linked after another
            if (Task* before = AnyTask(random)) {
                Task* added = AddTask("N", Pick(random, 1, 6) * 120);
                manager().Suspend();
                EXPECT_EQ(project_->AddLink(before, added, int16_t(Pick(random, 0, 2))), 0);
                manager().Resume();
            }
            break;
        case 6:  // a task inserted in the sheet (the project is scheduled at once)
            project_->InsertTaskAfter(task, new Task(project_));
            break;
        case 7:
        case 8:  // a task deleted with its links and the links to it
            project_->DeleteTask(task);
            break;
        case 9:  // every link of a task cleared
            ClearLinks(*task, true);
            break;
        default:  // a duration
            task->SetDuration(Pick(random, 0, 10) * 120);
            task->MarkChanged();
            break;
        }
        if (Pick(random, 0, 11) == 0)
            manager().Undo();
    }
};

TEST_F(StructuralEdits, EditsInSequenceMatchAScheduleFromNothing)
{
    std::mt19937 random(20261227);
    int compared = 0;
    int followed = 0;
    for (int network = 0; network < 150; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        NewNetwork(random);
        SetHonorReqDates(Pick(random, 0, 5) == 0);
        if (Pick(random, 0, 3) == 0) {
            // Some required dates, for the run before the normal one.
            for (Task* t : Listed()) {
                if (Pick(random, 0, 5) == 0)
                    t->requiredDate = Jan(int16_t(Pick(random, 6, 30)), 17);
            }
        }
        Schedule();
        constexpr uint32_t kPlanted = 1000;
        project_->keptSchedule->editsFollowed = kPlanted;
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const int edits = Pick(random, 1, 5);
            for (int e = 0; e < edits; ++e)
                StructuralEdit(random);
            if (Pick(random, 0, 4) == 0)
                Schedule();
            else
                Recalc();
            if (Listed().empty())
                break;
            ASSERT_NO_FATAL_FAILURE(CheckFollowedRun(kPlanted, followed));
            // Now and then (and at the end) against a schedule from nothing, which makes the
            // network again; the other rounds go on with the network followed in place.
            if (round < 7 && Pick(random, 0, 2) != 0)
                continue;
            ASSERT_NO_FATAL_FAILURE(CompareFromNothing(kPlanted, compared));
        }
    }
    EXPECT_GT(compared, 300);
    // Most runs followed the edits in place (else the comparison shows nothing of it).
    EXPECT_GT(followed, compared);
}

// The kinds of structural edit a mix draws from, each with its weight.
enum EditKind {
    LinkAdded,  // may move tasks within the number list
    LinkRemoved,
    RelationTyped,     // a link retyped
    PredecessorTyped,  // a link repointed (refused when it would close a loop)
    TaskAppended,      // at the end of the list, linked after another
    TaskInserted,      // in the sheet, after a task
    TaskDeleted,       // with its links and the links to it
    LinksCleared,      // every link of a task
    TaskMoved,         // a later task linked before an earlier one: the list moves it
    DurationTyped,     // no structural change, for the tasks passed over
    kEditKinds
};

struct EditMix {
    const char* name;
    uint32_t seed;
    int networks;
    int fewestTasks;
    int mostTasks;
    std::array<int, kEditKinds> weights;
    // Between runs, now and then an undo, or an undo and a redo of the last edit.
    bool undoAndRedo;
    // Before each round, a duration edit and the run after it: what that run keeps of the
    // network for the tasks an edit can move is then followed in place by the round's run.
    bool sparseBefore = false;
    // Some runs must leave holes in the network: a deleted task's node left in place.
    bool leavesHoles = false;
};

class StructuralEditMixes : public IncrementalEdits {
protected:
    void BuildSized(std::mt19937& random, int fewest, int most)
    {
        TearDown();
        SetUp();
        const int n = Pick(random, fewest, most);
        for (int i = 0; i < n; ++i)
            AddTask("T", Pick(random, 0, 8) * 120);
        for (int i = 0; i < n * 2; ++i)
            AddRandomLink(random, false);
        SetCpmTerminator(Pick(random, 0, 1) == 0);
    }

    // A task standing after task in the number list, linked before it: the list moves it
    // (and its predecessors that stand after task) in front of task.
    void MoveBefore(std::mt19937& random, Task* task)
    {
        std::vector<Task*> later;
        for (NumberListNode* node = task->numberLink.next; node; node = node->next)
            later.push_back(node->task);
        if (later.empty())
            return;
        Task* moved = later[size_t(Pick(random, 0, int(later.size()) - 1))];
        if (task->LinkFrom(*moved) || project_->WouldLoop(moved, task) == 2)
            return;
        EXPECT_EQ(project_->AddLink(moved, task, int16_t(Pick(random, 0, 2))), 0);
    }

    void MixedEdit(std::mt19937& random, const EditMix& mix)
    {
        ASSERT_TRUE(manager().OpenGroup("Edit", 0));
        Task* task = AnyTask(random);
        if (!task)
            return;
        int total = 0;
        for (const int weight : mix.weights)
            total += weight;
        int drawn = Pick(random, 0, total - 1);
        int kind = 0;
        while (drawn >= mix.weights[size_t(kind)])
            drawn -= mix.weights[size_t(kind++)];
        switch (EditKind(kind)) {
        case LinkAdded:
            AddRandomLink(random, Pick(random, 0, 1) == 0);
            break;
        case LinkRemoved:
            if (Link* link = task->FirstPredecessor())
                RemoveLink(*task, link);
            break;
        case RelationTyped:
            if (Link* link = task->FirstPredecessor())
                (void)link->SetFieldText(2, Pick(random, 0, 1) ? "SS" : "FF", FieldTextMode::Silent);
            break;
        case PredecessorTyped:
            if (Link* link = task->FirstPredecessor()) {
                const std::string number = std::to_string(AnyTask(random)->taskNumber);
                (void)link->SetFieldText(0, number.c_str(), FieldTextMode::Silent);
            }
            break;
        case TaskAppended: {
            Task* added = AddTask("N", Pick(random, 1, 6) * 120);
            EXPECT_EQ(project_->AddLink(task, added, int16_t(Pick(random, 0, 2))), 0);
            break;
        }
        case TaskInserted:
            project_->InsertTaskAfter(task, new Task(project_));
            break;
        case TaskDeleted:
            project_->DeleteTask(task);
            break;
        case LinksCleared:
            ClearLinks(*task, true);
            break;
        case TaskMoved:
            MoveBefore(random, task);
            break;
        case DurationTyped:
        case kEditKinds:
            task->SetDuration(Pick(random, 0, 10) * 120);
            task->MarkChanged();
            break;
        }
    }

    void RunMix(const EditMix& mix)
    {
        std::mt19937 random(mix.seed);
        int compared = 0;
        int followed = 0;
        int runs = 0;
        int sparseAfterEdits = 0;  // runs after structural edits that visited only some tasks
        int withHoles = 0;         // runs that left a deleted task's node in place
        std::vector<Task*> visited;
        for (int network = 0; network < mix.networks; ++network) {
            SCOPED_TRACE("network " + std::to_string(network));
            BuildSized(random, mix.fewestTasks, mix.mostTasks);
            Schedule();
            constexpr uint32_t kPlanted = 1000;
            project_->keptSchedule->editsFollowed = kPlanted;
            for (int round = 0; round < 10; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                if (mix.sparseBefore) {
                    if (Task* task = AnyTask(random)) {
                        task->SetDuration(Pick(random, 0, 10) * 120);
                        task->MarkChanged();
                        Recalc();
                    }
                }
                const uint32_t followedBefore = project_->keptSchedule ? project_->keptSchedule->editsFollowed : 0;
                const int edits = Pick(random, 1, 6);
                for (int e = 0; e < edits; ++e)
                    MixedEdit(random, mix);
                if (mix.undoAndRedo)
                    MaybeUndoAndRedo(random, 7);
                Recalc();
                ++runs;
                if (Listed().empty())
                    break;
                if (project_->keptSchedule && project_->keptSchedule->editsFollowed > followedBefore &&
                    TasksOfLastSparseRun(*project_, visited))
                    ++sparseAfterEdits;
                if (project_->keptSchedule && project_->keptSchedule->network.HoleCount() > 0)
                    ++withHoles;
                ASSERT_NO_FATAL_FAILURE(CheckFollowedRun(kPlanted, followed));
                // Several runs on the network followed in place between comparisons (each
                // makes the network again).
                if (round < 9 && Pick(random, 0, 2) != 0)
                    continue;
                ASSERT_NO_FATAL_FAILURE(CompareFromNothing(kPlanted, compared));
            }
        }
        EXPECT_GE(compared, mix.networks);
        // Most runs followed the edits in place (else the comparison shows nothing of it).
        EXPECT_GT(followed, runs / 3);
        // And with the sparse tables made before the edits, most runs after them visited only
        // the tasks the edits could move.
        if (mix.sparseBefore) {
            EXPECT_GT(sparseAfterEdits, runs / 3);
        }
        if (mix.leavesHoles) {
            EXPECT_GT(withHoles, 0);
        }
    }
};

TEST_F(StructuralEditMixes, EditsInSequenceMatchAScheduleFromNothing)
{
    //                                                        added removed retyped repointed
    //                                                        appended inserted deleted cleared
    //                                                        moved duration
    const EditMix mixes[] = {
        {"links only", 20261228, 40, 10, 40, {4, 3, 2, 2, 0, 0, 0, 1, 0, 0}, false},
        {"tasks only", 20261229, 40, 10, 40, {0, 0, 0, 0, 3, 3, 3, 0, 3, 1}, false},
        {"moves and deletions", 20261230, 40, 10, 40, {1, 0, 0, 0, 0, 0, 3, 0, 4, 1}, false},
        {"every kind", 20261231, 40, 10, 40, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, false},
        {"every kind, undone and redone", 20270101, 40, 10, 40, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, true},
        // Larger networks: an edit in the middle leaves long runs of nodes before and after
        // the nodes it changes.
        {"every kind, larger networks", 20270102, 8, 150, 300, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, false},
        {"moves and deletions, larger networks", 20270103, 8, 150, 300, {1, 0, 0, 0, 1, 1, 3, 0, 4, 0}, true},
        // The runs after the edits follow what a run after a duration edit keeps in place.
        {"links only, after a duration edit", 20270104, 40, 10, 40, {4, 3, 2, 2, 0, 0, 0, 1, 0, 0}, false, true},
        {"tasks only, after a duration edit", 20270105, 40, 10, 40, {0, 0, 0, 0, 3, 3, 3, 0, 3, 1}, false, true},
        {"every kind, after a duration edit", 20270106, 40, 10, 40, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, false, true},
        {"every kind, undone, after a duration edit", 20270107, 40, 10, 40, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, true, true},
        {"larger, after a duration edit", 20270108, 8, 150, 300, {2, 2, 1, 1, 1, 1, 2, 1, 2, 1}, false, true},
        // Deletions leave holes that later moves, deletions and appends cross, run after run
        // (moves and deletions; the same on larger networks; deletions and appends).
        {"holes: moves, deletions", 20270109, 40, 10, 40, {1, 0, 0, 0, 1, 1, 3, 0, 4, 1}, false, true, true},
        {"holes: larger", 20270110, 8, 150, 300, {1, 0, 0, 0, 1, 1, 3, 0, 4, 0}, false, true, true},
        {"holes: deletions, appends", 20270111, 40, 10, 40, {1, 1, 0, 0, 3, 0, 4, 1, 0, 1}, false, true, true},
    };
    for (const EditMix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        RunMix(mix);
    }
}

TEST_F(StructuralEdits, ADeletionAndAMoveInAChainAreFollowedInPlace)
{
    // A chain of twelve one-day tasks; the sixth deleted and the last moved in front of the
    // third by a link, in one run: the nodes after each change lead to their predecessors'
    // new places.
    std::vector<Task*> chain;
    for (int i = 0; i < 12; ++i) {
        chain.push_back(AddTask("C", Day));
        if (i > 0)
            Connect(chain[size_t(i) - 1], chain[size_t(i)]);
    }
    Schedule();
    constexpr uint32_t kPlanted = 100;
    project_->keptSchedule->editsFollowed = kPlanted;
    manager().Suspend();
    project_->DeleteTask(chain[5]);
    manager().Resume();
    chain.erase(chain.begin() + 5);
    Task* last = chain.back();
    ASSERT_TRUE(RemoveLinkTo(*last, *chain[chain.size() - 2]));
    ASSERT_EQ(project_->AddLink(last, chain[2], FinishToStart), 0);
    Recalc();
    EXPECT_EQ(project_->keptSchedule->editsFollowed, kPlanted + 1);
    const std::vector<Task*> listed = Listed();
    ASSERT_EQ(listed.size(), 11u);
    EXPECT_EQ(listed[2], last);  // moved in front of its new successor
    // The last task starts with the project; the third still follows the second.
    EXPECT_EQ(last->remainingStart, Jan(5, 8));
    EXPECT_EQ(chain[2]->remainingStart, Jan(7, 8));
    EXPECT_EQ(chain[3]->remainingStart, Jan(9, 8));
    // The chain was cut at the deleted task: its successor starts with the project.
    EXPECT_EQ(chain[5]->remainingStart, Jan(5, 8));
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(StructuralEdits, DeletionsLeaveHolesThatLaterEditsFollow)
{
    // Two lanes, T0..T5 and T6..T11, each a chain, with links across. The tables a run after
    // edits keeps are made by a duration edit's run; then one batch of edits and its run, and
    // a second batch and its run, each followed in place with only some tasks visited. A
    // deleted task leaves a hole (no later node moves); each case is checked against a
    // schedule from nothing after its first batch, and again (made anew) after both.
    struct Case {
        const char* name;
        std::function<void(std::vector<Task*>&)> prepare;  // before the first schedule
        std::function<void(std::vector<Task*>&)> first;
        int holesAfterFirst;
        std::function<void(std::vector<Task*>&)> second;
        int holesAfterSecond;            // -1: not asked (a freed task's memory may be taken again)
        bool secondIsStructural = true;  // else a duration: no edit of the network to follow
    };
    const auto none = [](std::vector<Task*>&) {};
    const auto remove = [this](Task* task) {
        manager().Suspend();
        project_->DeleteTask(task);
        manager().Resume();
    };
    // A later task linked before an earlier one: the list moves it in front.
    const auto moveBefore = [this](Task* moved, Task* successor) {
        manager().Suspend();
        EXPECT_EQ(project_->AddLink(moved, successor, FinishToStart), 0);
        manager().Resume();
    };
    const auto duration = [](Task* task, int32_t minutes) {
        task->SetDuration(minutes);
        task->MarkChanged();
    };
    const Case cases[] = {
        {"the first task deleted, then a duration", none, [&](std::vector<Task*>& t) { remove(t[0]); }, 1,
         [&](std::vector<Task*>& t) { duration(t[1], 3 * Day); }, 1, false},
        {"the last task deleted, then one appended after its hole", none, [&](std::vector<Task*>& t) { remove(t[11]); },
         1,
         [&](std::vector<Task*>& t) {
             Task* added = AddTask("N", 2 * Day);
             Connect(t[10], added);
         },
         1},
        {"a deletion, then a lane moved across its hole", none, [&](std::vector<Task*>& t) { remove(t[4]); }, 1,
         [&](std::vector<Task*>& t) { moveBefore(t[8], t[2]); }, 1},
        {"a task moved and deleted in one batch", none,
         [&](std::vector<Task*>& t) {
             moveBefore(t[6], t[2]);
             remove(t[6]);
         },
         1, [&](std::vector<Task*>& t) { duration(t[7], 4 * Day); }, 1, false},
        {"neighbours deleted, then the one before them", none,
         [&](std::vector<Task*>& t) {
             remove(t[3]);
             remove(t[4]);
         },
         2, [&](std::vector<Task*>& t) { remove(t[2]); }, 3},
        {"a task moved to the head, then a deletion behind it", none,
         [&](std::vector<Task*>& t) { moveBefore(t[6], t[0]); }, 0, [&](std::vector<Task*>& t) { remove(t[1]); }, 1},
        {"a task moved across a hammock, then a duration before it",
         [](std::vector<Task*>& t) { t[4]->options |= TaskOption::Hammock; },
         [&](std::vector<Task*>& t) { moveBefore(t[6], t[3]); }, 0,
         [&](std::vector<Task*>& t) { duration(t[3], 3 * Day); }, 0, false},
        {"a deletion before a hammock, then a task moved across both",
         [](std::vector<Task*>& t) { t[4]->options |= TaskOption::Hammock; },
         [&](std::vector<Task*>& t) { remove(t[2]); }, 1, [&](std::vector<Task*>& t) { moveBefore(t[6], t[1]); }, 1},
        {"a deleted task's memory taken by a new task", none, [&](std::vector<Task*>& t) { remove(t[7]); }, 1,
         [&](std::vector<Task*>& t) {
             remove(t[9]);
             Task* added = AddTask("N", 3 * Day);
             Connect(added, t[10]);
         },
         -1},
    };
    for (const Case& c : cases) {
        for (const int batches : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (batches == 1 ? ", first batch" : ", both batches"));
            TearDown();
            SetUp();
            SetCpmTerminator(false);  // (under it a moved project end sends the run over every task)
            std::vector<Task*> t;
            for (int i = 0; i < 12; ++i)
                t.push_back(AddTask(("T" + std::to_string(i)).c_str(), (1 + i % 3) * Day));
            for (int i = 0; i < 11; ++i)
                if (i != 5)
                    Connect(t[size_t(i)], t[size_t(i) + 1]);
            Connect(t[1], t[8], FinishToStart, Day);
            Connect(t[2], t[10], StartToStart);
            Connect(t[7], t[5]);  // (T5 stands before T7: the list moves T6 and T7 in front of it)
            c.prepare(t);
            Schedule();
            duration(t[0], 2 * Day);
            Recalc();
            std::vector<Task*> visited;
            ASSERT_TRUE(TasksOfLastSparseRun(*project_, visited));
            constexpr uint32_t kPlanted = 100;
            project_->keptSchedule->editsFollowed = kPlanted;
            const auto runFollowed = [&](const std::function<void(std::vector<Task*>&)>& edits, int holes,
                                         uint32_t followed) {
                edits(t);
                Recalc();
                ASSERT_TRUE(project_->keptSchedule);
                EXPECT_EQ(project_->keptSchedule->editsFollowed, followed) << "the network was made again";
                EXPECT_TRUE(TasksOfLastSparseRun(*project_, visited)) << "the run went over every task";
                if (holes >= 0) {
                    EXPECT_EQ(project_->keptSchedule->network.HoleCount(), holes);
                }
            };
            ASSERT_NO_FATAL_FAILURE(runFollowed(c.first, c.holesAfterFirst, kPlanted + 1));
            if (batches == 2) {
                ASSERT_NO_FATAL_FAILURE(
                    runFollowed(c.second, c.holesAfterSecond, kPlanted + (c.secondIsStructural ? 2 : 1)));
            }
            EXPECT_TRUE(AsFromNothing());
            // A schedule from nothing closes the holes up.
            EXPECT_EQ(project_->keptSchedule->network.HoleCount(), 0);
        }
    }
}

TEST_F(StructuralEdits, PastALimitTheHolesAreClosedUp)
{
    // Tasks deleted one a run, every other one first: each leaves a hole, until past the
    // limit (64 and an eighth of the nodes) they are closed up, and that run goes over every
    // task; after a duration edit's run made the tables again, the deletions leave holes
    // again.
    std::vector<Task*> tasks;
    for (int i = 0; i < 120; ++i) {
        tasks.push_back(AddTask("T", (1 + i % 4) * Day));
        if (i >= 3)
            Connect(tasks[size_t(i) - 3], tasks[size_t(i)]);
    }
    Schedule();
    tasks[0]->SetDuration(2 * Day);
    tasks[0]->MarkChanged();
    Recalc();
    int most = 0;
    int closedUpAt = -1;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("deletion " + std::to_string(i));
        const size_t at = size_t(i < 60 ? 2 * i : 2 * (i - 60) + 1);
        manager().Suspend();
        project_->DeleteTask(tasks[at]);
        manager().Resume();
        const int before = project_->keptSchedule->network.HoleCount();
        Recalc();
        const int holes = project_->keptSchedule->network.HoleCount();
        most = std::max(most, holes);
        if (holes < before && closedUpAt < 0) {
            closedUpAt = i;
            std::vector<Task*> visited;
            EXPECT_FALSE(TasksOfLastSparseRun(*project_, visited)) << "the run that closed them up went over all";
            ASSERT_TRUE(AsFromNothing());
            tasks.back()->SetDuration(2 * Day);  // (never deleted)
            tasks.back()->MarkChanged();
            Recalc();
        }
    }
    EXPECT_EQ(most, 64 + 120 / 8 + 1);
    EXPECT_EQ(closedUpAt, 64 + 120 / 8 + 1);
    // (The deletions after it followed in place again.)
    EXPECT_EQ(project_->keptSchedule->network.HoleCount(), 100 - closedUpAt - 1);
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(StructuralEdits, ADeletionThatMovesTheEndUnderTheCpmTerminatorClosesTheHoles)
{
    // A -> B -> C ends the project; D is short. C deleted: the project ends with B, every
    // terminal task's late finish moves, and the run's backward steps go over every task on
    // the nodes closed up.
    SetCpmTerminator(true);
    const auto [a, b, c] = ScheduledChain();
    Task* d = AddTask("D", Day);
    Schedule();
    d->SetDuration(2 * Day);  // (the end stays)
    d->MarkChanged();
    Recalc();
    const DateTime finishBefore = project_->finishDate;
    manager().Suspend();
    project_->DeleteTask(c);
    manager().Resume();
    Recalc();
    EXPECT_LT(project_->finishDate, finishBefore);
    EXPECT_EQ(project_->keptSchedule->network.HoleCount(), 0);
    EXPECT_EQ(d->lateFinish, b->schedFinish);  // bounded by the new end
    std::vector<Task*> visited;
    ASSERT_TRUE(TasksOfLastSparseRun(*project_, visited));
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(StructuralEdits, ADeletedTasksPlaceTakenByANewTaskIsFollowed)
{
    // A task deleted without undo is freed at once; a task made next may take its memory.
    // The kept network never reads the deleted task and gives the new one a node of its own.
    const auto [a, b, c] = ScheduledChain();
    constexpr uint32_t kPlanted = 100;
    project_->keptSchedule->editsFollowed = kPlanted;
    manager().Suspend();
    project_->DeleteTask(b);
    manager().Resume();
    Task* n = AddTask("N", 3 * Day);
    Connect(n, c);
    Recalc();
    EXPECT_EQ(project_->keptSchedule->editsFollowed, kPlanted + 1);
    EXPECT_EQ(c->remainingStart, Jan(9, 8));  // at the end of N's three days
    const std::vector<Task*> tasks = Listed();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(StructuralEdits, ATaskMovedToTheEndOfTheListIsNoNewTask)
{
    // B, without links, taken out of the number list and put after C, as the list's moves
    // do it: it already has a node, so the network must not take it in as a new task at its
    // end (checked builds stop on a network that no longer matches the project).
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", 2 * Day);
    Task* c = AddTask("C", Day);
    Connect(a, c);
    Schedule();
    Recalc();
    constexpr uint32_t kPlanted = 100;
    project_->keptSchedule->editsFollowed = kPlanted;
    project_->NoteTaskPlaced(*b);
    a->numberLink.next = &c->numberLink;
    c->numberLink.prev = &a->numberLink;
    c->numberLink.next = &b->numberLink;
    b->numberLink.prev = &c->numberLink;
    b->numberLink.next = nullptr;
    project_->lastNumber = &b->numberLink;
    b->SetDuration(3 * Day);
    b->MarkChanged();
    Recalc();
    EXPECT_EQ(project_->keptSchedule->editsFollowed, kPlanted + 1);
    EXPECT_EQ(Listed(), (std::vector<Task*>{a, c, b}));
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(StructuralEdits, PastTheLimitOfNotedEditsTheNetworkIsMadeAgain)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    Schedule();
    constexpr uint32_t kPlanted = 100;
    project_->keptSchedule->editsFollowed = kPlanted;
    // More tasks appended than the notes hold.
    for (int i = 0; i < 4200; ++i)
        AddTask("N", Day);
    Task* last = AddTask("L", Day);
    Connect(b, last);
    Recalc();
    EXPECT_EQ(project_->keptSchedule->editsFollowed, 0u);
    EXPECT_EQ(last->remainingStart, Jan(7, 8));
    EXPECT_TRUE(AsFromNothing());
}

TEST_F(IncrementalEdits, ACalendarChangeReachesEveryTask)
{
    // A calendar edit marks no task: it asks for a full recalculation, and the kept network's
    // day tables are made again from the calendar as it stands.
    Task* a = AddTask("A", 2 * Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    Schedule();
    ASSERT_EQ(b->schedFinish, Jan(7, 17));
    calendar().SetDaysNonWorking(DayOf(Jan(6, 0)), DayOf(Jan(6, 0)));
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(7, 17));
    EXPECT_EQ(b->schedFinish, Jan(9, 17));  // Thursday is the fixture's holiday
}

TEST_F(IncrementalEdits, AKeptNetworkIsMadeAgainAfterUndo)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* c = AddTask("C", Day);
    Connect(a, b);
    Schedule();
    const KeptSchedule* kept = project_->keptSchedule.get();
    ASSERT_NE(kept, nullptr);
    // A run without changes keeps it.
    Schedule();
    EXPECT_EQ(project_->keptSchedule.get(), kept);
    ASSERT_TRUE(manager().OpenGroup("Link", 0));
    ASSERT_EQ(project_->AddLink(b, c, FinishToStart), 0);
    Schedule();
    EXPECT_EQ(c->remainingStart, Jan(7, 8));
    manager().Undo();
    Schedule();
    EXPECT_EQ(c->remainingStart, Jan(5, 8));
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
    manager().Redo();
    Schedule();
    EXPECT_EQ(c->remainingStart, Jan(7, 8));
}

TEST_F(IncrementalEdits, TheForwardStepOfOneTaskIsRedoneByTheNextRun)
{
    // Progress entry places a task's remaining work at once through the forward step of the
    // task alone, outside a run; the next run must not take those dates as its own.
    const auto [a, b, c] = ScheduledChain();
    const DateTime bFinish = b->schedFinish;
    const DateTime cFinish = c->schedFinish;
    ScheduleTaskForward(*b);
    EXPECT_TRUE(b->ScheduleChangedMark());
    // As if the step had placed the work elsewhere (its caller then changes the task's
    // progress): the run recomputes the task.
    b->schedFinish = bFinish + 60;
    Recalc();
    EXPECT_EQ(b->schedFinish, bFinish);
    EXPECT_EQ(c->schedFinish, cFinish);
    EXPECT_FALSE(b->ScheduleChangedMark());
}

TEST_F(IncrementalEdits, ARunAfterEditsSeesTheCanSplitSwitchThatMarksNothing)
{
    // P (three days) -> A (a day) started Monday 08:00, done through 12:00. The Can Split
    // field marks nothing; the next run after some other edit still follows it.
    Task* p = AddTask("P", 3 * Day);
    Task* a = AddTask("A", Day);
    Task* other = AddTask("O", Day);
    Connect(p, a);
    Progress(a, Jan(5, 8), 240, Jan(5, 12));
    Schedule();
    ASSERT_EQ(a->remainingStart, Jan(9, 8));
    a->SetCanSplit(false);
    manager().Suspend();
    other->ownAssignment.SetTotalMinutes(2 * Day);
    manager().Resume();
    other->MarkChanged();
    Recalc();
    EXPECT_EQ(a->remainingStart, Jan(5, 12));
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
    EXPECT_EQ(other->schedFinish, Jan(6, 17));
    a->SetCanSplit(true);
    Recalc();
    EXPECT_EQ(a->remainingStart, Jan(9, 8));
    EXPECT_EQ(a->schedFinish, Jan(9, 12));
}

TEST_F(IncrementalEdits, TheKeptNetworkFollowsTheCommandsEditsInPlace)
{
    // The edits of the number list and the links that the commands make are followed in place
    // by the next run; an undo makes the network again; a field edit that leaves both alone
    // keeps it as it is.
    enum Network { Kept, Followed, MadeAgain };
    struct Case {
        const char* name;
        Network network;
        std::function<void(Task*, Task*, Task*)> change;
    };
    const Case cases[] = {
        {"a task appended", Followed, [this](Task*, Task*, Task*) { AddTask("N", Day); }},
        {"a task inserted", Followed,
         [this](Task* a, Task*, Task*) { project_->InsertTaskAfter(a, new Task(project_)); }},
        {"a task deleted", Followed, [this](Task*, Task* b, Task*) { project_->DeleteTask(b); }},
        {"the first task deleted", Followed, [this](Task* a, Task*, Task*) { project_->DeleteTask(a); }},
        {"a link added", Followed,
         [this](Task* a, Task*, Task* c) { ASSERT_EQ(project_->AddLink(a, c, FinishToStart), 0); }},
        {"a link added that reorders the list", Followed,
         [this](Task*, Task* b, Task* c) {
             ASSERT_TRUE(RemoveLinkTo(*c, *b));
             ASSERT_EQ(project_->AddLink(c, b, FinishToStart), 0);
         }},
        {"a link removed", Followed, [](Task*, Task*, Task* c) { RemoveLink(*c, c->FirstPredecessor()); }},
        {"every link of a task cleared", Followed, [](Task*, Task*, Task* c) { ClearLinks(*c, true); }},
        {"a link's predecessor typed", Followed,
         [](Task* a, Task*, Task* c) {
             const std::string number = std::to_string(a->taskNumber);
             ASSERT_EQ(c->FirstPredecessor()->SetFieldText(0, number.c_str(), FieldTextMode::Silent), 0);
         }},
        {"a lag typed", Kept,
         [](Task*, Task*, Task* c) {
             ASSERT_EQ(c->FirstPredecessor()->SetFieldText(3, "2d", FieldTextMode::Silent), 0);
         }},
        {"a relation typed", Kept,
         [](Task*, Task*, Task* c) {
             ASSERT_EQ(c->FirstPredecessor()->SetFieldText(2, "SS", FieldTextMode::Silent), 0);
         }},
        {"an undone duration", MadeAgain,
         [this](Task* a, Task*, Task*) {
             a->SetDuration(3 * Day);
             a->MarkChanged();
             manager().Undo();
         }},
        {"an undone link", MadeAgain,
         [this](Task* a, Task*, Task* c) {
             ASSERT_EQ(project_->AddLink(a, c, FinishToStart), 0);
             manager().Undo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        Task* x = AddTask("C", Day);
        Connect(a, b);
        Connect(b, x);
        Schedule();
        ASSERT_TRUE(project_->keptSchedule && project_->keptSchedule->Describes(*project_));
        // A planted count: a network made again starts from none.
        constexpr uint32_t kPlanted = 100;
        project_->keptSchedule->editsFollowed = kPlanted;
        ASSERT_TRUE(manager().OpenGroup("Change", 0));
        c.change(a, b, x);
        // (Inserting a task schedules the project at once.)
        Recalc();
        ASSERT_TRUE(project_->keptSchedule);
        const uint32_t followed = project_->keptSchedule->editsFollowed;
        EXPECT_EQ(followed, c.network == Kept ? kPlanted : c.network == Followed ? kPlanted + 1 : 0);
        // The run after the change gives what a schedule from nothing gives.
        const std::vector<Task*> tasks = Listed();
        const std::vector<TaskOutcome> after = OutcomesOf(tasks);
        ForgetSchedule(*project_, tasks);
        Schedule();
        EXPECT_TRUE(SameOutcomes(after, OutcomesOf(tasks)));
    }
}

}  // namespace
}  // namespace schedtest
