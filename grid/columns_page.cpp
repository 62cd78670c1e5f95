/*
 * Runs the preferences pages on which the user edits the columns of a sheet, with one grid row per
 * column of that sheet. ColumnsPageSourceFor picks the column set, record kind and change code for
 * a view, and the page builds a grid over a clone of that set. Cell commits, Insert, Cut and Paste
 * change only the clone; Commit copies it back into the view's set and then broadcasts the change
 * code, while Cancel drops it. The edit bar has to exist before the grid, which takes its parts.
 */
#include "grid/columns_page.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "draw/focus_reset_dialog.h"
#include "draw/window_helpers.h"
#include "frame/frame_view.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "grid/task_sheet.h"
#include "model/data_record.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "platform/classlib/event.h"
#include "platform/classlib/list_box.h"
#include "platform/classlib/res_string.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "model/dialogs/list_box_field_choices.h"

namespace ids = columns_page_ids;

namespace {

constexpr int16_t kTemplateWidths[ids::TemplateColumns] = {96, 48, 105, 40, 56};
constexpr int16_t kTemplateLimits[ids::TemplateColumns] = {255, 20, 40, 20, 20};
constexpr int16_t kBlankWidth = 50;
// The Preferences dialog's buttons that apply a page.
constexpr uint16_t kApply = 2443;
constexpr uint16_t kTaskSpreadsheetButton = 2441;
constexpr uint16_t kResourceSpreadsheetButton = 2442;
constexpr int16_t kTaskSpreadsheetPage = 15;
constexpr int16_t kResourceSpreadsheetPage = 16;

std::string ResText(uint16_t id) { return ResString(id).Text(); }

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether the typed text (not empty) begins the word, both in upper case.
bool Begins(const std::string& typedUpper, uint16_t wordId)
{
    const std::string word = Upper(ResText(wordId));
    // With the word "Yes", the inputs "Y" and "YE" match and "YESNO" does not. Empty input is
    // refused here because it would begin every word.
    return !typedUpper.empty() && word.compare(0, typedUpper.size(), typedUpper) == 0 &&
           typedUpper.size() <= word.size();
}

std::string Trimmed(const char* text)
{
    std::string s = text ? text : "";
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A whole non-negative integer of at most nine digits.
bool ParseWidth(const std::string& text, int32_t& value)
{
    // Nine digits are at most 999999999, which fits in 32 bits, so stoi cannot run out of range
    // after this check. Signs, blanks and empty text are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

ColumnEntry BlankEntry()
{
    ColumnEntry entry;
    entry.fieldId = 0;
    entry.width = kBlankWidth;
    entry.defaultTitleId = 0;
    entry.SetTitle("");
    entry.fixed = 0;
    entry.alignment = 0;
    return entry;
}

}  // namespace

int16_t PixelsToHundredthsOfInch(int32_t pixels, int32_t pixelsPerInch)
{
    if (pixelsPerInch <= 0 || pixels <= 0)
        return 0;
    // Rounds down: 640 pixels at 96 per inch give 64000 / 96 = 666. The clamp keeps the result
    // within 16 bits before the cast.
    return int16_t(std::clamp<int32_t>(pixels * 100 / pixelsPerInch, 0, INT16_MAX));
}

// ---- ColumnTemplateGrid ----------------------------------------------------------------------

ColumnTemplateGrid::ColumnTemplateGrid(ColumnsPage& page, bool runFocusReset, SheetGrid* viewSheet,
                                       ColumnSet& viewSet, DataRecord& record, const EditBarParts& editBar,
                                       const win::RECT& place)
    : DialogSheetGrid(page, &page, editBar, false, true, ids::Grid), viewSheet_(viewSheet),
      viewSet_(viewSet), record_(record), rowHeight_(int16_t(std::max((place.bottom - place.top) / 8, 1)))
{
    (void)win::MoveWindow(Handle(), place.left, place.top, int16_t(place.right - place.left),
                          int16_t(place.bottom - place.top), true);
    for (int16_t kind = 0; kind < ids::TemplateColumns; ++kind) {
        ColumnEntry& entry = templateTable_[size_t(kind)];
        entry.fieldId = kind;
        entry.width = kTemplateWidths[kind];
        entry.defaultTitleId = uint16_t(ids::FieldNameTitle + kind);
        entry.SetTitle("");
    }
    // The table needs this end mark, because FromStaticTable scans until it meets a negative field
    // id. It also has to outlive template_, which points into it.
    templateTable_[ids::TemplateColumns].fieldId = -1;
    template_ = ColumnSet::FromStaticTable(templateTable_.data());
    edited_ = viewSet_.Clone();
    if (runFocusReset) {
        FocusResetDialog reset(&page, false);
    }
    Initialize();
    SetFocus();
}

// Shutdown is called here while this class's members and overrides still exist; in a base
// destructor they would already be gone.
ColumnTemplateGrid::~ColumnTemplateGrid() { Shutdown(); }

// The result can be ignored: the edited set is a clone, and the capacity of a set never changes,
// so the capacities match.
void ColumnTemplateGrid::Apply() { (void)viewSet_.CopyFrom(*edited_); }

int16_t ColumnTemplateGrid::WidthLimit()
{
    if (!viewSheet_ || !viewSheet_->isValid())
        return -1;
    win::RECT client{};
    win::GetClientRect(viewSheet_->Handle(), &client);
    // The window's width is in pixels, the entries' widths in hundredths of an inch.
    return PixelsToHundredthsOfInch(client.right - client.left, viewSheet_->GetPixelsPerInch().X());
}

int32_t ColumnTemplateGrid::RowCount()
{
    // One row beyond the entries is offered for adding a column, as long as there is room: with a
    // capacity of 20, 5 entries make 6 rows, but 20 entries make 20.
    return std::min<int32_t>(edited_->CurrentCount() + 1, edited_->Capacity());
}

int16_t ColumnTemplateGrid::ColumnWidth(int32_t column)
{
    return column >= 0 && column < ids::TemplateColumns ? kTemplateWidths[column] : int16_t(0);
}

FontEntry* ColumnTemplateGrid::ColumnTitle(int32_t column, std::string& text)
{
    text = column >= 0 && column < ids::TemplateColumns ? template_->GetTitle(int16_t(column)) : std::string();
    return nullptr;
}

std::string ColumnTemplateGrid::FieldName(int16_t fieldId)
{
    if (!IsFieldOfKind(record_, fieldId))
        return {};
    char name[kFieldNameBuffer] = {};
    record_.GetFieldName(fieldId, name);
    return name;
}

std::string ColumnTemplateGrid::CellText(int32_t row, int32_t column)
{
    if (row < 0 || row >= edited_->CurrentCount())
        return {};
    const ColumnEntry& entry = edited_->Entry(int16_t(row));
    switch (column) {
    case ids::FieldColumn:
        return FieldName(entry.fieldId);
    case ids::WidthColumn:
        return std::to_string(entry.width);
    case ids::TitleColumn:
        return entry.Title();
    case ids::FixedColumn:
        return ResText(entry.fixed ? ids::Yes : ids::No);
    case ids::JustifyColumn:
        // The strings for left, centre and right have consecutive ids matching alignments 0 to 2.
        // Alignment 5 has no word here and shows as an empty cell.
        if (entry.alignment >= 0 && entry.alignment <= 2)
            return ResText(uint16_t(ids::Left + entry.alignment));
        return {};
    default:
        return {};
    }
}

int16_t ColumnTemplateGrid::TextLimit(int32_t, int32_t column)
{
    return column >= 0 && column < ids::TemplateColumns ? kTemplateLimits[column] : int16_t(0);
}

bool ColumnTemplateGrid::HasDropList(int32_t, int32_t column)
{
    return column == ids::FieldColumn || column == ids::FixedColumn || column == ids::JustifyColumn;
}

void ColumnTemplateGrid::FillCellDropList(ListBox& list, int32_t, int32_t column)
{
    switch (column) {
    case ids::FieldColumn: {
        ListBoxFieldChoices choices(list);
        (void)FillFieldListBox(record_, choices, 0);
        break;
    }
    case ids::FixedColumn:
        for (uint16_t id : {ids::No, ids::Yes})
            (void)list.AddString(ResText(id).c_str());
        break;
    case ids::JustifyColumn:
        for (uint16_t id : {ids::Left, ids::Center, ids::Right})
            (void)list.AddString(ResText(id).c_str());
        break;
    default:
        break;
    }
}

bool ColumnTemplateGrid::AppendBlank()
{
    const int16_t count = edited_->CurrentCount();
    if (count >= edited_->Capacity())
        return false;
    // The slot at the old count may still hold an entry from before a cut, so it is overwritten
    // before the count makes it visible.
    edited_->Entry(count) = BlankEntry();
    edited_->SetCurrentCount(int16_t(count + 1));
    return true;
}

void ColumnTemplateGrid::RepaintFrom(int32_t row) { (void)RefreshCells(row, 0, -1, -1, false); }

// Stores the text of one cell in the edited set. Only a width that is not a whole number returns
// false; unknown field names and words are dropped with true, and the refresh at the end paints
// the stored value again. A row or column outside the grid is ignored.
bool ColumnTemplateGrid::CommitCell(const char* text, int32_t row, int32_t column)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ids::TemplateColumns)
        return true;
    const bool onEmptyRow = row >= edited_->CurrentCount();
    bool appended = false;
    // The empty row becomes an entry only for a value that is stored.
    const auto entryToChange = [&]() -> ColumnEntry* {
        // On the empty row, row equals the current count, because RowCount allows just one row
        // beyond the entries; the appended entry therefore has the index row.
        if (onEmptyRow) {
            if (!AppendBlank())
                return nullptr;
            appended = true;
        }
        return &edited_->Entry(int16_t(row));
    };
    const std::string typed = Trimmed(text);
    switch (column) {
    case ids::FieldColumn: {
        const int16_t field = FindFieldByName(record_, typed.c_str());
        if (field < 0)
            break;
        if (ColumnEntry* entry = entryToChange()) {
            entry->fieldId = field;
            entry->SetTitle("");
        }
        break;
    }
    case ids::WidthColumn: {
        int32_t width = 0;
        if (!ParseWidth(typed, width)) {
            ShowError(ids::NotAnInteger, Handle());
            return false;
        }
        const int16_t limit = WidthLimit();
        // A width beyond the sheet's own width is reported but not refused: with a limit of 666,
        // typing 900 shows the error and stores 666.
        if (limit >= 0 && width > limit) {
            ShowError(ids::WidthTooLarge, Handle());
            width = limit;
        }
        if (ColumnEntry* entry = entryToChange())
            entry->width = int16_t(std::min<int32_t>(width, INT16_MAX));
        break;
    }
    case ids::TitleColumn:
        // Clearing the title on the empty row must not create an entry, so that case does nothing.
        if (typed.empty()) {
            if (!onEmptyRow)
                edited_->Entry(int16_t(row)).SetTitle("");
        } else if (ColumnEntry* entry = entryToChange()) {
            // The trimmed text only decides whether the title is empty; what is stored is the text
            // as typed, blanks included, cut to 40 bytes by SetTitle.
            entry->SetTitle(text ? text : "");
        }
        break;
    case ids::FixedColumn: {
        const std::string upper = Upper(typed);
        int16_t fixed = -1;
        if (Begins(upper, ids::Yes))
            fixed = 1;
        else if (Begins(upper, ids::No))
            fixed = 0;
        if (fixed >= 0)
            if (ColumnEntry* entry = entryToChange())
                entry->fixed = uint8_t(fixed);
        break;
    }
    case ids::JustifyColumn: {
        const std::string upper = Upper(typed);
        int16_t alignment = -1;
        for (int16_t a = 0; a <= 2 && alignment < 0; ++a)
            if (Begins(upper, uint16_t(ids::Left + a)))
                alignment = a;
        if (alignment >= 0)
            if (ColumnEntry* entry = entryToChange())
                entry->alignment = alignment;
        break;
    }
    default:
        break;
    }
    // An appended entry can also bring a new empty row below it, so more than the one row must be
    // painted.
    if (appended)
        RepaintFrom(row);
    else
        (void)RefreshCells(row, 0, row, -1, false);
    return true;
}

