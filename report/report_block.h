// ReportBlock: the inner node of a report definition, one loop over a kind of record. The
// report run outputs the block's rows once per record of its kind (once for the "Report"
// block at the root of every tree). It carries the aggregated format of the rows under it,
// which the editor's format commands and the Block Format dialog read and change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/byte_stream.h"
#include "core/rect_list.h"
#include "core/result.h"
#include "report/report_item.h"

class ReportBlock : public ReportItem {
public:
    // The format record as the library files store it.
    static constexpr uint16_t kFormatBytes = 22;

    // An empty block of the record kind, its format all off, left-justified and not mixed.
    explicit ReportBlock(uint32_t recordMask);
    ~ReportBlock() override;

    // A deep copy without parent and with empty grip lists; null when memory runs out (then
    // nothing of the copy is left).
    std::unique_ptr<ReportBlock> Clone() const;

    uint32_t RecordMask() const { return recordMask_; }
    void SetRecordMask(uint32_t mask) { recordMask_ = mask; }
    ReportBlock* Parent() const { return parent_; }
    uint8_t IsSelected() const { return selected_; }
    uint8_t JustificationMixed() const { return justificationMixed_; }
    RectList& TopGrips() { return topGrips_; }
    RectList& BottomGrips() { return bottomGrips_; }

    // ---- Children, in output order ----
    using ChildList = std::vector<std::unique_ptr<ReportItem>>;
    const ChildList& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    ReportItem* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Null items are ignored; the item's parent becomes this block.
    void AddChild(std::unique_ptr<ReportItem> item, uint8_t atFront);
    // In front of (behind) the reference child; without one at the front (the end).
    void InsertChildBefore(std::unique_ptr<ReportItem> item, const ReportItem* reference);
    void InsertChildAfter(std::unique_ptr<ReportItem> item, const ReportItem* reference);
    // Destroys the child; an item that is not a child changes nothing.
    void DeleteChild(const ReportItem* item);
    // Hands the child over without a parent; null for an item that is not a child.
    std::unique_ptr<ReportItem> TakeChild(const ReportItem* item);
    // Empties the list and hands the children over.
    ChildList DetachAll();

    // ---- Lines in output order ----
    ReportLine* FirstLine() const;
    ReportLine* LastLine() const;
    ReportLine* PreviousLine(const ReportLine* line) const;
    ReportLine* NextLine(const ReportLine* line) const;

    // ---- Lines beside the block ----
    ReportBlock* FirstChildBlock() const;
    // The nearest line of the parent's own children before (after) this block; lines inside
    // sibling blocks do not count. Null for the root.
    ReportLine* LineBefore() const;
    ReportLine* LineAfter() const;

    // ---- Edge grips: a row moved into or out of the block across its top or bottom edge ----
    bool CanExtendUp() const;
    bool CanExtendDown() const;
    bool CanShrinkTop() const;
    bool CanShrinkBottom() const;
    void ClearGripAreas(bool top);
    // The grip of the edge, when the edge can move: across the gutter columns that show this
    // block's loop, 3 units either side of the edge.
    void AddGripArea(bool top);
    // The grips of every block under this one, then its own.
    void UpdateGrips();
    bool HitGrip(Point point, bool top) const;
    // This block or the first under it whose grip holds the point; null when none.
    ReportBlock* FindGripBlock(Point point, bool top);

    // ---- Loop nesting ----
    // kLoopNestingAllowed when a new block looping through the mask may stand inside this one.
    static constexpr int16_t kLoopNestingAllowed = 1032;
    static constexpr int16_t kLoopNestingRefused = 0;
    int16_t CheckLoopNesting(uint32_t mask) const;

    // ---- Box border, new rows and whole-tree cell settings ----
    // Side borders on every row, top borders on the first row's cells and bottom borders on
    // the last's; false without a row.
    bool HasBox() const;
    // A new line with one empty cell in front of (behind) the reference child, taking its
    // gutter levels; null for no reference or when memory runs out (nothing is added then).
    ReportLine* InsertNewLine(const ReportItem* reference, bool before);
    // Every cell under the block 20 characters wide.
    void ResetCellWidths();
    // Every period-date cell under the block takes the label format of the time unit.
    void SetPeriodCellFormat(int16_t timeUnit);

    // ---- Loops and format aggregation ----
    // The block or one that encloses it loops over records of the mask.
    bool IsLoopedOver(uint32_t mask) const;
    void ApplyProperty(int16_t kind, uint8_t value);
    // Recomputes one format field from the children, then the parent's.
    void AggregateProperty(int16_t kind, bool mixed);

    // ---- Stored form of the format ----
    // 0, or 1 for a short transfer or a file error; a short read leaves the format as it was.
    Result ReadFormat(ByteStream& file);
    Result WriteFormat(ByteStream& file) const;

    // ---- The item's operations ----
    void Layout(int32_t& running) override;
    ReportBlock* FindBlock(const ReportItem* item, uint32_t mask) override;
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
    bool Contains(const ReportItem* item) const override;
    ReportItem* HitRowHandle(Point point) override;
    ReportItem* HitGutter(Point point) override;
    void SetSelected(uint8_t selected) override;
    void DrawSelection(ChildPane& pane) override;
    void SetFont(FontEntry* font) override;
    int16_t GetColumnCount() const override;
    void CopyLevelMasks(ReportLine* target) const override;
    void SetParent(ReportBlock* parent) override { parent_ = parent; }
    ReportLine* AsLine() override { return nullptr; }
    ReportBlock* AsBlock() override { return this; }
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
    ChildList::iterator Find(const ReportItem* item);
    int16_t* AggregateField(int16_t kind);
    // The rows from the position record's line on, with the given drawing of one item.
    template <typename DrawItem>
    void DrawFrom(const ReportPosition* from, DrawItem drawItem);

    uint32_t reserved_ = 0;
    AggregatedFormat format_;
    int16_t justification_ = 0;
    uint8_t justificationMixed_ = 0;
    uint8_t selected_ = 0;
    uint32_t recordMask_ = 0;
    ChildList children_;
    ReportBlock* parent_ = nullptr;
    RectList topGrips_;
    RectList bottomGrips_;
};
