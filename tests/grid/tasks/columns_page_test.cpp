// The Columns page of the Task List's preferences, driven on a headless screen: typed entries
// of the column template grid, new columns in the empty row, widths checked against the Task
// List's window, whole entries cut and pasted, and the view's set changed only on Apply or OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "grid/columns_page.h"
#include "grid/default_column_sets.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_list_sheet.h"
#include "grid/task_list_view.h"
#include "model/data_record.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task_fields.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace {

namespace inject = win::user::inject;
namespace ids = columns_page_ids;

class ColumnsPageTest : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallSheetGridServices();
        StartWorld(1024, 768);
        project_ = new Project();
        project_->startDate = MakeDateTime(1993, 1, 4, 8);
        OpenProjects()->Add(project_);
        for (const char* name : {"Survey", "Excavate", "Footings"})
            (void)testsupport::AppendOutlineTask(*project_, name, 480, 1);
        ASSERT_TRUE(project_->Schedule());
        project_->activeTask = project_->firstSheet;
        MakeFrame();
        frame->SwitchView(view_types::TaskList);
        win::user::PumpUntilIdle();
        ASSERT_EQ(frame->CurrentViewType(), view_types::TaskList);
    }
    void TearDown() override
    {
        dialog.reset();
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        OpenProjects()->UnlinkWithoutUndo(project_);
        testsupport::FreeSheetTasks(*project_);
        delete project_;
        RegisterViewFactory(view_types::TaskList, nullptr);
        for (int16_t page = preferences_ids::FirstPage; page <= preferences_ids::LastPage; ++page)
            RegisterPreferencePage(page, nullptr);
        ResetPreferencesLastPages();
        FrameWorld::TearDown();
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        TaskListSheet::Remembered() = {};
    }
    TaskListSheet& Sheet() const { return dynamic_cast<TaskListFrameView&>(*frame->CurrentView()).Sheet(); }
    ColumnsPage& Open()
    {
        dialog = std::make_unique<PreferencesDialog>(frame.get(), frame.get(), view_types::TaskList, 1);
        // On the screen without running its modal loop: the test's pump drives it.
        win::ShowWindow(dialog->Handle(), win::SW_SHOW);
        win::user::PumpUntilIdle();
        auto* page = dynamic_cast<ColumnsPage*>(dialog->CurrentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    ColumnTemplateGrid& Grid() const { return dynamic_cast<ColumnsPage&>(*dialog->CurrentPage()).Grid(); }
    // Types the text over a cell and presses Enter.
    void Type(int32_t row, int32_t column, const std::string& text)
    {
        ASSERT_TRUE(Grid().SetCurrentCell(row, column, true));
        Grid().SetFocus();
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        inject::PressKey(win::VK_RETURN);
        win::user::PumpUntilIdle();
    }
    std::string Cell(int32_t row, int32_t column) const { return Grid().CellText(row, column); }
    // A button of the Preferences dialog or of the page.
    void Press(uint16_t id)
    {
        win::HWND button = dialog->ControlHandle(id);
        if (!button)
            button = dialog->CurrentPage()->ControlHandle(id);
        ASSERT_NE(button, 0);
        win::RECT rect{};
        win::GetWindowRect(button, &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
        win::clock::AdvanceFakeClock(1000);
        win::user::PumpUntilIdle();
    }
    std::string NameOfField(int16_t field) const
    {
        char name[kFieldNameBuffer] = {};
        ColumnRecordPrototype(ColumnRecordKind::Task)->GetFieldName(field, name);
        return name;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const frametest::ShownBox& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    Project* project_ = nullptr;
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(ColumnsPageTest, ThePageShowsTheTaskListsColumnsOneARow)
{
    Open();
    ColumnSet& set = *GetTaskListColumns();
    ASSERT_GT(set.CurrentCount(), 2);
    EXPECT_EQ(Grid().RowCount(), set.CurrentCount() + 1) << "and an empty row for a new column";
    EXPECT_EQ(Grid().ColumnCount(), 5);
    std::string title;
    (void)Grid().ColumnTitle(0, title);
    EXPECT_EQ(title, "Field Name");
    (void)Grid().ColumnTitle(4, title);
    EXPECT_EQ(title, "Justify");
    EXPECT_EQ(Cell(0, ids::FieldColumn), NameOfField(set.Entry(0).fieldId));
    EXPECT_EQ(Cell(0, ids::WidthColumn), std::to_string(set.Entry(0).width));
    EXPECT_EQ(Cell(set.CurrentCount(), ids::FieldColumn), "");
    // The view's current column (less the outline mark column) is the top row, selected whole.
    EXPECT_EQ(Grid().TopRow(), Grid().CurrentRow());
    EXPECT_EQ(Grid().CurrentColumn(), 0);
    ASSERT_EQ(Grid().Selection().rangeCount, 1);
    EXPECT_EQ(Grid().Selection().ranges[0].wholeRows, 1);
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        win::user::CurrentScreen().SaveAsPng((keep / "columns_page.png").string());
}

TEST_F(ColumnsPageTest, FixedAndJustifyTakeTheBeginningOfTheirWords)
{
    Open();
    const struct {
        int32_t column;
        const char* typed;
        const char* shown;
    } cases[] = {
        {ids::FixedColumn, "y", "Yes"}, {ids::FixedColumn, "n", "No"},      {ids::FixedColumn, "Y", "Yes"},
        {ids::FixedColumn, "x", "Yes"}, {ids::FixedColumn, "no", "No"},     {ids::FixedColumn, "nope", "No"},
        {ids::JustifyColumn, "c", "Center"}, {ids::JustifyColumn, "r", "Right"}, {ids::JustifyColumn, "z", "Right"},
        {ids::JustifyColumn, "LE", "Left"},  {ids::JustifyColumn, "cent", "Center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(1, c.column, c.typed);
        EXPECT_EQ(Cell(1, c.column), c.shown);
    }
    EXPECT_TRUE(boxes.empty()) << "unknown words change nothing, without a message";
    Grid().Edited().Entry(1).alignment = kColumnAlignLeftUntilWide;
    EXPECT_EQ(Cell(1, ids::JustifyColumn), "");
}

TEST_F(ColumnsPageTest, AFieldNameInTheEmptyRowAddsAColumn)
{
    Open();
    const int16_t count = Grid().Edited().CurrentCount();
    Type(count, ids::FieldColumn, "No Such Field");
    EXPECT_EQ(Grid().Edited().CurrentCount(), count) << "an unknown name adds nothing";
    EXPECT_TRUE(boxes.empty());
    // Known names are found without regard to case.
    std::string name = NameOfField(TaskField::TaskName);
    for (char& ch : name)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    Type(count, ids::FieldColumn, name);
    ASSERT_EQ(Grid().Edited().CurrentCount(), count + 1);
    const ColumnEntry& added = Grid().Edited().Entry(count);
    EXPECT_EQ(added.fieldId, TaskField::TaskName);
    EXPECT_EQ(added.width, 50);
    EXPECT_EQ(added.fixed, 0);
    EXPECT_EQ(added.alignment, 0);
    EXPECT_EQ(Cell(count, ids::FieldColumn), NameOfField(TaskField::TaskName));
    EXPECT_EQ(Grid().RowCount(), count + 2) << "a new empty row follows";
    // A blank custom name in the empty row adds nothing either.
    Type(count + 1, ids::TitleColumn, " ");
    EXPECT_EQ(Grid().Edited().CurrentCount(), count + 1);
    // Nothing reached the view's set yet.
    EXPECT_EQ(GetTaskListColumns()->CurrentCount(), count);
}

TEST_F(ColumnsPageTest, AWidthMustBeAWholeNumber)
{
    Open();
    const int16_t before = Grid().Edited().Entry(0).width;
    for (const char* typed : {"-3", "abc", "12x", "+"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        Type(0, ids::WidthColumn, typed);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Enter a valid integer."});
        EXPECT_EQ(Grid().Edited().Entry(0).width, before);
        inject::PressKey(win::VK_ESCAPE);
        win::user::PumpUntilIdle();
    }
    boxes.clear();
    Type(0, ids::WidthColumn, "75");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Grid().Edited().Entry(0).width, 75);
}

// The limit is the Task List's window width in hundredths of an inch, not in pixels.
TEST_F(ColumnsPageTest, AWidthIsLimitedToTheViewsWindowInHundredthsOfAnInch)
{
    Open();
    win::RECT client{};
    win::GetClientRect(Sheet().Handle(), &client);
    const int32_t pixels = client.right - client.left;
    const int32_t perInch = Sheet().GetPixelsPerInch().X();
    ASSERT_GT(perInch, 0);
    ASSERT_LT(perInch, 100) << "the case needs a limit above the width in pixels";
    const int32_t limit = pixels * 100 / perInch;
    EXPECT_EQ(Grid().WidthLimit(), limit);
    // Wider than the window's pixels but within its width in hundredths: taken as typed.
    Type(0, ids::WidthColumn, std::to_string(pixels + 10));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Grid().Edited().Entry(0).width, pixels + 10);
    // Beyond it: reduced to the limit, with the message.
    Type(0, ids::WidthColumn, std::to_string(limit + 1));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "That field width is too large.  It will be decreased to the maximum allowable field width."});
    EXPECT_EQ(Grid().Edited().Entry(0).width, limit);
    EXPECT_EQ(PixelsToHundredthsOfInch(960, 96), 1000);
    EXPECT_EQ(PixelsToHundredthsOfInch(0, 96), 0);
    EXPECT_EQ(PixelsToHundredthsOfInch(100, 0), 0);
}

TEST_F(ColumnsPageTest, TwoRowsCutAndPastedAtTheEndMoveThenDuplicate)
{
    Open();
    ColumnSet& edited = Grid().Edited();
    ASSERT_GE(edited.CurrentCount(), 4);
    const int16_t count = edited.CurrentCount();
    std::vector<int16_t> fields;
    for (int16_t i = 0; i < count; ++i)
        fields.push_back(edited.Entry(i).fieldId);
    ASSERT_TRUE(Grid().SetCurrentCell(1, 0, true));
    ASSERT_TRUE(Grid().SelectRange(1, 1, 2, 0, 4, true));
    Press(ids::Cut);
    ASSERT_EQ(edited.CurrentCount(), count - 2);
    ASSERT_NE(Grid().CutBuffer(), nullptr);
    EXPECT_EQ(Grid().CutBuffer()->CurrentCount(), 2);
    EXPECT_EQ(edited.Entry(1).fieldId, fields[3]);
    // Pasted at the empty row: the two move to the end.
    ASSERT_TRUE(Grid().SetCurrentCell(count - 2, 0, true));
    Press(ids::Paste);
    ASSERT_EQ(edited.CurrentCount(), count);
    EXPECT_EQ(edited.Entry(int16_t(count - 2)).fieldId, fields[1]);
    EXPECT_EQ(edited.Entry(int16_t(count - 1)).fieldId, fields[2]);
    // Pasted again: the same columns once more.
    ASSERT_TRUE(Grid().SetCurrentCell(count, 0, true));
    Press(ids::Paste);
    ASSERT_EQ(edited.CurrentCount(), count + 2);
    EXPECT_EQ(edited.Entry(count).fieldId, fields[1]);
    EXPECT_EQ(edited.Entry(int16_t(count + 1)).fieldId, fields[2]);
    // A single cell is not a whole entry: Cut refuses it.
    ASSERT_TRUE(Grid().SetCurrentCell(0, 1, true));
    Press(ids::Cut);
    EXPECT_EQ(edited.CurrentCount(), count + 2);
}

TEST_F(ColumnsPageTest, InsertPutsABlankEntryAtTheCurrentRowUntilTheSetIsFull)
{
    Open();
    ColumnSet& edited = Grid().Edited();
    const int16_t count = edited.CurrentCount();
    const int16_t second = edited.Entry(1).fieldId;
    ASSERT_TRUE(Grid().SetCurrentCell(1, 2, true));
    Press(ids::Insert);
    ASSERT_EQ(edited.CurrentCount(), count + 1);
    EXPECT_EQ(edited.Entry(1).fieldId, 0);
    EXPECT_EQ(edited.Entry(1).width, 50);
    EXPECT_EQ(edited.Entry(2).fieldId, second);
    while (Grid().CanInsert())
        Grid().Insert();
    boxes.clear();
    Press(ids::Insert);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot insert another field!"});
    EXPECT_EQ(Grid().RowCount(), edited.Capacity()) << "a full set has no empty row";
}

TEST_F(ColumnsPageTest, CancelLeavesTheColumnsAsTheyWere)
{
    ColumnSet& set = *GetTaskListColumns();
    const std::unique_ptr<ColumnSet> before = set.Clone();
    Open();
    Type(0, ids::WidthColumn, "77");
    Type(0, ids::FixedColumn, "y");
    Press(ids::VerticalGrid);
    EXPECT_EQ(Grid().Edited().verticalGrid, before->verticalGrid ? 0 : 1);
    Press(win::IDCANCEL);
    EXPECT_EQ(set.Entry(0).width, before->Entry(0).width);
    EXPECT_EQ(set.Entry(0).fixed, before->Entry(0).fixed);
    EXPECT_EQ(set.verticalGrid, before->verticalGrid);
    EXPECT_EQ(set.CurrentCount(), before->CurrentCount());
}

TEST_F(ColumnsPageTest, ApplyStoresTheColumnsAndRebuildsTheTaskList)
{
    Open();
    const int32_t shownBefore = Sheet().ColumnCount();
    const int16_t count = Grid().Edited().CurrentCount();
    Type(count, ids::FieldColumn, NameOfField(TaskField::TaskName));
    Type(count, ids::TitleColumn, "Again");
    GetGeneralSettings().preferencesSaved = 1;
    Press(preferences_ids::Apply);
    ColumnSet& set = *GetTaskListColumns();
    ASSERT_EQ(set.CurrentCount(), count + 1);
    EXPECT_EQ(set.Entry(count).fieldId, TaskField::TaskName);
    EXPECT_EQ(set.Entry(count).Title(), "Again");
    EXPECT_EQ(GetGeneralSettings().preferencesSaved, 0);
    EXPECT_EQ(dynamic_cast<ColumnsPage&>(*dialog->CurrentPage()).ChangeCode(), 34);
    // The Task List heard 34 and shows the new column.
    EXPECT_EQ(Sheet().ColumnCount(), shownBefore + 1);
    std::string title;
    (void)Sheet().ColumnTitle(Sheet().ColumnCount() - 1, title);
    EXPECT_EQ(title, "Again");
}

// The change codes a broadcast brings, for the focus codes of the panes that gain the focus.
class CodeProbe : public ChangeNode {
public:
    explicit CodeProbe(ChangeNode* parent) : ChangeNode(parent) {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    int Count(int16_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int16_t> codes;
};

// Opened by its button, the page first hands the focus back through the focus stack (to the
// Task List that had it, which says so with its focus code), then its grid takes the focus;
// opened as the dialog's first page it goes straight to the grid.
TEST_F(ColumnsPageTest, APageOpenedByItsButtonGivesTheFocusBackThroughTheFocusStackFirst)
{
    Sheet().SetFocus();
    win::user::PumpUntilIdle();
    CodeProbe probe(frame.get());
    (void)Open();
    EXPECT_EQ(probe.Count(change_codes::kTaskListSheetActive), 0);
    EXPECT_EQ(win::GetFocus(), Grid().Handle());
    dialog.reset();
    Sheet().SetFocus();
    win::user::PumpUntilIdle();
    probe.codes.clear();
    // The distribution spreadsheet's preferences open on a page of their own; the "Task
    // Spreadsheet..." button opens its Columns page.
    dialog = std::make_unique<PreferencesDialog>(frame.get(), frame.get(), view_types::DistributionSpreadsheet, 0);
    win::ShowWindow(dialog->Handle(), win::SW_SHOW);
    win::user::PumpUntilIdle();
    ASSERT_EQ(dynamic_cast<ColumnsPage*>(dialog->CurrentPage()), nullptr);
    Press(2441);
    ASSERT_NE(dynamic_cast<ColumnsPage*>(dialog->CurrentPage()), nullptr);
    EXPECT_EQ(probe.Count(change_codes::kTaskListSheetActive), 1);
    EXPECT_EQ(win::GetFocus(), Grid().Handle());
}

}  // namespace
