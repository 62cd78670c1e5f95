/*
 * Gives the layout editor's format dialogs their shared helpers and the controls that edit a whole
 * row or block. Lengths are held in twentieths of an inch and converted to inches or centimetres
 * only when shown or read. ItemFormatControls reads its state from the item: a property click goes
 * through the apply callback, and the boxes are then set again from the item. Font choices gather
 * in the FontControls instead and reach the item only through Accept, which DialogButton calls on
 * OK before it ends the dialog.
 */
#include "report/format_dialog_support.h"

#include <cmath>

#include "core/international_settings.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/dialog_window.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/report_context.h"
#include "report/report_block.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "report/report_units.h"
#include "report/run_definition.h"

namespace {

constexpr uint16_t kCmText = 7013;
constexpr uint16_t kInchText = 7014;
constexpr double kCmPerInch = 2.54;

}  // namespace

void MarkEditedLibraryChanged(int16_t editorKind)
{
    GetFilesServices().markSetupFileChanged(editorKind == kReportBodyKind ? SetupLibraryBit::Reports
                                                                          : SetupLibraryBit::HeadersFooters);
}

void PlaceOverReference(::Window& dialog, int16_t editorKind, const ::Window* reference)
{
    // Validity is tested before the handle is used, so a reference window that is gone leaves the
    // dialog where it is.
    if (editorKind == kReportBodyKind || !reference || !reference->isValid())
        return;
    win::RECT own{}, over{};
    win::GetWindowRect(dialog.Handle(), &own);
    win::GetWindowRect(reference->Handle(), &over);
    // Halves rounded toward zero, as the dialog's own size and the reference's may differ
    // either way.
    const int32_t x = over.left + ((over.right - over.left) - (own.right - own.left)) / 2;
    // A reference from 100 to 500 and a dialog 300 high give 100 + (400 - 300) / 2 = 150; a dialog
    // 500 high gives 50, overlapping equally on both sides.
    const int32_t y = over.top + ((over.bottom - over.top) - (own.bottom - own.top)) / 2;
    win::MoveWindow(dialog.Handle(), x, y, own.right - own.left, own.bottom - own.top, 1);
}

int16_t MaxRowHeight20(int16_t editorKind) { return int16_t(DeviceToChars(LargestRowDeviceHeight(editorKind)) / 2); }

int16_t MaxCellWidth20(int16_t editorKind) { return DeviceToChars(LargestCellDeviceWidth(editorKind)); }

std::string LengthText(int16_t twentieths)
{
    // 30 twentieths are 1.5 inches, or 3.81 when measures are metric.
    double value = double(twentieths) / 20.0;
    if (IsMetricMeasure())
        value *= kCmPerInch;
    String text(20);
    text.FormatReal(value, 0, 2);
    return text.Text();
}

int32_t LengthFromText(const std::string& text)
{
    double value = 0;
    // The result of ToReal decides whether the text counts as a number; when it does not, whatever
    // was left in value is dropped.
    if (String(text.c_str()).ToReal(value) <= 0)
        value = 0;
    if (IsMetricMeasure())
        value /= kCmPerInch;
    // Rounding to the nearest twentieth undoes the loss from showing two decimals: 1 twentieth is
    // 0.127 cm, shown as 0.13, and 0.13 / 2.54 * 20 = 1.02 gives 1 again.
    const double twentieths = std::floor(value * 20.0 + 0.5);
    // A negative number that was typed ends as 0.
    if (twentieths < 0)
        return 0;
    // Capped so that callers can narrow the result to int16_t without overflow.
    return twentieths > INT16_MAX ? INT16_MAX : int32_t(twentieths);
}

std::string LengthUnitText() { return LoadResText(IsMetricMeasure() ? kCmText : kInchText); }

// ---- The row and block controls ----

ItemFormatControls::ItemFormatControls(DialogWindow& dialog, const Ids& ids, ReportItem& item, ApplyProperty apply)
    : ids_(ids), item_(item), apply_(apply), face_(&dialog, ids.face), size_(&dialog, ids.size),
      bold_(&dialog, ids.bold), italic_(&dialog, ids.italic), underline_(&dialog, ids.underline),
      top_(&dialog, ids.top), left_(&dialog, ids.left), bottom_(&dialog, ids.bottom), right_(&dialog, ids.right),
      printerFonts_(&dialog, ids.printerFonts), justifyLeft_(&dialog, ids.justifyLeft),
      justifyCenter_(&dialog, ids.justifyCenter), justifyRight_(&dialog, ids.justifyRight)
{
    FontPool* pool = TheFontPool();
    if (!pool) {
        ownPool_ = std::make_unique<FontPool>();  // no fonts to offer; the dialog still opens
        pool = ownPool_.get();
    }
    // The controls passed here are members built before this body runs. ownPool_ is declared ahead
    // of fonts_, so a private pool is destroyed after the FontControls made with it; keep that
    // order.
    fonts_ = std::make_unique<FontControls>(*pool, item_.GetCommonFont(), face_, size_, bold_, italic_, printerFonts_);
    ShowStates();
    ShowJustification();
}

