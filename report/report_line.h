// ReportLine: one row of a report definition, a leaf of the tree that holds an ordered list of
// cells. The report run outputs it once for every combination of the records its enclosing
// blocks loop over; the layout editor shows it as a band of cells with a gutter on its left
// that marks the loops it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/byte_stream.h"
#include "core/result.h"
#include "report/report_item.h"

class ReportCell;

// Row kinds: which nesting of loops a row stands in (0 for any nesting without a gutter of
// its own).
inline constexpr int16_t kRowKindCount = 23;

// Association kinds of a row.
inline constexpr int16_t kOrdinaryRow = 1;
inline constexpr int16_t kHeaderRow = 2;
inline constexpr int16_t kFooterRow = 3;

// The gutter's columns in pane x: one per loop level, the innermost wider; the row handle
// right of them.
inline constexpr int16_t kGutterLevels = 4;
int16_t LevelLeft(int16_t level);
int16_t LevelRight(int16_t level);
inline constexpr int16_t kGutterWidth = 75;
inline constexpr int16_t kRowHandleRight = 95;

// The brush and pen the gutter shows a record kind in.
struct GutterColour {
    int16_t brush;
    int16_t pen;
};
GutterColour GutterColourOf(uint32_t mask);
// The short tag of the loop ("Task", "Res" ...), empty for a mask without one.
uint16_t LoopTagId(uint32_t mask);

class ReportLine : public ReportItem {
public:
    // The line as the library files store it.
    static constexpr uint16_t kRecordBytes = 70;

    // An empty ordinary row 5 characters high.
    ReportLine();
    ~ReportLine() override;

    // A copy with the same stored fields, row kind, parent and position and a copy of every
    // cell; null when memory runs out.
    std::unique_ptr<ReportLine> Clone() const;

    // ---- Cells ----
    using CellList = std::vector<std::unique_ptr<ReportCell>>;
    const CellList& Cells() const { return cells_; }
    ReportCell* CellAtIndex(size_t index) const;
    size_t CellCount() const { return cells_.size(); }
    // The cell's line becomes this; a null cell is ignored.
    void AddCell(std::unique_ptr<ReportCell> cell, uint8_t atFront);
    // Before (after) the reference; without one at the front (the end).
    void InsertCellBefore(std::unique_ptr<ReportCell> cell, const ReportCell* reference);
    void InsertCellAfter(std::unique_ptr<ReportCell> cell, const ReportCell* reference);
    // A new empty text cell before or after the reference; null when memory runs out.
    ReportCell* AddNewCell(const ReportCell* reference, uint8_t before);
    void DeleteCell(const ReportCell* cell);
    // Empties the list and hands the cells over.
    CellList DetachAllCells();

    // ---- Fields ----
    int16_t GetHeight20() const { return height_; }
    void SetHeight20(int16_t characters) { height_ = characters; }
    int32_t PaneY() const { return paneY_; }
    uint8_t InView() const { return inView_; }
    uint8_t IsSelected() const { return selected_; }
    uint8_t IsPageBreak() const { return pageBreak_; }
    void SetPageBreak(uint8_t pageBreak) { pageBreak_ = pageBreak; }
    uint32_t LoopBeginMask() const { return loopBegin_; }
    uint32_t LoopEndMask() const { return loopEnd_; }
    void AddLoopBegin(uint32_t mask) { loopBegin_ |= mask; }
    void AddLoopEnd(uint32_t mask) { loopEnd_ |= mask; }
    uint32_t LevelMask(int16_t level) const { return levels_[size_t(level)]; }
    void SetLevelMasks(const std::array<uint32_t, kGutterLevels>& levels) { levels_ = levels; }
    uint32_t AssociationMask() const { return associationMask_; }
    int16_t AssociationKind() const { return associationKind_; }
    void SetAssociation(int16_t kind, uint32_t mask)
    {
        associationKind_ = kind;
        associationMask_ = mask;
    }
    int16_t RowKind() const { return rowKind_; }
    void SetColumnCount(int16_t count) { columnCount_ = count; }
    uint8_t JustificationMixed() const { return justificationMixed_; }
    ReportBlock* Parent() const { return parent_; }

    // ---- Operations the editor, the block and the dialogs call ----
    void UpdateProperty(int16_t kind);
    // Sets the property on the row and recomputes the aggregates of its blocks.
    void ApplyProperty(int16_t kind, uint8_t value);
    bool HasBox() const;
    bool AllTopBorders() const;
    bool AllBottomBorders() const;
    void SetAllTopBorders();
    void SetAllBottomBorders();
    ReportCell* FirstRealCell() const;
    ReportCell* LastRealCell() const;
    // The cell of this line on the same page as the given one whose page x is nearest.
    ReportCell* CellUnder(const ReportCell* cell) const;
    ReportCell* CellAt(Point point) const;
    ReportCell* CellWidthGripAt(Point point) const;
    uint32_t LevelMaskAt(int16_t x) const;
    ReportLine* NextLine() const;
    ReportLine* PreviousLine() const;
    int32_t CellDeviceWidth(const ReportCell* cell) const;
    void ResetCellWidths();
    void SetPeriodCellFormat(int16_t timeUnit);

