// The Calendars dialog operated as a user would: the list of the library's calendars, New,
// Copy, Delete (refused for the default calendar and for a calendar in use, undoable
// otherwise), Edit... by button and by double click, and Merge....
#include "calendar/dialogs/calendars_dialog.h"

#include <algorithm>

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/dialogs/edit_calendar_dialog.h"
#include "calendar/dialogs/merge_calendars_dialog.h"
#include "platform/user/controls.h"
#include "tests/calendar/dialogs/dialog_test_support.h"

namespace caldialogtest {
namespace {

namespace ids = calendar_dialog_ids;

// Gives a day number, which the calendars' day ranges take; MakeDateTime gives minutes and would
// not do there.
int32_t Day(int16_t year, int16_t month, int16_t day) { return DateToDayNumber(YearToYearIndex(year), month, day); }

bool Has(const std::vector<int16_t>& codes, int16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The dialog that has the focus now (a nested one, say), as the class it is.
template <typename DialogClass>
DialogClass* FocusedDialog()
{
    // The focus is usually on a control inside the dialog, so the search climbs through the
    // parents until a window is of the wanted class.
    for (win::HWND window = win::GetFocus(); window; window = win::GetParent(window))
        if (auto* dialog = dynamic_cast<DialogClass*>(Window::FromHandle(window)))
            return dialog;
    // Null also serves as proof that a nested dialog has closed.
    return nullptr;
}

// Every test starts with Default, Plant and Night Shift at library indexes 0, 1 and 2. Open builds
// the dialog without showing it, so a test can still write its script before Run shows it.
class CalendarsDialogTest : public CalendarDialogTest {
protected:
    void SetUp() override
    {
        CalendarDialogTest::SetUp();
        plant = AddCalendar("Plant");
        night = AddCalendar("Night Shift");
    }
    void TearDown() override
    {
        // The dialog must go first: the base class then destroys the frame, which is its parent,
        // and stops the window system.
        dialog.reset();
        CalendarDialogTest::TearDown();
    }
    CalendarsDialog& Open()
    {
        dialog = std::make_unique<CalendarsDialog>(frame.get(), nullptr, library);
        return *dialog;
    }
    int16_t Run(UserScript& script)
    {
        // Must come before Show, which returns only when the dialog closes; the steps run from a
        // timer inside its loop.
        script.Start();
        const int16_t result = dialog->Show();
        // Steps left over mean the dialog closed too early, and their checks would otherwise be
        // skipped unnoticed.
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    std::vector<std::string> ListEntries()
    {
        // Reads the entries the list box shows, while LibraryNames reads the library itself;
        // comparing both catches a list that was not refreshed.
        std::vector<std::string> entries;
        for (int16_t i = 0; i < dialog->CalendarList().GetCount(); ++i)
            entries.push_back(dialog->CalendarList().GetString(i));
        return entries;
    }
    std::vector<std::string> LibraryNames()
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i < library.Count(); ++i)
            names.push_back(library.At(i)->Name());
        return names;
    }
    // Moves the list's selection with the keyboard, as the user does.
    void SelectEntry(int16_t index)
    {
        // The clicks and keys are handled only after the step returns, so the new selection can be
        // checked in the next step at the earliest.
        ClickControlAt(*dialog, ids::CalendarList, 4, 4);  // the first entry
        for (int16_t i = 0; i < index; ++i)
            inject::PressKey(win::VK_DOWN);
    }
    void DoubleClickEntry(int16_t index)
    {
        const int16_t height =
            int16_t(win::SendMessage(dialog->ControlHandle(ids::CalendarList), win::LB_GETITEMHEIGHT, 0, 0));
        // Aims at the middle of the row, 1 pixel below the top edge. With rows 16 high, entry 1 is
        // hit at 1 + 16 + 8 = 25. The list must not be scrolled.
        DoubleClickControlAt(*dialog, ids::CalendarList, 10, int16_t(1 + index * height + height / 2));
    }

    Calendar* plant = nullptr;
    Calendar* night = nullptr;
    std::unique_ptr<CalendarsDialog> dialog;
};

TEST_F(CalendarsDialogTest, ListsTheLibraryInOrderAndTheSelectionFollowsTheList)
{
    Open();
    UserScript script;
    script.Then([&] {
        // Library order, not alphabetical: Night Shift was added last and stays last.
        EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Default", "Plant", "Night Shift"}));
        EXPECT_EQ(dialog->SelectedIndex(), 0);
        EXPECT_EQ(dialog->SelectedCalendar(), defaultCalendar);
        SelectEntry(2);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->SelectedIndex(), 2);
        EXPECT_EQ(dialog->SelectedCalendar(), night);
        SaveScreen("calendars_dialog.png");
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_FALSE(Has(frame->codes, 101));  // nothing was added or removed
}

TEST_F(CalendarsDialogTest, NewProposesTheFirstFreeUntitledNameAndOkAddsTheCalendar)
{
    // With numbers 1 and 3 taken the first free one is 2. These two also make five calendars in
    // all, so the new one gets index 5.
    AddCalendar("Untitled 1");
    AddCalendar("untitled 3");
    Open();
    UserScript script;
    script.Then([&] { ClickControl(*dialog, ids::NewButton); });
    script.Then([&] {
        EditCalendarDialog* edit = FocusedDialog<EditCalendarDialog>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->NameField().GetText(), "Untitled 2");
        inject::TypeText("Maintenance");  // over the selected name
        inject::PressKey(win::VK_RETURN);
    });
    script.Then([&] {
        EXPECT_EQ(ListEntries().back(), "Maintenance");
        EXPECT_EQ(dialog->SelectedIndex(), 5);
        EXPECT_STREQ(dialog->SelectedCalendar()->Name(), "Maintenance");
        ClickControl(*dialog, ids::NewButton);
    });
    script.Then([&] {
        ASSERT_NE(FocusedDialog<EditCalendarDialog>(), nullptr);
        inject::PressKey(win::VK_ESCAPE);  // this one is not wanted
    });
    script.Then([&] {
        // Escape discarded the second new calendar, so the count is still the three of the
        // fixture, the two above and Maintenance.
        EXPECT_EQ(ListEntries().size(), 6u);
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(LibraryNames(),
              (std::vector<std::string>{"Default", "Plant", "Night Shift", "Untitled 1", "untitled 3", "Maintenance"}));
    EXPECT_TRUE(library.At(5)->Week() == CalendarWeek());
    EXPECT_TRUE(Has(frame->codes, 101));
    // ChangedSetupBits returns a reference to one static vector, so the separate begin and end
    // calls belong together.
    EXPECT_NE(std::find(ChangedSetupBits().begin(), ChangedSetupBits().end(), 32), ChangedSetupBits().end());
}

// The name to copy, the names already in the library beside it, and the name the copy must get.
struct CopyCase {
    const char* source;
    std::vector<const char*> others;
    const char* copy;
};

TEST_F(CalendarsDialogTest, CopyMakesAFullCopyNamedAfterTheOriginal)
{
    // An ending such as "Copy 2" is taken off before the new one is added, so "Plant Copy 2" gives
    // "Plant Copy 1" as that is free. Taken names are matched without regard to case: "line copy
    // 2" pushes Line on to 3. "Copy Room" has no such ending and stays whole. The long name is cut
    // to 25 characters, so that with " Copy 1" it makes 32.
    const CopyCase cases[] = {
        {"Standard", {}, "Standard Copy 1"},
        {"Plant Copy 2", {}, "Plant Copy 1"},
        {"Line", {"Line Copy 1", "line copy 2"}, "Line Copy 3"},
        {"Copy Room", {}, "Copy Room Copy 1"},
        {"A calendar with a very long name x", {}, "A calendar with a very lo Copy 1"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.source);
        // The dialog of the previous case works on this library, so it goes before the calendars
        // are removed. Only Default remains; the fixture's Plant and Night Shift leave the library
        // too.
        dialog.reset();
        while (library.Count() > 1)
            library.Remove(library.At(1));
        Calendar* source = AddCalendar(c.source);
        // An exception day and a Friday off make the source differ from a new calendar; otherwise
        // a copy that carried over only the name would pass.
        source->SetDaysNonWorking(Day(2026, 5, 1), Day(2026, 5, 1));
        ASSERT_TRUE(source->SetWeekdaysNonWorking(5, 5));
        for (const char* other : c.others)
            AddCalendar(other);
        Open();
        UserScript script;
        script.Then([&] {
            SelectEntry(1);
            ClickControl(*dialog, ids::CopyButton);
        });
        script.Then([&] {
            EXPECT_EQ(ListEntries().back(), c.copy);
            // The copy is appended at the end and becomes the selection.
            EXPECT_EQ(dialog->SelectedIndex(), int16_t(ListEntries().size() - 1));
            ClickControl(*dialog, win::IDOK);
        });
        EXPECT_EQ(Run(script), win::IDOK);
        const Calendar* copy = library.At(int16_t(library.Count() - 1));
        EXPECT_STREQ(copy->Name(), c.copy);
        // A separate calendar with equal contents, not a second entry for the same object.
        EXPECT_NE(copy, source);
        EXPECT_TRUE(copy->Week() == source->Week());
        EXPECT_EQ(copy->ExceptionDays(), source->ExceptionDays());
    }
}

TEST_F(CalendarsDialogTest, DeleteRefusesTheDefaultAndACalendarInUseAndIsUndoable)
{
    Task* build = AddTask("Build", 480);
    // This assignment alone puts Plant in use, which is what makes its deletion fail below.
    build->calendar = plant;
    Open();
    UserScript script;
    script.Then([&] { ClickControl(*dialog, ids::DeleteButton); });  // Default is selected
    script.Then([&] {
        SelectEntry(1);
        ClickControl(*dialog, ids::DeleteButton);
    });
    script.Then([&] {
        // The message box hook answers each box with OK and records its text, so the refusals do
        // not hold up the script. The task is shown as "Task 1", not by its name "Build".
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot delete Default calendar.",
                                                        "Cannot delete this calendar. It is used by \"Task 1\"."}));
        EXPECT_EQ(ListEntries().size(), 3u);
        EXPECT_TRUE(HasFocus(*dialog, ids::CalendarList));
        SelectEntry(2);
        ClickControl(*dialog, ids::DeleteButton);
    });
    script.Then([&] {
        // The last entry went: the new last one is selected.
        EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Default", "Plant"}));
        EXPECT_EQ(dialog->SelectedIndex(), 1);
        EXPECT_EQ(dialog->SelectedCalendar(), plant);
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Default", "Plant"}));
    EXPECT_TRUE(Has(frame->codes, 101));
    std::string undoText;
    ASSERT_TRUE(undo->UndoMenuText(undoText));
    EXPECT_NE(undoText.find("Delete Calendar"), std::string::npos);
    undo->Undo();
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Default", "Plant", "Night Shift"}));
    // Undo puts back the same object at its old place, not a copy, so pointers to it still hold.
    EXPECT_EQ(library.At(2), night);
}

TEST_F(CalendarsDialogTest, DoubleClickEditsAndARenameTellsTheCalendarsUsers)
{
    Task* build = AddTask("Build", 480);
    build->calendar = plant;
    Open();
    UserScript script;
    script.Then([&] { DoubleClickEntry(1); });
    script.Then([&] {
        EditCalendarDialog* edit = FocusedDialog<EditCalendarDialog>();
        ASSERT_NE(edit, nullptr);
        // The edit dialog works on a copy of the calendar; the name typed here reaches Plant when
        // Enter closes it.
        EXPECT_STREQ(edit->WorkingCopy().Name(), "Plant");
        TypeIntoControl(*edit, ids::CalendarNameField, "Works");
        inject::PressKey(win::VK_RETURN);
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->WasEdited());
        EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Default", "Works", "Night Shift"}));
        EXPECT_EQ(dialog->SelectedIndex(), 1);
        // Exactly one notice, for the renamed calendar itself.
        EXPECT_EQ(ToldUsers(), (std::vector<const Calendar*>{plant}));
        // A change of case alone is a rename too, but tells nobody.
        ClickControl(*dialog, ids::EditButton);
    });
    script.Then([&] {
        EditCalendarDialog* edit = FocusedDialog<EditCalendarDialog>();
        ASSERT_NE(edit, nullptr);
        TypeIntoControl(*edit, ids::CalendarNameField, "WORKS");
        inject::PressKey(win::VK_RETURN);
    });
    script.Then([&] {
        EXPECT_EQ(ListEntries()[1], "WORKS");
        // Still the one notice from the first rename.
        EXPECT_EQ(ToldUsers().size(), 1u);
        inject::PressKey(win::VK_ESCAPE);  // no Cancel here: Escape closes as OK does
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_STREQ(plant->Name(), "WORKS");
    // The rename changed the calendar in place, so the task's pointer needed no update.
    EXPECT_EQ(build->calendar, plant);
    EXPECT_NE(std::find(ChangedSetupBits().begin(), ChangedSetupBits().end(), 32), ChangedSetupBits().end());
}

TEST_F(CalendarsDialogTest, EveryButtonIsDrawnAgainOnceEditCalendarCloses)
{
    Open();
    UserScript script;
    script.Then([&] {
        SelectEntry(1);
        ClickControl(*dialog, ids::EditButton);
    });
    script.Then([&] {
        EditCalendarDialog* edit = FocusedDialog<EditCalendarDialog>();
        ASSERT_NE(edit, nullptr);
        // Enter closes the edit dialog with nothing changed, leaving only the repainting to check.
        inject::PressKey(win::VK_RETURN);
    });
    script.Then([&] {
        // The focus has to be out of the edit dialog before the screen is compared, or that dialog
        // would still cover the buttons.
        EXPECT_EQ(FocusedDialog<EditCalendarDialog>(), nullptr);
        SaveScreen("calendars_after_edit_calendar.png");
        EXPECT_TRUE(testsupport::ShowsWhatARepaintDraws(dialog->Handle()))
            << "OK, Edit... and the other buttons are drawn where Edit Calendar lay";
        inject::PressKey(win::VK_ESCAPE);
    });
    EXPECT_EQ(Run(script), win::IDOK);
}

TEST_F(CalendarsDialogTest, MergeIntoTheProjectsCalendarReschedulesTheOpenProject)
{
    // Two standard days of 480 minutes, starting on the project's first day, Monday 5 January at
    // 8:00.
    Task* build = AddTask("Build", 960);
    ScheduleProject(*project);
    ASSERT_EQ(build->schedStart, MakeDateTime(2026, 1, 5, 8, 0));
    // Takes the task's start day out of Plant only. The project runs on Default, so nothing moves
    // until the merge.
    plant->SetDaysNonWorking(Day(2026, 1, 5), Day(2026, 1, 5));
    // Drops the codes sent during setup, so that those checked at the end come from the dialog.
    frame->codes.clear();
    Open();
    UserScript script;
    script.Then([&] {
        SelectEntry(1);
        // The calendar selected here, Plant, is the source; the nested dialog asks for the
        // targets.
        ClickControl(*dialog, ids::MergeButton);
    });
    script.Then([&] {
        MergeCalendarsDialog* merge = FocusedDialog<MergeCalendarsDialog>();
        ASSERT_NE(merge, nullptr);
        EXPECT_EQ(merge->TargetAt(0), defaultCalendar);
        ClickListEntry(*merge, ids::TargetList, 0);  // marks Default
    });
    script.Then([&] {
        MergeCalendarsDialog* merge = FocusedDialog<MergeCalendarsDialog>();
        ASSERT_NE(merge, nullptr);
        EXPECT_EQ(merge->SelectedIndexes(), (std::vector<int16_t>{0}));
        ClickControl(*merge, win::IDOK);
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->WasEdited());
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    int16_t state = 0;
    // The range is a single day, so one value is enough room for the result.
    defaultCalendar->DayStates(Day(2026, 1, 5), Day(2026, 1, 5), &state, false);
    EXPECT_EQ(state, NonWorkingByException);
    // With the 5th now off in Default, the start moves to the next working day, Tuesday at the
    // same hour.
    EXPECT_EQ(build->schedStart, MakeDateTime(2026, 1, 6, 8, 0));
    EXPECT_TRUE(Has(frame->codes, 21));
    EXPECT_TRUE(Has(frame->codes, 84));
    // Night Shift was not marked as a target, so the merge left it without exceptions.
    EXPECT_TRUE(night->ExceptionDays().empty());
}

}  // namespace
}  // namespace caldialogtest
