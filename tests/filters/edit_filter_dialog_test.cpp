// The Edit Filter dialog, headless: Cancel putting the filter back exactly after criteria were
// added and deleted and the filter renamed; the name and logic refusals, each with its message
// and the old value back; a case-only rename; a blank logic; a self-dependent filter keeping
// the dialog open at OK; the caption by filter set.
#include "filter_world.h"

#include "filters/edit_filter_dialog.h"
#include "filters/filter_criteria_grid.h"
#include "filters/filter_set_context.h"
#include "core/app_dialog.h"
#include "platform/user/user.h"
#include "support/dialog_test_helpers.h"

namespace filtertest {
namespace {

namespace ids = edit_filter_ids;
namespace cols = criteria_grid_columns;

// Opens the real dialog on a filter, drives it by field validation and button commands, and reads
// the outcome from the filter, the context and the recorded message boxes.
class EditFilterDialogTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        root = std::make_unique<testsupport::RecordingFrame>();
    }
    void TearDown() override
    {
        // The dialog goes first because root is its parent, and both go before the base fixture
        // takes down the filters they work on.
        dialog.reset();
        root.reset();
        FilterWorld::TearDown();
    }
    // The dialog reports back through the fixture's context: after OK its selected filter is the
    // one edited, after Cancel it is null. A second call overwrites that context, so an earlier
    // dialog should be destroyed first.
    EditFilterDialog& Open(Filter& filter, int16_t kind = filter_kinds::Task)
    {
        context = FilterSetContextOf(kind);
        context.selected = &filter;
        dialog = std::make_unique<EditFilterDialog>(root.get(), root.get(), context, false);
        dialog->Show(win::SW_SHOW);
        return *dialog;
    }
    // The text as typed into the field, then the focus leaving it.
    static void Enter(EditFilterDialog& dialog, Edit& field, uint16_t id, const std::string& text)
    {
        field.SetText(text.c_str());
        // Marked by hand, since the text was put there by code and not typed by a user.
        field.SetModified(true);
        (void)dialog.ValidateField(int16_t(id), kTriggerEditFocus, 0);
    }
    // Sends the same command message a button press produces, so the dialog's own handling of OK
    // and Cancel is run.
    static void Click(DialogWindow& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // Everything Cancel must put back: name, criteria as shown, logic, and what passes.
    std::string Snapshot(Filter& filter)
    {
        // Includes the tasks that pass, so a filter that reads the same but evaluates differently
        // after Cancel is noticed too.
        std::string text = filter.Name() + "|" + filter.LogicText() + "|" + Passing(filter);
        DataRecord& record = *TaskPrototypeRecord();
        // Criteria are added in their order, so a restored filter with two of them swapped would
        // not compare equal.
        for (int16_t i = 0; i < filter.CriterionCount(); ++i) {
            const FilterCriterion& criterion = *filter.CriterionAt(i);
            text += "|" + std::to_string(criterion.field) + "," + std::to_string(criterion.op) + "," +
                    criterion.ValuesText(record);
        }
        return text;
    }

    std::unique_ptr<testsupport::RecordingFrame> root;
    FilterSetContext context;
    std::unique_ptr<EditFilterDialog> dialog;
};

TEST_F(EditFilterDialogTest, CancelAfterAddingDeletingAndRenamingRestoresTheFilterExactly)
{
    Filter& filter = TaskFilter("Busy", {{"Priority", ">", "200"}, {"Priority", "<", "800"}}, "A*B");
    const std::string before = Snapshot(filter);
    EditFilterDialog& edit = Open(filter);
    EXPECT_EQ(edit.NameEdit().GetText(), "Busy");
    EXPECT_EQ(edit.LogicEdit().GetText(), "A*B");
    // The filter has criteria 0 and 1, so row 2 is the blank row after them and filling its field
    // adds a third criterion.
    ASSERT_TRUE(edit.Grid().CommitCell("Task Name", 2, cols::Field));
    edit.Grid().DeleteCriterion(0);
    Enter(edit, edit.NameEdit(), ids::Name, "Renamed");
    // The edits have already reached the filter itself while the dialog is open. Cancel therefore
    // has to undo them; without this check the final comparison could pass because nothing had
    // changed.
    ASSERT_EQ(filter.Name(), "Renamed");
    ASSERT_NE(Snapshot(filter), before);
    Click(edit, win::IDCANCEL);
    EXPECT_TRUE(edit.isEnded());
    EXPECT_EQ(context.selected, nullptr);
    EXPECT_EQ(Snapshot(filter), before);
    // The same object is found under its old name: the filter is restored in place, so pointers to
    // it held elsewhere stay valid.
    EXPECT_EQ(TaskFilterList()->FindByName("Busy"), &filter);
}

// Each refused entry shows its message and puts the filter's value back in the field.
TEST_F(EditFilterDialogTest, RefusedNamesAndLogicsShowWhyAndPutTheOldValueBack)
{
    (void)TaskFilter("Late Work", {{"Priority", ">", "500"}});
    // A null message means that the wording is not compared; the row still demands exactly one box
    // and the old value back.
    struct Case {
        const char* label;
        uint16_t field;
        const char* text;
        const char* message;
    };
    // Names are compared without regard to case and share one name space with fields and built-in
    // filters, so "priority" is taken. The filter below has two criteria, so A and B exist and
    // "A*C" names a missing one.
    const Case cases[] = {
        {"not an identifier", ids::Name, "3rd Try", "The text is invalid."},
        {"another filter in other case", ids::Name, "LATE WORK", "That name is already being used."},
        {"a built-in field in other case", ids::Name, "priority", "That name is already being used."},
        {"a built-in filter", ids::Name, "All Tasks", "That name is already being used."},
        {"no such letter", ids::Logic, "A*C", nullptr},
        {"dangling operator", ids::Logic, "A+", nullptr},
    };
    Filter& filter = TaskFilter("Early", {{"Priority", "<", "400"}, {"Priority", ">", "100"}}, "A+B");
    EditFilterDialog& edit = Open(filter);
    // One dialog serves all the rows. This works only because each refusal restores the old value,
    // which leaves the next row the same starting point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied so that the count of one below belongs to this row alone.
        boxes.clear();
        Edit& field = c.field == ids::Name ? edit.NameEdit() : edit.LogicEdit();
        Enter(edit, field, c.field, c.text);
        ASSERT_EQ(boxes.size(), 1u);
        if (c.message) {
            EXPECT_EQ(boxes[0].text, c.message);
        }
        EXPECT_EQ(filter.Name(), "Early");
        EXPECT_EQ(filter.LogicText(), "A+B");
        EXPECT_EQ(field.GetText(), c.field == ids::Name ? "Early" : "A+B");
    }
}

