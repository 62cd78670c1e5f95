// The Resource List: the table's resources in list and RBS order, the empty row creating
// resources with the next free Res#, the Res ID question, deleting resources with their
// assignments, indenting and expanding in the RBS outline, and a creation refused for want of
// memory leaving no trace.
#include "lists/resource_list_sheet.h"

#include "frame/command_ids.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "list_fixture.h"
#include "resource/resource_fields.h"
#include "resource/task_assignments.h"

namespace {

using namespace liststest;

class ResourceListSheetTest : public ListSheetTest {
protected:
    // The cast is unchecked, so this is valid only after ShowList has put a ResourceListSheet on
    // show.
    ResourceListSheet& List() { return static_cast<ResourceListSheet&>(*sheet); }
    ResourceListSheet& ShowList() { return Show<ResourceListSheet>(); }
    // An RBS outline: Crew (Mason, Joiner), Plant.
    void Outline()
    {
        // Creation order fixes the rows other tests rely on: Crew 0, Mason 1, Joiner 2, Plant 3,
        // and the empty row 4 while nothing is collapsed.
        Resource& crew = AddResource("Crew");
        Resource& mason = AddResource("Mason");
        Resource& joiner = AddResource("Joiner");
        AddResource("Plant");
        // Order 1 is the RBS outline and order 0 the plain list. Tests that go back to list order
        // call SetOrder(0) and then broadcast code 20 so that the sheet follows.
        Table().SetOrder(1);
        // Level and parent are written directly, without a command, so no undo step arises here.
        // The two must describe the same tree: level 2 under Crew.
        mason.rbs.level = joiner.rbs.level = 2;
        mason.rbs.parent = joiner.rbs.parent = &crew.rbs;
    }
};

TEST_F(ResourceListSheetTest, ListOrderShowsEveryResourceAndAnEmptyRowWithoutOutlineColumn)
{
    AddResource("Mason");
    AddResource("Joiner");
    ShowList();
    // Two resources plus the empty row give 3.
    EXPECT_EQ(List().RowCount(), 3);
    EXPECT_FALSE(List().HasOutlineColumn());
    EXPECT_EQ(List().ColumnCount(), GetResourceListColumns()->CurrentCount());
    EXPECT_EQ(Cell(0, ResourceField::ResourceName), "Mason");
    EXPECT_EQ(Cell(1, ResourceField::ResourceName), "Joiner");
    EXPECT_EQ(Cell(2, ResourceField::ResourceName), "");
    EXPECT_EQ(List().CellIndent(1, ColumnOf(ResourceField::ResourceName)), 0);
}

TEST_F(ResourceListSheetTest, ATypedNameCreatesAResourceWithTheNextFreeNumberInOneUndoStep)
{
    AddResource("Mason", 1);
    // The gap between 1 and 5 is deliberate: the new resource must get 6, one past the highest
    // number, and not 2, the first unused one.
    AddResource("Joiner", 5);
    ShowList();
    root.codes.clear();
    // Row 2 is the empty row below Mason and Joiner, so this entry creates a resource instead of
    // editing one.
    TypeInto(2, ResourceField::ResourceName, "Plumber");
    ASSERT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner", "Plumber"}));
    EXPECT_EQ(Table().LastInList()->number, 6);
    EXPECT_EQ(Table().CurrentResource(), Table().LastInList());
    EXPECT_EQ(List().RowCount(), 4) << "a new empty row follows";
    // Creation is announced by exactly one broadcast of code 15, although it both adds a resource
    // and sets its name.
    EXPECT_EQ(root.Count(15), 1);
    EXPECT_EQ(UndoText(), "Undo Edit New Resource");
    EXPECT_FALSE(Table().IsSaved());
    Undo();
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner"}));
    Redo();
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner", "Plumber"}));
}

TEST_F(ResourceListSheetTest, AnEntryTheFieldRefusesCreatesNoResource)
{
    AddResource("Mason");
    ShowList();
    // Row 1 is the empty row, so a resource would be needed to take the value. As the field
    // refuses -3, none may remain in the table.
    TypeInto(1, ResourceField::Availability, "-3");
    EXPECT_EQ(ResourceNames(), std::vector<std::string>{"Mason"});
    EXPECT_FALSE(messages.empty()) << "the field said why";
    EXPECT_NE(UndoText(), "Undo Edit New Resource");
}

TEST_F(ResourceListSheetTest, MovingTheCurrentCellMakesTheRowsResourceCurrent)
{
    Resource& mason = AddResource("Mason");
    Resource& joiner = AddResource("Joiner");
    // Mason is made current first, so that moving to row 1 is a real change and has something to
    // announce.
    Table().SetCurrentResource(&mason);
    ShowList();
    root.codes.clear();
    ASSERT_TRUE(List().SetCurrentCell(1, 0, true));
    // The queue is drained before checking, so that anything the move posted has been handled.
    win::user::PumpUntilIdle();
    EXPECT_EQ(Table().CurrentResource(), &joiner);
    EXPECT_EQ(root.Count(14), 1);
    // Another view's change of the current resource moves the row, without an echo.
    Table().SetCurrentResource(&mason);
    root.codes.clear();
    BroadcastChange(&root, 14, -1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(List().CurrentRow(), 0);
    // The single code 14 is the broadcast sent by the test itself. A count of 2 would mean the
    // sheet had answered the change with one of its own.
    EXPECT_EQ(root.Count(14), 1);
}

TEST_F(ResourceListSheetTest, ResIdIsAskedOncePerViewAndCancelRefusesTheEdit)
{
    Resource& mason = AddResource("Mason");
    const std::string before = mason.resId.Text();
    ShowList();
    answer = win::IDCANCEL;
    messages.clear();
    // Cancel makes the commit fail and leaves the question armed, so the next edit asks again.
    // Only an OK silences it, which is why R1 below brings one message and R2 none.
    EXPECT_FALSE(List().CommitCell("R1", 0, ColumnOf(ResourceField::ResId)));
    EXPECT_EQ(mason.resId.Text(), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("uses Res IDs to internally identify"), std::string::npos);
    EXPECT_TRUE(List().AsksAboutResId());
    answer = win::IDOK;
    messages.clear();
    EXPECT_TRUE(List().CommitCell("R1", 0, ColumnOf(ResourceField::ResId)));
    EXPECT_STREQ(mason.resId.Text(), "R1");
    EXPECT_EQ(messages.size(), 1u) << "asked again after the Cancel";
    messages.clear();
    EXPECT_TRUE(List().CommitCell("R2", 0, ColumnOf(ResourceField::ResId)));
    EXPECT_STREQ(mason.resId.Text(), "R2");
    EXPECT_TRUE(messages.empty()) << "not asked again in this view";
}

TEST_F(ResourceListSheetTest, DeletingAResourceWithAssignmentsAsksAndNoKeepsEverything)
{
    Resource& mason = AddResource("Mason");
    AddResource("Joiner");
    Project& project = AddProject("House", 2);
    Assign(*project.firstSheet, mason);
    ShowList();
    SelectRows(0, 0);
    answer = win::IDNO;
    messages.clear();
    // The command returns true even though the answer is No: the result says that the command was
    // taken, not that anything was deleted.
    EXPECT_TRUE(List().Command(buttons::Delete));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("have associated assignments"), std::string::npos);
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner"}));
    EXPECT_TRUE(AssignmentList(*project.firstSheet).HasResource(&mason));

    answer = win::IDYES;
    SelectRows(0, 0);
    root.codes.clear();
    EXPECT_TRUE(List().Command(buttons::Delete));
    EXPECT_EQ(ResourceNames(), std::vector<std::string>{"Joiner"});
    EXPECT_EQ(AssignmentList(*project.firstSheet).RealCount(), 0);
    // Deleting the resource together with its assignment is announced by one broadcast of code 17.
    EXPECT_EQ(root.Count(17), 1);
    EXPECT_EQ(UndoText(), "Undo Delete Resource");
    // One Undo must bring back both the resource and its assignment, so both removals belong to
    // the same step.
    Undo();
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner"}));
    EXPECT_TRUE(AssignmentList(*project.firstSheet).HasResource(&mason));
}

TEST_F(ResourceListSheetTest, AResourceOnASubprojectTaskStaysWith6540)
{
    Resource& mason = AddResource("Mason");
    Project& project = AddProject("House", 2);
    Assign(*project.firstSheet, mason);
    Assign(*project.firstSheet->nextInSheet, mason);
    // Only the first of the two tasks becomes a subproject, and only after both assignments are
    // made. The delete therefore meets one assignment it must keep and one it can remove.
    project.firstSheet->options |= TaskOption::Subproject;
    ShowList();
    SelectRows(0, 0);
    answer = win::IDYES;
    messages.clear();
    EXPECT_TRUE(List().Command(buttons::Delete));
    EXPECT_EQ(ResourceNames(), std::vector<std::string>{"Mason"});
    // The refusal comes second, at index 1. Mason has to stay in the table because the subproject
    // task still refers to him.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("You cannot delete assignments of Subprojects"), std::string::npos);
    EXPECT_TRUE(AssignmentList(*project.firstSheet).HasResource(&mason));
    EXPECT_FALSE(AssignmentList(*project.firstSheet->nextInSheet).HasResource(&mason))
        << "its assignment on an ordinary task goes all the same";
    // The complement is computed as an int, so it is cut back to eight bits before masking. Only
    // the Subproject bit is cleared.
    project.firstSheet->options &= uint8_t(~TaskOption::Subproject);
}

TEST_F(ResourceListSheetTest, RbsOrderAddsTheOutlineColumnAndIndentsNamesTenPixelsALevel)
{
    Outline();
    ShowList();
    EXPECT_TRUE(List().HasOutlineColumn());
    EXPECT_EQ(List().ColumnCount(), GetResourceListColumns()->CurrentCount() + 1);
    // The outline column sits at index 0 and belongs to no field, hence the id -1. Every column of
    // the set moves one place to the right.
    EXPECT_EQ(List().ColumnFieldId(0), -1);
    EXPECT_TRUE(List().IsCellReadOnly(0, 0));
    const int32_t name = ColumnOf(ResourceField::ResourceName);
    EXPECT_EQ(List().CellIndent(0, name), 0);
    // The indent is ten pixels for each level below the first: level 1 gives 0 and level 2 gives
    // 10.
    EXPECT_EQ(List().CellIndent(1, name), 10);
    EXPECT_NE(List().CellPicture(0, 0), nullptr) << "Crew has children";
    EXPECT_EQ(List().CellPicture(1, 0), nullptr);
    // From list order (another view's command, code 20) the column goes again.
    Table().SetOrder(0);
    BroadcastChange(&root, 20, -1);
    EXPECT_FALSE(List().HasOutlineColumn());
    // The name column is looked up again because its index drops by one when the outline column
    // goes; the earlier value would point at the wrong column.
    EXPECT_EQ(List().CellIndent(1, ColumnOf(ResourceField::ResourceName)), 0);
}

TEST_F(ResourceListSheetTest, ClickingACollapsedParentsMarkExpandsItInOneUndoStep)
{
    Outline();
    // Crew is collapsed before the sheet is shown, so the first layout already leaves out Mason
    // and Joiner.
    Table().First()->rbs.collapsed = 1;
    ShowList();
    EXPECT_EQ(List().RowCount(), 3) << "Crew, Plant and the empty row";
    EXPECT_EQ(Cell(1, ResourceField::ResourceName), "Plant");
    List().CellClick(0, 0);
    // The 3 visible rows plus Mason and Joiner make 5.
    EXPECT_EQ(List().RowCount(), 5);
    EXPECT_EQ(Cell(1, ResourceField::ResourceName), "Mason");
    EXPECT_EQ(UndoText(), "Undo Unsummarize Resource");
    Undo();
    EXPECT_EQ(List().RowCount(), 3);
}

TEST_F(ResourceListSheetTest, IndentAndUndentActOnTheSelectedResourcesOnlyInRbsOrder)
{
    Outline();
    Project& project = AddProject("House", 3);
    project.orderMode = WbsOrder;
    // The task's level is noted in a project that is itself in outline order, so a command that
    // reached the tasks instead of the resources would show up here.
    const uint8_t taskLevel = project.firstSheet->nextInSheet->wbsNode.level;
    ShowList();
    SelectRows(3, 3);  // Plant
    EXPECT_TRUE(List().Command(buttons::Indent));
    EXPECT_EQ(Table().LastInList()->rbs.level, 2);
    EXPECT_EQ(UndoText(), "Undo Indent Resource");
    EXPECT_EQ(project.firstSheet->nextInSheet->wbsNode.level, taskLevel) << "no task moved";
    SelectRows(3, 3);
    EXPECT_TRUE(List().Command(buttons::Undent));
    EXPECT_EQ(Table().LastInList()->rbs.level, 1);
    // In list order the buttons do nothing, and say so by taking the command.
    Table().SetOrder(0);
    BroadcastChange(&root, 20, -1);
    // In list order row 1 is Mason, whose level 2 comes from Outline, so an indent that wrongly
    // took effect would change the 2 checked below.
    SelectRows(1, 1);
    EXPECT_TRUE(List().Command(buttons::Indent));
    EXPECT_EQ(Table().FirstInList()->NextInList()->rbs.level, 2) << "unchanged";
}

TEST_F(ResourceListSheetTest, InsertBeforeAndAfterMakeNumberedResources)
{
    AddResource("Mason", 1);
    AddResource("Joiner", 2);
    ShowList();
    ASSERT_TRUE(List().SetCurrentCell(1, 0, true));
    EXPECT_TRUE(List().Command(buttons::InsertBefore));
    ASSERT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "", "Joiner"}));
    // Numbers 1 and 2 are taken, so the inserted resource gets 3 although it stands second:
    // numbers follow creation, not position.
    EXPECT_EQ(Table().FirstInList()->NextInList()->number, 3);
    EXPECT_EQ(UndoText(), "Undo Insert Resource Before");
    ASSERT_TRUE(List().SetCurrentCell(0, 0, true));
    EXPECT_TRUE(List().Command(buttons::InsertAfter));
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "", "", "Joiner"}));
    // The new resource lands in row 1, directly below Mason, and becomes the current row.
    EXPECT_EQ(List().CurrentRow(), 1);
    EXPECT_EQ(UndoText(), "Undo Insert Resource After");
    // On the empty row Insert After only beeps.
    ASSERT_TRUE(List().SetCurrentCell(4, 0, true));
    EXPECT_TRUE(List().Command(buttons::InsertAfter));
    EXPECT_EQ(ResourceNames().size(), 4u);
}