bool ColumnTemplateGrid::CanInsert() const { return edited_->CurrentCount() < edited_->Capacity(); }

void ColumnTemplateGrid::Insert()
{
    if (!CanInsert()) {
        ShowError(ids::CannotInsert, Handle());
        return;
    }
    const SelectionBlock& block = Selection();
    if (block.currentRow < 0)
        return;
    const int16_t count = edited_->CurrentCount();
    const auto at = int16_t(std::clamp<int32_t>(block.currentRow, 0, count));
    // Moves entries from the end towards the insertion point, so that none is overwritten before
    // it has been copied. With 3 entries and row 1 current, 2 goes to 3 and 1 to 2, then 1 becomes
    // blank. CanInsert has made sure that index count exists.
    for (int16_t i = count; i > at; --i)
        edited_->Entry(i) = edited_->Entry(int16_t(i - 1));
    edited_->Entry(at) = BlankEntry();
    edited_->SetCurrentCount(int16_t(count + 1));
    RepaintFrom(at);
}

void ColumnTemplateGrid::Cut()
{
    const SelectionBlock& block = Selection();
    const auto top = [](const SelectionRange& r) { return std::min(r.anchorRow, r.endRow); };
    const auto bottom = [](const SelectionRange& r) { return std::max(r.anchorRow, r.endRow); };
    bool accepted = false;
    int32_t first = 0;
    int32_t last = 0;
    // Two shapes of selection are accepted: one range of whole rows, or two ranges that start on
    // the same row where the second reaches at least as far down, in which case the second sets
    // the last row. Other selections only beep.
    if (block.rangeCount == 1 && block.ranges[0].wholeRows) {
        accepted = true;
        first = top(block.ranges[0]);
        last = bottom(block.ranges[0]);
    } else if (block.rangeCount == 2 && top(block.ranges[0]) == top(block.ranges[1]) &&
               bottom(block.ranges[1]) >= bottom(block.ranges[0])) {
        accepted = true;
        first = top(block.ranges[0]);
        last = bottom(block.ranges[1]);
    }
    const int16_t count = edited_->CurrentCount();
    // The empty row can be part of the selection but is no entry, so the range ends at the last
    // entry. With no entries last becomes -1 and the check below refuses the cut.
    last = std::min<int32_t>(last, count - 1);
    if (!accepted || first < 0 || first > last) {
        Beep(500, 75);
        return;
    }
    const auto cutCount = int16_t(last - first + 1);
    // The cut entries replace those of an earlier cut and stay in cut_ after a paste, so they can
    // be pasted repeatedly.
    cut_ = std::make_unique<ColumnSet>(cutCount);
    for (int16_t i = 0; i < cutCount; ++i)
        cut_->Entry(i) = edited_->Entry(int16_t(first + i));
    cut_->SetCurrentCount(cutCount);
    // Closes the gap from the front: with 5 entries and rows 1 and 2 cut, 3 moves to 1 and 4 to 2,
    // and the count drops to 3.
    for (int32_t i = first; i + cutCount < count; ++i)
        edited_->Entry(int16_t(i)) = edited_->Entry(int16_t(i + cutCount));
    edited_->SetCurrentCount(int16_t(count - cutCount));

    const int32_t row = block.currentRow;
    const int32_t column = std::max<int32_t>(block.currentColumn, 0);
    // Keeps the current cell and the top row on the entries they stood on, by moving each up by
    // the number of cut rows above it. If rows 1 and 2 are cut, current row 4 loses both and
    // becomes 2, while row 1 loses none and stays 1.
    const int32_t cutBefore = std::clamp<int32_t>(row - first, 0, cutCount);
    const int32_t cutAboveTop = std::clamp<int32_t>(block.topRow - first, 0, cutCount);
    (void)ScrollToTopLeft(std::max<int32_t>(block.topRow - cutAboveTop, 0), block.leftColumn, false);
    (void)SetCurrentCell(std::max<int32_t>(row - cutBefore, 0), column, true);
    (void)SelectRange(0, -1, -1, -1, -1, false);
    RepaintFrom(0);
    PaintAll();
}

