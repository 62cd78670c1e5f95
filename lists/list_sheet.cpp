/*
 * Answers the grid's questions about a list by turning a column number into a column entry and
 * field id, and a row number into a record, then asking the record or its field descriptor. A
 * derived sheet supplies the column set, the records and the prototype; a missing entry or record
 * gives an empty or zero answer. A paste runs between BeginPaste and EndPaste, which commits once
 * for all of it. On gaining the focus a sheet broadcasts its focus code, and the other sheets that
 * react to it drop their selection.
 */
#include "lists/list_sheet.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/window_wrappers.h"
#include "draw/settings_fonts.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "frame/services/menu_routing.h"
#include "grid/column_set.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/column_widths.h"
#include "model/data_record.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/edit_commit.h"
#include "model/field_list.h"
#include "model/project.h"
#include "model/project_list.h"

namespace {

FontEntry* SheetFont(bool header)
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    if (!fonts)
        return nullptr;
    return header ? fonts->SpreadsheetHeaderFont() : fonts->SpreadsheetDataFont();
}

// 3/2 of the height of an "M" in the font, at least one pixel.
int16_t LineHeight(ChildPane& pane, FontEntry* font)
{
    // Multiplying before dividing keeps the half: a height of 13 gives 39 / 2 = 19, where 3 / 2
    // taken first would leave 13.
    return int16_t(std::max<int32_t>(pane.TextSizeInFont(font, "M").Height() * 3 / 2, 1));
}

}  // namespace

// Null and empty text count as blank, because the loop ends before it tests a character. A line
// break does not.
bool IsBlankCellText(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t')
            return false;
    return true;
}

void ForEachWholeRow(const SelectionCopy& selection, const std::function<bool(int32_t row)>& visit)
{
    // The ranges are copied out first, so the walk does not depend on the selection while visit
    // runs.
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (int16_t i = 0; i < selection.rangeCount; ++i)
        if (const CopiedRange& range = selection.ranges[size_t(i)]; range.wholeRows)
            ranges.emplace_back(range.rowFrom, range.rowTo);
    std::sort(ranges.begin(), ranges.end());
    int32_t coveredTo = -1;
    // After sorting, each range starts no earlier than the row after the last one covered. Ranges
    // 2 to 5 and 4 to 8 visit 2 to 5, then 6 to 8. Since coveredTo starts at -1, negative rows are
    // skipped.
    for (const auto& [from, to] : ranges) {
        for (int32_t row = std::max(from, coveredTo + 1); row <= to; ++row)
            if (!visit(row))
                return;
        // The maximum matters for a range nested in an earlier one: after 2 to 9, the range 3 to 4
        // must not pull the mark back to 4.
        coveredTo = std::max(coveredTo, to);
    }
}

ListSheet::ListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, int16_t sheetKind,
                     DrawSurface* pageSurface, RememberedSheetPosition* remembered)
    : EditSheet(parent, ownerNode, editBar, true, true, pageSurface), remembered_(remembered)
{
    SetSheetKind(sheetKind);
    // On the focus stack, so that the focus comes back to the sheet after a menu command or a
    // dialog.
    if (!IsOffScreen())
        FocusStack::Push(this);
}

ListSheet::~ListSheet()
{
    if (!IsOffScreen()) {
        // The position is written while the sheet is being destroyed, so the remembered object has
        // to outlive it.
        if (remembered_) {
            remembered_->topRow = TopRow();
            remembered_->leftColumn = LeftColumn();
        }
        FocusStack::Remove(this);
    }
}

void ListSheet::Refuse() { Beep(500, 75); }

// The result is still null when there is no prototype either, so callers test it.
DataRecord* ListSheet::RecordForCell(int32_t row)
{
    DataRecord* record = RecordOfRow(row);
    return record ? record : Prototype();
}

const ColumnEntry* ListSheet::EntryOfColumn(int32_t column)
{
    if (IsLeadingColumn(column))
        return LeadingEntry(column);
    // Set entries are numbered from 0 after the leading columns: with one leading column, grid
    // column 3 is entry 2.
    column -= LeadingColumns();
    const ColumnSet* set = Columns();
    if (!set || column < 0 || column >= set->CurrentCount())
        return nullptr;
    return &set->Entry(int16_t(column));
}

// Returns -1 for a column without an entry. An entry's own id can be negative too, so callers test
// for a negative id and not for -1 alone.
int16_t ListSheet::ColumnFieldId(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->fieldId : int16_t(-1);
}

// ---- Geometry --------------------------------------------------------------------------------

int32_t ListSheet::ColumnCount()
{
    const ColumnSet* set = Columns();
    return (set ? set->CurrentCount() : 0) + LeadingColumns();
}

int16_t ListSheet::ColumnWidth(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    // A width of 150 is an inch and a half, which makes 144 pixels at 96 pixels per inch.
    return entry ? HundredthsToPixels(entry->width, int16_t(GetPixelsPerInch().X())) : int16_t(0);
}

bool ListSheet::SetColumnWidth(int32_t column, int16_t pixels)
{
    ColumnEntry* entry = nullptr;
    if (IsLeadingColumn(column)) {
        // The base class returns null here, so a leading column keeps its width unless the derived
        // sheet offers an entry to change.
        entry = LeadingEntryToResize(column);
    } else if (ColumnSet* set = Columns(); set) {
        const int32_t index = column - LeadingColumns();
        if (index >= 0 && index < set->CurrentCount())
            entry = &set->Entry(int16_t(index));
    }
    if (!entry)
        return false;
    entry->width = PixelsToHundredths(pixels, int16_t(GetPixelsPerInch().X()));
    // Only a change to the column set marks the preferences as unsaved; resizing a leading column
    // leaves the flag alone.
    if (!IsLeadingColumn(column))
        GetGeneralSettings().preferencesSaved = 0;
    return true;
}

