// ListSheet: the editable sheet the list views and the Assignments pane share. Each row is one
// record (a project, a resource, an assignment) and each column one entry of the view's
// default column set; the record kind's prototype answers for the empty entry row at the end.
// The base answers the grid's geometry and text hooks from the column set: widths stored in
// hundredths of an inch and drawn at the resolution of the sheet's surface, titles from the
// entry or the field's short name, the spreadsheet fonts, 3/2 of an "M" for the row heights,
// drop lists from the field's choice handler, Preferences on a title double-click, and paste
// errors collected while a paste runs. A sheet may put columns of its own before the set's
// (the Resource List's outline column).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "grid/command_target_hold.h"
#include "grid/edit_sheet.h"
#include "grid/task_list_sheet.h"

struct ColumnEntry;
class ColumnSet;
class DataRecord;

class ListSheet : public EditSheet {
public:
    // A sheet on the screen joins the focus stack and leaves its scroll position in remembered
    // (when given) for the next sheet of its kind; one on a page does neither.
    ListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, int16_t sheetKind,
              DrawSurface* pageSurface, RememberedSheetPosition* remembered);
    ~ListSheet() override;

    // ---- What each list answers ----
    virtual ColumnSet* Columns() const = 0;
    // The record kind's template prototype; null before start-up made it.
    virtual DataRecord* Prototype() const = 0;
    // The row's record, null on the entry row and beyond.
    virtual DataRecord* RecordOfRow(int32_t row) = 0;
    // The change code broadcast after a paste, and on gaining the focus.
    virtual int16_t ChangeCode() const = 0;
    virtual int16_t FocusCode() const = 0;
    // The record whose drop lists and read-only tests a cell of the row uses.
    virtual DataRecord* RecordForCell(int32_t row);
    // The columns a sheet puts before the column set's, and the entry of such a column.
    virtual int32_t LeadingColumns() { return 0; }
    virtual const ColumnEntry* LeadingEntry(int32_t) { return nullptr; }
    virtual ColumnEntry* LeadingEntryToResize(int32_t) { return nullptr; }

    // The column set's entry of a grid column (a leading column's own); null outside.
    const ColumnEntry* EntryOfColumn(int32_t column);
    bool IsLeadingColumn(int32_t column) { return column >= 0 && column < LeadingColumns(); }

    // ---- Grid hooks ----
    int32_t ColumnCount() override;
    int16_t ColumnWidth(int32_t column) override;
    bool SetColumnWidth(int32_t column, int16_t pixels) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool IsColumnFixed(int32_t column) override;
    bool ShowHorizontalGrid() override;
    bool ShowVerticalGrid() override;
    FontEntry* CellFont(int32_t row, int32_t column) override;
    int16_t TitleRowHeight() override;
    int16_t RowHeight(int32_t row) override;
    std::string CellText(int32_t row, int32_t column) override;
    int16_t TextLimit(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    void CellDoubleClick(int32_t row, int32_t column) override;
    // The focus frame and the copy marquee stay drawn when the sheet loses the focus.
    void Deactivate() override {}
    long FocusChange(const FocusChangeEvt& event) override;

    // ---- Editable layer ----
    int16_t ColumnFieldId(int32_t column) override;
    // The entry row, which a paste into whole columns leaves out; none on a page.
    int32_t TrailingRows() override;
    void BeginPaste(bool rows) override;
    void EndPaste(bool rows) override;

    void RepaintAll() { (void)RefreshCells(-1, -1, -1, -1, false); }
    void RepaintRow(int32_t row) { (void)RefreshCells(row, -1, row, -1, false); }
    // The standard refusal of a command that cannot be done.
    static void Refuse();

protected:
    struct ClipboardGroups {
        uint16_t cut = 0;
        uint16_t copy = 0;
        uint16_t paste = 0;
    };
    // Cut, Copy and Paste, each in the list's undo group of its name, refused with a beep when
    // the selection does not allow it. False for another command; done tells whether it ran.
    bool RunClipboardCommand(int16_t commandId, const ClipboardGroups& groups, bool& done);
    // The reactions every list shares: another pane's focus code (49 to 67) leaves no cell
    // selected, and 103 forgets the copy marquee. True when the code was one of them.
    bool ReactToFocusOrMarquee(const ChangeRecord& record);
    // The Preferences of the sheet's view on its first page.
    virtual void OpenPreferences();
    // Ends the sheet's own edit (model/edit_commit.h): the schedule brought up to date, then
    // the code broadcast once from the sheet.
    void CommitChange(int16_t code);
    // Forgets the measured row heights (after a font change).
    void ForgetHeights() { titleHeight_ = rowHeight_ = -1; }

private:
    RememberedSheetPosition* remembered_ = nullptr;
    int16_t titleHeight_ = -1;
    int16_t rowHeight_ = -1;
    CommandTargetHold commandTarget_{*this};
};

// Whether a change code is one of a reaction's codes.
inline bool IsOneOf(int16_t code, std::initializer_list<int16_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Visits each row of the selection's whole-row ranges once, top to bottom, until visit answers
// false.
void ForEachWholeRow(const SelectionCopy& selection, const std::function<bool(int32_t row)>& visit);

// Whether a text holds nothing but blanks and tabs.
bool IsBlankCellText(const char* text);