void ColumnTemplateGrid::Paste()
{
    const int32_t row = Selection().currentRow;
    const int16_t count = edited_->CurrentCount();
    if (!cut_ || row < 0 || row > count)
        return;
    const int16_t size = cut_->CurrentCount();
    if (count + size > edited_->Capacity()) {
        ShowError(ids::CannotInsert, Handle());
        return;
    }
    // Opens the gap from the end, before the cut entries are copied in: with 4 entries, 2 to paste
    // and row 1 current, 3 goes to 5, 2 to 4 and 1 to 3. If row equals count, nothing moves and
    // the cut is appended.
    for (int32_t i = count - 1; i >= row; --i)
        edited_->Entry(int16_t(i + size)) = edited_->Entry(int16_t(i));
    for (int16_t i = 0; i < size; ++i)
        edited_->Entry(int16_t(row + i)) = cut_->Entry(i);
    edited_->SetCurrentCount(int16_t(count + size));
    RepaintFrom(row);
    PaintAll();
}

// ---- The sources of the page -----------------------------------------------------------------

namespace {

// The sheets of the view the main frame shows, left to right.
std::vector<SheetGrid*> ShownSheets()
{
    std::vector<SheetGrid*> sheets;
    MainFrame* frame = MainFrame::Current();
    FrameView* view = frame ? frame->CurrentView() : nullptr;
    if (!view)
        return sheets;
    for (Window* pane : view->Panes())
        if (auto* sheet = dynamic_cast<SheetGrid*>(pane))
            sheets.push_back(sheet);
    return sheets;
}

}  // namespace