TEST_F(ResourceListSheetTest, CopiedWholeRowsPastedElsewhereDuplicateTheResourcesWithNewNumbers)
{
    Resource& mason = AddResource("Mason", 1);
    // The cost shows that the paste carries over more than the name.
    mason.cost = 25.0;
    AddResource("Joiner", 2);
    ShowList();
    SelectRows(0, 0);
    EXPECT_TRUE(List().Command(buttons::Copy));
    // Row 2 is the empty row, so the paste has no resource to overwrite and must create one.
    ASSERT_TRUE(List().SetCurrentCell(2, 0, false));
    ASSERT_TRUE(List().SelectRange(0, 2, 2, 0, 0, true));
    EXPECT_TRUE(List().Command(buttons::Paste));
    ASSERT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner", "Mason"}));
    const Resource& copy = *Table().LastInList();
    EXPECT_EQ(copy.number, 3);
    EXPECT_DOUBLE_EQ(copy.cost, 25.0);
    EXPECT_STRNE(copy.resId.Text(), mason.resId.Text()) << "a Res ID of its own";
    EXPECT_EQ(UndoText(), "Undo Paste Resource Data");
    Undo();
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Mason", "Joiner"}));
}

TEST_F(ResourceListSheetTest, CutWholeRowsPastedElsewhereMoveTheResources)
{
    AddResource("Mason");
    AddResource("Joiner");
    AddResource("Plant");
    ShowList();
    SelectRows(0, 0);
    EXPECT_TRUE(List().Command(buttons::Cut));
    ASSERT_TRUE(List().SetCurrentCell(2, 0, false));
    ASSERT_TRUE(List().SelectRange(0, 2, 2, 0, 0, true));
    EXPECT_TRUE(List().Command(buttons::Paste));
    // Row 2 is counted with Mason still in row 0, which makes it Plant. The moved resource goes in
    // front of the target row.
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Joiner", "Mason", "Plant"}));
    // Wrapping one side in a string compares the characters instead of two pointers.
    EXPECT_EQ(Table().CurrentResource()->name.Text(), std::string("Mason"));
}

