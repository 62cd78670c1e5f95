/*
 * Carries out the layout editor's commands on whatever the model has selected, trying a cell, a
 * row and a block in an order that varies by command. A command checks whether the edit is
 * permitted and reports a refusal before it touches the tree. It then changes the tree directly or
 * through the clipboard, moves the selection where the old one would be lost, has the model
 * measure or lay out again, and marks the setup file changed. Items about to leave the tree are
 * deselected first, with their successor looked up while they are still linked.
 */
#include "report/report_edit_commands.h"

#include <array>
#include <memory>

#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_clipboard.h"
#include "report/report_context.h"
#include "report/report_editor_model.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"

namespace {

// The four border properties in the order the border button clears them.
constexpr std::array<int16_t, 4> kBorderProperties = {ReportProperty::LeftBorder, ReportProperty::RightBorder,
                                                      ReportProperty::TopBorder, ReportProperty::BottomBorder};

// What a new cell takes over from the cell it is inserted beside.
struct CellLook {
    int16_t role = kDescriptionRole;
    int32_t deviceWidth = 0;
    FontEntry* font = nullptr;
    uint8_t underline = 0;
    std::array<uint8_t, 4> borders = {0, 0, 0, 0};
    int16_t justification = kJustifyLeft;

    static CellLook Of(const ReportCell& cell)
    {
        // The values are matched to the members by position, so this list must follow their
        // declaration order. The borders go left, right, top, bottom, and GiveTo reads them back
        // by the same indices 0 to 3.
        return CellLook{cell.ColumnRole(),
                        cell.DeviceWidth(),
                        cell.Font(),
                        cell.Underline(),
                        {cell.LeftBorder(), cell.RightBorder(), cell.TopBorder(), cell.BottomBorder()},
                        cell.Justification()};
    }
    void GiveTo(ReportCell& cell) const
    {
        cell.SetColumnRole(role);
        cell.SetDeviceWidth(deviceWidth);
        cell.SetFont(font);
        cell.SetUnderline(underline);
        cell.SetLeftBorder(borders[0]);
        cell.SetRightBorder(borders[1]);
        cell.SetTopBorder(borders[2]);
        cell.SetBottomBorder(borders[3]);
        cell.SetJustification(justification);
    }
};

// What a new row takes over from the row (or the last row of the block) it is inserted beside.
struct RowLook {
    int32_t height = 0;
    bool withCell = false;
    FontEntry* font = nullptr;
    int32_t cellWidth = 0;
    uint8_t underline = 0;
    int16_t associationKind = kOrdinaryRow;
    uint32_t associationMask = 0;

    static RowLook Of(const ReportLine& row)
    {
        RowLook look;
        look.height = row.GetHeight();
        look.associationKind = row.AssociationKind();
        look.associationMask = row.AssociationMask();
        // A row without a real cell leaves withCell false, and GiveTo then passes on just the
        // height and the association instead of overwriting the new cell with a null font and a
        // width of 0.
        if (const ReportCell* first = row.FirstRealCell()) {
            look.withCell = true;
            look.font = first->Font();
            look.cellWidth = first->DeviceWidth();
            look.underline = first->Underline();
        }
        return look;
    }
    void GiveTo(ReportLine& row) const
    {
        row.SetHeight(height);
        row.SetAssociation(associationKind, associationMask);
        // Only the first real cell of the new row is changed; both sides need one, since either
        // row may have none.
        ReportCell* first = row.FirstRealCell();
        if (withCell && first) {
            first->SetFont(font);
            first->SetDeviceWidth(cellWidth);
            first->SetUnderline(underline);
        }
    }
};

// The item a deleted block hands the selection to: a sibling of the block, of its parent or
// of its grandparent, the next one first.
ReportItem* SuccessorOfDeleted(const ReportBlock& block)
{
    const ReportItem* item = &block;
    for (int generation = 0; generation < 3 && item; ++generation) {
        const ReportBlock* parent =
            item->AsBlock() ? item->AsBlock()->Parent() : (item->AsLine() ? item->AsLine()->Parent() : nullptr);
        if (!parent)
            return nullptr;
        const auto& children = parent->Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].get() != item)
                continue;
            // The following sibling wins over the preceding one: with children A, B, C, deleting B
            // gives C, and deleting C gives B.
            if (i + 1 < children.size())
                return children[i + 1].get();
            if (i > 0)
                return children[i - 1].get();
        }
        // No sibling on this level, so the enclosing block becomes the item whose siblings are
        // tried next.
        item = parent;
    }
    return nullptr;
}

}  // namespace

