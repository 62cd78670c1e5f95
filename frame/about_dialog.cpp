/*
 * Shows the start-up logo above an OK button in a modal dialog sized to fit them. The constructor
 * creates the logo and then lays out the window around its size, which also creates the button.
 * Run shows both, waits for the dialog to end and destroys them, so each object can be run once.
 */
#include "frame/about_dialog.h"

#include <algorithm>

#include "core/window_wrappers.h"
#include "frame/services/frame_services.h"
#include "frame/splash_window.h"
#include "platform/classlib/res_string.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = about_ids;

AboutDialog::AboutDialog(::Window* parent, ChangeNode* parentNode) : StandardDialog(parent, ids::Dialog, parentNode)
{
    EnableHelp(true);
    // Must exist before LayOut, which reads its size.
    logo_ = std::make_unique<SplashWindow>(this, true);
    Enable();
    LayOut();
}

// After Run both pointers are already empty and these resets do nothing; they matter for a dialog
// that was built but not run.
AboutDialog::~AboutDialog()
{
    ok_.reset();
    logo_.reset();
}

void AboutDialog::LayOut()
{
    const win::SIZE metrics = GetScrollBarSize();
    const int32_t cx = metrics.cx;
    const int32_t cy = metrics.cy;
    const Dimension logo = logo_->Size();
    const int32_t buttonWidth = 4 * cx;
    const int32_t buttonHeight = cy * 3 / 2;
    const int32_t strip = 3 * cy;
    // Without a logo the dialog is its button strip; it stays wide enough to show the button
    // whole, with an arrow's width on either side.
    const int32_t width = std::max<int32_t>(logo.Width(), buttonWidth + 2 * cx);
    const int32_t height = logo.Height() + strip;

    const Rectangle client = CanvasRect();
    const Dimension outside = GetSize();
    // The size set is that of the whole window, so the frame's share is added: for a wanted width
    // of 400, with a window of 310 around a client area of 300, it is 410.
    ChangeSize(Dimension(int16_t(width + outside.Width() - client.Width()),
                         int16_t(height + outside.Height() - client.Height())));
    CenterOnScreen(*this);

    // The origin is at the bottom, so starting at the strip's height puts the logo directly above
    // the strip.
    logoArea_ = Rectangle(int16_t((width - logo.Width()) / 2), int16_t(strip), logo.Width(), logo.Height());
    logo_->ChangePosition(logoArea_.Origin());
    // The button is centred in the strip: with cy at 16, it has 12 below, 24 of height and 12
    // above, 48 in all.
    buttonArea_ =
        Rectangle(int16_t((width - buttonWidth) / 2), int16_t(cy * 3 / 4), int16_t(buttonWidth), int16_t(buttonHeight));
    const ResString text(ids::OkText);
    ok_ = std::make_unique<PushButton>(this, win::IDOK, buttonArea_, text.Text(), true);
}

int16_t AboutDialog::Run()
{
    ok_->Show();
    ok_->SetFocus();
    logo_->Show();
    const int16_t result = Show();
    ok_.reset();
    logo_.reset();
    return result;
}

// Clicks from other controls are ignored and leave the dialog open.
long AboutDialog::ButtonClick(const ControlEvt& event)
{
    // OK; Escape and the close box end it as cancelled.
    if (event.GetControlID() == win::IDOK)
        EndDlg(win::IDOK);
    else if (event.GetControlID() == win::IDCANCEL)
        EndDlg(win::IDCANCEL);
    return 0;
}

long AboutDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

void RunAboutDialog(::Window* owner, ChangeNode* parentNode)
{
    AboutDialog dialog(owner, parentNode);
    dialog.Run();
}
