// Menus on the screen: the menu bar drawn in its window's frame, popup menus drawn in windows of
// their own, and the modal loop that runs while a menu is open (mouse and keyboard).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/menu_bar_layout.h"
#include "platform/user/menu_table.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// The class that popup windows share; RegisterPopupClass registers it when the first popup opens.
constexpr const char* kPopupClass = "#32768";
// DrawCheck's strokes run from x + 3 to x + 12, so a mark fits inside this column and does not
// touch the text.
constexpr int16_t kCheckMargin = 16;  // the column of check marks, left of the texts
// Room for the arrow of a cascading item too: PaintPopup draws it from 10 to 6 pixels left of the
// box's right edge, clear of the accelerator text, which ends 16 pixels before that edge.
constexpr int16_t kRightMargin = 16;
constexpr int16_t kAccelGap = 16;
constexpr int16_t kSeparatorHeight = 8;

std::string Shown(const std::string& text) { return MenuShownText(text); }
int16_t TextWidth(const std::string& text) { return MenuTextWidth(text); }

// The part after the first tab, or an empty string without one: "&Close\tAlt+F4" gives "Alt+F4".
// MenuShownText returns the other half.
std::string AccelText(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Folds a letter to upper case so that mnemonics match whatever the case typed. Both ranges lie 32
// above their capitals: 'a' (0x61) becomes 0x41 and 0xE4 becomes 0xC4. 0xF7 is left out because it
// is the division sign, not a letter.
uint8_t Fold(uint8_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return uint8_t(c - 32);
    return c;
}

// The folded letter after the first single '&', or 0 if the text has none: "E&xit" gives 'X'.
// Callers compare it with a typed character that is not 0, so an item without a mnemonic does not
// match.
uint8_t Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' stands for a literal one, so both are passed over: in "A && &B" the result
        // is 'B'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return Fold(uint8_t(text[i + 1]));
    }
    return 0;
}

// Line height of the system font, at least 8. Without a screen to measure on it is 16, so popups
// can still be laid out.
int16_t FontHeight()
{
    const HDC dc = GetDC(0);
    if (!dc)
        return 16;
    const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return std::max<int16_t>(tm.tmHeight, 8);
}

int16_t ItemHeight() { return int16_t(FontHeight() + 2); }

// The bar's strip in window coordinates: all its lines.
bool BarStrip(HWND window, RECT* strip)
{
    WindowRecord* w = FindLive(window);
    // A child window's idOrMenu is its control id rather than a menu, and a minimized window shows
    // no bar.
    if (!w || (w->style & (WS_CHILD | WS_MINIMIZE)) || !w->idOrMenu || !FindMenu(HMENU(w->idOrMenu)))
        return false;
    const PixelBox in = ComputeClientInsets(*w);
    // The left inset is passed as the border, so the height is worked out for a width of Width() -
    // 2 * in.left, the same width as the strip below. BarBoxes lays the items out in that width,
    // so both arrive at the same number of lines.
    const int32_t barH = MenuBarHeight(*w, in.left);
    strip->left = int16_t(in.left);
    strip->right = int16_t(w->rect.Width() - in.left);
    strip->top = int16_t(in.top - barH);
    // One row above the client area stays out of the strip, as each line's boxes are one row less
    // than SM_CYMENU high.
    strip->bottom = int16_t(in.top - 1);
    // A window no wider than its two borders has no strip, and callers then draw and hit nothing.
    return strip->right > strip->left;
}

// The item boxes in window coordinates, line by line.
std::vector<RECT> BarBoxes(HWND window)
{
    RECT strip;
    if (!BarStrip(window, &strip))
        return {};
    // Layout boxes start at (0, 0); the loop below moves them to the strip's corner. They stay in
    // the order of the menu's items, so a box's index is the item's position.
    std::vector<RECT> boxes = LayOutMenuBar(GetMenu(window), strip.right - strip.left).boxes;
    for (RECT& box : boxes)
        OffsetRect(&box, strip.left, strip.top);
    return boxes;
}

// One open popup. Level 0 is the first opened, and each further level is the cascade of the
// selected item in the level before it.
struct Level {
    HMENU menu = 0;
    HWND window = 0;
    int32_t selected = -1;
    // Filled once by OpenPopup, one box per item in item order, and then used for painting,
    // hit-testing and placing cascades.
    std::vector<RECT> boxes;  // client coordinates of the popup window
    // Width of the widest item text; PaintPopup starts the accelerator column to its right.
    int16_t textWidth = 0;
};

// The state of one menu session, from opening to the final message. It lives on the stack of
// TrackBar, TrackSystemMenu or TrackPopupMenu; the handlers change it, and RunLoop ends once done
// is set.
struct Tracker {
    HWND owner = 0;
    HMENU bar = 0;  // 0 for a popup tracked on its own
    // Position of the highlighted bar item, or -1 for none. It stays set while that item's popup
    // is open, so that Left and Right move on from it.
    int32_t barSelected = -1;
    std::vector<Level> levels;
    bool done = false;
    // The command to post when the loop ends; it counts only if haveChoice is set, since an item's
    // id may itself be 0.
    UINT chosen = 0;
    bool haveChoice = false;
    bool helpAsked = false;  // F1 left the menu: the owner is asked for help on the item last selected
    bool system = false;     // the system menu: its choice is a WM_SYSCOMMAND
    RECT systemBox{};     // the system-menu box on the screen
    // Time of the press that opened the system menu, against which HandleMouse measures a second
    // press; 0 when the keyboard opened it.
    DWORD openTime = 0;
};

