// Update regions, WM_PAINT and BeginPaint/EndPaint, scrolling the pixels of a window, the
// window scroll bars' state, and the window areas GDI draws on.
#include <algorithm>
#include <cstring>

#include "platform/gdi/window_surface_source.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"
#include "platform/user/window_system.h"
#include "platform/gdi/gdi.h"

namespace win {

using namespace user;

namespace {

PixelBox ClientBox(const WindowRecord& w) { return {0, 0, w.client.Width(), w.client.Height()}; }

// The caller owns the region returned and must delete it. It starts as an empty region because
// CombineRgn needs an existing one to write to.
HRGN RegionHandle(const RectRegion& region)
{
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const PixelBox& b : region.Boxes()) {
        const RECT r = b.ToRect();
        HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(result, result, piece, RGN_OR);
        DeleteObject(piece);
    }
    return result;
}

// Paints straight on the screen surface without a DC, so the caller must already have cut the area
// down to what is visible. The screen is then told of one box around everything painted.
void FillOnScreen(const RectRegion& screenArea, COLORREF color)
{
    cairo_surface_t* surface = State().screen->Surface();
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    for (const PixelBox& b : screenArea.Boxes())
        cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    const PixelBox bounds = screenArea.Bounds();
    State().screen->Changed({bounds.left, bounds.top, bounds.right, bounds.bottom});
}

// A window that does not clip its children paints over them: every child under the area is
// painted again after it. Its paint asks again, for a child that painted itself before its
// parent got round to it (a button restyled while the dialog that a closed dialog uncovered
// still waited for its paint).
void InvalidateChildrenUnder(const WindowRecord& w, const RectRegion& area, bool erase)
{
    const std::vector<HWND> children = w.children;
    for (HWND child : children) {
        WindowRecord* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        // Turns the parent's client coordinates into the child's. With rect.left 10 and
        // client.left 2, a point at x 30 in the parent is at 18 in the child.
        const int32_t dx = c->rect.left + c->client.left;
        const int32_t dy = c->rect.top + c->client.top;
        for (const PixelBox& box : area.Boxes()) {
            if (box.Intersected(c->rect).Empty())
                continue;
            // Only a child whose client area differs from its whole rectangle has a frame to paint
            // again. The flag is set even if the area touches nothing but the frame, where
            // InvalidateRect adds nothing.
            c->framePending = c->framePending || c->client != PixelBox{0, 0, c->rect.Width(), c->rect.Height()};
            const RECT inChild = box.Offset(-dx, -dy).ToRect();
            // InvalidateRect clips the box to the child's client area and goes on to the
            // grandchildren in the same way.
            InvalidateRect(child, &inChild, erase ? TRUE : FALSE);
        }
    }
}

}  // namespace

// Only records what must be painted; nothing is drawn or sent here. BeginPaint later takes the
// update region and the erase flag together.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    WindowSystemState& s = State();
    // No window means the whole desktop with all the windows in it.
    if (!window) {
        InvalidateTree(s.desktop, true);
        return;
    }
    WindowRecord* w = Find(window);
    if (!w)
        return;
    PixelBox area = rect ? PixelBox::From(*rect) : ClientBox(*w);
    // The update region is kept in client coordinates and inside the client area, so a rectangle
    // wholly outside it leaves no paint pending.
    area = area.Intersected(ClientBox(*w));
    if (area.Empty())
        return;
    w->update.Add(area);
    // Many small boxes would make each later region operation slower, so past the limit one
    // bounding box replaces them, at the price of painting a little more.
    if (w->update.Boxes().size() > kMaxUpdateBoxes)
        w->update = RectRegion(w->update.Bounds());
    // The flag is only ever set here: a later call without erase must not cancel an erase that is
    // already due.
    if (erase)
        w->erasePending = true;
    if (!(w->style & WS_CLIPCHILDREN))
        InvalidateChildrenUnder(*w, RectRegion(area), erase != FALSE);
}

