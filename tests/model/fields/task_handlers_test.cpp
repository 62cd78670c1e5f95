// Task field handlers: the predecessor and successor lists set from text, choice lists, the
// marks an edit leaves, and the roll-up of a summary task over its outline children.
#include "fields_fixture.h"

#include "model/field_list.h"
#include "model/task_fields.h"
#include "model/link.h"
#include "model/link_fields.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace fieldstest;

// Drives the task field handlers through typed text and checks the links, marks, messages and undo
// steps that result. The tests mostly type with Type(), then compare the stored links or values
// and the text that Shown() reads back after resetting the task's caches. Choices collects the
// entries that FillChoiceList() offers, so they can be compared with expected lists or typed back
// into the field. A typing mode of 0 is used where the message box or the undo record matters, and
// the default mode of 1 elsewhere.
struct Choices : FieldChoiceList {
    std::vector<std::string> texts;
    void Clear() override { texts.clear(); }
    void AddString(const char* text) override { texts.push_back(text); }
};

// The three tasks get the numbers 1, 2 and 3 in the order they are added, and the typed lists rely
// on that.
class TaskHandlersTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        a = AddTask("Survey", 480);
        b = AddTask("Excavate", 480);
        c = AddTask("Pour", 480);
    }
    // Keeps the order of the task's link chain, so comparisons check the order as well as the
    // members. A link without a predecessor appears as -1.
    std::vector<int16_t> PredecessorNumbers(const Task& task)
    {
        std::vector<int16_t> numbers;
        for (Link* link = task.FirstPredecessor(); link; link = link->NextLink())
            numbers.push_back(link->predecessor ? link->predecessor->taskNumber : int16_t(-1));
        return numbers;
    }
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
};

TEST_F(TaskHandlersTest, PredecessorsAreTypedByTaskNumberWithTheirRelation)
{
    // A number without a relation makes a finish-to-start link, which the list then shows as the
    // bare number: "1, 2SS" comes back as "1,2SS".
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "1, 2SS"), 0);
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(c->LinkFrom(*b)->type, StartToStart);
    EXPECT_EQ(Shown(*c, TaskField::Predecessors), "1,2SS");
    EXPECT_EQ(Shown(*c, TaskField::PredecessorNames), "Survey,Excavate");
    EXPECT_TRUE(c->ScheduleChangedMark());
    // Retyping the list keeps the links it still names, changes a relation and drops the rest.
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "2ff"), 0);
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{2}));
    EXPECT_EQ(c->LinkFrom(*b)->type, FinishToFinish);
    // Blank input clears the list.
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "  "), 0);
    EXPECT_TRUE(PredecessorNumbers(*c).empty());
}

TEST_F(TaskHandlersTest, ALinksPairShowsBothFieldsWhileTheListKeepsItsShortForm)
{
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "1, 2SS"), 0);
    // The pointers are kept so that the end of the test can tell whether the same link objects
    // survived, not merely equal ones.
    Link* first = c->LinkFrom(*a);
    Link* second = c->LinkFrom(*b);
    ASSERT_TRUE(first && second);
    // The pair spells out FS, while the predecessor list leaves it away.
    EXPECT_EQ(Text(*first, LinkField::PredecessorAndRelation), "1 FS");
    EXPECT_EQ(Text(*second, LinkField::PredecessorAndRelation), "2 SS");
    // Typed into the pair, both fields change; the list shows the short form of each link.
    ASSERT_EQ(Type(*second, LinkField::PredecessorAndRelation, "2 ff"), 0);
    EXPECT_EQ(second->type, FinishToFinish);
    EXPECT_EQ(Shown(*c, TaskField::Predecessors), "1,2FF");
    // Leaving out the relation does not keep the old one: the link goes from finish-to-finish back
    // to finish-to-start.
    ASSERT_EQ(Type(*second, LinkField::PredecessorAndRelation, "2"), 0);
    EXPECT_EQ(second->type, FinishToStart);
    EXPECT_EQ(Shown(*c, TaskField::Predecessors), "1,2");
    // Retyping the list in its short form keeps the links it names.
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "1,2"), 0);
    EXPECT_EQ(c->LinkFrom(*a), first);
    EXPECT_EQ(c->LinkFrom(*b), second);
}