void ItemFormatControls::ShowStates()
{
    // Only "all cells on" shows checked; mixed and off both show unchecked.
    underline_.SetCheck(item_.GetUnderline() == kPropertyOn ? 1 : 0);
    top_.SetCheck(item_.GetTopBorder() == kPropertyOn ? 1 : 0);
    bottom_.SetCheck(item_.GetBottomBorder() == kPropertyOn ? 1 : 0);
    left_.SetCheck(item_.GetLeftBorder() == kPropertyOn ? 1 : 0);
    right_.SetCheck(item_.GetRightBorder() == kPropertyOn ? 1 : 0);
}

void ItemFormatControls::ShowJustification()
{
    const ReportLine* line = item_.AsLine();
    const ReportBlock* block = item_.AsBlock();
    // An item that is neither a line nor a block counts as not mixed.
    const bool mixed = line ? line->JustificationMixed() != 0 : block && block->JustificationMixed() != 0;
    const int16_t justification = item_.GetJustification();
    // With mixed cells all three buttons stay clear, so none claims a justification that only some
    // cells have.
    justifyLeft_.SetCheck(!mixed && justification == 0);
    justifyRight_.SetCheck(!mixed && justification == 1);
    justifyCenter_.SetCheck(!mixed && justification == 2);
}

void ItemFormatControls::Toggle(int16_t kind, int16_t state)
{
    // A state of 1 applies 0; any other state, mixed included, applies 1, so the first click on a
    // mixed item turns the property on everywhere.
    apply_(item_, kind, ToggledProperty(state));
    ShowStates();
}

bool ItemFormatControls::ButtonClick(uint16_t id)
{
    if (id == ids_.underline)
        Toggle(ReportProperty::Underline, item_.GetUnderline());
    else if (id == ids_.top)
        Toggle(ReportProperty::TopBorder, item_.GetTopBorder());
    else if (id == ids_.bottom)
        Toggle(ReportProperty::BottomBorder, item_.GetBottomBorder());
    else if (id == ids_.left)
        Toggle(ReportProperty::LeftBorder, item_.GetLeftBorder());
    else if (id == ids_.right)
        Toggle(ReportProperty::RightBorder, item_.GetRightBorder());
    else if (id == ids_.bold || id == ids_.italic)
        fonts_->StyleChanged();
    else if (id == ids_.printerFonts) {
        // The box is flipped first, so DeviceChanged runs with the new state in place.
        printerFonts_.Toggle();
        fonts_->DeviceChanged();
    } else if (id == ids_.justifyLeft || id == ids_.justifyCenter || id == ids_.justifyRight) {
        const int16_t kind = id == ids_.justifyLeft     ? ReportProperty::JustifyLeft
                             : id == ids_.justifyCenter ? ReportProperty::JustifyCentre
                                                        : ReportProperty::JustifyRight;
        // Justification is set, not toggled: clicking the chosen button again applies the same
        // value.
        apply_(item_, kind, 1);
        ShowJustification();
    } else
        return false;
    return true;
}

bool ItemFormatControls::ListBoxSel(uint16_t id)
{
    if (id == ids_.face)
        fonts_->FaceChanged();
    else if (id == ids_.size)
        fonts_->SizeChanged();
    else
        return false;
    return true;
}

void ItemFormatControls::Accept()
{
    // An untouched font is not written back, so cells with differing fonts are not given the
    // common one merely because OK was pressed.
    if (!fonts_->Changed())
        return;
    fonts_->Update();
    item_.SetFont(fonts_->Entry());
}

void ItemFormatControls::DialogButton(DialogWindow& dialog, uint16_t id, uint16_t helpButton, uint16_t helpTopic)
{
    if (id == win::IDOK) {
        Accept();
        dialog.EndDlg(0);
    } else if (id == win::IDCANCEL) {
        // Only a pending font choice is dropped here; property clicks have already changed the
        // item and stay.
        dialog.EndDlg(0);
    } else if (id == helpButton) {
        ShowDialogHelp(helpTopic);
    } else {
        (void)ButtonClick(id);
    }
}
