// The Detailed Effort dialogs on a real assignment with actual and remaining work in one
// period: what they show, how they read typed entries, and OK writing the changes in one
// undo group (or none), a removal that runs out of memory included.
#include "lists/detailed_effort_dialogs.h"

#include <gtest/gtest.h>

#include "calendar/duration_text.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "platform/classlib/app.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/value_kind.h"
#include "support/kept_pictures.h"
#include "support/user_script.h"
#include "tests/lists/dist_fixture.h"

namespace disttest {
namespace {

// Opens the dialogs on a Monday split in two: actual work from midnight to completedThrough,
// remaining work from remainingStart to Tuesday. Type fills an edit control, ValidateField turns
// its text into a number in Current(), and Ok sends the command that writes changes to the
// assignment. Actual and Remaining then read the stored values back, apart from what the dialog
// shows. ShowView comes first in each test.
class DetailedEffortTest : public DistViewTest {
protected:
    void SetUp() override
    {
        DistViewTest::SetUp();
        // Walls (Bob, Friday 8 to Tuesday 12) done through Monday noon: Monday holds actual and
        // remaining work.
        walls = tasks[3];
        // Marking the work done is setup and must not be recorded, since later tests expect an
        // undo list that holds nothing but the dialog's own step.
        UndoManager::Instance()->Suspend();
        ASSERT_TRUE(walls->SetCompletedThrough(Jan(11, 12)));
        UndoManager::Instance()->Resume();
        bobOnWalls = &AssignmentOf(*walls, *bob);
        // Without work on both sides of noon the tests would not reach the case they are about.
        ASSERT_GT(Actual(true), 0.0);
        ASSERT_GT(Remaining(true), 0.0);
    }
    // The date goes through SignedDateMagnitude, so a sign on the stored value does not move the
    // end of the range.
    DateTime ActualTo() const { return SignedDateMagnitude(walls->completedThrough); }
    // True asks for units in minutes, false for cost. Monday's actual work from 8 to 12 gives 240
    // units.
    double Actual(bool units) const { return bobOnWalls->ValueInRange(ValueKind::Actual, units, Jan(11), ActualTo()); }
    double Remaining(bool units) const
    {
        return bobOnWalls->ValueInRange(ValueKind::Remaining, units, walls->remainingStart, Jan(12));
    }
    template <class D>
    std::unique_ptr<D> Open(Assignment& assignment)
    {
        return std::make_unique<D>(frame.get(), &root, assignment, Jan(11), ActualTo(), walls->remainingStart, Jan(12));
    }
    // Types into an edit as the user does: everything selected, then one key per character.
    static void Type(DialogWindow& dialog, uint16_t id, const std::string& text)
    {
        const win::HWND edit = win::GetDlgItem(dialog.Handle(), int16_t(id));
        win::SetFocus(edit);
        // The start is 0 and the end 0xFFFF, packed in one value, so the first character typed
        // replaces the old text.
        win::SendMessage(edit, win::EM_SETSEL, 0, win::LPARAM(0xFFFF0000));
        // The step through uint8_t keeps a character above 127 from being sign-extended into a
        // different key value.
        for (const char c : text)
            win::SendMessage(edit, win::WM_CHAR, win::WPARAM(uint8_t(c)), 0);
    }
    static std::string CellText(DialogWindow& dialog, uint16_t id)
    {
        // Zeroed first, so a control that yields no text reads as an empty string.
        char text[64] = {};
        (void)win::GetDlgItemText(dialog.Handle(), int16_t(id), text, int16_t(sizeof text));
        return text;
    }
    // Returns the dialog's result: 1 from the entry dialogs when all went well, 0 from the totals
    // dialog or after a failed write.
    static int16_t Ok(DialogWindow& dialog)
    {
        dialog.SendEvent(win::WM_COMMAND, win::WPARAM(win::IDOK), 0);
        return dialog.Result();
    }
    // Expected texts are built with the dialog's own units format, so the tests do not fix how a
    // value is spelled.
    static std::string UnitsText(double value, int16_t format)
    {
        String text;
        EXPECT_TRUE(FormatUnitsValue(value, format, text, 2));
        return text.Text();
    }
    // The dialog on the screen, kept as a picture when pictures are asked for.
    static void KeepPicture(const char* name, DialogWindow& dialog)
    {
        (void)win::ShowWindow(dialog.Handle(), win::SW_SHOW);
        win::user::PumpUntilIdle();
        const std::filesystem::path folder = testsupport::KeptPictureFolder();
        if (!folder.empty()) {
            EXPECT_TRUE(App::SaveScreenAsPng((folder / name).c_str()));
        }
    }
    // Only the answer matters here; the menu text itself is dropped.
    static bool HasUndo()
    {
        std::string text;
        return UndoManager::Instance()->UndoMenuText(text);
    }