TEST_F(TaskHandlersTest, TheTemplateLinkKeepsNoTaskAnEditNamed)
{
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "2"), 0);
    EXPECT_EQ(GetPrototypes().linkTemplate->predecessor, GetPrototypes().taskTemplate);
    // The first piece is valid and the second is refused, so the template has to be back in its
    // normal state on the failing path too.
    EXPECT_EQ(Type(*c, TaskField::Predecessors, "1, 9"), 129);
    EXPECT_EQ(GetPrototypes().linkTemplate->predecessor, GetPrototypes().taskTemplate);
}

TEST_F(TaskHandlersTest, PredecessorsByName)
{
    ASSERT_EQ(Type(*c, TaskField::PredecessorNames, "Excavate"), 0);
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{2}));
    EXPECT_EQ(Type(*c, TaskField::PredecessorNames, "Nobody"), 129);
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{2})) << "a refused list changes nothing";
    // Retyped names keep the links they still name and add the new ones.
    ASSERT_EQ(Type(*c, TaskField::PredecessorNames, "Excavate, Survey"), 0);
    // Task 2 keeps its place because its link already existed, and the new link to task 1 comes
    // after it.
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(Shown(*c, TaskField::PredecessorNames), "Excavate,Survey");
    ASSERT_EQ(Type(*c, TaskField::PredecessorNames, "Survey"), 0);
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{1}));
}

TEST_F(TaskHandlersTest, PredecessorRefusals)
{
    // With 2 following 1, naming 2 as a predecessor of 1 would close a circle.
    ASSERT_EQ(Type(*b, TaskField::Predecessors, "1"), 0);
    struct Refusal {
        Task* task;
        const char* typed;
        uint16_t message;
    };
    const std::vector<Refusal> cases = {
        {a, "2", 136},                      // 2 already follows 1
        {a, "1", 136},                      // a task cannot follow itself
        {c, "9", 129},                      // no task 9
        {c, "1XY", 140},                    // no such relation
        {c, "one", 123}, {c, "1, 9", 129},  // the second piece stops the whole list
    };
    for (const Refusal& r : cases) {
        // Compared again after the refusal, which shows that no part of a refused list was
        // applied. For "1, 9" this means that the valid 1 is not linked either.
        const std::vector<int16_t> before = PredecessorNumbers(*r.task);
        EXPECT_EQ(Type(*r.task, TaskField::Predecessors, r.typed), r.message) << r.typed;
        EXPECT_EQ(PredecessorNumbers(*r.task), before) << r.typed;
    }
}

TEST_F(TaskHandlersTest, ACircularLinkIsRefusedWithTheTypedPieceShown)
{
    ASSERT_EQ(Type(*b, TaskField::Predecessors, "1"), 0);
    // Mode 0 lets the failure reach the message box, which Type() otherwise suppresses by default.
    EXPECT_EQ(Type(*a, TaskField::Predecessors, "2", 0), 136);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "Selecting task \"2\" would make a circular link.");
}

TEST_F(TaskHandlersTest, TypedPredecessorsAreUndoneAndRedone)
{
    // Each typed list is one undo step. The lists go from empty to 1 to 1,2; two undos walk back
    // to empty and one redo returns to 1.
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "1", 0), 0);
    ASSERT_EQ(Type(*c, TaskField::Predecessors, "1,2", 0), 0);
    manager().Undo();
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{1}));
    manager().Undo();
    EXPECT_TRUE(PredecessorNumbers(*c).empty());
    manager().Redo();
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{1}));
}

