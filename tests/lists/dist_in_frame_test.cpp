// The distribution spreadsheet in the whole program: Window > Distribution Spreadsheet and its
// view button show the active project's rows, Set Active Task reaches the view, and pictures
// of it at day and week periods at 1024 x 768.
#include <gtest/gtest.h>

#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_pane.h"
#include "lists/dist_period_pane.h"
#include "lists/dist_sheet_view.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/classlib/app.h"
#include "platform/user/menus.h"
#include "model/task_fields.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"
#include "tests/frame/frame_world.h"

namespace {

// Runs the distribution spreadsheet inside a real frame window, driving it with menu and button
// commands and reading the results back from its panes, the tasks and the undo history. The
// fixture builds one small linked and scheduled project with resources assigned, makes it the
// active project, and only then creates the frame. Tests reach the panes through View(), which
// works only while the distribution view is the current one. The project, resource table, undo
// history, settings and view factories are shared by the whole process, so each test must hand
// them back clean through TearDown.
class DistInFrameTest : public frametest::FrameWorld {
protected:
    // The order matters: services go in before the world starts, and the project is filled,
    // scheduled and made active before MakeFrame, so the first view opened already finds its rows.
    void SetUp() override
    {
        InstallSheetGridServices();
        InstallListServices();
        StartWorld(1024, 768);
        std::vector<Resource*> resources;
        for (const char* name : {"Crew", "Mason", "Joiner"}) {
            auto* resource = new Resource();
            resource->name = name;
            resource->number = ResourceTable::Global()->AssignNextNumber();
            (void)ResourceTable::Global()->Append(resource);
            resources.push_back(resource);
        }
        project = new Project();
        project->projectName = "House";
        project->startDate = MakeDateTime(1993, 1, 4, 8);
        Task* previous = nullptr;
        for (const auto& [name, days] : {std::pair{"Survey", 1}, {"Footings", 3}, {"Walls", 5}, {"Roof", 2}}) {
            // Durations are in minutes, 480 to a working day, so Footings gets 3 * 480 = 1440.
            // With each task linked to the one before, Survey falls on Monday 4, Footings on
            // Tuesday 5 to Thursday 7, and Walls starts on Friday 8. The dates in the tests rest
            // on this.
            Task& task = testsupport::AppendOutlineTask(*project, name, days * 480, 1);
            if (previous) {
                EXPECT_EQ(project->AddLink(previous, &task, 0), 0);
            }
            previous = &task;
            tasks.push_back(&task);
        }
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        // The assignments made here are setup, not user actions, so undo is suspended around them.
        // The tests later read the undo menu text and expect their own command there.
        UndoManager::Instance()->Suspend();
        for (size_t i = 1; i < tasks.size(); ++i) {
            // The index i % 3 gives Footings to Mason, Walls to Joiner and Roof to Crew (3 % 3 =
            // 0). Survey is skipped because the loop starts at 1. Crew is added to Walls
            // afterwards, which makes it the one task with two rows.
            EXPECT_TRUE(AddAssignment(*tasks[i], resources[i % 3], true, false, nullptr, false, nullptr));
        }
        EXPECT_TRUE(AddAssignment(*tasks[2], resources[0], true, false, nullptr, false, nullptr));
        UndoManager::Instance()->Resume();
        EXPECT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
        saved = GetDistributionSettings();
        MakeFrame();
    }
    void TearDown() override
    {
        // Leaves the distribution view while the project and settings it displays still exist;
        // both are replaced or freed below.
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        GetDistributionSettings() = saved;
        // The undo history goes before the tasks are freed, since its entries concern those tasks.
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
        // Assignments tie tasks to resources, so they are freed first, then the project, and the
        // resource table is emptied last.
        testsupport::FreeTaskAssignments(*project);
        testsupport::CloseAndFreeProject(project);
        if (ResourceTable::Global())
            ResourceTable::Global()->Clear();
        FrameWorld::TearDown();
        RegisterViewFactory(view_types::ProjectList, nullptr);
        RegisterViewFactory(view_types::ResourceList, nullptr);
        RegisterViewFactory(view_types::DistributionSpreadsheet, nullptr);
        GetListServices() = ListServices{};
        // Just these two hooks of the grid services return to their defaults, taken from a fresh
        // object; the others stay as they are.
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
    }
    // Null when the current view is of another type, so tests assert on it before using the panes.
    DistSheetView* View() const
    {
        auto* view = dynamic_cast<DistSheetFrameView*>(frame->CurrentView());
        return view ? &view->View() : nullptr;
    }

