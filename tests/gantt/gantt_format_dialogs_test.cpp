// The Gantt format dialogs over marked tasks: controls open at the marked tasks' common
// value and blank when they differ, OK writes only what was set, clears the marks, marks the
// projects as changed and broadcasts code 27; the summarization format's outline moves and
// flags are one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/change_codes.h"
#include "gantt/gantt_format_dialogs.h"
#include "gantt/services/gantt_format_services.h"
#include "gantt/services/gantt_services.h"
#include "report/services/print_job_services.h"
#include "model/field_list.h"
#include "model/prototypes.h"
#include "model/task_fields.h"
#include "platform/user/message_box.h"
#include "tests/gantt/gantt_chart_fixture.h"

namespace charttest {
namespace {

namespace ids = gantt_format_ids;

// Each test starts with a saved project in WBS order, where B is a child of A. Tests mark tasks
// first and construct the dialog afterwards, since its controls are filled from the marked tasks;
// Click then plays the user's part, and the tasks, the project's flags and the broadcast codes
// show the result.
class FormatDialogTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        project = &NewProject(WbsOrder);
        a = &AddTask(*project, "A", 2);
        b = &AddTask(*project, "B", 2, 2);
        c = &AddTask(*project, "C", 2);
        // This comes after the tasks are added, so that a later unsaved state can be put down to
        // the dialog.
        project->SetSaved(true);
    }
    static void Mark(Task& task)
    {
        // A mark has two parts, a bit in the task and a flag in its project saying that marked
        // tasks exist. Set both together; the dialogs' OK clears both.
        task.marks |= 0x02;
        task.project->markFlags |= Project::kHasMarkedTasks;
    }
    static bool Marked(const Task& task) { return (task.marks & 0x02) != 0; }
    template <class Dialog>
    void Click(Dialog& dialog, uint16_t id)
    {
        // This sends just the command message a button would send. It doesn't change a check box's
        // state, so a test has to set that itself beforehand.
        dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0);
    }
    std::vector<std::string> WbsOrderNames() const
    {
        std::vector<std::string> names;
        // The outline is a linked list in display order, children included, so following next from
        // the head gives the names as they are listed.
        for (OutlineNode* node = project->wbsOutline.head; node; node = node->next)
            names.push_back(static_cast<Task*>(node->record)->taskName.Text());
        return names;
    }
    int16_t LabelPosition(int16_t field)
    {
        // A combo selects by place in the field list while a task stores the field's number; this
        // turns the number into the place.
        return ListedFieldPosition(*GetPrototypes().taskDefault, field, ids::kNotALabelField);
    }

    Project* project = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
};

TEST_F(FormatDialogTest, DifferentLeftLabelsOpenWithNoChoiceAndOkKeepsBoth)
{
    a->leftGanttLabel = TaskField::TaskName;
    b->leftGanttLabel = TaskField::TaskNumber;
    a->rightGanttLabel = b->rightGanttLabel = TaskField::TaskName;
    a->topGanttLabel = b->topGanttLabel = TaskField::TaskName;
    c->topGanttLabel = TaskField::TaskName;
    Mark(*a);
    Mark(*b);
    LabelingFormatDialog dialog(frame.get(), root.get());
    // A selection of -1 means the marked tasks differ, while 0 is the entry "None", a real common
    // value. Mixing them up would make OK erase labels that merely differ.
    EXPECT_EQ(dialog.Combo(0).GetSelection(), -1);
    EXPECT_EQ(dialog.Combo(1).GetSelection(), LabelPosition(TaskField::TaskName));
    EXPECT_EQ(dialog.Combo(3).GetSelection(), 0);
    EXPECT_EQ(dialog.Combo(3).GetString(0), "None");
    // "None" for the top label.
    dialog.Combo(2).ChangeSelection(0);
    Click(dialog, win::IDOK);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(a->leftGanttLabel, TaskField::TaskName);
    EXPECT_EQ(b->leftGanttLabel, TaskField::TaskNumber);
    EXPECT_EQ(a->rightGanttLabel, TaskField::TaskName);
    EXPECT_EQ(a->topGanttLabel, -1);
    EXPECT_EQ(b->topGanttLabel, -1);
    // The unmarked task keeps its label; every mark is cleared and the project is unsaved.
    EXPECT_EQ(c->topGanttLabel, TaskField::TaskName);
    EXPECT_FALSE(Marked(*a) || Marked(*b));
    EXPECT_EQ(project->markFlags & Project::kHasMarkedTasks, 0);
    EXPECT_FALSE(project->IsSaved());
    // One OK gives one broadcast, even with two tasks marked.
    EXPECT_EQ(root->Count(change_codes::kGanttFormatsChanged), 1);
}

TEST_F(FormatDialogTest, AChosenFieldIsWrittenByItsPlaceInTheList)
{
    Mark(*c);
    LabelingFormatDialog dialog(frame.get(), root.get());
    dialog.Combo(1).ChangeSelection(LabelPosition(TaskField::TaskNumber));
    Click(dialog, win::IDOK);
    EXPECT_EQ(c->rightGanttLabel, TaskField::TaskNumber);
    // The left combo was left at its opening value, so the task still has -1, no label.
    EXPECT_EQ(c->leftGanttLabel, -1);
}

