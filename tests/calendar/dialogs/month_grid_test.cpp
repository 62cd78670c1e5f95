// The month grid inside the Edit Calendar dialog, operated with the mouse: its layout, which
// cell shows which day, selecting days and weekdays, and Work, Non-Work and Default on them.
#include "calendar/dialogs/calendar_month_grid.h"

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/dialogs/edit_calendar_dialog.h"
#include "tests/calendar/dialogs/dialog_test_support.h"

namespace caldialogtest {
namespace {

namespace ids = calendar_dialog_ids;

// Operates the month grid through the Edit Calendar dialog that contains it and checks both the
// state it reports and the pixels it draws. Cells are numbered row by row from 0 with Sunday in
// the first column; CellOfDay turns a day of the shown month into its cell for the click and pixel
// helpers. SetUp creates the dialog and Run plays a script on it, while a test that changes Plant
// beforehand calls Reopen, because the dialog edits a working copy of its own. Button clicks
// change that copy, so their results are read from WorkingCopy.
constexpr uint32_t kWhite = 0xFFFFFF;
// The fill of non-working days, whether the week or a holiday makes them so; white is a day with
// standard hours.
constexpr uint32_t kGrey127 = 0x7F7F7F;
// The fill of a working day with hours of its own. These colours have equal red, green and blue
// parts, so the byte order of a pixel value makes no difference.
constexpr uint32_t kGrey192 = 0xC0C0C0;
constexpr uint32_t kBlack = 0x000000;

int32_t Day(int16_t year, int16_t month, int16_t day) { return DateToDayNumber(YearToYearIndex(year), month, day); }

// DayStates takes an inclusive range, so passing the day twice fetches exactly one state into the
// single variable; a wider range would need an array.
int16_t StateOf(const Calendar& calendar, int32_t day)
{
    int16_t state = -1;
    calendar.DayStates(day, day, &state, false);
    return state;
}

class MonthGridTest : public CalendarDialogTest {
protected:
    void SetUp() override
    {
        CalendarDialogTest::SetUp();
        plant = AddCalendar("Plant");
        dialog = std::make_unique<EditCalendarDialog>(frame.get(), nullptr, *plant, &library, false);
    }
    void TearDown() override
    {
        dialog.reset();
        CalendarDialogTest::TearDown();
    }
    // A new dialog on the calendar as it is now.
    void Reopen()
    {
        dialog.reset();
        dialog = std::make_unique<EditCalendarDialog>(frame.get(), nullptr, *plant, &library, false);
    }
    CalendarMonthGrid& Grid() { return dialog->Grid(); }
    // The grid's cell of a day of the month shown.
    int16_t CellOfDay(int16_t day)
    {
        // The answer is -1 for a day the shown month lacks. DayPoint passes the answer straight on
        // to CellRect, so callers must ask for days of that month.
        for (int16_t cell = 0; cell < CalendarMonthGrid::kCellCount; ++cell)
            if (Grid().CellDay(cell) == day)
                return cell;
        return -1;
    }
    Point DayPoint(int16_t day) { return Middle(Grid().CellRect(CellOfDay(day))); }
    Point WeekdayPoint(int16_t weekday) { return Middle(Grid().WeekdayRect(weekday)); }
    void ClickDay(int16_t day) { ClickAt(Grid(), DayPoint(day)); }
    // A pixel inside a cell, clear of its frame and its number.
    uint32_t CellFill(int16_t cell)
    {
        const Rectangle area = Grid().CellRect(cell);
        // Y grows upwards in these rectangles, so three pixels right of Left and three above
        // Bottom is a point near the lower left corner of the cell.
        return PixelAt(Grid(), Point(int16_t(area.Left() + 3), int16_t(area.Bottom() + 3)));
    }
    uint32_t CellFrame(int16_t cell)
    {
        const Rectangle area = Grid().CellRect(cell);
        return PixelAt(Grid(), Point(area.Left(), int16_t(area.Bottom() + area.Height() / 2)));
    }
    // The month scroll bar's right arrow, clicked.
    void NextMonth()
    {
        ScrollBar& bar = dialog->MonthBar();
        const Rectangle area = bar.CanvasRect();
        ClickAt(bar, Point(int16_t(area.Width() - 4), int16_t(area.Height() / 2)));
    }
    // Runs the dialog with the script and answers its result.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }

