// The Merge Calendars dialog operated as a user would: what it opens with, Select All, the
// three kinds of copy in their order, nothing selected, Cancel, and the open projects and
// views told after a merge that changed a calendar.
#include "calendar/dialogs/merge_calendars_dialog.h"

#include <algorithm>

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "tests/calendar/dialogs/dialog_test_support.h"

namespace caldialogtest {
namespace {

namespace ids = calendar_dialog_ids;

// Checks what the Merge Calendars dialog copies from a source calendar into the targets picked in
// its list. The fixture gives Plant a working Saturday, a holiday and a working Sunday, and gives
// Night Shift exceptions of its own, one of them on Plant's holiday, so that a merge has a
// conflict to settle. A test opens the dialog, lets Run play a script of clicks before Show
// returns, and then reads the calendars, mostly through StateOf. Targets are addressed by list
// index, which shifts with the source because the source is left out of the list.
int32_t Day(int16_t month, int16_t day) { return DateToDayNumber(YearToYearIndex(2026), month, day); }

// Asks DayStates for a range of one day and answers its state, which tells both whether the day
// works and whether the week or an exception decides it.
int16_t StateOf(const Calendar& calendar, int32_t day)
{
    int16_t state = -1;
    calendar.DayStates(day, day, &state, false);
    return state;
}

bool Has(const std::vector<int16_t>& codes, int16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

class MergeCalendarsTest : public CalendarDialogTest {
protected:
    void SetUp() override
    {
        CalendarDialogTest::SetUp();
        plant = AddCalendar("Plant");
        night = AddCalendar("Night Shift");
        office = AddCalendar("Office");
        // The source: Saturdays work, a holiday on 2 January and a working Sunday, 11 January.
        plant->SetWeekdaysWorking(6, 6);
        plant->SetDaysNonWorking(Day(1, 2), Day(1, 2));
        plant->SetDaysWorking(Day(1, 11), Day(1, 11));
        // A target's own exceptions: special hours on the 2nd, a holiday on the 20th.
        const int16_t times[8] = {600, 720, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 0, 0};
        int16_t index = 0;
        // The hours are 10:00 to 12:00, with EmptyTime in the three unused periods. Friday 2
        // January now has special hours here and is a holiday in Plant.
        night->SetDaysHours(Day(1, 2), Day(1, 2), times, flags, index);
        night->SetDaysNonWorking(Day(1, 20), Day(1, 20));
        frame->codes.clear();
    }
    void TearDown() override
    {
        dialog.reset();
        CalendarDialogTest::TearDown();
    }
    MergeCalendarsDialog& Open(Calendar& source)
    {
        dialog = std::make_unique<MergeCalendarsDialog>(frame.get(), nullptr, source, library);
        return *dialog;
    }
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }

    Calendar* plant = nullptr;
    Calendar* night = nullptr;
    Calendar* office = nullptr;
    std::unique_ptr<MergeCalendarsDialog> dialog;
};

TEST_F(MergeCalendarsTest, OpensWithTheSourceNamedAndTheOtherCalendarsListed)
{
    Open(*night);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(dialog->SourceName().GetText(), "Night Shift");
        ListBox& list = dialog->TargetList();
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetString(0), "Default");
        EXPECT_EQ(list.GetString(1), "Plant");
        EXPECT_EQ(list.GetString(2), "Office");
        // Office was added after Night Shift but sits at index 2, as the source takes no row. An
        // index of 3, the row count, or of -1 answers null.
        EXPECT_EQ(dialog->TargetAt(1), plant);
        EXPECT_EQ(dialog->TargetAt(2), office);
        EXPECT_EQ(dialog->TargetAt(3), nullptr);
        EXPECT_EQ(dialog->TargetAt(-1), nullptr);
        EXPECT_TRUE(dialog->AddHolidays().isChecked());
        EXPECT_TRUE(dialog->AddSpecialWorkDays().isChecked());
        EXPECT_FALSE(dialog->CopyWeekdays().isChecked());
        EXPECT_TRUE(HasFocus(*dialog, ids::TargetList));
        EXPECT_TRUE(dialog->SelectedIndexes().empty());
        ClickListEntry(*dialog, ids::TargetList, 1);
    });
    script.Then([&] {
        SaveScreen("merge_calendars_dialog.png");
        ClickControl(*dialog, ids::HelpButton);
    });
    script.Then([&] {
        EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{6362}));
        ClickControl(*dialog, win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
}

TEST_F(MergeCalendarsTest, WithNothingSelectedOkChangesNoCalendar)
{
    const Calendar nightBefore = *night;
    const Calendar officeBefore = *office;
    Open(*plant);
    UserScript script;
    // All three kinds are ticked after this click, since the other two start ticked, so the empty
    // selection is the sole reason that nothing changes.
    script.Then([&] { ClickControl(*dialog, ids::CopyWeekdaysBox); });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_FALSE(dialog->ChangedAny());
    EXPECT_TRUE(*night == nightBefore);
    EXPECT_TRUE(*office == officeBefore);
    EXPECT_FALSE(Has(frame->codes, 21));
    EXPECT_TRUE(ChangedSetupBits().empty());
}

