// The list views in the whole program: Window > Resource List and Project List and their view
// buttons show the lists the view factory builds, the Edit items and the outline commands reach
// the focused list, and pictures of both at 1024 x 768.
#include <gtest/gtest.h>

#include "core/change_node.h"
#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/assignment_pane.h"
#include "lists/list_views.h"
#include "lists/project_list_sheet.h"
#include "lists/resource_list_sheet.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/classlib/app.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "tests/lists/lists_frame_world.h"

namespace {

// Runs the lists inside the whole frame: set-up fills the shared resource table and the
// open-project list and only then makes the frame, so the views are built over data that is
// already there. The tests switch views by menu item or view button, fetch the sheet from the
// frame's current view, and compare its rows, columns and current cell with the shared table and
// projects. Commands go through the frame and not straight to the sheet, so their routing is
// tested too. The inherited tear-down closes the projects and empties the table.
class ListsInFrameTest : public liststest::ListsFrameWorld {
protected:
    void SetUp() override
    {
        StartListsWorld();
        // On the emptied table the numbers run from 1 in this order: Crew 1, Mason 2, Joiner 3,
        // Plant 4. The tests look resources up by these numbers and expect number n in row n - 1,
        // so a name added or moved here shifts both.
        for (const char* name : {"Crew", "Mason", "Joiner", "Plant"}) {
            auto* resource = new Resource();
            resource->name = name;
            resource->number = ResourceTable::Global()->AssignNextNumber();
            (void)ResourceTable::Global()->Append(resource);
        }
        for (const char* name : {"House", "Garage"}) {
            auto* project = new Project();
            project->projectName = name;
            project->startDate = MakeDateTime(1993, 1, 4, 8);
            (void)testsupport::AppendOutlineTask(*project, "Survey", 480, 1);
            (void)testsupport::AppendOutlineTask(*project, "Build", 960, 1);
            project->activeTask = project->firstSheet;
            // The project joins the open list with its tasks already in place, and is scheduled
            // after that. House becomes row 0 of the project list and Garage row 1, the same
            // indexes as in projects_.
            OpenProjects()->Add(project);
            EXPECT_TRUE(project->Schedule());
            projects_.push_back(project);
        }
        MakeFrame();
    }
    // Null unless the frame currently shows the resource list, so callers assert on it before use.
    // The sheet belongs to the view: fetch it again after a switch of view.
    ResourceListSheet* ResourceList() const
    {
        auto* view = dynamic_cast<ResourceListFrameView*>(frame->CurrentView());
        return view ? &view->Sheet() : nullptr;
    }
    ProjectListSheet* ProjectList() const
    {
        auto* view = dynamic_cast<ProjectListFrameView*>(frame->CurrentView());
        return view ? &view->Sheet() : nullptr;
    }

    // Borrowed pointers in list order; tear-down frees the projects through the open-project list.
    std::vector<Project*> projects_;
};

TEST_F(ListsInFrameTest, WindowResourceListShowsTheResourcesAndTypingCreatesOne)
{
    Menu(menu_items::ResourceListView);
    ASSERT_EQ(frame->CurrentViewType(), view_types::ResourceList);
    ResourceListSheet* list = ResourceList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(list->CanvasRect().Width(), 600);
    // Four resources give five rows, since the list has one row more than it has records. The
    // insert below therefore leads to 5 resources and 6 rows.
    EXPECT_EQ(list->RowCount(), 5);
    EXPECT_EQ(win::GetFocus(), list->Handle());
    KeepPicture("resource_list.png");

    // The frame's Edit > Insert Before reaches the list through its menu target.
    ASSERT_TRUE(list->SetCurrentCell(1, 0, true));
    Menu(menu_items::InsertBefore);
    EXPECT_EQ(ResourceTable::Global()->ResourceCount(), 5);
    EXPECT_EQ(list->RowCount(), 6);
}

TEST_F(ListsInFrameTest, TheViewButtonsShowBothLists)
{
    EXPECT_TRUE(frame->ExecuteCommand(buttons::ResourceList));
    win::user::PumpUntilIdle();
    EXPECT_NE(ResourceList(), nullptr);
    EXPECT_TRUE(frame->ExecuteCommand(buttons::ProjectList));
    win::user::PumpUntilIdle();
    ProjectListSheet* list = ProjectList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->CellText(1, 2), "Garage");
    KeepPicture("project_list.png");
    // The current row follows the active project, and a row moved to makes its project active.
    ASSERT_TRUE(list->SetCurrentCell(1, 2, true));
    win::user::PumpUntilIdle();
    EXPECT_EQ(OpenProjects()->active, projects_[1]);
    // What the Set Active Project dialog does with its choice.
    OpenProjects()->active = projects_[0];
    // The row is checked right after the broadcast, with no pump here between the two.
    BroadcastChange(frame.get(), 2, -1);
    EXPECT_EQ(list->CurrentRow(), 0);
    // Moves off House again, so that goToProject has a row to change and column 2 to keep.
    ASSERT_TRUE(list->SetCurrentCell(1, 2, true));
    ASSERT_TRUE(Provided(GetListServices(), &ListServices::goToProject));
    GetListServices().goToProject(list, projects_[0]);
    EXPECT_EQ(list->CurrentRow(), 0);
    EXPECT_EQ(list->CurrentColumn(), 2) << "the column is kept";
}

