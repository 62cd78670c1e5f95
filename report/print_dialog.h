// The Print dialog: the page range (All Pages, or From: and to:) and the two black-printing
// choices of the page setup, which a tick stores at once. "&Print" checks the range, records a
// "Print" command while a batch is being recorded, closes the dialog and, unless the batch
// holds its commands back, runs the Printing dialog on the application's printer object with
// painting suspended and change notifications off; change code 100 follows, so that the
// windows paint what they missed.
#pragma once

#include <cstdint>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

class ChangeNode;
class PrintJob;

namespace print_dialog_ids {
inline constexpr uint16_t kDialog = 1200;
inline constexpr uint16_t kAllPages = 1208;
inline constexpr uint16_t kFromPages = 1209;
inline constexpr uint16_t kFromEdit = 1210;
inline constexpr uint16_t kToEdit = 1211;
inline constexpr uint16_t kPrintButton = 1214;
inline constexpr uint16_t kColorsInBlack = 1216;
inline constexpr uint16_t kGridlinesInBlack = 1217;
inline constexpr uint16_t kPrinterText = 1218;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kPrintCommandName = 1611;  // "Print"
inline constexpr uint16_t kRangeNotValid = 6176;     // "Page Range Not Valid."
// The range "All Pages" stands for: every page of any job.
inline constexpr int16_t kLastPossiblePage = 32767;
// The longest text read from a page edit.
inline constexpr int16_t kPageTextLimit = 10;
}  // namespace print_dialog_ids

class PrintDialog : public StandardDialog {
public:
    // The dialog on the owner; the preview hands over the job it shows, which is then printed
    // instead of a new job of the current view. The caller shows it and destroys it.
    explicit PrintDialog(::Window* parent, PrintJob* previewJob = nullptr, ChangeNode* parentNode = nullptr);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    RadioButton& AllPages() { return allPages_; }
    RadioButton& FromPages() { return fromPages_; }
    SingleLineField& FromField() { return fromField_; }
    SingleLineField& ToField() { return toField_; }
    CheckBox& ColorsInBlack() { return colorsInBlack_; }
    CheckBox& GridlinesInBlack() { return gridlinesInBlack_; }
    std::string PrinterText() const;

private:
    void SelectAllPages(bool all);
    // From and to as the dialog stands: 1 to 32767 for All Pages, else the edits' integers
    // (an edit that holds no integer leaves that end as it was).
    void ReadRange(int16_t& from, int16_t& to) const;
    void RecordPrintCommand(int16_t from, int16_t to);
    void Print(int16_t from, int16_t to);

    PrintJob* previewJob_;
    RadioButton allPages_;
    RadioButton fromPages_;
    SingleLineField fromField_;
    SingleLineField toField_;
    CheckBox colorsInBlack_;
    CheckBox gridlinesInBlack_;
    FixedText printerText_;
    ::Window* parent_;
};

// The main frame's Print command: the Print dialog run modally on the owner.
void RunPrintDialog(::Window* owner, ChangeNode* parentNode);
