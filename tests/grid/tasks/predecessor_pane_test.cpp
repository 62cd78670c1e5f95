// The Predecessors pane on its own parent: the links of the active task one a row, the entry
// row that links a typed task, the refusals of a task that is already a predecessor or would
// close a circle, whole links deleted, and a link's Text cut and pasted.
#include "grid/predecessor_pane.h"

#include "core/focus_stack.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "platform/user/menus.h"
#include "support/kept_pictures.h"
#include "task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// The fixture behind these tests, which drives the pane as a planner would and reads the results
// from the model. Chain or a test's own code builds the project and sets its active task, then
// ShowPane makes the pane, then TypeInto sends keys to it. Predecessors and UndoText look at links
// and undo directly, so a test does not depend on what the pane paints.
class PredecessorPaneTest : public TaskSheetTest {
protected:
    void TearDown() override
    {
        // The pane goes first because it was built on the frame, the root node and the edit bar's
        // parts, which the base class takes down after it.
        pane.reset();
        TaskSheetTest::TearDown();
    }
    // Five tasks T1 ... T5; T3 follows T2, and T2 is active.
    Project& Chain()
    {
        Project& project = ProjectOf(5);
        // Filled in sheet order, so the index is one below the task's number: tasks[0] is T1 and
        // tasks[4] is T5.
        tasks.clear();
        for (Task* t = project.firstSheet; t; t = t->nextInSheet)
            tasks.push_back(t);
        // The first argument is the predecessor and the second its successor, so T2 itself still
        // has no predecessor.
        EXPECT_EQ(project.AddLink(tasks[1], tasks[2], FinishToStart), LinkResult::Linked);
        project.activeTask = tasks[1];
        return project;
    }
    PredecessorPane& ShowPane()
    {
        pane = std::make_unique<PredecessorPane>(frame.get(), &root, host->bar.Parts());
        pane->EnableBorder(false);
        const int16_t canvasHeight = frame->CanvasRect().Height();
        // The pane takes the bottom 300 pixels of the canvas: on a canvas 500 high its top would
        // be at 200.
        pane->MoveChild(0, int16_t(canvasHeight - 300), 800, 300, true);
        pane->Show();
        pane->SetFocus();
        win::user::PumpUntilIdle();
        return *pane;
    }
    // Columns are found by field, so the tests hold whatever the order of the column set. A
    // missing field adds a failure and gives -1, since a fatal assertion cannot be used in a
    // function that returns a value.
    int32_t ColumnOf(int16_t field)
    {
        for (int32_t c = 0; c < pane->ColumnCount(); ++c)
            if (pane->ColumnFieldId(c) == field)
                return c;
        ADD_FAILURE() << "no column of field " << field;
        return -1;
    }
    // Types text into a cell with injected keys and ends with Return. The messages are cleared
    // first, so afterwards they hold only what this entry raised. A fatal failure in here leaves
    // the helper alone, and the calling test runs on.
    void TypeInto(int32_t row, int16_t field, const std::string& text)
    {
        messages.clear();
        ASSERT_TRUE(pane->SetCurrentCell(row, ColumnOf(field), true));
        pane->SetFocus();
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_RETURN, 0);
        win::user::PumpUntilIdle();
    }
    // Walks the links by index until LinkAt gives null and keeps their order, which the tests
    // compare as well as the tasks.
    std::vector<Task*> Predecessors(const Task& task) const
    {
        std::vector<Task*> found;
        for (int32_t i = 0; Link* link = LinkAt(task, i); ++i)
            found.push_back(link->predecessor);
        return found;
    }
    // The undo menu's text, empty when nothing is written to it. Comparing it before and after an
    // entry shows whether the entry left an undo group.
    std::string UndoText() const
    {
        std::string text;
        (void)UndoManager::Instance()->UndoMenuText(text);
        return text;
    }

    std::unique_ptr<PredecessorPane> pane;
    // Pointers into the project built last; the vector does not own the tasks.
    std::vector<Task*> tasks;
};

