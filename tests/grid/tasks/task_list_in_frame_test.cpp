// The Task List as the main frame shows it: built by the view factory for view type 2, laid
// out in the split view frame, and pictured with a small WBS project.
#include <gtest/gtest.h>

#include "frame/batch_commands.h"
#include "frame/command_ids.h"
#include "frame/services/batch_services.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_list_sheet.h"
#include "grid/task_list_view.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task_fields.h"
#include "report/services/print_job_services.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace {

class TaskListInFrameTest : public frametest::FrameWorld {
protected:
    void TearDown() override
    {
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        if (project_) {
            OpenProjects()->UnlinkWithoutUndo(project_);
            testsupport::FreeSheetTasks(*project_);
            delete project_;
        }
        RegisterViewFactory(view_types::TaskList, nullptr);
        FrameWorld::TearDown();
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        TaskListSheet::Remembered() = {};
    }
    Project& WbsProject()
    {
        project_ = new Project();
        project_->orderMode = WbsOrder;
        project_->startDate = MakeDateTime(1993, 1, 4, 8);
        OpenProjects()->Add(project_);
        const struct {
            const char* name;
            int32_t days;
            uint8_t level;
        } tasks[] = {{"Site work", 1, 1}, {"Survey", 2, 2}, {"Excavate", 3, 2}, {"Structure", 1, 1},
                     {"Footings", 2, 2},  {"Walls", 4, 2},  {"Roof", 3, 2},     {"Handover", 1, 1}};
        for (const auto& t : tasks)
            (void)testsupport::AppendOutlineTask(*project_, t.name, t.days * 480, t.level);
        EXPECT_TRUE(project_->Schedule());
        project_->activeTask = project_->firstSheet;
        return *project_;
    }

    // The frame on the WBS project with the Task List shown and its sheet focused; null when
    // the view is not the Task List.
    TaskListSheet* FocusedTaskList()
    {
        InstallSheetGridServices();
        StartWorld(1024, 768);
        (void)WbsProject();
        MakeFrame();
        frame->SwitchView(view_types::TaskList);
        win::user::PumpUntilIdle();
        auto* view = dynamic_cast<TaskListFrameView*>(frame->CurrentView());
        if (!view)
            return nullptr;
        view->Sheet().SetFocus();
        win::user::PumpUntilIdle();
        return &view->Sheet();
    }

    Project* project_ = nullptr;
};

TEST_F(TaskListInFrameTest, TheViewFactoryBuildsTheTaskListAndTheFrameLaysItOut)
{
    InstallSheetGridServices();
    StartWorld(1024, 768);
    Project& project = WbsProject();
    // Footings' parent collapsed: its three children are hidden.
    project.firstSheet->nextInSheet->nextInSheet->nextInSheet->wbsNode.collapsed = 1;
    MakeFrame();
    frame->SwitchView(view_types::TaskList);
    win::user::PumpUntilIdle();
    ASSERT_EQ(frame->CurrentViewType(), view_types::TaskList);
    auto* view = dynamic_cast<TaskListFrameView*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    TaskListSheet& sheet = view->Sheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_GT(sheet.CanvasRect().Width(), 600);
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_TRUE(sheet.HasMarkColumn());
    EXPECT_EQ(sheet.CurrentRow(), 0);
    int32_t nameColumn = -1;
    for (int32_t c = 0; c < sheet.ColumnCount() && nameColumn < 0; ++c)
        if (sheet.ColumnFieldId(c) == TaskField::TaskName)
            nameColumn = c;
    EXPECT_EQ(sheet.CellText(3, nameColumn), "Structure");
    EXPECT_EQ(sheet.CellText(4, nameColumn), "Handover");
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        win::user::CurrentScreen().SaveAsPng((keep / "task_list_in_frame.png").string());
}

}  // namespace

namespace {

// A menu command hands the focus back through the focus stack: the sheet the planner typed in
// has it again, so that the next keys typed reach the sheet and not the frame.
TEST_F(TaskListInFrameTest, WithoutAPrintJobOfItsOwnTheTaskListHasNothingToPrint)
{
    InstallSheetGridServices();
    StartWorld(1024, 768);
    WbsProject();
    MakeFrame();
    frame->SwitchView(view_types::TaskList);
    win::user::PumpUntilIdle();
    ASSERT_EQ(frame->CurrentViewType(), view_types::TaskList);
    static std::vector<int16_t> printed;
    printed.clear();
    GetBatchServices().printCurrentView = [](Window*, ChangeNode*, int16_t, int16_t) {
        printed.push_back(MainFrame::Current()->CurrentViewType());
        return true;
    };
    PrintJobServices& jobs = GetPrintJobServices();
    const auto kept = jobs.viewHasPrintJob;
    // Only the Gantt chart has a job: the Task List says so rather than print the chart.
    jobs.viewHasPrintJob = [](int16_t type) { return type == view_types::GanttChart; };
    EXPECT_TRUE(frame->NothingToPrint());
    boxes.clear();
    PrintCommand("Print", BatchPrintRecord{view_types::TaskList, 0, 1, 1, 0, 0}).Play();
    EXPECT_TRUE(printed.empty()) << "a recorded Print follows the same rule";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is nothing to print.");
    // With a job of its own, a Task List with tasks prints.
    jobs.viewHasPrintJob = [](int16_t) { return true; };
    EXPECT_FALSE(frame->NothingToPrint());
    PrintCommand("Print", BatchPrintRecord{view_types::TaskList, 0, 1, 1, 0, 0}).Play();
    EXPECT_EQ(printed, (std::vector<int16_t>{view_types::TaskList}));
    jobs.viewHasPrintJob = kept;
    GetBatchServices().printCurrentView = nullptr;
}

TEST_F(TaskListInFrameTest, TheSheetHasTheFocusAgainAfterAMenuCommand)
{
    TaskListSheet* focused = FocusedTaskList();
    ASSERT_NE(focused, nullptr);
    TaskListSheet& sheet = *focused;
    ASSERT_EQ(win::GetFocus(), sheet.Handle());
    for (const uint16_t item : {menu_items::Undo, menu_items::Redo}) {
        SCOPED_TRACE(item);
        win::SendMessage(frame->Handle(), win::WM_COMMAND, item, 0);
        win::user::PumpUntilIdle();
        EXPECT_EQ(win::GetFocus(), sheet.Handle());
    }
}

}  // namespace

namespace {

// Indent chosen from the menu, through the frame's command table, acts on the row the planner
// selected in the focused sheet.
TEST_F(TaskListInFrameTest, IndentFromTheMenuIndentsTheSelectedRow)
{
    TaskListSheet* sheet = FocusedTaskList();
    ASSERT_NE(sheet, nullptr);
    // Excavate, the second child of Site work, becomes a child of Survey.
    Task* excavate = project_->firstSheet->nextInSheet->nextInSheet;
    ASSERT_EQ(excavate->wbsNode.level, 2);
    ASSERT_TRUE(sheet->SetCurrentCell(2, 1, true));
    win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::Indent, 0);
    win::user::PumpUntilIdle();
    EXPECT_EQ(excavate->wbsNode.level, 3);
}

}  // namespace
