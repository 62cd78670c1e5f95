/*
 * Keeps the state of one report cell and answers questions about it: where it lies in the row and
 * the pane, how it looks, what it may show and which cells surround it. Widths are stored in
 * characters and converted on demand, so positions set by placement feed the edges, and the pane
 * edges feed the grip and inner area. Rules that depend on surroundings go through the owning line
 * to its block, and a cell without a line gets a neutral answer. Drawing resolves the font lazily
 * through the shared font pool. The position record at the end holds at most one target at a time.
 */
#include "report/report_cell.h"

#include <algorithm>

#include "core/res_message.h"
#include "draw/child_pane.h"
#include "draw/font_pool.h"
#include "report/fixed_record.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_units.h"

namespace {

// Sums are formed in 64 bits and then held to the 32-bit range, so an x of 2147483000 plus a width
// of 1000 gives 2147483647 instead of wrapping to a negative edge.
int32_t ClampToLong(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Without current report settings the time scale counts as off.
bool TimeScaleOn()
{
    const ReportSettings* settings = CurrentReportSettings();
    return settings && settings->TimeScale().IsOn();
}

// The kinds of block an assignment cannot be shown in: they loop over records that have no
// assignments.
bool ExcludesAssignments(uint32_t blockMask)
{
    namespace K = RecordKind;
    constexpr uint32_t kExcluded = K::Predecessor | K::Successor | K::Notes | K::Calendar | K::StandardDay |
                                   K::ExceptionDay | K::Graph | K::GraphElement | K::Formula | K::TaskFilter |
                                   K::ResourceFilter | K::FilterCriterion;
    // The second test is true only for a single bit. A mask of Task and Notes together is 0x208,
    // and 0x208 & 0x207 leaves 0x200, so it is not excluded although it contains Notes.
    return (blockMask & kExcluded) != 0 && (blockMask & (blockMask - 1)) == 0;
}

}  // namespace

void ReportMessage(uint16_t stringId) { ShowError(stringId); }

ReportCell::ReportCell(uint32_t contentKind, int16_t fieldId)
    : deviceWidth_(DefaultCellDeviceWidth()), fieldId_(fieldId), contentKind_(contentKind)
{}

// Copies the line and font pointers too. Until SetLine is called, the copy names the original's
// line without being in its cell list, and PreviousCell and NextCell then return null.
ReportCell::ReportCell(const ReportCell& other) = default;

// Text, picture name and format index stay as they were, so a caller changing the kind sets those
// itself.
void ReportCell::SetContent(uint32_t contentKind, int16_t fieldId)
{
    contentKind_ = contentKind;
    fieldId_ = fieldId;
}

void ReportCell::MakeEmptyText()
{
    contentKind_ = RecordKind::Text;
    fieldId_ = 0;
    text_.Clear();
}

// ---- Geometry ----

int32_t ReportCell::DeviceWidth() const { return filler_ ? deviceWidth_ : CharsToDevice(width_); }

int32_t ReportCell::Right() const { return ClampToLong(int64_t(x_) + DeviceWidth()); }

int32_t ReportCell::PageRight() const { return ClampToLong(int64_t(pageX_) + DeviceWidth()); }

// Stores both forms because DeviceWidth() reads the device value only for a filler. For other
// cells the width read back is converted from the character count and can differ from the one
// passed in.
void ReportCell::SetDeviceWidth(int32_t device)
{
    deviceWidth_ = device;
    width_ = DeviceToChars(device);
}

// Must run before WidthGrip and InnerArea, which start from viewLeft_. With a visible left of 10,
// x 100 and scroll 40, the left edge is 70. A cell that merely touches the visible edge counts as
// in view.
void ReportCell::PlaceInView(const PaneArea& visible, int32_t scrollLeft)
{
    viewLeft_ = ClampToLong(int64_t(visible.left) + x_ - scrollLeft);
    viewRight_ = ClampToLong(int64_t(viewLeft_) + DeviceWidth());
    inView_ = viewRight_ >= visible.left && viewLeft_ <= visible.right ? 1 : 0;
}

void ReportCell::WidthGrip(PaneArea* area) const
{
    if (!area)
        return;
    const int64_t edge = int64_t(viewLeft_) + DeviceWidth();
    area->left = ClampToLong(edge - 3);
    area->right = ClampToLong(edge + 3);
}

// Ends where the width grip begins: a cell at 70 that is 100 wide has the inner area 73 to 167 and
// the grip 167 to 173.
void ReportCell::InnerArea(PaneArea* area) const
{
    if (!area)
        return;
    area->left = ClampToLong(int64_t(viewLeft_) + 3);
    area->right = ClampToLong(int64_t(viewLeft_) + DeviceWidth() - 3);
}

// ---- Format ----

void ReportCell::SetPropertyValue(int16_t kind, uint8_t value)
{
    switch (kind) {
    case ReportProperty::Bold:
        bold_ = value;
        break;
    case ReportProperty::Underline:
        underline_ = value;
        break;
    case ReportProperty::Italic:
        italic_ = value;
        break;
    // The three justification kinds ignore the value, so passing 0 does not undo one; only
    // choosing another kind does.
    case ReportProperty::JustifyLeft:
        justification_ = kJustifyLeft;
        break;
    case ReportProperty::JustifyRight:
        justification_ = kJustifyRight;
        break;
    case ReportProperty::JustifyCentre:
        justification_ = kJustifyCentre;
        break;
    case ReportProperty::RightBorder:
        rightBorder_ = value;
        break;
    case ReportProperty::LeftBorder:
        leftBorder_ = value;
        break;
    case ReportProperty::BottomBorder:
        bottomBorder_ = value;
        break;
    case ReportProperty::TopBorder:
        topBorder_ = value;
        break;
    default:
        break;
    }
}

int16_t ReportCell::PropertyValue(int16_t kind) const
{
    switch (kind) {
    case ReportProperty::Bold:
        return bold_;
    case ReportProperty::Underline:
        return underline_;
    case ReportProperty::Italic:
        return italic_;
    // Returns the justification itself, not an on/off flag: 0 here means left-justified, whichever
    // of the three kinds was asked for.
    case ReportProperty::JustifyLeft:
    case ReportProperty::JustifyRight:
    case ReportProperty::JustifyCentre:
        return justification_;
    case ReportProperty::RightBorder:
        return rightBorder_;
    case ReportProperty::LeftBorder:
        return leftBorder_;
    case ReportProperty::BottomBorder:
        return bottomBorder_;
    case ReportProperty::TopBorder:
        return topBorder_;
    default:
        return 0;
    }
}

void ReportCell::SetProperty(int16_t kind, uint8_t value)
{
    if (!line_)
        return;
    // The value goes in first, because the line is then asked to update its aggregate for this
    // kind. SetPropertyValue alone leaves that aggregate untouched.
    SetPropertyValue(kind, value);
    line_->UpdateProperty(kind);
}

void ReportCell::SetAllBorders() { leftBorder_ = rightBorder_ = topBorder_ = bottomBorder_ = 1; }

bool ReportCell::HasAllBorders() const { return leftBorder_ && rightBorder_ && topBorder_ && bottomBorder_; }

void ReportCell::SetDefaultPeriodFormat(int16_t timeUnit)
{
    switch (timeUnit) {
    case 1:  // hour
        formatIndex_ = 5;
        break;
    case 2:  // day
        formatIndex_ = 6;
        break;
    case 4:  // month
        formatIndex_ = 4;
        break;
    case 5:  // quarter
        formatIndex_ = 3;
        break;
    default:
        formatIndex_ = 0;
        break;
    }
}

// ---- Fonts ----

FontEntry* ReportCell::FontOrDefault()
{
    // The default font is stored in the cell, so later calls return the same entry until SetFont
    // or RemapFont replaces it.
    if (!font_) {
        if (FontPool* pool = TheFontPool())
            font_ = pool->GetDefaultFont();
    }
    return font_;
}

int32_t ReportCell::SelectFont(ChildPane& pane)
{
    if (FontEntry* font = FontOrDefault())
        pane.SelectFont(font, underline_ != 0);
    return 0;
}

bool ReportCell::RemapFont()
{
    // A cell that has no font yet needs no remapping; FontOrDefault gives it one when first
    // needed.
    if (!font_)
        return false;
    FontPool* pool = TheFontPool();
    if (!pool)
        return false;
    bool changed = false;
    font_ = pool->RemapFont(font_, changed);
    return changed;
}

// ---- Content rules ----

bool ReportCell::ContentAllowed(uint32_t mask, int16_t reportKind) const
{
    const ReportBlock* block = line_ ? line_->Parent() : nullptr;
    if (!block)
        return true;  // never asked: only cells of a tree's lines are drawn or run
    namespace K = RecordKind;
    switch (mask) {
    case K::Text:
    case K::Report:
    case K::Bitmap:
    case K::Metafile:
        return true;
    case K::Assignment:
        if (ExcludesAssignments(block->RecordMask()))
            return false;
        // A cumulative assignment needs a time scale and a place in the period part; a plain one
        // is allowed in any part of the line.
        if (cumulative_)
            return TimeScaleOn() && columnRole_ == kPeriodRole;
        return true;
    case K::Link:
        // Link and Notes look only at the cell's own block, while the default case also accepts a
        // loop in an enclosing block.
        return block->RecordMask() == K::Predecessor || block->RecordMask() == K::Successor;
    case K::Notes:
        return block->RecordMask() == K::Notes;
    case K::Project:
        // Outside the report body, project content needs no project loop.
        return reportKind != kReportBodyKind || block->IsLoopedOver(K::Project);
    default:
        return block->IsLoopedOver(mask);
    }
}

// ---- Navigation ----

ReportCell* ReportCell::PreviousCell() const
{
    if (!line_)
        return nullptr;
    ReportCell* previous = nullptr;
    for (const auto& owned : line_->Cells()) {
        ReportCell* cell = owned.get();
        // Returns the last real cell passed so far, which is null for the first one. A cell
        // missing from the list falls through to null.
        if (cell == this)
            return previous;
        if (cell->IsReal())
            previous = cell;
    }
    return nullptr;
}

ReportCell* ReportCell::NextCell() const
{
    if (!line_)
        return nullptr;
    bool passed = false;
    for (const auto& owned : line_->Cells()) {
        ReportCell* cell = owned.get();
        if (passed && cell->IsReal())
            return cell;
        if (cell == this)
            passed = true;
    }
    return nullptr;
}

ReportCell* ReportCell::CellBelow() const
{
    if (!line_ || !line_->Parent())
        return nullptr;
    // Lines with no cell under this one are skipped, so the result may be several lines away.
    for (ReportLine* line = line_->NextLine(); line; line = line->NextLine())
        if (ReportCell* cell = line->CellUnder(this))
            return cell == this ? nullptr : cell;
    return nullptr;
}

ReportCell* ReportCell::CellAbove() const
{
    if (!line_ || !line_->Parent())
        return nullptr;
    for (ReportLine* line = line_->PreviousLine(); line; line = line->PreviousLine())
        if (ReportCell* cell = line->CellUnder(this))
            return cell == this ? nullptr : cell;
    return nullptr;
}

bool ReportCell::CanRemove(uint8_t perPartCheck) const
{
    if (!line_)
        return false;
    const ReportCell* first = line_->FirstRealCell();
    // First and last being the same means a single real cell, which must stay so that the line is
    // never left without one.
    if (!first || first == line_->LastRealCell())
        return false;
    if (!perPartCheck)
        return true;
    const ReportCell* previous = PreviousCell();
    const ReportCell* next = NextCell();
    switch (columnRole_) {
    case kDescriptionRole:
        // Any previous cell is enough here, which relies on the parts standing in the order
        // description, period, total; the total case mirrors this with the next cell. In a line
        // with one cell of each part, none can be removed.
        return previous || (next && next->ColumnRole() == kDescriptionRole);
    case kPeriodRole:
        return (previous && previous->ColumnRole() == kPeriodRole) || (next && next->ColumnRole() == kPeriodRole);
    case kTotalRole:
        return next || (previous && previous->ColumnRole() == kTotalRole);
    default:
        return false;
    }
}

// ---- Stored form ----

Result ReportCell::ReadRecord(ByteStream& file)
{
    return ReadFixedRecord<kRecordBytes>(file, [this](LittleEndianReader& record) {
        // Twelve flag bytes and four shorts make up the 20 bytes. The order is the file format, so
        // it must match WriteRecord exactly; content kind, field, text and font are not part of
        // this record.
        for (uint8_t* flag : {&bold_, &italic_, &underline_, &cumulative_, &pageMarker_, &pageBreak_, &leftBorder_,
                              &rightBorder_, &topBorder_, &bottomBorder_, &filler_, &repeated_})
            *flag = record.Byte();
        assignmentClass_ = record.Short();
        columnRole_ = record.Short();
        width_ = record.Short();
        justification_ = record.Short();
    });
}

Result ReportCell::WriteRecord(ByteStream& file) const
{
    return WriteFixedRecord<kRecordBytes>(file, [this](LittleEndianWriter& record) {
        for (uint8_t flag : {bold_, italic_, underline_, cumulative_, pageMarker_, pageBreak_, leftBorder_,
                             rightBorder_, topBorder_, bottomBorder_, filler_, repeated_})
            record.Byte(flag);
        record.Short(assignmentClass_);
        record.Short(columnRole_);
        record.Short(width_);
        record.Short(justification_);
    });
}

// ---- Position record ----

void ReportPosition::Clear()
{
    block_ = nullptr;
    line_ = nullptr;
    cell_ = nullptr;
    kind_ = kNothing;
}

void ReportPosition::SetBlock(ReportBlock* block)
{
    // Clearing first drops the previous target, so a null argument leaves the record at kNothing;
    // SetLine and SetCell work the same way.
    Clear();
    if (block) {
        block_ = block;
        kind_ = kBlock;
    }
}

void ReportPosition::SetLine(ReportLine* line)
{
    Clear();
    if (line) {
        line_ = line;
        kind_ = kLine;
    }
}

void ReportPosition::SetCell(ReportCell* cell)
{
    Clear();
    if (cell) {
        cell_ = cell;
        kind_ = kCell;
    }
}