TEST_F(MergeCalendarsTest, AllThreeCopyTheWeekFirstThenTheSourcesDaysOverTheTargetsOwn)
{
    Open(*plant);
    UserScript script;
    script.Then([&] {
        ClickControl(*dialog, ids::SelectAllButton);
        ClickControl(*dialog, ids::CopyWeekdaysBox);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->SelectedIndexes(), (std::vector<int16_t>{0, 1, 2}));
        EXPECT_TRUE(dialog->CopyWeekdays().isChecked());
        // The list takes several selections and a click on a selected row drops it, so this leaves
        // Night Shift and Office at 1 and 2.
        ClickListEntry(*dialog, ids::TargetList, 0);  // not Default after all
    });
    script.Then([&] {
        EXPECT_EQ(dialog->SelectedIndexes(), (std::vector<int16_t>{1, 2}));
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    for (Calendar* target : {night, office}) {
        SCOPED_TRACE(target->Name());
        EXPECT_TRUE(target->Week() == plant->Week());
        // Night Shift had special hours on this date and Office had none; both end up with Plant's
        // holiday.
        EXPECT_EQ(StateOf(*target, Day(1, 2)), NonWorkingByException);  // the source's holiday wins
        EXPECT_EQ(StateOf(*target, Day(1, 11)), WorkingByException);
        EXPECT_EQ(StateOf(*target, Day(1, 10)), WorkingByWeek);  // a Saturday of the copied week
    }
    EXPECT_EQ(StateOf(*night, Day(1, 20)), NonWorkingByException);  // its own stays
    EXPECT_TRUE(defaultCalendar->ExceptionDays().empty());
    EXPECT_TRUE(dialog->ChangedAny());
    EXPECT_TRUE(Has(frame->codes, 21));
    EXPECT_FALSE(Has(frame->codes, 84));  // the time axis works on Default
    // There is a single entry, though two calendars were changed.
    EXPECT_EQ(ChangedSetupBits(), (std::vector<uint16_t>{32}));
}

TEST_F(MergeCalendarsTest, OnlyTheTickedKindsAreCopied)
{
    struct Case {
        const char* name;
        bool holidays;
        bool workDays;
        int16_t stateOn2nd;
        int16_t stateOn11th;
    };
    // 2 January is a Friday and 11 January a Sunday, so where a kind is not copied the standard
    // week shows through: working on the 2nd, not working on the 11th.
    const Case cases[] = {
        {"holidays", true, false, NonWorkingByException, NonWorkingByWeek},
        {"special work days", false, true, WorkingByWeek, WorkingByException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exceptions merged by the previous case would still be in Office and falsify the states
        // checked for this one.
        office->ClearExceptions();
        Open(*plant);
        UserScript script;
        script.Then([&] {
            ClickListEntry(*dialog, ids::TargetList, 2);
            // Both boxes open ticked, so a click takes the tick away from the kind the case leaves
            // out.
            if (!c.holidays)
                ClickControl(*dialog, ids::AddHolidaysBox);
            if (!c.workDays)
                ClickControl(*dialog, ids::AddSpecialWorkDaysBox);
        });
        script.Then([&] { ClickControl(*dialog, win::IDOK); });
        EXPECT_EQ(Run(script), win::IDOK);
        EXPECT_EQ(StateOf(*office, Day(1, 2)), c.stateOn2nd);
        EXPECT_EQ(StateOf(*office, Day(1, 11)), c.stateOn11th);
        EXPECT_EQ(office->WeekdayState(6, false), NonWorkingByWeek);  // the week was not copied
    }
}

TEST_F(MergeCalendarsTest, CancelMergesNothing)
{
    const Calendar before = *office;
    Open(*plant);
    UserScript script;
    // All targets are selected and two kinds are ticked, so OK would change Office here; Escape is
    // what prevents it.
    script.Then([&] { ClickControl(*dialog, ids::SelectAllButton); });
    script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_TRUE(*office == before);
    EXPECT_FALSE(Has(frame->codes, 21));
}

TEST_F(MergeCalendarsTest, AMergeIntoTheTimeAxisCalendarReschedulesAndTellsTheTimeAxis)
{
    Task* build = AddTask("Build", 480);
    ScheduleProject(*project);
    ASSERT_EQ(build->schedFinish, MakeDateTime(2026, 1, 5, 17, 0));
    // Default gets this holiday through the merge, so the one-day task of 480 minutes moves from
    // Monday the 5th to Tuesday the 6th with the same hours, 8:00 to 17:00.
    plant->SetDaysNonWorking(Day(1, 5), Day(1, 5));
    // Giving the axis Office separates the two effects: the merge into Default moves the task, and
    // the one into Office calls for code 84.
    GetTimeAxisSettings().calendar = office;  // the time axis has a calendar of its own
    Open(*plant);
    UserScript script;
    script.Then([&] {
        ClickListEntry(*dialog, ids::TargetList, 0);  // Default, the project's
        ClickListEntry(*dialog, ids::TargetList, 2);  // Office, the time axis's
    });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(build->schedStart, MakeDateTime(2026, 1, 6, 8, 0));
    EXPECT_EQ(build->schedFinish, MakeDateTime(2026, 1, 6, 17, 0));
    EXPECT_TRUE(Has(frame->codes, 21));
    EXPECT_TRUE(Has(frame->codes, 84));
}

}  // namespace
}  // namespace caldialogtest
