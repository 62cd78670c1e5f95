// The layout editor's Row Format and Block Format dialogs: the font, underline, borders and
// justification of every cell below a row or a block, and for a row its height and the loop
// it heads or ends. Property clicks take effect at once; OK adds the font. Neither has a
// Cancel button: Escape and the close box end them, undoing nothing.
#pragma once

#include <cstdint>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"
#include "report/format_dialog_support.h"

class ReportBlock;
class ReportLine;

namespace row_format_ids {
inline constexpr uint16_t kDialog = 5050;
inline constexpr uint16_t kUnderline = 5051;
inline constexpr uint16_t kBold = 5052;
inline constexpr uint16_t kItalic = 5053;
inline constexpr uint16_t kTop = 5054;
inline constexpr uint16_t kBottom = 5055;
inline constexpr uint16_t kLeft = 5056;
inline constexpr uint16_t kRight = 5057;
inline constexpr uint16_t kJustifyLeft = 5058;
inline constexpr uint16_t kJustifyCenter = 5059;
inline constexpr uint16_t kJustifyRight = 5060;
inline constexpr uint16_t kFace = 5061;
inline constexpr uint16_t kSize = 5062;
inline constexpr uint16_t kAssociation = 5063;
inline constexpr uint16_t kHeight = 5065;
inline constexpr uint16_t kUnitLabel = 5066;
inline constexpr uint16_t kPrinterFonts = 171;
inline constexpr uint16_t kHelpButton = 8;
}  // namespace row_format_ids

namespace block_format_ids {
inline constexpr uint16_t kDialog = 5720;
inline constexpr uint16_t kUnderline = 5721;
inline constexpr uint16_t kBold = 5722;
inline constexpr uint16_t kItalic = 5723;
inline constexpr uint16_t kTop = 5724;
inline constexpr uint16_t kBottom = 5725;
inline constexpr uint16_t kLeft = 5726;
inline constexpr uint16_t kRight = 5727;
inline constexpr uint16_t kJustifyLeft = 5728;
inline constexpr uint16_t kJustifyCenter = 5729;
inline constexpr uint16_t kJustifyRight = 5730;
inline constexpr uint16_t kFace = 5731;
inline constexpr uint16_t kSize = 5732;
inline constexpr uint16_t kPrinterFonts = 5851;
inline constexpr uint16_t kHelpButton = 8;
}  // namespace block_format_ids

// The loops a row can head or end, in the order of the association list: entry 2k + 1 is
// the header and 2k + 2 the footer of loop k.
inline constexpr int16_t kAssociationLoopCount = 15;
uint32_t AssociationLoopMask(int16_t loop);
// The list entry that shows the row's association (0 for an ordinary row).
int16_t AssociationEntryOfLine(const ReportLine& line);

class RowFormatDialog : public StandardDialog {
public:
    // editorKind: 1 report body, 2 page header, 3 page footer. For headers and footers the
    // dialog opens centred over the reference window.
    RowFormatDialog(::Window* parent, ReportLine& line, int16_t editorKind, const ::Window* reference = nullptr);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;

    ComboBox& Association() { return association_; }
    ItemFormatControls& Controls() { return controls_; }

private:
    void ShowHeight();

    ReportLine& line_;
    int16_t editorKind_;
    ComboBox association_;
    ItemFormatControls controls_;
    SingleLineField height_;
    FixedText unitLabel_;
};

class BlockFormatDialog : public StandardDialog {
public:
    // As the Row Format dialog's.
    BlockFormatDialog(::Window* parent, ReportBlock& block, int16_t editorKind, const ::Window* reference = nullptr);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ItemFormatControls& Controls() { return controls_; }

private:
    ItemFormatControls controls_;
};
