// The criteria grid of the Edit Filter dialog, headless: entries committed cell by cell (and
// by keys), each refusal with its message and the filter as it was, the logic rewritten when a
// criterion comes or goes, the letters past Z, the operators offered per field, the Delete
// button's selection rule, and a criterion naming the filter itself refused at once.
#include "filter_world.h"

#include "filters/edit_filter_dialog.h"
#include "filters/filter_criteria_grid.h"
#include "filters/filter_set_context.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "support/dialog_test_helpers.h"

namespace filtertest {
namespace {

namespace cols = criteria_grid_columns;

// Runs a real Edit Filter dialog over a recording frame and drives its grid, checking the filter,
// the grid cells, the logic edit and the message boxes against each other. A test makes a filter
// in the world of the base class, passes it to Open and commits cells, sends commands or injects
// keys. Changes reach the filter at once, without an OK, so the filter and the dialog can be
// compared after each step. The helpers that read the dialog need Open to have been called first.
// A test that opens several dialogs resets the old one before it makes the next filter.
class FilterCriteriaGridTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        root = std::make_unique<testsupport::RecordingFrame>();
        context = FilterSetContextOf(filter_kinds::Task);
    }
    void TearDown() override
    {
        // The dialog holds raw pointers to the frame, so it goes first, then the frame, and only
        // then the world with the filters that the dialog was editing.
        dialog.reset();
        root.reset();
        FilterWorld::TearDown();
    }
    FilterCriteriaGrid& Open(Filter& filter)
    {
        // The selected filter must be set before the dialog is made, because the constructor takes
        // the context.
        context.selected = &filter;
        // The new dialog is constructed before the assignment destroys a previous one. Callers in
        // a loop therefore reset the dialog themselves, so that two never exist together.
        dialog = std::make_unique<EditFilterDialog>(root.get(), root.get(), context, false);
        dialog->Show(win::SW_SHOW);
        return dialog->Grid();
    }
    // Reads the logic from the dialog's edit, not from the filter, so a test can tell whether the
    // display followed the change.
    std::string LogicShown() const { return dialog->LogicEdit().GetText(); }
    std::vector<std::string> DropList(FilterCriteriaGrid& grid, int32_t row, int32_t column)
    {
        // Borrows the list box of the bar's popup, the same one on every call. Comparing whole
        // lists after several calls thus also requires each fill to replace the entries of the
        // last.
        ListBox& list = dialog->Bar().popup->List();
        grid.FillCellDropList(list, row, column);
        std::vector<std::string> items;
        for (int16_t i = 0; i < list.GetCount(); ++i)
            items.push_back(list.GetString(i));
        return items;
    }

    std::unique_ptr<testsupport::RecordingFrame> root;
    FilterSetContext context;
    std::unique_ptr<EditFilterDialog> dialog;
};

TEST_F(FilterCriteriaGridTest, AnEmptyFilterShowsOneRowWhoseFieldAloneIsEditable)
{
    FilterCriteriaGrid& grid = Open(TaskFilter("Empty", {}, ""));
    // The row count is the number of criteria plus one empty row at the end, where a new criterion
    // is entered.
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_FALSE(grid.IsCellReadOnly(0, cols::Field));
    EXPECT_TRUE(grid.IsCellReadOnly(0, cols::Operator));
    EXPECT_TRUE(grid.IsCellReadOnly(0, cols::Values));
    EXPECT_TRUE(grid.IsCellReadOnly(0, cols::Letter));
    for (int32_t column = 0; column < cols::Count; ++column)
        EXPECT_EQ(grid.CellText(0, column), "");
    std::string title;
    (void)grid.ColumnTitle(cols::Values, title);
    EXPECT_EQ(title, "Value(s)");
}

