// ReportCell: what one column of a report line shows (a fixed text, a field of the record the
// report loops over, a report-level value or a picture), with its appearance and its width
// in characters. It also carries the results of the row placement (its position in the
// whole row and on its page column) and of its placement in the layout editor's pane.
//
// ReportPosition is the layout editor's position record: a block, a line or a cell.
#pragma once

#include <cstdint>

#include "core/byte_stream.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "core/string.h"
#include "report/report_item.h"

class ChildPane;
class FontEntry;
class ReportBlock;
class ReportLine;

// Shows a text of the report writer as an error message, without insertions.
void ReportMessage(uint16_t stringId);

// The parts of a time-scaled line a cell belongs to.
inline constexpr int16_t kDescriptionRole = 1;
inline constexpr int16_t kPeriodRole = 2;
inline constexpr int16_t kTotalRole = 3;

// Justifications of cells, lines and blocks.
inline constexpr int16_t kJustifyLeft = 0;
inline constexpr int16_t kJustifyRight = 1;
inline constexpr int16_t kJustifyCentre = 2;

// Assignment classes of an assignment cell.
inline constexpr int16_t kAllAssignments = 1;
inline constexpr int16_t kLaborAssignments = 2;
inline constexpr int16_t kMaterialAssignments = 3;
inline constexpr int16_t kOtherAssignments = 4;

// The report-level value a Report cell of this field shows: the start of its period.
inline constexpr int16_t kPeriodDateField = 7;

class ReportCell : public RecordHeapObject {
public:
    // The head of the cell as the library files store it.
    static constexpr uint16_t kRecordBytes = 20;

    // A data, text or picture cell of 20 characters, left-justified, in the description part.
    ReportCell(uint32_t contentKind, int16_t fieldId);
    ReportCell(const ReportCell& other);
    ReportCell& operator=(const ReportCell&) = delete;

    // ---- Content ----
    void SetContent(uint32_t contentKind, int16_t fieldId);
    // An empty text cell.
    void MakeEmptyText();
    uint32_t ContentKind() const { return contentKind_; }
    int16_t FieldId() const { return fieldId_; }
    const String& Text() const { return text_; }
    void SetText(const char* text) { text_ = text; }
    const String& PictureFile() const { return pictureFile_; }
    void SetPictureFile(const char* name) { pictureFile_ = name; }
    int16_t FormatIndex() const { return formatIndex_; }
    void SetFormatIndex(int16_t index) { formatIndex_ = index; }

    // ---- Placement and parts ----
    int16_t ColumnRole() const { return columnRole_; }
    void SetColumnRole(int16_t role) { columnRole_ = role; }
    int16_t Period() const { return period_; }
    void SetPeriod(int16_t period) { period_ = period; }
    int16_t Page() const { return page_; }
    void SetPage(int16_t page) { page_ = page; }
    int32_t X() const { return x_; }
    void SetX(int32_t x) { x_ = x; }
    int32_t PageX() const { return pageX_; }
    void SetPageX(int32_t x) { pageX_ = x; }
    int16_t GetWidth() const { return width_; }
    void SetWidth(int16_t characters) { width_ = characters; }
    uint8_t IsCumulative() const { return cumulative_; }
    void SetCumulative(uint8_t cumulative) { cumulative_ = cumulative; }
    int16_t AssignmentClass() const { return assignmentClass_; }
    void SetAssignmentClass(int16_t assignmentClass) { assignmentClass_ = assignmentClass; }

    // The flags that placement and the editor's page-break command set.
    uint8_t IsFiller() const { return filler_; }
    void SetFiller(uint8_t filler) { filler_ = filler; }
    uint8_t IsPageMarker() const { return pageMarker_; }
    void SetPageMarker(uint8_t marker) { pageMarker_ = marker; }
    uint8_t IsRepeated() const { return repeated_; }
    void SetRepeated(uint8_t repeated) { repeated_ = repeated; }
    uint8_t IsPageBreak() const { return pageBreak_; }
    void SetPageBreak(uint8_t pageBreak) { pageBreak_ = pageBreak; }
    // Neither a filler, a page marker nor a repeated copy (a page-break cell counts).
    bool IsReal() const { return !filler_ && !pageMarker_ && !repeated_; }

    // ---- Geometry ----
    // A filler keeps the width placement gave it; every other cell follows the units per
    // character.
    int32_t DeviceWidth() const;
    void SetDeviceWidth(int32_t device);
    // Held to the 32-bit range.
    int32_t Right() const;
    int32_t PageRight() const;
    // The cell's edges in the editor's pane from the visible left and right and the horizontal
    // scroll position, and whether it meets the visible part.
    void PlaceInView(const PaneArea& visible, int32_t scrollLeft);
    int32_t ViewLeft() const { return viewLeft_; }
    int32_t ViewRight() const { return viewRight_; }
    uint8_t InView() const { return inView_; }
    // The grip on the right edge, and the area inside the edges; the line gives top and bottom.
    void WidthGrip(PaneArea* area) const;
    void InnerArea(PaneArea* area) const;

