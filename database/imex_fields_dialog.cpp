/*
 * Lets the user edit the field list of one exchange table at a time, on a copy that the settings
 * keep as table 0. Typed cells arrive in CommitCell, which changes the item behind the row;
 * buttons arrive in ButtonClick, whose handlers insert, cut, paste, split or combine items or
 * choose the key. ShowTable and Confirm drop blank items and write the copy back, while Cancel
 * throws it away. Database mode first needs a connection and its type information, and then only
 * widths can be typed. The grid refers to the dialog and its settings, so the dialog must outlive
 * it.
 */
#include "database/imex_fields_dialog.h"

#include "core/focus_stack.h"
#include "core/res_message.h"
#include "database/connection_string.h"
#include "database/imex_record.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/odbc_forwarding.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/event.h"
#include "platform/classlib/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace ids = imex_fields_ids;
namespace columns = imex_field_columns;

namespace {

// The Win32 message box style with Yes and No buttons, and below it the value that stands for the
// answer Yes.
constexpr uint16_t kYesNo = 0x0004;
constexpr int16_t kYes = 6;
// The first word is the index selected at first; the dialog selects the settings' own.
constexpr uint16_t kSeparatorChoices[] = {0, ids::Comma, ids::Comma + 1, ids::Comma + 2, 0};

// Database-mode widths of the first three columns, and the 11 pixels the grid keeps free.
constexpr int16_t kFieldNamePixels = 100;
constexpr int16_t kColumnNamePixels = 124;
constexpr int16_t kColumnTypePixels = 126;
constexpr int16_t kSparePixels = 11;

// The id counts only together with the kind, since Extra items take their ids from imex_extra and
// not from the record's fields.
bool IsRemainStart(const ImexFieldItem& item)
{
    return item.kind == imex_kinds::Extra && item.fieldId == imex_extra::RemainStart;
}

// A width typed into the grid: a decimal number of the 16-bit range with only blanks around
// it; anything else is no width.
std::optional<int16_t> ParseWidth(const char* text)
{
    if (!text)
        return std::nullopt;
    while (*text == ' ' || *text == '\t')
        ++text;
    // The sign is skipped for this test only; strtol gets it back below. Without the test an empty
    // text would pass as 0, because strtol then reads nothing and stops at the terminator.
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    if (*digits < '0' || *digits > '9')
        return std::nullopt;
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    // " 120 " gives 120; "12a" stops at the letter and is refused; "40000" fits a long but is
    // above 32767 and is refused too.
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int16_t(value);
}

}  // namespace

// ---- ImexFieldGrid ---------------------------------------------------------------------------

ImexFieldGrid::ImexFieldGrid(ImexFieldsDialog& dialog, ImexSettings& settings, const EditBarParts& editBar,
                             const win::RECT& place)
    : DialogSheetGrid(dialog, &dialog, editBar, false, true, ids::Grid), dialog_(dialog), settings_(settings),
      database_(settings.IsDatabaseMode()), placeWidth_(int16_t(std::max<int32_t>(place.right - place.left, 1)))
{
    (void)win::MoveWindow(Handle(), place.left, place.top, placeWidth_,
                          int16_t(std::max<int32_t>(place.bottom - place.top, 1)), true);
    // Called from this constructor's body, when the members are set and virtual calls reach this
    // class's overrides; from the base constructor they would not.
    Initialize();
}

// Shutdown runs here, while this class's overrides and members still exist; in the base destructor
// they would be gone.
ImexFieldGrid::~ImexFieldGrid() { Shutdown(); }

// Gives null for the empty last row, a negative row or a table without a list. The pointer leads
// into the list itself, so it must not be kept across an insertion or a deletion.
ImexFieldItem* ImexFieldGrid::ItemAt(int32_t row)
{
    ImexTableSettings& working = dialog_.Working();
    if (!working.fields || row < 0 || std::size_t(row) >= working.fields->size())
        return nullptr;
    return &(*working.fields)[std::size_t(row)];
}