void InvalidateRgn(HWND window, HRGN region, BOOL erase)
{
    // No region stands for the whole client area, here and in ValidateRgn.
    if (!region) {
        InvalidateRect(window, nullptr, erase);
        return;
    }
    // The region's box: at worst a little more is painted than was asked for.
    RECT box;
    if (GetRgnBox(region, &box) == NULLREGION)
        return;
    InvalidateRect(window, &box, erase);
}

void ValidateRgn(HWND window, HRGN region)
{
    if (!region) {
        ValidateRect(window, nullptr);
        return;
    }
    // Only a plain rectangle is taken off: validating more than asked would lose a paint.
    RECT box;
    if (GetRgnBox(region, &box) == SIMPLEREGION)
        ValidateRect(window, &box);
}

void ValidateRect(HWND window, const RECT* rect)
{
    WindowRecord* w = Find(window);
    if (!w)
        return;
    if (rect) {
        w->update.Subtract(PixelBox::From(*rect));
    } else {
        // Validating everything also drops a requested internal paint, which has no area of its
        // own. A pending frame stays pending.
        w->update.Clear();
        w->internalPaint = false;
    }
    // With nothing left to paint there is nothing left to erase, and a stale flag would erase at
    // the next unrelated paint.
    if (w->update.Empty())
        w->erasePending = false;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase)
{
    WindowRecord* w = Find(window);
    if (!w)
        return FALSE;
    // Only reports the bounds; the update region stays as it is until BeginPaint or a validation
    // takes it away.
    const PixelBox bounds = w->update.Bounds();
    if (rect)
        *rect = bounds.ToRect();
    if (erase && w->erasePending && !w->update.Empty()) {
        // Cleared once the erasing is done here, so that BeginPaint does not erase the same area a
        // second time.
        w->erasePending = false;
        EraseBackground(window, 0, w->update);
    }
    return bounds.Empty() ? FALSE : TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags)
{
    WindowRecord* w = Find(window ? window : State().desktop);
    if (!w)
        return FALSE;
    const HWND target = w->handle;
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(target, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
        if (flags & RDW_FRAME)
            w->framePending = true;
        if (flags & RDW_INTERNALPAINT)
            w->internalPaint = true;
        if (flags & RDW_ALLCHILDREN)
            for (HWND child : w->children)
                InvalidateTree(child, true);
    }
    if (flags & RDW_VALIDATE) {
        ValidateRect(target, rect);
        if (flags & RDW_NOFRAME)
            w->framePending = false;
        if (flags & RDW_NOINTERNALPAINT)
            w->internalPaint = false;
    }
    // Comes last, so that the immediate paint sees the flags and regions as changed above.
    if (flags & RDW_UPDATENOW)
        UpdateWindow(target);
    return TRUE;
}

// Takes over the pending state of the window in a fixed order: caret off, frame, update region,
// children, DC, background. A caller that gets a DC must hand the PAINTSTRUCT to EndPaint, which
// releases it and brings the caret back.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowRecord* w = Find(window);
    if (!w || !paint)
        return 0;
    *paint = PAINTSTRUCT{};
    // The caret goes first, so that painting does not run over it; EndPaint shows it again.
    HideCaretForPaint(window);
    if (w->framePending) {
        // Cleared before the send, so that a frame change made by the handler is kept for the next
        // paint.
        w->framePending = false;
        SendMessage(window, WM_NCPAINT, 1, 0);
        // The handler may have destroyed the window, so the record is looked up again before it is
        // used.
        if ((w = Find(window)) == nullptr)
            return 0;
    }
    RectRegion area = w->update;
    area.Intersect(ClientBox(*w));
    const bool erase = w->erasePending;
    // Emptied before the window draws, so that whatever it invalidates while painting stays
    // pending for another WM_PAINT.
    w->update.Clear();
    w->erasePending = false;
    w->internalPaint = false;
    paint->rcPaint = area.Bounds().ToRect();
    if (!(w->style & WS_CLIPCHILDREN))
        InvalidateChildrenUnder(*w, area, erase);

    HDC dc = 0;
    {
        // The DC is clipped to the area being painted, so that drawing and erasing leave the rest
        // of the window alone.
        HRGN clip = RegionHandle(area);
        dc = GetDCEx(window, clip, DCX_CACHE | DCX_INTERSECTRGN);
        DeleteObject(clip);
    }
    paint->hdc = dc;
    if (erase && !area.Empty()) {
        // fErase tells the window that nobody erased the background for it.
        paint->fErase = SendMessage(window, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
    }
    return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc)
        ReleaseDC(window, paint->hdc);
    // The window may have been destroyed while it painted, and then there is no caret to bring
    // back.
    if (Find(window))
        ShowCaretAfterPaint(window);
}

