// The link commands on the task-number list and on the chains of successor links: where a new
// link puts the tasks of the number list (and what Undo and Redo make of it), and that a task's
// chain holds exactly the links that name it through every command, file read, deletion, Undo
// and Redo.
#include "model/model_test_support.h"

#include "files/services/files_services.h"
#include "model/link.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"
#include "model/task_fields.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

class LinkCommandsTest : public modeltest::ModelFixture {
protected:
    // Tasks A, B, C ... in that number order.
    void MakeTasks(int count)
    {
        for (int i = 0; i < count; ++i) {
            const char name[2] = {char('A' + i), '\0'};
            tasks_.push_back(AddTask(name));
        }
    }
    Task* T(char name) { return tasks_[std::size_t(name - 'A')]; }

    std::string NumberOrder() const
    {
        std::string names;
        for (const NumberListNode* n = project_->firstNumber; n; n = n->next)
            names += n->task->taskName.Text()[0];
        std::string backwards;
        for (const NumberListNode* n = project_->lastNumber; n; n = n->prev)
            backwards.insert(backwards.begin(), n->task->taskName.Text()[0]);
        EXPECT_EQ(names, backwards) << "the list walked back gives the same order";
        return names;
    }

    // No task keeps the scratch mark the order check sets.
    bool NoTaskMarked() const
    {
        for (const Task* t = project_->firstSheet; t; t = t->nextInSheet) {
            if (t->marks & 0x01)
                return false;
        }
        return true;
    }

    std::vector<Task*> tasks_;
};

// ---- Where a new link puts the number list ----

