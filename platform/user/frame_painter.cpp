// The non-client frame in the Windows 3.1 look: borders, sizing frame, caption with the
// system-menu box and the minimise and maximise buttons, the menu bar's strip and the window
// scroll bars. Drawn straight onto the screen image, clipped to what of the frame is visible.
#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/menu_bar_layout.h"
#include "platform/user/resource_pictures.h"
#include "platform/user/user.h"
#include "platform/user/menus.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// The code paints the non-client part of a window and tells which part of a window scroll bar a
// point hits. PaintFrame clips to the visible area outside the client box, moves the origin to the
// window's corner and draws from the outside in: border, caption, menu strip, scroll bars. The
// small helpers above it take edges as left, top, right, bottom, with right and bottom exclusive.
// ScrollBar and ScrollBarPartAt place the thumb by the same formula, so a change to one must be
// made in the other or presses miss the drawn thumb. ScrollBarHitMessage turns a hit into
// tracking.
void SetColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void Fill(cairo_t* cr, int32_t l, int32_t t, int32_t r, int32_t b, COLORREF c)
{
    // Windows smaller than their decorations produce inverted boxes here. Cairo would fill a
    // rectangle of negative width on the other side of its origin, so such boxes are dropped.
    if (r <= l || b <= t)
        return;
    SetColour(cr, c);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
}

void Frame(cairo_t* cr, int32_t l, int32_t t, int32_t r, int32_t b, COLORREF c)
{
    // The lines lie inside the box because right and bottom are exclusive: a box from 0 to 10 gets
    // its last line at 9.
    Fill(cr, l, t, r, t + 1, c);
    Fill(cr, l, b - 1, r, b, c);
    Fill(cr, l, t, l + 1, b, c);
    Fill(cr, r - 1, t, r, b, c);
}