ReportEditCommands::ReportEditCommands(ReportEditorModel& model, ReportClipboard& clipboard)
    : model_(model), clipboard_(clipboard)
{}

bool ReportEditCommands::TimeScaled() const
{
    // Without current settings the time scale counts as off.
    ReportSettings* settings = CurrentReportSettings();
    return settings && settings->TimeScale().IsOn();
}

bool ReportEditCommands::Removable(const ReportCell& cell) const
{
    // The time scale matters to the cell's own test only while the report body is edited; in a
    // page header or footer the cell is asked as if it were off.
    return cell.CanRemove(TimeScaled() && model_.Kind() == kReportBodyKind ? 1 : 0);
}

void ReportEditCommands::MarkChanged() const
{
    // Bodies and page headers or footers are flagged under separate library bits, so the kind of
    // tree being edited decides which one is marked.
    GetFilesServices().markSetupFileChanged(model_.Kind() == kReportBodyKind ? SetupLibraryBit::Reports
                                                                             : SetupLibraryBit::HeadersFooters);
}

// For edits that can shift more than one row. Most edits confined to a single cell have its row
// remeasured instead.
void ReportEditCommands::Refresh() const { model_.Relayout(false); }

// ---- Cut, copy and paste ----

void ReportEditCommands::CutSelection()
{
    if (ReportCell* cell = model_.SelectedCell()) {
        if (!Removable(*cell)) {
            ReportMessage(ReportEditMessage::CannotCutCell);
            return;
        }
        // The neighbour and the row are read before the cut, as the cell loses its links when it
        // leaves the row. The next cell is preferred, then the previous one.
        ReportCell* next = cell->NextCell() ? cell->NextCell() : cell->PreviousCell();
        ReportLine* row = cell->Line();
        model_.ClearSelection();
        clipboard_.CutCell(row, cell);
        model_.SelectCell(next);
        if (row)
            (void)model_.RemeasureRow(*row);
        else
            Refresh();
        MarkChanged();
        return;
    }
    if (ReportLine* row = model_.SelectedRow()) {
        ReportLine* next = row->NextLine() ? row->NextLine() : row->PreviousLine();
        // A row with no neighbour on either side stays, since nothing would be left to take the
        // selection.
        if (!next) {
            ReportMessage(ReportEditMessage::CannotCutRow);
            return;
        }
        // The selection is dropped before the row goes, so that the model does not keep pointing
        // at an item no longer in the tree. The cut may also take enclosing blocks that it leaves
        // without a line.
        model_.ClearSelection();
        clipboard_.CutLine(row->Parent(), row);
        model_.SelectRow(next);
    } else {
        ReportMessage(model_.SelectedBlock() ? ReportEditMessage::CannotCutBlock : ReportEditMessage::SelectCellOrRow);
        return;
    }
    Refresh();
    MarkChanged();
}

void ReportEditCommands::CopySelection()
{
    if (const ReportCell* cell = model_.SelectedCell())
        clipboard_.CopyCell(cell);
    else if (const ReportLine* row = model_.SelectedRow())
        clipboard_.CopyLine(row);
    else
        ReportMessage(model_.SelectedBlock() ? ReportEditMessage::CannotCutBlock : ReportEditMessage::SelectCellOrRow);
}

void ReportEditCommands::PasteRowBefore(ReportLine& reference, bool selectWithRedraw)
{
    // The copy is inserted among the children of the reference row's block, so a row without a
    // parent offers no place for it.
    ReportBlock* block = reference.Parent();
    if (!block) {
        ReportMessage(ReportEditMessage::MemoryError);
        return;
    }
    ReportLine* pasted = clipboard_.PasteLine(block, &reference);
    // Null also comes back when an earlier copy ran out of memory: the clipboard then still
    // reports a held row but has none. The selection is untouched at this point.
    if (!pasted) {
        ReportMessage(ReportEditMessage::OutOfMemory);
        return;
    }
    model_.ClearSelection();
    // The clipboard's copy can be older than the present time scale, so the period cells are made
    // anew for the current one rather than taken as they were copied.
    if (TimeScaled() && model_.Kind() == kReportBodyKind)
        pasted->RebuildPeriodCells();
    model_.SelectRow(pasted);
    (void)selectWithRedraw;  // the refresh below repaints both panes either way
    Refresh();
    MarkChanged();
}