// Never below 1, so that row 0, which the dialog selects after each change of table, exists even
// when there are no items.
int32_t ImexFieldGrid::RowCount() { return std::max<int16_t>(settings_.WorkingItemCount(), 1); }

int32_t ImexFieldGrid::ColumnCount() { return database_ ? 4 : 1; }

int16_t ImexFieldGrid::ColumnWidth(int32_t column)
{
    const int16_t scrollBar = win::GetSystemMetrics(win::SM_CXVSCROLL);
    // The one column of text mode takes all that the scroll bar and the spare pixels leave: 500 -
    // 17 - 11 = 472 for a grid 500 wide with a 17-pixel scroll bar.
    if (!database_)
        return column == 0 ? int16_t(std::max(placeWidth_ - scrollBar - kSparePixels, 0)) : int16_t(0);
    switch (column) {
    case columns::FieldName:
        return kFieldNamePixels;
    case columns::ColumnName:
        return kColumnNamePixels;
    case columns::ColumnType:
        return kColumnTypePixels;
    // The fixed columns and the spare pixels take 361, so a grid 500 wide with a 17-pixel scroll
    // bar leaves 122 here. A grid too narrow for them gives 0, not a negative width.
    case columns::ColumnWidth:
        // The rest of the grid's width.
        return int16_t(std::max(placeWidth_ - scrollBar -
                                    (kFieldNamePixels + kColumnNamePixels + kColumnTypePixels + kSparePixels),
                                0));
    default:
        return 0;
    }
}

FontEntry* ImexFieldGrid::ColumnTitle(int32_t column, std::string& text)
{
    // The title texts have consecutive ids, so column 2 reads text 2453. In text mode only column
    // 0 passes the range test.
    text = column >= 0 && column < ColumnCount() ? LoadResText(uint16_t(ids::FirstColumnTitle + column)) : "";
    return nullptr;
}

std::string ImexFieldGrid::CellText(int32_t row, int32_t column)
{
    const ImexFieldItem* item = ItemAt(row);
    ImexRecord* tableTemplate = dialog_.Working().templateRecord;
    // The empty last row and rows inserted but not yet filled show no text in any column.
    if (!item || item->kind == imex_kinds::Blank || !tableTemplate)
        return {};
    switch (column) {
    case columns::FieldName:
        return tableTemplate->DisplayName(item->fieldId, item->kind);
    case columns::ColumnName:
        return item->columnName.value_or("");
    case columns::ColumnType: {
        // The type name comes from the ODBC session, so without one the cell stays empty.
        const OdbcSession* session = GetOdbcSession();
        if (!session)
            return {};
        return session->ClassTypeName(
            ValueClass(ImexValueClassOf(tableTemplate->FieldType(item->fieldId, item->kind), database_)));
    }
    case columns::ColumnWidth: {
        int16_t width = item->width;
        // For an ExtKey item the fieldId is an index for KeyFieldEntry, and the width shown is the
        // one of that entry, not the item's own; without an entry it shows 0.
        if (item->kind == imex_kinds::ExtKey) {
            const ImexKeyField* entry = KeyFieldEntry(item->fieldId);
            width = entry ? entry->width : int16_t(0);
        }
        return std::to_string(width);
    }
    default:
        return {};
    }
}

// Also guards the commit methods: a cell that is not read-only has both an item and a template
// record, which CommitFieldName and CommitWidth use without testing again.
bool ImexFieldGrid::IsCellReadOnly(int32_t row, int32_t column)
{
    const ImexFieldItem* item = ItemAt(row);
    ImexRecord* tableTemplate = dialog_.Working().templateRecord;
    if (!item || !tableTemplate)
        return true;
    // Only the width can be typed here, and only where the template flags the field's width as
    // chosen. ExtKey widths are refused because they come from the key field's entry.
    if (database_)
        return column != columns::ColumnWidth || item->kind == imex_kinds::ExtKey ||
               !(tableTemplate->ImexFlags(item->fieldId, item->kind) & imex_flags::WidthChosen);
    if (column != columns::FieldName)
        return true;
    // Keys cannot be renamed, and of the Extra items only Remain Start can. The empty last row was
    // refused above, so a new name needs an inserted row first.
    return !(item->kind == imex_kinds::Field || item->kind == imex_kinds::Skipped ||
             item->kind == imex_kinds::Blank || IsRemainStart(*item));
}

