// The Inflation Schedule dialog on a headless screen: the grid of dates by tables A to J, the
// check of each cell as it is committed, and the copy put back only on OK.
#include "dialog_fixture.h"

#include "resource/dialogs/inflation_schedule_dialog.h"

namespace commandtest {
namespace {

namespace ids = InflationDialogIds;

// These tests drive the dialog through its grid and buttons, then compare the cell text, the
// dialog's working copy and the schedule behind it. Each test starts from the two dates of SetUp,
// 1 March and 1 June, and most edits go through Enter, which types into a cell, commits it and
// hands back the message boxes shown. An edit is expected in dialog.Copy() at once, but in
// schedule only after OK. The dialog receives nothing but the frame, so the global schedule must
// be set before one is built.
DateTime Day(int16_t month, int16_t day) { return MakeDateTime(2026, month, day, 0, 0); }

class InflationDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The global keeps the address of the fixture's own member, so TearDown has to clear it
        // before the fixture object is destroyed.
        InflationSchedule::SetGlobal(&schedule);
        // 1 March 5 % in table A; 1 June with no rates.
        ASSERT_TRUE(schedule.AddDate(Day(3, 1)));
        ASSERT_TRUE(schedule.AddDate(Day(6, 1)));
        schedule.SetRate('A', Day(3, 1), 0.05);
        // With table A filled on 1 March and table J on 1 June, both the first and the last rate
        // column hold a value, one of them negative.
        schedule.SetRate('J', Day(6, 1), -0.25);
    }
    void TearDown() override
    {
        InflationSchedule::SetGlobal(nullptr);
        DialogFixture::TearDown();
    }
    // Commits a cell as Enter does after typing; answers the messages shown.
    std::vector<std::string> Enter(InflationScheduleDialog& dialog, int16_t row, int16_t column, const char* text)
    {
        // Earlier boxes are dropped first, so the list returned belongs to this commit alone, even
        // when a test calls Enter many times on one dialog.
        Hooks().boxes.clear();
        InflationGrid& grid = dialog.Grid();
        grid.SetCurrentCell(row, column);
        EXPECT_TRUE(grid.BeginEdit(text));
        // The commit succeeds for refused values too. A refusal shows only in the returned
        // messages and in the old value coming back to the cell.
        EXPECT_TRUE(grid.CommitEdit());
        EXPECT_FALSE(grid.IsEditing()) << "the edit closes in every case";
        return Hooks().boxes;
    }

    InflationSchedule schedule;
};

TEST_F(InflationDialogTest, TheGridShowsADateARowAndTheRatesAsPercentages)
{
    InflationScheduleDialog dialog(frame.get());
    InflationGrid& grid = dialog.Grid();
    // Two dates and the empty row make 3 rows; the date column and tables A to J make 11 columns.
    ASSERT_EQ(grid.RowCount(), 3);
    ASSERT_EQ(grid.ColumnCount(), 11);
    EXPECT_EQ(grid.HeadText(0), "Date");
    EXPECT_EQ(grid.HeadText(1), "A");
    EXPECT_EQ(grid.HeadText(10), "J");
    EXPECT_EQ(grid.GetCellText(0, 0), "03/01/26");
    EXPECT_EQ(grid.GetCellText(0, 1), "5.00%");
    EXPECT_EQ(grid.GetCellText(0, 2), "0.00%");
    EXPECT_EQ(grid.GetCellText(1, 10), "-25.00%");
    EXPECT_EQ(grid.GetCellText(2, 0), "") << "the last row is empty, for a new date";
    EXPECT_EQ(grid.GetCellText(2, 3), "");
    EXPECT_FALSE(dialog.UseInflation().isChecked());
    dialog.Show(win::SW_SHOW);
    SavePicture("inflation-schedule.png");
}

