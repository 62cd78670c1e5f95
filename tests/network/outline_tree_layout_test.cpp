// Laying out an outline tree by the four drawing methods on real outlines: leaves in
// consecutive columns with each parent over the middle of its first and last child, stacked
// leaf children under their parent, the transposed tree, lone top-level tasks left out, one
// Undo for the whole layout, and an outline too large for the grid refused unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "model/project.h"
#include "network/outline_tree_layout.h"
#include "tests/gantt/gantt_chart_fixture.h"
#include "tests/gantt/gantt_run_world.h"

namespace {

// One line of an outline, in outline order: level 1 is a top-level task, and a deeper row belongs
// to the nearest earlier row one level up. The name is a borrowed pointer, so its string has to
// live until Build has handed it to the model.
struct Row {
    const char* name;
    uint8_t level;
    GridCell cell;  // where the layout puts the task
};

class OutlineTreeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<gantttest::GanttRunWorld>();
        model = std::make_unique<charttest::ChartModel>();
    }
    void TearDown() override
    {
        model.reset();
        world.reset();
    }
    // A new project holding the rows' outline.
    void Build(const std::vector<Row>& rows)
    {
        // tasks[i] is the task of rows[i], which lets Positions and Expected be compared entry by
        // entry. A repeated call starts from a fresh project, so one case cannot leave positions
        // behind for the next.
        project = &model->NewProject(WbsOrder);
        tasks.clear();
        for (const Row& row : rows)
            tasks.push_back(&model->AddTask(*project, row.name, 1, row.level));
    }
    std::vector<GridCell> Positions() const
    {
        std::vector<GridCell> cells;
        for (const Task* task : tasks)
            cells.push_back(TreePositionOf(*task, TreeOutline::Wbs));
        return cells;
    }
    static std::vector<GridCell> Expected(const std::vector<Row>& rows)
    {
        std::vector<GridCell> cells;
        for (const Row& row : rows)
            cells.push_back(row.cell);
        return cells;
    }
    // Joins the cells into one string, such as "(1,500) (0,499) ", so a failed comparison prints
    // both layouts in full.
    static std::string Show(const std::vector<GridCell>& cells)
    {
        std::string text;
        for (const GridCell& cell : cells)
            text += "(" + std::to_string(cell.column) + "," + std::to_string(cell.row) + ") ";
        return text;
    }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<charttest::ChartModel> model;
    Project* project = nullptr;
    std::vector<Task*> tasks;
};

