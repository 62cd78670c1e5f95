// The Task List and network sheets as views: the remembered scroll position across view
// switches, the reactions to other views' changes, the "Current Task" filter, and a picture of
// the Task List of a small WBS project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "filters/services/filter_services.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// Two built-in task filters, "All Tasks" and "Current Task", which passes only the active
// task of the active project.
struct CurrentTaskFilters {
    struct Named {
        const char* name;
    };
    static inline Named all{"All Tasks"};
    static inline Named currentTask{"Current Task"};
    static inline Named* filters[2] = {&all, &currentTask};
    static inline Named* current = &all;

    static Filter* AsFilter(Named* named) { return reinterpret_cast<Filter*>(named); }
    static void Register()
    {
        FilterServices& services = GetFilterServices();
        services.taskFilters = [] { return reinterpret_cast<FilterList*>(&filters); };
        services.currentTaskFilter = [] { return AsFilter(current); };
        services.count = [](const FilterList*) { return int16_t(2); };
        services.numberAt = [](const FilterList*, int16_t position) { return uint16_t(position); };
        services.byNumber = [](FilterList*, uint16_t number) { return AsFilter(filters[number % 2]); };
        services.isBuiltIn = [](const Filter*) { return true; };
        services.name = [](const Filter* filter) { return reinterpret_cast<const Named*>(filter)->name; };
        services.matches = [](Filter* filter, DataRecord* record) {
            if (reinterpret_cast<Named*>(filter) != &currentTask)
                return true;
            ProjectList* list = OpenProjects();
            return list && list->active && list->active->activeTask == record;
        };
    }
    static void Unregister()
    {
        GetFilterServices() = FilterServices{};
        current = &all;
    }
};

class TaskListViewTest : public TaskSheetTest {
protected:
    void SetUp() override
    {
        TaskSheetTest::SetUp();
        CurrentTaskFilters::Register();
    }
    void TearDown() override
    {
        network.reset();
        CurrentTaskFilters::Unregister();
        TaskSheetTest::TearDown();
    }
    // The network sheet beside the Task List, without the focus.
    NetworkTaskSheet& ShowNetworkSheet()
    {
        network = std::make_unique<NetworkTaskSheet>(frame.get(), &root, EditBarParts{});
        network->EnableBorder(false);
        network->MoveChild(810, int16_t(frame->CanvasRect().Height() - 300), 80, 300, true);
        network->ShowSheet();
        win::user::PumpUntilIdle();
        return *network;
    }
    // Another view's change node, the sender of the changes the sheets react to.
    ChangeNode otherView{&root};
    std::unique_ptr<NetworkTaskSheet> network;
};

TEST_F(TaskListViewTest, SwitchingAwayAndBackRestoresTheScrollPositionWithTheCurrentCellOnTheActiveTask)
{
    Project& project = ProjectOf(60);
    TaskListSheet* sheet = &ShowTaskList();
    ASSERT_TRUE(sheet->ScrollToTopLeft(20, 1, true));
    const int32_t top = sheet->TopRow();
    const int32_t left = sheet->LeftColumn();
    ASSERT_EQ(top, 20);
    ASSERT_EQ(left, 1);
    Task* active = project.firstSheet;
    for (int i = 0; i < 24; ++i)
        active = active->nextInSheet;
    project.activeTask = active;

    // The view goes (another view is shown) and a new Task List is built for it.
    sheet = &ShowTaskList();
    EXPECT_EQ(sheet->TopRow(), top);
    EXPECT_EQ(sheet->LeftColumn(), left);
    EXPECT_EQ(sheet->CurrentRow(), 24);
    EXPECT_EQ(sheet->CurrentColumn(), left);
    EXPECT_EQ(project.activeTask, active);
}

TEST_F(TaskListViewTest, WithTheCurrentTaskFilterAnotherViewsTaskChangeRepaintsTheRows)
{
    Project& project = ProjectOf(4);
    CurrentTaskFilters::current = &CurrentTaskFilters::currentTask;
    TaskListSheet& sheet = ShowTaskList();
    ASSERT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(Cell(0, TaskField::TaskName), "T1");
    const std::vector<uint32_t> before = Pixels(sheet);

    project.activeTask = project.lastSheet;
    BroadcastChange(&otherView, 7);
    win::user::PumpUntilIdle();
    EXPECT_EQ(Cell(0, TaskField::TaskName), "T4");
    EXPECT_GT(Differences(before, Pixels(sheet)), 0);
}