TEST_F(PredecessorPaneTest, WithoutAnActiveTaskThePaneShowsNothingAndRefusesEntries)
{
    Project& project = Chain();
    // Cleared before the pane is made, so the pane starts without a task rather than losing one.
    project.activeTask = nullptr;
    ShowPane();
    EXPECT_EQ(pane->RowCount(), 0);
    EXPECT_TRUE(pane->IsCellReadOnly(0, 0));
    EXPECT_TRUE(pane->CommitCell("1", 0, 0)) << "accepted, nothing changes";
    EXPECT_EQ(messages, std::vector<std::string>{"You have not entered tasks or selected a specific task"});
}

// After a dialog or a menu command the focus goes back through the focus stack: the pane the
// planner typed in has it again, not the frame.
TEST_F(PredecessorPaneTest, TheFocusComesBackToThePaneFromTheFocusStack)
{
    FocusStack stack;  // the running program's, which the main frame makes
    Chain();
    ShowPane();
    ASSERT_EQ(win::GetFocus(), pane->Handle());
    EXPECT_TRUE(FocusStack::Contains(pane.get()));
    // Takes the focus away as a dialog would. Without the check that it really left, RestoreFocus
    // could pass by doing nothing.
    win::SetFocus(frame->Handle());
    win::user::PumpUntilIdle();
    ASSERT_NE(win::GetFocus(), pane->Handle());
    FocusStack::RestoreFocus();
    win::user::PumpUntilIdle();
    EXPECT_EQ(win::GetFocus(), pane->Handle());
    // Kept only as an address to look for in the stack; the pane behind it is gone after the reset
    // and must not be used. The reset comes while the local stack still exists.
    PredecessorPane* const closed = pane.get();
    pane.reset();
    EXPECT_FALSE(FocusStack::Contains(closed)) << "a closed pane leaves the stack";
}

TEST_F(PredecessorPaneTest, TheEntryRowLinksATypedTaskNumberOrName)
{
    Chain();
    ShowPane();
    EXPECT_EQ(pane->RowCount(), 1) << "T2 has no predecessor yet: the entry row alone";
    TypeInto(0, LinkField::Predecessor, "1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Predecessors(*tasks[1]), std::vector<Task*>{tasks[0]});
    EXPECT_EQ(pane->RowCount(), 2);
    EXPECT_EQ(pane->CellText(0, ColumnOf(LinkField::PredecessorName)), "T1");
    EXPECT_GE(root.Count(kPredecessorsChanged), 1);
    EXPECT_NE(UndoText().find("Edit New Predecessor"), std::string::npos);
    // T1's link now fills row 0, so the entry row has moved down to row 1.
    TypeInto(1, LinkField::PredecessorName, "T5");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Predecessors(*tasks[1]), (std::vector<Task*>{tasks[0], tasks[4]}));
    // The picture is written only when a folder for kept pictures is set; otherwise the test
    // leaves no file.
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        win::user::CurrentScreen().SaveAsPng((keep / "predecessor_pane.png").string());
}

TEST_F(PredecessorPaneTest, ATaskThatWouldCloseACircleIsRefusedWithoutAnUndoGroup)
{
    Chain();
    ShowPane();
    const std::string undoBefore = UndoText();
    // T2 is active and T3 already follows it, so taking T3 as a predecessor would make each wait
    // for the other.
    for (const char* typed : {"2", "3"}) {  // the task itself, its successor
        SCOPED_TRACE(typed);
        TypeInto(0, LinkField::Predecessor, typed);
        EXPECT_EQ(messages, std::vector<std::string>{"Selecting task \"" + std::string(typed) +
                                                     "\" would make a circular link."});
        EXPECT_TRUE(Predecessors(*tasks[1]).empty());
        EXPECT_EQ(UndoText(), undoBefore) << "no undo group is left behind";
        inject::PressKey(win::VK_ESCAPE, 0);
        win::user::PumpUntilIdle();
    }
}