    Project* project = nullptr;
    // In sheet order: 0 Survey, 1 Footings, 2 Walls, 3 Roof. These are task indexes, not view
    // rows: Roof is tasks[3] but row 4, because Walls takes two rows.
    std::vector<Task*> tasks;
    DistributionSettings saved;
};

TEST_F(DistInFrameTest, WindowDistributionSpreadsheetShowsTheActiveProjectsRows)
{
    Menu(menu_items::DistributionView);
    ASSERT_EQ(frame->CurrentViewType(), view_types::DistributionSpreadsheet);
    DistSheetView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_GT(view->CanvasRect().Width(), 600);
    // Survey without assignments, then one row per assignment.
    EXPECT_EQ(view->Rows().RowCount(), 5);
    const int32_t nameColumn = ColumnOfField(view->TaskPane(), TaskField::TaskName);
    EXPECT_EQ(view->TaskPane().CellText(0, nameColumn), "Survey");
    EXPECT_EQ(view->TaskPane().CellText(1, nameColumn), "Footings");
    EXPECT_EQ(view->ResourcePane().CellText(1, ColumnOfField(view->ResourcePane(), AssignmentField::ResourceName)),
              "Mason");
    // Tuesday 5 is the first day of Footings, and one resource working all of it gives 8h.
    EXPECT_EQ(view->PeriodPane().CellText(1, view->PeriodPane().ColumnOfDate(MakeDateTime(1993, 1, 5))), "8h");
    EXPECT_EQ(win::GetFocus(), view->PeriodPane().Handle());
    KeepPicture("distribution_days.png");

    // Set Active Task brings the task's row into the view.
    project->activeTask = tasks[3];
    frame->CurrentView()->BringTaskIntoView(*tasks[3]);
    // Both panes must land on the same row, as they show the same assignments side by side.
    EXPECT_EQ(view->PeriodPane().CurrentRow(), 4);
    EXPECT_EQ(view->TaskPane().CurrentRow(), 4);
}

TEST_F(DistInFrameTest, TheViewsItemsAreEnabledOnASelectedPeriodAndActThere)
{
    Menu(menu_items::DistributionView);
    DistSheetView* view = View();
    ASSERT_NE(view, nullptr);
    DistPeriodPane& periods = view->PeriodPane();
    ASSERT_EQ(win::GetFocus(), periods.Handle());
    // Sends WM_INITMENU first, as Windows does when a menu is opened, so that the frame sets the
    // item states for the present selection before they are read. An item absent from the menu
    // counts as not enabled.
    const auto enabled = [this](uint16_t item) {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        const win::UINT state = win::GetMenuState(win::GetMenu(frame->Handle()), item, win::MF_BYCOMMAND);
        return state != win::UINT(-1) && (state & (win::MF_GRAYED | win::MF_DISABLED)) == 0;
    };
    for (const uint16_t item : {menu_items::PlanToBaseline, menu_items::BaselineToBcwp, menu_items::CompleteUpToDate,
                                menu_items::ExtendDistribution, menu_items::DelayDistribution}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(enabled(item));
    }
    // Footings (row 1) is Tuesday 5 to Thursday 7: Complete up to Date on Wednesday 6.
    const int32_t column = periods.ColumnOfDate(MakeDateTime(1993, 1, 6));
    ASSERT_TRUE(periods.SetCurrentCell(1, column, false));
    ASSERT_TRUE(periods.SelectRange(0, 1, 1, column, column, true));
    Menu(menu_items::CompleteUpToDate);
    // Done through the end of Wednesday's work.
    EXPECT_EQ(SignedDateMagnitude(tasks[1]->completedThrough), MakeDateTime(1993, 1, 6, 17));
    std::string undo;
    ASSERT_TRUE(UndoManager::Instance()->UndoMenuText(undo));
    EXPECT_NE(undo.find("Modify %Complete"), std::string::npos) << undo;

    // The zoom buttons act on the periods: from days in to hours, then out to days again.
    ASSERT_EQ(GetDistributionSettings().calendarScale, dist_scales::Day);
    EXPECT_TRUE(frame->ExecuteCommand(uint16_t(dist_commands::kZoomIn)));
    EXPECT_EQ(GetDistributionSettings().calendarScale, dist_scales::Hour);
    EXPECT_TRUE(frame->ExecuteCommand(uint16_t(dist_commands::kZoomOut)));
    EXPECT_EQ(GetDistributionSettings().calendarScale, dist_scales::Day);
}

// Rows of the view: Survey 0, Footings 1, Walls 2-3 (Joiner and Crew), Roof 4.
class DistTaskItemsTest : public DistInFrameTest {
protected:
    // The view opens with the focus in the period pane. The task items act on the selection of the
    // task pane, so the focus is moved there and the messages this causes are handled before a
    // test goes on.
    DistFieldPane& ShowTaskPane()
    {
        Menu(menu_items::DistributionView);
        DistSheetView* view = View();
        EXPECT_NE(view, nullptr);
        view->TaskPane().SetFocus();
        win::user::PumpUntilIdle();
        return view->TaskPane();
    }
    // Selects across all columns, with the current cell placed first. A failed ASSERT here leaves
    // only this helper, not the calling test.
    static void SelectWholeRows(DistFieldPane& pane, int32_t from, int32_t to, int32_t current)
    {
        ASSERT_TRUE(pane.SetCurrentCell(current, 0, false));
        ASSERT_TRUE(pane.SelectRange(0x0001, from, to, 0, pane.ColumnCount() - 1, true));
    }
    // Looks for marks that a command put on its tasks and did not take off again.
    bool AnyTaskMarked() const
    {
        for (const Task* task : tasks)
            if (task->marks & TaskMark::MarkedForCommand)
                return true;
        return false;
    }
};

TEST_F(DistTaskItemsTest, IndentUndentAndTaskFunctionsActOnTheSelectedTasks)
{
    project->orderMode = 1;
    DistFieldPane& pane = ShowTaskPane();
    // Walls and Roof go under Footings.
    SelectWholeRows(pane, 2, 4, 2);
    // Walls fills two of the three selected rows but is one task, so it must move in by one level,
    // from 1 to 2, and not once per row.
    Menu(menu_items::Indent);
    EXPECT_EQ(tasks[1]->OutlineLevel(1), 1);
    EXPECT_EQ(tasks[2]->OutlineLevel(1), 2);
    EXPECT_EQ(tasks[3]->OutlineLevel(1), 2);
    EXPECT_FALSE(AnyTaskMarked());
    // Roof alone comes back.
    SelectWholeRows(pane, 4, 4, 4);
    Menu(menu_items::Undent);
    EXPECT_EQ(tasks[2]->OutlineLevel(1), 2);
    EXPECT_EQ(tasks[3]->OutlineLevel(1), 1);
    // Set to ALAP on Footings only, from a cell of its row.
    ASSERT_TRUE(pane.SetCurrentCell(1, 0, false));
    ASSERT_TRUE(pane.SelectRange(0, 1, 1, 0, 0, true));
    // A single selected cell is enough to pick its task; the tasks on either side are checked to
    // be untouched.
    Menu(menu_items::SetAlap);
    EXPECT_TRUE(tasks[1]->Is(TaskOption::Alap));
    EXPECT_FALSE(tasks[2]->Is(TaskOption::Alap));
    EXPECT_FALSE(tasks[0]->Is(TaskOption::Alap));
    // From the period pane the items find no task pane selection and change nothing.
    View()->PeriodPane().SetFocus();
    win::user::PumpUntilIdle();
    Menu(menu_items::SetAsap);
    EXPECT_TRUE(tasks[1]->Is(TaskOption::Alap));
}

TEST_F(DistTaskItemsTest, DeleteRemovesTheSelectedTasksAndTheNextTakesTheCurrentRow)
{
    DistFieldPane& pane = ShowTaskPane();
    // Walls' two rows, the current cell on its second.
    SelectWholeRows(pane, 2, 3, 3);
    Menu(menu_items::Delete);
    // Two rows were selected but both belong to Walls, so the count drops by one, from 4 to 3.
    ASSERT_EQ(project->taskCount, 3);
    EXPECT_EQ(std::string(project->firstSheet->nextInSheet->nextInSheet->taskName.Text()), "Roof");
    // With rows 2 and 3 gone, Roof moves up from row 4 to row 2, and the current row and the
    // active task both go to it.
    EXPECT_EQ(pane.CurrentRow(), 2);
    EXPECT_EQ(View()->Rows().MapRow(2).task, tasks[3]);
    EXPECT_EQ(project->activeTask, tasks[3]);
    // Reads Walls through the fixture's pointer although it is deleted, as does the check after
    // the undo, so the task object has to outlive the command while it can still be undone.
    EXPECT_FALSE(AnyTaskMarked());
    std::string undo;
    ASSERT_TRUE(UndoManager::Instance()->UndoMenuText(undo));
    EXPECT_NE(undo.find("Delete Task"), std::string::npos) << undo;
    UndoManager::Instance()->Undo();
    win::user::PumpUntilIdle();
    EXPECT_EQ(project->taskCount, 4);
    EXPECT_FALSE(tasks[2]->marks & TaskMark::MarkedForCommand) << "the task comes back unmarked";
}

TEST_F(DistInFrameTest, TheViewButtonShowsTheViewAtWeekPeriods)
{
    DistributionSettings& settings = GetDistributionSettings();
    // The settings are changed before the view exists, and the calendar format and the count of
    // shown rows are derived from them, hence the two refresh calls after the assignments.
    settings.calendarScale = 3;
    settings.RefreshCalendarFormat();
    settings.SetShowsRow(2, true, true);
    settings.showSummaryLines = 1;
    settings.RecountShownRows();
    EXPECT_TRUE(frame->ExecuteCommand(buttons::Distribution));
    win::user::PumpUntilIdle();
    DistSheetView* view = View();
    ASSERT_NE(view, nullptr);
    // Two kinds of row are shown, so the summary takes 2 lines, Survey without assignments 1, and
    // the four assignments 2 each: 11 in all.
    EXPECT_EQ(view->Rows().RowCount(), 2 + 1 + 4 * 2);
    // The kind column takes column 0, which puts the first week in column 1 below.
    EXPECT_TRUE(DistPeriodPane::HasKindColumn());
    // The first week: Footings' three days by Mason and Walls' first day by Joiner and Crew,
    // totalled in days.
    EXPECT_EQ(view->PeriodPane().CellText(0, 1), "5d");
    KeepPicture("distribution_weeks.png");
}

}  // namespace
