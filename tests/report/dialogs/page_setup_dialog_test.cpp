// The Page Setup dialog operated as a user would: each view's rows and codes, the borders and
// their enabling, the scale and margins checked when the focus leaves them (in centimetres
// or inches), the manual date range, OK telling the views, Cancel putting the page setup back,
// and the "Window:" list applying what was edited to the view left.
#include "report/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "report/page_setup_ids.h"
#include "report/page_setup_rows.h"
#include "report/print_settings.h"
#include "report/services/print_dialog_services.h"
#include "platform/user/controls.h"
#include "tests/report/dialogs/report_dialog_fixture.h"
#include "report/report_item.h"
#include "report/report_library.h"

namespace reportdialogtest {
namespace {

namespace ids = page_setup_ids;

// ---- The list kinds ----

TEST(PlacementListTest, EveryEntryOfEveryKindGivesACodeThatShowsItAgain)
{
    // Walks the kinds as consecutive numbers, so a new kind is covered only if its value lies
    // between these two.
    for (int16_t kind = placement_lists::TopAllNone; kind <= placement_lists::FullNone; ++kind) {
        const std::vector<PlacementEntry> entries = PlacementEntries(kind);
        // Stops here for an empty list, because back() below needs at least one entry.
        ASSERT_FALSE(entries.empty()) << "kind " << kind;
        EXPECT_EQ(entries.back().code, placement::None) << "every list ends with None";
        // Going from entry to code and back must give the same entry, which holds only if no code
        // occurs twice within a list. In TopAllNone, for example, entry 1 gives code 7, and 7
        // selects entry 1 again.
        for (int16_t entry = 0; entry < int16_t(entries.size()); ++entry)
            EXPECT_EQ(EntryOfCode(kind, CodeOfEntry(kind, entry)), entry) << "kind " << kind << " entry " << entry;
    }
    EXPECT_TRUE(PlacementEntries(placement_lists::None).empty());
    // The valid entries of this list are 0 to 2, so 7 lies past its end and must yield the code
    // for None instead of reading beyond the list.
    EXPECT_EQ(CodeOfEntry(placement_lists::TopAllNone, 7), placement::None) << "no such entry";
}

TEST(PlacementListTest, StoredCodesSelectTheirEntries)
{
    struct Case {
        int16_t kind;
        int16_t code;
        int16_t entry;
    };
    // A code has a position only within its kind: 7 is entry 1 where a top-pages choice comes
    // first, but entry 0 in AllNone. In the same way 0 is entry 2 in the lists of three and entry
    // 1 in the lists of two.
    const Case cases[] = {
        {placement_lists::TopAllNone, 4, 0},   {placement_lists::TopAllNone, 7, 1},
        {placement_lists::TopAllNone, 0, 2},   {placement_lists::AllNone, 7, 0},
        {placement_lists::AllNone, 0, 1},      {placement_lists::LeftAllNone, 32, 0},
        {placement_lists::LeftAllNone, 56, 1}, {placement_lists::LeftAllNone, 0, 2},
        {placement_lists::AllFullNone, 7, 0},  {placement_lists::AllFullNone, 64, 1},  // "Full Page"
        {placement_lists::AllFullNone, 0, 2},  {placement_lists::FullNone, 64, 0},
        {placement_lists::FullNone, 0, 1},  // a network legend stored as 0 shows "None"
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryOfCode(c.kind, c.code), c.entry) << "kind " << c.kind << " code " << c.code;
}

// ---- The dialog ----

class PageSetupDialogTest : public ReportDialogTest {
protected:
    void TearDown() override
    {
        // The dialog was given the fixture's frame as its parent, so it is destroyed before the
        // base class takes its own things down.
        dialog.reset();
        ReportDialogTest::TearDown();
    }
    // Builds the dialog without showing it, so a test can inspect its controls first. The
    // assignment would create the new dialog before deleting an old one, so tests that open a
    // second time reset the pointer beforehand.
    PageSetupDialog& Open(int16_t viewType = view_types::GanttChart)
    {
        // The constructor receives no view, so the type has to be in place before the dialog is
        // built.
        currentViewType = viewType;
        dialog = std::make_unique<PageSetupDialog>(frame.get(), frame.get());
        return *dialog;
    }
    // Plays the script while Show runs and passes on its answer: 1 if changes were applied, 0 if
    // none were. The last step has to close the dialog, or Show does not return.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    // Moves the focus to the list and picks the entry, as a click on it in the dropped list
    // does: the choice changes and the dialog is told.
    void Choose(uint16_t listId, int16_t entry)
    {
        const win::HWND list = dialog->ControlHandle(listId);
        // Taking the focus also makes the field that had it check and store its text, as a real
        // click would.
        win::SetFocus(list);
        win::SendMessage(list, win::CB_SETCURSEL, win::WPARAM(entry), 0);
        // CB_SETCURSEL does not cause a CBN_SELCHANGE by itself, so the notification is sent by
        // hand. The list's handle goes in the low word and the notification code in the high word.
        win::SendMessage(dialog->Handle(), win::WM_COMMAND, win::WPARAM(listId),
                         win::MAKELPARAM(win::WORD(list), win::CBN_SELCHANGE));
    }
    // Whether the control is shown once its dialog is (the dialog may not be shown yet).
    static bool Shown(const Window& control) { return (control.GetStyle() & win::WS_VISIBLE) != 0; }
    // Goes by the style bit and not by actual visibility, so the count is also right for a dialog
    // that has been built but not yet shown.
    int16_t VisibleRows()
    {
        int16_t rows = 0;
        for (int16_t row = 0; row < kPageSetupRowCount; ++row)
            rows += Shown(dialog->RowList(row)) ? 1 : 0;
        return rows;
    }
    // The codes the views heard of the page setup (the fields also tell of their edit mode).
    std::vector<int16_t> PrintCodes() const
    {
        std::vector<int16_t> codes;
        // Keeps the order in which the codes arrived, so a comparison with a vector also checks
        // which one was sent first.
        for (const int16_t code : frame->codes)
            if (code == change_codes::kPrinterPageLayoutChanged || code == change_codes::kPageSetupChanged)
                codes.push_back(code);
        return codes;
    }
    // Builds the expected text from the same resource the dialog uses, with the limit put in for
    // its placeholder, so the tests do not depend on the wording.
    std::string MarginMessage(const char* limit)
    {
        char text[200];
        FormatMessageText(text, sizeof text, LoadResText(ids::MarginOutOfRange).c_str(), limit);
        return text;
    }

