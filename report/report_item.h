// The nodes of a report definition: every report body, page header and page footer is a tree
// whose inner nodes are blocks (one loop over a kind of record each) and whose leaves are
// lines (one output row of cells each). ReportItem is what every node answers; the block
// passes most operations on to its children in order and the line does the work for its own
// row. The operations stand in the order of the item's table of virtual operations.
//
// Coordinates are the layout editor's pane coordinates, bottom-up (a larger y is higher);
// positions and heights are device units of the current page layout.
#pragma once

#include <cstdint>

#include "core/private_heaps.h"
#include "platform/classlib/geometry.h"
#include "report/time_scale_fitting.h"

class ChildPane;
class FontEntry;
class RectList;
class ReportBlock;
class ReportCell;
class ReportLine;
class ReportPosition;
class ReportTimeScale;
struct ReportPageLayout;

// The format properties that SetProperty sets on blocks, lines and cells alike.
namespace ReportProperty {
inline constexpr int16_t Bold = 0;
inline constexpr int16_t Underline = 1;
inline constexpr int16_t Italic = 2;
inline constexpr int16_t JustifyLeft = 3;
inline constexpr int16_t JustifyRight = 4;
inline constexpr int16_t JustifyCentre = 5;
inline constexpr int16_t RightBorder = 6;
inline constexpr int16_t LeftBorder = 7;
inline constexpr int16_t BottomBorder = 8;
inline constexpr int16_t TopBorder = 9;
}  // namespace ReportProperty

// The aggregate of a format property over the rows or cells under an item.
inline constexpr int16_t kPropertyOff = 0;
inline constexpr int16_t kPropertyOn = 1;
inline constexpr int16_t kPropertyMixed = 2;

// The aggregated format properties a line or a block keeps: each kPropertyOff, kPropertyOn or
// kPropertyMixed over what it holds.
struct AggregatedFormat {
    int16_t bold = 0;
    int16_t italic = 0;
    int16_t underline = 0;
    int16_t topBorder = 0;
    int16_t bottomBorder = 0;
    int16_t leftBorder = 0;
    int16_t rightBorder = 0;

    // The aggregate of a ReportProperty; null for the justifications, which are not aggregated.
    int16_t* Field(int16_t kind)
    {
        switch (kind) {
        case ReportProperty::Bold:
            return &bold;
        case ReportProperty::Underline:
            return &underline;
        case ReportProperty::Italic:
            return &italic;
        case ReportProperty::RightBorder:
            return &rightBorder;
        case ReportProperty::LeftBorder:
            return &leftBorder;
        case ReportProperty::BottomBorder:
            return &bottomBorder;
        case ReportProperty::TopBorder:
            return &topBorder;
        default:
            return nullptr;
        }
    }
};

// Which definition a tree is, and how the editor or a run treats it.
inline constexpr int16_t kReportBodyKind = 1;
inline constexpr int16_t kPageHeaderKind = 2;
inline constexpr int16_t kPageFooterKind = 3;

// A visible rectangle as the tree's placement takes it: left, top, right and bottom in pane
// coordinates (top above bottom), 32-bit so that long definitions do not wrap.
struct PaneArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Items live on the record heap: a new item is null when memory runs out.
class ReportItem : public TimeScaleWidthSource, public RecordHeapObject {
public:
    ReportItem() = default;
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;
    ~ReportItem() override = default;

    // The fitting of the time scale's column groups asks the tree through FitPeriodWidths.
    void AddGroupWidths(ReportTimeScale& scratch) override { FitPeriodWidths(scratch); }

    virtual int32_t GetPosition() const { return position_; }
    virtual void SetPosition(int32_t position) { position_ = position; }
    // Numbers the item's children from the running position (a line has none).
    virtual void Layout(int32_t& running) { (void)running; }
    virtual int32_t GetHeight() const { return 0; }
    virtual void SetHeight(int32_t height) { (void)height; }
    // The outermost block of the mask on the way down to the item; null when none.
    virtual ReportBlock* FindBlock(const ReportItem* item, uint32_t mask)
    {
        (void)item;
        (void)mask;
        return nullptr;
    }
    virtual void DrawGutter(ChildPane& pane, int16_t reportKind, uint8_t moveOnly) = 0;
    virtual void PlaceInView(const PaneArea& visible, int32_t scrollTop, int32_t scrollLeft) = 0;
    virtual void AddHeightGrips(RectList* list) = 0;
    virtual void AddCellWidthGrips(RectList* list, int16_t ignored) = 0;
    virtual void AddCellAreas(RectList* list) = 0;
    virtual void AddRowHandles(RectList* list) = 0;
    virtual void AddGutterAreas(RectList* list) = 0;
    virtual void DrawCells(ChildPane& pane, const ReportPosition* from, int16_t reportKind) = 0;
    virtual void ArrangeCells(ReportPageLayout* layout, int16_t reportKind) = 0;
    virtual void SetProperty(int16_t kind, uint8_t value) = 0;
    virtual void ResetLoopMarks() = 0;
    virtual void MarkLoopBounds(ReportLine*& first, ReportLine*& last) = 0;
    virtual ReportItem* HitHeightGrip(Point point) = 0;
    virtual ReportItem* HitCellWidthGrip(Point point) = 0;
    virtual ReportItem* HitCell(Point point) = 0;
    virtual bool Contains(const ReportItem* item) const = 0;
    virtual ReportItem* HitRowHandle(Point point) = 0;
    virtual ReportItem* HitGutter(Point point) = 0;
    virtual void SetSelected(uint8_t selected) = 0;
    virtual void DrawSelection(ChildPane& pane) = 0;
    virtual void SetFont(FontEntry* font) = 0;
    virtual int16_t GetColumnCount() const = 0;
    virtual void CopyLevelMasks(ReportLine* target) const = 0;
    virtual void SetParent(ReportBlock* parent) = 0;
    virtual ReportLine* AsLine() = 0;
    virtual ReportBlock* AsBlock() = 0;
    virtual void UpdateRowKind() = 0;
    virtual void Draw(ChildPane& gutter, ChildPane& cells, const ReportPosition* from, int16_t reportKind) = 0;
    virtual void ClearCells() = 0;
    virtual int16_t GetBold() const = 0;
    virtual int16_t GetItalic() const = 0;
    virtual int16_t GetUnderline() const = 0;
    virtual int16_t GetLeftBorder() const = 0;
    virtual int16_t GetBottomBorder() const = 0;
    virtual int16_t GetRightBorder() const = 0;
    virtual int16_t GetTopBorder() const = 0;
    virtual int16_t GetJustification() const = 0;
    virtual void PadToColumns(ReportPageLayout* layout) = 0;
    virtual void FitPeriodWidths(ReportTimeScale& scale) = 0;
    virtual void RebuildPeriodCells() = 0;
    // Height a report run keeps free at the bottom of each page.
    virtual int32_t GetBottomReserve() const { return 0; }
    virtual ReportCell* FindNotesCell() = 0;
    virtual FontEntry* GetCommonFont() const = 0;
    virtual void SetBox() = 0;
    virtual void SetSideBorders() = 0;
    virtual bool HasSideBorders() const = 0;
    virtual bool RemapFonts() = 0;
    virtual void RemoveFillerCells() = 0;

    const ReportLine* AsLine() const { return const_cast<ReportItem*>(this)->AsLine(); }
    const ReportBlock* AsBlock() const { return const_cast<ReportItem*>(this)->AsBlock(); }

private:
    int32_t position_ = 0;
};