bool ImexFieldGrid::HasDropList(int32_t row, int32_t column)
{
    return !database_ && column == columns::FieldName && !IsCellReadOnly(row, column);
}

void ImexFieldGrid::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    // Tests again rather than relying on the caller, so a cell that cannot take a field name never
    // gets a list.
    if (!HasDropList(row, column))
        return;
    if (ImexRecord* tableTemplate = dialog_.Working().templateRecord)
        tableTemplate->FillFieldListBox(list);
}

bool ImexFieldGrid::CommitCell(const char* text, int32_t row, int32_t column)
{
    // A read-only cell counts as accepted with its text ignored, so its editor closes like the
    // others.
    if (IsCellReadOnly(row, column))
        return true;
    if (database_)
        CommitWidth(text, row);
    else
        CommitFieldName(text, row);
    return true;
}

void ImexFieldGrid::CommitFieldName(const char* text, int32_t row)
{
    ImexTableSettings& working = dialog_.Working();
    ImexRecord& tableTemplate = *working.templateRecord;
    // The lookup also sets the kind, since a name may belong to an Extra item and not to a record
    // field. Id and kind must therefore be compared and stored as a pair.
    uint16_t kind = imex_kinds::Field;
    const int16_t id = tableTemplate.FindFieldByShortName(text ? text : "", kind);
    if (id < 0) {
        ShowError(ids::InvalidFieldName, dialog_.Handle());
        return;
    }
    ImexFieldList& items = *working.fields;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The row itself is left out, so typing its present name again is no duplicate.
        if (int32_t(i) == row)
            continue;
        // A split duration column names its field too.
        const ImexFieldItem& other = items[i];
        // Only Field and Key ids carry modifier bits. With these cleared, the number column and
        // the unit column of a split duration both compare as the plain field; other kinds compare
        // with their ids untouched.
        const int16_t otherId = (other.kind == imex_kinds::Field || other.kind == imex_kinds::Key)
                                    ? int16_t(other.fieldId & ~kModifierBits)
                                    : other.fieldId;
        if (FieldItemsMatch(otherId, other.kind, id, kind)) {
            ShowError(ids::DuplicateFieldName, dialog_.Handle());
            return;
        }
    }
    ImexFieldItem& item = items[std::size_t(row)];
    // Must be read before the item is overwritten below, or the loss of Remain Start could no
    // longer be seen.
    const bool wasRemainStart = IsRemainStart(item);
    const bool isRemainStart = kind == imex_kinds::Extra && id == imex_extra::RemainStart;
    // The warning only informs: the new name is stored all the same. It matters only for the task
    // table while text distribution is selected.
    if (tableTemplate.TableCode() == imex_tables::Task && wasRemainStart && !isRemainStart &&
        settings_.TextDistributionSelected())
        ShowWarning(ids::RemainStartWarning, dialog_.Handle());
    item.fieldId = id;
    item.kind = kind;
    // Every column of a text list is as wide as a text column may be.
    item.width = kTextWidth;
    settings_.SetFieldsChanged();
    (void)RefreshCells(row, 0, row, -1, false);
}

void ImexFieldGrid::CommitWidth(const char* text, int32_t row)
{
    const std::optional<int16_t> width = ParseWidth(text);
    // A malformed, zero or negative width leaves the old one in place without a message; "0"
    // parses but is stopped here.
    if (!width || *width <= 0)
        return;
    ImexTableSettings& working = dialog_.Working();
    ImexFieldItem& item = (*working.fields)[std::size_t(row)];
    item.width = *width;
    // A key's new width has to reach the key table as well; changes to other items do not concern
    // that table.
    if (item.kind == imex_kinds::Key)
        SetKeyTableFromList(working);
    settings_.SetFieldsChanged();
    (void)RefreshCells(row, 0, row, -1, false);
}

