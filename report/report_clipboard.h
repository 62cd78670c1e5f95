// ReportClipboard: the layout editor's own clipboard for report rows and cells. It holds at
// most one row or one cell as a private copy that belongs to no tree, so that it can be
// pasted any number of times; the editor makes one when its window is set up and destroys it
// with the window. The insertions of new cells and rows that the editor's Insert commands
// share with the paste are here too.
#pragma once

#include <cstdint>
#include <memory>

class ReportBlock;
class ReportCell;
class ReportItem;
class ReportLine;

class ReportClipboard {
public:
    // What the clipboard holds; the editor chooses its paste and its messages by it. A copy
    // that ran out of memory leaves the kind set with nothing held.
    static constexpr int16_t kEmpty = 0;
    static constexpr int16_t kLine = 2;
    static constexpr int16_t kCell = 3;

    ReportClipboard() = default;
    ReportClipboard(const ReportClipboard&) = delete;
    ReportClipboard& operator=(const ReportClipboard&) = delete;
    ~ReportClipboard();

    int16_t Kind() const { return kind_; }
    const ReportLine* HeldLine() const { return heldLine_.get(); }
    const ReportCell* HeldCell() const { return heldCell_.get(); }

    void Clear();
    void CopyLine(const ReportLine* line);
    void CopyCell(const ReportCell* cell);
    // The block is the line's parent; the line goes from the tree with every enclosing block
    // that it leaves without a line.
    void CutLine(ReportBlock* block, ReportLine* line);
    void CutCell(ReportLine* line, ReportCell* cell);
    static void RemoveLine(ReportBlock* block, ReportLine* line);

    // A fresh copy of the held row in front of the reference line; null when no row is held or
    // memory runs out.
    ReportLine* PasteLine(ReportBlock* block, const ReportLine* reference);
    // A copy of the held cell in front of the reference cell; null when none is held.
    ReportCell* PasteCell(ReportLine* line, const ReportCell* reference);

    // A new empty text cell before or after the reference; null without a line or memory.
    static ReportCell* InsertNewCell(ReportLine* line, const ReportCell* reference, bool before);
    static ReportLine* InsertNewLine(ReportBlock* block, const ReportItem* reference, bool before);

    // The held item's fonts resolved again; false when nothing is held.
    bool RemapFonts();

private:
    // A cell of the source's content with every field of the source.
    static std::unique_ptr<ReportCell> CopyOf(const ReportCell& source);

    std::unique_ptr<ReportLine> heldLine_;
    std::unique_ptr<ReportCell> heldCell_;
    int16_t kind_ = kEmpty;
};
