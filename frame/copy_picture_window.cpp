/*
 * Runs one rubber-band drag over the frame and copies the chosen screen area. The press fixes one
 * corner, each drag step moves the other, and the release erases the band, copies and posts the
 * closing command. The band is drawn by inverting, so each InvertBand that shows it must be
 * matched by one with the same points that removes it; bandShown_ keeps track of which is due.
 */
#include "frame/copy_picture_window.h"

#include <algorithm>

#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "frame/clipboard_manager.h"
#include "platform/classlib/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// The pane's own pixel of an event: top-down client coordinates.
int16_t EventX(const MouseEvt& event) { return int16_t(event.LParamLo()); }
int16_t EventY(const MouseEvt& event) { return int16_t(event.LParamHi()); }

}  // namespace

CopyPictureWindow::CopyPictureWindow(::Window* frame, ClipboardManager* clipboard)
    : BarePane(frame, 1), clipboard_(clipboard), frame_(frame)
{
    win::RECT client{};
    win::GetClientRect(frame->Handle(), &client);
    win::MoveWindow(Handle(), 0, 0, int16_t(client.right - client.left), int16_t(client.bottom - client.top), false);
    win::ShowWindow(Handle(), win::SW_SHOW);
    // Captured so that moves and the release arrive here even when the mouse leaves the pane.
    win::SetCapture(Handle());
    ChangePointer(Pointer(Pointer::Cross));
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set directly as
    // well.
    win::SetCursor(Pointer(Pointer::Cross).Handle());
}

CopyPictureWindow::~CopyPictureWindow()
{
    // Destroyed in mid-drag, the pane would otherwise leave its inverted pixels on the screen.
    if (bandShown_)
        InvertBand();
    if (win::GetCapture() == Handle())
        win::ReleaseCapture();
}

bool CopyPictureWindow::InsidePane(int16_t x, int16_t y) const
{
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    // Right and bottom are exclusive, as in any Windows client rectangle: a width of 100 allows x
    // from 0 to 99.
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void CopyPictureWindow::InvertBand()
{
    const int16_t left = std::min(pressX_, pointX_);
    const int16_t top = std::min(pressY_, pointY_);
    const int16_t width = int16_t(std::max(pressX_, pointX_) - left);
    const int16_t height = int16_t(std::max(pressY_, pointY_) - top);
    // Toggled before the early returns, so the calls stay paired even when the rectangle is empty
    // and nothing is drawn.
    bandShown_ = bandShown_ ? 0 : 1;
    if (width <= 0 || height <= 0)
        return;
    // The pane paints nothing of its own: what its device context inverts are the pixels of
    // the views under it.
    const win::HDC dc = win::GetDC(Handle());
    if (!dc)
        return;
    const win::HBRUSH brush = win::CreateSolidBrush(GetBrushColor(kRubberBandBrush).ColorRef());
    const win::HGDIOBJ before = win::SelectObject(dc, brush);
    // PATINVERT combines brush and screen by exclusive or, so a second pass over the same area
    // restores the pixels.
    win::PatBlt(dc, left, top, width, height, win::PATINVERT);
    // The brush must be out of the device context before it is deleted.
    win::SelectObject(dc, before);
    win::DeleteObject(brush);
    win::ReleaseDC(Handle(), dc);
}

long CopyPictureWindow::MouseButtonDn(const MouseEvt& event)
{
    const int16_t x = EventX(event);
    const int16_t y = EventY(event);
    // After a completed drag done_ refuses further presses, since the pane is only waiting to be
    // closed.
    if (done_ || !event.isLeftButton() || !InsidePane(x, y)) {
        Beep(500, 75);
        return 0;
    }
    pressed_ = 1;
    pressX_ = pointX_ = x;
    pressY_ = pointY_ = y;
    // Both corners are equal here, so nothing is drawn yet; the call marks the band as shown for
    // the first drag step to undo.
    InvertBand();
    return 0;
}

long CopyPictureWindow::MouseDrag(const MouseEvt& event)
{
    if (!pressed_)
        return 0;
    // Removes the old band while pointX_ and pointY_ still describe it; moving the point first
    // would leave traces.
    InvertBand();
    const int16_t x = EventX(event);
    const int16_t y = EventY(event);
    if (event.isLeftHeld() && InsidePane(x, y)) {
        pointX_ = x;
        pointY_ = y;
    } else {
        // Outside the pane, or with the button no longer held, the band keeps its last point.
        Beep(500, 75);
    }
    InvertBand();
    return 0;
}

long CopyPictureWindow::MouseButtonUp(const MouseEvt& event)
{
    if (!pressed_ || !event.isLeftButton())
        return 0;
    // Erased before the copy, or the band would appear in the picture.
    if (bandShown_)
        InvertBand();
    pressed_ = 0;
    done_ = 1;
    pointX_ = EventX(event);
    pointY_ = EventY(event);
    // The rectangle between press and release in either direction, both ends included; a
    // press and release on one line is no rectangle.
    if (clipboard_ && pressX_ != pointX_ && pressY_ != pointY_) {
        win::POINT topLeft{std::min(pressX_, pointX_), std::min(pressY_, pointY_)};
        // The far corner is exclusive, hence the added 1: a press at x 10 and release at x 4 give
        // left 4 and right 11, seven columns with both ends.
        win::POINT bottomRight{int16_t(std::max(pressX_, pointX_) + 1), int16_t(std::max(pressY_, pointY_) + 1)};
        win::ClientToScreen(Handle(), &topLeft);
        win::ClientToScreen(Handle(), &bottomRight);
        clipboard_->SetOwner(frame_->Handle());
        clipboard_->Empty(frame_->Handle());
        clipboard_->SetOwner(frame_->Handle());
        (void)clipboard_->CopyScreenArea(topLeft, bottomRight);
    }
    if (win::GetCapture() == Handle())
        win::ReleaseCapture();
    ChangePointer(Pointer(Pointer::Arrow));
    win::SetCursor(Pointer(Pointer::Arrow).Handle());
    // Posted rather than called, so this method finishes before the frame acts on the command.
    PostUserMessage(frame_->Handle(), kCopyPictureClosedCommand, 0);
    return 0;
}