TEST_F(TaskListViewTest, EachSheetRebuildsOnlyForItsOwnColumnsCode)
{
    Project& project = ProjectOf(3);
    TaskListSheet& list = ShowTaskList();
    NetworkTaskSheet& net = ShowNetworkSheet();
    host->SetFocus();
    win::user::PumpUntilIdle();
    const struct {
        int16_t code;
        bool listRebuilds;
        bool networkRebuilds;
    } cases[] = {{34, true, false}, {30, false, true}, {9, true, true}, {20, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A rebuild of a sheet without the focus moves its current cell to the active task.
        project.activeTask = project.firstSheet;
        ASSERT_TRUE(list.SetCurrentCell(0, 1, false));
        ASSERT_TRUE(net.SetCurrentCell(0, 1, false));
        project.activeTask = project.lastSheet;
        BroadcastChange(&otherView, c.code);
        win::user::PumpUntilIdle();
        EXPECT_EQ(list.CurrentRow() == 2, c.listRebuilds);
        EXPECT_EQ(net.CurrentRow() == 2, c.networkRebuilds);
        EXPECT_EQ(list.CurrentColumn(), 1);
    }
}

TEST_F(TaskListViewTest, GainingTheFocusTellsTheOtherViewsWhichSheetHasIt)
{
    ProjectOf(2);
    TaskListSheet& list = ShowTaskList();
    NetworkTaskSheet& net = ShowNetworkSheet();
    root.codes.clear();
    list.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_EQ(root.Count(56), 1);
    EXPECT_EQ(root.Count(52), 0);
    net.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_EQ(root.Count(52), 1);
    EXPECT_EQ(root.Count(56), 1);
}

TEST_F(TaskListViewTest, ADoubleClickOnAColumnTitleOpensTheSpreadsheetPageAndOnACellDoesNot)
{
    static std::vector<int16_t> opened;
    opened.clear();
    GetFrameServices().openViewPreferences = [](int16_t page) { opened.push_back(page); };
    ProjectOf(2);
    TaskListSheet& sheet = ShowTaskList();
    const auto doubleClickAt = [&](int32_t row) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(sheet.CellOrigin(std::max<int32_t>(row, 0), 1, x, y));
        if (row < 0)
            y -= sheet.TitleRowHeight() / 2;
        else
            y += 3;
        win::POINT p{int16_t(x + 5), int16_t(y)};
        win::ClientToScreen(sheet.Handle(), &p);
        inject::DoubleClick(p.x, p.y);
        win::user::PumpUntilIdle();
    };
    doubleClickAt(1);
    EXPECT_TRUE(opened.empty());
    doubleClickAt(-1);
    EXPECT_EQ(opened, (std::vector<int16_t>{1}));
    GetFrameServices().openViewPreferences = FrameServices{}.openViewPreferences;
    inject::PressKey(win::VK_ESCAPE, 0);
    win::user::PumpUntilIdle();
}

TEST_F(TaskListViewTest, APictureOfTheTaskListOfASmallWbsProject)
{
    Project& project = NewProject(WbsOrder);
    AddTask(project, "Site work", 1);
    AddTask(project, "Survey", 2, 2);
    AddTask(project, "Excavate", 3, 2);
    AddTask(project, "Structure", 1);
    AddTask(project, "Footings", 2, 2);
    AddTask(project, "Walls", 4, 2);
    AddTask(project, "Handover", 1);
    ASSERT_TRUE(project.Schedule());
    Task* structure = project.firstSheet->nextInSheet->nextInSheet->nextInSheet;
    structure->wbsNode.collapsed = 1;
    project.activeTask = project.firstSheet;
    TaskListSheet& sheet = ShowTaskList();
    EXPECT_EQ(sheet.RowCount(), 6);
    // The marks: a minus for the expanded parent, a plus for the collapsed one, drawn inside
    // their cells (the current cell elsewhere, so that its frame is in neither).
    ASSERT_TRUE(sheet.SetCurrentCell(1, 2, false));
    win::user::PumpUntilIdle();
    const auto darkInCell = [&](int32_t row) {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(sheet.CellOrigin(row, 0, x, y));
        int count = 0;
        for (int32_t line = y + 1; line < y + sheet.RowHeight(row); ++line) {
            const std::string dark = Dark(sheet, line, x + 1, x + sheet.ColumnWidth(0) - 1);
            count += int(std::count(dark.begin(), dark.end(), '#'));
        }
        return count;
    };
    const int minus = darkInCell(0);
    const int plus = darkInCell(3);
    // A 9-pixel box (32 border pixels) with a 5-pixel bar; the plus has a 5-pixel upright more,
    // crossing the bar in one.
    EXPECT_EQ(minus, 32 + 5);
    EXPECT_EQ(plus, minus + 4);
    EXPECT_EQ(darkInCell(1), 0);
    KeepPicture("task_list_wbs.png");
}

}  // namespace