// Mended: a resource that cannot be had is refused with the memory message, and the command
// leaves no undo step and nothing allocated behind.
TEST_F(ResourceListSheetTest, ACreationRefusedForWantOfMemoryLeavesNoUndoStep)
{
    AddResource("Mason");
    ShowList();
    const std::string undoBefore = UndoText();
    messages.clear();
    ASSERT_TRUE(List().SetCurrentCell(1, ColumnOf(ResourceField::ResourceName), true));
    // Setting the limit to what is already in use leaves the heap no room to grow, so the next new
    // resource is refused.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    // The two paths report failure differently: the commit returns false, while the command below
    // still returns true because it was taken.
    EXPECT_FALSE(List().CommitCell("Plumber", 1, ColumnOf(ResourceField::ResourceName)));
    EXPECT_TRUE(List().Command(buttons::InsertBefore));
    // The limit is lifted before the checks, so that nothing after the two attempts runs under it.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_EQ(ResourceNames(), std::vector<std::string>{"Mason"});
    ASSERT_EQ(messages.size(), 2u) << "the memory message once for each refusal";
    EXPECT_EQ(messages[0], LoadResText(kOutOfMemoryId));
    EXPECT_EQ(messages[1], LoadResText(kOutOfMemoryId));
    EXPECT_NE(UndoText(), "Undo Edit New Resource");
    EXPECT_NE(UndoText(), "Undo Insert Resource Before");
}