TEST_F(OutlineTreeLayoutTest, TheFourDrawingMethodsPlaceEveryTaskOfTheOutline)
{
    struct Case {
        const char* what;
        TreeDrawingMethod method;
        std::vector<Row> rows;
    };
    const GridCell none{};
    // A parent's column is the integer half of the sum of its first and last child's columns: (0 +
    // 3) / 2 = 1 for Before and (4 + 7) / 2 = 5 for Frame. Top-down, the top level is on row 500
    // and each level lies one row lower. In the stacking case Roof has Truss, which has a child of
    // its own, so Truss and Tiles stay side by side at columns 1 and 2 and Roof gets (1 + 2) / 2 =
    // 1.
    const Case cases[] = {
        {"three leaves at c to c + 2, the parent at c + 1; a lone top-level task left out",
         {false, false},
         {{"Lone", 1, none}, {"Frame", 1, {1, 500}}, {"A", 2, {0, 499}}, {"B", 2, {1, 499}}, {"C", 2, {2, 499}}}},
        {"first and last children at 4 and 7 give the parent column 5",
         {false, false},
         {{"Before", 1, {1, 500}},
          {"B1", 2, {0, 499}},
          {"B2", 2, {1, 499}},
          {"B3", 2, {2, 499}},
          {"B4", 2, {3, 499}},
          {"Frame", 1, {5, 500}},
          {"First", 2, {4, 499}},
          {"Middle", 2, {5, 499}},
          {"M1", 3, {5, 498}},
          {"M2", 3, {6, 498}},
          {"Last", 2, {7, 499}}}},
        {"stacking: leaf children listed under their parent, grandparents side by side",
         {true, false},
         {{"Frame", 1, {0, 500}},
          {"A", 2, {0, 499}},
          {"B", 2, {0, 498}},
          {"C", 2, {0, 497}},
          {"Roof", 1, {1, 500}},
          {"Truss", 2, {1, 499}},
          {"Nails", 3, {1, 498}},
          {"Tiles", 2, {2, 499}}}},
        {"transposed: the top level in column 0, the first leaf on row 500",
         {false, true},
         {{"Frame", 1, {0, 499}}, {"A", 2, {1, 500}}, {"B", 2, {1, 499}}, {"C", 2, {1, 498}}}},
        {"transposed and stacked: the children to the right of their parent in its row",
         {true, true},
         {{"Frame", 1, {0, 500}},
          {"A", 2, {1, 500}},
          {"B", 2, {2, 500}},
          {"Roof", 1, {0, 499}},
          {"Tiles", 2, {1, 499}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Row> rows = test.rows;
        Build(rows);
        ASSERT_TRUE(LayoutOutlineTree(*project, TreeOutline::Wbs, test.method));
        EXPECT_EQ(Show(Positions()), Show(Expected(rows)));
    }
}

TEST_F(OutlineTreeLayoutTest, OneUndoPutsEveryPositionBack)
{
    Build({{"Frame", 1, {}}, {"A", 2, {}}, {"B", 2, {}}});
    // Frame gets a position of its own before the layout, so Undo has to bring back (9,400) and
    // not merely clear the fields.
    tasks[0]->wbsTreeColumn = 9;
    tasks[0]->wbsTreeRow = 400;
    const std::vector<GridCell> before = Positions();
    UndoManager::Instance()->Enable();
    {
        // The scope has to end before the checks below, since its end closes the group that Undo
        // takes back.
        const UndoGroupScope group(4061, 70);
        ASSERT_TRUE(LayoutOutlineTree(*project, TreeOutline::Wbs, {false, false}));
    }
    // Without a real change the comparison after Undo would also hold for a layout that did
    // nothing.
    ASSERT_NE(Show(Positions()), Show(before));
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 1);
    UndoManager::Instance()->Undo();
    EXPECT_EQ(Show(Positions()), Show(before));
}

TEST_F(OutlineTreeLayoutTest, AnOutlineTooLargeForTheGridIsRefusedWithNothingChanged)
{
    // 2100 leaves run past column 1999 side by side, below row 1 stacked and transposed; 600
    // leaves fit side by side but not transposed (the rows would end below row 1).
    struct Case {
        int leaves;
        TreeDrawingMethod method;
        bool fits;
    };
    // Transposed, the first leaf is on row 500, so 600 leaves would end on row 500 - 599 = -99,
    // while 500 leaves end on 500 - 499 = 1, the last row allowed.
    const Case cases[] = {
        {2100, {false, false}, false}, {2100, {true, false}, false}, {2100, {false, true}, false},
        {600, {false, false}, true},   {600, {false, true}, false},  {500, {false, true}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.leaves) + (test.method.stackLeaves ? " stacked" : "") +
                     (test.method.transpose ? " transposed" : ""));
        std::vector<Row> rows{{"Frame", 1, {}}};
        std::vector<std::string> names;
        // The names are completed before a pointer to one is taken: growing the vector can move
        // the strings and leave earlier c_str() results dangling.
        for (int i = 0; i < test.leaves; ++i)
            names.push_back("Leaf " + std::to_string(i));
        for (const std::string& name : names)
            rows.push_back({name.c_str(), 2, {}});
        Build(rows);
        // A position of its own on the first leaf lets the comparison below show a refusal that
        // had already cleared or moved tasks.
        tasks[1]->wbsTreeColumn = 3;
        tasks[1]->wbsTreeRow = 250;
        const std::vector<GridCell> before = Positions();
        EXPECT_EQ(LayoutOutlineTree(*project, TreeOutline::Wbs, test.method), test.fits);
        if (!test.fits) {
            EXPECT_EQ(Show(Positions()), Show(before));
        }
    }
}

}  // namespace