TEST_F(TaskHandlersTest, SuccessorsAreThePredecessorListsThatNameTheTask)
{
    // Successors are not stored with task 1: the edit adds a link to task 1 in the predecessor
    // lists of tasks 2 and 3.
    ASSERT_EQ(Type(*a, TaskField::Successors, "2, 3"), 0);
    EXPECT_EQ(PredecessorNumbers(*b), (std::vector<int16_t>{1}));
    EXPECT_EQ(PredecessorNumbers(*c), (std::vector<int16_t>{1}));
    EXPECT_EQ(Shown(*a, TaskField::Successors), "2,3");
    // Leaving 2 out of the retyped list removes the link from task 2 and keeps the one in task 3.
    ASSERT_EQ(Type(*a, TaskField::Successors, "3"), 0);
    EXPECT_TRUE(PredecessorNumbers(*b).empty());
    EXPECT_EQ(Shown(*a, TaskField::Successors), "3");
    EXPECT_EQ(Type(*c, TaskField::Successors, "1"), 136) << "1 already comes before 3";
    EXPECT_EQ(Type(*a, TaskField::Successors, "7"), 129);
    // Empty text is valid input and removes the remaining successor link.
    ASSERT_EQ(Type(*a, TaskField::Successors, ""), 0);
    EXPECT_TRUE(PredecessorNumbers(*c).empty());
}

TEST_F(TaskHandlersTest, ChoiceListsOfTheValueFields)
{
    struct ChoiceCase {
        int16_t field;
        std::vector<std::string> choices;
    };
    const std::vector<ChoiceCase> cases = {
        {12, {"ASAP", "ALAP", "HAMM"}},
        {26, {"Critical", "Noncritical"}},
        {59, {"Y", "N"}},
        {60, {"Span", "Multi"}},
        {62, {"None", "WBS", "OBS", "Both"}},
        {63, {"0 - None", "1", "2", "3", "4", "5"}},
        {66, {"Y", "N"}},
    };
    for (const ChoiceCase& cc : cases) {
        Choices list;
        // The leftover entry proves that filling a list clears it first.
        list.texts.push_back("stale");
        FillChoiceList(*a, cc.field, list);
        EXPECT_EQ(list.texts, cc.choices) << "field " << cc.field;
    }
}

// A choice picked from a cell's drop-down list is put into the cell as text: every field
// takes each of its choices back.
TEST_F(TaskHandlersTest, EveryOfferedChoiceIsTakenBack)
{
    // Counts the choices tried, so the test cannot pass merely because the lists came back empty.
    int offered = 0;
    for (int16_t field = 0; field < a->FixedFieldCount(); ++field) {
        Choices list;
        FillChoiceList(*a, field, list);
        for (const std::string& choice : list.texts) {
            // A fresh task for each choice keeps an earlier choice from influencing the next.
            Task* task = AddTask("Fresh", 480);
            ++offered;
            ASSERT_EQ(Type(*task, field, choice.c_str()), 0) << "field " << field << " \"" << choice << "\"";
            // The typing is still expected to return 0 for a read-only field, but its text is not
            // compared.
            if (task->IsFieldReadOnly(field))
                continue;
            const std::string shown = Shown(*task, field);
            if (choice == "0 - None")
                EXPECT_EQ(shown, "0") << "the value name of Overview# 0";
            else
                EXPECT_EQ(shown, choice) << "field " << field;
        }
    }
    EXPECT_GT(offered, 100);
    Task* task = AddTask("Fresh", 480);
    // Starts away from 0, so the final check shows that the accepted choice really set the value.
    task->overviewNumber = 4;
    // The leading space makes nine characters, one more than the offered "0 - None". The same
    // words in other case but with eight characters are accepted below.
    ASSERT_EQ(Type(*task, 63, " 0 - none"), 7022) << "only the choice as offered passes the width";
    ASSERT_EQ(Type(*task, 63, "0 - NONE"), 0);
    EXPECT_EQ(task->overviewNumber, 0);
}