    Task* walls = nullptr;
    Assignment* bobOnWalls = nullptr;
};

TEST_F(DetailedEffortTest, OkWithoutAChangeOpensNoGroupWritesNothingAndAnswersOne)
{
    ShowView();
    const double actual = Actual(true);
    auto dialog = Open<DetailedEffortBothDialog>(*bobOnWalls);
    // Compared exactly, since an untouched value has gone through no conversion.
    EXPECT_EQ(dialog->Current()[0], actual);
    EXPECT_EQ(CellText(*dialog, 5571), UnitsText(actual, dialog->UnitsFormat()));
    EXPECT_EQ(Ok(*dialog), 1);
    EXPECT_TRUE(dialog->isEnded());
    // OK must not leave even an empty step on the undo list.
    EXPECT_FALSE(HasUndo());
    EXPECT_EQ(Actual(true), actual);
}

TEST_F(DetailedEffortTest, AUnitLetterIsConvertedAndANegativeEntryGivesTheOldValueBack)
{
    ShowView();
    auto dialog = Open<DetailedEffortActualDialog>(*bobOnWalls);
    const double before = dialog->Current()[0];
    Type(*dialog, 5621, "-3h");
    // ValidateField answers true for the negative entry as well, so the refusal shows only in
    // Current() and in the text put back.
    EXPECT_TRUE(dialog->ValidateField(5621, kTriggerEditFocus, 0));
    EXPECT_EQ(dialog->Current()[0], before);
    EXPECT_EQ(CellText(*dialog, 5621), UnitsText(before, dialog->UnitsFormat()));

    // A quarter day is two hours of work, shown again in the assignment's units format.
    ASSERT_DOUBLE_EQ(before, 240.0);
    // A day of work is 480 minutes, so 0.25d is 120, half of the 240 that stood there.
    Type(*dialog, 5621, "0.25d");
    EXPECT_TRUE(dialog->ValidateField(5621, kTriggerEditFocus, 0));
    EXPECT_DOUBLE_EQ(dialog->Current()[0], 120.0);
    EXPECT_EQ(CellText(*dialog, 5621), UnitsText(120.0, dialog->UnitsFormat()));
    KeepPicture("detailed_effort_actual.png", *dialog);
    EXPECT_EQ(Ok(*dialog), 1);
    EXPECT_NEAR(Actual(true), 120.0, 1e-6);
    EXPECT_EQ(UndoText(), "Undo Distribution Data");
    UndoManager::Instance()->Undo();
    EXPECT_NEAR(Actual(true), before, 1e-6);
}

TEST_F(DetailedEffortTest, AnEntryIsLimitedToTheNineCharactersThatAreRead)
{
    ShowView();
    auto dialog = Open<DetailedEffortActualDialog>(*bobOnWalls);
    // Ten characters are typed and the ninth is the 8 after the point, so the final 9 never gets
    // in.
    Type(*dialog, 5623, "1234567.89");
    EXPECT_EQ(CellText(*dialog, 5623), "1234567.8") << "no more can be typed than is read";
    EXPECT_TRUE(dialog->ValidateField(5623, kTriggerEditFocus, 0));
    // Current()[1] is the cost beside the units in Current()[0].
    EXPECT_DOUBLE_EQ(dialog->Current()[1], 1234567.8);
}

TEST_F(DetailedEffortTest, TheRightUnitsOfTheBothDialogAreWrittenAndTheRightCostIsKept)
{
    ShowView();
    // The Both dialog serves assignments whose remaining work is spread by hand.
    bobOnWalls->SetUnitsMode(UnitsMode::Spreadsheet);
    auto dialog = Open<DetailedEffortBothDialog>(*bobOnWalls);
    // Control 5574 shows the remaining cost. Its text is kept to show that typing units into 5572
    // does not alter it.
    const std::string cost = CellText(*dialog, 5574);
    const double actual = Actual(true);
    Type(*dialog, 5572, "6h");
    EXPECT_TRUE(dialog->ValidateField(5572, kTriggerEditFocus, 0));
    EXPECT_EQ(CellText(*dialog, 5574), cost);
    KeepPicture("detailed_effort_both.png", *dialog);
    EXPECT_EQ(Ok(*dialog), 1);
    // 6h is 360 minutes.
    EXPECT_NEAR(Remaining(true), 360.0, 1e-6);
    EXPECT_NEAR(Actual(true), actual, 1e-6) << "the actual units were not touched";
    EXPECT_EQ(UndoText(), "Undo Distribution Data");
    const double remaining = Remaining(true);
    UndoManager::Instance()->Undo();
    EXPECT_NE(Remaining(true), remaining);
    // One undo empties the list, so OK recorded a single step.
    EXPECT_FALSE(HasUndo());
}

TEST_F(DetailedEffortTest, ThePlaceholderIgnoresEntriesInTheBothDialogButNotInTheActualDialog)
{
    ShowView();
    // The placeholder's assignment is added unrecorded, like the rest of the setup.
    UndoManager::Instance()->Suspend();
    ASSERT_TRUE(AddAssignment(*walls, PlaceholderResource(), true, false, nullptr, false, nullptr));
    UndoManager::Instance()->Resume();
    Assignment* placeholder = AssignmentList(*walls).FindByResource(PlaceholderResource());
    ASSERT_NE(placeholder, nullptr);
    auto both = Open<DetailedEffortBothDialog>(*placeholder);
    const double before = both->Current()[0];
    Type(*both, 5571, "3h");
    // The answer is true although the entry is ignored; the unchanged Current()[0] is what shows
    // it.
    EXPECT_TRUE(both->ValidateField(5571, kTriggerEditFocus, 0));
    EXPECT_EQ(both->Current()[0], before);
    auto actual = Open<DetailedEffortActualDialog>(*placeholder);
    Type(*actual, 5621, "3h");
    EXPECT_TRUE(actual->ValidateField(5621, kTriggerEditFocus, 0));
    // The same "3h" on the same assignment is taken here: 3 * 60 = 180.
    EXPECT_DOUBLE_EQ(actual->Current()[0], 180.0);
}

TEST_F(DetailedEffortTest, TheTotalsDialogSumsOnlyTheTasksTheFilterLists)
{
    ShowView();
    const double actual = Actual(true);
    {
        DetailedEffortViewDialog all(frame.get(), &root, Jan(11), Jan(12), kUnitHour);
        // Unfiltered, the actual units in the period come to those of Walls alone.
        EXPECT_NEAR(all.Current()[0], actual, 1e-6);
        EXPECT_GT(all.Current()[2], 0.0);
        KeepPicture("detailed_effort_totals.png", all);
        EXPECT_EQ(Ok(all), 0) << "the display dialog answers 0";
    }
    SetActiveTaskFilter(BuiltInFilter(BuiltIn::CurrentTask));
    // The filter lists just the current task, so making tasks[4] current leaves Walls out and both
    // sums fall to zero.
    project->activeTask = tasks[4];
    DetailedEffortViewDialog roofOnly(frame.get(), &root, Jan(11), Jan(12), kUnitHour);
    EXPECT_NEAR(roofOnly.Current()[0], 0.0, 1e-9);
    EXPECT_NEAR(roofOnly.Current()[2], 0.0, 1e-9);
}

TEST_F(DetailedEffortTest, ARemovalOutOfMemoryStopsShowsTheMessageAndUndoTakesBackWhatWasWritten)
{
    ShowView();
    const double units = Actual(true);
    const double cost = Actual(false);
    auto dialog = Open<DetailedEffortActualDialog>(*bobOnWalls);
    // Both entries are typed before the heap is limited, and ValidateField is not called: OK meets
    // the texts as they stand in the edits.
    Type(*dialog, 5621, "1h");
    Type(*dialog, 5623, "1");
    messages.clear();
    // With the limit at the bytes already in use, the heap cannot grow while OK writes. It is
    // lifted straight after, so the undo has memory to work with.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    const int16_t result = Ok(*dialog);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    ASSERT_FALSE(messages.empty()) << "the memory message";
    EXPECT_EQ(result, 0) << "a change not wholly written is not reported done";
    // Whether a step exists depends on how far the writing got. In either case both values must
    // end where they began.
    if (HasUndo())
        UndoManager::Instance()->Undo();
    EXPECT_NEAR(Actual(true), units, 1e-6);
    EXPECT_NEAR(Actual(false), cost, 1e-6);
}

TEST_F(DetailedEffortTest, ADoubleClickOnAPeriodOfActualAndRemainingWorkOpensTheActualDialog)
{
    ShowView();
    DistPeriodPane& periods = view->PeriodPane();
    const int32_t row = view->Rows().FirstRowOf(walls, bob);
    const int32_t monday = periods.ColumnOfDate(Jan(11));
    std::string caption;
    testsupport::UserScript script;
    // The double click opens the dialog and returns only after it closes, so the typing is
    // prepared beforehand and runs while the dialog is up. The closing IDOK is needed to let
    // CellDoubleClick return.
    script.Then([&caption] {
        const win::HWND dialog = win::GetActiveWindow();
        char text[64] = {};
        (void)win::GetWindowText(dialog, text, int16_t(sizeof text));
        caption = text;
        const win::HWND units = win::GetDlgItem(dialog, 5621);
        win::SetFocus(units);
        win::SendMessage(units, win::EM_SETSEL, 0, win::LPARAM(0xFFFF0000));
        for (const char c : std::string("1h"))
            win::SendMessage(units, win::WM_CHAR, win::WPARAM(uint8_t(c)), 0);
        win::SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
    script.Start();
    periods.CellDoubleClick(row, monday);
    script.Stop();
    EXPECT_EQ(caption, "Total Effort");
    // 1h typed over the 240 minutes leaves 60.
    EXPECT_NEAR(Actual(true), 60.0, 1e-6);
    EXPECT_EQ(UndoText(), "Undo Distribution Data");
}

}  // namespace
}  // namespace disttest