    std::unique_ptr<PageSetupDialog> dialog;
};

// What a view must show. The number of labels is also the number of visible rows; rows beyond it
// must be hidden and have an empty label.
struct ViewRows {
    int16_t viewType;
    const char* layoutLabel;
    std::vector<const char*> labels;
    bool dateRange;
};

TEST_F(PageSetupDialogTest, EachViewShowsItsRowsWithTheRecordsCodes)
{
    const ViewRows views[] = {
        {view_types::ResourceList, "Resource List Layout:", {"Header:", "Column Headings:", "Footer:"}, false},
        {view_types::TaskList, "Task List Layout:", {"Header:", "Column Headings:", "Footer:"}, false},
        {view_types::ProjectList, "Project List Layout:", {"Header:", "Column Headings:", "Footer:"}, false},
        {view_types::NetworkDiagram, "Network Diagram Layout:", {"Header:", "Legend:", "Footer:"}, false},
        {view_types::OutlineTree, "Outline Tree Layout:", {"Header:", "Legend:", "Footer:"}, false},
        {view_types::GanttChart,
         "Gantt Chart Layout:",
         {"Header:", "Column Headings/Time Axis:", "Task Spreadsheet:", "Legend:", "Footer:"},
         true},
        {view_types::Graphs, "Graph Layout:", {"Header:", "Vertical Axis/Legend:", "Footer:"}, true},
        {view_types::DistributionSpreadsheet,
         "Distribution Spreadsheet Layout:",
         {"Header:", "Column Headings:", "Task/Resource Descriptions:", "Footer:"},
         true},
        {view_types::ReportWriter, "Report Layout:", {"Header:", "Footer:"}, false},
        {6, "Report Layout:", {"Header:", "Footer:"}, false},  // any other type edits the report's
    };
    for (const ViewRows& view : views) {
        SCOPED_TRACE(view.layoutLabel);
        // Each row's record field holds the code of its list's second entry.
        PageSetupLayout layout = PageSetupLayoutOf(view.viewType);
        // The layout is a local value, but its field pointers lead into the print settings
        // themselves, so this writes what the dialog reads when it opens. The second entry is used
        // because a list that ignored its record and stood on entry 0 would then fail. Rows
        // without a record field have a null pointer.
        for (PageSetupRow& row : layout.rows)
            if (row.field)
                *row.field = CodeOfEntry(row.kind, 1);
        Open(view.viewType);
        EXPECT_EQ(dialog->LayoutGroup().GetText(), view.layoutLabel);
        // The window list has its own order, so the view type is translated to a position before
        // comparing.
        EXPECT_EQ(dialog->WindowList().GetSelection(), PageSetupViewIndex(view.viewType));
        EXPECT_EQ(VisibleRows(), int16_t(view.labels.size()));
        for (int16_t row = 0; row < kPageSetupRowCount; ++row) {
            if (row < int16_t(view.labels.size())) {
                EXPECT_EQ(dialog->RowLabel(row).GetText(), view.labels[std::size_t(row)]);
                EXPECT_EQ(dialog->RowList(row).GetSelection(), 1);
            } else {
                EXPECT_EQ(dialog->RowLabel(row).GetText(), "");
            }
        }
        // Views without a date range hide these controls altogether; they are not just disabled.
        EXPECT_EQ(Shown(dialog->DateRangeGroup()), view.dateRange);
        EXPECT_EQ(Shown(*dialog->StartField().GetControl()), view.dateRange);
        dialog.reset();
    }
}

TEST_F(PageSetupDialogTest, TheReportsTitleIsTheActiveReportsNameAndCannotBeEdited)
{
    CreateReportLibraries();
    Open(view_types::ReportWriter);
    EXPECT_EQ(dialog->TitleField().GetText(), "");  // no active report yet
    // The title is filled in while the dialog is built, so a report made active afterwards shows
    // only in a new dialog.
    dialog.reset();
    auto item = std::make_unique<ReportLibraryItem>(true, kReportBodyKind);
    item->SetName("Weekly Costs");
    // The library takes over the item, and the result of InsertSorted tells SetActive which one to
    // use.
    TheReportLibrary()->SetActive(TheReportLibrary()->InsertSorted(std::move(item)));
    Open(view_types::ReportWriter);
    EXPECT_EQ(dialog->TitleField().GetText(), "Weekly Costs");
    EXPECT_FALSE(win::IsWindowEnabled(dialog->TitleField().GetControl()->Handle()));
    // Closed before the libraries are destroyed, since its title comes from the active report in
    // them.
    dialog.reset();
    DestroyReportLibraries();
}

TEST_F(PageSetupDialogTest, ChosenEntriesGoToTheirFieldsOnOk)
{
    // The Gantt chart's five rows, each set to its first entry, then chosen to the next one.
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    gantt.Header = placement::TopPagesOnly;
    gantt.ColumnHeadings = placement::TopPagesOnly;
    gantt.Descriptions = placement::LeftPagesOnly;
    gantt.Legend = placement::AllPages;
    gantt.Footer = placement::AllPages;
    Open();
    UserScript script;
    script.Then([&] {
        // The row lists have consecutive control ids starting at FirstRowList, and the row number
        // is the offset.
        for (int16_t row = 0; row < 5; ++row)
            Choose(uint16_t(ids::FirstRowList + row), 1);
    });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(gantt.Header, placement::AllPages);
    EXPECT_EQ(gantt.ColumnHeadings, placement::AllPages);
    EXPECT_EQ(gantt.Descriptions, placement::AllPagesAcross);
    EXPECT_EQ(gantt.Legend, placement::FullPage);
    // None closes every list, so entry 1 being None means the footer has only two choices, where
    // the header has a third.
    EXPECT_EQ(gantt.Footer, placement::None);
    // Only one code is expected, because the scale was not touched; a new scale sends a second
    // code ahead of this one.
    EXPECT_EQ(PrintCodes(), (std::vector<int16_t>{change_codes::kPageSetupChanged}));
    EXPECT_EQ(general.preferencesSaved, 0) << "the general settings are marked changed";
}

TEST_F(PageSetupDialogTest, BordersAndTitleGoToTheRecordAndNoneDisablesItsBorder)
{
    ListPrintSettings& tasks = *GetTaskListPrintSettings();
    // Boxes is a set of bits, one for each border. Starting with all of them set makes a lost bit
    // show up at the end.
    tasks.Boxes = page_boxes::All;
    Open(view_types::TaskList);
    UserScript script;
    script.Then([&] {
        EXPECT_TRUE(dialog->AroundHeader().isChecked());
        EXPECT_TRUE(dialog->AroundHeader().isEnabled());
        Choose(ids::FirstRowList, 2);  // the header: "None"
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->AroundHeader().isEnabled()) << "no header, no frame around it";
        EXPECT_TRUE(dialog->AroundFooter().isEnabled());
        // In this view the rows are header, column headings and footer, so the footer is at offset
        // 2. Its None is entry 1, while the header's None was entry 2.
        Choose(ids::FirstRowList + 2, 1);  // the footer: "None"
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->AroundFooter().isEnabled());
        // This click clears the border, since it started out set.
        ClickControl(*dialog, ids::AroundPage);
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->AroundPage().isChecked());
        TypeInto(*dialog, ids::Title, "Weekly Tasks");
    });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), 1);
    // Disabling a border does not clear its bit. Header and footer borders are both disabled by
    // now and still stored; only the page border, which was clicked, is gone.
    EXPECT_EQ(tasks.Boxes, page_boxes::AroundHeader | page_boxes::AroundFooter);
    EXPECT_EQ(tasks.Header, placement::None);
    EXPECT_EQ(tasks.Footer, placement::None);
    EXPECT_STREQ(tasks.Title.Text(), "Weekly Tasks");
}