void ReportEditCommands::PasteSelection()
{
    const int16_t held = clipboard_.Kind();
    // A selected cell accepts either kind: a held cell goes in front of it, a held row in front of
    // the row it lies in.
    if (ReportCell* cell = model_.SelectedCell(); cell && cell->Line()) {
        if (held == ReportClipboard::kCell) {
            ReportCell* pasted = clipboard_.PasteCell(cell->Line(), cell);
            if (!pasted) {
                ReportMessage(ReportEditMessage::OutOfMemory);
                return;
            }
            // Role and period come from the cell at the insertion point, not from the copied one,
            // so that the pasted cell belongs to the column group it lands in, for instance when
            // it is copied from one period and pasted into another.
            pasted->SetColumnRole(cell->ColumnRole());
            pasted->SetPeriod(cell->Period());
            model_.SelectCell(pasted);
            (void)model_.RemeasureRowOf(*pasted);
            MarkChanged();
        } else if (held == ReportClipboard::kLine) {
            PasteRowBefore(*cell->Line(), false);
        } else {
            ReportMessage(ReportEditMessage::NothingToPaste);
        }
        return;
    }
    ReportLine* row = model_.SelectedRow();
    if (!row) {
        if (held == ReportClipboard::kCell)
            ReportMessage(ReportEditMessage::SelectCellToPasteCell);
        else if (held == ReportClipboard::kLine)
            ReportMessage(ReportEditMessage::SelectRowToPasteRow);
        else
            ReportMessage(model_.SelectedBlock() ? ReportEditMessage::CannotPasteIntoBlock
                                                 : ReportEditMessage::SelectCellOrRow);
        return;
    }
    // A held cell needs a selected cell to mark its position within the row; a selected row alone
    // does not give one.
    if (held != ReportClipboard::kLine) {
        ReportMessage(ReportEditMessage::SelectCellToPasteCell);
        return;
    }
    PasteRowBefore(*row, true);
}

// ---- Clear and delete ----

void ReportEditCommands::ClearSelection()
{
    if (ReportCell* cell = model_.SelectedCell()) {
        // The cell stays in its row and only its content goes, so no test for removability is
        // needed here, unlike in cutting and deleting.
        cell->MakeEmptyText();
        model_.SelectCell(cell);  // the edit field shows the emptied text
        (void)model_.RemeasureRowOf(*cell);
        MarkChanged();
        return;
    }
    if (ReportLine* row = model_.SelectedRow()) {
        row->ClearCells();
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        block->ClearCells();
    } else {
        ReportMessage(ReportEditMessage::SelectCellOrRow);
        return;
    }
    Refresh();
    MarkChanged();
}

void ReportEditCommands::DeleteSelection()
{
    // Follows the same refusals and the same choice of successor as cutting, but leaves the
    // clipboard's content alone and also accepts blocks.
    if (ReportCell* cell = model_.SelectedCell()) {
        if (!Removable(*cell)) {
            ReportMessage(ReportEditMessage::CannotDeleteCell);
            return;
        }
        ReportCell* next = cell->NextCell() ? cell->NextCell() : cell->PreviousCell();
        ReportLine* row = cell->Line();
        model_.ClearSelection();
        row->DeleteCell(cell);
        model_.SelectCell(next);
    } else if (ReportLine* row = model_.SelectedRow()) {
        ReportLine* next = row->NextLine() ? row->NextLine() : row->PreviousLine();
        if (!next) {
            ReportMessage(ReportEditMessage::CannotDeleteRow);
            return;
        }
        model_.ClearSelection();
        ReportClipboard::RemoveLine(row->Parent(), row);
        model_.SelectRow(next);
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        // The successor is determined while the block is still linked to its parent. The outermost
        // block has no parent and is refused, as is a block with no sibling found within three
        // levels.
        ReportItem* successor = block->Parent() ? SuccessorOfDeleted(*block) : nullptr;
        if (!successor) {
            ReportMessage(ReportEditMessage::CannotDeleteReport);
            return;
        }
        model_.ClearSelection();
        block->Parent()->DeleteChild(block);
        // A block's neighbour may be another block or a row, and each is selected through its own
        // call.
        if (ReportBlock* nextBlock = successor->AsBlock())
            model_.SelectBlock(nextBlock);
        else
            model_.SelectRow(successor->AsLine());
    } else {
        ReportMessage(ReportEditMessage::SelectCellOrRow);
        return;
    }
    Refresh();
    MarkChanged();
}