TEST_F(EditFilterDialogTest, NamesTakenAsTypedWithTheWarningForALikeField)
{
    Filter& filter = TaskFilter("Early", {{"Priority", "<", "400"}});
    EditFilterDialog& edit = Open(filter);
    // Checked as a new name, this would collide with the filter's own.
    Enter(edit, edit.NameEdit(), ids::Name, "EARLY");
    EXPECT_TRUE(boxes.empty()) << "a case-only rename takes no checks";
    EXPECT_EQ(filter.Name(), "EARLY");
    // Begins with the whole name of the field Sched Start. This is a warning and not a refusal:
    // one box appears and the name is taken all the same.
    Enter(edit, edit.NameEdit(), ids::Name, "Sched Startle");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Another field name begins with the same characters."), std::string::npos);
    EXPECT_EQ(filter.Name(), "Sched Startle");
}

TEST_F(EditFilterDialogTest, AnAcceptedLogicIsShownRenderedAndABlankOnePassesEverything)
{
    Filter& filter = TaskFilter("Two", {{"Priority", "<", "400"}, {"Priority", ">", "800"}}, "A");
    EditFilterDialog& edit = Open(filter);
    // Spaces, lower case and needless parentheses are accepted on entry. The field then shows the
    // logic as rendered from its compiled form, not as typed.
    Enter(edit, edit.LogicEdit(), ids::Logic, " ( ( a ) + b ) ");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(edit.LogicEdit().GetText(), "A+B");
    // No priority is both below 400 and above 800, so tasks passing here show that + lets either
    // criterion suffice.
    EXPECT_EQ(Passing(filter), "Survey Excavate Roof");
    Enter(edit, edit.LogicEdit(), ids::Logic, "");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(filter.LogicText(), "");
    // The two criteria are still in the filter, but without a logic they no longer hold any task
    // back.
    EXPECT_EQ(Passing(filter), "Survey Excavate Footings Walls Roof");
    Click(edit, win::IDOK);
    EXPECT_TRUE(edit.isEnded());
    EXPECT_EQ(context.selected, &filter);
}

TEST_F(EditFilterDialogTest, AnInvalidNameAtOkIsReportedRevertedAndTheDialogStillCloses)
{
    Filter& filter = TaskFilter("Early", {{"Priority", "<", "400"}});
    EditFilterDialog& edit = Open(filter);
    // The text is set without the focus leaving the field, so OK is the first to check it.
    edit.NameEdit().SetText("no good!");
    edit.NameEdit().SetModified(true);
    Click(edit, win::IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The text is invalid.");
    EXPECT_EQ(filter.Name(), "Early");
    // The old name is back and valid, so nothing keeps the dialog open. A filter depending on
    // itself is treated differently, as the next test shows.
    EXPECT_TRUE(edit.isEnded());
}

TEST_F(EditFilterDialogTest, OkOnAFilterThatDependsOnItselfKeepsTheDialogOpen)
{
    // Made so outside the dialog (the grid would refuse the criterion).
    Filter& filter = TaskFilter("Loop", {{"Loop", "=", "Yes"}});
    // Makes sure the loop really exists before the dialog is blamed or credited for what it does
    // at OK.
    ASSERT_TRUE(filter.RefersToItself(nullptr));
    EditFilterDialog& edit = Open(filter);
    Click(edit, win::IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "This would make the filter dependent on itself.");
    EXPECT_FALSE(edit.isEnded());
    // Cancel is not held up by the dependency check, so the user can always leave the dialog.
    Click(edit, win::IDCANCEL);
    EXPECT_TRUE(edit.isEnded());
}

TEST_F(EditFilterDialogTest, TheCaptionNamesTheFilterSet)
{
    EXPECT_EQ(Open(TaskFilter("Early", {{"Priority", "<", "400"}})).GetText(), "Edit Task Filter");
    // Closed before the next Open, which assigns the context this dialog works with.
    dialog.reset();
    // The filter is new and has no criteria; the caption depends on the kind passed to Open and
    // not on the filter's content.
    Filter* resources = ResourceFilterList()->FindOrAdd("Labour");
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(Open(*resources, filter_kinds::Resource).GetText(), "Edit Resource Filter");
}

}  // namespace
}  // namespace filtertest