TEST_F(PageSetupDialogTest, OkWithoutChangesAnswers0AndTellsNobody)
{
    Open();
    UserScript script;
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), 0);
    EXPECT_TRUE(PrintCodes().empty());
    // The value works in reverse: it stays 1 while nothing has changed and is 0 once the general
    // settings have a change to save.
    EXPECT_EQ(general.preferencesSaved, 1);
}

TEST_F(PageSetupDialogTest, AScalingOf150StoresTwoThirdsAndReopensAs150)
{
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(dialog->ScalingField().GetText(), "100");
        TypeInto(*dialog, ids::Scaling, "150");
    });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), 1);
    // The stored scale is the inverse of the percentage: 150 gives 100 / 150, about 0.667, and 50
    // would give 2.0. A larger percentage therefore means a smaller number.
    EXPECT_DOUBLE_EQ(Page().pageScale, 100.0 / 150.0);
    // A new scale is announced as a layout change first and as a page setup change second; the
    // comparison depends on that order.
    EXPECT_EQ(PrintCodes(), (std::vector<int16_t>{change_codes::kPrinterPageLayoutChanged,
                                                  change_codes::kPageSetupChanged}));
    dialog.reset();
    Open();
    // Turning the stored fraction back into a percentage must round, or 150 could come back as
    // 149.
    EXPECT_EQ(dialog->ScalingField().GetText(), "150");
}

