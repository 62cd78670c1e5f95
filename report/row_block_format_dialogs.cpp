#include "report/row_block_format_dialogs.h"

#include <algorithm>

#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/format_samples.h"
#include "report/report_block.h"
#include "report/report_item.h"
#include "report/report_line.h"

namespace {

constexpr uint16_t kNoneText = 15;

struct AssociationLoop {
    uint32_t mask;
    uint16_t headerText, footerText;
};
// The order is part of the meaning: the list is filled from this table, and entry numbers are
// computed from the index here. Moving a row moves its two list entries with it; a loop added here
// needs kAssociationLoopCount raised as well.
constexpr AssociationLoop kAssociationLoops[kAssociationLoopCount] = {
    {0x4, 352, 353},      {0x8, 354, 355},       {0x10, 356, 357},      {0x40, 358, 359},      {0x80, 360, 361},
    {0x200, 362, 363},    {0x800, 1420, 1421},   {0x1000, 1422, 1423},  {0x2000, 1424, 1425},  {0x4000, 1426, 1427},
    {0x8000, 1428, 1429}, {0x10000, 1430, 1431}, {0x20000, 1432, 1433}, {0x40000, 1434, 1435}, {0x80000, 1436, 1437},
};

// Matches the function type that ItemFormatControls takes, hence the general item. An item that is
// not a line is passed over.
void ApplyToLine(ReportItem& item, int16_t kind, uint8_t value)
{
    if (ReportLine* line = item.AsLine())
        line->ApplyProperty(kind, value);
}

void ApplyToBlock(ReportItem& item, int16_t kind, uint8_t value)
{
    if (ReportBlock* block = item.AsBlock())
        block->ApplyProperty(kind, value);
}

namespace row = row_format_ids;
namespace blk = block_format_ids;

// The initializers are positional and must follow the field order of Ids, where left comes before
// bottom; the id numbers themselves run top, bottom, left, right.
constexpr ItemFormatControls::Ids kRowControls = {
    row::kFace,        row::kSize,          row::kBold,         row::kItalic, row::kUnderline,
    row::kTop,         row::kLeft,          row::kBottom,       row::kRight,  row::kPrinterFonts,
    row::kJustifyLeft, row::kJustifyCenter, row::kJustifyRight,
};
constexpr ItemFormatControls::Ids kBlockControls = {
    blk::kFace,        blk::kSize,          blk::kBold,         blk::kItalic, blk::kUnderline,
    blk::kTop,         blk::kLeft,          blk::kBottom,       blk::kRight,  blk::kPrinterFonts,
    blk::kJustifyLeft, blk::kJustifyCenter, blk::kJustifyRight,
};

}  // namespace

// An index outside the table gives mask 0 and reads nothing.
uint32_t AssociationLoopMask(int16_t loop)
{
    return loop >= 0 && loop < kAssociationLoopCount ? kAssociationLoops[loop].mask : 0;
}

// The reverse of the choice made in ListBoxSel. A header row with mask 0x10 matches loop 2 and
// gives entry 2 * 2 + 1 = 5; a footer row with that mask gives 6. A mask that equals none of the
// table's shows as entry 0.
int16_t AssociationEntryOfLine(const ReportLine& line)
{
    if (line.AssociationKind() != kHeaderRow && line.AssociationKind() != kFooterRow)
        return 0;
    for (int16_t loop = 0; loop < kAssociationLoopCount; ++loop)
        if (kAssociationLoops[loop].mask == line.AssociationMask())
            return int16_t(2 * loop + (line.AssociationKind() == kHeaderRow ? 1 : 2));
    return 0;
}

// ---- Row Format ----

