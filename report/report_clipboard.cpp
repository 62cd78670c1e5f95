/*
 * Moves report rows and cells between a layout tree and two owned slots. Copying clones an item
 * into a slot and cuts its links to the tree. Cutting does the same and then deletes the original.
 * Pasting clones the slot again and gives that clone to the target block or row, so the slot
 * itself never enters a tree. The kind is set together with the slots, and both start from a
 * cleared state.
 */
#include "report/report_clipboard.h"

#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_line.h"

ReportClipboard::~ReportClipboard() { Clear(); }

void ReportClipboard::Clear()
{
    heldLine_.reset();
    heldCell_.reset();
    kind_ = kEmpty;
}

// The copy belongs to the caller and is used in both directions, into the clipboard and out of it.
std::unique_ptr<ReportCell> ReportClipboard::CopyOf(const ReportCell& source)
{
    // Every field, the font by pointer and the two texts by value.
    std::unique_ptr<ReportCell> copy(new ReportCell(source));
    // The copied fields include the pointer to the source's row, which must not stay in a cell
    // that row does not own.
    if (copy)
        copy->SetLine(nullptr);
    return copy;
}

void ReportClipboard::CopyLine(const ReportLine* line)
{
    // A null line leaves the held item as it was, whereas CutLine clears the clipboard before it
    // looks at its argument.
    if (!line)
        return;
    Clear();
    kind_ = kLine;
    heldLine_ = line->Clone();
    if (heldLine_) {
        // Only the user's cells: the placement's are made again where the row is pasted.
        heldLine_->RemoveFillerCells();
        heldLine_->SetParent(nullptr);
    }
}

void ReportClipboard::CopyCell(const ReportCell* cell)
{
    if (!cell)
        return;
    Clear();
    kind_ = kCell;
    heldCell_ = CopyOf(*cell);
}

void ReportClipboard::CutLine(ReportBlock* block, ReportLine* line)
{
    Clear();
    if (!line)
        return;
    // The copy has to come first, because the removal destroys the line it is made from.
    CopyLine(line);
    RemoveLine(block, line);
}

void ReportClipboard::CutCell(ReportLine* line, ReportCell* cell)
{
    Clear();
    if (!cell)
        return;
    CopyCell(cell);
    if (line)
        line->DeleteCell(cell);
}

void ReportClipboard::RemoveLine(ReportBlock* block, ReportLine* line)
{
    if (!block || !line)
        return;
    ReportBlock* parent = block->Parent();
    if (parent && parent->FirstLine() == parent->LastLine()) {
        // The line is the only one under the parent: the outermost block it would leave
        // empty goes, with the line inside it.
        ReportBlock* child = block;
        ReportBlock* holder = parent;
        while (holder->Parent() && holder->Parent()->FirstLine() == holder->Parent()->LastLine()) {
            child = holder;
            holder = holder->Parent();
        }
        holder->DeleteChild(child);
        return;
    }
    block->DeleteChild(line);
}

ReportLine* ReportClipboard::PasteLine(ReportBlock* block, const ReportLine* reference)
{
    if (!block || !heldLine_)
        return nullptr;
    std::unique_ptr<ReportLine> copy = heldLine_->Clone();
    if (!copy)
        return nullptr;
    // The raw pointer is taken before the move, after which the block owns the row and the local
    // pointer is empty.
    ReportLine* pasted = copy.get();
    block->InsertChildBefore(std::move(copy), reference);
    return pasted;
}

ReportCell* ReportClipboard::PasteCell(ReportLine* line, const ReportCell* reference)
{
    if (!heldCell_ || !line)
        return nullptr;
    std::unique_ptr<ReportCell> copy = CopyOf(*heldCell_);
    if (!copy)
        return nullptr;
    ReportCell* pasted = copy.get();
    line->InsertCellBefore(std::move(copy), reference);
    return pasted;
}

ReportCell* ReportClipboard::InsertNewCell(ReportLine* line, const ReportCell* reference, bool before)
{
    if (!line)
        return nullptr;
    std::unique_ptr<ReportCell> cell(new ReportCell(RecordKind::Text, 0));
    if (!cell)
        return nullptr;
    ReportCell* inserted = cell.get();
    // The flag alone decides the side of the reference; the new cell carries no font, width or
    // border from its neighbour, so callers set those themselves.
    if (before)
        line->InsertCellBefore(std::move(cell), reference);
    else
        line->InsertCellAfter(std::move(cell), reference);
    return inserted;
}

ReportLine* ReportClipboard::InsertNewLine(ReportBlock* block, const ReportItem* reference, bool before)
{
    return block ? block->InsertNewLine(reference, before) : nullptr;
}

bool ReportClipboard::RemapFonts()
{
    // At most one slot is filled, so the first one found gives the whole answer.
    if (heldLine_)
        return heldLine_->RemapFonts();
    if (heldCell_)
        return heldCell_->RemapFont();
    return false;
}