// ---- ImexFieldsDialog ------------------------------------------------------------------------

ImexFieldsDialog::ImexFieldsDialog(::Window* parent, ImexSettings& settings)
    : StandardDialog(parent, ids::Dialog), settings_(settings), database_(settings.IsDatabaseMode()),
      selectThis_(this, ids::SelectThisTable), includeHeader_(this, ids::IncludeHeader),
      englishNames_(this, ids::EnglishNames), separatorBox_(this, ids::Separator, kSeparatorChoices)
{
    // The earlier pointer state is kept and put back on both ways out, so a caller that was
    // already busy stays busy.
    const bool wasBusy = SetBusyPointer(this, true);
    // The choice lives in separator_ until Confirm writes it to the settings, so Cancel has
    // nothing to restore.
    separator_ = settings_.GetSeparatorIndex();
    (void)separatorBox_.ChangeSelection(separator_);
    includeHeader_.SetCheck(settings_.GetHeaderFlag() ? 1 : 0);
    // Kept because UseEnglishNames writes the flag to the settings at once, and Cancel must be
    // able to put the old value back.
    englishAtOpening_ = settings_.GetEnglishNamesFlag();
    englishNames_.SetCheck(englishAtOpening_ ? 1 : 0);

    // Nothing has been cut yet; CutRows enables Paste.
    EnablePaste(false);
    FocusStack::Push(this);

    // The lists are refreshed first because the key table is then derived from them.
    settings_.RefreshTaskAndResourceLists();
    settings_.SetKeyTableFromFieldLists();
    EnableHelp(true);

    // Has to come before MakeGrid, which reads the grid's place after database mode has widened
    // it.
    if (database_)
        PrepareDatabaseMode();
    else
        ShowControl(ids::EnglishNames, false);

    const win::RECT anchor = ControlArea(Handle(), ids::EditBarPlace);
    (void)CreateEditBar(this, Point(int16_t(anchor.left), int16_t(anchor.top)), uint16_t(kEditBarOkId),
                        uint16_t(kEditBarCancelId), ids::CellField, ids::FieldCharacters, true, ids::FieldList, bar_);

    // The table is shown before the grid is made, so that the grid finds a filled working copy.
    // Nothing is being edited yet, hence no commit.
    if (canWork_) {
        settings_.ClearFieldsChanged();
        ShowTable(imex_tables::Project, ids::FirstTableName, false);
        MakeGrid();
        SetBusyPointer(this, wasBusy);
    } else {
        SetBusyPointer(this, wasBusy);
        EndDlg(0);
    }
}

ImexFieldsDialog::~ImexFieldsDialog()
{
    FocusStack::Remove(this);
    // The grid holds references to this dialog, so it goes while the dialog is still whole.
    grid_.reset();
    cut_.reset();
    // connected_ is set only after a successful connect, so a failed attempt is not followed by a
    // disconnect.
    if (database_ && connected_)
        (void)DbDisconnect(true);
}