FontEntry* ListSheet::ColumnTitle(int32_t column, std::string& text)
{
    // Cleared first, so a column without an entry or field gets an empty title and not the
    // caller's old text. The header font is returned either way.
    text.clear();
    const ColumnEntry* entry = EntryOfColumn(column);
    if (!entry || entry->fieldId < 0)
        return SheetFont(true);
    text = ColumnTitleText(*entry, Prototype());
    return SheetFont(true);
}

int16_t ListSheet::ColumnAlignment(int32_t, int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->alignment : int16_t(0);
}

bool ListSheet::IsColumnFixed(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry && entry->fixed;
}

bool ListSheet::ShowHorizontalGrid()
{
    const ColumnSet* set = Columns();
    return !set || set->horizontalGrid;
}

bool ListSheet::ShowVerticalGrid()
{
    const ColumnSet* set = Columns();
    return !set || set->verticalGrid;
}

FontEntry* ListSheet::CellFont(int32_t, int32_t) { return SheetFont(false); }

int16_t ListSheet::TitleRowHeight()
{
    // Measured on first use. A negative value means not yet measured, and LineHeight gives at
    // least 1, so a stored height is not mistaken for that.
    if (titleHeight_ < 0)
        titleHeight_ = LineHeight(*this, SheetFont(true));
    return titleHeight_;
}

int16_t ListSheet::RowHeight(int32_t)
{
    if (rowHeight_ < 0)
        rowHeight_ = LineHeight(*this, SheetFont(false));
    return rowHeight_;
}

// ---- Cells -----------------------------------------------------------------------------------

std::string ListSheet::CellText(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    // Uses RecordOfRow and not RecordForCell, so the entry row stays blank and does not show the
    // prototype's values.
    DataRecord* record = field >= 0 ? RecordOfRow(row) : nullptr;
    if (!record || !IsFieldOfKind(*record, field))
        return {};
    char text[kFieldTextBuffer] = {};
    record->FieldText(field, text, 0);
    return text;
}

// The limit comes from the prototype, so it is the same for each row, the entry row included.
int16_t ListSheet::TextLimit(int32_t, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    DataRecord* prototype = Prototype();
    if (IsLeadingColumn(column) || !prototype || field < 0 || !IsFieldOfKind(*prototype, field))
        return 0;
    return prototype->FieldTextWidth(field);
}

bool ListSheet::HasDropList(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    DataRecord* record = field >= 0 && !IsLeadingColumn(column) ? RecordForCell(row) : nullptr;
    // The field is checked against the record's kind before its descriptor is looked up.
    return record && IsFieldOfKind(*record, field) && record->DescriptorAt(field).choiceHandler != nullptr;
}

void ListSheet::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    // This test also guarantees that the record and field used below exist, so the result of
    // RecordForCell can be dereferenced.
    if (!HasDropList(row, column))
        return;
    ListBoxFieldChoices choices(list);
    FillChoiceList(*RecordForCell(row), ColumnFieldId(column), choices);
}

void ListSheet::CellDoubleClick(int32_t row, int32_t)
{
    // Row -1 is the title row.
    if (row == -1)
        OpenPreferences();
}

void ListSheet::CommitChange(int16_t code) { (void)FinishEdit({.sender = this, .code = code}); }

void ListSheet::OpenPreferences() { GetFrameServices().openViewPreferences(1); }

long ListSheet::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus())
        BroadcastChange(this, FocusCode(), -1);
    commandTarget_.FocusChanged(event.gainedFocus());
    return EditSheet::FocusChange(event);
}

// ---- Editable layer --------------------------------------------------------------------------

int32_t ListSheet::TrailingRows() { return IsOffScreen() ? 0 : 1; }

void ListSheet::BeginPaste(bool) { BeginPasteErrors(); }

void ListSheet::EndPaste(bool)
{
    // Error collection ends before the commit, so it covers the paste itself and not the update
    // that follows.
    EndPasteErrors();
    CommitChange(ChangeCode());
    RepaintAll();
}

// The return value says whether the command was one of the three, not whether it succeeded: a
// refused Paste returns true with done false. For another command done is left untouched.
bool ListSheet::RunClipboardCommand(int16_t commandId, const ClipboardGroups& groups, bool& done)
{
    const bool cut = commandId == int16_t(buttons::Cut);
    const bool copy = commandId == int16_t(buttons::Copy);
    if (!cut && !copy && commandId != int16_t(buttons::Paste))
        return false;
    // Tested before the undo group opens, so a refused command leaves no group behind.
    done = cut ? CanCut() : copy ? CanCopy() : CanPaste();
    if (!done) {
        Refuse();
        return true;
    }
    UndoGroupScope group(cut ? groups.cut : copy ? groups.copy : groups.paste, ChangeCode());
    if (cut) {
        Cut();
    } else if (copy) {
        Copy();
    } else {
        Paste();
        // Set after Paste has returned, so the paste itself runs with the earlier setting still in
        // place.
        SetLastCopyCommand(kLastCopyWasCopy);
    }
    return true;
}

bool ListSheet::ReactToFocusOrMarquee(const ChangeRecord& record)
{
    if (record.code >= 49 && record.code <= 67) {
        // The sheet's own broadcast comes back here too. It counts as handled, but the selection
        // stays.
        if (record.sender != this)
            (void)SelectRange(0, -1, -1, -1, -1, false);
        return true;
    }
    if (record.code != 103)
        return false;
    ClearCopyMarquee();
    (void)RefreshCells(CurrentRow(), CurrentColumn(), CurrentRow(), CurrentColumn(), false);
    return true;
}