RowFormatDialog::RowFormatDialog(::Window* parent, ReportLine& line, int16_t editorKind, const ::Window* reference)
    : StandardDialog(parent, row::kDialog), line_(line), editorKind_(editorKind), association_(this, row::kAssociation),
      controls_(*this, kRowControls, line, &ApplyToLine), height_(this, row::kHeight, this),
      unitLabel_(this, row::kUnitLabel)
{
    MarkEditedLibraryChanged(editorKind_);
    PlaceOverReference(*this, editorKind_, reference);
    unitLabel_.SetText(LengthUnitText().c_str());
    AddResStringToList(association_, kNoneText);
    for (const AssociationLoop& loop : kAssociationLoops) {
        AddResStringToList(association_, loop.headerText);
        AddResStringToList(association_, loop.footerText);
    }
    association_.ChangeSelection(AssociationEntryOfLine(line_));
    // A page header or footer has no loops to associate a row with.
    if (editorKind_ != kReportBodyKind)
        association_.Disable();
    ShowHeight();
    EnableHelp(true);
}

void RowFormatDialog::ShowHeight()
{
    height_.SetText(LengthText(line_.GetHeight20()).c_str());
    // Text set by the program must not count as an edit by the user that still waits for
    // validation.
    height_.SetModified(false);
}

bool RowFormatDialog::IsValidatedField(int16_t controlId) { return controlId == row::kHeight; }

// Returns true on each path, so a height never holds the user in the field. Leaving through the
// cancel id skips the step and drops a typed height that was not yet applied.
bool RowFormatDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if ((triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL) || fieldId != row::kHeight)
        return true;
    char text[31] = {};
    height_.GetText(text, int16_t(sizeof text));
    int32_t height = LengthFromText(text);
    // Out of range is held to the bounds without a message.
    height = std::max<int32_t>(height, kLeastLength20);
    // The upper bound depends on the kind of definition and is applied last, so it wins if the two
    // bounds ever cross. ShowHeight then replaces the typed text with the height the row really
    // holds.
    height = std::min<int32_t>(height, MaxRowHeight20(editorKind_));
    line_.SetHeight20(int16_t(height));
    ShowHeight();
    return true;
}

long RowFormatDialog::ListBoxSel(const ControlEvt& event)
{
    const uint16_t id = event.GetControlID();
    if (!CheckPendingField(kTriggerListSelect, id))
        return 0;
    // The shared controls see the id first; a true result means the event was theirs. What is left
    // is the association list.
    if (controls_.ListBoxSel(id) || id != row::kAssociation)
        return 0;
    const int16_t entry = association_.GetSelection();
    if (entry <= 0) {
        line_.SetAssociation(kOrdinaryRow, line_.AssociationMask());  // the mask is kept
    } else {
        // Entry 5 is odd, so a header, with loop (5 - 1) / 2 = 2 and mask 0x10. Entry 6 is a
        // footer, and 5 / 2 rounds down to the same loop 2.
        line_.SetAssociation(entry % 2 == 1 ? kHeaderRow : kFooterRow, AssociationLoopMask(int16_t((entry - 1) / 2)));
    }
    // Has to come after SetAssociation, so that the row kind is worked out from the new
    // association.
    line_.UpdateRowKind();
    return 0;
}

long RowFormatDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = event.GetControlID();
    // Gives a typed height the chance to reach the row before the button acts, OK included.
    if (!CheckPendingField(kTriggerButton, id))
        return 0;
    controls_.DialogButton(*this, id, row::kHelpButton, row::kDialog);
    return 0;
}

long RowFormatDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(row::kDialog);
    return 0;
}

// ---- Block Format ----

BlockFormatDialog::BlockFormatDialog(::Window* parent, ReportBlock& block, int16_t editorKind,
                                     const ::Window* reference)
    : StandardDialog(parent, blk::kDialog), controls_(*this, kBlockControls, block, &ApplyToBlock)
{
    MarkEditedLibraryChanged(editorKind);
    PlaceOverReference(*this, editorKind, reference);
    EnableHelp(true);
}

long BlockFormatDialog::ListBoxSel(const ControlEvt& event)
{
    (void)controls_.ListBoxSel(event.GetControlID());
    return 0;
}

long BlockFormatDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = event.GetControlID();
    controls_.DialogButton(*this, id, blk::kHelpButton, blk::kDialog);
    return 0;
}

long BlockFormatDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(blk::kDialog);
    return 0;
}