TEST_F(PredecessorPaneTest, AnExistingPredecessorIsRefused)
{
    Project& project = Chain();
    ASSERT_EQ(project.AddLink(tasks[0], tasks[1], FinishToStart), LinkResult::Linked);
    ShowPane();
    TypeInto(1, LinkField::Predecessor, "1");
    EXPECT_EQ(messages, std::vector<std::string>{"That task is already a predecessor."});
    EXPECT_EQ(Predecessors(*tasks[1]).size(), 1u);
    inject::PressKey(win::VK_ESCAPE, 0);
    win::user::PumpUntilIdle();
    // The same through an existing link: T4's link made to name T1 twice.
    ASSERT_EQ(project.AddLink(tasks[3], tasks[1], FinishToStart), LinkResult::Linked);
    // The second link went straight into the model, so the pane is refreshed before the typing.
    // Row 1, the entry row until now, then holds T4's link, and the text is an edit of that link
    // instead of a new one.
    pane->RefreshCells(-1, -1, -1, -1, false);
    TypeInto(1, LinkField::Predecessor, "1");
    EXPECT_EQ(messages, std::vector<std::string>{"That task is already a predecessor."});
    EXPECT_EQ(Predecessors(*tasks[1]), (std::vector<Task*>{tasks[0], tasks[3]}));
}

TEST_F(PredecessorPaneTest, OnTheEntryRowOnlyTheTaskFieldsTakeText)
{
    Chain();
    // The user's "Pred#,Relation" column after the set's own.
    ColumnSet& set = *GetPredecessorPaneColumns();
    const int16_t shown = set.CurrentCount();
    // The new column goes in at index shown, just past the set's last one, so there must be room
    // for one more: with 6 columns in use it lands at index 6 and the count becomes 7.
    ASSERT_LT(shown, set.Capacity());
    set.Entry(shown) = ColumnEntry{};
    set.Entry(shown).fieldId = LinkField::PredecessorAndRelation;
    set.Entry(shown).width = 100;
    set.SetCurrentCount(int16_t(shown + 1));
    ShowPane();
    EXPECT_TRUE(pane->IsCellReadOnly(0, ColumnOf(LinkField::Relation)));
    EXPECT_TRUE(pane->IsCellReadOnly(0, ColumnOf(LinkField::Text)));
    EXPECT_FALSE(pane->IsCellReadOnly(0, ColumnOf(LinkField::Predecessor)));
    // A read-only cell ignores the typing without a message. The combined column below does take
    // the text, but its commit is refused with one.
    TypeInto(0, LinkField::Relation, "SS");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Predecessors(*tasks[1]).empty());
    TypeInto(0, LinkField::PredecessorAndRelation, "1SS");
    EXPECT_EQ(messages, std::vector<std::string>{"You have to enter Task Number or Task Name first."});
    EXPECT_TRUE(Predecessors(*tasks[1]).empty());
    inject::PressKey(win::VK_ESCAPE, 0);
    win::user::PumpUntilIdle();
    set.SetCurrentCount(shown);
}

