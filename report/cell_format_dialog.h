// The layout editor's Cell Format dialog: what one cell shows (a fixed text, a field of a
// record kind with its display format, a bitmap or a metafile picture), its font, underline,
// borders, justification and width. The record kinds, fields and formats offered fit the
// cell's place in the report tree. Content, field, justification and the edit fields take
// effect on the cell at once; OK stores the check boxes, the format and the font. There is no
// Cancel button: Escape and the close box end the dialog, undoing nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/field_controls.h"
#include "draw/font_controls.h"
#include "draw/font_pool.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ReportBlock;
class ReportCell;

namespace cell_format_ids {
inline constexpr uint16_t kDialog = 4000;
inline constexpr uint16_t kUnderline = 4001;
inline constexpr uint16_t kBold = 4002;
inline constexpr uint16_t kItalic = 4003;
inline constexpr uint16_t kTop = 4004;
inline constexpr uint16_t kBottom = 4005;
inline constexpr uint16_t kLeft = 4006;
inline constexpr uint16_t kRight = 4007;
inline constexpr uint16_t kTextCell = 4008;
inline constexpr uint16_t kDataCell = 4009;
inline constexpr uint16_t kJustifyLeft = 4010;
inline constexpr uint16_t kJustifyCenter = 4011;
inline constexpr uint16_t kJustifyRight = 4012;
inline constexpr uint16_t kType = 4013;
inline constexpr uint16_t kField = 4014;
inline constexpr uint16_t kFace = 4016;
inline constexpr uint16_t kSize = 4017;
inline constexpr uint16_t kWidth = 4018;
inline constexpr uint16_t kBitmap = 4020;
inline constexpr uint16_t kBitmapName = 4021;
inline constexpr uint16_t kPrinterFonts = 4022;
inline constexpr uint16_t kStrikethru = 4023;
inline constexpr uint16_t kMetafile = 4024;
inline constexpr uint16_t kMetafileName = 4025;
inline constexpr uint16_t kFormat = 4026;
inline constexpr uint16_t kText = 6433;
inline constexpr uint16_t kUnitLabel = 6436;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kWidthTooSmall = 6817;
inline constexpr uint16_t kWidthTooLarge = 6818;
inline constexpr uint16_t kNoBitmapFile = 6819;
inline constexpr uint16_t kNoMetafile = 6820;
}  // namespace cell_format_ids

// The types of the Type list (1 Task ... 25 Report) and the content kinds they give.
namespace cell_types {
inline constexpr int16_t kTask = 1;
inline constexpr int16_t kResource = 2;
inline constexpr int16_t kProject = 3;
inline constexpr int16_t kAssignment = 4;            // 5-7 labor, material, other
inline constexpr int16_t kCumulativeAssignment = 8;  // 9-11 labor, material, other
inline constexpr int16_t kLink = 12;
inline constexpr int16_t kNotes = 15;
inline constexpr int16_t kReport = 25;
inline constexpr int16_t kCount = 25;
}  // namespace cell_types

// The types a cell is offered in its place: editor kind 2 or 3, or a report-body cell by the
// loops of the blocks around its line.
std::vector<int16_t> CellTypesOffered(const ReportCell& cell, int16_t editorKind);
// The type that shows the cell's content kind (0 for text, pictures and empty cells).
int16_t CellTypeOfContent(const ReportCell& cell);

class CellFormatDialog : public StandardDialog {
public:
    // editorKind: 1 report body, 2 page header, 3 page footer. For headers and footers the
    // dialog opens centred over the reference window.
    CellFormatDialog(::Window* parent, ReportCell& cell, int16_t editorKind, const ::Window* reference = nullptr);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;

    ComboBox& TypeList() { return type_; }
    ComboBox& FieldList() { return field_; }
    ComboBox& FormatList() { return format_; }
    ComboBox& FaceBox() { return face_; }
    FontControls& Font() { return *fonts_; }
    const std::vector<int16_t>& Types() const { return types_; }

private:
    void FillTypeCombo();
    void SelectTypeOfCell();
    int16_t SelectedType() const;
    void FillFieldList();
    void SelectFieldOfCell();
    int16_t FieldIdOfIndex(int16_t index) const;
    int16_t IndexOfFieldId(int16_t id) const;
    void FillFormatList();
    void UpdateContentControls();
    void ShowContentKind();
    void ShowJustification();
    void ShowWidth();
    void TypeChosen();
    void FieldChosen();
    void DataCellChosen();
    void PictureChosen(uint32_t kind);
    void Accept();
    bool TakeWidth();
    bool TakePictureName(bool bitmap);
    // Shows the message with the field marked unmodified while it shows.
    void WarnAbout(uint16_t messageId, SingleLineField& field);
    void EnableContentFields(bool text, bool bitmap, bool metafile);

    ReportCell& cell_;
    int16_t editorKind_;
    std::vector<int16_t> types_;
    ComboBox type_, face_, field_, size_, format_;
    CheckBox bold_, italic_, underline_, strikethru_, top_, left_, bottom_, right_, printerFonts_;
    RadioButton justifyLeft_, justifyRight_, justifyCenter_;
    RadioButton textCell_, dataCell_, bitmap_, metafile_;
    SingleLineField text_, width_, bitmapName_, metafileName_;
    FixedText unitLabel_;
    std::unique_ptr<FontPool> ownPool_;
    std::unique_ptr<FontControls> fonts_;
};
