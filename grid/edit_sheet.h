// EditSheet: the editable layer between the grid control and every spreadsheet view and sheet
// pane. It maps the Edit menu to the sheet's commands, copies a cell range to the clipboard as
// text (cells separated by TAB, rows ended by CR LF, hidden columns left out), pastes such text
// back cell by cell, tiling it over the target, marks the copied range with the grid's copy
// marquee, and guards the clipboard against edits of the cells it was copied from. The editing
// operations themselves (cut, copy, paste, clear, delete, insert, moving and copying rows) are
// virtual, with do-nothing defaults each sheet fills in for its own records.
//
// A copied block is a pending cut only while the main frame still owns the clipboard with the
// text this sheet put there: a marquee whose copy was replaced (by another program, or by a
// copy in another sheet) is dropped, and the clipboard's text is pasted without clearing the
// source. A cut block is cleared only once the paste has passed its shape and size checks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "grid/sheet_grid.h"

class ClipboardManager;

// The sheet kinds the clipboard remembers.
namespace sheet_kinds {
inline constexpr int16_t TaskList = 1;
inline constexpr int16_t GanttTaskSheet = 2;
inline constexpr int16_t OutlineTreeTaskSheet = 3;
inline constexpr int16_t NetworkTaskSheet = 4;
inline constexpr int16_t ResourceList = 5;
inline constexpr int16_t ProjectList = 6;
inline constexpr int16_t DistributionResourcePane = 7;
inline constexpr int16_t DistributionTaskPane = 8;
inline constexpr int16_t AssignmentsPane = 9;
inline constexpr int16_t PredecessorsPane = 10;
}  // namespace sheet_kinds

// The command of Edit Clear; the other Edit commands are the tool bar's buttons (Cut 482, Copy
// 486, Paste 490, Insert Before 494, Insert After 498, Delete 502).
inline constexpr uint16_t kClearCommandId = 666;

// The last Copy or Cut of a sheet: the menu item it came from.
inline constexpr int16_t kLastCopyNone = 0;
inline constexpr int16_t kLastCopyWasCut = 229;
inline constexpr int16_t kLastCopyWasCopy = 230;

class EditSheet : public SheetGrid {
public:
    EditSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, bool horizontalBar,
              bool verticalBar, DrawSurface* pageSurface = nullptr);
    ~EditSheet() override;

    int16_t LastCopyCommand() const { return lastCopyCommand_; }
    void SetLastCopyCommand(int16_t command) { lastCopyCommand_ = command; }
    int16_t SheetKind() const { return sheetKind_; }
    bool IsPasting() const { return pasting_ != 0; }

    // ---- Operations, in slot order after the grid's (the Edit menu's two under names of
    // their own: the window already has MenuInit and MenuCommand events) ----
    virtual void EditMenuInit(win::HMENU bar);
    virtual bool EditMenuCommand(const MenuCommandEvt& event);
    virtual void MoveRows(const CopiedRange& range);
    virtual void CopyRows(const CopiedRange& range);
    virtual void Paste();
    virtual void Copy();
    virtual void BeginPaste(bool rows);
    virtual void EndPaste(bool rows);
    virtual void PasteText();
    virtual void Cut();
    // The selection copy's ranges, or the current selection's when none is given.
    virtual void Clear(const SelectionCopy* selection);
    virtual void ClearCell(int32_t row, int32_t column);
    virtual void Delete();
    virtual void InsertBefore();
    virtual void InsertAfter();
    virtual void SetSheetKind(int16_t kind);
    virtual bool ClipboardFromSameKind();
    virtual int32_t TrailingRows();
    virtual int32_t TrailingColumns();
    virtual bool CanCopy();
    virtual bool CanCut();
    virtual bool CanPaste();
    virtual bool CanDelete();
    virtual int16_t ColumnFieldId(int32_t column);

    // The clipboard guard; every derived sheet calls it first from its own CommitCell.
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;

    // Repaints the columns on screen whose field id (>= 0) the predicate accepts.
    void RefreshColumnsWhere(const std::function<bool(int16_t fieldId)>& predicate);
    // Before rows go away: the clipboard is emptied when it holds a copy of rows among them.
    void ForgetCopiedRegionIfSelected();
    // Cuts whole-column ranges to the data rows and whole-row ranges to the pasteable columns;
    // false when nothing is left.
    bool ClampRange(CopiedRange& range);
    // The body of Copy and Cut: false when nothing was copied.
    [[nodiscard]] bool CopyToClipboard();

    // MenuTarget.
    void AdjustMenus(win::HMENU bar) override { EditMenuInit(bar); }
    bool TakeMenuCommand(const MenuCommandEvt& event) override { return EditMenuCommand(event); }

protected:
    ClipboardManager* Clipboard() const { return clipboard_; }

private:
    // Reads the clipboard, checks the target and tiles the text over it; clearFirst, when given,
    // is cleared once the checks have passed. False when nothing was pasted.
    [[nodiscard]] bool PasteClipboardText(const CopiedRange* clearFirst);
    [[nodiscard]] bool AppendRows(const CopiedRange& range);

    ClipboardManager* clipboard_ = nullptr;
    int16_t lastCopyCommand_ = kLastCopyNone;
    int16_t sheetKind_ = 0;
    uint8_t pasting_ = 0;
};
