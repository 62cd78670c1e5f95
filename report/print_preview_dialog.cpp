/*
 * Hosts the page window of the preview and turns button clicks into calls on it or into further
 * dialogs. The page window owns the print job; this dialog only borrows it for printing, and asks
 * for a rebuild after a dialog that may have changed the pages. Calls come back through the host
 * interface: after each finished paint the status line and mode buttons are refreshed, and a job
 * that is too big ends the dialog. That end is only noted in a flag at first, and the message
 * appears from the destructor.
 */
#include "report/print_preview_dialog.h"

#include <algorithm>

#include "core/numeric.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/page_setup_dialog.h"
#include "report/print_dialog.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_preview_ids.h"
#include "report/print_setup_dialog.h"
#include "report/services/print_dialog_services.h"

namespace ids = print_preview_ids;

namespace {

// The picture buttons in the order of the tool bar.
constexpr uint16_t kPictureIds[PrintPreviewDialog::kPictureButtonCount] = {
    ids::MultiPage, ids::WholePage,    ids::Zoomed,     ids::PreviousRow, ids::NextRow,
    ids::PreviousPage, ids::NextPage, ids::HeaderFooter, ids::PrintSetup, ids::CopyPicture,
};

// The widths of the status line's three panes, in letters.
constexpr int16_t kStatusPaneWeights[] = {25, 25, 25};

}  // namespace

// The page window is given this dialog as its host while the constructor is still running. Its own
// constructor makes the job but doesn't call the host, so the size of the job is checked here at
// the very end.
PrintPreviewDialog::PrintPreviewDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    close_ = std::make_unique<PushButton>(this, ids::Close);
    pageSetup_ = std::make_unique<PushButton>(this, ids::PageSetup);
    print_ = std::make_unique<PushButton>(this, ids::Print);
    help_ = std::make_unique<PushButton>(this, ids::HelpButton);
    for (int16_t i = 0; i < kPictureButtonCount; ++i) {
        pictures_[std::size_t(i)] = std::make_unique<PictureButton>(this, kPictureIds[i], kPictureIds[i], true, false);
        pictures_[std::size_t(i)]->Show();
        // The resource's control only gave the button its place.
        win::ShowWindow(ControlHandle(kPictureIds[i]), win::SW_HIDE);
    }
    const PrintDialogServices& dialogs = GetPrintDialogServices();
    // RunHeaderFooter calls the service without checking it, so the button must stay disabled when
    // none is provided.
    if (!Provided(dialogs, &PrintDialogServices::runHeaderFooterDialog))
        Picture(ids::HeaderFooter)->Disable();
    if (const Brush* background = ::GetBrush(kDialogBrush, false))
        ChangeBackground(*background);

    page_ = std::make_unique<PrintPreviewPage>(this, this, ids::PageWindow, *this);
    // Without a job there is nothing to hand to the Print dialog.
    if (!page_->Job())
        print_->Disable();
    // The status line keeps to the page window it is given, so it is made after it and destroyed
    // before it.
    statusLine_ = std::make_unique<PreviewStatusLine>(this, this, ids::StatusLine, *page_);

    // Over the parent's client area.
    if (parent && parent->isValid()) {
        // GetClientRect gives left and top as zero, which tells the size but not the place; the
        // corner is turned into screen coordinates separately.
        win::RECT client{};
        win::GetClientRect(parent->Handle(), &client);
        win::POINT corner{0, 0};
        win::ClientToScreen(parent->Handle(), &corner);
        win::MoveWindow(Handle(), corner.x, corner.y, client.right - client.left, client.bottom - client.top, 1);
    }
    // The children are laid out only now that the dialog has its final size.
    LayOutControls();
    page_->Show();
    statusLine_->Show();
    page_->SetMode(PrintPreviewPage::kWholePage);
    // SetMode doesn't call the host, so the buttons are brought into line by hand.
    ShowModeButtons();
    EnableHelp(true);
    if (page_->JobIsTooBig())
        JobTooBig();
}