void ImexFieldsDialog::PrepareDatabaseMode()
{
    for (const uint16_t id : {ids::Insert, ids::Cut, ids::Paste, ids::SplitScale, ids::CombineScale,
                              ids::SelectAllTables, ids::UnselectAllTables, ids::SelectThisTable,
                              ids::SeparatorLabel, ids::Separator, ids::IncludeHeader})
        ShowControl(id, false);
    // The four columns take a wider grid; Set Key moves beside the place of Select All Tables.
    const win::RECT place = ControlArea(Handle(), ids::GridPlace);
    // A place 400 pixels wide becomes 500. The control itself is resized, so that MakeGrid later
    // reads the new width from it.
    const int32_t width = place.right - place.left;
    (void)win::MoveWindow(ControlHandle(ids::GridPlace), place.left, place.top, int16_t(width + width / 4),
                          int16_t(place.bottom - place.top), false);
    // This button was hidden above but keeps its position, which now serves for Set Key.
    const win::RECT selectAll = ControlArea(Handle(), ids::SelectAllTables);
    const win::RECT setKey = ControlArea(Handle(), ids::SetKey);
    (void)win::MoveWindow(ControlHandle(ids::SetKey), int16_t(selectAll.left + 30), selectAll.top,
                          int16_t(setKey.right - setKey.left), int16_t(setKey.bottom - setKey.top), true);

    OpenOdbcSession();
    if (!ConnectWithSettings(settings_.Connection(1), Handle(), settings_.LoginId(), DialogLoginPrompt())) {
        canWork_ = false;
        return;
    }
    connected_ = true;
    // When the type information fails to load, connected_ stays true: the constructor ends the
    // dialog with 0 and the destructor still closes the connection.
    if (DbLoadTypeInfo())
        settings_.NameAllDatabaseItems();
    else
        canWork_ = false;
}

// Needs the edit bar, whose parts the grid takes over, and a working table, whose items it shows.
void ImexFieldsDialog::MakeGrid()
{
    grid_ = std::make_unique<ImexFieldGrid>(*this, settings_, bar_.Parts(), ControlArea(Handle(), ids::GridPlace));
    // In the Tab order the grid stands where the bar's field was made.
    (void)win::SetWindowPos(grid_->Handle(), bar_.field->FieldWindow(), 0, 0, 0, 0,
                            win::SWP_NOMOVE | win::SWP_NOSIZE);
    SelectionCopy first;
    first.currentRow = 0;
    first.currentColumn = 0;
    (void)grid_->SetSelection(&first, false);
    grid_->Show();
    FocusGrid();
}

// Entry 0 is the working copy; the tables themselves have the codes from imex_tables::First to
// Last.
ImexTableSettings& ImexFieldsDialog::Working() const { return *settings_.TableSettings(0); }

void ImexFieldsDialog::ShowControl(uint16_t id, bool shown)
{
    (void)win::ShowWindow(ControlHandle(id), shown ? win::SW_SHOW : win::SW_HIDE);
}

void ImexFieldsDialog::EnablePaste(bool enabled) { (void)win::EnableWindow(ControlHandle(ids::Paste), enabled); }

void ImexFieldsDialog::FocusGrid()
{
    // ShowTable calls this once before the grid exists, so a missing grid is no error.
    if (grid_)
        grid_->SetFocus();
}

void ImexFieldsDialog::RefreshGrid()
{
    if (grid_)
        (void)grid_->RefreshCells(0, 0, -1, -1, false);
}

void ImexFieldsDialog::SelectWholeRows(int16_t first, int16_t last)
{
    if (!grid_)
        return;
    // The current cell at the block's top, so that the block is the one selected range.
    (void)grid_->SetCurrentCell(first, 0, true);
    (void)grid_->SelectRange(1, first, last, 0, grid_->ColumnCount() - 1, false);
}

void ImexFieldsDialog::ShowTable(int16_t table, uint16_t nameId, bool commit)
{
    bool wasBusy = false;
    if (commit) {
        // Blank items are dropped first so that they never reach the stored table. table_ must
        // still name the table being left; it changes only further down.
        wasBusy = SetBusyPointer(this, true);
        (void)RemoveBlankFieldItems(Working().fields);
        settings_.CommitTableEdit(table_);
        settings_.NameAllDatabaseItems();
    }
    settings_.BeginTableEdit(table);
    // From here on Cancel asks its question only if something changes after this turn.
    settings_.ClearFieldsChanged();
    const std::string label = LoadResText(nameId) + LoadResText(ids::TableSuffix);
    (void)win::SetWindowText(ControlHandle(ids::TableLabel), label.c_str());
    selectThis_.SetCheck(Working().selected ? 1 : 0);
    table_ = table;
    // On the first call, from the constructor, there is no grid yet, and MakeGrid sets the
    // selection itself.
    if (grid_) {
        RefreshGrid();
        SelectionCopy first;
        first.currentRow = 0;
        first.currentColumn = 0;
        (void)grid_->SetSelection(&first, true);
    }
    // Rows cut earlier carry the field ids of the table just left, so Paste waits for a new cut.
    EnablePaste(false);
    FocusGrid();
    if (commit)
        SetBusyPointer(this, wasBusy);
}