TEST_F(TaskHandlersTest, GanttLabelsOfferEveryFieldButTheLabelsThemselves)
{
    for (int16_t label : {int16_t(55), int16_t(56), int16_t(57), int16_t(58)}) {
        Choices list;
        list.texts.push_back("stale");
        FillChoiceList(*a, label, list);
        // The four label fields are left out and the entry "None" is added, hence minus 4 plus 1.
        ASSERT_EQ(list.texts.size(), std::size_t(a->FixedFieldCount() - 4 + 1)) << label;
        EXPECT_EQ(list.texts.front(), "None");
        EXPECT_EQ(list.texts[1], "Task#");
        EXPECT_NE(std::find(list.texts.begin(), list.texts.end(), "Task Name"), list.texts.end());
        for (const char* name : {"Left Gantt Label", "Right Gantt Label", "Top Gantt Label", "Bottom Gantt Label"})
            EXPECT_EQ(std::find(list.texts.begin(), list.texts.end(), name), list.texts.end()) << name;
        // Every choice offered is taken back as typed.
        for (const std::string& choice : list.texts) {
            ASSERT_EQ(Type(*a, label, choice.c_str()), 0) << choice;
            EXPECT_EQ(Shown(*a, label), choice);
        }
    }
}

TEST_F(TaskHandlersTest, ValueNamesAreTrimmedAndCaseIsIgnored)
{
    struct NameCase {
        int16_t field;
        const char* typed;
        uint16_t message;
        const char* shown;
    };
    // A refused text leaves the fresh task's own value on show: "soon" gives message 137 and the
    // cell still reads ASAP. In contrast, "yes please" in field 66 draws no message and the cell
    // reads N.
    const std::vector<NameCase> cases = {
        {12, "alap", 0, "ALAP"},
        {12, "soon", 137, "ASAP"},
        {60, " multi ", 0, "Multi"},
        {60, "bar", 1329, "Span"},
        {62, " obs", 0, "OBS"},
        {62, "all", 6384, "None"},
        {66, " y ", 0, "Y"},
        {66, "yes please", 0, "N"},
        {59, "Y", 0, "Y"},
        {55, "task name", 0, "Task Name"},
        {55, "nothing", 478, "None"},
    };
    for (const NameCase& n : cases) {
        Task* task = AddTask("Fresh", 480);
        EXPECT_EQ(Type(*task, n.field, n.typed), n.message) << n.field << " \"" << n.typed << "\"";
        EXPECT_EQ(Shown(*task, n.field), n.shown) << n.field << " \"" << n.typed << "\"";
    }
}

TEST_F(TaskHandlersTest, AnEditThroughAHandlerRecordsUndoAndMarksTheTask)
{
    // Both marks are cleared first, so finding them set afterwards can only be due to the edit.
    a->state &= uint16_t(~TaskState::ScheduleChanged);
    project_->scheduleFlags = 0;
    ASSERT_EQ(Type(*a, 7, "3d", 0), 0);
    EXPECT_EQ(Shown(*a, 7), "3d");
    EXPECT_TRUE(a->ScheduleChangedMark());
    EXPECT_NE(project_->scheduleFlags & Project::kNeedsSchedule, 0);
    manager().Undo();
    // The task was added with 480 minutes, which is one day, so undo must bring back "1d".
    EXPECT_EQ(Shown(*a, 7), "1d");
}

TEST_F(TaskHandlersTest, ARequiredDateUnderHonouredRequiredDatesKeepsTheProjectStartForUndo)
{
    project_->projectFlags |= Project::kHonorReqDates;
    // Typing the required date does not move the project start itself, but the undo step must
    // still hold the start as it was before the edit. The test moves it by hand and expects undo
    // to restore both the start and the unset required date.
    const DateTime start = project_->startDate;
    ASSERT_EQ(Type(*a, 15, "1/20/26", 0), 0);
    project_->startDate = MakeDateTime(2026, 1, 2, 8, 0);  // as a schedule honouring it would
    manager().Undo();
    EXPECT_EQ(project_->startDate, start);
    EXPECT_EQ(a->requiredDate, -1);
}