// The one tracker in charge, or null. Popup windows find their items through it, and a non-null
// value keeps a second menu from opening.
Tracker*& Current()
{
    static Tracker* tracker = nullptr;
    return tracker;
}

// The tracker is in charge from the first popup it opens, so that the popup's first paint
// finds its items; it lets go when tracking ends, however it ends.
class TrackerInCharge {
public:
    explicit TrackerInCharge(Tracker& t) { Current() = &t; }
    ~TrackerInCharge() { Current() = nullptr; }
    // A copy would clear Current() when it is destroyed, while the first object's menu is still
    // open.
    TrackerInCharge(const TrackerInCharge&) = delete;
    TrackerInCharge& operator=(const TrackerInCharge&) = delete;
};

// Finds the popup a window belongs to. Null once tracking is over or the level has been popped, in
// which case PaintPopup draws nothing.
Level* LevelOfWindow(HWND window)
{
    Tracker* t = Current();
    if (!t)
        return nullptr;
    for (Level& l : t->levels)
        if (l.window == window)
            return &l;
    return nullptr;
}

void DrawCheck(HDC dc, int16_t x, int16_t midY, COLORREF colour)
{
    const HPEN pen = CreatePen(0, 2, colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, int16_t(x + 3), midY);
    LineTo(dc, int16_t(x + 6), int16_t(midY + 3));
    LineTo(dc, int16_t(x + 12), int16_t(midY - 4));
    // The pen must be out of the DC before it is deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void FillWith(HDC dc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void PaintPopup(HWND window, HDC dc)
{
    const Level* level = LevelOfWindow(window);
    if (!level)
        return;
    const Menu* m = FindMenu(level->menu);
    if (!m)
        return;
    RECT client;
    GetClientRect(window, &client);
    FillWith(dc, client, GetSysColor(COLOR_MENU));
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, 1 /* TRANSPARENT */);
    // Bounded by both lists: the boxes date from the opening of the popup, and the owner can add
    // or remove items while it is open.
    for (size_t i = 0; i < m->items.size() && i < level->boxes.size(); ++i) {
        const MenuItem& item = m->items[i];
        const RECT& box = level->boxes[i];
        if (item.flags & MF_SEPARATOR) {
            // A separator is a one-pixel line through the middle of its box. The continue skips
            // the highlight, so a separator selected with the mouse looks the same.
            const int16_t y = int16_t((box.top + box.bottom) / 2);
            FillWith(dc, RECT{box.left, y, box.right, int16_t(y + 1)}, GetSysColor(COLOR_MENUTEXT));
            continue;
        }
        const bool selected = int32_t(i) == level->selected;
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (selected)
            FillWith(dc, box, GetSysColor(COLOR_HIGHLIGHT));
        // Gray wins over the highlight's text colour, so a disabled item still reads as disabled
        // when selected.
        const COLORREF text =
            grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetTextColor(dc, text);
        const int16_t midY = int16_t((box.top + box.bottom) / 2);
        if (item.flags & MF_CHECKED)
            DrawCheck(dc, box.left, midY, text);
        RECT left{int16_t(box.left + kCheckMargin), box.top, box.right, box.bottom};
        // The '&' marks stay in the string because DrawText turns them into underlines; widths are
        // measured without them.
        const std::string shown = Shown(item.text);
        DrawText(dc, shown.c_str(), int16_t(shown.size()), &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        const std::string accel = AccelText(item.text);
        if (!accel.empty()) {
            // The column starts after the widest text of the whole popup, not this item's own, so
            // that the accelerators line up on the right.
            RECT right{int16_t(box.left + kCheckMargin + level->textWidth + kAccelGap), box.top,
                       int16_t(box.right - kRightMargin), box.bottom};
            DrawText(dc, accel.c_str(), int16_t(accel.size()), &right,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (item.flags & MF_POPUP) {
            // The arrow of a cascading item.
            const HBRUSH brush = CreateSolidBrush(text);
            const HGDIOBJ oldBrush = SelectObject(dc, brush);
            const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            const int16_t ax = int16_t(box.right - 10);
            const POINT arrow[3] = {{ax, int16_t(midY - 4)}, {int16_t(ax + 4), midY}, {ax, int16_t(midY + 4)}};
            Polygon(dc, arrow, 3);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A click in the popup must not take activation away from the owner, which keeps its active
    // look while the menu is open.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Reported as erased because PaintPopup fills the whole client area itself; erasing first
        // would only add flicker.
        return 1;
    // BeginPaint and EndPaint run even if PaintPopup finds no level, since they validate the area;
    // otherwise WM_PAINT would keep coming back.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        PaintPopup(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    WNDCLASS wc;
    // Registered once; later popups find the class here and leave it alone.
    if (GetClassInfo(0, kPopupClass, &wc))
        return;
    wc = WNDCLASS{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
}

void RedrawLevel(const Level& level)
{
    if (!level.window)
        return;
    InvalidateRect(level.window, nullptr, FALSE);
    // Paints at once instead of waiting for the queue to run dry, so the highlight keeps up with
    // the keys and the mouse.
    UpdateWindow(level.window);
}

// Draws the whole bar into the window's frame, with the item at the given position highlighted, or
// none for -1. It needs a window DC because the bar lies outside the client area.
void PaintBar(HWND window, int32_t selected)
{
    RECT strip;
    if (!BarStrip(window, &strip))
        return;
    const HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    FillWith(dc, strip, GetSysColor(COLOR_MENU));
    const Menu* m = FindMenu(GetMenu(window));
    const std::vector<RECT> boxes = BarBoxes(window);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, 1 /* TRANSPARENT */);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const MenuItem& item = m->items[i];
        // An item can also be lit by its own hilite mark, independent of tracking.
        const bool hot = int32_t(i) == selected || item.hilite;
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        RECT box = boxes[i];
        if (box.left >= strip.right)
            break;
        // An item wider than the bar stands alone on its line and is cut off at the strip's edge,
        // so that it does not paint over the frame.
        box.right = std::min(box.right, strip.right);
        if (hot)
            FillWith(dc, box, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc,
                     grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        const std::string shown = Shown(item.text);
        DrawText(dc, shown.c_str(), int16_t(shown.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}

// Tells the owner which item is now selected, for example to show a help line. An index outside
// the menu sends nothing.
void NotifySelect(Tracker& t, HMENU holder, int32_t index)
{
    const Menu* m = FindMenu(holder);
    if (!m || index < 0 || size_t(index) >= m->items.size())
        return;
    const MenuItem& item = m->items[size_t(index)];
    // A popup item has no command of its own, so its menu handle is sent in place of the id;
    // MF_POPUP in the flags tells the owner which of the two it got.
    const WPARAM what = (item.flags & MF_POPUP) ? WPARAM(item.popup) : WPARAM(item.id);
    const WORD flags =
        WORD((item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE);
    SendMessage(t.owner, WM_MENUSELECT, what, MAKELPARAM(flags, holder));
}

// Closes the popups from the given level up, deepest first; 0 closes them all and levelIndex + 1
// closes just the cascades of a level.
void CloseLevelsFrom(Tracker& t, size_t from)
{
    while (t.levels.size() > from) {
        const HWND w = t.levels.back().window;
        // Popped before its window is destroyed, so messages sent during the destruction no longer
        // find the level.
        t.levels.pop_back();
        // The window may be gone already, for example when the owner was destroyed and took its
        // popups along.
        if (w && IsWindow(w))
            DestroyWindow(w);
    }
}

void SelectInLevel(Tracker& t, size_t levelIndex, int32_t index)
{
    if (levelIndex >= t.levels.size())
        return;
    // Deeper popups belong to the old selection and go first. This happens even when the index is
    // unchanged, which is why HandleMouse calls in here only when the item under the mouse
    // differs.
    CloseLevelsFrom(t, levelIndex + 1);
    Level& level = t.levels[levelIndex];
    if (level.selected == index)
        return;
    level.selected = index;
    // The new selection is stored before this, because the repaint reads it back through
    // LevelOfWindow.
    RedrawLevel(level);
    if (index >= 0)
        NotifySelect(t, level.menu, index);
}

// Opens a popup at a screen point (its top-left), after WM_INITMENUPOPUP lets the owner set it up.
void OpenPopup(Tracker& t, HMENU popup, int16_t index, POINT at, bool selectFirst, UINT align = TPM_LEFTALIGN)
{
    if (!FindMenu(popup))
        return;
    // The high word is 1 just for the top popup of the system menu; its cascades, if any, count as
    // ordinary popups.
    SendMessage(t.owner, WM_INITMENUPOPUP, WPARAM(popup),
                MAKELPARAM(WORD(index), t.system && t.levels.empty() ? 1 : 0));
    // Looked up again because the owner's handler may have changed, emptied or destroyed the menu.
    // Measuring starts after this, so the popup fits the items as the handler left them.
    const Menu* m = FindMenu(popup);
    if (!m || m->items.empty())
        return;
    RegisterPopupClass();
    Level level;
    level.menu = popup;
    int16_t textWidth = 0;
    int16_t accelWidth = 0;
    for (const MenuItem& item : m->items) {
        textWidth = std::max(textWidth, TextWidth(Shown(item.text)));
        const std::string accel = AccelText(item.text);
        if (!accel.empty())
            accelWidth = std::max(accelWidth, TextWidth(accel));
    }
    level.textWidth = textWidth;
    // Check column, texts, gap and accelerators if there are any, right margin. With a text width
    // of 80 and an accelerator width of 48 this is 16 + 80 + 16 + 48 + 16 = 176; without
    // accelerators it is 112.
    const int16_t width = int16_t(kCheckMargin + textWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kRightMargin);
    int16_t y = 0;
    const int16_t itemH = ItemHeight();
    for (const MenuItem& item : m->items) {
        const int16_t h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : itemH;
        level.boxes.push_back(RECT{0, y, width, int16_t(y + h)});
        y = int16_t(y + h);
    }
    const int16_t border = GetSystemMetrics(SM_CXBORDER);
    // The boxes are in client coordinates, while the window is created with its outer size, so the
    // border is added on both sides.
    const int16_t outerW = int16_t(width + 2 * border);
    const int16_t outerH = int16_t(y + 2 * border);
    if (align & TPM_RIGHTALIGN)
        at.x = int16_t(at.x - outerW);
    else if (align & TPM_CENTERALIGN)
        at.x = int16_t(at.x - outerW / 2);
    // Keep it on the screen.
    const int16_t screenW = GetSystemMetrics(SM_CXSCREEN);
    const int16_t screenH = GetSystemMetrics(SM_CYSCREEN);
    // The far edge is limited first and 0 last, so a popup larger than the screen keeps its
    // top-left corner visible. With a screen 640 wide and a popup 178 wide, x = 600 becomes 462.
    at.x = int16_t(std::max(0, std::min<int32_t>(at.x, screenW - outerW)));
    at.y = int16_t(std::max(0, std::min<int32_t>(at.y, screenH - outerH)));
    t.levels.push_back(level);
    const HWND w = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, at.x, at.y, outerW, outerH,
                                  t.owner, 0, 0, nullptr);
    // The handle goes into the level before the window is shown, so that the paint forced by
    // UpdateWindow finds its items.
    t.levels.back().window = w;
    if (!w) {
        // A level without a window must not stay behind: callers take an empty level list to mean
        // that nothing opened.
        t.levels.pop_back();
        return;
    }
    // Shown without activation, so the owner stays the active window.
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    // Set when the keyboard opens a popup, so that Return or an arrow key has an item to work
    // from; with the mouse the pointer selects.
    if (selectFirst) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR)) {
                SelectInLevel(t, t.levels.size() - 1, int32_t(i));
                break;
            }
    }
}

// Moves the bar's selection: closes all popups, repaints the bar, notifies the owner and, if open
// is set, drops the item's popup. An index of -1 just clears the highlight.
void SelectBar(Tracker& t, int32_t index, bool open, bool selectFirst)
{
    CloseLevelsFrom(t, 0);
    t.barSelected = index;
    PaintBar(t.owner, index);
    if (index < 0)
        return;
    NotifySelect(t, t.bar, index);
    const Menu* m = FindMenu(t.bar);
    if (!open || !m || size_t(index) >= m->items.size())
        return;
    const MenuItem& item = m->items[size_t(index)];
    // An item without a popup, or a disabled one, is highlighted and nothing drops down.
    if (!(item.flags & MF_POPUP) || (item.flags & (MF_GRAYED | MF_DISABLED)))
        return;
    const std::vector<RECT> boxes = BarBoxes(t.owner);
    RECT outer;
    GetWindowRect(t.owner, &outer);
    // Boxes are in window coordinates, so the window's screen position is added. The extra 1 steps
    // over the row left free under each line: with SM_CYMENU at 20, a first-line box ends at 19
    // and the popup starts at 20.
    const POINT at{int16_t(outer.left + boxes[size_t(index)].left),
                   int16_t(outer.top + boxes[size_t(index)].bottom + 1)};
    OpenPopup(t, item.popup, int16_t(index), at, selectFirst);
}

// Records the command and ends the loop; RunLoop posts it once the popups are closed. A disabled
// item or a separator changes nothing, and the menu stays open.
void Choose(Tracker& t, const MenuItem& item)
{
    if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
        return;
    t.chosen = item.id;
    t.haveChoice = true;
    t.done = true;
}

// Opens a cascading item's popup beside it.
void OpenCascade(Tracker& t, size_t levelIndex, bool selectFirst)
{
    Level& level = t.levels[levelIndex];
    const Menu* m = FindMenu(level.menu);
    if (!m || level.selected < 0)
        return;
    const MenuItem& item = m->items[size_t(level.selected)];
    if (!(item.flags & MF_POPUP) || (item.flags & (MF_GRAYED | MF_DISABLED)))
        return;
    // Mouse moves over the same item come through here again and again; without this test each
    // would stack another copy of the popup.
    if (levelIndex + 1 < t.levels.size())
        return;  // open already
    RECT outer;
    GetWindowRect(level.window, &outer);
    // Overlaps the parent by two pixels and lines up with the item's row.
    const POINT at{int16_t(outer.right - 2), int16_t(outer.top + level.boxes[size_t(level.selected)].top)};
    OpenPopup(t, item.popup, int16_t(level.selected), at, selectFirst);
}

// What Return or a mnemonic does to the selected item: a cascading item opens with its first entry
// selected, another one is chosen.
void Activate(Tracker& t, size_t levelIndex)
{
    Level& level = t.levels[levelIndex];
    const Menu* m = FindMenu(level.menu);
    if (!m || level.selected < 0)
        return;
    const MenuItem item = m->items[size_t(level.selected)];
    if (item.flags & MF_POPUP)
        OpenCascade(t, levelIndex, true);
    else
        Choose(t, item);
}

// The next item up or down that is not a separator, wrapping at the ends. If there are only
// separators the old position comes back, and an empty menu gives -1.
int32_t Step(const Menu& m, int32_t from, int32_t direction)
{
    const int32_t n = int32_t(m.items.size());
    if (n == 0)
        return -1;
    // With nothing selected, Down takes the first item and Up the last.
    int32_t at = from >= 0 ? from : (direction > 0 ? -1 : n);
    for (int32_t k = 0; k < n; ++k) {
        // Adding n before the second remainder keeps the result from going negative: with 5 items,
        // up from 0 gives -1, then 4.
        at = ((at + direction) % n + n) % n;
        if (!(m.items[size_t(at)].flags & MF_SEPARATOR))
            return at;
    }
    return from;
}

// Handles the keys that move, open, close or choose; letters arrive separately as characters in
// HandleChar.
void HandleKey(Tracker& t, WPARAM key)
{
    const bool inPopup = !t.levels.empty();
    switch (key) {
    case VK_MENU:
    case VK_F10:
        // Leaves the menu with no choice made, so no command is posted.
        t.done = true;
        return;
    case VK_F1:
        // RunLoop passes the key on to the owner after the popups are closed.
        t.helpAsked = true;
        t.done = true;
        return;
    case VK_ESCAPE:
        // Escape goes back one step: a cascade returns to its parent, a bar item's popup to the
        // highlighted bar, and the bar alone, or the last popup of a menu without a bar, ends
        // tracking.
        if (t.levels.size() > 1 || (inPopup && !t.bar)) {
            CloseLevelsFrom(t, t.levels.size() - 1);
            if (t.levels.empty())
                t.done = true;
        } else if (inPopup) {
            CloseLevelsFrom(t, 0);  // back to the bar alone
            // The selection falls back to the bar item, so the owner hears about that one again.
            NotifySelect(t, t.bar, t.barSelected);
        } else {
            t.done = true;
        }
        return;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool right = key == VK_RIGHT;
        if (inPopup) {
            Level& deepest = t.levels.back();
            const Menu* m = FindMenu(deepest.menu);
            // Right first tries to open the selected cascade, and Left below first closes the
            // deepest one; if neither applies, the key moves along the bar.
            if (right && m && deepest.selected >= 0 && (m->items[size_t(deepest.selected)].flags & MF_POPUP)) {
                OpenCascade(t, t.levels.size() - 1, true);
                return;
            }
            if (!right && t.levels.size() > 1) {
                CloseLevelsFrom(t, t.levels.size() - 1);
                return;
            }
        }
        if (!t.bar)
            return;
        const Menu* bar = FindMenu(t.bar);
        if (!bar || bar->items.empty())
            return;
        const int32_t n = int32_t(bar->items.size());
        // Wraps around: with 5 items, Right from 4 goes to 0 and Left from 0 goes to 4. The
        // neighbour's popup opens only if one was open before, so a bar that is just highlighted
        // stays that way.
        SelectBar(t, ((t.barSelected + (right ? 1 : -1)) % n + n) % n, inPopup, true);
        return;
    }
    case VK_UP:
    case VK_DOWN: {
        // With only the bar highlighted, both Up and Down drop the selected item's popup.
        if (!inPopup) {
            if (t.bar && t.barSelected >= 0)
                SelectBar(t, t.barSelected, true, true);
            return;
        }
        Level& deepest = t.levels.back();
        const Menu* m = FindMenu(deepest.menu);
        if (!m)
            return;
        SelectInLevel(t, t.levels.size() - 1, Step(*m, deepest.selected, key == VK_DOWN ? 1 : -1));
        return;
    }
    case VK_RETURN:
        if (!inPopup) {
            if (!t.bar || t.barSelected < 0)
                return;
            const Menu* bar = FindMenu(t.bar);
            const MenuItem& item = bar->items[size_t(t.barSelected)];
            if (item.flags & MF_POPUP)
                SelectBar(t, t.barSelected, true, true);
            else
                Choose(t, item);
            return;
        }
        Activate(t, t.levels.size() - 1);
        return;
    default:
        return;
    }
}

// No item has the letter: the owner may name one (WM_MENUCHAR); else a beep.
void MenuChar(Tracker& t, uint8_t c, HMENU menu, size_t levelIndex)
{
    // Tells the owner whether the letter was typed in a popup or on the bar, and whether the
    // system menu is open.
    const WORD flags = WORD((t.levels.empty() ? 0 : MF_POPUP) | (t.system ? MF_SYSMENU : 0));
    const LRESULT answer = SendMessage(t.owner, WM_MENUCHAR, WPARAM(c), MAKELPARAM(flags, menu));
    // The high word of the answer is the action, the low word an item position for action 2. Read
    // as signed, a position of 0xFFFF becomes -1 and is turned down.
    const WORD action = HIWORD(DWORD(answer));
    const int32_t item = int16_t(LOWORD(DWORD(answer)));
    // Looked up after the message, since the owner may have changed the menu while answering.
    const Menu* m = FindMenu(menu);
    if (action == 2 && m && item >= 0 && size_t(item) < m->items.size()) {
        if (t.levels.empty()) {
            if (m->items[size_t(item)].flags & MF_POPUP)
                SelectBar(t, item, true, true);
            else
                Choose(t, m->items[size_t(item)]);
        } else {
            SelectInLevel(t, levelIndex, item);
            Activate(t, levelIndex);
        }
        return;
    }
    // Action 1 closes the menu without a choice.
    if (action == 1) {
        t.done = true;
        return;
    }
    MessageBeep(0);
}

void HandleChar(Tracker& t, uint8_t c)
{
    // Return and Escape also arrive here as control characters after TranslateMessage; HandleKey
    // has already dealt with them.
    if (c < 0x20)
        return;
    const uint8_t typed = Fold(c);
    if (t.levels.empty()) {
        const Menu* bar = FindMenu(t.bar);
        if (!bar)
            return;
        for (size_t i = 0; i < bar->items.size(); ++i)
            if (Mnemonic(bar->items[i].text) == typed) {
                if (bar->items[i].flags & MF_POPUP)
                    SelectBar(t, int32_t(i), true, true);
                else
                    Choose(t, bar->items[i]);
                return;
            }
        // Passes the character as typed, not folded to upper case.
        MenuChar(t, c, t.bar, 0);
        return;
    }
    // Letters go to the deepest open popup; its parents and the bar are not searched.
    const size_t levelIndex = t.levels.size() - 1;
    const Menu* m = FindMenu(t.levels[levelIndex].menu);
    if (!m)
        return;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (Mnemonic(m->items[i].text) == typed) {
            SelectInLevel(t, levelIndex, int32_t(i));
            Activate(t, levelIndex);
            return;
        }
    MenuChar(t, c, t.levels[levelIndex].menu, levelIndex);
}

// Where a screen point falls: a popup level and item, or a bar item. Level -1 is the bar.
struct Hit {
    int32_t level = -2;  // -2: nowhere
    int32_t item = -1;
};

// Tests the popups from the deepest up, since a cascade lies over the edge of its parent, and the
// bar last.
Hit HitAt(Tracker& t, POINT pt)
{
    for (int32_t l = int32_t(t.levels.size()) - 1; l >= 0; --l) {
        const Level& level = t.levels[size_t(l)];
        RECT outer;
        GetWindowRect(level.window, &outer);
        if (!PtInRect(&outer, pt))
            continue;
        POINT local = pt;
        ScreenToClient(level.window, &local);
        for (size_t i = 0; i < level.boxes.size(); ++i)
            if (PtInRect(&level.boxes[i], local))
                return Hit{l, int32_t(i)};
        // On the popup's border: inside the level but on no item, so a press there does not count
        // as one outside the menu.
        return Hit{l, -1};
    }
    if (t.bar) {
        RECT outer;
        GetWindowRect(t.owner, &outer);
        // Bar boxes are in window coordinates, popup boxes in client coordinates, hence the two
        // conversions.
        POINT local{int16_t(pt.x - outer.left), int16_t(pt.y - outer.top)};
        const std::vector<RECT> boxes = BarBoxes(t.owner);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (PtInRect(&boxes[i], local))
                return Hit{-1, int32_t(i)};
    }
    return Hit{};
}

// Takes a mouse event at a screen point. Pressing or dragging selects and opens, and releasing
// chooses, so both click, click and press, drag, release work.
void HandleMouse(Tracker& t, UINT message, POINT pt, DWORD time)
{
    const Hit hit = HitAt(t, pt);
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN;
    const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP;
    const bool move = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
    // Tested before the hit, because the box belongs to neither a popup nor the bar and would
    // otherwise count as a press outside.
    if (t.system && down && PtInRect(&t.systemBox, pt)) {
        // A second press on the box: soon after the first it is the double click that closes the
        // window, later it only closes the menu.
        if (time - t.openTime <= GetDoubleClickTime()) {
            t.chosen = SC_CLOSE;
            t.haveChoice = true;
        }
        t.done = true;
        return;
    }
    if (hit.level == -2) {
        if (down)
            t.done = true;  // a press anywhere else leaves the menu
        return;
    }
    if (hit.level == -1) {
        // Moving along the bar changes the selection only with a popup open or the left button
        // held; otherwise a pointer resting on the bar would upset a selection made with the keys.
        if (down || (move && hit.item != t.barSelected && (!t.levels.empty() || GetKeyState(VK_LBUTTON) < 0))) {
            if (hit.item != t.barSelected || t.levels.empty())
                SelectBar(t, hit.item, true, false);
            else if (down) {
                SelectBar(t, -1, false, false);  // a second press on the open item closes it
                t.done = true;
            }
        }
        // A bar item without a popup is a command by itself and is chosen when the button is
        // released on it.
        if (up && t.barSelected >= 0) {
            const Menu* bar = FindMenu(t.bar);
            const MenuItem& item = bar->items[size_t(t.barSelected)];
            if (!(item.flags & MF_POPUP) && hit.item == t.barSelected)
                Choose(t, item);
        }
        return;
    }
    if (hit.item < 0)
        return;
    const size_t levelIndex = size_t(hit.level);
    // Skipped for the item already selected, as SelectInLevel would close the cascade that is open
    // beside it.
    if (t.levels[levelIndex].selected != hit.item)
        SelectInLevel(t, levelIndex, hit.item);
    const Menu* m = FindMenu(t.levels[levelIndex].menu);
    if (!m)
        return;
    const MenuItem& item = m->items[size_t(hit.item)];
    if (item.flags & MF_POPUP) {
        // Cascades open as soon as the pointer is on their item, with nothing selected in them
        // yet.
        if (down || up || move)
            OpenCascade(t, levelIndex, false);
        return;
    }
    if (up)
        Choose(t, item);
}

// The modal loop: takes messages off the queue until a handler sets done, the owner dies or
// WM_QUIT arrives, then closes the popups and tells the owner the outcome.
void RunLoop(Tracker& t)
{
    Current() = &t;
    // With the capture on the owner, mouse messages keep coming when the pointer leaves its
    // windows. The handlers work from msg.pt, which is in screen coordinates, so it does not
    // matter which window a message names.
    SetCapture(t.owner);
    WindowSystemState& s = State();
    MSG msg;
    while (!t.done && IsWindow(t.owner)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Sent each time the queue is empty, with the deepest popup's window if there is one,
            // so the owner can do background work.
            SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU,
                        MAKELPARAM(t.levels.empty() ? HWND(0) : t.levels.back().window, 0));
            if (t.done)
                break;
            if (s.screen->IsHeadless()) {
                // Headless, only injected input can go on: with none left, the menu closes.
                if (s.rawInput.empty() && s.inputMessages.empty() && s.posted.empty())
                    break;
                continue;
            }
            if (!WaitMessage())
                break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Posted again because this loop has taken it off the queue and the application's own
            // loop must still see it to end.
            PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Produces the character message that HandleChar needs to match mnemonics.
            TranslateMessage(&msg);
            HandleKey(t, msg.wParam);
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            HandleChar(t, uint8_t(msg.wParam));
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Key releases are swallowed, so the owner's default handling does not act on them
            // while a menu is open.
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP: {
            // The second press of a double click counts as an ordinary press; HandleMouse compares
            // the times itself.
            const UINT m = msg.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg.message;
            HandleMouse(t, m, msg.pt, msg.time);
            break;
        }
        default:
            // Paint, timer and other messages still reach their windows, so the rest of the
            // program keeps running.
            DispatchMessage(&msg);
            break;
        }
    }
    // Released only if the owner still holds it; another window may have taken the capture in the
    // meantime.
    if (GetCapture() == t.owner)
        ReleaseCapture();
    CloseLevelsFrom(t, 0);
    // Cleared before the messages below, so that a repaint of the bar shows no selection and the
    // owner's handlers can open a menu of their own.
    Current() = nullptr;
    if (IsWindow(t.owner)) {
        if (t.bar)
            PaintBar(t.owner, -1);
        // The help key reaches the owner while it still knows the item last selected; the
        // menu is closed by then.
        if (t.helpAsked)
            SendMessage(t.owner, WM_KEYDOWN, VK_F1, 1);
        // Checked again because the owner may have destroyed itself while handling the help key.
        // Flags of 0xFFFF with no menu mean that the menu has closed.
        if (IsWindow(t.owner))
            SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        // Posted, not sent: the command runs after this loop has unwound, and a handler that
        // destroys the window does not pull it away from under the tracking code.
        if (t.haveChoice)
            PostMessage(t.owner, t.system ? WM_SYSCOMMAND : WM_COMMAND, WPARAM(t.chosen), 0);
    }
}

// Runs a session on a window's menu bar. With a mouse point, the item under it replaces barIndex;
// without one, barIndex is the item to highlight.
void TrackBar(HWND window, int32_t barIndex, bool open, bool selectFirst, POINT* mousePoint)
{
    if (Current())
        return;  // one menu at a time
    const HMENU bar = GetMenu(window);
    const Menu* m = FindMenu(bar);
    if (!m || m->items.empty())
        return;
    Tracker t;
    t.owner = window;
    t.bar = bar;
    SendMessage(window, WM_INITMENU, WPARAM(bar), 0);
    if (mousePoint) {
        // Hit-tested after WM_INITMENU, since the owner may change the items there and so move
        // their boxes. A press on the bar beside the items opens nothing.
        const Hit hit = HitAt(t, *mousePoint);
        if (hit.level != -1)
            return;
        barIndex = hit.item;
    }
    // Needed before SelectBar, which may open and paint the first popup before RunLoop starts.
    const TrackerInCharge inCharge(t);
    SelectBar(t, barIndex, open, selectFirst);
    RunLoop(t);
}

// System menus by window, made on demand by GetSystemMenu and dropped when the window is
// destroyed.
std::map<HWND, HMENU>& SystemMenus()
{
    static std::map<HWND, HMENU> menus;
    return menus;
}

// The commands of the system menu that apply to the window as it is now.
void UpdateSystemMenu(HWND window, HMENU menu)
{
    const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
    const bool iconic = (style & WS_MINIMIZE) != 0;
    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT id, bool enabled) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    set(SC_RESTORE, iconic || zoomed);
    set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
    set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
}

// Runs a session on the system menu. A pressTime of 0 means the keyboard opened it, and the first
// item then starts out selected.
void TrackSystemMenu(HWND window, DWORD pressTime)
{
    if (Current())
        return;
    const HMENU menu = GetSystemMenu(window, FALSE);
    WindowRecord* w = FindLive(window);
    if (!menu || !w)
        return;
    // Done before WM_INITMENU, so that the owner's handler has the last word on which commands are
    // enabled.
    UpdateSystemMenu(window, menu);
    Tracker t;
    t.owner = window;
    t.system = true;
    t.openTime = pressTime;
    RECT outer;
    GetWindowRect(window, &outer);
    const int16_t border = int16_t(ComputeClientInsets(*w).left);
    // The box in screen coordinates, inside the frame's border at the left end of the caption.
    // With the window at x = 100, a border of 4 and SM_CXSIZE of 18 it spans 104 to 122; the popup
    // hangs from its lower left corner.
    t.systemBox = RECT{int16_t(outer.left + border), int16_t(outer.top + border),
                       int16_t(outer.left + border + GetSystemMetrics(SM_CXSIZE)),
                       int16_t(outer.top + border + GetSystemMetrics(SM_CYCAPTION) - 1)};
    SendMessage(window, WM_INITMENU, WPARAM(menu), 0);
    const TrackerInCharge inCharge(t);
    OpenPopup(t, menu, 0, POINT{t.systemBox.left, t.systemBox.bottom}, pressTime == 0);
    // The popup did not open, for example because the owner emptied the menu; entering the loop
    // would capture the mouse with nothing on the screen.
    if (t.levels.empty())
        return;
    RunLoop(t);
}

}  // namespace