// A raised button face with the 3-D edges of the time.
void RaisedBox(cairo_t* cr, int32_t l, int32_t t, int32_t r, int32_t b)
{
    Fill(cr, l, t, r, b, GetSysColor(COLOR_BTNFACE));
    // The highlight stops one pixel short of the far corners, which belong to the shadow drawn
    // next.
    Fill(cr, l, t, r - 1, t + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(cr, l, t, l + 1, b - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(cr, l, b - 1, r, b, GetSysColor(COLOR_BTNSHADOW));
    Fill(cr, r - 1, t, r, b, GetSysColor(COLOR_BTNSHADOW));
    // A second shadow line makes the lower and right edges two pixels thick. It starts one pixel
    // in, so the highlight on the left and top stays whole.
    Fill(cr, l + 1, b - 2, r - 1, b - 1, GetSysColor(COLOR_BTNSHADOW));
    Fill(cr, r - 2, t + 1, r - 1, b - 1, GetSysColor(COLOR_BTNSHADOW));
}

enum class Arrow { Up, Down, Left, Right };

// The size is half the base and also the full height: size 4 gives a triangle 8 wide and 4 high,
// centred on the given point.
void Triangle(cairo_t* cr, double cx, double cy, double size, Arrow dir, COLORREF c)
{
    SetColour(cr, c);
    const double h = size / 2;
    switch (dir) {
    case Arrow::Up:
        cairo_move_to(cr, cx - size, cy + h);
        cairo_line_to(cr, cx + size, cy + h);
        cairo_line_to(cr, cx, cy - h);
        break;
    case Arrow::Down:
        cairo_move_to(cr, cx - size, cy - h);
        cairo_line_to(cr, cx + size, cy - h);
        cairo_line_to(cr, cx, cy + h);
        break;
    case Arrow::Left:
        cairo_move_to(cr, cx + h, cy - size);
        cairo_line_to(cr, cx + h, cy + size);
        cairo_line_to(cr, cx - h, cy);
        break;
    case Arrow::Right:
        cairo_move_to(cr, cx - h, cy - size);
        cairo_line_to(cr, cx - h, cy + size);
        cairo_line_to(cr, cx + h, cy);
        break;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Cairo's text calls take UTF-8, while window texts hold one byte per character. Bytes 0x80 to
// 0x9F go through the table; the others are already their own code point. For example 0xE9 becomes
// 0xC3 0xA9.
std::string AnsiToUtf8(const std::string& text)
{
    static constexpr uint16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    // The bytes must be read as unsigned, or those from 0x80 up could turn negative and miss the
    // table range.
    for (unsigned char c : text) {
        uint32_t code = c;
        if (c >= 0x80 && c < 0xA0)
            code = kHigh[c - 0x80];
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            // Three bytes are enough, as no table entry goes beyond 0xFFFF.
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// Arrows kept off by EnableScrollBar are drawn grey; with both off there is no thumb.
void ScrollBar(cairo_t* cr, int32_t l, int32_t t, int32_t r, int32_t b, bool vertical, const ScrollBarState& bar,
               UINT off)
{
    const COLORREF firstInk = GetSysColor((off & ESB_DISABLE_LTUP) ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
    const COLORREF secondInk = GetSysColor((off & ESB_DISABLE_RTDN) ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    Fill(cr, l, t, r, b, GetSysColor(COLOR_SCROLLBAR));
    Frame(cr, l, t, r, b, frame);
    // The arrow buttons are square, so their length is the thickness of the bar. The thumb uses
    // the same length.
    const int32_t arrow = vertical ? (r - l) : (b - t);
    if (vertical) {
        RaisedBox(cr, l + 1, t + 1, r - 1, t + arrow - 1);
        RaisedBox(cr, l + 1, b - arrow + 1, r - 1, b - 1);
        Fill(cr, l, t + arrow - 1, r, t + arrow, frame);
        Fill(cr, l, b - arrow, r, b - arrow + 1, frame);
        Triangle(cr, (l + r) / 2.0, t + arrow / 2.0, 3.5, Arrow::Up, firstInk);
        Triangle(cr, (l + r) / 2.0, b - arrow / 2.0, 3.5, Arrow::Down, secondInk);
    } else {
        RaisedBox(cr, l + 1, t + 1, l + arrow - 1, b - 1);
        RaisedBox(cr, r - arrow + 1, t + 1, r - 1, b - 1);
        Fill(cr, l + arrow - 1, t, l + arrow, b, frame);
        Fill(cr, r - arrow, t, r - arrow + 1, b, frame);
        Triangle(cr, l + arrow / 2.0, (t + b) / 2.0, 3.5, Arrow::Left, firstInk);
        Triangle(cr, r - arrow / 2.0, (t + b) / 2.0, 3.5, Arrow::Right, secondInk);
    }
    // The track is what remains between the two arrow buttons.
    const int32_t track = (vertical ? (b - t) : (r - l)) - 2 * arrow;
    const int32_t span = bar.maxPos - bar.minPos;
    // There is no thumb when the track has no room for it to move or the range is empty. The
    // latter also guards the division below.
    if (track <= arrow || span <= 0 || off == ESB_DISABLE_BOTH)
        return;
    // The thumb's near edge travels over the track less its own length, so the highest position
    // brings it right up to the second arrow. With a track of 100, an arrow of 16 and position 50
    // in 0 to 100, the offset is 84 * 50 / 100 = 42. The product is taken in 64 bits so that it
    // cannot overflow.
    const int32_t offset = int32_t(int64_t(track - arrow) * (bar.pos - bar.minPos) / span);
    if (vertical) {
        const int32_t top = t + arrow + offset;
        RaisedBox(cr, l + 1, top, r - 1, top + arrow);
        Frame(cr, l, top - 1, r, top + arrow + 1, frame);
    } else {
        const int32_t left = l + arrow + offset;
        RaisedBox(cr, left, t + 1, left + arrow, b - 1);
        Frame(cr, left - 1, t, left + arrow + 1, b, frame);
    }
}

}  // namespace

// Paints the whole frame at once from the record's current rectangles and styles. It does nothing
// for an unknown window or the desktop.
void PaintFrame(HWND window)
{
    WindowRecord* w = Find(window);
    if (!w || window == State().desktop)
        return;
    WindowSystemState& s = State();
    const PixelBox outer = WindowRectOnScreen(*w);
    const PixelBox client = ClientRectOnScreen(*w);
    RectRegion area = VisibleRegion(*w, false);
    // Taking the client box out of the region keeps the frame's broad fills from wiping what the
    // window has painted itself.
    area.Subtract(client);
    if (area.Empty())
        return;

    cairo_t* cr = cairo_create(s.screen->Surface());
    // The region's boxes are in screen coordinates, so the clip has to be set before the origin
    // moves to the window's corner.
    for (const PixelBox& b : area.Boxes())
        cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_clip(cr);
    cairo_translate(cr, outer.left, outer.top);

    const int32_t W = outer.Width();
    const int32_t H = outer.Height();
    // Only a top-level window can show the active colours; a child is drawn as inactive even
    // inside the active window.
    const bool active = s.active == TopLevelOf(window) && IsTopLevel(*w);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    int32_t border = 0;

    const HICON classIcon = w->windowClass->info.hIcon;
    if ((w->style & WS_MINIMIZE) && classIcon) {
        // The class's icon on the desktop, drawn below once the frame is done.
        Fill(cr, 0, 0, W, H, GetSysColor(IsTopLevel(*w) ? COLOR_BACKGROUND : COLOR_APPWORKSPACE));
    } else if (w->style & WS_MINIMIZE) {
        // Without an icon: a framed box with the window's colours.
        Fill(cr, 0, 0, W, H, GetSysColor(COLOR_APPWORKSPACE));
        Frame(cr, 0, 0, W, H, frame);
        Fill(cr, 4, 4, W - 4, 10, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    } else {
        if (w->style & WS_THICKFRAME) {
            border = GetSystemMetrics(SM_CXFRAME);
            Fill(cr, 0, 0, W, H, GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
            Frame(cr, 0, 0, W, H, frame);
            // The inner line takes the last pixel of the border, so the caption can start exactly
            // at the border's width.
            Frame(cr, border - 1, border - 1, W - border + 1, H - border + 1, frame);
            // The notches that mark the corners of the sizing frame.
            const int32_t c = GetSystemMetrics(SM_CYCAPTION) + border - 1;
            // Each corner gets one notch in the horizontal edge and one in the vertical edge. With
            // a border of 4 and a caption metric of 20 they sit 23 pixels from the corner, just
            // below the caption's bottom line.
            Fill(cr, c, 0, c + 1, border, frame);
            Fill(cr, W - c - 1, 0, W - c, border, frame);
            Fill(cr, c, H - border, c + 1, H, frame);
            Fill(cr, W - c - 1, H - border, W - c, H, frame);
            Fill(cr, 0, c, border, c + 1, frame);
            Fill(cr, 0, H - c - 1, border, H - c, frame);
            Fill(cr, W - border, c, W, c + 1, frame);
            Fill(cr, W - border, H - c - 1, W, H - c, frame);
        } else if ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME) {
            // WS_CAPTION consists of two bits, so the test above matches a dialog frame without
            // WS_BORDER. The order of these style tests is the same as in ComputeClientInsets,
            // which keeps the drawn border in step with the client area.
            border = GetSystemMetrics(SM_CXDLGFRAME);
            Fill(cr, 0, 0, W, H, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
            Frame(cr, 0, 0, W, H, frame);
            Frame(cr, border - 1, border - 1, W - border + 1, H - border + 1, frame);
        } else if (w->style & WS_BORDER) {
            border = 1;
            Frame(cr, 0, 0, W, H, frame);
        }

        // From here y is the top of the next strip: the caption moves it down, then the menu bar
        // starts there.
        int32_t y = border;
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            // One less than the metric, just as ComputeClientInsets reserves it. The last of these
            // rows is the dividing line.
            const int32_t captionH = GetSystemMetrics(SM_CYCAPTION) - 1;
            const int32_t bottom = y + captionH;
            const int32_t left = border;
            const int32_t right = W - border;
            Fill(cr, left, y, right, bottom - 1, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
            Fill(cr, left, bottom - 1, right, bottom, frame);
            const int32_t button = GetSystemMetrics(SM_CXSIZE);
            int32_t textLeft = left;
            int32_t textRight = right;
            if (w->style & WS_SYSMENU) {
                Fill(cr, left, y, left + button, bottom - 1, GetSysColor(COLOR_BTNFACE));
                Fill(cr, left + button, y, left + button + 1, bottom - 1, frame);
                const int32_t barTop = y + (captionH - 3) / 2;
                // The shadow goes first, one pixel to the right and down, so that the bar drawn
                // after it covers all but its lower and right edge.
                Fill(cr, left + 3, barTop + 1, left + button - 2, barTop + 4, GetSysColor(COLOR_BTNSHADOW));
                Fill(cr, left + 2, barTop, left + button - 3, barTop + 3, GetSysColor(COLOR_BTNHIGHLIGHT));
                Frame(cr, left + 2, barTop, left + button - 3, barTop + 3, frame);
                textLeft = left + button + 1;
            }
            // The buttons are laid out from the right. Each one moves this edge left by its width
            // and its dividing line, so the minimise button takes the outer place when there is no
            // maximise button.
            int32_t bx = right;
            if (w->style & WS_MAXIMIZEBOX) {
                Fill(cr, bx - button - 1, y, bx - button, bottom - 1, frame);
                RaisedBox(cr, bx - button, y, bx, bottom - 1);
                const double cx = bx - button / 2.0;
                // A maximised window shows a pair of arrows, up and down, in place of the single
                // one.
                if (w->style & WS_MAXIMIZE) {
                    Triangle(cr, cx, y + captionH / 2.0 - 3, 3, Arrow::Up, GetSysColor(COLOR_BTNTEXT));
                    Triangle(cr, cx, y + captionH / 2.0 + 3, 3, Arrow::Down, GetSysColor(COLOR_BTNTEXT));
                } else {
                    Triangle(cr, cx, y + captionH / 2.0, 4, Arrow::Up, GetSysColor(COLOR_BTNTEXT));
                }
                bx -= button + 1;
            }
            if (w->style & WS_MINIMIZEBOX) {
                Fill(cr, bx - button - 1, y, bx - button, bottom - 1, frame);
                RaisedBox(cr, bx - button, y, bx, bottom - 1);
                Triangle(cr, bx - button / 2.0, y + captionH / 2.0, 4, Arrow::Down, GetSysColor(COLOR_BTNTEXT));
                bx -= button + 1;
            }
            textRight = bx;
            if (!w->text.empty() && textRight > textLeft) {
                // The clip for the title has to be undone afterwards, or the menu strip and scroll
                // bars below would be cut to the caption.
                cairo_save(cr);
                cairo_rectangle(cr, textLeft, y, textRight - textLeft, captionH - 1);
                cairo_clip(cr);
                cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, 12.5);
                const std::string utf8 = AnsiToUtf8(w->text);
                cairo_text_extents_t ext;
                cairo_text_extents(cr, utf8.c_str(), &ext);
                // The title is centred between the buttons, but a long one starts at the left and
                // is cut on the right. Between 20 and 220 a width of 100 starts at 70; a width of
                // 260 would start at -10 and is put at 22.
                const double tx = std::max<double>(textLeft + 2, (textLeft + textRight - ext.x_advance) / 2.0);
                SetColour(cr, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
                cairo_move_to(cr, tx, y + captionH / 2.0 + 4.5);
                cairo_show_text(cr, utf8.c_str());
                cairo_restore(cr);
            }
            y = bottom;
        }
        if (const int32_t menuH = MenuBarHeight(*w, border); menuH > 0) {
            // The menu bar's strip, one line or more; the menu draws its items into it.
            Fill(cr, border, y, W - border, y + menuH - 1, GetSysColor(COLOR_MENU));
            // The strip's last row is the dividing line, so the items have one row less than the
            // menu bar's height.
            Fill(cr, border, y + menuH - 1, W - border, y + menuH, frame);
        }
        // The client box is in screen coordinates and the origin is now the window's corner, hence
        // the subtraction. The scroll bars are drawn just outside this box, to its right and below
        // it.
        const int32_t cl = client.left - outer.left;
        const int32_t ct = client.top - outer.top;
        const int32_t cr_ = client.right - outer.left;
        const int32_t cb = client.bottom - outer.top;
        if (w->style & WS_VSCROLL)
            ScrollBar(cr, cr_, ct, cr_ + GetSystemMetrics(SM_CXVSCROLL), cb, true, w->vscroll,
                      WindowScrollBarDisabledArrows(window, true));
        if (w->style & WS_HSCROLL)
            ScrollBar(cr, cl, cb, cr_, cb + GetSystemMetrics(SM_CYHSCROLL), false, w->hscroll,
                      WindowScrollBarDisabledArrows(window, false));
        if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL))
            Fill(cr, cr_, cb, cr_ + GetSystemMetrics(SM_CXVSCROLL), cb + GetSystemMetrics(SM_CYHSCROLL),
                 GetSysColor(COLOR_BTNFACE));
    }
    cairo_destroy(cr);
    // The whole outer box is reported as changed, in screen coordinates, even when only a part was
    // visible.
    s.screen->Changed({outer.left, outer.top, outer.right, outer.bottom});
    if ((w->style & WS_MINIMIZE) && classIcon) {
        // The icon goes through a window DC, and only after the cairo drawing, whose backdrop
        // would otherwise cover it.
        if (const HDC dc = GetWindowDC(window)) {
            DrawIcon(dc, int16_t((W - GetSystemMetrics(SM_CXICON)) / 2), int16_t((H - GetSystemMetrics(SM_CYICON)) / 2),
                     classIcon);
            ReleaseDC(window, dc);
        }
        return;
    }
    PaintMenuBar(window);  // the items into the strip left for them
}

// Takes a screen point and returns the scroll code of the part under it, with SB_ENDSCROLL meaning
// that nothing was hit. Horizontal bars use the same codes, where up stands for left and down for
// right.
WPARAM ScrollBarPartAt(HWND window, bool vertical, POINT screenPoint)
{
    WindowRecord* w = Find(window);
    if (!w)
        return SB_ENDSCROLL;
    const PixelBox client = ClientRectOnScreen(*w);
    const ScrollBarState& bar = vertical ? w->vscroll : w->hscroll;
    // The metric serves as both the thickness of the bar and the length of its arrows, as in
    // ScrollBar.
    const int32_t arrow = vertical ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    const int32_t start = vertical ? client.top : client.left;
    const int32_t end = vertical ? client.bottom : client.right;
    const int32_t at = vertical ? screenPoint.y : screenPoint.x;
    const int32_t across = vertical ? screenPoint.x : screenPoint.y;
    const int32_t barStart = vertical ? client.right : client.bottom;
    if (across < barStart || across >= barStart + arrow || at < start || at >= end)
        return SB_ENDSCROLL;
    const int32_t track = end - start - 2 * arrow;
    const int32_t span = bar.maxPos - bar.minPos;
    const int32_t thumb =
        start + arrow +
        (track > arrow && span > 0 ? int32_t(int64_t(track - arrow) * (bar.pos - bar.minPos) / span) : 0);
    // The arrows are tested before the page areas, which are bounded only by the thumb. On a bar
    // from 0 to 132 with arrows of 16 and position 50 in 0 to 100, the thumb covers 58 to 73: 57
    // pages up, 74 pages down and 116 is already the second arrow.
    if (at < start + arrow)
        return SB_LINEUP;
    if (at >= end - arrow)
        return SB_LINEDOWN;
    if (at < thumb)
        return SB_PAGEUP;
    if (at >= thumb + arrow)
        return SB_PAGEDOWN;
    // An empty range has no thumb to drag, so a press on its place counts as no hit.
    return span > 0 ? SB_THUMBTRACK : SB_ENDSCROLL;
}

LRESULT ScrollBarHitMessage(HWND window, LRESULT hit, POINT screenPoint)
{
    // Any hit code other than HTVSCROLL is taken as the horizontal bar, so callers must pass only
    // scroll bar hits.
    const bool vertical = hit == HTVSCROLL;
    const WPARAM part = ScrollBarPartAt(window, vertical, screenPoint);
    // A press on an arrow that EnableScrollBar keeps off, or anywhere on a bar with both off, does nothing.
    const UINT off = WindowScrollBarDisabledArrows(window, vertical);
    if (off == ESB_DISABLE_BOTH || (part == SB_LINEUP && (off & ESB_DISABLE_LTUP)) ||
        (part == SB_LINEDOWN && (off & ESB_DISABLE_RTDN)))
        return 0;
    // A press on the thumb follows the mouse, while arrows and page areas repeat.
    if (part == SB_THUMBTRACK)
        TrackThumb(window, vertical, screenPoint);
    else if (part != SB_ENDSCROLL)
        TrackScrollRepeat(window, vertical, part);
    return 0;
}

}  // namespace win::user