TEST_F(InflationDialogTest, TwentyDatesFillTheGridWithoutAnEmptyRow)
{
    // The two dates of SetUp count as well, so the loop adds 17 days, 2 to 18 January, and stops
    // at 19 dates.
    for (int16_t day = 2; schedule.Dates().Count() < 19; ++day)
        ASSERT_TRUE(schedule.AddDate(Day(1, day)));
    {
        InflationScheduleDialog dialog(frame.get());
        EXPECT_EQ(dialog.Grid().RowCount(), 20);
        EXPECT_EQ(dialog.Grid().GetCellText(19, 0), "");
        // Row 19 is the empty row after 19 dates. 24 December is later than all the others, so the
        // new date keeps that row once the dates are in order.
        EXPECT_TRUE(Enter(dialog, 19, 0, "12/24/26").empty());
        EXPECT_EQ(dialog.Copy().Dates().Count(), 20);
        EXPECT_EQ(dialog.Grid().RowCount(), 20);
        EXPECT_EQ(dialog.Grid().GetCellText(19, 0), "12/24/26") << "no row is left for a further date";
    }
    // The first dialog went away without OK, so the schedule still has 19 dates and this one makes
    // 20. The grid then has 20 rows and no 21st for a new date.
    ASSERT_TRUE(schedule.AddDate(Day(1, 30)));
    InflationScheduleDialog dialog(frame.get());
    EXPECT_EQ(dialog.Grid().RowCount(), 20);
}