// Paints at once by sending WM_PAINT, the window first and then its children, so that children end
// up on top of what their parent drew.
void UpdateWindow(HWND window)
{
    WindowRecord* w = Find(window);
    if (!w || !IsVisibleChain(*w))
        return;
    if (!w->update.Empty() || w->framePending || w->internalPaint) {
        SendMessage(window, WM_PAINT, 0, 0);
        // The handler may have returned without calling BeginPaint. An empty paint then takes the
        // region away, or the window would stay pending for ever.
        if ((w = Find(window)) != nullptr && (!w->update.Empty() || w->framePending)) {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
        }
    }
    if ((w = Find(window)) == nullptr)
        return;
    // A copy of the list, because a child's paint handler may create or destroy windows; a handle
    // that has gone is skipped by the lookup in UpdateWindow.
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        UpdateWindow(child);
}

// Moves the pixels on the screen when it can and marks only the uncovered strip for painting;
// otherwise the whole area is painted again. In both cases the painting itself waits for a later
// WM_PAINT.
void ScrollWindow(HWND window, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip)
{
    WindowRecord* w = Find(window);
    if (!w || (dx == 0 && dy == 0))
        return;
    const PixelBox clientBox = ClientBox(*w);
    PixelBox area = scroll ? PixelBox::From(*scroll).Intersected(clientBox) : clientBox;
    if (clip)
        area = area.Intersected(PixelBox::From(*clip));
    if (area.Empty())
        return;

    // The caret must be off the screen before the copy, or its image would move along with the
    // pixels.
    HideCaretForPaint(window);
    const PixelBox clientOnScreen = ClientRectOnScreen(*w);
    const RectRegion visible = VisibleRegion(*w, true);
    const PixelBox areaOnScreen = area.Offset(clientOnScreen.left, clientOnScreen.top);
    RectRegion visibleArea = visible;
    visibleArea.Intersect(areaOnScreen);
    // The boxes of a region do not overlap, so equal areas mean that nothing covers any part of
    // it. Otherwise the copy would drag along pixels of another window.
    const bool fullyVisible = visibleArea.Area() == int64_t(areaOnScreen.Width()) * areaOnScreen.Height();

    // The pixels that stay inside the area move; what they leave behind must be painted.
    const PixelBox source = area.Offset(-dx, -dy).Intersected(area);
    // For an area with rows 0 to 100 and dy -10, the source is rows 10 to 100, the destination 0
    // to 90, and rows 90 to 100 are uncovered. A scroll further than the area's size leaves no
    // source, and everything is painted again.
    const PixelBox dest = source.Offset(dx, dy);
    if (fullyVisible && IsVisibleChain(*w) && !source.Empty()) {
        cairo_surface_t* surface = State().screen->Surface();
        // Cairo must finish its own drawing before the pixels are touched directly, and be told
        // afterwards with mark_dirty.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int32_t rowBytes = source.Width() * 4;
        const int32_t sx = source.left + clientOnScreen.left;
        const int32_t dxs = dest.left + clientOnScreen.left;
        auto copyRow = [&](int32_t row) {
            // With dy 0 the source and destination share a row and may overlap, which memmove
            // allows and memcpy does not.
            std::memmove(data + (dest.top + clientOnScreen.top + row) * stride + dxs * 4,
                         data + (source.top + clientOnScreen.top + row) * stride + sx * 4, size_t(rowBytes));
        };
        // Scrolling down copies from the bottom row up, and scrolling up from the top row down, so
        // that no row is overwritten before it has been read.
        if (dy > 0)
            for (int32_t row = source.Height() - 1; row >= 0; --row)
                copyRow(row);
        else
            for (int32_t row = 0; row < source.Height(); ++row)
                copyRow(row);
        cairo_surface_mark_dirty(surface);
        State().screen->Changed({areaOnScreen.left, areaOnScreen.top, areaOnScreen.right, areaOnScreen.bottom});
        RectRegion uncovered(area);
        uncovered.Subtract(dest);
        // What was already waiting to be painted moves with the pixels.
        RectRegion pending = w->update;
        pending.Intersect(area);
        // The old place is taken off first and the moved one added after. With dy -10, pending
        // rows 20 to 30 become rows 10 to 20, because the unpainted pixels are there now.
        w->update.Subtract(area);
        pending.Offset(dx, dy);
        pending.Intersect(area);
        pending.Add(uncovered);
        w->update.Add(pending);
    } else {
        w->update.Add(area);
    }
    w->erasePending = true;
    if (!scroll) {
        // Scrolling the whole client area takes the child windows along.
        const std::vector<HWND> children = w->children;
        for (HWND child : children) {
            WindowRecord* c = Find(child);
            if (!c)
                continue;
            // The child's rectangle is in this window's client coordinates, so adding the scroll
            // distance is enough.
            SetWindowPos(child, 0, int16_t(c->rect.left + dx), int16_t(c->rect.top + dy), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The caret's position is stored apart from the pixels and has to follow the text it stands
    // in.
    if (State().caretOwner == window) {
        State().caretPos.x = int16_t(State().caretPos.x + dx);
        State().caretPos.y = int16_t(State().caretPos.y + dy);
    }
    ShowCaretAfterPaint(window);
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

// ---- Window scroll bars ---------------------------------------------------------------------------

namespace {

// Returns a pointer into the window's record, good only while the window exists. It is null for an
// unknown window and for any bar other than the two of the window itself.
ScrollBarState* BarOf(HWND window, int16_t bar)
{
    WindowRecord* w = Find(window);
    if (!w)
        return nullptr;
    if (bar == SB_HORZ)
        return &w->hscroll;
    if (bar == SB_VERT)
        return &w->vscroll;
    return nullptr;
}

void RedrawBar(HWND window)
{
    // Only marks the frame; the bar is drawn when BeginPaint sends WM_NCPAINT.
    if (WindowRecord* w = Find(window))
        w->framePending = true;
}

}  // namespace

int16_t SetScrollPos(HWND window, int16_t bar, int16_t pos, BOOL redraw)
{
    // For SB_CTL the window is itself the scroll-bar control and keeps its own state, so the
    // question goes to it as a message.
    if (bar == SB_CTL)
        return int16_t(SendMessage(window, SBM_SETPOS, WPARAM(pos), redraw));
    ScrollBarState* s = BarOf(window, bar);
    if (!s)
        return 0;
    const int16_t old = s->pos;
    // The limits may be given in reverse order, and std::clamp needs the smaller one first.
    s->pos = std::clamp(pos, std::min(s->minPos, s->maxPos), std::max(s->minPos, s->maxPos));
    if (redraw)
        RedrawBar(window);
    return old;
}

int16_t GetScrollPos(HWND window, int16_t bar)
{
    if (bar == SB_CTL)
        return int16_t(SendMessage(window, SBM_GETPOS, 0, 0));
    ScrollBarState* s = BarOf(window, bar);
    return s ? s->pos : int16_t(0);
}

void SetScrollRange(HWND window, int16_t bar, int16_t minPos, int16_t maxPos, BOOL redraw)
{
    if (bar == SB_CTL) {
        SendMessage(window, SBM_SETRANGE, WPARAM(redraw), MAKELPARAM(WORD(minPos), WORD(maxPos)));
        return;
    }
    ScrollBarState* s = BarOf(window, bar);
    if (!s)
        return;
    s->minPos = minPos;
    s->maxPos = maxPos;
    // The old position may lie outside the new range: at 80, with a new range of 0 to 50, it
    // becomes 50.
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    // An empty range hides the bar, as in Windows.
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    WindowRecord* w = Find(window);
    const bool want = minPos != maxPos;
    // Only a change between an empty and a real range shows or hides the bar. ShowScrollBar then
    // renews the frame itself, so a separate redraw is needed only in the other case.
    if (w && ((w->style & bit) != 0) != want) {
        ShowScrollBar(window, bar, want ? TRUE : FALSE);
    } else if (redraw) {
        RedrawBar(window);
    }
}

void GetScrollRange(HWND window, int16_t bar, int16_t* minPos, int16_t* maxPos)
{
    if (bar == SB_CTL) {
        // The control packs both limits in one value, the minimum in the low word. The casts to
        // int16_t bring back the sign: 0xFFFF becomes -1.
        const DWORD range = DWORD(SendMessage(window, SBM_GETRANGE, 0, 0));
        if (minPos)
            *minPos = int16_t(LOWORD(range));
        if (maxPos)
            *maxPos = int16_t(HIWORD(range));
        return;
    }
    ScrollBarState* s = BarOf(window, bar);
    if (minPos)
        *minPos = s ? s->minPos : int16_t(0);
    if (maxPos)
        *maxPos = s ? s->maxPos : int16_t(0);
}

void ShowScrollBar(HWND window, int16_t bar, BOOL show)
{
    WindowRecord* w = Find(window);
    if (!w)
        return;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    const DWORD before = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    // A bar takes its room from the client area, so the frame must be worked out again. An
    // unchanged style skips that work.
    if (w->style != before)
        SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace win

namespace win::user {

// Fills the area with the class brush. Given no DC it gets one of its own and calls itself with
// it; if none can be had, it falls back to filling the screen directly, for system colours only.
void EraseBackground(HWND window, HDC dc, const RectRegion& area)
{
    WindowRecord* w = Find(window);
    if (!w || area.Empty())
        return;
    const HBRUSH brush = w->windowClass->info.hbrBackground;
    // A class without a brush leaves its background to the window.
    if (!brush)
        return;
    // A class may give a system colour's index plus one in place of a brush handle, so 6 stands
    // for colour 5. The one is added because index 0 would otherwise look like no brush.
    const bool systemColour = brush <= HBRUSH(kSystemColorCount);
    if (!dc) {
        // Erasing outside BeginPaint: a DC of our own, clipped to the area.
        HRGN clip = RegionHandle(area);
        const HDC own = GetDCEx(window, clip, DCX_CACHE | DCX_INTERSECTRGN);
        DeleteObject(clip);
        if (own) {
            EraseBackground(window, own, area);
            ReleaseDC(window, own);
            return;
        }
    }
    if (dc) {
        const HBRUSH fill = systemColour ? CreateSolidBrush(GetSysColor(int16_t(brush - 1))) : brush;
        for (const PixelBox& b : area.Boxes()) {
            const RECT r = b.ToRect();
            FillRect(dc, &r, fill);
        }
        // Only the brush made here is deleted; the other one belongs to the window class.
        if (systemColour)
            DeleteObject(fill);
        return;
    }
    if (!systemColour)
        return;
    // Without a DC, fill the visible part of the area on the screen directly.
    const PixelBox origin = ClientRectOnScreen(*w);
    RectRegion onScreen = area;
    onScreen.Offset(origin.left, origin.top);
    const RectRegion visible = VisibleRegion(*w, true);
    // Each piece is the overlap of a visible box and an area box. Add ignores the empty ones.
    RectRegion target;
    for (const PixelBox& v : visible.Boxes())
        for (const PixelBox& a : onScreen.Boxes())
            target.Add(a.Intersected(v));
    FillOnScreen(target, GetSysColor(int16_t(brush - 1)));
}

HBRUSH ColorBrush(int16_t index)
{
    if (index < 0 || index >= kSystemColorCount)
        return 0;
    // Brushes are made on first use and kept in the shared state, so callers must not delete what
    // they get. An index out of range gives 0.
    HBRUSH& brush = State().colorBrushes[size_t(index)];
    if (!brush)
        brush = CreateSolidBrush(GetSysColor(index));
    return brush;
}

void ReleaseColorBrush(int16_t index)
{
    if (index < 0 || index >= kSystemColorCount)
        return;
    HBRUSH& brush = State().colorBrushes[size_t(index)];
    if (brush)
        DeleteObject(brush);
    // Reset to 0, so that the next ColorBrush call makes a new brush from the current colour and
    // does not return a deleted handle.
    brush = 0;
}

// The window areas GDI draws on: a window's part of the screen image and what of it is visible.
class ScreenAreaSource : public gdi::WindowSurfaceSource {
public:
    ~ScreenAreaSource() override { ReleaseRegions(); }

    bool GetArea(HWND window, bool client, gdi::WindowArea& area) override
    {
        if (!IsWindowSystemStarted())
            return false;
        WindowSystemState& s = State();
        // No window means the desktop, as for a DC of the whole screen.
        if (!window)
            window = s.desktop;
        WindowRecord* w = Find(window);
        if (!w)
            return false;
        const PixelBox box = client ? ClientRectOnScreen(*w) : WindowRectOnScreen(*w);
        area.surface = s.screen->Surface();
        area.originX = box.left;
        area.originY = box.top;
        area.width = box.Width();
        area.height = box.Height();
        area.visible = 0;
        RectRegion visible = VisibleRegion(*w, client);
        // The visible region comes in screen coordinates and is handed out relative to the area's
        // own corner, to go with originX and originY.
        visible.Offset(-box.left, -box.top);
        // The DC copies the region as it is made and never reads the handle again: the one
        // handed out before goes now, so that each DC made frees what the last one left.
        ReleaseRegions();
        area.visible = RegionHandle(visible);
        // The source stays the owner of the handle until the next call or its own end.
        regions_.push_back(area.visible);
        return true;
    }

    void AreaDrawn(HWND, const RECT& screenRect) override
    {
        if (!IsWindowSystemStarted())
            return;
        // Drawing through a DC goes straight to the screen surface, so the screen has to be told
        // which part changed.
        State().screen->Changed({screenRect.left, screenRect.top, screenRect.right, screenRect.bottom});
    }

private:
    void ReleaseRegions()
    {
        for (HRGN r : regions_)
            DeleteObject(r);
        regions_.clear();
    }
    std::vector<HRGN> regions_;
};

namespace {
std::unique_ptr<ScreenAreaSource>& Source()
{
    static std::unique_ptr<ScreenAreaSource> source;
    return source;
}
}  // namespace

void InstallSurfaceSource()
{
    Source() = std::make_unique<ScreenAreaSource>();
    gdi::SetWindowSurfaceSource(Source().get());
}

void RemoveSurfaceSource()
{
    // GDI must let go of the pointer before the object behind it is destroyed.
    gdi::SetWindowSurfaceSource(nullptr);
    Source().reset();
}

}  // namespace win::user