PrintPreviewDialog::~PrintPreviewDialog()
{
    // The status line refers to the page window and goes first. The page window takes its job with
    // it, and only then are the pooled fonts released.
    statusLine_.reset();
    page_.reset();
    for (auto& picture : pictures_)
        picture.reset();
    if (FontPool* pool = TheFontPool())
        pool->ReleaseAllFonts();
    // The message is owned by the parent, since this dialog is on its way out.
    if (tooBig_)
        ShowError(ids::ImageTooBig, DialogWindow::Parent() ? DialogWindow::Parent()->Handle() : win::HWND(0));
}

// The dialog lives on the stack, so a message about a job that is too big appears as this function
// returns, after the modal loop has ended.
void RunPrintPreviewDialog(::Window* owner, ChangeNode* parentNode)
{
    PrintPreviewDialog dialog(owner, parentNode);
    if (dialog.isValid())
        dialog.Show();
}

PictureButton* PrintPreviewDialog::Picture(uint16_t id)
{
    // The index found in kPictureIds is also the index in pictures_, as the constructor fills both
    // in the same order. An id outside the table gives null; callers here use only ids from the
    // table and don't check.
    for (int16_t i = 0; i < kPictureButtonCount; ++i)
        if (kPictureIds[i] == id)
            return pictures_[std::size_t(i)].get();
    return nullptr;
}

// ---- Layout ----

void PrintPreviewDialog::LayOutControls()
{
    // A size event may arrive before both windows exist; the constructor lays them out itself once
    // they do.
    if (!page_ || !statusLine_)
        return;
    const Rectangle canvas = CanvasRect();
    const win::SIZE gap = GetControlGap();
    ::Window* bar[] = {close_.get(),
                       Picture(ids::MultiPage),
                       Picture(ids::WholePage),
                       Picture(ids::Zoomed),
                       Picture(ids::PreviousRow),
                       Picture(ids::NextRow),
                       Picture(ids::PreviousPage),
                       Picture(ids::NextPage),
                       Picture(ids::HeaderFooter),
                       Picture(ids::PrintSetup),
                       Picture(ids::CopyPicture),
                       pageSetup_.get(),
                       print_.get(),
                       help_.get()};
    int16_t barHeight = 0;
    // The tallest control sets the height of the row, so this pass has to finish before any
    // control is placed.
    for (::Window* control : bar)
        barHeight = std::max<int16_t>(barHeight, control->GetSize().Height());
    int32_t x = gap.cx;
    // Heights are counted upwards from the bottom edge, so the tool bar hangs from the top and the
    // status line sits at zero.
    const int32_t barTop = canvas.Height() - gap.cy;
    for (::Window* control : bar) {
        const Dimension size = control->GetSize();
        // Each control centred on the row's height.
        control->ChangePosition(Point(ClampTo16(x), ClampTo16(barTop - (barHeight + size.Height()) / 2)));
        x += size.Width() + gap.cx;
    }
    const int16_t statusHeight = int16_t(GetScrollBarSize().cy + 6);
    statusLine_->MoveChild(0, 0, canvas.Width(), statusHeight, true);
    statusLine_->LayoutPanes(kStatusPaneWeights);
    const int16_t pageTop = ClampTo16(barTop - barHeight - gap.cy);
    // In a very low window the tool bar and status line may leave no room; the page window then
    // gets height zero, not a negative one.
    page_->MoveChild(0, statusHeight, canvas.Width(), std::max<int16_t>(0, int16_t(pageTop - statusHeight)), true);
}

long PrintPreviewDialog::ReSize(const ReSizeEvt& event)
{
    StandardDialog::ReSize(event);
    LayOutControls();
    return 0;
}

// ---- The page window's host ----

void PrintPreviewDialog::PagesPainted()
{
    // The page window exists before the status line and outlives it, so a paint may find none.
    if (statusLine_)
        statusLine_->RefreshAll();
    // Clicks in the page window change its mode without passing through SwitchMode; the buttons
    // catch up here.
    ShowModeButtons();
}