// ---- Insertions ----

// The new item is made before anything else changes: when it cannot be made the message comes
// and the tree and the selection stay as they were.
void ReportEditCommands::InsertRow(bool before)
{
    if (ReportCell* cell = model_.SelectedCell()) {
        // The look is copied before the insertion, and given to the new cell only once that has
        // succeeded.
        const CellLook look = CellLook::Of(*cell);
        ReportCell* inserted = ReportClipboard::InsertNewCell(cell->Line(), cell, before);
        if (!inserted) {
            ReportMessage(ReportEditMessage::OutOfMemory);
            return;
        }
        look.GiveTo(*inserted);
        model_.SelectCell(inserted);
    } else if (ReportLine* row = model_.SelectedRow()) {
        const RowLook look = RowLook::Of(*row);
        ReportLine* inserted = ReportClipboard::InsertNewLine(row->Parent(), row, before);
        if (!inserted) {
            ReportMessage(ReportEditMessage::OutOfMemory);
            return;
        }
        // The period cells are rebuilt first, so the look is given to the first real cell the row
        // has after the rebuild.
        if (TimeScaled() && model_.Kind() == kReportBodyKind)
            inserted->RebuildPeriodCells();
        look.GiveTo(*inserted);
        model_.SelectRow(inserted);
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        // The new row becomes a sibling of the block, not a child of it, which the outermost block
        // cannot offer.
        if (!block->Parent()) {
            ReportMessage(ReportEditMessage::NoRowBesideReport);
            return;
        }
        // The block's last row serves as the pattern whether the new row goes before or after the
        // block. A block without rows gives none, and the new row keeps its defaults. The block
        // itself stays selected.
        const ReportLine* pattern = block->LastLine();
        ReportLine* inserted = ReportClipboard::InsertNewLine(block->Parent(), block, before);
        if (!inserted) {
            ReportMessage(ReportEditMessage::OutOfMemory);
            return;
        }
        if (pattern)
            RowLook::Of(*pattern).GiveTo(*inserted);
        if (TimeScaled() && model_.Kind() == kReportBodyKind)
            inserted->RebuildPeriodCells();
    } else {
        ReportMessage(ReportEditMessage::SelectCellOrRow);
        return;
    }
    Refresh();
    MarkChanged();
}

void ReportEditCommands::InsertPageBreak()
{
    // The break is a row of its own placed after the selected row or block. A selected cell is not
    // enough and leads to the message.
    ReportLine* inserted = nullptr;
    if (ReportLine* row = model_.SelectedRow()) {
        inserted = ReportClipboard::InsertNewLine(row->Parent(), row, false);
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        if (!block->Parent()) {
            ReportMessage(ReportEditMessage::NoPageBreakAfterReport);
            return;
        }
        inserted = ReportClipboard::InsertNewLine(block->Parent(), block, false);
    } else {
        ReportMessage(ReportEditMessage::SelectRowOrBlock);
        return;
    }
    if (!inserted) {
        ReportMessage(ReportEditMessage::OutOfMemory);
        return;
    }
    // The mark is set on the row and on its first cell, so the two have to be kept in step.
    inserted->SetPageBreak(1);
    if (ReportCell* cell = inserted->CellAtIndex(0))
        cell->SetPageBreak(1);
    Refresh();
    MarkChanged();
}

// ---- Format buttons ----

void ReportEditCommands::ApplyToSelection(int16_t property, uint8_t value)
{
    if (ReportCell* cell = model_.SelectedCell()) {
        // A property can alter the space a cell needs, so its row is measured again. For rows and
        // blocks the value is handed down by the item and the whole layout is renewed.
        cell->SetProperty(property, value);
        (void)model_.RemeasureRowOf(*cell);
    } else if (ReportLine* row = model_.SelectedRow()) {
        row->ApplyProperty(property, value);
        Refresh();
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        block->ApplyProperty(property, value);
        Refresh();
    }
    MarkChanged();
}