// Returns a source with a null set when the view has no columns for the page, so callers must test
// the set first. Only the distribution view looks at the page number, because it has two column
// sets; its resource sheet is the second in pane order, hence sheetIndex 1.
ColumnsPageSource ColumnsPageSourceFor(int16_t viewType, int16_t page)
{
    namespace views = view_types;
    ColumnsPageSource source;
    size_t sheetIndex = 0;
    if (viewType == views::DistributionSpreadsheet) {
        if (page == kTaskSpreadsheetPage)
            source = {GetDistTaskColumns(), ColumnRecordKind::Task, change_codes::kDistributionColumnsApplied, nullptr};
        else if (page == kResourceSpreadsheetPage) {
            source = {GetDistResourceColumns(), ColumnRecordKind::Assignment, change_codes::kDistributionColumnsApplied,
                      nullptr};
            sheetIndex = 1;
        }
    } else {
        switch (viewType) {
        case views::ResourceList:
            source = {GetResourceListColumns(), ColumnRecordKind::Resource, change_codes::kResourceListColumnsApplied,
                      nullptr};
            break;
        case views::TaskList:
            source = {GetTaskListColumns(), ColumnRecordKind::Task, change_codes::kTaskListColumnsApplied, nullptr};
            break;
        case views::ProjectList:
            source = {GetProjectListColumns(), ColumnRecordKind::Project, change_codes::kProjectListColumnsApplied,
                      nullptr};
            break;
        case views::NetworkDiagram:
            source = {GetNetworkSheetColumns(), ColumnRecordKind::Task, change_codes::kNetworkSheetColumnsApplied,
                      nullptr};
            break;
        case views::GanttChart:
            source = {GetGanttSheetColumns(), ColumnRecordKind::Task, change_codes::kGanttSheetColumnsApplied, nullptr};
            break;
        case views::OutlineTree:
            source = {GetTreeListColumnSet(), ColumnRecordKind::Task, change_codes::kTreeListColumnsApplied, nullptr};
            break;
        case views::PredecessorsTemplate:
            source = {GetPredecessorPaneColumns(), ColumnRecordKind::Link, change_codes::kPredecessorColumnsApplied,
                      nullptr};
            break;
        case views::AssignmentsTemplate:
            source = {GetAssignmentPaneColumns(), ColumnRecordKind::Assignment, change_codes::kAssignmentColumnsApplied,
                      nullptr};
            break;
        default:
            break;
        }
    }
    if (!source.set)
        return {};
    // The templates are not views of the main frame: their sheet is not the view's.
    if (viewType != views::PredecessorsTemplate && viewType != views::AssignmentsTemplate) {
        const std::vector<SheetGrid*> sheets = ShownSheets();
        // With fewer sheets shown than expected the sheet stays null; the page is still built, but
        // without a width limit and with the first row current.
        if (sheetIndex < sheets.size())
            source.sheet = sheets[sheetIndex];
    }
    return source;
}