TEST_F(InflationDialogTest, RatesAreCheckedWhenTheCellIsCommitted)
{
    // A value with a percent sign and a plain fraction are both taken: "5%" and "0.05" each store
    // 0.05. The limits themselves pass, and 1000% and -100% lie just outside them. A refused entry
    // leaves the rate at 0.
    const struct {
        const char* typed;
        std::vector<std::string> messages;
        double stored;
        const char* shown;
    } cases[] = {
        {"5%", {}, 0.05, "5.00%"},
        {"0.05", {}, 0.05, "5.00%"},
        {"999.99%", {}, 9.9999, "999.99%"},
        {"-99.99%", {}, -0.9999, "-99.99%"},
        {"1000%", {"Inflation Factors must be between -99.99% and 999.99%."}, 0.0, "0.00%"},
        {"-100%", {"Inflation Factors must be between -99.99% and 999.99%."}, 0.0, "0.00%"},
        {"abc", {"Percent must be entered either as a percent (0%-100%) or as a fraction (0.00-1.00)."}, 0.0, "0.00%"},
        {"5%x", {"Percent must be entered either as a percent (0%-100%) or as a fraction (0.00-1.00)."}, 0.0, "0.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new dialog for each case starts from a new copy, so table C on 1 June is 0 again
        // whatever the case before stored.
        InflationScheduleDialog dialog(frame.get());
        // Row 1 is 1 June and column 3 is table C, because column 0 holds the dates.
        EXPECT_EQ(Enter(dialog, 1, 3, c.typed), c.messages);
        EXPECT_DOUBLE_EQ(dialog.Copy().RateOn('C', Day(6, 1)), c.stored);
        EXPECT_EQ(dialog.Grid().GetCellText(1, 3), c.shown);
    }
    // A rate typed on the empty row has no date: it is dropped without a message.
    InflationScheduleDialog dialog(frame.get());
    EXPECT_TRUE(Enter(dialog, 2, 4, "7%").empty());
    EXPECT_EQ(dialog.Copy().Dates().Count(), 2);
    // The date count alone would not show a rate stored without a date, so table D is checked for
    // entries too.
    EXPECT_EQ(dialog.Copy().Table('D')->Entries().size(), 0u);
}

TEST_F(InflationDialogTest, DatesAreCheckedAddedMovedAndRemoved)
{
    InflationScheduleDialog dialog(frame.get());
    EXPECT_EQ(Enter(dialog, 1, 0, "03/01/26"),
              std::vector<std::string>{"That date already exists on the Inflation Table."});
    // The typed form differs from the shown "06/01/26" and is still found to be a duplicate, so
    // dates are compared by value and not as text.
    EXPECT_EQ(Enter(dialog, 2, 0, "6/1/26"),
              std::vector<std::string>{"That date already exists on the Inflation Table."});
    EXPECT_EQ(Enter(dialog, 0, 0, "13/45/26"), std::vector<std::string>{"That is not a proper date format."});
    // A valid date followed by other text is refused as a whole; the part that could be read is
    // not taken.
    EXPECT_EQ(Enter(dialog, 0, 0, "3/1/26 xyz"), std::vector<std::string>{"That is not a proper date format."});
    EXPECT_TRUE(Enter(dialog, 0, 0, "3/1/26").empty()) << "a row's own date again is taken";
    EXPECT_EQ(dialog.Copy().Dates().Count(), 2);

    // A new date before the others goes to the top, its rates row with it.
    EXPECT_TRUE(Enter(dialog, 2, 0, "2/1/26").empty());
    EXPECT_EQ(dialog.Grid().RowCount(), 4);
    EXPECT_EQ(dialog.Grid().GetCellText(0, 0), "02/01/26");
    // March has moved from row 0 to row 1, and its 5% must be read from the new row.
    EXPECT_EQ(dialog.Grid().GetCellText(1, 1), "5.00%");
    // March moved after June keeps its rate in table A.
    EXPECT_TRUE(Enter(dialog, 1, 0, "7/1/26").empty());
    // The order is now February, June, July. July is therefore row 2, and June is row 1 for the
    // step that blanks it.
    EXPECT_EQ(dialog.Grid().GetCellText(2, 0), "07/01/26");
    EXPECT_EQ(dialog.Grid().GetCellText(2, 1), "5.00%");
    EXPECT_DOUBLE_EQ(dialog.Copy().RateOn('A', Day(7, 1)), 0.05);
    // Blanking June's date takes it out of every table.
    EXPECT_TRUE(Enter(dialog, 1, 0, "").empty());
    EXPECT_EQ(dialog.Copy().Dates().Count(), 2);
    // June's rate was the only entry in table J, so an empty table proves that the rate went
    // together with the date.
    EXPECT_EQ(dialog.Copy().Table('J')->Entries().size(), 0u);
    EXPECT_EQ(dialog.Grid().RowCount(), 3);
    // None of it reached the schedule itself.
    EXPECT_EQ(schedule.Dates().Count(), 2);
    // The dialog is still open and OK was never clicked, so June and its rate must still be in the
    // schedule.
    EXPECT_DOUBLE_EQ(schedule.RateOn('J', Day(6, 1)), -0.25);
}

TEST_F(InflationDialogTest, CancelLeavesTheScheduleAndItsSwitchAsTheyWere)
{
    {
        InflationScheduleDialog dialog(frame.get());
        Enter(dialog, 0, 1, "7%");
        Enter(dialog, 2, 0, "9/1/26");
        dialog.UseInflation().SetCheck(1);
        Click(dialog, win::IDCANCEL);
        // The dialog is destroyed at the end of this block, so the checks after it also cover
        // anything done while it closes.
        EXPECT_EQ(dialog.Result(), 0);
    }
    EXPECT_FALSE(schedule.UseInflation());
    EXPECT_EQ(schedule.Dates().Count(), 2);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', Day(3, 1)), 0.05);
    EXPECT_FALSE(Heard(change_codes::kResourceDataChanged));
}

TEST_F(InflationDialogTest, OkPutsTheCopyBackAndTellsTheViews)
{
    {
        InflationScheduleDialog dialog(frame.get());
        Enter(dialog, 0, 1, "7%");
        Enter(dialog, 2, 0, "9/1/26");
        dialog.UseInflation().SetCheck(1);
        // An edit still open is taken as Enter would.
        dialog.Grid().SetCurrentCell(2, 5);
        // Row 2 is the new 1 September and column 5 is table E. The edit is left open on purpose:
        // the 0.02 expected below can only arrive if OK commits it first.
        ASSERT_TRUE(dialog.Grid().BeginEdit("2%"));
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), win::IDOK);
    }
    EXPECT_TRUE(schedule.UseInflation());
    EXPECT_EQ(schedule.Dates().Count(), 3);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', Day(3, 1)), 0.07);
    EXPECT_DOUBLE_EQ(schedule.RateOn('E', Day(9, 1)), 0.02);
    EXPECT_TRUE(Heard(change_codes::kResourceDataChanged));
}

TEST_F(InflationDialogTest, HelpShowsTheDialogsTopic)
{
    InflationScheduleDialog dialog(frame.get());
    Click(dialog, ids::kHelpButton);
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    // The topic must be recorded twice, once from the Help button and once from the key event.
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{2927, 2927}));
}

TEST_F(InflationDialogTest, TheCommandRunsTheDialogModally)
{
    testsupport::UserScript script;
    // The step is queued before the command runs, because the call does not return until the
    // dialog has ended.
    script.Then([] { ClickActive(win::IDOK); });
    EXPECT_EQ(RunModal([this] { return RunInflationSchedule(frame.get()); }, script), win::IDOK);
}

}  // namespace
}  // namespace commandtest