void ReportEditCommands::ToggleBorders()
{
    if (ReportCell* cell = model_.SelectedCell()) {
        // Borders are cleared only when the set is complete. A cell with just a left and a top
        // border is therefore completed by the first press and cleared by the second.
        if (cell->HasAllBorders())
            for (int16_t property : kBorderProperties)
                cell->SetProperty(property, 0);
        else
            cell->SetAllBorders();
        (void)model_.RemeasureRowOf(*cell);
    } else if (ReportLine* row = model_.SelectedRow()) {
        // A row is judged by its box as a whole rather than cell by cell, yet clearing applies
        // each border property to the entire row; blocks work alike.
        if (row->HasBox())
            for (int16_t property : kBorderProperties)
                row->ApplyProperty(property, 0);
        else
            row->SetBox();
        Refresh();
    } else if (ReportBlock* block = model_.SelectedBlock()) {
        if (block->HasBox())
            for (int16_t property : kBorderProperties)
                block->ApplyProperty(property, 0);
        else
            block->SetBox();
        Refresh();
    }
    MarkChanged();
}

// ---- Loops ----

void ReportEditCommands::LoopThrough(const KindChooser& chooseKind)
{
    ReportLine* row = nullptr;
    ReportBlock* block = nullptr;
    if (ReportLine* selected = model_.SelectedRow()) {
        row = selected;
    } else if (ReportCell* cell = model_.SelectedCell()) {
        row = cell->Line();
        if (!row) {
            ReportMessage(ReportEditMessage::MemoryError);
            return;
        }
    } else if (ReportBlock* selectedBlock = model_.SelectedBlock()) {
        // A selected block can stand for a row only if it holds exactly one, directly: its first
        // line is also its last, and that line's parent is the block itself. A line deeper inside
        // a nested block does not count.
        ReportLine* only = selectedBlock->FirstLine();
        if (only && only == selectedBlock->LastLine() && only->Parent() == selectedBlock)
            row = only;
    }
    if (!row) {
        ReportMessage(ReportEditMessage::SelectCellOrRow);
        return;
    }
    block = row->Parent();
    if (!block) {
        ReportMessage(ReportEditMessage::MemoryError);
        return;
    }
    // The chooser is given the block that will enclose the new loop. A result of 0 means no loop
    // was chosen, and a kind that may not be nested here ends the command too; in both cases the
    // tree is unchanged.
    const uint32_t kind = chooseKind(*block);
    if (kind == 0 || block->CheckLoopNesting(kind) != ReportBlock::kLoopNestingAllowed)
        return;
    std::unique_ptr<ReportBlock> loop(new ReportBlock(kind));
    if (!loop) {
        ReportMessage(ReportEditMessage::OutOfMemory);
        return;
    }
    // Kept as a plain pointer because the next call hands ownership to the enclosing block.
    ReportBlock* added = loop.get();
    // The loop goes in while the row is still a child and can mark the position. With children A,
    // R, C the steps give A, L, R, C and then A, L, C, with R inside the new loop L. Taking the
    // row out first would lose the place.
    block->InsertChildBefore(std::move(loop), row);
    added->AddChild(block->TakeChild(row), 1);
    Refresh();
    MarkChanged();
}

// ---- Menu enabling ----

bool ReportEditCommands::ItemEnabled(uint16_t item) const
{
    namespace cmd = ReportEditCommand;
    // The conditions mirror the checks the commands make themselves, so an enabled item normally
    // finds something to work on.
    const ReportCell* cell = model_.SelectedCell();
    const ReportLine* row = model_.SelectedRow();
    const ReportBlock* block = model_.SelectedBlock();
    switch (item) {
    case cmd::CopyItem:
        // A block alone does not enable copying, as the clipboard holds only a row or a cell.
        return cell || row;
    case cmd::ClearItem:
        return cell || row || block;
    case cmd::InsertBeforeItem:
    case cmd::InsertAfterItem:
        return cell || row || (block && block->Parent());
    case cmd::CutItem:
        return (cell && Removable(*cell)) || (row && (row->NextLine() || row->PreviousLine()));
    case cmd::DeleteItem:
        // Any selected block enables deletion, even the outermost one; DeleteSelection then
        // answers with a message if there is no successor.
        return (cell && Removable(*cell)) || (row && (row->NextLine() || row->PreviousLine())) || block;
    case cmd::PasteItem:
        // A held cell requires a selected cell, while a held row can be pasted at either a cell or
        // a row.
        return (clipboard_.Kind() == ReportClipboard::kCell && cell) ||
               (clipboard_.Kind() == ReportClipboard::kLine && (cell || row));
    default:
        return false;
    }
}
