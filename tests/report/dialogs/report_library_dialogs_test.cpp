// The Reports, Report Settings and Header/Footer dialogs operated as a user would on the
// report and header/footer libraries: the active choices and what they record, the name
// checks, the dates, the interval's date formats, the held page items and their copies, and
// the dialog that does not open when the active items cannot be copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/private_heaps.h"
#include "core/res_message.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/batch_services.h"
#include "platform/user/controls.h"
#include "report/header_footer_dialog.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_item.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_settings_dialog.h"
#include "report/report_tree.h"
#include "report/reports_dialog.h"
#include "tests/report/dialogs/report_dialog_fixture.h"
#include "tests/report/library/library_items.h"

namespace reportdialogtest {
namespace {

using Recorded = std::vector<std::pair<int16_t, std::string>>;

// Fixture for dialogs that work on the three libraries. SetUp builds empty libraries and replaces
// the service hooks, so that a changed setup file or a recorded selection lands in ChangedBits()
// or Records(), which the tests compare after the dialog has closed. The hooks capture nothing, so
// their results live in function-local statics, which outlast a test and have to be cleared.
class LibraryDialogTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        ResetReportContext();
        // A limit left on the heap could make the library setup itself fail. One test below lowers
        // it on purpose, so both SetUp and TearDown lift it.
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        CreateReportLibraries();
        // The services are copied before the hooks below overwrite them; in the other order
        // TearDown would put the test's own lambdas back.
        savedFiles_ = GetFilesServices();
        savedBatch_ = GetBatchServices();
        savedRecording_ = GetFrameServices().batchIsRecording;
        ChangedBits().clear();
        Records().clear();
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { ChangedBits().push_back(bit); };
        // Recording is reported as on, so that a choice made in a dialog reaches recordSelect. The
        // entry stores the name as a std::string, which stays valid when the item is later renamed
        // or deleted.
        GetFrameServices().batchIsRecording = [] { return true; };
        GetBatchServices().recordSelect = [](int16_t kind, const char* name) {
            Records().emplace_back(kind, name);
            return true;
        };
    }
    void TearDown() override
    {
        // The real hooks return before the libraries go, so nothing done during their destruction
        // is added to the test's vectors.
        GetFilesServices() = savedFiles_;
        GetBatchServices() = savedBatch_;
        GetFrameServices().batchIsRecording = savedRecording_;
        DestroyReportLibraries();
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ResetReportContext();
        ReportDialogTest::TearDown();
    }

    // The bits in the order of the calls, repeats included.
    static std::vector<uint16_t>& ChangedBits()
    {
        static std::vector<uint16_t> bits;
        return bits;
    }
    static Recorded& Records()
    {
        static Recorded records;
        return records;
    }

    // A new item of the library's kind under the name, in name order.
    static ReportLibraryItem* Add(ReportLibrary& library, const char* name)
    {
        return reporttest::AddLibraryItem(library, name);
    }
    // The names in library order, the active one marked with a '*'.
    static std::string Names(const ReportLibrary& library) { return reporttest::LibraryNames(library); }
    // The texts of a list box of the dialog, the selected one marked with a '*'.
    static std::string ListTexts(const BaseListBox& list)
    {
        std::string texts;
        // Gives the same form as Names(), for example "Alpha|*Beta|Gamma", so the screen and the
        // library can be checked against equal strings. When nothing is selected no entry gets a
        // star.
        for (int16_t i = 0; i < list.GetCount(); ++i) {
            if (!texts.empty())
                texts += "|";
            texts += std::string(i == list.GetSelection() ? "*" : "") + list.GetString(i);
        }
        return texts;
    }
    // Clicks an entry of a list box of the dialog (twice for a double click).
    static void ClickListEntry(const DialogWindow& dialog, uint16_t listId, int16_t entry, bool twice = false)
    {
        // Works in screen coordinates, because the click is injected as mouse input and not sent
        // to the list. With items 16 high, entry 2 is hit 2 + 32 + 8 = 42 below the top of the
        // list. Scrolling is not allowed for: the entry must be visible with the list at its top.
        const win::HWND list = dialog.ControlHandle(listId);
        win::RECT rect;
        win::GetWindowRect(list, &rect);
        const int16_t itemHeight = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
        const int16_t x = int16_t(rect.left + 8);
        const int16_t y = int16_t(rect.top + 2 + itemHeight * entry + itemHeight / 2);
        if (twice)
            inject::DoubleClick(x, y);
        else
            inject::Click(x, y);
    }
    // These look the library up at each call. A reference kept across DestroyReportLibraries()
    // would dangle, which matters to the test that rebuilds the libraries for every case.
    static ReportLibrary& Reports() { return *TheReportLibrary(); }
    static ReportLibrary& Headers() { return *TheHeaderLibrary(); }
    static ReportLibrary& Footers() { return *TheFooterLibrary(); }

private:
    FilesServices savedFiles_;
    BatchServices savedBatch_;
    // Only this one hook of the frame services is replaced, so it is saved alone and not with the
    // whole structure.
    bool (*savedRecording_)() = nullptr;
};