    // ---- Stored form ----
    // 0, or 1 for a short transfer or a file error; a short read leaves the line as it was.
    Result ReadRecord(ByteStream& file);
    Result WriteRecord(ByteStream& file) const;

    // ---- The item's operations ----
    int32_t GetHeight() const override;
    void SetHeight(int32_t height) override;
    void DrawGutter(ChildPane& pane, int16_t reportKind, uint8_t moveOnly) override;
    void PlaceInView(const PaneArea& visible, int32_t scrollTop, int32_t scrollLeft) override;
    void AddHeightGrips(RectList* list) override;
    void AddCellWidthGrips(RectList* list, int16_t ignored) override;
    void AddCellAreas(RectList* list) override;
    void AddRowHandles(RectList* list) override;
    void AddGutterAreas(RectList* list) override;
    void DrawCells(ChildPane& pane, const ReportPosition* from, int16_t reportKind) override;
    void ArrangeCells(ReportPageLayout* layout, int16_t reportKind) override;
    void SetProperty(int16_t kind, uint8_t value) override;
    void ResetLoopMarks() override;
    void MarkLoopBounds(ReportLine*& first, ReportLine*& last) override;
    ReportItem* HitHeightGrip(Point point) override;
    ReportItem* HitCellWidthGrip(Point point) override;
    ReportItem* HitCell(Point point) override;
    bool Contains(const ReportItem* item) const override { return item == this; }
    ReportItem* HitRowHandle(Point point) override;
    ReportItem* HitGutter(Point point) override;
    void SetSelected(uint8_t selected) override;
    void DrawSelection(ChildPane& pane) override;
    void SetFont(FontEntry* font) override;
    int16_t GetColumnCount() const override { return columnCount_; }
    void CopyLevelMasks(ReportLine* target) const override;
    void SetParent(ReportBlock* parent) override { parent_ = parent; }
    ReportLine* AsLine() override { return this; }
    ReportBlock* AsBlock() override { return nullptr; }
    void UpdateRowKind() override;
    void Draw(ChildPane& gutter, ChildPane& cells, const ReportPosition* from, int16_t reportKind) override;
    void ClearCells() override;
    int16_t GetBold() const override { return format_.bold; }
    int16_t GetItalic() const override { return format_.italic; }
    int16_t GetUnderline() const override { return format_.underline; }
    int16_t GetLeftBorder() const override { return format_.leftBorder; }
    int16_t GetBottomBorder() const override { return format_.bottomBorder; }
    int16_t GetRightBorder() const override { return format_.rightBorder; }
    int16_t GetTopBorder() const override { return format_.topBorder; }
    int16_t GetJustification() const override { return justification_; }
    void PadToColumns(ReportPageLayout* layout) override;
    void FitPeriodWidths(ReportTimeScale& scale) override;
    void RebuildPeriodCells() override;
    ReportCell* FindNotesCell() override;
    FontEntry* GetCommonFont() const override;
    void SetBox() override;
    void SetSideBorders() override;
    bool HasSideBorders() const override;
    bool RemapFonts() override;
    void RemoveFillerCells() override;

    using ReportItem::AsBlock;
    using ReportItem::AsLine;

private:
    ReportLine(const ReportLine& other, bool withoutCells);
    CellList::iterator Find(const ReportCell* cell);
    int16_t* AggregateField(int16_t kind);
    bool InHeightGrip(Point point) const;
    bool InRowHandle(Point point) const;
    bool InGutterArea(Point point) const;
    // Whether the cell counts for the editor's hit tests and grips.
    static bool IsEditable(const ReportCell& cell);

    int16_t height_ = 5;
    int32_t heightGiven_ = 25;
    std::array<int32_t, 2> spare_ = {0, 0};
    int32_t paneY_ = 0;
    AggregatedFormat format_;
    int16_t justification_ = 0;
    uint8_t justificationMixed_ = 0;
    uint8_t inView_ = 0;
    uint8_t selected_ = 0;
    uint8_t pageBreak_ = 0;
    uint32_t loopBegin_ = 0;
    uint32_t loopEnd_ = 0;
    std::array<uint32_t, kGutterLevels> levels_ = {0, 0, 0, 0};
    uint32_t associationMask_ = 0;
    int16_t columnCount_ = 0;
    int16_t associationKind_ = kOrdinaryRow;
    int16_t rowKind_ = 0;
    ReportBlock* parent_ = nullptr;
    CellList cells_;
};