// One text the dialog must turn down, with the field it is typed into and the resource id of the
// message expected.
struct RefusedEntry {
    uint16_t field;
    const char* typed;
    uint16_t message;
};

TEST_F(PageSetupDialogTest, RefusedScalingsAndDatesShowTheirMessageAndChangeNothing)
{
    // A stray letter refuses the whole scaling, so 1x0 is not read as 1. The last two dates are
    // equal to the other end of the range, which shows that a start and finish on the same moment
    // are refused too.
    const RefusedEntry cases[] = {
        {ids::Scaling, "19", ids::ScalingOutOfRange},     {ids::Scaling, "201", ids::ScalingOutOfRange},
        {ids::Scaling, "1x0", ids::ScalingOutOfRange},    {ids::Scaling, " ", ids::ScalingOutOfRange},
        {ids::Start, "tomorrow-ish", ids::NotADate},      {ids::Finish, "31/31/1990", ids::NotADate},
        {ids::Start, "1/1/1999", ids::RangeEndBeforeStart}, // the finish is 1 January 1999
        {ids::Finish, "1/1/1980", ids::RangeEndBeforeStart},
    };
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    // Without the manual range the date fields are disabled and nothing could be typed into them,
    // so it is switched on before the dialog opens.
    gantt.ManualDateRange = 1;
    for (const RefusedEntry& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        Open();
        // Taken before typing, as the text to which the field must return after the refusal.
        const std::string shownBefore = c.field == ids::Scaling ? dialog->ScalingField().GetText()
                                        : c.field == ids::Start ? dialog->StartField().GetText()
                                                                : dialog->FinishField().GetText();
        UserScript script;
        script.Then([&] { TypeInto(*dialog, c.field, c.typed); });
        script.Then([&] { ClickControl(*dialog, win::IDOK); });  // the check refuses: OK does nothing
        script.Then([&] {
            EXPECT_FALSE(dialog->isEnded()) << "the dialog stays open";
            const std::string shown = c.field == ids::Scaling ? dialog->ScalingField().GetText()
                                      : c.field == ids::Start ? dialog->StartField().GetText()
                                                              : dialog->FinishField().GetText();
            EXPECT_EQ(shown, shownBefore) << "the stored value is shown again";
            // The second click gets through because the field now holds its stored value again,
            // which passes the check.
            ClickControl(*dialog, win::IDOK);
        });
        EXPECT_EQ(Run(script), 0) << "nothing changed";
        // Comparing the whole list also proves that the second OK brought up no further message.
        EXPECT_EQ(boxes, std::vector<std::string>{LoadResText(c.message)});
        EXPECT_DOUBLE_EQ(Page().pageScale, 1.0);
        EXPECT_EQ(gantt.ManualStart, 0);
        // Dates count minutes from 1 January 1980, the 0 of the start. 1 January 1999 is 6940 days
        // later, and 6940 times 1440 is 9993600.
        EXPECT_EQ(gantt.ManualFinish, 9993600);
        dialog.reset();
    }
}