// ---- Reports ----

TEST_F(LibraryDialogTest, ReportsOkRecordsTheActiveReportOnlyWhenTheChoiceChanged)
{
    struct Case {
        const char* name;
        int16_t clicked;  // the entry clicked, -1 for none
        const char* library;
        Recorded records;
    };
    // Beta, entry 1, is active at the start. Clicking it again counts as no change and records
    // nothing; only the move to entry 2 gives a record.
    const Case cases[] = {
        {"no click", -1, "Alpha|*Beta|Gamma", {}},
        {"the same entry again", 1, "Alpha|*Beta|Gamma", {}},
        {"another entry", 2, "Alpha|Beta|*Gamma", {{batch_kinds::SelectReport, "Gamma"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh libraries for each case, since the OK of an earlier case may have moved the active
        // report.
        DestroyReportLibraries();
        CreateReportLibraries();
        // Added out of order on purpose: the list must still read Alpha, Beta, Gamma.
        Add(Reports(), "Gamma");
        Add(Reports(), "Alpha");
        Reports().SetActive(Add(Reports(), "Beta"));
        // Cleared after the setup, so that only what the dialog does is compared.
        Records().clear();
        ChangedBits().clear();
        ReportsDialog dialog(frame.get(), frame.get());
        EXPECT_EQ(ListTexts(dialog.List()), "Alpha|*Beta|Gamma");
        // The steps are queued here and run while Show() keeps the dialog open. They capture by
        // reference, which holds because Show() returns within the same pass of the loop. Start()
        // has to come before Show(), and the last step has to close the dialog.
        UserScript script;
        if (c.clicked >= 0)
            script.Then([&] { ClickListEntry(dialog, reports_dialog_ids::kList, c.clicked); });
        script.Then([&] { inject::PressKey(win::VK_ESCAPE); });  // no Cancel: the dialog stays
        script.Then([&] {
            EXPECT_TRUE(win::IsWindowVisible(dialog.Handle()));
            KeepPicture("reports-dialog");
            ClickControl(dialog, win::IDOK);
        });
        script.Start();
        dialog.Show();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(Names(Reports()), c.library);
        EXPECT_EQ(Records(), c.records);
        // The bit is only looked for among those marked; other bits may be there too. The cases
        // without a change make no statement about the bits.
        if (!c.records.empty()) {
            EXPECT_NE(std::find(ChangedBits().begin(), ChangedBits().end(), SetupLibraryBit::Reports),
                      ChangedBits().end());
        }
    }
}

TEST_F(LibraryDialogTest, ANewReportJoinsTheLibraryWithOkAndIsDroppedWithCancel)
{
    // The library is shared by both cases. Cancel runs first and must leave just Weekly behind, or
    // the count of 1 checked while the second report is edited would fail.
    Reports().SetActive(Add(Reports(), "Weekly"));
    struct Case {
        uint16_t closing;  // the Report Settings dialog's button
        const char* library;
    };
    const Case cases[] = {{win::IDCANCEL, "*Weekly"}, {win::IDOK, "Monthly|Weekly"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        ReportsDialog dialog(frame.get(), frame.get());
        UserScript script;
        script.Then([&] { ClickControl(dialog, reports_dialog_ids::kNew); });
        script.Then([&] {
            // The Reports dialog creates the settings dialog itself, so the test has no object for
            // it and finds it as the active window.
            const win::HWND settings = win::GetActiveWindow();
            char caption[40] = {};
            win::GetWindowText(settings, caption, int16_t(sizeof caption));
            EXPECT_STREQ(caption, "Report Settings");
            EXPECT_EQ(Reports().Count(), 1u) << "the new report is outside the library while it is edited";
            const Window* window = Window::FromHandle(settings);
            // A failed ASSERT inside a step returns from that lambda only. It guards the cast
            // below, but the remaining steps still run.
            ASSERT_NE(window, nullptr);
            TypeInto(*static_cast<const DialogWindow*>(window), report_settings_ids::kName, "Monthly");
        });
        script.Then([&] {
            ClickControl(*static_cast<const DialogWindow*>(Window::FromHandle(win::GetActiveWindow())), c.closing);
        });
        // By now the inner dialog is closed and this OK goes to the Reports dialog, which makes
        // its selected report active: the new Monthly after OK, the old Weekly after Cancel.
        script.Then([&] { ClickControl(dialog, win::IDOK); });
        script.Start();
        dialog.Show();
        EXPECT_TRUE(script.Finished());
        std::string expected = c.library;
        if (c.closing == win::IDOK)
            expected = "*Monthly|Weekly";
        EXPECT_EQ(Names(Reports()), expected);
    }
}

TEST_F(LibraryDialogTest, DeleteKeepsTheLastReportAndCopyAddsOne)
{
    Reports().SetActive(Add(Reports(), "Weekly"));
    // The count goes 1, 1, 2, 1: the first Delete is refused because one report is left, Copy adds
    // a second, and the next Delete is then allowed. Which of the two goes is not checked, only
    // that one remains.
    ReportsDialog dialog(frame.get(), frame.get());
    UserScript script;
    script.Then([&] { ClickControl(dialog, reports_dialog_ids::kDelete); });
    script.Then([&] {
        EXPECT_EQ(Names(Reports()), "*Weekly");
        ClickControl(dialog, reports_dialog_ids::kCopy);
    });
    script.Then([&] {
        EXPECT_EQ(Reports().Count(), 2u);
        // The list box must keep step with the library, as its entries are chosen by index.
        EXPECT_EQ(dialog.List().GetCount(), 2);
        ClickControl(dialog, reports_dialog_ids::kDelete);
    });
    script.Then([&] {
        EXPECT_EQ(Reports().Count(), 1u);
        ClickControl(dialog, win::IDOK);
    });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished());
}

TEST_F(LibraryDialogTest, TheNoActiveReportNoticeIsAPlainMessage)
{
    // No script is needed for a message: the fixture collects the texts of message boxes in boxes.
    ShowNoActiveReportNotice(frame->Handle());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadResText(reports_dialog_ids::kNoActiveReport));
    // The first letter is left out so that both "Memory" and "memory" would be found.
    EXPECT_EQ(boxes[0].find("emory"), std::string::npos) << "not the memory-error text";
}

TEST_F(LibraryDialogTest, EditingTheActiveReportWithoutOneShowsTheNoticeAndChangesNothing)
{
    Add(Reports(), "Weekly");  // in the library, not active
    // Returns false without a settings dialog, so no user steps are prepared here. The library
    // must come out with the same name and still no star.
    EXPECT_FALSE(EditActiveReportSettings(frame.get(), frame.get()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadResText(reports_dialog_ids::kNoActiveReport));
    EXPECT_EQ(Names(Reports()), "Weekly");
    EXPECT_TRUE(ChangedBits().empty());
}

// ---- Report Settings ----

class ReportSettingsDialogTest : public LibraryDialogTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the libraries used below are created there.
        LibraryDialogTest::SetUp();
        // The item belongs to the library; weekly only points to it. The tests read it again after
        // the dialog has closed, so an edit must change this item and not replace it with another.
        weekly = Add(Reports(), "Weekly");
        Add(Reports(), "Monthly");
        Reports().SetActive(weekly);
        ReportSettings& settings = *weekly->Settings();
        // The common start: a manual range from March 10, 8:00 to March 20, 17:00. The tests on
        // dates and on Cancel measure their changes against it.
        settings.SetManualDateRange(1);
        settings.SetManualStart(MakeDateTime(2026, 3, 10, 8));
        settings.SetManualFinish(MakeDateTime(2026, 3, 20, 17));
    }
    // Runs the dialog as the Reports dialog's Edit... does, with the user's steps.
    bool Edit(UserScript& script)
    {
        // Start() must come before the call, which does not return until a step has closed the
        // dialog. The result is true after OK and false after Cancel. Steps left over mean that
        // the dialog closed too early.
        script.Start();
        const bool ok = EditReportInSettingsDialog(frame.get(), frame.get(), Reports(), weekly);
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return ok;
    }
    // The settings dialog is created inside EditReportInSettingsDialog, so the steps reach it as
    // the active window. Call this only from a step, while the dialog is up: the result is
    // dereferenced without a check.
    static const DialogWindow& Active()
    {
        return *static_cast<const DialogWindow*>(Window::FromHandle(win::GetActiveWindow()));
    }
    static std::string FieldText(uint16_t id)
    {
        char text[100] = {};
        win::GetWindowText(Active().ControlHandle(id), text, int16_t(sizeof text));
        return text;
    }
    // A DateTime counts minutes, 1440 to the day. March 20, 17:00 has a remainder of 17 * 60 =
    // 1020, and taking that away gives midnight, the value MakeDateTime returns without a time.
    static DateTime Day(DateTime value) { return value - value % 1440; }

    ReportLibraryItem* weekly = nullptr;
};

TEST_F(ReportSettingsDialogTest, EachDateMovesTheOtherWhenItPassesIt)
{
    namespace ids = report_settings_ids;
    struct Case {
        uint16_t field;
        const char* typed;
        DateTime start, finish;  // days
    };
    // A finish of March 1 lies before the start of March 10 and pulls the start back to it; a
    // start of March 25 pushes the finish of March 20 on. March 12 lies within the range, so the
    // finish stays. Text that is no date changes neither.
    const Case cases[] = {
        {ids::kFinish, "3/1/2026", MakeDateTime(2026, 3, 1), MakeDateTime(2026, 3, 1)},
        {ids::kStart, "3/25/2026", MakeDateTime(2026, 3, 25), MakeDateTime(2026, 3, 25)},
        {ids::kStart, "3/12/2026", MakeDateTime(2026, 3, 12), MakeDateTime(2026, 3, 20)},
        {ids::kStart, "not a date", MakeDateTime(2026, 3, 10), MakeDateTime(2026, 3, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // OK stores the dates in the report, so each case has to put the first range back.
        weekly->Settings()->SetManualStart(MakeDateTime(2026, 3, 10, 8));
        weekly->Settings()->SetManualFinish(MakeDateTime(2026, 3, 20, 17));
        UserScript script;
        script.Then([&] { TypeInto(Active(), c.field, c.typed); });
        // Tab takes the focus out of the field, which is when the typed date is read and the other
        // one adjusted.
        script.Then([&] { inject::PressKey(win::VK_TAB); });
        script.Then([&] { ClickControl(Active(), win::IDOK); });
        EXPECT_TRUE(Edit(script));
        // Only the days are compared; what becomes of the times 8:00 and 17:00 is left open.
        EXPECT_EQ(Day(weekly->Settings()->ManualStart()), c.start);
        EXPECT_EQ(Day(weekly->Settings()->ManualFinish()), c.finish);
    }
}

TEST_F(ReportSettingsDialogTest, AClearedManualRangeIsStoredWithTheComputedDates)
{
    UserScript script;
    script.Then([&] { ClickControl(Active(), report_settings_ids::kManualDateRange); });
    // Filled in by the step below and compared after the dialog has closed, so they are declared
    // outside it.
    std::string shownFinish;
    DateTime computedFinish = 0;
    script.Then([&] {
        // No project is open: no start; the finish is the computed one (not before the
        // current report's start, which is still the manual one), not the manual finish.
        EXPECT_EQ(FieldText(report_settings_ids::kStart), "");
        shownFinish = FieldText(report_settings_ids::kFinish);
        // Computed while the dialog is still open, because the result depends on the current
        // report and on its start at that moment.
        computedFinish = ReportFinishDate(false, true, 0);
        ClickControl(Active(), win::IDOK);
    });
    EXPECT_TRUE(Edit(script));
    const ReportSettings& settings = *weekly->Settings();
    EXPECT_EQ(settings.ManualDateRange(), 0);
    // No start is stored as -1, the counterpart of the empty start field.
    EXPECT_EQ(settings.ManualStart(), -1);
    EXPECT_EQ(settings.ManualFinish(), computedFinish);
    // Rules out that the old manual finish was simply kept, which the comparison with the computed
    // date alone would not make plain.
    EXPECT_NE(Day(settings.ManualFinish()), MakeDateTime(2026, 3, 20));
    // The stored finish is formatted again to show that the field held the same date the report
    // received.
    String stored(40);
    FormatDateTime(settings.ManualFinish(), stored, false);
    EXPECT_EQ(shownFinish, stored.Text());
}

TEST_F(ReportSettingsDialogTest, ANameThatIsEmptyOrTakenIsRefusedWhenTheFocusLeaves)
{
    struct Case {
        const char* typed;
        const char* shown;
        const char* library;
    };
    // MONTHLY is taken, since case does not count, and an empty name is refused: both put Weekly
    // back in the field. "WEEKLY costs" only begins like an existing name and is accepted. Annual
    // is accepted too and moves ahead of Monthly, so the order is checked along with the name.
    const Case cases[] = {
        {"MONTHLY", "Weekly", "Monthly|*Weekly"},
        {"", "Weekly", "Monthly|*Weekly"},
        {"WEEKLY costs", "WEEKLY costs", "Monthly|*WEEKLY costs"},
        {"Annual", "Annual", "*Annual|Monthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted name of the case before is undone. SetName alone does not move the item, so
        // Resort has to follow to bring it back to its place.
        weekly->SetName("Weekly");
        Reports().Resort(weekly);
        UserScript script;
        script.Then([&] { TypeInto(Active(), report_settings_ids::kName, c.typed); });
        // A click in another field takes the focus from the name, which sets off the check before
        // OK is pressed.
        script.Then([&] { ClickControl(Active(), report_settings_ids::kStart); });
        script.Then([&] {
            EXPECT_EQ(FieldText(report_settings_ids::kName), c.shown);
            ClickControl(Active(), win::IDOK);
        });
        EXPECT_TRUE(Edit(script));
        EXPECT_EQ(Names(Reports()), c.library);
    }
}

TEST_F(ReportSettingsDialogTest, CancelAfterARenameKeepsTheNameAndTheSettings)
{
    UserScript script;
    script.Then([&] { TypeInto(Active(), report_settings_ids::kName, "Annual"); });
    script.Then([&] { ClickControl(Active(), report_settings_ids::kStart); });
    script.Then([&] {
        // The rename reaches the item before OK. Cancel therefore has to put the old name and the
        // old place in the order back, not merely drop the edit.
        EXPECT_EQ(weekly->Name().Text(), std::string("Annual")) << "the field gives the name at once";
        ClickControl(Active(), report_settings_ids::kManualDateRange);
    });
    script.Then([&] { ClickControl(Active(), win::IDCANCEL); });
    EXPECT_FALSE(Edit(script));
    EXPECT_EQ(Names(Reports()), "Monthly|*Weekly");
    // The manual range was switched off in the dialog only, so the report still has it on.
    EXPECT_EQ(weekly->Settings()->ManualDateRange(), 1);
}

TEST_F(ReportSettingsDialogTest, TheIntervalGivesTheDateCellsItsFormatUnlessItStayed)
{
    // A report-level date cell at the week format under the root.
    ReportBlock& root = *weekly->Tree()->Root();
    auto line = std::make_unique<ReportLine>();
    line->AddCell(std::make_unique<ReportCell>(RecordKind::Report, kPeriodDateField), 0);
    // Taken before the line is moved into the root. The move passes on ownership and leaves the
    // cell where it is, so the reference stays good for all cases.
    ReportCell& dateCell = *line->Cells().front();
    root.AddChild(std::move(line), 0);
    struct Case {
        const char* name;
        uint8_t onAtOpening;
        int16_t unitAtOpening;
        int16_t chosenInterval;  // list index, -1 for no change
        int16_t format;
    };
    // Choosing list entry 3 moves the cell from format 0 to 4. With the interval left alone the
    // cell keeps 0. Switching the distribution on counts as a change even though Day was kept, and
    // gives format 6.
    const Case cases[] = {
        {"on, Day to Month", 1, 2, 3, 4},
        {"on, Day unchanged", 1, 2, -1, 0},
        {"off at opening, Day kept", 0, 2, -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weekly->Settings()->TimeScale().SetOn(c.onAtOpening);
        weekly->Settings()->TimeScale().SetUnit(c.unitAtOpening);
        // Back to 0 for each case, so that an untouched cell can be told from one that was given a
        // format.
        dateCell.SetFormatIndex(0);
        UserScript script;
        script.Then([&] {
            if (c.onAtOpening == 0)
                ClickControl(Active(), report_settings_ids::kTimeDistributed);
            if (c.chosenInterval >= 0) {
                const win::HWND list = Active().ControlHandle(report_settings_ids::kTimeInterval);
                // CB_SETCURSEL sends no notification to the parent, so the dialog would not learn
                // of the choice. The WM_COMMAND that a user's choice causes is sent by hand, with
                // the list's handle in the low word of the last parameter and the notification
                // code in the high word.
                win::SendMessage(list, win::CB_SETCURSEL, win::WPARAM(c.chosenInterval), 0);
                win::SendMessage(Active().Handle(), win::WM_COMMAND, win::WPARAM(report_settings_ids::kTimeInterval),
                                 win::MAKELPARAM(win::WORD(list), win::CBN_SELCHANGE));
            }
        });
        script.Then([&] {
            KeepPicture("report-settings-dialog");
            ClickControl(Active(), win::IDOK);
        });
        EXPECT_TRUE(Edit(script));
        EXPECT_EQ(dateCell.FormatIndex(), c.format);
        EXPECT_EQ(weekly->Settings()->TimeScale().IsOn(), 1);
    }
}

// ---- Header/Footer ----

class HeaderFooterDialogTest : public LibraryDialogTest {
protected:
    void SetUp() override
    {
        // Two headers with Logo active and one footer, Page. With only one footer, a copy of it is
        // certain to be the second entry.
        LibraryDialogTest::SetUp();
        Add(Headers(), "Plain");
        Headers().SetActive(Add(Headers(), "Logo"));
        Footers().SetActive(Add(Footers(), "Page"));
        // Making the items active is setup and must not show up among the records of the dialog.
        Records().clear();
    }
    // What the layout editing does in these tests: the item renamed, as its name field would.
    static void Rename(::Window*, int16_t, ReportLibraryItem& item) { item.SetName("Zebra"); }
};

TEST_F(HeaderFooterDialogTest, OpeningHoldsTheActiveItemsAndOkActivatesAndRecordsBoth)
{
    HeldPageItems held;
    // Taking the active items out leaves copies under the same names in the libraries, which the
    // dialog can then change while the held ones stay current. Without the star in Names() it can
    // be seen that the copies are not active.
    ASSERT_TRUE(HoldActivePageItems(held));
    EXPECT_EQ(Names(Headers()), "Logo|Plain") << "a copy in place, none active";
    EXPECT_EQ(Names(Footers()), "Page");
    EXPECT_EQ(Headers().IndexOf(ActiveHeaderItem()), -1) << "the held item is current, outside the library";
    EXPECT_EQ(ActiveHeaderItem()->Name().Text(), std::string("Logo"));
    // The held items pass into the dialog, so held is not to be used after this. The null editing
    // function is enough because no step here edits an item.
    HeaderFooterDialog dialog(frame.get(), frame.get(), std::move(held), nullptr);
    EXPECT_EQ(dialog.HeaderIndex(), 0);
    EXPECT_EQ(dialog.FooterIndex(), 0);
    EXPECT_EQ(ListTexts(dialog.HeaderList()), "*Logo|Plain");
    UserScript script;
    script.Then([&] {
        KeepPicture("header-footer-dialog");
        ClickControl(dialog, win::IDOK);
    });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Names(Headers()), "*Logo|Plain");
    EXPECT_EQ(Names(Footers()), "*Page");
    // After OK the current header is again an entry of the library, no longer the held item.
    EXPECT_EQ(Headers().IndexOf(ActiveHeaderItem()), 0);
    // Both are recorded, the header first, although neither choice was changed. The Reports dialog
    // above records only a change.
    const Recorded expected = {{batch_kinds::SelectPageHeader, "Logo"}, {batch_kinds::SelectPageFooter, "Page"}};
    EXPECT_EQ(Records(), expected);
}

TEST_F(HeaderFooterDialogTest, DeletingMovesTheIndexUpAtTheEndAndKeepsTheLastItem)
{
    struct Step {
        uint16_t button;
        int16_t clickEntry;  // -1: none
        const char* headers;
        int16_t index;
    };
    // With Plain selected at index 1, Delete leaves one entry and the index falls to 0. The second
    // Delete finds one header and must change nothing.
    const Step steps[] = {
        {header_footer_dialog_ids::kHeaderDelete, 1, "Logo", 0},   // the last of two: index up
        {header_footer_dialog_ids::kHeaderDelete, -1, "Logo", 0},  // one left: it stays
    };
    HeldPageItems held;
    ASSERT_TRUE(HoldActivePageItems(held));
    HeaderFooterDialog dialog(frame.get(), frame.get(), std::move(held), nullptr);
    UserScript script;
    // Each step is queued with a reference to its entry in steps, an array that lasts until Show()
    // has returned.
    for (const Step& step : steps) {
        if (step.clickEntry >= 0)
            script.Then([&] { ClickListEntry(dialog, header_footer_dialog_ids::kHeaderList, step.clickEntry); });
        script.Then([&] { ClickControl(dialog, step.button); });
        script.Then([&] {
            EXPECT_EQ(Names(Headers()), step.headers);
            EXPECT_EQ(dialog.HeaderIndex(), step.index);
        });
    }
    script.Then([&] { ClickControl(dialog, win::IDOK); });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Names(Headers()), "*Logo");
}

TEST_F(HeaderFooterDialogTest, EditingAndCopyingKeepNameOrderAndTheIndexFollows)
{
    HeldPageItems held;
    ASSERT_TRUE(HoldActivePageItems(held));
    // Rename takes the place of the layout editing, so an edit ends at once and the script need
    // not handle another window.
    HeaderFooterDialog dialog(frame.get(), frame.get(), std::move(held), &Rename);
    UserScript script;
    script.Then([&] { ClickListEntry(dialog, header_footer_dialog_ids::kHeaderList, 0, true); });  // edit Logo
    script.Then([&] {
        // The copy of Logo becomes Zebra and moves from index 0 to 1. The selection has to follow
        // it, or OK would activate Plain.
        EXPECT_EQ(ListTexts(dialog.HeaderList()), "Plain|*Zebra");
        EXPECT_EQ(ActiveHeaderItem()->Name().Text(), std::string("Logo")) << "the held header is current again";
        ClickControl(dialog, header_footer_dialog_ids::kFooterCopy);
    });
    script.Then([&] {
        EXPECT_EQ(Footers().Count(), 2u);
        // The copy of the footer comes after the original and becomes the selected one; OK then
        // makes it active, as the last check shows.
        EXPECT_EQ(dialog.FooterIndex(), 1);
        ClickControl(dialog, header_footer_dialog_ids::kHeaderNew);
    });
    script.Then([&] {
        EXPECT_EQ(Headers().Count(), 3u) << "the new item stays";
        ClickControl(dialog, win::IDOK);
    });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Headers().Active()->Name().Text(), std::string("Zebra"));
    EXPECT_EQ(Footers().IndexOf(Footers().Active()), 1);
}

TEST_F(HeaderFooterDialogTest, WhenTheActiveItemsCannotBeCopiedTheDialogDoesNotOpen)
{
    const std::string before = Names(Headers()) + "/" + Names(Footers());
    // With the limit at the bytes already in use, the next allocation from the heap fails. The
    // handler is taken away first, so that the failure comes back to the caller and is not handled
    // there.
    const FreeStore::NewHandler handler = RecordHeap().SetNewHandler(nullptr);
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    RunHeaderFooterDialog(frame.get(), frame.get());
    // The limit and the handler are put back before the checks: a failed ASSERT leaves the test at
    // once and would skip the restoring.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    RecordHeap().SetNewHandler(handler);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadResText(header_footer_dialog_ids::kOutOfMemory));
    EXPECT_EQ(Names(Headers()) + "/" + Names(Footers()), before);
    // The failed attempt must not leave a held item behind as the current header: the current one
    // is still the active one of the library.
    EXPECT_EQ(ActiveHeaderItem(), Headers().Active());
}

}  // namespace
}  // namespace reportdialogtest