TEST_F(ResourceListSheetTest, ADoubleClickOnAColumnTitleOpensTheViewsPreferencesNotOnACell)
{
    AddResource("Mason");
    ShowList();
    // Being static, the vector can be used by the lambda without a capture. It outlives the test,
    // so it is cleared before use.
    static std::vector<int16_t> opened;
    opened.clear();
    GetFrameServices().openViewPreferences = [](int16_t page) { opened.push_back(page); };
    List().CellDoubleClick(0, 1);
    EXPECT_TRUE(opened.empty());
    // Row -1 stands for the column titles.
    List().CellDoubleClick(-1, 1);
    EXPECT_EQ(opened, std::vector<int16_t>{1});
    // The default hook is taken from a fresh FrameServices, since the services are shared and
    // later tests would otherwise call this lambda.
    GetFrameServices().openViewPreferences = FrameServices{}.openViewPreferences;
}

TEST_F(ResourceListSheetTest, AColumnWidthIsKeptInHundredthsOfAnInch)
{
    AddResource("Mason");
    ShowList();
    ColumnSet& set = *GetResourceListColumns();
    // The column set is reached through a global getter and not owned by the sheet, so the old
    // width is noted here and put back at the end.
    const int16_t kept = set.Entry(0).width;
    set.Entry(0).width = 40;
    const int32_t perInch = List().GetPixelsPerInch().X();
    // Adding 50 before dividing by 100 rounds to the nearest pixel. At 96 pixels per inch, 40
    // hundredths give 3890 / 100 = 38.
    EXPECT_EQ(List().ColumnWidth(0), (40 * perInch + 50) / 100);
    // A width of one inch in pixels must be stored as exactly 100, whatever the screen's
    // resolution.
    EXPECT_TRUE(List().SetColumnWidth(0, int16_t(perInch)));
    EXPECT_EQ(set.Entry(0).width, 100);
    set.Entry(0).width = kept;
}

}  // namespace