    Calendar* plant = nullptr;
    std::unique_ptr<EditCalendarDialog> dialog;
};

TEST_F(MonthGridTest, OpensOnTodaysMonthLaidOutInWholeCellsWithTodaySelected)
{
    UserScript script;
    script.Then([&] {
        CalendarMonthGrid& grid = Grid();
        FixedText placeholder(dialog.get(), ids::GridPlaceholder);
        const Dimension area = placeholder.GetSize();
        // Whole-number division leaves a remainder unused. A placeholder 150 wide gives cells of
        // (150 - 1) / 7 = 21 and a grid of 7 * 21 + 1 = 148. In height, 66 is the 46 the grid
        // needs besides its rows plus 20 for the scroll bar.
        EXPECT_EQ(grid.CellWidth(), (area.Width() - 1) / 7);
        EXPECT_EQ(grid.CellHeight(), (area.Height() - 66) / 6);
        EXPECT_EQ(grid.GetSize(), Dimension(int16_t(7 * grid.CellWidth() + 1), int16_t(6 * grid.CellHeight() + 46)));
        // Above the month scroll bar, which lies on the placeholder's bottom.
        EXPECT_EQ(grid.GetPosition().Y(), placeholder.GetPosition().Y() + 20);
        ScrollBar& bar = dialog->MonthBar();
        // The qualified call asks for the window's place in the dialog; the scroll bar's own
        // GetPosition answers the thumb's value, as used a few lines below.
        EXPECT_EQ(bar.Window::GetPosition(), placeholder.GetPosition());
        EXPECT_EQ(bar.GetSize(), Dimension(grid.GetSize().Width(), 20));

        EXPECT_EQ(grid.ShownYear(), YearToYearIndex(2026));
        EXPECT_EQ(grid.ShownMonth(), 1);
        EXPECT_EQ(dialog->MonthBar().GetPosition(), YearToYearIndex(2026) * 12);
        // 1 January 2026 is a Thursday: day 1 in cell 4, day 31 in cell 34.
        EXPECT_EQ(grid.CellDay(3), 0);
        EXPECT_EQ(grid.CellDay(4), 1);
        EXPECT_EQ(grid.CellDay(34), 31);
        EXPECT_EQ(grid.CellDay(35), 0);
        // Day d lies in cell 4 + d - 1 this month, so the 14th is in 4 + 13 = 17.
        EXPECT_EQ(grid.Anchor(), 17);  // the 14th
        EXPECT_EQ(grid.End(), 17);
        EXPECT_EQ(grid.CellDate(17), Day(2026, 1, 14));
        EXPECT_EQ(grid.CellDate(3), -1);
        EXPECT_EQ(CellFrame(17), kBlack);
        EXPECT_EQ(CellFrame(18), kWhite);
        // Weekdays white, the weekend grey, inside the month and outside it.
        EXPECT_EQ(CellFill(17), kWhite);
        EXPECT_EQ(CellFill(20), kGrey127);  // Saturday the 17th
        EXPECT_EQ(CellFill(0), kGrey127);   // a Sunday before the month
        EXPECT_EQ(CellFill(1), kWhite);     // a Monday before the month
        // The hours of a standard Wednesday are shown.
        EXPECT_EQ(dialog->TimeField(0).GetText(), "8:00 am");
        EXPECT_EQ(dialog->TimeField(1).GetText(), "12:00 pm");
        EXPECT_EQ(dialog->TimeField(2).GetText(), "1:00 pm");
        EXPECT_EQ(dialog->TimeField(3).GetText(), "5:00 pm");
        EXPECT_EQ(dialog->TimeField(4).GetText(), "");
        SaveScreen("edit_calendar_dialog.png");
        inject::PressKey(win::VK_ESCAPE);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
}

TEST_F(MonthGridTest, EachMonthStartsInTheColumnOfItsFirstWeekday)
{
    struct Case {
        int clicks;  // months after January 2026
        int16_t firstCell;
        int16_t lastCell;
    };
    // February 2026 starts on a Sunday; August 2026, 31 days, on a Saturday; January 2027 on a
    // Friday.
    const Case cases[] = {{1, 0, 27}, {6, 6, 36}, {5, 5, 35}};
    UserScript script;
    // Counts on while the script runs. Clicks add up from case to case: 1 + 1 = 2 is February, 2 +
    // 6 = 8 is August, and 8 + 5 = 13 is folded back to January by (13 - 1) % 12 + 1 = 1.
    int16_t month = 1;
    for (const Case& c : cases) {
        for (int i = 0; i < c.clicks; ++i)
            script.Then([&] { NextMonth(); });
        // c is copied because the step runs after the loop has ended; month is captured by
        // reference so that one step's result is there for the next.
        script.Then([&, c] {
            month = int16_t(month + c.clicks);
            const int16_t expectedMonth = int16_t((month - 1) % 12 + 1);
            EXPECT_EQ(Grid().ShownMonth(), expectedMonth);
            EXPECT_EQ(Grid().CellDay(c.firstCell), 1);
            // For February this asks for cell -1, which has to answer 0 like a cell outside the
            // month.
            EXPECT_EQ(Grid().CellDay(int16_t(c.firstCell - 1)), 0);
            // February gives 27 - 0 + 1 = 28 days. August runs from cell 6 to cell 36, 31 days,
            // and reaches into the sixth row.
            EXPECT_EQ(Grid().CellDay(c.lastCell), c.lastCell - c.firstCell + 1);
            EXPECT_EQ(Grid().CellDay(int16_t(c.lastCell + 1)), 0);
            // A month reached by scrolling opens on its first day.
            EXPECT_EQ(Grid().Anchor(), c.firstCell);
            EXPECT_EQ(Grid().End(), c.firstCell);
        });
    }
    script.Then([&] {
        EXPECT_EQ(Grid().ShownYear(), YearToYearIndex(2027));
        EXPECT_EQ(dialog->MonthBar().GetPosition(), YearToYearIndex(2027) * 12);
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, ClickingAnEmptyCellKeepsTheSelection)
{
    UserScript script;
    script.Then([&] { ClickDay(20); });
    script.Then([&] {
        EXPECT_EQ(Grid().Anchor(), CellOfDay(20));
        // January starts in cell 4, so cell 2 holds no day and the click has nothing to select.
        ClickAt(Grid(), Middle(Grid().CellRect(2)));  // before the 1st
        ClickAt(Grid(), Middle(Grid().TitleRect()));  // the title
    });
    script.Then([&] {
        EXPECT_EQ(Grid().Mode(), CalendarMonthGrid::kDays);
        EXPECT_EQ(Grid().Anchor(), CellOfDay(20));
        EXPECT_EQ(Grid().End(), CellOfDay(20));
        EXPECT_EQ(CellFrame(CellOfDay(20)), kBlack);
        EXPECT_EQ(CellFrame(CellOfDay(14)), kWhite);  // the old selection's frame went
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, DraggingBackwardsSelectsInDateOrderAndNonWorkMakesTheDaysHolidays)
{
    UserScript script;
    script.Then([&] { Drag(Grid(), DayPoint(20), DayPoint(5)); });
    script.Then([&] {
        EXPECT_FALSE(Grid().IsTracking());
        // The drag ran from 20 to 5, but once the button is up Anchor holds the earlier day and
        // End the later one.
        EXPECT_EQ(Grid().Anchor(), CellOfDay(5));
        EXPECT_EQ(Grid().End(), CellOfDay(20));
        for (int16_t day : {5, 12, 20})
            EXPECT_EQ(CellFrame(CellOfDay(day)), kBlack) << day;
        EXPECT_EQ(CellFrame(CellOfDay(21)), kWhite);
        ClickControl(*dialog, ids::NonWorkButton);
    });
    script.Then([&] {
        const Calendar& copy = dialog->WorkingCopy();
        for (int16_t day = 5; day <= 20; ++day) {
            const bool weekend = WeekdayOf(Day(2026, 1, day)) == 0 || WeekdayOf(Day(2026, 1, day)) == 6;
            // The range holds two weekends, the 10th, 11th, 17th and 18th. They do not work
            // anyway, so they get no exception; the other 12 of the 16 days become holidays.
            EXPECT_EQ(StateOf(copy, Day(2026, 1, day)), weekend ? NonWorkingByWeek : NonWorkingByException) << day;
        }
        EXPECT_EQ(StateOf(copy, Day(2026, 1, 21)), WorkingByWeek);
        EXPECT_EQ(CellFill(CellOfDay(7)), kGrey127);
        EXPECT_EQ(CellFrame(CellOfDay(7)), kBlack);  // the frame stays
        // The calendar itself waits for OK.
        EXPECT_EQ(StateOf(*plant, Day(2026, 1, 7)), WorkingByWeek);
        EXPECT_EQ(dialog->TimeField(0).GetText(), "");  // a holiday has no hours
        ClickControl(*dialog, ids::DefaultButton);
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->WorkingCopy().ExceptionDays().empty());
        EXPECT_EQ(CellFill(CellOfDay(7)), kWhite);
        EXPECT_EQ(CellFill(CellOfDay(10)), kGrey127);  // a Saturday stays a weekend day
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, DoubleClicksSwitchADayAndAWeekdayOfTheStandardWeek)
{
    plant->SetDaysNonWorking(Day(2026, 1, 1), Day(2026, 1, 1));  // New Year's Day
    // The dialog from SetUp was built before the holiday was set; without a new one the 1st would
    // open as a working day.
    Reopen();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(CellFill(CellOfDay(1)), kGrey127);
        // A double click switches the day to the opposite state. The 1st is a Thursday, so
        // switching it to working just drops its exception.
        DoubleClickAt(Grid(), DayPoint(1));
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->WorkingCopy().ExceptionDays().empty());  // back to a standard Thursday
        EXPECT_EQ(CellFill(CellOfDay(1)), kWhite);
        DoubleClickAt(Grid(), DayPoint(2));  // a working Friday becomes a holiday
    });
    script.Then([&] {
        EXPECT_EQ(StateOf(dialog->WorkingCopy(), Day(2026, 1, 2)), NonWorkingByException);
        DoubleClickAt(Grid(), WeekdayPoint(6));  // the Saturday letter
    });
    script.Then([&] {
        const Calendar& copy = dialog->WorkingCopy();
        EXPECT_EQ(Grid().Mode(), CalendarMonthGrid::kWeekdays);
        EXPECT_EQ(copy.WeekdayState(6, false), WorkingByWeek);
        EXPECT_EQ(StateOf(copy, Day(2026, 1, 17)), WorkingByWeek);
        EXPECT_EQ(CellFill(CellOfDay(17)), kWhite);
        EXPECT_EQ(CellFill(6), kWhite);                        // the whole column, outside the month too
        EXPECT_EQ(dialog->TimeField(0).GetText(), "8:00 am");  // a Saturday's new hours
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, NonWorkOnEveryWorkingWeekdayIsRefusedAndDefaultDoesNothingToWeekdays)
{
    const CalendarWeek before = plant->Week();
    UserScript script;
    script.Then([&] { Drag(Grid(), WeekdayPoint(1), WeekdayPoint(5)); });
    script.Then([&] {
        EXPECT_EQ(Grid().Mode(), CalendarMonthGrid::kWeekdays);
        EXPECT_EQ(Grid().Anchor(), 1);
        EXPECT_EQ(Grid().End(), 5);
        // Monday to Friday are the only working days of the week Plant starts with, so taking them
        // all would leave a week without regular hours.
        ClickControl(*dialog, ids::NonWorkButton);
    });
    script.Then([&] {
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"The workweek must contain at least one working non-overtime period."}));
        EXPECT_TRUE(dialog->WorkingCopy().Week() == before);
        EXPECT_EQ(win::GetFocus(), Grid().Handle());
        ClickControl(*dialog, ids::DefaultButton);
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->WorkingCopy().Week() == before);
        EXPECT_TRUE(dialog->WorkingCopy() == *plant);
        // Two weekdays are fine.
        Drag(Grid(), WeekdayPoint(4), WeekdayPoint(5));
        ClickControl(*dialog, ids::NonWorkButton);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->WorkingCopy().WeekdayState(4, false), NonWorkingByWeek);
        EXPECT_EQ(dialog->WorkingCopy().WeekdayState(5, false), NonWorkingByWeek);
        EXPECT_EQ(dialog->WorkingCopy().WeekdayState(3, false), WorkingByWeek);
        EXPECT_EQ(CellFill(CellOfDay(15)), kGrey127);  // Thursday the 15th
        // Still the one message from the first attempt: Monday to Wednesday keep working, so the
        // second was accepted.
        EXPECT_EQ(boxes.size(), 1u);
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, DoubleClickingTheTitleSelectsTheWholeMonth)
{
    UserScript script;
    // Starts from a weekday selection, so the double click has to switch the mode back to days as
    // well as select the 1st to the 31st.
    script.Then([&] { Drag(Grid(), WeekdayPoint(2), WeekdayPoint(3)); });
    script.Then([&] { DoubleClickAt(Grid(), Middle(Grid().TitleRect())); });
    script.Then([&] {
        EXPECT_EQ(Grid().Mode(), CalendarMonthGrid::kDays);
        EXPECT_EQ(Grid().Anchor(), CellOfDay(1));
        EXPECT_EQ(Grid().End(), CellOfDay(31));
        EXPECT_EQ(CellFrame(CellOfDay(1)), kBlack);
        EXPECT_EQ(CellFrame(CellOfDay(31)), kBlack);
        ClickControl(*dialog, ids::NonWorkButton);
    });
    script.Then([&] {
        // Accepts either non-working state, which relies on NonWorkingByException not ranking
        // below NonWorkingByWeek and on the working states ranking lower.
        for (int16_t day = 1; day <= 31; ++day)
            EXPECT_GE(StateOf(dialog->WorkingCopy(), Day(2026, 1, day)), NonWorkingByWeek) << day;
        // January 2026 has 31 days, 9 of them on weekends, and weekend days get no exception: 31 -
        // 9 = 22.
        EXPECT_EQ(dialog->WorkingCopy().ExceptionDays().size(), 22u);  // the weekdays
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, CoveredAndUncoveredTheWholeGridIsDrawnAgain)
{
    plant->SetDaysNonWorking(Day(2026, 1, 8), Day(2026, 1, 8));
    Reopen();
    win::HWND cover = 0;
    UserScript script;
    script.Then([&] { Drag(Grid(), DayPoint(12), DayPoint(13)); });
    script.Then([&] {
        win::RECT grid;
        win::GetWindowRect(Grid().Handle(), &grid);
        cover = win::CreateWindow("STATIC", "", win::WS_POPUP | win::WS_VISIBLE | win::WS_BORDER,
                                  int16_t(grid.left - 10), int16_t(grid.top - 10), int16_t(grid.right - grid.left + 20),
                                  int16_t(grid.bottom - grid.top + 20), dialog->Handle(), 0, 0, nullptr);
        ASSERT_NE(cover, 0);
    });
    script.Then([&] {
        // Shows that the cover really hides the cell, without which the checks after its removal
        // would prove nothing about repainting.
        EXPECT_NE(CellFill(CellOfDay(8)), kGrey127);  // covered
        win::DestroyWindow(cover);
    });
    script.Then([&] {
        EXPECT_EQ(CellFill(CellOfDay(8)), kGrey127);
        EXPECT_EQ(CellFill(CellOfDay(9)), kWhite);
        EXPECT_EQ(CellFrame(CellOfDay(12)), kBlack);
        EXPECT_EQ(CellFrame(CellOfDay(13)), kBlack);
        EXPECT_EQ(CellFrame(CellOfDay(14)), kWhite);
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, SpecialHoursShowInTheirOwnGrey)
{
    const int16_t times[8] = {420, 660, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 0, 0};
    int16_t index = 0;
    // The 22nd gets 7:00 to 11:00, 420 to 660 minutes after midnight. Had the hours been refused,
    // the rest would look at a standard day, so the test stops here in that case.
    ASSERT_EQ(plant->SetDaysHours(Day(2026, 1, 22), Day(2026, 1, 22), times, flags, index), 0);
    Reopen();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(CellFill(CellOfDay(22)), kGrey192);
        ClickDay(22);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->TimeField(0).GetText(), "7:00 am");
        EXPECT_EQ(dialog->TimeField(1).GetText(), "11:00 am");
        EXPECT_EQ(dialog->TimeField(2).GetText(), "");
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(MonthGridTest, HelpOnTheGridShowsItsTopic)
{
    UserScript script;
    script.Then([&] {
        // The click leaves the focus on the grid, so F1 asks for the grid's topic, 4050, and not
        // for the 4100 that the dialog's Help button shows.
        ClickDay(9);
        inject::PressKey(win::VK_F1);
    });
    script.Then([&] {
        EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{4050}));
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

}  // namespace
}  // namespace caldialogtest