TEST_F(TaskHandlersTest, BaselineDatesStayInOrderAndMarkTheBaselineRange)
{
    // Cleared so that the check after typing shows the mark being set by the edit.
    project_->flags2 &= uint8_t(~Project::kBaselineRangeStale);
    ASSERT_EQ(Type(*a, 34, "1/6/26"), 0);
    EXPECT_EQ(a->baseStart, MakeDateTime(2026, 1, 6));
    EXPECT_NE(project_->flags2 & Project::kBaselineRangeStale, 0);
    // A baseline finish of 5 January would come before the start of 6 January. The reverse case
    // below, a start of 12 January after a finish of 9 January, gives the same message.
    EXPECT_EQ(Type(*a, 35, "1/5/26"), 6383);
    ASSERT_EQ(Type(*a, 35, "1/9/26"), 0);
    EXPECT_EQ(Type(*a, 34, "1/12/26"), 6383);
    // Clearing stores -1, the unset date.
    ClearField(*a, 34, FieldTextMode::Edit);
    EXPECT_EQ(a->baseStart, -1);
    // The option alone makes the baseline start read-only for this task.
    a->options |= TaskOption::Subproject;
    EXPECT_TRUE(a->IsFieldReadOnly(34));
}

TEST_F(TaskHandlersTest, TypingTheSamePercentCompleteChangesNothing)
{
    // The task already stands at zero percent, so the text is accepted without changing the value.
    // An undo group is opened all the same, while the progress date stays 0.
    ASSERT_EQ(Type(*a, 9, "0%", 0), 0);
    std::string menu;
    EXPECT_TRUE(manager().UndoMenuText(menu)) << "the edit's group is open";
    EXPECT_EQ(Shown(*a, 9), "0.00%");
    EXPECT_EQ(a->ProgressDate(), 0);
}

TEST_F(TaskHandlersTest, ASummaryRowRollsUpItsOutlineChildren)
{
    Task* parent = AddTask("Phase", 0);
    Task* first = AddTask("Dig", 480);
    Task* second = AddTask("Pour", 960);
    Task* next = AddTask("Next phase", 480);
    project_->orderMode = WbsOrder;
    // Equal levels keep the later task out of the parent's group; the two tasks between them are
    // one level deeper.
    parent->wbsNode.level = next->wbsNode.level = 1;
    first->wbsNode.level = second->wbsNode.level = 2;
    preferences.timeWithDate = 1;
    preferences.timeFormat = kTime24Hour;
    first->schedStart = MakeDateTime(2026, 1, 7, 8, 0);
    first->schedFinish = MakeDateTime(2026, 1, 7, 17, 0);
    second->schedStart = MakeDateTime(2026, 1, 8, 8, 0);
    second->schedFinish = MakeDateTime(2026, 1, 9, 17, 0);
    // The parent's own date differs from both expected results, so a row that merely showed its
    // own value would fail.
    parent->schedStart = parent->schedFinish = MakeDateTime(2026, 1, 8, 8, 0);
    // Wider than all the other dates, so including this task would shift both the start and the
    // finish.
    next->schedStart = MakeDateTime(2026, 1, 2, 8, 0);
    next->schedFinish = MakeDateTime(2026, 2, 2, 17, 0);
    char text[kFieldTextBuffer];
    // The earliest of 7, 8 and 8 January gives the start; the latest finish is the second child's,
    // on 9 January at 17:00.
    parent->FieldText(29, text, 1);
    EXPECT_STREQ(text, "01/07/26 08:00");
    parent->FieldText(30, text, 1);
    EXPECT_STREQ(text, "01/09/26 17:00");
    // Only scheduled dates are assigned in this test, yet field 80 yields the same rolled-up
    // start.
    parent->FieldText(80, text, 1);
    EXPECT_STREQ(text, "01/07/26 08:00") << "Early Start rolls up like Sched Start";
    // With 0 as the last argument the same field gives the parent's own finish instead of the
    // roll-up.
    parent->FieldText(30, text, 0);
    EXPECT_STREQ(text, "01/08/26 08:00") << "its own row shows its own value";
    // This fixture has no TearDown() that resets the order mode, so the test does it itself.
    project_->orderMode = SheetOrder;
}

}  // namespace