TEST_F(PageSetupDialogTest, AManualDateRangeIsTypedAndStoredWithItsFlag)
{
    GraphPrintSettings& graph = *GetGraphPrintSettings();
    Open(view_types::Graphs);
    UserScript script;
    script.Then([&] {
        EXPECT_FALSE(dialog->StartField().GetControl()->isEnabled()) << "no manual range yet";
        // The check box enables the date fields as soon as it is clicked, which the next step
        // relies on for typing.
        ClickControl(*dialog, ids::UseManualDateRange);
    });
    script.Then([&] {
        EXPECT_TRUE(dialog->StartField().GetControl()->isEnabled());
        TypeInto(*dialog, ids::Start, "3/2/1998");
    });
    // Typing here takes the focus from the start field, so the start is checked at this point,
    // before the new finish is complete.
    script.Then([&] { TypeInto(*dialog, ids::Finish, "6/30/1998"); });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), 1);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    // Begins at -1, so a parse that left the variable alone could not pass for a real date such as
    // 0.
    DateTime start = -1;
    DateTime finish = -1;
    ASSERT_GT(ParseDateTime(String("3/2/1998"), start), 0);
    ASSERT_GT(ParseDateTime(String("6/30/1998"), finish), 0);
    EXPECT_EQ(graph.ManualDateRange, 1);
    EXPECT_EQ(graph.ManualStart, start);
    EXPECT_EQ(graph.ManualFinish, finish);
}

// One margin typed and its outcome. A negative value in inches does not stand for a margin; it
// marks the entry as refused.
struct MarginEntry {
    bool metric;
    uint16_t field;
    const char* typed;
    double inches;        // the margin stored; < 0: refused, unchanged
    const char* shown;    // the field afterwards
    const char* limit;    // the message's "%s" when refused
};