TEST_F(ListsInFrameTest, RbsOrderGivesTheListItsOutlineColumnAndResourceSortOrderTakesItAway)
{
    Menu(menu_items::ResourceListView);
    ResourceListSheet* list = ResourceList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->HasOutlineColumn());
    Menu(menu_items::RbsOrder);
    // The order changes within the same sheet, so the pointer taken before the command still
    // serves for the checks that follow.
    ASSERT_EQ(ResourceList(), list);
    EXPECT_TRUE(list->HasOutlineColumn());
    // The outline column stands first and carries no field, which its id of -1 shows.
    EXPECT_EQ(list->ColumnFieldId(0), -1);
    Menu(menu_items::ResourceSortOrder);
    EXPECT_FALSE(list->HasOutlineColumn());
}

TEST_F(ListsInFrameTest, SetActiveResourceMovesTheCurrentRow)
{
    Menu(menu_items::ResourceListView);
    ResourceListSheet* list = ResourceList();
    ASSERT_NE(list, nullptr);
    Resource* joiner = ResourceTable::Global()->FindByNumber(3);
    ASSERT_NE(joiner, nullptr);
    // What the Set Active Resource dialog does with its choice.
    ResourceTable::Global()->SetCurrentResource(joiner);
    BroadcastChange(frame.get(), 14, -1);
    ASSERT_TRUE(Provided(GetListServices(), &ListServices::goToResource));
    GetListServices().goToResource(list, joiner);
    win::user::PumpUntilIdle();
    // Joiner has number 3 and so stands in row 2, counted from 0.
    EXPECT_EQ(list->CurrentRow(), 2);
}

TEST_F(ListsInFrameTest, IndentInTheResourceListIndentsResourcesNeverTasks)
{
    // Set before the view is opened, so the list has its outline column from the start.
    ResourceTable::Global()->SetOrder(1);
    Menu(menu_items::ResourceListView);
    ResourceListSheet* list = ResourceList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->HasOutlineColumn());
    Project& house = *projects_[0];
    house.orderMode = WbsOrder;
    // The level of Build, the second task, kept to show that neither Indent nor Undent reaches the
    // project's outline.
    const uint8_t taskLevel = house.firstSheet->nextInSheet->wbsNode.level;
    ASSERT_TRUE(list->SetCurrentCell(1, 1, true));
    // Rows 1 and 2 over the full width: Mason and Joiner. Crew in row 0 stays outside the
    // selection and remains above them at the outer level.
    ASSERT_TRUE(list->SelectRange(0x0001, 1, 2, 0, list->ColumnCount() - 1, true));
    Menu(menu_items::Indent);
    Resource* mason = ResourceTable::Global()->FindByNumber(2);
    EXPECT_EQ(mason->rbs.level, 2);
    EXPECT_EQ(ResourceTable::Global()->FindByNumber(3)->rbs.level, 2);
    EXPECT_EQ(house.firstSheet->nextInSheet->wbsNode.level, taskLevel);
    // The outline column takes index 0, so each field's column is its id plus 1. Level 2 shows as
    // an indent of 10.
    EXPECT_EQ(list->CellIndent(1, 1 + ResourceField::ResourceName), 10);
    KeepPicture("resource_list_rbs.png");
    // The Undent button likewise.
    ASSERT_TRUE(list->SelectRange(0x0001, 2, 2, 0, list->ColumnCount() - 1, true));
    EXPECT_TRUE(frame->ExecuteCommand(buttons::Undent));
    EXPECT_EQ(ResourceTable::Global()->FindByNumber(3)->rbs.level, 1);
    EXPECT_EQ(house.firstSheet->nextInSheet->wbsNode.level, taskLevel);
}

// The pane on a parent of its own (the frame itself), under the Gantt view.
TEST_F(ListsInFrameTest, TheAssignmentsPaneListsTheCurrentTasksAssignments)
{
    Task& survey = *projects_[0]->firstSheet;
    OpenProjects()->active = projects_[0];
    for (int16_t number : {2, 3})
        ASSERT_TRUE(
            AddAssignment(survey, ResourceTable::Global()->FindByNumber(number), true, false, nullptr, false, nullptr));
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();
    AssignmentPane pane(frame.get(), frame.get(), EditBarParts{});
    pane.EnableBorder(true);
    const int16_t height = frame->CanvasRect().Height();
    // The pane's top is 230 above the canvas bottom and it is 200 high, which leaves 30 free
    // beneath it.
    pane.MoveChild(40, int16_t(height - 230), 940, 200, true);
    pane.ShowView();
    win::user::PumpUntilIdle();
    // Two assignments and the one extra row.
    EXPECT_EQ(pane.RowCount(), 3);
    EXPECT_EQ(pane.CellText(0, 3), "Mason");
    EXPECT_EQ(pane.CellText(1, 3), "Joiner");
    KeepPicture("assignments_pane.png");
    // Taken off while the task and both resources still exist, ahead of the tear-down that frees
    // the projects and then clears the table.
    survey.RemoveAllAssignments();
}

}  // namespace