TEST_F(PredecessorPaneTest, APredNumberChangedToItsOwnPredecessorChangesNothing)
{
    Project& project = Chain();
    ASSERT_EQ(project.AddLink(tasks[0], tasks[1], FinishToStart), LinkResult::Linked);
    ShowPane();
    const std::string undoBefore = UndoText();
    root.codes.clear();
    TypeInto(0, LinkField::Predecessor, "1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Predecessors(*tasks[1]), std::vector<Task*>{tasks[0]});
    EXPECT_EQ(UndoText(), undoBefore);
    // Another task: the link now names it.
    TypeInto(0, LinkField::Predecessor, "4");
    EXPECT_TRUE(messages.empty());
    // Still a single link: T4 has replaced T1 in it and was not added beside it.
    EXPECT_EQ(Predecessors(*tasks[1]), std::vector<Task*>{tasks[3]});
}

TEST_F(PredecessorPaneTest, TwoWholeRowRangesDeletedLeaveTheCurrentCellOnTheSameLink)
{
    Project& project = ProjectOf(6);
    tasks.clear();
    for (Task* t = project.firstSheet; t; t = t->nextInSheet)
        tasks.push_back(t);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(project.AddLink(tasks[size_t(i)], tasks[5], FinishToStart), LinkResult::Linked);
    project.activeTask = tasks[5];
    ShowPane();
    // Five links, T1 to T5 into T6, and the entry row.
    ASSERT_EQ(pane->RowCount(), 6);
    // The first and third links selected as two whole-row ranges, the current cell on the fifth.
    SelectionCopy selection;
    selection.currentRow = 4;
    selection.currentColumn = 0;
    selection.rangeCount = 2;
    selection.ranges = std::make_unique<CopiedRange[]>(2);
    const int32_t lastColumn = pane->ColumnCount() - 1;
    selection.ranges[0] = CopiedRange{1, 0, 0, 0, 0, lastColumn};
    selection.ranges[1] = CopiedRange{1, 0, 2, 2, 0, lastColumn};
    ASSERT_TRUE(pane->SetSelection(&selection, false));
    // Makes sure both ranges were kept as whole rows, since the deletion below is meant to be
    // tried on exactly that selection.
    int wholeRowRanges = 0;
    for (int16_t i = 0; i < pane->Selection().rangeCount; ++i)
        wholeRowRanges += pane->Selection().ranges[size_t(i)].wholeRows;
    ASSERT_EQ(wholeRowRanges, 2);
    EXPECT_TRUE(pane->Command(int16_t(502)));
    EXPECT_EQ(Predecessors(*tasks[5]), (std::vector<Task*>{tasks[1], tasks[3], tasks[4]}));
    // Two rows above the current one are gone, so row 4 becomes row 2 and still shows T5.
    EXPECT_EQ(pane->CurrentRow(), 2);
    EXPECT_EQ(pane->CellText(pane->CurrentRow(), ColumnOf(LinkField::PredecessorName)), "T5");
    EXPECT_NE(UndoText().find("Delete Predecessor"), std::string::npos);
    // One undo brings back both deleted links, so they were removed as one step.
    Undo();
    EXPECT_EQ(Predecessors(*tasks[5]).size(), 5u);
}

TEST_F(PredecessorPaneTest, ALinksTextCutAndPastedElsewhereKeepsTheSource)
{
    Project& project = Chain();
    ASSERT_EQ(project.AddLink(tasks[0], tasks[1], FinishToStart), LinkResult::Linked);
    ASSERT_EQ(project.AddLink(tasks[3], tasks[1], FinishToStart), LinkResult::Linked);
    ShowPane();
    TypeInto(0, LinkField::Text, "alpha");
    ASSERT_EQ(pane->CellText(0, ColumnOf(LinkField::Text)), "alpha");
    const int32_t text = ColumnOf(LinkField::Text);
    ASSERT_TRUE(pane->SetCurrentCell(0, text, false));
    ASSERT_TRUE(pane->SelectRange(0, 0, 0, text, text, true));
    EXPECT_TRUE(pane->Command(int16_t(482)));
    ASSERT_TRUE(pane->SetCurrentCell(1, text, false));
    ASSERT_TRUE(pane->SelectRange(0, 1, 1, text, text, true));
    EXPECT_TRUE(pane->Command(int16_t(490)));
    win::user::PumpUntilIdle();
    EXPECT_EQ(pane->CellText(1, text), "alpha");
    EXPECT_EQ(pane->CellText(0, text), "alpha") << "links are cleared only by deleting them";
    // Whole links are not copied.
    ASSERT_TRUE(pane->SelectRange(0x0001, 0, 0, 0, pane->ColumnCount() - 1, true));
    EXPECT_FALSE(pane->CanCopy());
}

TEST_F(PredecessorPaneTest, ALinkRowsRelationOffersItsKindsTheEntryRowNone)
{
    Project& project = Chain();
    ASSERT_EQ(project.AddLink(tasks[0], tasks[1], FinishToStart), LinkResult::Linked);
    ShowPane();
    const int32_t relation = ColumnOf(LinkField::Relation);
    // Row 0 is T1's link and row 1 the entry row, which has no link whose relation could be
    // chosen.
    EXPECT_TRUE(pane->HasDropList(0, relation));
    EXPECT_FALSE(pane->HasDropList(1, relation));
    EXPECT_FALSE(pane->HasDropList(0, ColumnOf(LinkField::Text)));
    ListBox& list = host->bar.popup->List();
    // Emptied first, so the count afterwards is only what the pane filled in.
    list.Clear();
    pane->FillCellDropList(list, 0, relation);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(PredecessorPaneTest, TheMenuOffersNextAndPreviousTaskButNoInsertOrClear)
{
    Project& project = Chain();
    ShowPane();
    const win::HMENU menu = win::CreateMenu();
    // The items start grayed, so 721 and 722 can only become enabled through the pane. Item 232 is
    // enabled before the call for the opposite reason: its graying must then be the pane's doing.
    for (uint16_t item : {uint16_t(721), uint16_t(722), uint16_t(235), uint16_t(321), uint16_t(232)})
        (void)win::AppendMenu(menu, win::MF_STRING | win::MF_GRAYED, item, "item");
    (void)win::EnableMenuItem(menu, 232, win::MF_BYCOMMAND | win::MF_ENABLED);
    const auto grayed = [menu](uint16_t item) {
        return (win::GetMenuState(menu, item, win::MF_BYCOMMAND) & win::MF_GRAYED) != 0;
    };
    pane->EditMenuInit(menu);
    EXPECT_FALSE(grayed(721));
    EXPECT_FALSE(grayed(722));
    EXPECT_TRUE(grayed(235));
    EXPECT_TRUE(grayed(321));
    EXPECT_TRUE(grayed(232));
    project.activeTask = nullptr;
    // The same menu is prepared again, so the pane must gray the two items it has just enabled and
    // not merely leave them alone.
    pane->EditMenuInit(menu);
    EXPECT_TRUE(grayed(721));
    EXPECT_TRUE(grayed(722));
    (void)win::DestroyMenu(menu);
}

TEST_F(PredecessorPaneTest, AnotherPanesFocusCodeSelectsNothingHere)
{
    Project& project = Chain();
    ASSERT_EQ(project.AddLink(tasks[0], tasks[1], FinishToStart), LinkResult::Linked);
    ShowPane();
    // Selects columns 0 and 1 of row 0. The checks look at column 1, which is selected only
    // through the range.
    ASSERT_TRUE(pane->SelectRange(0, 0, 0, 0, 1, false));
    ASSERT_TRUE(pane->IsCellSelected(0, 1));
    BroadcastChange(&root, 61, -1);
    EXPECT_FALSE(pane->IsCellSelected(0, 1));
    // Its own code leaves its selection.
    ASSERT_TRUE(pane->SelectRange(0, 0, 0, 0, 1, false));
    // The first broadcast dropped the selection, so it was made again; this code is sent from the
    // pane itself and must leave it in place.
    BroadcastChange(pane.get(), kPredecessorPaneFocus, -1);
    EXPECT_TRUE(pane->IsCellSelected(0, 1));
}

TEST_F(PredecessorPaneTest, GainingTheFocusTellsTheOtherPanesAndHelpShowsItsTopic)
{
    Chain();
    std::vector<uint16_t> topics;
    // The lambda captures nothing, so it reaches the local vector through this static pointer.
    static std::vector<uint16_t>* shown = nullptr;
    shown = &topics;
    GetFrameServices().showHelp = [](uint16_t topic) { shown->push_back(topic); };
    ShowPane();
    EXPECT_GE(root.Count(kPredecessorPaneFocus), 1);
    (void)pane->HelpRequest(Event(pane->Handle(), win::WM_KEYDOWN, 0x70, 0));
    EXPECT_EQ(topics, std::vector<uint16_t>{kPredecessorPaneHelp});
    // Puts the default hook back, as the static pointer would otherwise lead a later call to a
    // vector that no longer exists.
    GetFrameServices().showHelp = FrameServices{}.showHelp;
}

}  // namespace