// Each entry in the empty row or a criterion row, with the message it shows (none when it is
// taken) and the logic afterwards.
TEST_F(FilterCriteriaGridTest, EntriesChangeTheFilterOrAreRefusedWithTheirMessage)
{
    struct Case {
        const char* label;
        std::vector<CriterionText> criteria;
        const char* logic;
        int32_t row;
        int32_t column;
        const char* text;
        bool accepted;
        // A null message still requires exactly one box, but leaves its text unchecked.
        const char* message;
        int16_t criteriaAfter;
        const char* logicAfter;
    };
    // The parentheses in the OR case make the new criterion apply to the whole former logic: A+B
    // becomes (A+B)*C. With an empty logic the first criterion is just A. The row that names
    // "Other" as its field needs the filter of that name, made before the loop.
    const Case cases[] = {
        {"no such field", {}, "", 0, cols::Field, "Colour", false, "Cannot find the field \"Colour\".", 0, ""},
        {"first field", {}, "", 0, cols::Field, "Priority", true, "", 1, "A"},
        {"field after an OR",
         {{"Priority", ">", "200"}, {"Priority", "<", "800"}},
         "A+B",
         2,
         cols::Field,
         "Task Name",
         true,
         "",
         3,
         "(A+B)*C"},
        {"operator on the empty row", {}, "", 0, cols::Operator, "=", false, "You must select a field first.", 0, ""},
        {"< on a filter field",
         {{"Other", "=", "Yes"}},
         "A",
         0,
         cols::Operator,
         "<",
         false,
         "\"<\" is not a valid operator.",
         1,
         "A"},
        {"< on a list",
         {{"Resources", "=", "All Resources"}},
         "A",
         0,
         cols::Operator,
         "<",
         false,
         "\"<\" is not a valid operator.",
         1,
         "A"},
        {"< on a number", {{"Priority", "=", "100"}}, "A", 0, cols::Operator, "<", true, "", 1, "A"},
        {"value not a number", {{"Priority", "=", "100"}}, "A", 0, cols::Values, "lots", false, nullptr, 1, "A"},
    };
    (void)TaskFilter("Other", {{"Priority", ">", "200"}});
    // Numbers the filters "Case 1", "Case 2" and so on, since those of earlier cases are not
    // removed.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Boxes add up over the whole test, so they are cleared for the count below to belong to
        // this case alone.
        boxes.clear();
        dialog.reset();
        Filter& filter = TaskFilter(("Case " + std::to_string(++n)).c_str(), c.criteria, c.logic);
        FilterCriteriaGrid& grid = Open(filter);
        // Taken before the commit, to show that a refused entry leaves the old text in the cell.
        const std::string before = grid.CellText(c.row, c.column);
        EXPECT_EQ(grid.CommitCell(c.text, c.row, c.column), c.accepted);
        EXPECT_EQ(filter.CriterionCount(), c.criteriaAfter);
        EXPECT_EQ(filter.LogicText(), c.logicAfter);
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(LogicShown(), c.logicAfter);
        } else {
            // An assertion, not an expectation, because boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1u);
            if (c.message) {
                EXPECT_EQ(boxes[0].text, c.message);
            }
            EXPECT_EQ(grid.CellText(c.row, c.column), before);
        }
    }
}

TEST_F(FilterCriteriaGridTest, ReenteringAFieldResetsItsOperatorAndValues)
{
    Filter& filter = TaskFilter("Reset", {{"Priority", ">", "200"}});
    FilterCriteriaGrid& grid = Open(filter);
    // The field is the one already there, yet entering it counts as a new choice: ">" goes back to
    // "=" and 200 is replaced by a single default value.
    EXPECT_TRUE(grid.CommitCell("Priority", 0, cols::Field));
    EXPECT_EQ(grid.CellText(0, cols::Operator), "=");
    EXPECT_EQ(filter.CriterionAt(0)->values.size(), 1u);
    EXPECT_NE(grid.CellText(0, cols::Values), "200");
}