TEST_F(PageSetupDialogTest, MarginsAreTypedInCentimetresOrInchesAndCheckedAgainstTheirLimit)
{
    // 2.54 cm is stored as 1 inch. 9 cm is over the limit, so the field goes back to 0.5 inch,
    // shown as 1.27. Exactly 8 cm is allowed and makes about 3.15 inches, more than the 3.00
    // permitted when typing inches, so each unit has its own limit. A negative margin brings the
    // same message, naming the upper limit.
    const MarginEntry cases[] = {
        {true, ids::LeftMargin, "2.54", 1.0, "2.54", ""},
        {true, ids::LeftMargin, "9", -1.0, "1.27", "8.00 Cm"},
        {true, ids::TopMargin, "8", 8.0 / 2.54, "8.00", ""},
        {false, ids::LeftMargin, "1.25", 1.25, "1.25", ""},
        {false, ids::RightMargin, "3.5", -1.0, "0.50", "3.00 Inch"},
        {false, ids::BottomMargin, "-1", -1.0, "0.75", "3.00 Inch"},
        {false, ids::BottomMargin, "none", 0.0, "0.00", ""},  // a text without digits reads as 0
    };
    for (const MarginEntry& c : cases) {
        SCOPED_TRACE(c.typed);
        // The unit is chosen before the dialog is built, because its label and margin texts are
        // already in that unit when it opens.
        UseMetric(c.metric);
        // An accepted margin goes straight into these shared settings, so every case starts again
        // from known values.
        Page().leftMargin = 0.5;
        Page().rightMargin = 0.5;
        Page().topMargin = Page().bottomMargin = 0.75;
        boxes.clear();
        Open();
        EXPECT_EQ(dialog->UnitLabel().GetText(), c.metric ? "( Cm )" : "( Inch )");
        // Points into the live page settings, so the same pointer shows the margin before typing
        // and after the check.
        double* margin = c.field == ids::LeftMargin    ? &Page().leftMargin
                         : c.field == ids::RightMargin ? &Page().rightMargin
                         : c.field == ids::TopMargin   ? &Page().topMargin
                                                       : &Page().bottomMargin;
        const double before = *margin;
        UserScript script;
        script.Then([&] { TypeInto(*dialog, c.field, c.typed); });
        script.Then([&] {
            ClickControl(*dialog, ids::Scaling);  // the focus leaves the margin
        });
        script.Then([&] {
            if (c.inches < 0) {
                EXPECT_EQ(boxes, std::vector<std::string>{MarginMessage(c.limit)});
                EXPECT_DOUBLE_EQ(*margin, before);
            } else {
                EXPECT_TRUE(boxes.empty());
                // A tolerance is needed because converting centimetres to inches does not give
                // exact fractions.
                EXPECT_NEAR(*margin, c.inches, 1e-9) << "stored at once";
            }
            const int16_t index = c.field == ids::LeftMargin    ? PageSetupDialog::kLeft
                                  : c.field == ids::RightMargin ? PageSetupDialog::kRight
                                  : c.field == ids::TopMargin   ? PageSetupDialog::kTop
                                                                : PageSetupDialog::kBottom;
            // The field is rewritten after the check, with two decimals: a typed 8 becomes 8.00.
            EXPECT_EQ(dialog->MarginField(index).GetText(), c.shown);
            ClickControl(*dialog, win::IDOK);
        });
        // The answer is not compared, since it differs between accepted and refused margins.
        Run(script);
        dialog.reset();
    }
}