bool ImexFieldsDialog::GetSelectedRows(int16_t& first, int16_t& last) const
{
    if (!grid_)
        return false;
    const std::unique_ptr<SelectionCopy> selection = grid_->GetSelection();
    // Several separate ranges count as no selection, because the commands work on one block of
    // rows. On false, first and last stay as the caller set them.
    if (!selection || selection->rangeCount != 1 || !selection->ranges)
        return false;
    const CopiedRange& range = selection->ranges[0];
    if (range.rowFrom < 0)
        return false;
    // A range may run upwards: from row 5 to row 2 it gives first 2 and last 5.
    first = int16_t(std::min(range.rowFrom, range.rowTo));
    last = int16_t(std::max(range.rowFrom, range.rowTo));
    return true;
}

void ImexFieldsDialog::WarnWithoutRemainStart()
{
    if (!settings_.HasRemainStartColumn(table_))
        ShowWarning(ids::RemainStartWarning, Handle());
}

// OK, Cancel and Help return at once, since the dialog may have ended or help may be on show. The
// other buttons handled here fall through to FocusGrid, so the user can type on in the grid.
long ImexFieldsDialog::ButtonClick(const ControlEvt& event)
{
    const auto id = uint16_t(event.GetControlID());
    switch (id) {
    case win::IDOK:
        Confirm();
        return 0;
    case win::IDCANCEL:
        Cancel();
        return 0;
    case ids::HelpButton:
        return HelpRequest(event);
    case ids::Insert:
        InsertRow();
        break;
    case ids::Cut:
        CutRows();
        break;
    case ids::Paste:
        PasteRows();
        break;
    case ids::SetKey:
        MakeKey();
        break;
    case ids::SplitScale:
        ChangeScale(true);
        break;
    case ids::CombineScale:
        ChangeScale(false);
        break;
    case ids::SelectAllTables:
        SelectAllTables(true);
        WarnWithoutRemainStart();
        break;
    case ids::UnselectAllTables:
        SelectAllTables(false);
        break;
    case ids::SelectThisTable:
        SelectThisTable();
        break;
    // The box is read only in Confirm; here the click is merely recorded, so that Cancel asks.
    case ids::IncludeHeader:
        settings_.SetFieldsChanged();
        break;
    case ids::EnglishNames:
        UseEnglishNames();
        break;
    default:
        // Button, table and name numbers run in step: button 6270 has offset 2 and so opens table
        // 4 with name text 2488.
        if (id >= ids::ProjectButton && id <= ids::CalendarButton) {
            const auto offset = int16_t(id - ids::ProjectButton);
            ShowTable(int16_t(imex_tables::Project + offset), uint16_t(ids::FirstTableName + offset), true);
            break;
        }
        return StandardDialog::ButtonClick(event);
    }
    FocusGrid();
    return 0;
}

void ImexFieldsDialog::Confirm()
{
    (void)RemoveBlankFieldItems(Working().fields);
    // Comes after the removal of blanks, which would otherwise be stored as items. Only the table
    // on show needs it, as ShowTable committed the others when they were left.
    settings_.CommitTableEdit(table_);
    settings_.SetSeparatorIndex(separator_);
    settings_.SetHeaderFlag(includeHeader_.isChecked() ? 1 : 0);
    GetGeneralSettings().preferencesSaved = 0;
    EndDlg(1);
}