TEST_F(FilterCriteriaGridTest, DeletingACriterionRewritesTheLogicWithTheLaterLettersMovedUp)
{
    Filter& filter = TaskFilter(
        "Three", {{"Priority", ">", "200"}, {"Priority", "<", "800"}, {"Task Name", "=", "Roof"}}, "(A*B)+C");
    FilterCriteriaGrid& grid = Open(filter);
    // Row 1 is criterion B. Without it (A*B)+C leaves A+C, and the former C, now in row 1, is
    // lettered B, which gives A+B.
    grid.DeleteCriterion(1);
    EXPECT_EQ(filter.CriterionCount(), 2);
    EXPECT_EQ(filter.LogicText(), "A+B");
    EXPECT_EQ(LogicShown(), "A+B");
    EXPECT_EQ(grid.CellText(1, cols::Field), "Task Name");
    EXPECT_EQ(Passing(filter), "Excavate Footings Walls Roof") << "Priority > 200 or the name Roof";
    grid.DeleteCriterion(0);
    // Row 0 again, as the remaining criterion has moved up into it.
    grid.DeleteCriterion(0);
    EXPECT_EQ(filter.LogicText(), "");
    EXPECT_EQ(Passing(filter), "Survey Excavate Footings Walls Roof") << "an empty logic passes everything";
}

TEST_F(FilterCriteriaGridTest, TheTwentySeventhCriterionIsA0)
{
    // The logic names only A, so the letters checked here come from the row numbers: row 25 is Z
    // and row 26 starts the next series with A0.
    std::vector<CriterionText> many(27, CriterionText{"Priority", ">", "0"});
    FilterCriteriaGrid& grid = Open(TaskFilter("Many", many, "A"));
    EXPECT_EQ(grid.CellText(25, cols::Letter), "Z");
    EXPECT_EQ(grid.CellText(26, cols::Letter), "A0");
    EXPECT_EQ(grid.CellText(27, cols::Letter), "") << "the empty row";
}

