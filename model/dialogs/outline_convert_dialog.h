// Outline/Code Convert: chooses the direction of the conversion for one kind of code, shows
// the kind's code format and opens Edit Code Format on it; Convert runs the conversion and
// closes the dialog.
#pragma once

#include <cstdint>

#include "draw/standard_dialog.h"
#include "model/code_structure.h"
#include "model/outline_convert.h"
#include "platform/classlib/control.h"

inline constexpr uint16_t kCodeConvertDialogId = 4450;
namespace code_convert_controls {
constexpr uint16_t Mask = 4451;
constexpr uint16_t OutlineToCode = 4452;
constexpr uint16_t CodeToOutline = 4453;
constexpr uint16_t Edit = 4454;
constexpr uint16_t Convert = 4455;
constexpr uint16_t Help = 8;
}  // namespace code_convert_controls
// The captions of the three kinds, WBS first.
inline constexpr uint16_t kCodeConvertCaptions[3] = {6304, 6305, 6306};

class CodeConvertDialog : public StandardDialog {
public:
    CodeConvertDialog(::Window* owner, CodeKind kind, CodeStructure& structure);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ConvertDirection Direction() const;
    RadioButton& CodeToOutlineButton() { return codeToOutline_; }
    RadioButton& OutlineToCodeButton() { return outlineToCode_; }
    FixedText& MaskText() { return mask_; }
    // Whether Convert found something to convert.
    bool Converted() const { return converted_; }

    // Edit Code Format is opened through this, so that a caller can run it its own way (a
    // test operates the dialog without its modal loop). The default shows it modal.
    virtual void RunFormatDialog();

private:
    void RefreshMask();

    CodeKind kind_;
    CodeStructure& structure_;
    FixedText mask_;
    RadioButton outlineToCode_;
    RadioButton codeToOutline_;
    bool converted_ = false;
};