void ImexFieldsDialog::Cancel()
{
    // Any answer but Yes keeps the dialog open with the working copy untouched.
    if (settings_.FieldsChanged() && AskQuestion(ids::QuitWithChanges, kYesNo, Handle()) != kYes) {
        FocusGrid();
        return;
    }
    settings_.DiscardTableEdit();
    settings_.SetEnglishNamesFlag(englishAtOpening_);
    // The committed tables' column names follow the flag as it is again.
    settings_.NameAllDatabaseItems();
    // The dialog ends with 0 when it cannot work, 1 after OK and 2 here.
    EndDlg(2);
}

void ImexFieldsDialog::InsertRow()
{
    int16_t first = 0;
    int16_t last = 0;
    if (!GetSelectedRows(first, last))
        return;
    (void)InsertBlankFieldItems(Working().fields, first, 1, database_);
    // No change is recorded for a blank row: it is dropped before a commit unless it gets a name,
    // and CommitFieldName records that.
    RefreshGrid();
}

void ImexFieldsDialog::CutRows()
{
    int16_t first = 0;
    int16_t last = 0;
    if (!GetSelectedRows(first, last))
        return;
    std::optional<ImexFieldList>& items = Working().fields;
    const auto count = int16_t(items ? items->size() : 0);
    // The empty last row holds nothing to cut.
    if (first >= count)
        return;
    // The selection may reach into the empty last row: with 5 items, rows 3 to 5 become 3 to 4.
    last = std::min<int16_t>(last, int16_t(count - 1));
    bool warn = false;
    // Counted before anything is removed, so a block with even one required item is refused whole.
    // The Remain Start warning alone does not stop the cut.
    const int16_t required = CountRequiredItems(items, first, last, settings_.TextDistributionSelected(), &warn);
    if (warn)
        ShowWarning(ids::RemainStartWarning, Handle());
    if (required != 0) {
        ShowError(ids::CannotCutRequired, Handle());
        return;
    }
    // A no-scale column goes together with its scale column right behind it.
    const ImexFieldItem& end = (*items)[std::size_t(last)];
    if ((end.kind == imex_kinds::Field || end.kind == imex_kinds::Key) && (end.fieldId & kNoScaleBit) &&
        last + 1 < count) {
        const ImexFieldItem& next = (*items)[std::size_t(last + 1)];
        // The partner is the same field with only the scale bit set and of the same kind. Taking
        // it along keeps a unit column from staying behind without its number.
        if (next.kind == end.kind && next.fieldId == int16_t((end.fieldId & ~kModifierBits) | kScaleBit))
            ++last;
    }
    // Copied before the deletion, which also ends the validity of the references into the list. An
    // earlier cut is replaced.
    cut_ = ImexFieldList(items->begin() + first, items->begin() + last + 1);
    EnablePaste(true);
    DeleteFieldItems(items, first, int16_t(last - first + 1));
    RefreshGrid();
    SelectWholeRows(first, first);
    settings_.SetFieldsChanged();
}

void ImexFieldsDialog::PasteRows()
{
    int16_t first = 0;
    int16_t last = 0;
    if (!GetSelectedRows(first, last) || !cut_ || cut_->empty())
        return;
    const auto count = int16_t(cut_->size());
    const int16_t at = InsertBlankFieldItems(Working().fields, first, count, false);
    // When no room could be made, the cut rows are kept for another try.
    if (at < 0)
        return;
    // The blank rows just inserted are overwritten one for one. The iterator is taken after the
    // insertion, which may have moved the list in memory.
    std::move(cut_->begin(), cut_->end(), Working().fields->begin() + at);
    // A cut can be pasted only once; a second paste would put the same fields into the list twice.
    cut_.reset();
    EnablePaste(false);
    RefreshGrid();
    SelectWholeRows(at, int16_t(at + count - 1));
    settings_.SetFieldsChanged();
}

