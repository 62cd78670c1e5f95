// Change Time Scale over the selected tasks of the open projects, in one undo group; and the
// Date Calculator's three validated edits, its calendar choice and Copy.
#include "calendar/calendar_library.h"
#include "command_dialogs_world.h"
#include "core/undo_manager.h"
#include "frame/change_time_scale_dialog.h"
#include "frame/date_calculator_dialog.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "support/user_script.h"

namespace commanddialogs {
namespace {

namespace scale = change_time_scale_ids;
namespace calc = date_calculator_ids;

// Works the Change Time Scale and Date Calculator dialogs through their controls and messages, as
// a user would, and checks task units, undo groups, notifications and the clipboard afterwards.
// Some time-scale tests build the dialog directly on the frame; the undo tests go through
// RunChangeTimeScale, with a script started beforehand to answer the modal dialog. The calculator
// tests share two calendars registered in SetUp and a helper that fills an edit and then moves the
// focus, since leaving the field is what makes the dialog take the text up.
class TimeDialogsTest : public CommandDialogsWorld {};

TEST_F(TimeDialogsTest, TheTimeScaleOpensOnTheCurrentTasksUnitOrOnDay)
{
    {
        // The inner block destroys this dialog before the second one is built on the same frame.
        // No task is active yet, so the list falls back to row 2, Day.
        ChangeTimeScaleDialog dialog(frame.get(), frame.get());
        ASSERT_EQ(dialog.TimeScale().GetCount(), 5);
        EXPECT_EQ(dialog.TimeScale().GetString(0), "Minute");
        EXPECT_EQ(dialog.TimeScale().GetString(4), "Month");
        EXPECT_EQ(dialog.TimeScale().GetSelection(), 2);
    }
    Task* a = AddTask("A", 60);
    // A task's unit number is also its row in the list, from 0 for Minute to 4 for Month. Unit 3
    // differs from the fallback row 2, so the selection below must come from the task.
    a->durationUnit = 3;
    project_->activeTask = a;
    ChangeTimeScaleDialog dialog(frame.get(), frame.get());
    EXPECT_EQ(dialog.TimeScale().GetSelection(), 3);
    Click(dialog, int16_t(scale::HelpButton));
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{6332});
    dialog.Show(win::SW_SHOW);
    SavePicture("change_time_scale_dialog.png");
}

TEST_F(TimeDialogsTest, OKOverTwoProjectsMarksBothAndOneUndoRestoresAll)
{
    Task* a = AddTask("A", 60);
    Task* b = AddTask("B", 60);
    Project* other = AddProject();
    Task* c = AddWork("C", 60, nullptr, other);
    SelectTask(*a);
    SelectTask(*c);
    // Both projects start out marked as saved, whatever the set-up did to them, so the cleared
    // flags below come from the command.
    project_->SetSaved(true);
    other->SetSaved(true);
    const int32_t groupsBefore = manager().GroupCount();
    // The command as the frame runs it: the dialog modal in its undo group.
    testsupport::UserScript script;
    // The script has to be started before RunChangeTimeScale, which returns once the dialog is
    // closed. CB_SETCURSEL sends no CBN_SELCHANGE, so OK must read the selection from the list
    // itself.
    script.Then([] {
        const win::HWND dialog = win::GetActiveWindow();
        win::SendMessage(win::GetDlgItem(dialog, int16_t(scale::TimeScale)), win::CB_SETCURSEL, 4, 0);
        win::SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
    script.Start();
    EXPECT_EQ(RunChangeTimeScale(frame.get(), frame.get()), 1);
    EXPECT_EQ(a->durationUnit, 4);
    EXPECT_EQ(c->durationUnit, 4);
    EXPECT_EQ(b->durationUnit, 2) << "not selected";
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_FALSE(other->IsSaved());
    // One notification covers the whole command, not one for each project.
    EXPECT_EQ(Told(9), 1);
    // An assertion, because the Undo below would otherwise act on some other group. The single
    // group holds the changes of both projects, so one Undo restores a and c together.
    ASSERT_EQ(manager().GroupCount(), groupsBefore + 1);
    manager().Undo();
    EXPECT_EQ(a->durationUnit, 2);
    EXPECT_EQ(c->durationUnit, 2);
}

TEST_F(TimeDialogsTest, CancelLeavesNoUndoEntryAndChangesNothing)
{
    Task* a = AddTask("A", 60);
    SelectTask(*a);
    const int32_t groupsBefore = manager().GroupCount();
    testsupport::UserScript script;
    script.Then([] {
        const win::HWND dialog = win::GetActiveWindow();
        // Row 0 differs from the task's unit 2, so a choice applied in spite of Cancel would show.
        win::SendMessage(win::GetDlgItem(dialog, int16_t(scale::TimeScale)), win::CB_SETCURSEL, 0, 0);
        win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    });
    script.Start();
    EXPECT_EQ(RunChangeTimeScale(frame.get(), frame.get()), 0);
    EXPECT_EQ(a->durationUnit, 2);
    // The undo group opened around the dialog must be gone again, not left in the history as an
    // empty entry.
    EXPECT_EQ(manager().GroupCount(), groupsBefore);
    EXPECT_EQ(Told(9), 0);
}

TEST_F(TimeDialogsTest, WithNoTaskSelectedOKChangesNothingAndStillTellsTheViews)
{
    Task* a = AddTask("A", 60);
    // The dialog is built directly here, so its result is read from Result() rather than returned
    // by RunChangeTimeScale.
    ChangeTimeScaleDialog dialog(frame.get(), frame.get());
    dialog.TimeScale().ChangeSelection(1);
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(a->durationUnit, 2);
    // OK notifies the views even with nothing selected, whereas Cancel sends nothing.
    EXPECT_EQ(Told(9), 1);
}

// ---- The Date Calculator ----

class DateCalculatorTest : public CommandDialogsWorld {
protected:
    void SetUp() override
    {
        CommandDialogsWorld::SetUp();
        // Standard: the fixture's calendar, Monday to Friday 08:00-12:00 and 13:00-17:00.
        // Long: Monday to Friday 08:00-17:00 without a break.
        auto standard = std::make_unique<Calendar>("Standard");
        auto longDays = std::make_unique<Calendar>("Long");
        // Times are minutes after midnight in start and end pairs: 480 is 8 * 60, or 08:00, and
        // 1020 is 17 * 60, or 17:00. One pair gives a day of 540 minutes; the unused places hold
        // kNoTimeOfDay.
        const int16_t times[8] = {480,          1020,         kNoTimeOfDay, kNoTimeOfDay,
                                  kNoTimeOfDay, kNoTimeOfDay, kNoTimeOfDay, kNoTimeOfDay};
        const uint8_t flags[4] = {0, 0, 0, 0};
        int16_t index = -1;
        longDays->SetWeekdayHours(1, 5, times, flags, index);
        // The order of the two calls fixes the rows of the dialog's calendar list: Standard is row
        // 0 and Long row 1. The library takes ownership of both calendars.
        library.Append(std::move(standard));
        library.Append(std::move(longDays));
        RegisterCalendarLibrary(&library);
    }
    void TearDown() override
    {
        // The registration points at a member of this fixture, so it is withdrawn before the
        // fixture goes away.
        RegisterCalendarLibrary(nullptr);
        CommandDialogsWorld::TearDown();
    }
    // Types into an edit and moves the focus on, as the user leaves the field.
    void Enter(DateCalculatorDialog& dialog, uint16_t id, const std::string& text, uint16_t next)
    {
        win::SetFocus(win::GetDlgItem(dialog.Handle(), int16_t(id)));
        SetTextOf(dialog, id, text);
        // Text set by the program does not count as typed, so the modified flag is raised by hand,
        // as a keystroke would do.
        win::SendMessage(win::GetDlgItem(dialog.Handle(), int16_t(id)), win::EM_SETMODIFY, 1, 0);
        // The next control must differ from the one just filled, or the field is not left and its
        // text is not taken up.
        win::SetFocus(win::GetDlgItem(dialog.Handle(), int16_t(next)));
    }
    CalendarLibrary library;
};

TEST_F(DateCalculatorTest, OpensOnTodayWithAZeroIntervalInDaysOnTheDefaultCalendar)
{
    DateCalculatorDialog dialog(frame.get(), frame.get());
    EXPECT_EQ(dialog.ReferenceDate(), TodayAsDateMinutes());
    EXPECT_EQ(dialog.ResultDate(), dialog.ReferenceDate());
    EXPECT_EQ(dialog.IntervalMinutes(), 0);
    EXPECT_EQ(dialog.IntervalUnit(), kUnitDay);
    EXPECT_EQ(dialog.CalendarUsed(), DefaultCalendarCell());
    ASSERT_EQ(dialog.CalendarChoice().GetCount(), 2) << "without the blank entry";
    EXPECT_EQ(dialog.CalendarChoice().GetString(0), "Standard");
    EXPECT_EQ(dialog.CalendarChoice().GetSelection(), 0);
    EXPECT_EQ(TextOf(dialog, calc::Interval), "0d");
    EXPECT_EQ(TextOf(dialog, calc::ReferenceDate), DateCalculatorText(TodayAsDateMinutes()));
    Click(dialog, int16_t(calc::HelpButton));
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{2627});
}

TEST_F(DateCalculatorTest, TheDateTextEndsInTheWeekday)
{
    // 5 January 2026 is a Monday; 1 January 1980, day 0, a Tuesday.
    EXPECT_EQ(DateCalculatorText(MakeDateTime(2026, 1, 5, 8, 0)), "01/05/26 8:00 am Monday");
    // The value 0 is midnight, whose hour reads 12 and not 0.
    EXPECT_EQ(DateCalculatorText(0), "01/01/80 12:00 am Tuesday");
}

TEST_F(DateCalculatorTest, AnIntervalGivesTheResultAndItsUnitLetterSwitchesTheShownUnit)
{
    DateCalculatorDialog dialog(frame.get(), frame.get());
    dialog.Show(win::SW_SHOW);
    // A fixed Monday morning keeps the expected dates independent of the day the test runs.
    Enter(dialog, calc::ReferenceDate, "1/5/26 8:00 am", calc::Interval);
    EXPECT_EQ(dialog.ReferenceDate(), MakeDateTime(2026, 1, 5, 8, 0));
    Enter(dialog, calc::Interval, "2", calc::ResultDate);
    EXPECT_EQ(dialog.IntervalMinutes(), 960) << "a bare number counts in the unit shown, days";
    // Two days of 480 minutes use up Monday and Tuesday exactly. The result is the end of Tuesday,
    // 17:00, not Wednesday 08:00.
    EXPECT_EQ(dialog.ResultDate(), MakeDateTime(2026, 1, 6, 17, 0));
    // 12 hours are 720 minutes: 480 on Monday and 240 on Tuesday from 08:00, which ends at noon,
    // before the break.
    Enter(dialog, calc::Interval, "12h", calc::ResultDate);
    EXPECT_EQ(dialog.IntervalUnit(), kUnitHour);
    EXPECT_EQ(TextOf(dialog, calc::Interval), "12h");
    EXPECT_EQ(TextOf(dialog, calc::ResultDate), "01/06/26 12:00 pm Tuesday");
    // The interval worked out from two dates is shown in hours now too.
    Enter(dialog, calc::ResultDate, "1/7/26 8:00 am", calc::ReferenceDate);
    // Monday 08:00 to Wednesday 08:00 holds two working days, 960 minutes or 16 hours. The night
    // before Wednesday adds nothing.
    EXPECT_EQ(dialog.IntervalMinutes(), 960);
    EXPECT_EQ(TextOf(dialog, calc::Interval), "16h");
    SavePicture("date_calculator_dialog.png");
}

TEST_F(DateCalculatorTest, TextThatIsNoDateRestoresThePreviousDateAndKeepsTheInterval)
{
    DateCalculatorDialog dialog(frame.get(), frame.get());
    dialog.Show(win::SW_SHOW);
    Enter(dialog, calc::ReferenceDate, "1/5/26 8:00 am", calc::Interval);
    Enter(dialog, calc::Interval, "3d", calc::ResultDate);
    const DateTime reference = dialog.ReferenceDate();
    // Plain words, a month and day that do not exist, and a valid date with the wrong weekday,
    // since that day is a Monday.
    for (const char* typed : {"next tuesday", "13/45/26", "1/5/26 8:00 am Friday"}) {
        SCOPED_TRACE(typed);
        Enter(dialog, calc::ReferenceDate, typed, calc::Interval);
        EXPECT_EQ(dialog.ReferenceDate(), reference);
        EXPECT_EQ(TextOf(dialog, calc::ReferenceDate), DateCalculatorText(reference));
        EXPECT_EQ(dialog.IntervalMinutes(), 3 * 480);
    }
    // An interval without a number is put back too, with its unit letter.
    Enter(dialog, calc::Interval, "many", calc::ResultDate);
    EXPECT_EQ(TextOf(dialog, calc::Interval), "3d");
    // The text shown, weekday and all, reads back as the same date.
    Enter(dialog, calc::ReferenceDate, TextOf(dialog, calc::ReferenceDate), calc::Interval);
    EXPECT_EQ(dialog.ReferenceDate(), reference);
    EXPECT_TRUE(Messages().empty()) << "the calculator never refuses";
}

TEST_F(DateCalculatorTest, AnotherCalendarKeepsBothDatesAndChangesTheInterval)
{
    DateCalculatorDialog dialog(frame.get(), frame.get());
    dialog.Show(win::SW_SHOW);
    Enter(dialog, calc::ReferenceDate, "1/5/26 8:00 am", calc::Interval);
    Enter(dialog, calc::ResultDate, "1/6/26 8:00 am", calc::ReferenceDate);
    EXPECT_EQ(dialog.IntervalMinutes(), 480);
    dialog.CalendarChoice().ChangeSelection(1);
    // A selection changed by the program sends no notification, so the list's message is sent by
    // hand, with its handle and the code packed into lParam.
    win::SendMessage(dialog.Handle(), win::WM_COMMAND, win::WPARAM(calc::CalendarList),
                     win::MAKELPARAM(dialog.CalendarChoice().Handle(), win::CBN_SELCHANGE));
    EXPECT_EQ(dialog.CalendarUsed(), library.Find("Long"));
    EXPECT_EQ(dialog.ReferenceDate(), MakeDateTime(2026, 1, 5, 8, 0));
    EXPECT_EQ(dialog.ResultDate(), MakeDateTime(2026, 1, 6, 8, 0));
    // Long has 540 working minutes from Monday 08:00 to Tuesday 08:00. Had the interval of 480
    // been kept instead, the result would have moved to Monday 16:00.
    EXPECT_EQ(dialog.IntervalMinutes(), 540);
}

TEST_F(DateCalculatorTest, CopyPutsTheSelectionOfTheLastFocusedEditOnTheClipboard)
{
    DateCalculatorDialog dialog(frame.get(), frame.get());
    dialog.Show(win::SW_SHOW);
    Enter(dialog, calc::Interval, "1.5d", calc::ResultDate);
    // Enter left the focus in the result date, so it goes back to the interval, which is then the
    // last edit focused before Copy is clicked.
    win::SetFocus(win::GetDlgItem(dialog.Handle(), int16_t(calc::Interval)));
    // The selection runs from 0 to an end far past the text, which takes in the whole of it.
    win::SendMessage(win::GetDlgItem(dialog.Handle(), int16_t(calc::Interval)), win::EM_SETSEL, 0,
                     win::MAKELPARAM(0, 0xFFFF));
    Click(dialog, int16_t(calc::Copy));
    ASSERT_TRUE(win::OpenClipboard(frame->Handle()));
    // The handle belongs to the clipboard: it is locked and unlocked here but not freed, and the
    // text must be read before EmptyClipboard releases it.
    const win::HANDLE data = win::GetClipboardData(win::CF_TEXT);
    ASSERT_NE(data, 0);
    const char* text = static_cast<const char*>(win::GlobalLock(data));
    EXPECT_STREQ(text, "1.5d");
    win::GlobalUnlock(data);
    win::EmptyClipboard();
    win::CloseClipboard();
}

}  // namespace
}  // namespace commanddialogs