TEST_F(PageSetupDialogTest, CancelPutsBackTheScaleMarginsAndFitToPage)
{
    // A scale read from a settings file, which no whole percentage gives exactly.
    Page().pageScale = 0.67;
    Open();
    UserScript script;
    script.Then([&] { TypeInto(*dialog, ids::LeftMargin, "2"); });
    // Moving on to the scaling field stores the margin of 2 typed before it.
    script.Then([&] { TypeInto(*dialog, ids::Scaling, "50"); });
    // Leaves the scaling field, which stores 100 / 50 = 2.0, and then disables that field, as the
    // page is now scaled to fit.
    script.Then([&] { ClickControl(*dialog, ids::FitToPage); });
    script.Then([&] {
        // The edits are in the live settings before the dialog closes, so Cancel has to put back
        // saved values and cannot simply discard the controls.
        EXPECT_DOUBLE_EQ(Page().leftMargin, 2.0);
        EXPECT_DOUBLE_EQ(Page().pageScale, 2.0);
        EXPECT_FALSE(dialog->ScalingField().GetControl()->isEnabled());
        ClickControl(*dialog, win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_DOUBLE_EQ(Page().leftMargin, 0.5);
    // 100 / 0.67 is about 149.25 and shows as 149. Restoring from the shown text would give about
    // 0.6711, so the original number itself must be kept.
    EXPECT_DOUBLE_EQ(Page().pageScale, 0.67) << "the scale itself, not 100 / 149";
    EXPECT_EQ(Page().fitToPage, 0);
    EXPECT_TRUE(PrintCodes().empty());
}

TEST_F(PageSetupDialogTest, ASwitchOfWindowAppliesTheEditsWhichStayAfterCancel)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    Open();
    UserScript script;
    // Offset 3 is the legend in the Gantt chart's rows, and entry 2 is the last of its three
    // choices.
    script.Then([&] { Choose(ids::FirstRowList + 3, 2); });  // the Gantt legend: "None"
    // Picking another view stores the Gantt rows first, then refills the labels and lists for the
    // new view.
    script.Then([&] { Choose(ids::WindowList, PageSetupViewIndex(view_types::NetworkDiagram)); });
    script.Then([&] {
        EXPECT_EQ(dialog->ViewType(), view_types::NetworkDiagram);
        EXPECT_EQ(dialog->LayoutGroup().GetText(), "Network Diagram Layout:");
        EXPECT_EQ(VisibleRows(), 3);
        EXPECT_EQ(gantt.Legend, placement::None) << "applied by the switch";
        Choose(ids::FirstRowList + 1, 0);  // the network legend: "Full Page"
    });
    // Cancel drops only what was chosen since the switch; the Gantt legend was stored by then and
    // stays.
    script.Then([&] { ClickControl(*dialog, win::IDCANCEL); });
    // The answer is 1 in spite of Cancel, so the caller learns that a record did change.
    EXPECT_EQ(Run(script), 1) << "changes were applied by switching";
    EXPECT_EQ(gantt.Legend, placement::None);
    EXPECT_EQ(GetNetworkPrintSettings()->Legend, placement::None) << "the network's edit was not applied";
}

TEST_F(PageSetupDialogTest, HelpShowsTopic6452)
{
    Open();
    UserScript script;
    script.Then([&] { ClickControl(*dialog, ids::HelpButton); });
    // Help leaves the dialog open, so Escape is still needed to end the run; asking for help
    // counts as no change.
    script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{6452});
}

TEST_F(PageSetupDialogTest, TheServiceRunsTheDialog)
{
    // Checked first, because the call below goes through this entry and needs a function in it.
    ASSERT_TRUE(Provided(GetPrintDialogServices(), &PrintDialogServices::runPageSetupDialog));
    UserScript script;
    script.Then([&] {
        const win::HWND active = win::GetActiveWindow();
        // The service creates its own dialog, so the fixture's pointer stays empty and the window
        // is looked up through the active handle. The cast gives null if some other kind of window
        // is active.
        auto* shown = dynamic_cast<PageSetupDialog*>(Window::FromHandle(active));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ViewType(), view_types::GanttChart);
        inject::PressKey(win::VK_ESCAPE);
    });
    // Started directly and not through Run, which would call Show on the fixture's own dialog.
    script.Start();
    GetPrintDialogServices().runPageSetupDialog(frame.get(), frame.get());
    EXPECT_TRUE(script.Finished());
}

TEST_F(PageSetupDialogTest, ThePictureOfTheDialogOnTheGanttChart)
{
    // The unit label and margin texts are part of the picture, so the unit is fixed before the
    // dialog is built.
    UseMetric(false);
    Open();
    UserScript script;
    script.Then([&] {
        // Compared from within a step, while the dialog is still on the screen; Escape closes it
        // afterwards.
        EXPECT_TRUE(ScreenMatchesReviewedPicture(Reviewed("page_setup_dialog")));
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

}  // namespace
}  // namespace reportdialogtest