TEST_F(FilterCriteriaGridTest, TheDeleteButtonDeletesOnlyOneWholeRowSelection)
{
    struct Case {
        const char* label;
        uint16_t flags;
        int32_t rowFrom, rowTo, columnFrom, columnTo;
        // Criteria left of the three that each case starts with.
        int16_t left;
    };
    // Rows 1 to 2 take two criteria and leave one. Rows 2 to 3 include the empty row 3, which has
    // nothing to delete, so only one criterion goes and two are left.
    const Case cases[] = {
        {"a cell range", 0, 0, 1, 0, 1, 3},
        {"a column", 0x100, 0, 3, 1, 1, 3},
        {"rows 1 to 2", 1, 1, 2, 0, 3, 1},
        {"rows with the empty row", 1, 2, 3, 0, 3, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.reset();
        Filter& filter =
            TaskFilter(("Rows " + std::to_string(++n)).c_str(),
                       {{"Priority", ">", "200"}, {"Priority", "<", "800"}, {"Task Name", "=", "Roof"}}, "A*B*C");
        FilterCriteriaGrid& grid = Open(filter);
        // The current cell is put at the start of the range first; one outside the selected rows
        // would count as a second range.
        ASSERT_TRUE(grid.SetCurrentCell(c.rowFrom, c.columnFrom, false));
        ASSERT_TRUE(grid.SelectRange(c.flags, c.rowFrom, c.rowTo, c.columnFrom, c.columnTo, false));
        dialog->SendEvent(win::WM_COMMAND, win::WPARAM(edit_filter_ids::Delete), 0);
        EXPECT_EQ(filter.CriterionCount(), c.left);
        // The selection is cleared in every case, also where no criterion was deleted.
        EXPECT_EQ(grid.Selection().rangeCount, 0);
    }
    // Rows selected while the current cell stays outside them are two ranges: nothing goes.
    dialog.reset();
    Filter& filter = TaskFilter("Two ranges", {{"Priority", ">", "200"}, {"Task Name", "=", "Roof"}}, "A*B");
    FilterCriteriaGrid& grid = Open(filter);
    ASSERT_TRUE(grid.SetCurrentCell(0, 0, false));
    ASSERT_TRUE(grid.SelectRange(1, 1, 1, 0, 3, false));
    ASSERT_EQ(grid.Selection().rangeCount, 2);
    dialog->SendEvent(win::WM_COMMAND, win::WPARAM(edit_filter_ids::Delete), 0);
    EXPECT_EQ(filter.CriterionCount(), 2);
}

TEST_F(FilterCriteriaGridTest, TheListsOfferOperatorsByFieldAndResourceFiltersForResources)
{
    (void)TaskFilter("Other", {{"Priority", ">", "200"}});
    FilterCriteriaGrid& grid = Open(TaskFilter(
        "Lists", {{"Other", "=", "Yes"}, {"Priority", "=", "1"}, {"Resources", "=", "All Resources"}}, "A*B*C"));
    EXPECT_EQ(DropList(grid, 0, cols::Operator), (std::vector<std::string>{"=", "not ="}));
    // A number field offers the ordering operators too; only their count is checked here.
    EXPECT_EQ(DropList(grid, 1, cols::Operator).size(), 6u);
    EXPECT_EQ(DropList(grid, 2, cols::Operator), (std::vector<std::string>{"=", "not ="}));
    // The values offered for Resources are names of resource filters, so "All Tasks", a task
    // filter, must be missing.
    const std::vector<std::string> values = DropList(grid, 2, cols::Values);
    EXPECT_NE(std::find(values.begin(), values.end(), "All Resources"), values.end());
    EXPECT_EQ(std::find(values.begin(), values.end(), "All Tasks"), values.end());
    EXPECT_FALSE(grid.HasDropList(3, cols::Values)) << "the empty row";
    const std::vector<std::string> fields = DropList(grid, 3, cols::Field);
    EXPECT_NE(std::find(fields.begin(), fields.end(), "Priority"), fields.end());
}

// A criterion that makes the filter use itself is refused when it is entered, not at OK, so
// that no view evaluates a filter reaching itself meanwhile.
TEST_F(FilterCriteriaGridTest, ACriterionNamingTheFilterItselfIsRefusedAtOnce)
{
    Filter& other = TaskFilter("Other", {{"Priority", ">", "200"}});
    Filter& filter = TaskFilter("Selfish", {{"Priority", ">", "200"}});
    (void)other;
    FilterCriteriaGrid& grid = Open(filter);
    // Row 1 is the empty row. "Selfish" is a known field name, since each filter is also a field,
    // so the refusal comes from the dependency and not from a failed lookup.
    EXPECT_FALSE(grid.CommitCell("Selfish", 1, cols::Field));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "This would make the filter dependent on itself.");
    EXPECT_EQ(filter.CriterionCount(), 1);
    EXPECT_EQ(filter.LogicText(), "A");
    EXPECT_FALSE(filter.RefersToItself(nullptr));
    boxes.clear();
    EXPECT_TRUE(grid.CommitCell("Other", 1, cols::Field)) << "another filter is a field like any";
    // Both criteria rest on Priority > 200. With "Other" tested for No they contradict each other
    // and nothing passes; with Yes they agree, and the four tasks above 200 pass.
    EXPECT_EQ(Passing(filter), "") << "a new criterion tests the field's default: No";
    EXPECT_TRUE(grid.CommitCell("Yes", 1, cols::Values));
    EXPECT_EQ(Passing(filter), "Excavate Footings Walls Roof");
}

TEST_F(FilterCriteriaGridTest, TypingAFieldAndEnterCommitsIt)
{
    Filter& filter = TaskFilter("Typed", {}, "");
    FilterCriteriaGrid& grid = Open(filter);
    grid.SetFocus();
    ASSERT_TRUE(grid.SetCurrentCell(0, cols::Field, true));
    win::user::inject::TypeText("Priority");
    win::user::inject::PressKey(win::VK_RETURN);
    // The injected keys must be handled before the filter is looked at, so the messages are pumped
    // until none is left.
    win::user::PumpUntilIdle();
    EXPECT_EQ(filter.CriterionCount(), 1);
    EXPECT_EQ(grid.CellText(0, cols::Field), "Priority");
    EXPECT_EQ(LogicShown(), "A");
}

}  // namespace
}  // namespace filtertest