    // ---- Format ----
    void SetPropertyValue(int16_t kind, uint8_t value);
    // For a cell in a line: sets the property and has the line recompute its aggregate.
    void SetProperty(int16_t kind, uint8_t value);
    void SetAllBorders();
    bool HasAllBorders() const;
    void SetDefaultPeriodFormat(int16_t timeUnit);
    uint8_t Bold() const { return bold_; }
    uint8_t Italic() const { return italic_; }
    uint8_t Underline() const { return underline_; }
    uint8_t LeftBorder() const { return leftBorder_; }
    uint8_t RightBorder() const { return rightBorder_; }
    uint8_t TopBorder() const { return topBorder_; }
    uint8_t BottomBorder() const { return bottomBorder_; }
    void SetLeftBorder(uint8_t on) { leftBorder_ = on; }
    void SetRightBorder(uint8_t on) { rightBorder_ = on; }
    void SetTopBorder(uint8_t on) { topBorder_ = on; }
    void SetBottomBorder(uint8_t on) { bottomBorder_ = on; }
    void SetUnderline(uint8_t on) { underline_ = on; }
    int16_t Justification() const { return justification_; }
    void SetJustification(int16_t justification) { justification_ = justification; }
    // The value of a format property as SetPropertyValue sets it (justification for 3-5).
    int16_t PropertyValue(int16_t kind) const;
    uint8_t Strikethrough() const { return strikethrough_; }
    void SetStrikethrough(uint8_t on) { strikethrough_ = on; }
    uint8_t IsSelected() const { return selected_; }
    void SetSelected(uint8_t selected) { selected_ = selected; }
    uint8_t IsAllowed() const { return allowed_; }

    // ---- Fonts ----
    FontEntry* Font() const { return font_; }
    void SetFont(FontEntry* font) { font_ = font; }
    // The font the cell's text is drawn and measured in: its own, or the default one, which
    // the cell then keeps (null only without a font pool).
    FontEntry* FontOrDefault();
    // Selects the cell's font (the default one, which the cell keeps, when it has none).
    int32_t SelectFont(ChildPane& pane);
    // Resolves the font again against the current font lists; true when it changed.
    bool RemapFont();

    // ---- The line ----
    ReportLine* Line() const { return line_; }
    void SetLine(ReportLine* line) { line_ = line; }

    // ---- Content rules, drawing and navigation ----
    // Whether content of the mask may stand where the cell stands, in a definition of the kind.
    bool ContentAllowed(uint32_t mask, int16_t reportKind) const;
    // The text the editor shows in the cell.
    String Label() const;
    // The start of the cell's period as the time axis labels it in the cell's format, over the
    // projects' date range; false unless the report's time scale is on, the cell is a period
    // cell and its period starts at a date.
    bool PeriodStartLabel(String& label) const;
    void DrawInEditor(ChildPane& pane, int16_t reportKind);
    void DrawLabel(ChildPane& pane);
    void DrawFrame(ChildPane& pane, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool selected);
    void DrawSelectionFrame(ChildPane& pane);
    ReportCell* PreviousCell() const;
    ReportCell* NextCell() const;
    ReportCell* CellAbove() const;
    ReportCell* CellBelow() const;
    // Whether the editor may delete the cell; with the per-part check every part of a
    // time-scaled line keeps a cell.
    bool CanRemove(uint8_t perPartCheck) const;

    // ---- Stored form: the 20-byte head ----
    // 0, or 1 for a short transfer or a file error; a short read leaves the cell as it was.
    Result ReadRecord(ByteStream& file);
    Result WriteRecord(ByteStream& file) const;

private:
    // Whether the editor shows the content as allowed, with the further rules of the
    // period-date and assignment fields.
    bool AllowedInEditor(int16_t reportKind) const;

    uint8_t bold_ = 0;
    uint8_t italic_ = 0;
    uint8_t underline_ = 0;
    uint8_t cumulative_ = 0;
    uint8_t pageMarker_ = 0;
    uint8_t pageBreak_ = 0;
    uint8_t leftBorder_ = 0;
    uint8_t rightBorder_ = 0;
    uint8_t topBorder_ = 0;
    uint8_t bottomBorder_ = 0;
    uint8_t filler_ = 0;
    uint8_t repeated_ = 0;
    int16_t assignmentClass_ = kAllAssignments;
    int16_t columnRole_ = kDescriptionRole;
    int16_t width_ = 20;
    int16_t justification_ = kJustifyLeft;
    int32_t x_ = 0;
    int32_t pageX_ = 0;
    int32_t deviceWidth_ = 0;
    int32_t viewLeft_ = 0;
    int32_t viewRight_ = 0;
    uint8_t strikethrough_ = 0;
    uint8_t selected_ = 0;
    uint8_t inView_ = 0;
    uint8_t allowed_ = 1;
    int16_t page_ = 0;
    int16_t period_ = 0;
    int16_t fieldId_ = 0;
    uint32_t contentKind_ = 0;
    int16_t formatIndex_ = 0;
    String text_;
    String pictureFile_;
    FontEntry* font_ = nullptr;
    ReportLine* line_ = nullptr;
};

// The layout editor's position record: only the pointer the kind names counts; none is owned.
class ReportPosition {
public:
    static constexpr int16_t kNothing = 1;
    static constexpr int16_t kBlock = 2;
    static constexpr int16_t kLine = 3;
    static constexpr int16_t kCell = 4;

    void Clear();
    void SetBlock(ReportBlock* block);
    void SetLine(ReportLine* line);
    void SetCell(ReportCell* cell);
    ReportBlock* Block() const { return kind_ == kBlock ? block_ : nullptr; }
    ReportLine* Line() const { return kind_ == kLine ? line_ : nullptr; }
    ReportCell* Cell() const { return kind_ == kCell ? cell_ : nullptr; }
    int16_t Kind() const { return kind_; }

private:
    ReportBlock* block_ = nullptr;
    ReportLine* line_ = nullptr;
    ReportCell* cell_ = nullptr;
    int16_t kind_ = kNothing;
};