namespace {

using namespace liststest;

using ListColumnSetsTest = ListSheetTest;

// The lists' default sets: every field of the kind in its field-list order at its descriptor's
// width and justification, with room for ten more (none for the Assignments pane).
TEST_F(ListColumnSetsTest, EachListsDefaultSetShowsEveryFieldOfItsKind)
{
    // Here spare is the capacity beyond the fields already shown, so a set with spare 0 is full
    // from the start.
    const struct {
        ColumnSet* set;
        ColumnRecordKind kind;
        int16_t spare;
    } cases[] = {{GetProjectListColumns(), ColumnRecordKind::Project, 10},
                 {GetResourceListColumns(), ColumnRecordKind::Resource, 10},
                 {GetAssignmentPaneColumns(), ColumnRecordKind::Assignment, 0}};
    for (const auto& c : cases) {
        ASSERT_NE(c.set, nullptr);
        DataRecord& prototype = *ColumnRecordPrototype(c.kind);
        const int16_t fields = prototype.TotalFieldCount();
        EXPECT_EQ(c.set->CurrentCount(), fields);
        EXPECT_EQ(c.set->Capacity(), fields + c.spare);
        for (int16_t i = 0; i < fields; ++i) {
            const ColumnEntry& entry = c.set->Entry(i);
            // The loop counter is a position in the field list, not a field id. The id found there
            // is what selects the descriptor for the width and alignment checks.
            EXPECT_EQ(entry.fieldId, prototype.FieldIndexAt(i));
            EXPECT_EQ(entry.width, prototype.DescriptorAt(entry.fieldId).columnWidth);
            EXPECT_EQ(entry.alignment, FieldAlignmentToColumn(prototype.DescriptorAt(entry.fieldId).alignment));
            EXPECT_TRUE(entry.Title().empty()) << "the field's name is shown";
            EXPECT_FALSE(entry.fixed);
        }
    }
}

}  // namespace