void PrintPreviewDialog::JobTooBig()
{
    // Kept for the destructor, which shows the message once the page window is gone.
    tooBig_ = 1;
    // A printer switched to in Print Setup may be what made the pages too big: the dialog
    // ends once the button it is handling is done.
    if (printSetup_)
        printSetup_->RequestClose();
    EndDlg(0);
}

void PrintPreviewDialog::ShowModeButtons()
{
    if (!page_)
        return;
    const int16_t mode = page_->GetMode();
    Picture(ids::Zoomed)->SetState(mode == PrintPreviewPage::kZoomed);
    Picture(ids::WholePage)->SetState(mode == PrintPreviewPage::kWholePage);
    Picture(ids::MultiPage)->SetState(mode == PrintPreviewPage::kMultiPage);
}

// ---- Buttons ----

long PrintPreviewDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::Close:
    // Windows sends this id for the Escape key, which so closes the preview like the button.
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::MultiPage:
        SwitchMode(PrintPreviewPage::kMultiPage);
        break;
    case ids::WholePage:
        SwitchMode(PrintPreviewPage::kWholePage);
        break;
    case ids::Zoomed:
        SwitchMode(PrintPreviewPage::kZoomed);
        break;
    case ids::PreviousRow:
        page_->PreviousRow();
        break;
    case ids::NextRow:
        page_->NextRow();
        break;
    case ids::PreviousPage:
        page_->PreviousPage();
        break;
    case ids::NextPage:
        page_->NextPage();
        break;
    case ids::HeaderFooter:
        RunHeaderFooter();
        break;
    case ids::PrintSetup:
        RunPrintSetup();
        break;
    case ids::CopyPicture:
        CopyPicture();
        break;
    case ids::PageSetup:
        RunPageSetup();
        break;
    case ids::Print:
        PrintShownJob();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

void PrintPreviewDialog::SwitchMode(int16_t mode)
{
    if (page_->GetMode() == mode)
        return;
    // A single page has no grid to show; Rebuild in the page window leaves multi-page mode for the
    // same reason.
    if (mode == PrintPreviewPage::kMultiPage && page_->TotalPages() <= 1)
        return;
    page_->SetMode(mode);
    ShowModeButtons();
}

void PrintPreviewDialog::CopyPicture()
{
    // The grid shows many pages at once, and only a single page can be copied.
    if (page_->GetMode() == PrintPreviewPage::kMultiPage) {
        ShowError(ids::NoCopyInMultiPage, Handle());
        return;
    }
    // The earlier state is kept and put back, so a busy pointer set by a caller survives.
    const bool before = SetBusyPointer(this, true);
    {
        // The picture canvas puts the page on the clipboard as the job goes.
        std::unique_ptr<PrintJob> job = CreatePrintJob(this, true);
        // This is a second job, separate from the one shown, and starts at its own first page, so
        // it must be moved to the current one. The block ends it before the pointer is restored.
        if (job && job->GoToPage(page_->CurrentPage()))
            job->PrintPage();
    }
    SetBusyPointer(this, before);
}

void PrintPreviewDialog::PrintShownJob()
{
    {
        // The pages printed are the ones shown: the Print dialog prints this job.
        PrintDialog dialog(this, page_->Job(), this);
        if (dialog.isValid())
            dialog.Show();
    }
    // Runs even after a cancelled dialog. It must wait for the block above to end, because Rebuild
    // frees the job the dialog was given.
    page_->Rebuild();
}

void PrintPreviewDialog::RunPageSetup()
{
    // Any other result leaves the pages as they are, which saves building the job again.
    if (RunPageSetupDialog(this, this) == 1)
        page_->Rebuild();
}

void PrintPreviewDialog::RunHeaderFooter()
{
    // No result is looked at, so the pages are rebuilt however the dialog was closed.
    GetPrintDialogServices().runHeaderFooterDialog(this, this);
    page_->Rebuild();
}

// The pages are made again when the printer changes (change code 45).
void PrintPreviewDialog::RunPrintSetup() { RunPrintSetupDialog(this, this, &printSetup_); }

long PrintPreviewDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