// ---- ColumnsPage -----------------------------------------------------------------------------

ColumnsPage::ColumnsPage(PreferencesDialog& host, int16_t page, SheetGrid* viewSheet, ColumnSet& viewSet,
                         DataRecord& record, int16_t currentColumn, int16_t changeCode, bool openedByButton)
    : PreferencePage(host, ids::Dialog), page_(page), changeCode_(changeCode)
{
    const win::RECT anchor = ControlArea(Handle(), ids::EditBarPlace);
    (void)CreateEditBar(this, Point(anchor.left, anchor.top), uint16_t(kEditBarOkId), uint16_t(kEditBarCancelId),
                        ids::CellField, ids::FieldCharacters, true, ids::FieldList, bar_);
    grid_ = std::make_unique<ColumnTemplateGrid>(*this, openedByButton, viewSheet, viewSet, record, bar_.Parts(),
                                                 ControlArea(Handle(), ids::GridPlace));
    horizontal_ = std::make_unique<CheckBox>(this, ids::HorizontalGrid);
    vertical_ = std::make_unique<CheckBox>(this, ids::VerticalGrid);
    horizontal_->SetCheck(grid_->Edited().horizontalGrid ? 1 : 0);
    vertical_->SetCheck(grid_->Edited().verticalGrid ? 1 : 0);
    // Each column of the sheet is a row here, so the sheet's current column becomes the row to
    // start on. A value of -1, as when there is no sheet, is raised to row 0.
    const int32_t row = std::clamp<int32_t>(currentColumn, 0, grid_->Edited().CurrentCount());
    (void)grid_->ScrollToTopLeft(row, 0, false);
    (void)grid_->SetCurrentCell(row, 0, true);
    (void)grid_->SelectRange(1, row, row, 0, ids::TemplateColumns - 1, false);
    grid_->Show();
    Show();
}