TEST_F(LinkCommandsTest, ALinkPutsTheNumberListInOrderAndUndoRestoresIt)
{
    struct Case {
        const char* what;
        const char* before;  // links made first, as predecessor-successor pairs
        char predecessor;
        char successor;
        int16_t result;
        const char* order;  // the number list after the link
    };
    const Case cases[] = {
        {"predecessor before", "", 'B', 'F', LinkResult::Linked, "ABCDEFGH"},
        {"predecessor far before", "", 'A', 'H', LinkResult::Linked, "ABCDEFGH"},
        {"neighbours out of order", "", 'E', 'D', LinkResult::Linked, "ABCEDFGH"},
        {"far after, with its own predecessor", "FG", 'G', 'B', LinkResult::Linked, "AFGBCDEH"},
        {"last after first", "", 'H', 'A', LinkResult::Linked, "HABCDEFG"},
        // C, D and E all lead to F: the free successor moves behind F instead.
        {"most of the span leads to it", "CDDEEF", 'F', 'B', LinkResult::Linked, "ACDEFBGH"},
        // A, before the span, counts among the tasks that lead to F.
        {"a task before the span leads to it", "ACCDDF", 'F', 'B', LinkResult::Linked, "ACDFBEGH"},
        {"half of the span leads to it", "CEEF", 'F', 'B', LinkResult::Linked, "ACEFBDGH"},
        {"a circle", "BCCD", 'D', 'B', LinkResult::Refused, "ABCDEFGH"},
        {"a long circle", "BCCDDEEG", 'G', 'B', LinkResult::Refused, "ABCDEFGH"},
        {"a task before itself", "", 'C', 'C', LinkResult::Refused, "ABCDEFGH"},
        {"already linked", "BE", 'B', 'E', LinkResult::AlreadyLinked, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tasks_.clear();
        manager().Clear();
        testsupport::EmptyProjectOrders(*project_);
        MakeTasks(8);
        for (const char* pair = c.before; *pair; pair += 2)
            ASSERT_EQ(project_->AddLink(T(pair[0]), T(pair[1]), FinishToStart), LinkResult::Linked);
        const std::string before = NumberOrder();
        ASSERT_EQ(before, "ABCDEFGH") << "the links made first keep the order";

        ASSERT_TRUE(manager().OpenGroup("Link", 9));
        EXPECT_EQ(project_->AddLink(T(c.predecessor), T(c.successor), FinishToStart), c.result);
        EXPECT_EQ(NumberOrder(), c.order);
        EXPECT_TRUE(NoTaskMarked());
        if (c.result != LinkResult::Linked)
            continue;
        ASSERT_NE(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
        manager().Undo();
        EXPECT_EQ(NumberOrder(), before);
        EXPECT_EQ(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
        manager().Redo();
        EXPECT_EQ(NumberOrder(), c.order);
        EXPECT_NE(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
    }
    tasks_.clear();
}

TEST_F(LinkCommandsTest, APredecessorOfAnotherProjectIsRefused)
{
    MakeTasks(3);
    Project other;
    Task* stranger = new Task(&other);
    other.AppendTask(stranger);
    EXPECT_EQ(project_->CheckLinkOrder(stranger, T('B')), LinkResult::Refused);
    EXPECT_EQ(NumberOrder(), "ABC");
    delete stranger;
}

// ---- The chains of successor links ----

// The links that name each task, found by a walk of every predecessor list of the project;
// the chains must hold the same.
std::map<const Task*, std::set<const Link*>> NamingLinks(const Project& project)
{
    std::map<const Task*, std::set<const Link*>> naming;
    for (const NumberListNode* n = project.firstNumber; n; n = n->next) {
        naming[n->task];
        for (const Link* link = n->task->FirstPredecessor(); link; link = link->NextLink())
            naming[link->predecessor].insert(link);
    }
    return naming;
}

std::map<const Task*, std::set<const Link*>> ChainedLinks(const Project& project)
{
    std::map<const Task*, std::set<const Link*>> chained;
    for (const NumberListNode* n = project.firstNumber; n; n = n->next) {
        std::set<const Link*>& links = chained[n->task];
        for (const Link* link = FirstSuccessorLink(*n->task); link; link = NextSuccessorLink(*link)) {
            EXPECT_TRUE(links.insert(link).second) << "a link stands in a chain once";
            EXPECT_EQ(link->successor->LinkFrom(*n->task), link);
        }
    }
    return chained;
}

// Every link's predecessor stands before its successor in the number list.
bool LinksInNumberOrder(const Project& project)
{
    std::set<const Task*> seen;
    for (const NumberListNode* n = project.firstNumber; n; n = n->next) {
        for (const Link* link = n->task->FirstPredecessor(); link; link = link->NextLink()) {
            if (!seen.count(link->predecessor))
                return false;
        }
        seen.insert(n->task);
    }
    return true;
}

TEST_F(LinkCommandsTest, ADeletedTaskLeavesNoLinkToItWhereverItsSuccessorsStand)
{
    MakeTasks(5);
    ASSERT_EQ(project_->AddLink(T('B'), T('D'), FinishToStart), 0);
    ASSERT_EQ(project_->AddLink(T('B'), T('E'), StartToStart), 0);
    // A link that came in from elsewhere: its successor A stands before B in the number list.
    manager().Suspend();
    auto* back = new Link();
    back->predecessor = T('B');
    InsertLink(*T('A'), back);
    manager().Resume();
    ASSERT_TRUE(SuccessorLinksMatch(*project_));

    ASSERT_TRUE(manager().OpenGroup("Delete", 9));
    project_->RemoveTask(T('A'), T('B'));
    for (char name : {'A', 'C', 'D', 'E'})
        EXPECT_EQ(T(name)->FirstPredecessor(), nullptr) << name;
    EXPECT_TRUE(SuccessorLinksMatch(*project_));
    manager().Undo();
    EXPECT_EQ(T('A')->FirstPredecessor(), back);
    EXPECT_NE(T('D')->LinkFrom(*T('B')), nullptr);
    EXPECT_NE(T('E')->LinkFrom(*T('B')), nullptr);
    EXPECT_EQ(ChainedLinks(*project_), NamingLinks(*project_));

    // Without undo the task is freed at once: nothing may still name it.
    manager().Clear();
    manager().Suspend();
    project_->RemoveTask(T('A'), T('B'));
    manager().Resume();
    for (char name : {'A', 'C', 'D', 'E'})
        EXPECT_EQ(T(name)->FirstPredecessor(), nullptr) << name;
    EXPECT_EQ(ChainedLinks(*project_), NamingLinks(*project_));
    EXPECT_TRUE(project_->Schedule());
    tasks_.clear();
}

TEST_F(LinkCommandsTest, ALinkOfAClosedProjectLeavesItsPredecessorsChain)
{
    MakeTasks(2);
    auto* other = new Project();
    Task* successor = new Task(other);
    other->AppendTask(successor);
    manager().Suspend();
    auto* across = new Link();
    across->predecessor = T('A');
    InsertLink(*successor, across);
    manager().Resume();
    ASSERT_EQ(FirstSuccessorLink(*T('A')), across);
    // The other project goes first, its task and the link with it.
    testsupport::FreeSheetTasks(*other);
    delete other;
    EXPECT_EQ(FirstSuccessorLink(*T('A')), nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 9));
    project_->RemoveTask(nullptr, T('A'));
    EXPECT_EQ(NumberOrder(), "B");
}

TEST_F(LinkCommandsTest, ATaskFreedFirstLeavesTheLinksThatNameItUnchained)
{
    MakeTasks(3);
    ASSERT_EQ(project_->AddLink(T('A'), T('C'), FinishToStart), 0);
    ASSERT_EQ(project_->AddLink(T('B'), T('C'), FinishToStart), 0);
    Link* fromA = T('C')->LinkFrom(*T('A'));
    // As a project closes: the tasks go in sheet order, predecessors before the links that
    // name them.
    manager().Clear();
    delete T('A');
    EXPECT_EQ(fromA->successorLinkCell, nullptr);
    EXPECT_EQ(FirstSuccessorLink(*T('B')), T('C')->LinkFrom(*T('B')));
    delete T('C');
    EXPECT_EQ(FirstSuccessorLink(*T('B')), nullptr);
    delete T('B');
    project_->firstSheet = project_->lastSheet = nullptr;
    project_->firstNumber = project_->lastNumber = nullptr;
    project_->wbsOutline.head = project_->wbsOutline.tail = nullptr;
    project_->obsOutline.head = project_->obsOutline.tail = nullptr;
    project_->taskCount = 0;
    tasks_.clear();
}

TEST_F(LinkCommandsTest, ARetypedPredecessorMovesTheLinkBetweenChains)
{
    MakeTasks(4);
    ASSERT_EQ(project_->AddLink(T('A'), T('D'), FinishToStart), 0);
    Link* link = T('D')->FirstPredecessor();
    ASSERT_EQ(link->SetFieldText(0, std::to_string(T('C')->taskNumber).c_str(), FieldTextMode::Silent), 0);
    EXPECT_EQ(link->predecessor, T('C'));
    EXPECT_EQ(FirstSuccessorLink(*T('A')), nullptr);
    EXPECT_EQ(FirstSuccessorLink(*T('C')), link);
    manager().Undo();
    EXPECT_EQ(FirstSuccessorLink(*T('A')), link);
    EXPECT_EQ(FirstSuccessorLink(*T('C')), nullptr);
    manager().Redo();
    EXPECT_EQ(FirstSuccessorLink(*T('C')), link);
    EXPECT_EQ(ChainedLinks(*project_), NamingLinks(*project_));
    // Removing the successors through the task's Successors field empties its chain.
    ASSERT_EQ(T('C')->SetFieldText(TaskField::Successors, "", FieldTextMode::Silent), 0);
    EXPECT_EQ(T('D')->FirstPredecessor(), nullptr);
    EXPECT_EQ(FirstSuccessorLink(*T('C')), nullptr);
    manager().Undo();
    EXPECT_EQ(FirstSuccessorLink(*T('C')), link);
    EXPECT_EQ(T('D')->FirstPredecessor(), link);
}

TEST_F(LinkCommandsTest, TheCheckSeesALinkLeftOutOfItsChain)
{
    MakeTasks(3);
    ASSERT_EQ(project_->AddLink(T('A'), T('C'), FinishToStart), 0);
    EXPECT_TRUE(SuccessorLinksMatch(*project_));
    EXPECT_TRUE(SuccessorLinksMatch(*project_, *T('A')));
    // Put straight into a list, past the commands: no chain holds it.
    auto* stray = new Link();
    stray->predecessor = T('B');
    stray->successor = T('C');
    T('C')->predecessors.InsertAfterNoUndo(nullptr, &stray->node);
    EXPECT_FALSE(SuccessorLinksMatch(*project_));
    EXPECT_FALSE(SuccessorLinksMatch(*project_, *T('B')));
    EXPECT_TRUE(SuccessorLinksMatch(*project_, *T('A')));
    // A chain that names a link its successor's list does not hold.
    T('C')->predecessors.Detach(&stray->node);
    auto* unlisted = new Link();
    unlisted->predecessor = T('B');
    manager().Suspend();
    InsertLink(*T('C'), unlisted);
    manager().Resume();
    T('C')->predecessors.Detach(&unlisted->node);
    EXPECT_FALSE(SuccessorLinksMatch(*project_, *T('B')));
    manager().Clear();
    delete unlisted;
    delete stray;
    EXPECT_TRUE(SuccessorLinksMatch(*project_));
}

// ---- A deleted task's outline nodes ----

std::string OutlineOrder(const OutlineList& outline)
{
    std::string text;
    for (const OutlineNode* n = outline.head; n; n = n->next)
        text += std::string(RecordOf<Task>(n)->taskName.Text()) + std::to_string(n->level);
    return text + " tail " + (outline.tail ? RecordOf<Task>(outline.tail)->taskName.Text() : "-");
}

TEST_F(LinkCommandsTest, ADeletedTaskLeavesBothOutlinesWhateverTheirOrder)
{
    struct Case {
        const char* what;
        char moved;   // moved in the WBS outline behind the last task first; 0 for none
        char deleted;
        const char* wbs;  // the WBS outline after the deletion
        const char* obs;
    };
    const Case cases[] = {
        {"outlines in sheet order", 0, 'C', "A1B1D1 tail D", "A1B1D1 tail D"},
        {"the first task", 0, 'A', "B1C1D1 tail D", "B1C1D1 tail D"},
        {"the last task", 0, 'D', "A1B1C1 tail C", "A1B1C1 tail C"},
        // The WBS outline reads A C D B, B moved under D: B's sheet neighbour A does not stand
        // before it there.
        {"moved apart in the WBS outline", 'B', 'C', "A1D1B2 tail B", "A1B1D1 tail D"},
        {"the moved task itself", 'B', 'B', "A1C1D1 tail D", "A1C1D1 tail D"},
        {"a task whose sheet neighbour still stands before it", 'B', 'D', "A1C1B1 tail B", "A1B1C1 tail C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tasks_.clear();
        manager().Clear();
        testsupport::EmptyProjectOrders(*project_);
        MakeTasks(4);
        if (c.moved) {
            manager().Suspend();
            project_->wbsOutline.MoveSubtreeAfter(&T(c.moved)->wbsNode, &T('D')->wbsNode);
            manager().Resume();
        }
        const std::string wbsBefore = OutlineOrder(project_->wbsOutline);
        const std::string obsBefore = OutlineOrder(project_->obsOutline);
        ASSERT_TRUE(manager().OpenGroup("Delete", 9));
        project_->DeleteTask(T(c.deleted));
        EXPECT_EQ(OutlineOrder(project_->wbsOutline), c.wbs);
        EXPECT_EQ(OutlineOrder(project_->obsOutline), c.obs);
        manager().Undo();
        EXPECT_EQ(OutlineOrder(project_->wbsOutline), wbsBefore);
        EXPECT_EQ(OutlineOrder(project_->obsOutline), obsBefore);
    }
    tasks_.clear();
}

Result FindDefaultCalendar(const char*, Calendar** calendar)
{
    *calendar = DefaultCalendarCell();
    return 0;
}

TEST_F(LinkCommandsTest, AProjectReadFromItsRecordsHasItsChains)
{
    GetFilesServices().findOrCreateCalendar = FindDefaultCalendar;
    MakeTasks(5);
    ASSERT_EQ(project_->AddLink(T('A'), T('C'), FinishToStart), 0);
    ASSERT_EQ(project_->AddLink(T('B'), T('C'), StartToStart), 0);
    ASSERT_EQ(project_->AddLink(T('E'), T('B'), FinishToFinish), 0);
    ASSERT_EQ(project_->AddLink(T('C'), T('D'), FinishToStart), 0);
    MemoryRecordStream written;
    ASSERT_EQ(WriteProjectRecords(written, *project_), 0);
    MemoryRecordStream stream(written.Bytes());
    uint16_t result = 99;
    Project* loaded = ReadProjectRecords(stream, result);
    ASSERT_EQ(result, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SuccessorLinksMatch(*loaded));
    const auto chained = ChainedLinks(*loaded);
    EXPECT_EQ(chained, NamingLinks(*loaded));
    std::size_t links = 0;
    for (const auto& [task, each] : chained)
        links += each.size();
    EXPECT_EQ(links, 4u);
    // The read project's tasks are deleted without a walk for their successors.
    manager().Suspend();
    while (loaded->firstSheet)
        loaded->RemoveTask(nullptr, loaded->firstSheet);
    manager().Resume();
    delete loaded;
    GetFilesServices().findOrCreateCalendar = FilesServices{}.findOrCreateCalendar;
}

// Edit sequences drawn at random, each command its own undo group, with Undo and Redo between:
// after every step each chain holds exactly the links that name its task, and every link's
// predecessor stands before its successor.
TEST_F(LinkCommandsTest, TheChainsFollowEveryCommandUndoAndRedo)
{
    struct Mix {
        uint32_t seed;
        int tasks;
        int steps;
        bool withoutUndo;  // some commands run with the history suspended
    };
    const Mix mixes[] = {{52, 10, 400, false}, {7, 24, 600, false}, {1337, 16, 500, true}};
    for (const Mix& mix : mixes) {
        SCOPED_TRACE("seed " + std::to_string(mix.seed));
        tasks_.clear();
        manager().Clear();
        testsupport::EmptyProjectOrders(*project_);
        MakeTasks(mix.tasks);
        tasks_.clear();
        std::mt19937 random(mix.seed);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const auto liveTasks = [&] {
            std::vector<Task*> live;
            for (NumberListNode* n = project_->firstNumber; n; n = n->next)
                live.push_back(n->task);
            return live;
        };
        for (int step = 0; step < mix.steps; ++step) {
            std::vector<Task*> live = liveTasks();
            const int kind = pick(12);
            // Field entries open their own groups.
            const bool suspend = mix.withoutUndo && pick(5) == 0 && kind < 8;
            if (suspend) {
                manager().Suspend();
            } else if (kind < 8) {
                ASSERT_TRUE(manager().OpenGroup("Edit", 9));
            }
            Task* a = live[std::size_t(pick(int(live.size())))];
            Task* b = live[std::size_t(pick(int(live.size())))];
            switch (kind) {
            case 0:
            case 1:
            case 2:
                (void)project_->AddLink(a, b, int16_t(pick(3)));
                break;
            case 3:
                if (Link* link = LinkAt(*b, pick(3)))
                    RemoveLink(*b, link);
                break;
            case 4:
                (void)RemoveLinkTo(*b, *a);
                break;
            case 5:
                if (pick(2))
                    ClearLinks(*b, true);
                else
                    ClearLinksQuietly(*b);
                break;
            case 6:
                if (live.size() > 3)
                    project_->DeleteTask(a);
                break;
            case 7: {
                Task* task = new Task(project_);
                task->taskName = "N";
                task->taskNumber = project_->NewTaskNumber();
                if (pick(2))
                    project_->AppendTask(task, false);
                else
                    (void)project_->InsertTaskBefore(a, task);
                break;
            }
            case 8:
                if (pick(2)) {
                    if (Link* link = b->FirstPredecessor())
                        (void)link->SetFieldText(0, std::to_string(a->taskNumber).c_str(), FieldTextMode::Silent);
                } else {
                    (void)a->SetFieldText(TaskField::Successors, "", FieldTextMode::Silent);
                }
                break;
            case 9:
            case 10:
                manager().Undo();
                break;
            default:
                manager().Redo();
                break;
            }
            if (suspend) {
                manager().Resume();
                // A change made without undo ends the history that led to it.
                manager().Clear();
            }
            ASSERT_EQ(ChainedLinks(*project_), NamingLinks(*project_)) << "step " << step << " kind " << kind;
            ASSERT_TRUE(SuccessorLinksMatch(*project_)) << "step " << step;
            for (const Task* task : liveTasks())
                ASSERT_TRUE(SuccessorLinksMatch(*project_, *task)) << "step " << step;
            ASSERT_TRUE(LinksInNumberOrder(*project_)) << "step " << step << " kind " << kind;
            ASSERT_TRUE(NoTaskMarked());
        }
    }
}

}  // namespace
