// The Edit Calendar dialog operated as a user would: hours typed for dates and weekdays, the
// refusals of bad entries, the name, the month scroll bar, Cancel, and OK, which replaces the
// calendar, reschedules the open projects and tells the views.
#include "calendar/dialogs/edit_calendar_dialog.h"

#include <algorithm>

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/dialogs/calendar_month_grid.h"
#include "tests/calendar/dialogs/dialog_test_support.h"

namespace caldialogtest {
namespace {

namespace ids = calendar_dialog_ids;

// Drives the Edit Calendar dialog with injected mouse and keyboard input and checks what reaches
// the calendar, the task schedule and the frame. A test calls Open, queues steps in a UserScript
// and calls Run, which starts the script and then shows the dialog, so the steps run before Show
// returns. Edits collect in the dialog's WorkingCopy, typed times stay pending until something
// applies them, and OK carries the copy over to the calendar. Checks inside steps therefore look
// mainly at the dialog, and those after Run at the calendar, the task and the codes the frame
// received.
constexpr int32_t kTwoDays = 960;

int32_t Day(int16_t year, int16_t month, int16_t day) { return DateToDayNumber(YearToYearIndex(year), month, day); }

bool Has(const std::vector<int16_t>& codes, int16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Holds the calendar under edit, a task whose dates show a reschedule, and the dialog. Build
// follows the default calendar, which is why the test that expects a moved schedule edits that one
// and not Plant.
class EditCalendarTest : public CalendarDialogTest {
protected:
    void SetUp() override
    {
        CalendarDialogTest::SetUp();
        plant = AddCalendar("Plant");
        AddCalendar("Night Shift");
        // 960 minutes are two standard days of 480, so Build runs from Monday 5 January at 8:00 to
        // Tuesday 6 January at 17:00 before a test changes anything.
        build = AddTask("Build", kTwoDays);
        ScheduleProject(*project);
        // Codes the frame collected during this set-up would distort the later checks for 21 and
        // 84, so the list starts empty.
        frame->codes.clear();
    }
    void TearDown() override
    {
        // The dialog was built on the base fixture's frame and library, so it is destroyed before
        // the base class cleans up.
        dialog.reset();
        CalendarDialogTest::TearDown();
    }
    EditCalendarDialog& Open(Calendar& calendar, bool isNew = false)
    {
        dialog = std::make_unique<EditCalendarDialog>(frame.get(), nullptr, calendar, &library, isNew);
        return *dialog;
    }
    // Plays the script against the dialog from the last Open and answers the code it ended with.
    // The script is started first because Show returns only when the dialog has ended, so a script
    // needs a step that ends it. A dialog that closes too early skips the remaining steps and
    // their checks, which is reported as a failure.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    CalendarMonthGrid& Grid() { return dialog->Grid(); }
    void ClickDay(int16_t day)
    {
        for (int16_t cell = 0; cell < CalendarMonthGrid::kCellCount; ++cell)
            if (Grid().CellDay(cell) == day)
                ClickAt(Grid(), Middle(Grid().CellRect(cell)));
    }
    // Fields run in pairs: 0 and 1 are the start and end of the first period, 2 and 3 of the
    // second, and so on. The text stays pending until a button, a click in the grid or OK applies
    // it. An empty text has no characters to type, so Delete is what empties the field.
    void TypeTime(int16_t field, const std::string& text)
    {
        TypeIntoControl(*dialog, uint16_t(ids::FirstTimeField + field), text);
        if (text.empty())
            inject::PressKey(win::VK_DELETE);
    }
    // Tells whether the field is ready to be typed over: it has the focus and its selection runs
    // from 0 to the text length. An empty field passes too, as both ends are then 0.
    bool FieldHasFocusWithAllSelected(int16_t field)
    {
        if (!HasFocus(*dialog, uint16_t(ids::FirstTimeField + field)))
            return false;
        int16_t start = -1;
        int16_t end = -1;
        dialog->TimeField(field).GetSelection(&start, &end);
        return start == 0 && end == dialog->TimeField(field).GetTextLen();
    }

    Calendar* plant = nullptr;
    Task* build = nullptr;
    std::unique_ptr<EditCalendarDialog> dialog;
};

TEST_F(EditCalendarTest, ADefaultCalendarEditedDayByDayMovesTheOpenProjectsTasks)
{
    ASSERT_EQ(build->schedStart, MakeDateTime(2026, 1, 5, 8, 0));
    ASSERT_EQ(build->schedFinish, MakeDateTime(2026, 1, 6, 17, 0));
    Open(*defaultCalendar);
    UserScript script;
    script.Then([&] {
        // The default calendar keeps its name.
        EXPECT_FALSE(win::IsWindowEnabled(dialog->ControlHandle(ids::CalendarNameField)));
        EXPECT_EQ(win::GetFocus(), Grid().Handle());
        ClickDay(5);
        ClickControl(*dialog, ids::NonWorkButton);
    });
    script.Then([&] {
        ClickDay(6);
        // The first period becomes 9:00 to 13:00, 540 to 780 minutes after midnight, and the
        // second is cleared, which leaves four working hours on the 6th.
        TypeTime(0, "9");
        TypeTime(1, "1:00 pm");
        TypeTime(2, "");
        TypeTime(3, "");
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->HasPendingTimes());
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);

    int16_t states[2] = {};
    defaultCalendar->DayStates(Day(2026, 1, 5), Day(2026, 1, 6), states, false);
    EXPECT_EQ(states[0], NonWorkingByException);
    EXPECT_EQ(states[1], WorkingByException);
    int16_t times[8];
    uint8_t flags[4];
    defaultCalendar->DayPeriods(Day(2026, 1, 6), times, flags);
    EXPECT_EQ(times[0], 540);
    EXPECT_EQ(times[1], 780);
    EXPECT_EQ(times[2], EmptyTime);
    // The task now starts on the 6th at 9 with four hours there, a full day on the 7th and the
    // last four hours on the morning of the 8th.
    EXPECT_EQ(build->schedStart, MakeDateTime(2026, 1, 6, 9, 0));
    EXPECT_EQ(build->schedFinish, defaultCalendar->AddWorkingMinutes(build->schedStart, kTwoDays, false));
    EXPECT_EQ(build->schedFinish, MakeDateTime(2026, 1, 8, 12, 0));
    // The active project works on this calendar, so the time axis is told as well.
    EXPECT_TRUE(Has(frame->codes, 21));
    EXPECT_TRUE(Has(frame->codes, 84));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCalendarTest, WeekdayHoursAndOvertimeApplyToTheStandardWeek)
{
    Open(*plant);
    UserScript script;
    script.Then([&] { Drag(Grid(), Middle(Grid().WeekdayRect(1)), Middle(Grid().WeekdayRect(5))); });
    script.Then([&] {
        EXPECT_EQ(Grid().Mode(), CalendarMonthGrid::kWeekdays);
        TypeTime(0, "7:00 am");
        TypeTime(1, "3:00 pm");
        TypeTime(2, "6:00 pm");
        TypeTime(3, "8:00 pm");
        // Clicking the box also applies the hours typed just before, so the next step finds
        // nothing pending. Box 1 belongs to the second period, 18:00 to 20:00.
        ClickControl(*dialog, ids::FirstOvertimeBox + 1);  // the evening is overtime
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->HasPendingTimes());
        EXPECT_EQ(dialog->TimeField(0).GetText(), "7:00 am");
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    for (int16_t weekday = 1; weekday <= 5; ++weekday) {
        int16_t times[8];
        uint8_t flags[4];
        plant->WeekdayPeriods(weekday, times, flags);
        EXPECT_EQ(times[0], 420) << weekday;
        EXPECT_EQ(times[1], 900) << weekday;
        EXPECT_EQ(times[2], 1080) << weekday;
        EXPECT_EQ(times[3], 1200) << weekday;
        EXPECT_EQ(flags[0], 0);
        EXPECT_EQ(flags[1], 1);
    }
    // Only regular time counts here: 900 - 420 = 480. The 120 overtime minutes of the evening
    // would otherwise make it 600.
    EXPECT_EQ(plant->MinutesPerUnit(UnitDay, false), 480);
    // Not the time axis's calendar: the views hear of the calendar only.
    EXPECT_TRUE(Has(frame->codes, 21));
    EXPECT_FALSE(Has(frame->codes, 84));
}

// selectedField can differ from field, because an overlap is reported at the end of the earlier
// period and not where the user typed.
struct BadEntry {
    const char* name;
    int16_t field;
    const char* text;
    const char* message;
    int16_t selectedField;
};

TEST_F(EditCalendarTest, BadTimeEntriesAreRefusedWithTheFieldSelectedAndNothingChanged)
{
    // Each entry is tried against the standard hours, 8:00 to 12:00 and 13:00 to 17:00. An end of
    // 7:00 lies before the start at 8:00, and a second start of 11:00 falls before the first end
    // at 12:00.
    const BadEntry cases[] = {
        {"no such hour", 0, "25", "This is not a valid time", 0},
        {"not a time", 3, "soon", "This is not a valid time", 3},
        {"ends before it starts", 1, "7:00 am", "Time range ends before it starts", 1},
        // The second period now starts inside the first: the first one's end is reported.
        {"overlap", 2, "11:00 am", "Time ranges overlap", 1},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        Open(*plant);
        UserScript script;
        script.Then([&] {
            ClickDay(21);
            TypeTime(c.field, c.text);
            ClickControl(*dialog, ids::WorkButton);
        });
        script.Then([&] {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(FieldHasFocusWithAllSelected(c.selectedField));
            // A refused entry does not reach the working copy, yet it stays pending, so the OK
            // click that follows meets the same entry again.
            EXPECT_TRUE(dialog->WorkingCopy() == *plant);
            EXPECT_TRUE(dialog->HasPendingTimes());
            // OK is held back too; Cancel always works.
            ClickControl(*dialog, win::IDOK);
        });
        script.Then([&] {
            EXPECT_FALSE(dialog->isEnded());
            ClickControl(*dialog, win::IDCANCEL);
        });
        EXPECT_EQ(Run(script), win::IDCANCEL);
    }
    EXPECT_TRUE(plant->ExceptionDays().empty());
}

TEST_F(EditCalendarTest, AStartWithoutAnEndBlanksThePeriodWhenApplied)
{
    Open(*plant);
    UserScript script;
    script.Then([&] {
        ClickDay(21);
        // Field 4 starts the third period, whose end in field 5 is still empty. Such a half period
        // is dropped without a message when it is applied, unlike the entries refused in the test
        // above.
        TypeTime(4, "6:00 pm");
    });
    script.Then([&] { ClickDay(22); });  // a click in the grid applies what was typed
    script.Then([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(dialog->HasPendingTimes());
        EXPECT_EQ(dialog->ShownTime(4), EmptyTime);
        EXPECT_EQ(dialog->ShownTime(5), EmptyTime);
        // The 21st keeps the standard hours.
        EXPECT_TRUE(dialog->WorkingCopy().ExceptionDays().empty());
        ClickDay(21);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->TimeField(4).GetText(), "");
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(EditCalendarTest, CancelAfterManyEditsLeavesTheCalendarAsItWas)
{
    plant->SetDaysNonWorking(Day(2026, 1, 19), Day(2026, 1, 19));
    // The copy is taken after the holiday on the 19th is set, so equality at the end also proves
    // that the Default click on that day did not reach Plant.
    const Calendar before = *plant;
    const DateTime finish = build->schedFinish;
    Open(*plant);
    UserScript script;
    script.Then([&] {
        Drag(Grid(), Middle(Grid().WeekdayRect(0)), Middle(Grid().WeekdayRect(0)));
        ClickControl(*dialog, ids::WorkButton);
    });
    script.Then([&] {
        ClickDay(19);
        ClickControl(*dialog, ids::DefaultButton);
        ClickDay(23);
        TypeTime(0, "10:00 am");
        ClickControl(*dialog, ids::FirstOvertimeBox);
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->WorkingCopy() == before);
        TypeIntoControl(*dialog, ids::CalendarNameField, "Works");
        inject::PressKey(win::VK_ESCAPE);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_TRUE(*plant == before);
    EXPECT_EQ(build->schedFinish, finish);
    EXPECT_FALSE(Has(frame->codes, 21));
    EXPECT_FALSE(Has(frame->codes, 84));
}

TEST_F(EditCalendarTest, ScrollingTheMonthWithAnUnappliedEntryAppliesItInstead)
{
    Open(*plant);
    auto clickRightArrow = [&] {
        ScrollBar& bar = dialog->MonthBar();
        ClickAt(bar, Point(int16_t(bar.CanvasRect().Width() - 4), int16_t(bar.CanvasRect().Height() / 2)));
    };
    UserScript script;
    script.Then([&] { TypeTime(0, "6:00 am"); });
    script.Then(clickRightArrow);
    script.Then([&] {
        // The first click is used up by applying the entry, so January stays shown. No day was
        // clicked, so the hours go to the 14th, which is selected on opening; 6:00 am is 360.
        EXPECT_EQ(Grid().ShownMonth(), 1);
        EXPECT_FALSE(dialog->HasPendingTimes());
        int16_t times[8];
        uint8_t flags[4];
        dialog->WorkingCopy().DayPeriods(Day(2026, 1, 14), times, flags);
        EXPECT_EQ(times[0], 360);
    });
    script.Then(clickRightArrow);
    script.Then([&] {
        EXPECT_EQ(Grid().ShownMonth(), 2);
        EXPECT_EQ(Grid().CellDate(Grid().Anchor()), Day(2026, 2, 1));
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(EditCalendarTest, DraggingTheMonthThumbMovesTheMonthWhenItIsLetGo)
{
    Open(*plant);
    // What the scroll bar tells its dialog while its thumb is dragged and when it is let go.
    auto thumb = [&](int16_t type, int16_t position) {
        // Scroll messages carry the position in the low word of LPARAM and the bar's handle in the
        // high word. The cast to uint16_t keeps sign bits out of the handle's half.
        dialog->SendEvent(win::WM_HSCROLL, win::WPARAM(type),
                          win::LPARAM(uint32_t(uint16_t(position)) | (uint32_t(dialog->MonthBar().Handle()) << 16)));
    };
    // The bar counts months as year index times 12 plus the month from 0, so January is the
    // product itself and April is 3 more.
    const int16_t january = int16_t(YearToYearIndex(2026) * 12);
    UserScript script;
    script.Then([&] {
        // Type 5 is the thumb being dragged and type 4 its release. During the drag ShownMonth
        // already answers 4, but the cells and the bar's position stay with January until the
        // release.
        thumb(5, int16_t(january + 3));
        EXPECT_EQ(Grid().ShownMonth(), 4);
        EXPECT_EQ(Grid().CellDay(4), 1);  // the days are still January's
        EXPECT_EQ(dialog->MonthBar().GetPosition(), january);
        thumb(4, int16_t(january + 3));
        // 1 April 2026 is a Wednesday.
        EXPECT_EQ(Grid().CellDay(3), 1);
        EXPECT_EQ(Grid().Anchor(), 3);
        EXPECT_EQ(dialog->MonthBar().GetPosition(), january + 3);
        EXPECT_EQ(dialog->TimeField(0).GetText(), "8:00 am");
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(EditCalendarTest, ARepaintKeepsARefusedEntryForTheUserToCorrect)
{
    Open(*plant);
    win::HWND cover = 0;
    UserScript script;
    script.Then([&] {
        TypeTime(2, "11:00 am");  // inside the morning period
        ClickControl(*dialog, ids::WorkButton);
    });
    script.Then([&] {
        ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Time ranges overlap"}));
        // The cover takes the dialog's own screen rectangle, so destroying it in the next step
        // makes the whole dialog repaint.
        win::RECT area;
        win::GetWindowRect(dialog->Handle(), &area);
        cover = win::CreateWindow("STATIC", "", win::WS_POPUP | win::WS_VISIBLE, int16_t(area.left), int16_t(area.top),
                                  int16_t(area.right - area.left), int16_t(area.bottom - area.top), dialog->Handle(), 0,
                                  0, nullptr);
    });
    script.Then([&] { win::DestroyWindow(cover); });
    script.Then([&] {
        EXPECT_EQ(dialog->TimeField(2).GetText(), "11:00 am");
        EXPECT_TRUE(dialog->HasPendingTimes());
        // Ending the first period at 10:30 (630) clears the overlap with the pending 11:00 start
        // (660), so OK can apply both.
        TypeTime(1, "10:30 am");  // the correction
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    int16_t times[8];
    uint8_t flags[4];
    plant->DayPeriods(Day(2026, 1, 14), times, flags);
    EXPECT_EQ(times[1], 630);
    EXPECT_EQ(times[2], 660);
}

TEST_F(EditCalendarTest, ANameOfAnotherCalendarIsRefusedInAnyCaseButItsOwnNameMayChangeCase)
{
    Open(*plant);
    UserScript script;
    script.Then([&] {
        TypeIntoControl(*dialog, ids::CalendarNameField, "night shift");
        inject::PressKey(win::VK_TAB);
    });
    script.Then([&] {
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"That name is already being used."}));
        EXPECT_EQ(dialog->NameField().GetText(), "Plant");
        EXPECT_STREQ(dialog->WorkingCopy().Name(), "Plant");
        TypeIntoControl(*dialog, ids::CalendarNameField, "PLANT");
        inject::PressKey(win::VK_TAB);
    });
    script.Then([&] {
        // Still one message: Plant's own name in capitals does not count as taken, because the
        // calendar under edit is no rival to itself.
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_STREQ(dialog->WorkingCopy().Name(), "PLANT");
        // A click on OK takes the focus from the name, which is refused: OK does not act, and
        // the name is there to be corrected.
        TypeIntoControl(*dialog, ids::CalendarNameField, "Night Shift");
        ClickControl(*dialog, win::IDOK);
    });
    script.Then([&] {
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_TRUE(HasFocus(*dialog, ids::CalendarNameField));
        EXPECT_EQ(dialog->NameField().GetText(), "PLANT");
        TypeIntoControl(*dialog, ids::CalendarNameField, "Works");
        ClickControl(*dialog, win::IDOK);  // an edited name is checked before OK acts
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_STREQ(plant->Name(), "Works");
}

TEST_F(EditCalendarTest, CancelWithARefusableNameTypedClosesAtOnce)
{
    Open(*plant);
    UserScript script;
    script.Then([&] {
        TypeIntoControl(*dialog, ids::CalendarNameField, "Night Shift");
        // Unlike a click on OK, this one must not set off the name check while it takes the focus
        // from the field.
        ClickControl(*dialog, win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(plant->Name(), "Plant");
}

// A calendar without a name could not be found again by the tasks that use it, so an emptied
// or blanked name is refused, whether the focus leaves the field or OK is pressed.
TEST_F(EditCalendarTest, ABlankNameIsRefusedAndTheOldNameComesBack)
{
    struct BlankCase {
        const char* typed;  // typed over the whole name; empty deletes it
        bool byOk;          // pressed Enter (OK) instead of leaving the field
    };
    const BlankCase cases[] = {{"", false}, {"   ", false}, {"", true}};
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"" + (c.byOk ? " then Enter" : " then Tab"));
        // Destroys the last case's dialog before Open builds the next; the assignment in Open
        // alone would do it in the other order.
        dialog.reset();
        Open(*plant);
        boxes.clear();
        UserScript script;
        script.Then([&] {
            TypeIntoControl(*dialog, ids::CalendarNameField, c.typed);
            if (!*c.typed)
                inject::PressKey(win::VK_DELETE);
            if (c.byOk)
                inject::PressKey(win::VK_RETURN);  // OK with the focus still in the name
            else
                inject::PressKey(win::VK_TAB);
        });
        script.Then([&] {
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The calendar must have a name."}));
            EXPECT_EQ(dialog->NameField().GetText(), "Plant");
            EXPECT_STREQ(dialog->WorkingCopy().Name(), "Plant");
            EXPECT_FALSE(dialog->isEnded());
            ClickControl(*dialog, win::IDOK);  // the name given back is taken
        });
        EXPECT_EQ(Run(script), win::IDOK);
        EXPECT_STREQ(plant->Name(), "Plant");
    }
}

TEST_F(EditCalendarTest, EnterInATimeFieldAppliesTheHoursAndClosesWithOk)
{
    Open(*plant);
    UserScript script;
    script.Then([&] {
        ClickDay(15);
        TypeTime(3, "4:00 pm");
        // Enter in the field acts as OK, so one key must both apply the pending 4:00 pm (960) and
        // end the dialog.
        inject::PressKey(win::VK_RETURN);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    int16_t times[8];
    uint8_t flags[4];
    plant->DayPeriods(Day(2026, 1, 15), times, flags);
    EXPECT_EQ(times[3], 960);
}

TEST_F(EditCalendarTest, ANewCalendarOpensWithItsWholeNameSelected)
{
    Calendar fresh("Untitled 1");
    // With isNew set the dialog puts the focus on the name instead of the grid. "Untitled 1" has
    // 10 characters, so a full selection runs from 0 to 10.
    Open(fresh, true);
    UserScript script;
    script.Then([&] {
        EXPECT_TRUE(HasFocus(*dialog, ids::CalendarNameField));
        int16_t start = -1;
        int16_t end = -1;
        dialog->NameField().GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 10);
        ClickControl(*dialog, ids::HelpButton);
    });
    script.Then([&] {
        EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{4100}));
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

}  // namespace
}  // namespace caldialogtest
