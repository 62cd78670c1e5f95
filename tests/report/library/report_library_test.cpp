// The libraries of reports, page headers and page footers: free names, copies, deletion,
// activation and what it points the current definitions at, activation by name and what a
// recorded batch keeps of it.
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "files/services/files_services.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "library_fixture.h"
#include "report/report_page_layout.h"

namespace {

using namespace librarytest;

using ReportLibraryTest = LibraryTest;

// Numbering is checked over a delete, because a number is free again as soon as no item bears it.
// The flag given to NewItem decides whether the new item becomes the active one.
TEST_F(ReportLibraryTest, NewItemsTakeTheFirstFreeUntitledNumber)
{
    ReportLibraryItem* one = reports().NewItem(true);
    ReportLibraryItem* two = reports().NewItem(false);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // In these strings the items stand in library order with a bar between them, and the star
    // marks the active one. The second item was made with false, so the first stays active.
    EXPECT_EQ(Names(reports()), "*Untitled 1|Untitled 2");
    // Deleting the active item with select on hands activation to the item that remains, so the
    // star moves to Untitled 2.
    EXPECT_TRUE(reports().Delete(one, true));
    EXPECT_EQ(Names(reports()), "*Untitled 2");
    // Number 1 was given up by the delete, so the new item takes it rather than 3 and is sorted in
    // front of Untitled 2. The star stays where it was.
    reports().NewItem(false);
    EXPECT_EQ(Names(reports()), "Untitled 1|*Untitled 2");
    // What start-up and a reset add has no number.
    ASSERT_NE(AddNewReport(false), nullptr);
    EXPECT_EQ(Names(reports()), "Untitled|Untitled 1|*Untitled 2");
    // A report item carries settings of its own beside its tree, while a new page header item has
    // none, so code that serves both libraries must expect a null here.
    EXPECT_NE(reports().Nth(0)->Settings(), nullptr);
    EXPECT_EQ(headers().NewItem(true)->Settings(), nullptr);
}

// A copy must share nothing with its source, and its name is built from the source's base name and
// the first free number.
TEST_F(ReportLibraryTest, CopiesAreNamedAfterTheirSourceWithAFreeNumber)
{
    reports().SetActive(Add(reports(), "Weekly"));
    // A text in the source's first cell lets the test tell a copy of the contents from a fresh,
    // empty tree.
    reports().Active()->Tree()->Root()->FirstLine()->Cells()[0]->SetText("kept");
    ReportLibraryItem* first = reports().CopyActive(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Names(reports()), "Weekly|*Weekly Copy 1");
    EXPECT_EQ(FirstLineTexts(*first), "kept");
    // Equal texts but different roots and settings show a deep copy: a change to the copy, or its
    // deletion, leaves the source as it was.
    EXPECT_NE(first->Tree()->Root(), reports().Nth(0)->Tree()->Root());
    EXPECT_NE(first->Settings(), reports().Nth(0)->Settings());
    // The active item is by now Weekly Copy 1. Its copy is named Weekly Copy 2 and not Weekly Copy
    // 1 Copy 1, because the name is cut back to Weekly before the number is added.
    ASSERT_NE(reports().CopyActive(false), nullptr);
    EXPECT_EQ(Names(reports()), "Weekly|*Weekly Copy 1|Weekly Copy 2");
    // A name that begins with the infix keeps it in its base.
    reports().SetActive(Add(reports(), " Copy Plan"));
    ASSERT_NE(reports().CopyActive(false), nullptr);
    // The infix stands at position 0 of this name, and cutting there would leave an empty base.
    // The whole name is kept instead and gets the usual ending.
    EXPECT_NE(reports().FindByName(" Copy Plan Copy 1"), nullptr);
}

// The current definitions point into the active item, so each delete of that item has to move them
// along with the activation.
TEST_F(ReportLibraryTest, DeletingTheActiveItemActivatesItsSuccessorOrTheLastOnesPredecessor)
{
    ReportLibraryItem* a = Add(reports(), "A");
    ReportLibraryItem* b = Add(reports(), "B");
    Add(reports(), "C");
    reports().SetActive(b);
    // B goes and C, which stood behind it, becomes active. At the next call C is the last item, so
    // activation falls back to A.
    EXPECT_TRUE(reports().DeleteActive(true));
    EXPECT_EQ(Names(reports()), "A|*C");
    EXPECT_EQ(CurrentReportTree(), reports().Active()->Tree());
    EXPECT_TRUE(reports().DeleteActive(true));
    EXPECT_EQ(Names(reports()), "*A");
    // A library of one item keeps it.
    EXPECT_FALSE(reports().DeleteActive(true));
    // The refusal holds for a delete by pointer as well as for DeleteActive, so a stays valid and
    // active.
    EXPECT_FALSE(reports().Delete(a, true));
    EXPECT_EQ(Names(reports()), "*A");
    // Without select the successor is active too, and nothing points at the item that went.
    reports().SetActive(Add(reports(), "B"));
    // B is the last of two items, so A takes over although select is false.
    EXPECT_TRUE(reports().Delete(reports().Active(), false));
    EXPECT_EQ(Names(reports()), "*A");
    EXPECT_EQ(CurrentReportTree(), reports().Active()->Tree());
    // Deleting an item that is not active leaves the active one.
    Add(reports(), "Z");
    // The search ignores case, so "z" finds Z. Select is true here, yet A keeps the activation
    // because the deleted item did not have it.
    EXPECT_TRUE(reports().Delete(reports().FindByName("z"), true));
    EXPECT_EQ(Names(reports()), "*A");
}

// Two items may have names that differ only in case. A search then gives the one that stands
// first, and a new equal name is placed behind those already there.
TEST_F(ReportLibraryTest, NamesAreComparedWithoutRegardToCase)
{
    ReportLibraryItem* upper = Add(reports(), "ABC");
    Add(reports(), "abd");
    ReportLibraryItem* lower = Add(reports(), "abc");
    EXPECT_EQ(reports().FindByName("Abc"), upper);
    EXPECT_EQ(reports().IndexOf(lower), 1);  // behind the ABC that was there first
    EXPECT_EQ(Names(reports()), "ABC|abc|abd");
    EXPECT_TRUE(reports().NameExists("ABD"));
    // Only a whole name counts as a match: "ab" begins all three names and still does not exist.
    EXPECT_FALSE(reports().NameExists("ab"));
}

// Keeps the code of each change record sent to it, so a test can check both which notifications an
// open editor gets and how many.
class EditorNode : public ChangeNode {
public:
    EditorNode() : ChangeNode(nullptr) {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    std::vector<int16_t> codes;
};

TEST_F(ReportLibraryTest, ActivationPointsTheCurrentDefinitionsAtTheItemAndTellsAnOpenEditor)
{
    EditorNode editor;
    // The editor is reached through this global entry, so the local node must be registered before
    // the first activation.
    TheOpenLayoutEditor().node = &editor;
    ReportLibraryItem* weekly = Add(reports(), "Weekly");
    ReportLibraryItem* monthly = Add(reports(), "Monthly");
    reports().SetActive(weekly);
    EXPECT_EQ(ActiveReportItem(), weekly);
    EXPECT_EQ(CurrentReportTree(), weekly->Tree());
    EXPECT_EQ(CurrentReportSettings(), weekly->Settings());
    // Adding the two items told the editor nothing. The one code comes from SetActive.
    EXPECT_EQ(editor.codes, std::vector<int16_t>{change_codes::kReportLibraryChanged});
    // The same item again changes nothing and tells no one.
    reports().SetActive(weekly);
    EXPECT_EQ(editor.codes.size(), 1u);

    // The item that stops being active loses its placement's cells.
    ReportPageLayout layout;
    SetCurrentPageLayout(&layout);
    weekly->Tree()->Root()->ArrangeCells(&layout, kReportBodyKind);
    // Without extra cells made by the arrangement, the later check for a single cell would hold
    // for a layout that was never placed.
    ASSERT_GT(weekly->Tree()->Root()->FirstLine()->CellCount(), 1u);
    EXPECT_TRUE(ActivateReportByName("MONTHLY"));
    EXPECT_EQ(ActiveReportItem(), monthly);
    // Weekly stopped being active when Monthly was activated, which took it back to the one cell
    // it had before the arrangement.
    EXPECT_EQ(weekly->Tree()->Root()->FirstLine()->CellCount(), 1u);
    EXPECT_EQ(editor.codes.size(), 2u);
    // A name no item has leaves the active one.
    EXPECT_FALSE(ActivateReportByName("Daily"));
    EXPECT_EQ(ActiveReportItem(), monthly);

    headers().SetActive(Add(headers(), "Plain"));
    EXPECT_EQ(CurrentPageHeaderTree(), headers().Active()->Tree());
    footers().SetActive(Add(footers(), "Plain"));
    EXPECT_EQ(CurrentPageFooterTree(), footers().Active()->Tree());
    EXPECT_EQ(editor.codes.size(), 2u);  // only the report concerns the editor
    // The layout and the editor node are locals of this test, so the global pointers to both are
    // cleared before they go out of scope.
    SetCurrentPageLayout(nullptr);
    TheOpenLayoutEditor() = {};
}

TEST_F(ReportLibraryTest, WhileABatchIsRecordedHeadersAndFootersAreRecordedAndReportsNot)
{
    // Both service tables are copied whole before single entries are replaced, and the copies are
    // written back at the end so that later tests get the original functions.
    const FrameServices frame = GetFrameServices();
    const BatchServices batch = GetBatchServices();
    // Static because the lambdas below capture nothing and can still reach it. It outlives one run
    // of the test, hence the clear that follows.
    static std::vector<std::pair<int16_t, std::string>> recorded;
    recorded.clear();
    GetFrameServices().batchIsRecording = [] { return true; };
    GetBatchServices().recordSelect = [](int16_t kind, const char* name) {
        recorded.emplace_back(kind, name);
        return true;
    };
    ReportLibraryItem* plain = Add(headers(), "Plain");
    Add(headers(), "Logo");
    headers().SetActive(plain);
    footers().SetActive(Add(footers(), "Page"));
    // This activation happens while recording is on, yet it adds no entry to the expected list.
    reports().SetActive(Add(reports(), "Weekly"));
    // The name is given as "logo" but recorded as "Logo": the batch keeps the item's own name and
    // not the text that was searched for.
    EXPECT_TRUE(ActivateHeaderByName("logo"));
    const std::vector<std::pair<int16_t, std::string>> expected = {{batch_kinds::SelectPageHeader, "Plain"},
                                                                   {batch_kinds::SelectPageFooter, "Page"},
                                                                   {batch_kinds::SelectPageHeader, "Logo"}};
    EXPECT_EQ(recorded, expected);
    // Not recording: nothing.
    GetFrameServices().batchIsRecording = [] { return false; };
    EXPECT_TRUE(ActivateHeaderByName("Plain"));
    // The header was activated again, but the count stays at the three entries made while
    // recording was on.
    EXPECT_EQ(recorded.size(), 3u);
    GetFrameServices() = frame;
    GetBatchServices() = batch;
}

// The active item is one of those that the reset removes, so the current tree must end up at the
// new item and not at B's.
TEST_F(ReportLibraryTest, AResetLeavesOneActiveUntitledItem)
{
    Add(reports(), "A");
    reports().SetActive(Add(reports(), "B"));
    Add(reports(), "C");
    ASSERT_TRUE(ResetReportLibrary());
    EXPECT_EQ(Names(reports()), "*Untitled");
    EXPECT_EQ(CurrentReportTree(), reports().Active()->Tree());
    ASSERT_TRUE(ResetHeaderLibrary());
    EXPECT_EQ(Names(headers()), "*Untitled");
}

TEST_F(ReportLibraryTest, TheLibrariesGoingLeaveNoCurrentPointerAtTheirItems)
{
    reports().SetActive(Add(reports(), "A"));
    headers().SetActive(Add(headers(), "H"));
    // With the items gone, every current pointer into them must be null. A pointer left behind
    // would refer to freed trees or settings.
    DestroyReportLibraries();
    EXPECT_EQ(ActiveReportItem(), nullptr);
    EXPECT_EQ(CurrentReportTree(), nullptr);
    EXPECT_EQ(CurrentReportSettings(), nullptr);
    EXPECT_EQ(CurrentPageHeaderTree(), nullptr);
    // The libraries exist again when the test ends, as they did when it began.
    CreateReportLibraries();
}

// Covers two steps of start-up: the widths of the current definitions, and then the libraries,
// where an active item that is already there must survive.
TEST_F(ReportLibraryTest, StartUpSetsTheStartupWidthsBackAndGivesEveryLibraryAnActiveItem)
{
    ReportSettings settings;
    // 7 here and 3 for the cell below differ from the expected 20, so the checks can only pass if
    // the reset writes both widths.
    settings.TimeScale().SetPeriodWidth(7);
    ReportTree body(true, kReportBodyKind);
    body.Root()->FirstLine()->Cells()[0]->SetWidth(3);
    // ResetStartupDefinitions takes no arguments and works on the current definitions, so the
    // local ones have to be made current first.
    SetCurrentReportSettings(&settings);
    SetCurrentReportTree(&body);
    ResetStartupDefinitions();
    EXPECT_EQ(settings.TimeScale().PeriodWidth(), 20);
    EXPECT_EQ(body.Root()->FirstLine()->Cells()[0]->GetWidth(), 20);

    const FilesServices files = GetFilesServices();
    static std::vector<uint16_t> loaded;
    loaded.clear();
    // The replacement notes the masks and loads nothing, so a library without an active item is
    // left to get its Untitled one.
    GetFilesServices().loadSetupFiles = [](uint16_t mask) { loaded.push_back(mask); };
    footers().SetActive(Add(footers(), "Kept"));
    StartReportLibraries();
    EXPECT_EQ(loaded, (std::vector<uint16_t>{1, 8}));
    EXPECT_EQ(Names(reports()), "*Untitled");
    EXPECT_EQ(Names(headers()), "*Untitled");
    // The footer library already had an active item and gets no Untitled one beside it.
    EXPECT_EQ(Names(footers()), "*Kept");
    // The current definitions now belong to the library's item and no longer to the locals set
    // further up.
    EXPECT_EQ(CurrentReportTree(), reports().Active()->Tree());
    EXPECT_EQ(CurrentReportSettings(), reports().Active()->Settings());
    GetFilesServices() = files;
}

}  // namespace

// SetName changes the name and Resort then moves the item to its place. The active item is
// followed by identity, so its new position does not matter.
TEST_F(ReportLibraryTest, ARenamedItemMovesToItsPlaceAndStaysActive)
{
    Add(reports(), "Beta");
    ReportLibraryItem* alpha = Add(reports(), "Alpha");
    Add(reports(), "Gamma");
    reports().SetActive(alpha);
    alpha->SetName("delta");
    reports().Resort(alpha);
    // The order ignores case. By character codes a small d would come after the capital G, and
    // delta would stand last.
    EXPECT_EQ(Names(reports()), "Beta|*delta|Gamma");
    EXPECT_EQ(CurrentReportTree(), alpha->Tree());
}