void ImexFieldsDialog::MakeKey()
{
    int16_t first = 0;
    int16_t last = 0;
    // Only a single row can become the key.
    if (!GetSelectedRows(first, last) || first != last)
        return;
    ImexTableSettings& working = Working();
    if (!working.fields || std::size_t(first) >= working.fields->size() || !working.templateRecord)
        return;
    ImexFieldItem& item = (*working.fields)[std::size_t(first)];
    if (item.kind == imex_kinds::Key || item.kind == imex_kinds::Blank)
        return;
    if (!(working.templateRecord->ImexFlags(item.fieldId, item.kind) & imex_flags::KeyCapable)) {
        ShowError(ids::CannotMakeKey, Handle());
        return;
    }
    const auto oldKey = std::find_if(working.fields->begin(), working.fields->end(),
                                     [](const ImexFieldItem& other) { return other.kind == imex_kinds::Key; });
    // The old key becomes an ordinary field first, so that the list does not end up with two keys.
    if (oldKey != working.fields->end())
        oldKey->kind = imex_kinds::Field;
    item.kind = imex_kinds::Key;
    // This reorders the list, so item may no longer refer to the new key afterwards; the returned
    // row tells where the key went.
    const int16_t keyRow = MoveKeysToFront(working);
    SetKeyTableFromList(working);
    NameDatabaseItems(working, database_);
    RefreshGrid();
    if (grid_ && keyRow >= 0)
        (void)grid_->SetCurrentCell(keyRow, 0, true);
    settings_.SetFieldsChanged();
}

void ImexFieldsDialog::ChangeScale(bool split)
{
    int16_t first = 0;
    int16_t last = 0;
    if (!GetSelectedRows(first, last))
        return;
    const int16_t result = split ? SplitScale(Working(), first, last, database_)
                                 : CombineScale(Working(), first, last, database_);
    // Zero means that nothing was split or combined, so no change is recorded.
    if (result == 0)
        return;
    RefreshGrid();
    SelectWholeRows(first, last);
    settings_.SetFieldsChanged();
}

void ImexFieldsDialog::SelectAllTables(bool selected)
{
    // The working copy is set along with the stored tables; otherwise its old mark would come back
    // with the next commit.
    Working().selected = selected ? 1 : 0;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        if (ImexTableSettings* table = settings_.TableSettings(code))
            table->selected = selected ? 1 : 0;
    selectThis_.SetCheck(selected ? 1 : 0);
}

void ImexFieldsDialog::SelectThisTable()
{
    Working().selected = selectThis_.isChecked() ? 1 : 0;
    if (table_ == imex_tables::Distribution)
        WarnWithoutRemainStart();
    settings_.SetFieldsChanged();
}

void ImexFieldsDialog::UseEnglishNames()
{
    settings_.SetFieldsChanged();
    // The flag goes to the settings before the naming, which is not handed it as an argument. Only
    // the list on show is renamed here; a later ShowTable with commit renames all tables.
    settings_.SetEnglishNamesFlag(englishNames_.isChecked() ? 1 : 0);
    NameDatabaseItems(Working(), database_);
    RefreshGrid();
}

long ImexFieldsDialog::ListBoxSel(const ControlEvt& event)
{
    const auto id = uint16_t(event.GetControlID());
    if (id == ids::FieldList && bar_.popup) {
        bar_.popup->Select();
    } else if (id == ids::Separator) {
        const int16_t chosen = separatorBox_.GetSelection();
        // A negative index means no selection, and the last valid choice stays.
        if (chosen >= 0)
            separator_ = chosen;
        settings_.SetFieldsChanged();
        FocusGrid();
    }
    return 0;
}

long ImexFieldsDialog::ListBoxClk(const ControlEvt& event)
{
    // A click is passed on like a change of selection, so clicking the entry already selected also
    // reaches the popup.
    if (uint16_t(event.GetControlID()) == ids::FieldList && bar_.popup)
        bar_.popup->Select();
    return 0;
}

long ImexFieldsDialog::EditChange(const ControlEvt& event)
{
    if (uint16_t(event.GetControlID()) == ids::CellField && bar_.field)
        bar_.field->ForwardEvent(event);
    return 0;
}

long ImexFieldsDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(database_ ? ids::DatabaseHelpTopic : ids::TextHelpTopic);
    return 0;
}