// Released explicitly, because the grid was built with the parts of bar_ and with this page as its
// parent, and both still exist at this point.
ColumnsPage::~ColumnsPage() { grid_.reset(); }

std::unique_ptr<PreferencePage> ColumnsPage::Make(const PreferencePageContext& context)
{
    const ColumnsPageSource source = ColumnsPageSourceFor(context.viewType, context.page);
    DataRecord* record = source.set ? ColumnRecordPrototype(source.recordKind) : nullptr;
    if (!record)
        return nullptr;
    int16_t column = -1;
    if (source.sheet) {
        // Sheet columns are counted with the mark column included, so where one is shown, column 3
        // belongs to entry 2 of the set.
        column = int16_t(source.sheet->CurrentColumn());
        // The outline mark column is not one of the set's.
        if (auto* tasks = dynamic_cast<TaskSheet*>(source.sheet); tasks && tasks->HasMarkColumn())
            column = int16_t(column - 1);
    }
    return std::make_unique<ColumnsPage>(context.host, context.page, source.sheet, *source.set, *record, column,
                                         source.changeCode, context.openedByButton);
}

bool ColumnsPage::Commit(const ControlEvt& event)
{
    const auto id = uint16_t(event.GetControlID());
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return true;
    }
    const bool applying = id == win::IDOK || id == kApply || (id >= 2429 && id <= 2436) || (id >= 2440 && id <= 2442);
    if (!applying)
        return true;
    // The page's own button while its page is shown applies nothing.
    if ((id == kTaskSpreadsheetButton && page_ == kTaskSpreadsheetPage) ||
        (id == kResourceSpreadsheetButton && page_ == kResourceSpreadsheetPage))
        return true;
    // The set is updated before the broadcast, so that whoever reacts to the change code finds the
    // new columns in it. A change code of 0 sends nothing.
    grid_->Apply();
    if (id == win::IDOK)
        EndDlg(1);
    GetGeneralSettings().preferencesSaved = 0;
    if (changeCode_ != 0)
        BroadcastChange(this, changeCode_, -1);
    return true;
}

long ColumnsPage::ButtonClick(const ControlEvt& event)
{
    switch (uint16_t(event.GetControlID())) {
    case ids::HorizontalGrid:
        // Changes only the edited clone; like the cells, the grid lines reach the view's set when
        // the page is applied.
        grid_->Edited().horizontalGrid = horizontal_->isChecked() ? 1 : 0;
        return 0;
    case ids::VerticalGrid:
        grid_->Edited().verticalGrid = vertical_->isChecked() ? 1 : 0;
        return 0;
    case ids::Insert:
        grid_->Insert();
        grid_->SetFocus();
        return 0;
    case ids::Cut:
        grid_->Cut();
        grid_->SetFocus();
        return 0;
    case ids::Paste:
        grid_->Paste();
        grid_->SetFocus();
        return 0;
    default:
        return PreferencePage::ButtonClick(event);
    }
}

long ColumnsPage::EditChange(const ControlEvt& event)
{
    if (event.GetControlID() == int16_t(ids::CellField) && bar_.field)
        bar_.field->ForwardEvent(event);
    return 0;
}

long ColumnsPage::ListBoxSel(const ControlEvt& event)
{
    if (event.GetControlID() == int16_t(ids::FieldList) && bar_.popup)
        bar_.popup->Select();
    return 0;
}

long ColumnsPage::ListBoxClk(const ControlEvt& event) { return ListBoxSel(event); }

long ColumnsPage::MouseButtonDn(const MouseEvt&)
{
    // The page takes the focus, so that an open cell edit of the grid is committed.
    SetFocus();
    return 0;
}

void RegisterColumnsPages()
{
    // The three page numbers share one factory; Make receives the number in its context and
    // returns null when the view has no column set for it, as with page 1 in the distribution
    // view.
    for (int16_t page : {int16_t(1), kTaskSpreadsheetPage, kResourceSpreadsheetPage})
        RegisterPreferencePage(page, &ColumnsPage::Make);
}