TEST_F(FormatDialogTest, UntouchedSummarizationWritesNothingButClearsMarksAndUnsaves)
{
    b->displayOptions |= TaskDisplay::HideGanttBar;
    Mark(*a);
    Mark(*b);
    const uint8_t optionsA = a->displayOptions;
    const uint8_t optionsB = b->displayOptions;
    const std::vector<std::string> order = WbsOrderNames();
    // Undo has to be on here, or the check for zero undo groups would pass whatever the dialog
    // did.
    UndoManager::Instance()->Enable();
    SummarizationFormatDialog dialog(frame.get(), root.get());
    // Both span bars; the hidden bar differs, so its box is clear.
    EXPECT_TRUE(dialog.SpanButton().isChecked());
    EXPECT_FALSE(dialog.MultiButton().isChecked());
    EXPECT_FALSE(dialog.Check(ids::kHideBar).isChecked());
    Click(dialog, win::IDOK);
    EXPECT_EQ(a->displayOptions, optionsA);
    // B's bar stays hidden although the box showed clear: a box that was not touched is not
    // written back.
    EXPECT_EQ(b->displayOptions, optionsB);
    EXPECT_EQ(WbsOrderNames(), order);
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
    EXPECT_FALSE(Marked(*a));
    EXPECT_FALSE(project->IsSaved());
    EXPECT_EQ(root->Count(change_codes::kGanttFormatsChanged), 1);
}

TEST_F(FormatDialogTest, ExcludeFromWbsMovesTheNodeToTheEndAndOneUndoRestoresNodesAndFlags)
{
    ASSERT_EQ(WbsOrderNames(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(b->wbsNode.level, 2);
    Mark(*b);
    UndoManager::Instance()->Enable();
    const uint8_t before = b->displayOptions;
    {
        SummarizationFormatDialog dialog(frame.get(), root.get());
        // The state is set first and the click sent second, because the message alone leaves the
        // box as it was.
        dialog.Check(ids::kExcludeFromWbs).SetCheck(1);
        Click(dialog, ids::kExcludeFromWbs);
        Click(dialog, ids::kMultiBar);
        EXPECT_EQ(dialog.RadioState(), 2);
        Click(dialog, win::IDOK);
    }
    // B leaves its place under A, goes to the end of the list and becomes a top-level node without
    // a parent.
    EXPECT_EQ(WbsOrderNames(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(b->wbsNode.level, 1);
    EXPECT_EQ(b->wbsNode.parent, nullptr);
    // OutlineExcludeShift is a bit number and needs the shift, whereas ParentSumBarSpan is already
    // a mask.
    EXPECT_NE(b->displayOptions & (1 << TaskDisplay::OutlineExcludeShift), 0);
    EXPECT_EQ(b->displayOptions & TaskDisplay::ParentSumBarSpan, 0);
    std::string undo;
    ASSERT_TRUE(UndoManager::Instance()->UndoMenuText(undo));
    EXPECT_NE(undo.find("Gantt Summarization Format"), std::string::npos) << undo;
    // A single Undo has to bring back the order, the level, the parent and the flags; if they were
    // in separate groups, some of the checks below would fail.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(WbsOrderNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(b->wbsNode.level, 2);
    EXPECT_EQ(b->wbsNode.parent, &a->wbsNode);
    EXPECT_EQ(b->displayOptions, before);
}

TEST_F(FormatDialogTest, TheOverviewComboShowsNoneForNoLineAndOkWritesTheChosenLine)
{
    Mark(*a);
    Mark(*c);
    c->displayOptions |= TaskDisplay::LabelInOverview;
    OverviewFormatDialog dialog(frame.get(), root.get());
    // The list holds "None" and five line numbers. An entry's index is the line number itself, so
    // index 3 writes 3 and index 0 stands for no line.
    ASSERT_EQ(dialog.LineBox().GetCount(), 6);
    EXPECT_EQ(dialog.LineBox().GetSelection(), 0);
    EXPECT_EQ(dialog.LineBox().GetString(0), "None");
    EXPECT_EQ(dialog.LineBox().GetString(3), "3");
    // C has the labels option and A does not, so the box opens clear, as it does for any mixed
    // value.
    EXPECT_FALSE(dialog.LabelsBox().isChecked());
    dialog.LineBox().ChangeSelection(3);
    Click(dialog, win::IDOK);
    EXPECT_EQ(a->overviewNumber, 3);
    EXPECT_EQ(c->overviewNumber, 3);
    EXPECT_EQ(b->overviewNumber, 0);
    // The labels box was not touched: each task keeps its own.
    EXPECT_NE(c->displayOptions & TaskDisplay::LabelInOverview, 0);
    EXPECT_EQ(a->displayOptions & TaskDisplay::LabelInOverview, 0);
}

TEST_F(FormatDialogTest, CancelWritesNothingAndKeepsTheMarks)
{
    Mark(*a);
    OverviewFormatDialog dialog(frame.get(), root.get());
    // A changed selection is needed for the test to mean something: Cancel must throw it away and
    // leave marks, saved state and broadcasts as they were.
    dialog.LineBox().ChangeSelection(2);
    Click(dialog, win::IDCANCEL);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(a->overviewNumber, 0);
    EXPECT_TRUE(Marked(*a));
    EXPECT_TRUE(project->IsSaved());
    EXPECT_EQ(root->Count(change_codes::kGanttFormatsChanged), 0);
}

TEST_F(FormatDialogTest, TheChartsLibraryOffersTheThreeDialogsToTheFrame)
{
    InstallGanttServices();
    auto run = GetGanttFormatServices().runFormatDialog;
    // The installed hooks are global, so all three tables go back to their defaults once the
    // function is copied. This stands before the ASSERT, which could otherwise end the test with
    // the hooks still in place.
    GetGanttFormatServices() = GanttFormatServices{};
    GetGanttServices() = GanttServices{};
    GetPrintJobServices() = PrintJobServices{};
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run(267, frame.get(), root.get()));
    EXPECT_FALSE(run(263, frame.get(), root.get()));
}

}  // namespace
}  // namespace charttest