void PaintMenuBar(HWND window)
{
    const Tracker* t = Current();
    // Keeps the highlight when the frame is redrawn in the middle of tracking. Other windows, and
    // sessions without a bar, get a bar with no selection.
    PaintBar(window, t && t->owner == window && t->bar ? t->barSelected : -1);
}

// The item's box in window coordinates. False, with rect untouched, if the window has no bar or
// the position is outside it.
bool MenuBarItemRect(HWND window, int16_t position, RECT* rect)
{
    const std::vector<RECT> boxes = BarBoxes(window);
    if (!rect || position < 0 || size_t(position) >= boxes.size())
        return false;
    *rect = boxes[size_t(position)];
    return true;
}

// The menu part of default message handling. True means the message is dealt with and *result
// holds the answer; false leaves it to the caller's further processing.
bool MenuDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Set while Alt is down and no other key has followed, so that Alt pressed and released by
    // itself opens the bar but Alt+X does not.
    static bool altAlone = false;
    *result = 0;
    switch (message) {
    case WM_NCDESTROY: {
        // A window takes its menu bar and its system menu with it.
        const HMENU bar = GetMenu(window);
        // For a child window the value is a control id, which could happen to equal some menu's
        // handle; hence the style test.
        if (bar && !(DWORD(GetWindowLong(window, GWL_STYLE)) & WS_CHILD) && FindMenu(bar))
            DestroyMenu(bar);
        GetSystemMenu(window, TRUE);
        // False, so the rest of the default destruction still runs.
        return false;
    }
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        if (wParam == VK_MENU) {
            if (!(DWORD(lParam) & 0x40000000))
                altAlone = true;  // not a repeat
            return false;
        }
        altAlone = false;
        // F10 alone acts like Alt; with Shift held it is left to others.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0) {
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        if (wParam == VK_MENU && altAlone) {
            // The press of Alt that closes a menu is taken by RunLoop and does not set this again,
            // so its release does not reopen the bar.
            altAlone = false;
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSCHAR: {
        const HWND top = TopLevelOf(window);
        // Alt+Space asks for the system menu and needs WS_SYSMENU; other characters need a menu
        // bar. If neither applies, the key is left unhandled.
        const bool systemMenu = wParam == ' ' && (DWORD(GetWindowLong(top, GWL_STYLE)) & WS_SYSMENU);
        if (!systemMenu && (wParam == ' ' || !GetMenu(top)))
            return false;
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return true;
    }
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) != SC_KEYMENU)
            return false;
        // lParam carries the key: a space for the system menu, 0 for Alt or F10 alone, otherwise
        // the letter to look up in the bar.
        if (lParam == ' ') {
            if (DWORD(GetWindowLong(window, GWL_STYLE)) & WS_SYSMENU)
                TrackSystemMenu(window, 0);
            return true;
        }
        const Menu* bar = FindMenu(GetMenu(window));
        if (!bar)
            return true;
        const uint8_t typed = Fold(uint8_t(lParam & 0xFF));
        if (!typed) {
            // Highlights the first item without dropping its popup.
            TrackBar(window, 0, false, false, nullptr);
            return true;
        }
        for (size_t i = 0; i < bar->items.size(); ++i)
            if (Mnemonic(bar->items[i].text) == typed) {
                TrackBar(window, int32_t(i), true, true, nullptr);
                return true;
            }
        MessageBeep(0);
        return true;
    }
    case WM_NCLBUTTONDOWN: {
        // Hit-test codes are signed 16-bit values, so the word is sign-extended before comparing.
        if (LRESULT(int16_t(wParam)) == HTSYSMENU && (DWORD(GetWindowLong(window, GWL_STYLE)) & WS_SYSMENU)) {
            // At least 1, because 0 would tell TrackSystemMenu that the keyboard opened the menu.
            TrackSystemMenu(window, std::max<DWORD>(1, GetMessageTime()));
            return true;
        }
        if (LRESULT(int16_t(wParam)) != HTMENU)
            return false;
        POINT pt = MAKEPOINT(lParam);
        // The -1 is replaced by the item TrackBar finds under the point.
        TrackBar(window, -1, true, false, &pt);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace win::user

namespace win {

void DrawMenuBar(HWND window)
{
    // A bar that now needs more or fewer lines moves the client area; otherwise only its items
    // are drawn again.
    if (user::FrameNeedsRefit(window))
        user::RefitFrame(window);
    else
        user::PaintMenuBar(window);
}

// Returns the window's system menu, building it on first use. With revert set it destroys the menu
// and returns 0, and the next plain call builds a fresh one.
HMENU GetSystemMenu(HWND window, BOOL revert)
{
    auto& menus = user::SystemMenus();
    auto it = menus.find(window);
    // Someone may have destroyed the menu by its handle; the dead entry is dropped so that a new
    // menu is built or the revert has nothing to destroy.
    if (it != menus.end() && !IsMenu(it->second)) {
        menus.erase(it);
        it = menus.end();
    }
    if (revert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return 0;
    }
    // Comes after the revert branch, so cleaning up does not depend on the window still being
    // valid.
    if (!IsWindow(window))
        return 0;
    if (it != menus.end())
        return it->second;
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    menus[window] = menu;
    return menu;
}

// Shows a popup at a screen point and returns when it closes. The choice reaches the owner as a
// posted WM_COMMAND; TRUE means that the popup opened, not that something was chosen. Of the
// flags, only the horizontal alignment has an effect.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int16_t x, int16_t y, int16_t, HWND owner, const RECT*)
{
    using namespace user;
    // Refused while another menu is being tracked, for example from an owner's WM_INITMENUPOPUP
    // handler.
    if (!FindMenu(menu) || !owner || !IsWindow(owner) || Current())
        return FALSE;
    Tracker t;
    t.owner = owner;
    SendMessage(owner, WM_INITMENU, WPARAM(menu), 0);
    const TrackerInCharge inCharge(t);
    OpenPopup(t, menu, 0, POINT{x, y}, false, flags);
    if (t.levels.empty())
        return FALSE;
    RunLoop(t);
    return TRUE;
}

}  // namespace win
