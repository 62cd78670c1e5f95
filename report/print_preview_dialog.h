// The print preview: a modal dialog over the main window's client area that shows the pages
// printing the current view would produce. A tool bar along the top steps through the pages,
// switches between the zoomed, whole-page and multi-page modes, prints the job shown, opens
// Page Setup, Print Setup and the Header/Footer dialog (rebuilding the pages afterwards) and
// copies the current page to the clipboard as a picture; a status line along the bottom tells
// where the page shown lies in the grid of pages.
//
// A job too big to page on the page setup closes the preview (at opening, after a rebuild or
// at a paint); the user is told why as the preview goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "draw/button_window.h"
#include "draw/standard_dialog.h"
#include "frame/status_line.h"
#include "platform/classlib/control.h"
#include "report/print_preview_page.h"

class PrintSetupDialog;

class PrintPreviewDialog : public StandardDialog, public PrintPreviewHost {
public:
    static constexpr int16_t kPictureButtonCount = 10;
    // The brush-table entry of the dialog's background.
    static constexpr int16_t kDialogBrush = 9;

    // Builds the dialog with its page window (in whole-page mode) over the parent's client
    // area; when the first job is too big the dialog is ended before it is shown.
    PrintPreviewDialog(::Window* parent, ChangeNode* parentNode);
    ~PrintPreviewDialog() override;

    PrintPreviewPage& Page() { return *page_; }
    PreviewStatusLine& StatusLine() { return *statusLine_; }
    // The picture button of the tool bar with that id, or null.
    PictureButton* Picture(uint16_t id);
    bool TooBig() const { return tooBig_ != 0; }
    // The Print Setup dialog while it is open from the preview, else null.
    PrintSetupDialog* OpenPrintSetup() const { return printSetup_; }

    // ---- The page window's host ----
    void PagesPainted() override;
    void JobTooBig() override;

    // ---- Event operations ----
    long ButtonClick(const ControlEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // The tool bar in one row at the top, the status line along the bottom and the page
    // window between them.
    void LayOutControls();
    // The three mode buttons show the mode in force as pressed.
    void ShowModeButtons();
    void SwitchMode(int16_t mode);
    void CopyPicture();
    void PrintShownJob();
    void RunPageSetup();
    void RunHeaderFooter();
    void RunPrintSetup();

    std::unique_ptr<PrintPreviewPage> page_;
    std::unique_ptr<PushButton> close_;
    std::unique_ptr<PushButton> pageSetup_;
    std::unique_ptr<PushButton> print_;
    std::unique_ptr<PushButton> help_;
    std::array<std::unique_ptr<PictureButton>, kPictureButtonCount> pictures_;
    std::unique_ptr<PreviewStatusLine> statusLine_;
    uint8_t tooBig_ = 0;
    PrintSetupDialog* printSetup_ = nullptr;
};

// Runs the preview modally on the owner.
void RunPrintPreviewDialog(::Window* owner, ChangeNode* parentNode);
