// The "STATIC" class: texts (left with word wrap, centred, right, simple, no word wrap; '&'
// underlines the mnemonic unless SS_NOPREFIX), black/grey/white rectangles and frames, icons.
#include "platform/gdi/gdi.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/resource_pictures.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

// Draws labels, filled rectangles, frames and icons, choosing among them by the type bits of the
// window style. Each control has a small record, made at WM_NCCREATE and dropped at WM_NCDESTROY,
// that holds its font and icon handles; the text stays with the window. Mouse messages are offered
// to whatever lies beneath before the control handles anything. Changes to text, font, icon or
// enabled state lead to Redraw, which gets a visible control painted at once.
struct StaticState {
    HFONT font = 0;
    HICON icon = 0;  // icons are shared by everyone who loads them: never destroyed here
};

ControlTable<StaticState>& Statics()
{
    static ControlTable<StaticState> table;
    return table;
}

COLORREF ShapeColor(DWORD type)
{
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
        return GetSysColor(COLOR_WINDOWFRAME);
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
        return GetSysColor(COLOR_BTNSHADOW);
    default:
        return GetSysColor(COLOR_WINDOW);
    }
}

// Filled rectangles return before any background brush is fetched, since they cover the client
// area themselves. Frames draw just their outline and leave the inside alone, in keeping with the
// see-through setup at creation.
void Paint(HWND window, HDC dc, const StaticState& s)
{
    RECT client;
    GetClientRect(window, &client);
    const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    // This test and the one for frames rely on the black, grey and white styles having consecutive
    // values.
    if (type >= SS_BLACKRECT && type <= SS_WHITERECT) {
        FillColor(dc, client, ShapeColor(type));
        return;
    }
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_STATIC);
    if (type >= SS_BLACKFRAME && type <= SS_WHITEFRAME) {
        FrameColor(dc, client, ShapeColor(type));
        return;
    }
    FillRect(dc, &client, back);
    if (type == SS_ICON) {
        if (s.icon)
            DrawIcon(dc, 0, 0, s.icon);
        return;
    }
    const HFONT old = SelectControlFont(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    // Has to come after ControlColors, so that the grey replaces a text colour set there.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    // Without DT_WORDBREAK a long line is cut at the edge, but line breaks in the text still start
    // new lines, unlike SS_SIMPLE.
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    const std::string text = WindowText(window);
    DrawText(dc, text.c_str(), -1, &client, format);
    // Puts the previous font back, so the control's font isn't left selected in the DC.
    SelectObject(dc, old);
}

bool IsFrame(HWND window)
{
    const DWORD type = DWORD(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK;
    return type >= SS_BLACKFRAME && type <= SS_WHITEFRAME;
}

void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    if (IsWindowVisible(window))
        UpdateWindow(window);
}

}  // namespace

LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        StaticState& made = Statics().Make(window);
        if (IsFrame(window))
            MakeSeeThrough(window);
        const auto* cs = LParamTo<CREATESTRUCT>(lParam);
        // For an icon control the creation text is the resource name. If loading fails the icon
        // stays 0, and Paint shows just the background.
        if (cs && (DWORD(cs->style) & SS_TYPEMASK) == SS_ICON && cs->lpszName && *cs->lpszName)
            made.icon = LoadIcon(cs->hInstance, cs->lpszName);
        return DefWindowProc(window, message, wParam, lParam);
    }
    StaticState* s = Statics().Find(window);
    if (!s)
        return DefWindowProc(window, message, wParam, lParam);
    // A label or frame takes no clicks of its own: whatever it covers gets them.
    if (PassMouseBeneath(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NCDESTROY:
        Statics().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        Paint(window, dc, *s);
        EndPaint(window, &ps);
        return 0;
    }
    // Reports the background as done; Paint fills what it needs, which avoids flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        // The default handling stores the new text, so it must run before the redraw reads it.
        const LRESULT r = DefWindowProc(window, message, wParam, lParam);
        Redraw(window);
        return r;
    }
    case WM_ENABLE:
        Redraw(window);
        return 0;
    case WM_SETFONT:
        s->font = HFONT(wParam);
        // The low word of lParam says whether the sender wants a repaint now.
        if (LOWORD(DWORD(lParam)))
            Redraw(window);
        return 0;
    case WM_GETFONT:
        return LRESULT(s->font);
    // The icon was already loaded at WM_NCCREATE, so its presence can be tested here. A control
    // whose icon failed to load keeps the size it was given.
    case WM_CREATE:
        // An icon static takes the size of an icon, as its picture has.
        if ((DWORD(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK) == SS_ICON && s->icon)
            SetWindowPos(window, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    // Hands back the previous icon without destroying it. The control keeps its size.
    case STM_SETICON: {
        const HICON old = s->icon;
        s->icon = HICON(wParam);
        Redraw(window);
        return LRESULT(old);
    }
    case STM_GETICON:
        return LRESULT(s->icon);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace win::user
