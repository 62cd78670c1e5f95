// The "EDIT" class: single-line and multi-line edits with selection by mouse and keyboard, the
// caret, a text limit, the modified flag, a one-step undo (which a second undo takes back),
// password, read-only, upper/lower case and automatic scrolling. Multi-line text keeps its
// lines apart with "\r\n"; without ES_AUTOHSCROLL long lines wrap at the right edge.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

// ReplaceSelection alone enforces the limit, so typed, pasted and EM_REPLACESEL text is cut to it,
// while WM_SETTEXT and the text given at creation are not.
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 65535;
// Pixels kept free at the left and right of the text; FormatRect takes them off the client width.
constexpr int16_t kMargin = 2;

// One line as shown: a whole hard line, or a piece of one that wrapped. Both members are offsets
// into EditState::text. Between two wrapped pieces there is no gap (start + length is the next
// start); between hard lines the one or two break characters lie in the gap.
struct Line {
    size_t start = 0;
    size_t length = 0;  // without the line break
};

// The state of one edit window. The selection is the half-open range between anchor and caret, in
// either order, and equal values mean no selection. The entries in lines describe the present
// text, so a change of text, font or width needs a Layout before anything looks a line up.
struct EditState {
    std::string text;
    size_t anchor = 0;  // where the selection began
    size_t caret = 0;   // where it ends, and the caret is
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool canUndo = false;
    // The other side of the one-step undo: Undo swaps it with text, which is why the same step can
    // be taken back again.
    std::string undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    char passwordChar = 0;
    HFONT font = 0;
    bool focused = false;
    bool tracking = false;
    bool overstrike = false;
    bool allowOverstrike = false;
    int32_t scrollX = 0;   // pixels of the text scrolled off at the left
    size_t firstLine = 0;  // the top visible line of a multi-line edit
    // Indexed by the character as an unsigned byte, so it must keep 256 entries: MeasureFont fills
    // it for the codes 0 to 255.
    std::array<int16_t, 256> widths{};
    int16_t lineHeight = 16;
    int16_t averageWidth = 8;
    // Layout leaves at least one entry, even for empty text. The callers that index with LineOf or
    // clamp to size() - 1 depend on that.
    std::vector<Line> lines;
};

// State by window. Find gives null once WM_NCDESTROY has dropped the entry, and code that has just
// notified the parent uses this to learn whether its EditState reference still holds.
ControlTable<EditState>& Edits()
{
    static ControlTable<EditState> table;
    return table;
}

// The style is read from the window at each call and not cached, so a change made by
// EM_SETREADONLY counts from the next test on.
DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }
bool IsMultiLine(HWND window) { return (StyleOf(window) & ES_MULTILINE) != 0; }
size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// Takes the metrics of s.font from a temporary DC. Height and average width are kept at 1 or more
// because both serve as divisors, in VisibleLines and IndexAt and in the tab stops of CharWidth.
// The widths decide where lines wrap, so a Layout has to follow.
void MeasureFont(HWND window, EditState& s)
{
    const HDC dc = GetDC(window);
    const HFONT old = SelectControlFont(dc, s.font);
    GetCharWidth(dc, 0, 255, s.widths.data());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    s.lineHeight = int16_t(std::max<int16_t>(1, tm.tmHeight));
    s.averageWidth = int16_t(std::max<int16_t>(1, tm.tmAveCharWidth));
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

// What is shown of the text: the password character stands for every character.
char Shown(const EditState& s, char c) { return s.passwordChar ? s.passwordChar : c; }

// x is the distance from the start of the line, which only a tab needs. Stops lie every 8 average
// widths: with an average of 8 a tab at x = 70 is 64 - 6 = 58 wide and ends at 128, and one at x =
// 64 takes the full 64, so a tab is never 0 wide.
int32_t CharWidth(const EditState& s, char c, int32_t x)
{
    if (c == '\t') {
        const int32_t tab = 8 * s.averageWidth;
        return tab - (x % tab);
    }
    // Without the cast a character above 0x7F could be negative where char is signed and index
    // before the array.
    return s.widths[uint8_t(Shown(s, c))];
}

// The width of text[from, to) drawn from the start of a line.
int32_t RunWidth(const EditState& s, size_t from, size_t to)
{
    int32_t x = 0;
    // The running x goes back into CharWidth, so a tab is measured to its own stop. Starting in
    // the middle of a line would move the stops.
    for (size_t i = from; i < to && i < s.text.size(); ++i)
        x += CharWidth(s, s.text[i], x);
    return x;
}

// The area text is laid out and clipped in. A single line is centred vertically: a client 24 high
// with a line height of 16 gives top 4 and bottom 20. The right edge is held at the left margin or
// beyond, so a tiny window yields width 0 and not a negative one.
RECT FormatRect(HWND window, const EditState& s)
{
    RECT client;
    GetClientRect(window, &client);
    if (IsMultiLine(window))
        return MakeRect(kMargin, 1, std::max<int32_t>(kMargin, client.right - kMargin), client.bottom);
    const int32_t top = std::max<int32_t>(0, (client.bottom - s.lineHeight) / 2);
    return MakeRect(kMargin, top, std::max<int32_t>(kMargin, client.right - kMargin), top + s.lineHeight);
}

bool Wraps(HWND window) { return IsMultiLine(window) && !(StyleOf(window) & ES_AUTOHSCROLL); }

// Rebuilds the line table from the text. Hard lines end at "\r\n", or at a lone '\r' or '\n':
// "ab\r\ncd" gives {0,2} and {4,2}. Text that ends in a break gets an empty last line, {4,0} for
// "ab\r\n", so that the caret has a place after it.
void Layout(HWND window, EditState& s)
{
    s.lines.clear();
    if (!IsMultiLine(window)) {
        s.lines.push_back({0, s.text.size()});
        return;
    }
    const RECT fr = FormatRect(window, s);
    const int32_t width = std::max<int32_t>(1, fr.right - fr.left);
    const bool wrap = Wraps(window);
    size_t i = 0;
    const size_t n = s.text.size();
    while (true) {
        size_t end = i;
        while (end < n && s.text[end] != '\r' && s.text[end] != '\n')
            ++end;
        // Break the hard line [i, end) into pieces that fit.
        size_t start = i;
        // Each pass cuts off one piece that fits the width. When the rest fits, the loop stops and
        // the push after it stores that rest, which is also how an empty hard line gets its entry.
        while (wrap && start < end) {
            int32_t x = 0;
            size_t j = start;
            while (j < end && x + CharWidth(s, s.text[j], x) <= width)
                x += CharWidth(s, s.text[j++], x);
            if (j >= end)
                break;
            if (j == start)
                j = start + 1;  // one character wider than the edit still takes a line
            // The break goes after the last space that fits, and the space stays on the upper
            // line. With room for 8 characters "hello world" becomes {0,6} and {6,5}. A word with
            // no space before it is cut at j. breakAt is always beyond start, so the loop moves
            // on.
            size_t breakAt = j;
            for (size_t k = j; k > start; --k)
                if (s.text[k - 1] == ' ') {
                    breakAt = k;
                    break;
                }
            s.lines.push_back({start, breakAt - start});
            start = breakAt;
        }
        s.lines.push_back({start, end - start});
        if (end >= n)
            break;
        i = end + ((s.text[end] == '\r' && end + 1 < n && s.text[end + 1] == '\n') ? 2 : 1);
        if (i > n)
            break;
    }
}

size_t LineOf(const EditState& s, size_t index)
{
    for (size_t l = s.lines.size(); l-- > 0;)
        if (s.lines[l].start <= index)
            return l;
    return 0;
}

// Counts whole lines only: 50 pixels at a height of 16 give 3. At least 1 is answered even in a
// very low window, so a page scroll still moves.
int16_t VisibleLines(HWND window, const EditState& s)
{
    const RECT fr = FormatRect(window, s);
    return int16_t(std::max<int32_t>(1, (fr.bottom - fr.top) / s.lineHeight));
}

void UpdateScrollBars(HWND window, const EditState& s)
{
    if (!IsMultiLine(window))
        return;
    if (StyleOf(window) & WS_VSCROLL) {
        // The range runs over line indexes, so 10 lines give 0 to 9. Values are capped at 0x7FFF
        // to fit the 16-bit scroll bar calls, and a single line still gets the range 0 to 1.
        const int16_t last = int16_t(std::min<size_t>(0x7FFF, s.lines.size() > 0 ? s.lines.size() - 1 : 0));
        SetScrollRange(window, SB_VERT, 0, std::max<int16_t>(last, 1), FALSE);
        SetScrollPos(window, SB_VERT, int16_t(std::min<size_t>(0x7FFF, s.firstLine)), TRUE);
    }
}

// Scrolls so that the caret is in view.
void ShowCaretPlace(HWND window, EditState& s)
{
    const RECT fr = FormatRect(window, s);
    const int32_t width = fr.right - fr.left;
    const size_t line = LineOf(s, s.caret);
    const int32_t x = RunWidth(s, s.lines[line].start, s.caret);
    // A caret out of view is brought back a quarter of the width inside the edge, so that typing
    // on does not scroll at every character. With width 100 and scrollX 0 a caret at 150 sets
    // scrollX to 75; going back to 40 then sets it to 15.
    if (!Wraps(window)) {
        if (x < s.scrollX)
            s.scrollX = std::max<int32_t>(0, x - width / 4);
        else if (x > s.scrollX + width - 1)
            s.scrollX = x - width + width / 4;
    } else {
        s.scrollX = 0;
    }
    if (IsMultiLine(window)) {
        const size_t visible = size_t(VisibleLines(window, s));
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + visible)
            s.firstLine = line - visible + 1;
        UpdateScrollBars(window, s);
    }
}

// Where a line starts in the client area: scrolled, and moved right or to the middle when the
// edit aligns its text so and the line is narrower than the edit.
int32_t LineLeft(HWND window, const EditState& s, size_t line)
{
    const RECT fr = FormatRect(window, s);
    const DWORD align = StyleOf(window) & (ES_CENTER | ES_RIGHT);
    int32_t shift = 0;
    if (align && line < s.lines.size()) {
        const int32_t room =
            (fr.right - fr.left) - RunWidth(s, s.lines[line].start, s.lines[line].start + s.lines[line].length);
        // Right alignment keeps one pixel back, so the one-pixel caret after the last character
        // still falls inside the format rectangle. With room 40 the line moves by 39, or by 20
        // when centred.
        if (room > 0)
            shift = (align & ES_RIGHT) ? room - 1 : room / 2;
    }
    return fr.left - s.scrollX + shift;
}

// May lie outside the client area, because scrolling does not move the caret. The lines are
// subtracted as signed numbers since the caret's line can be above firstLine, and the clamp keeps
// both values within the 16-bit members of POINT.
POINT CaretPoint(HWND window, const EditState& s)
{
    const RECT fr = FormatRect(window, s);
    const size_t line = LineOf(s, s.caret);
    const int32_t x = LineLeft(window, s, line) + RunWidth(s, s.lines[line].start, s.caret);
    const int32_t y = fr.top + (int32_t(line) - int32_t(s.firstLine)) * s.lineHeight;
    return POINT{int16_t(std::clamp<int32_t>(x, -1000, 30000)), int16_t(std::clamp<int32_t>(y, -1000, 30000))};
}

void PlaceCaret(HWND window, const EditState& s)
{
    // The caret is made on WM_SETFOCUS and destroyed on WM_KILLFOCUS, so without the focus there
    // is none of this window's to move.
    if (!s.focused)
        return;
    const POINT p = CaretPoint(window, s);
    SetCaretPos(p.x, p.y);
}

void Redraw(HWND window, EditState& s)
{
    // No erase is asked for: Paint fills the whole client area itself.
    InvalidateRect(window, nullptr, FALSE);
    PlaceCaret(window, s);
}

// The character index nearest to a client point.
size_t IndexAt(HWND window, const EditState& s, POINT p)
{
    const RECT fr = FormatRect(window, s);
    int32_t line = int32_t(s.firstLine);
    // A point above the text counts as one line up. The division alone would round -5 / 16 to 0;
    // with -1, dragging above the edit moves the selection up a line at each mouse move.
    if (IsMultiLine(window))
        line += (p.y - fr.top) >= 0 ? (p.y - fr.top) / s.lineHeight : -1;
    line = std::clamp<int32_t>(line, 0, int32_t(s.lines.size()) - 1);
    const Line& l = s.lines[size_t(line)];
    const int32_t target = p.x - LineLeft(window, s, size_t(line));
    int32_t x = 0;
    for (size_t i = l.start; i < l.start + l.length; ++i) {
        const int32_t w = CharWidth(s, s.text[i], x);
        // The middle of a character decides: for one 8 wide at x = 0, targets up to 3 give the
        // place before it and 4 gives the place after it.
        if (target < x + w / 2)
            return i;
        x += w;
    }
    return l.start + l.length;
}

// Draws one line as runs of equal selection state. Each run is drawn opaque in its own box, so
// text and background come in one call. The colours found in dc on entry are those of unselected
// text and are put back at the end for the next line.
void PaintLine(HDC dc, HWND window, const EditState& s, size_t lineIndex, int32_t y, const RECT& fr, bool showSelection)
{
    const Line& line = s.lines[lineIndex];
    // A hidden selection becomes the empty range [0, 0), which no index falls into.
    const size_t selFrom = showSelection ? SelStart(s) : 0;
    const size_t selTo = showSelection ? SelEnd(s) : 0;
    const COLORREF normalText = GetTextColor(dc);
    const COLORREF normalBack = GetBkColor(dc);
    const int32_t origin = LineLeft(window, s, lineIndex);
    int32_t x = 0;
    for (size_t i = line.start; i < line.start + line.length;) {
        const bool selected = i >= selFrom && i < selTo;
        // A run of characters with the same selection state and no tab.
        size_t j = i;
        std::string run;
        int32_t runWidth = 0;
        // A tab is a run of its own with no characters; the opaque box alone paints its
        // background, selected or not.
        if (s.text[i] == '\t') {
            runWidth = CharWidth(s, '\t', x);
            j = i + 1;
        } else {
            while (j < line.start + line.length && s.text[j] != '\t' && ((j >= selFrom && j < selTo) == selected)) {
                run.push_back(Shown(s, s.text[j]));
                runWidth += CharWidth(s, s.text[j], x + runWidth);
                ++j;
            }
        }
        const int32_t left = origin + x;
        // Runs scrolled out of view are not drawn, but x still advances past them, so later tabs
        // and runs keep their places.
        if (left + runWidth >= fr.left && left < fr.right) {
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normalText);
            SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : normalBack);
            const RECT box = MakeRect(left, y, left + runWidth, y + s.lineHeight);
            ExtTextOut(dc, int16_t(left), int16_t(y), ETO_OPAQUE | ETO_CLIPPED, &box, run.data(), int16_t(run.size()),
                       nullptr);
        }
        x += runWidth;
        i = j;
    }
    SetTextColor(dc, normalText);
    SetBkColor(dc, normalBack);
}

void Paint(HWND window, HDC dc, EditState& s)
{
    RECT client;
    GetClientRect(window, &client);
    const HFONT old = SelectControlFont(dc, s.font);
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_EDIT);
    FillRect(dc, &client, back);
    // The grey is set after ControlColors and before PaintLine, which takes the DC's text colour
    // as the one for unselected text.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, OPAQUE);
    const RECT fr = FormatRect(window, s);
    // Keeps horizontally scrolled text out of the margins. The bottom is at least one line down,
    // for a multi-line edit lower than its font.
    IntersectClipRect(dc, fr.left, fr.top, fr.right, std::max(fr.bottom, int16_t(fr.top + s.lineHeight)));
    const bool showSelection = s.focused || (StyleOf(window) & ES_NOHIDESEL);
    int32_t y = fr.top;
    // Goes on until y passes the client's bottom, so a last line that is only partly visible is
    // drawn too, though VisibleLines does not count it.
    for (size_t l = IsMultiLine(window) ? s.firstLine : 0; l < s.lines.size() && y < client.bottom; ++l) {
        PaintLine(dc, window, s, l, y, fr, showSelection);
        y += s.lineHeight;
    }
    SelectObject(dc, old);
}

// ---- Changes ------------------------------------------------------------------------------------

void KeepUndo(EditState& s)
{
    // Has to run before the text changes. ReplaceSelection calls it only when a change is certain,
    // so refused input leaves the earlier undo step in place.
    s.undoText = s.text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.canUndo = true;
}

// The common end of a change of text. Layout comes first because the caret and drawing code look
// lines up in the new table. EN_UPDATE goes out before the redraw and EN_CHANGE after it, the
// latter only while the window still has its state.
void Changed(HWND window, EditState& s, bool notify)
{
    Layout(window, s);
    ShowCaretPlace(window, s);
    if (notify)
        NotifyParent(window, EN_UPDATE);
    Redraw(window, s);
    if (notify && Edits().Find(window))
        NotifyParent(window, EN_CHANGE);
}

std::string Converted(HWND window, std::string text)
{
    const DWORD style = StyleOf(window);
    for (char& c : text) {
        // The cast is needed because toupper and tolower are undefined for negative values other
        // than EOF. With both styles set, upper case wins.
        if (style & ES_UPPERCASE)
            c = char(std::toupper(uint8_t(c)));
        else if (style & ES_LOWERCASE)
            c = char(std::tolower(uint8_t(c)));
    }
    if (!IsMultiLine(window)) {
        // A single line keeps no line breaks: they end what is taken.
        const size_t cut = text.find_first_of("\r\n");
        if (cut != std::string::npos)
            text.resize(cut);
    }
    return text;
}

// Replaces the selection with text, cut to the limit. False when nothing could be taken.
bool ReplaceSelection(HWND window, EditState& s, std::string text, bool keepUndo, bool fromUser)
{
    // The path for typing, pasting, deleting and EM_REPLACESEL. Text that was only shortened still
    // counts as taken. False comes back when the cuts left nothing to insert and there was no
    // selection to remove, or when the parent destroyed the window during EN_MAXTEXT.
    text = Converted(window, std::move(text));
    const size_t from = SelStart(s), to = SelEnd(s);
    const size_t remaining = s.text.size() - (to - from);
    bool full = false;
    // The selection's room counts as free: limit 10, 9 characters and 2 selected leave 7, so a
    // paste of 5 keeps its first 3. Text set by the program may already exceed the limit; the
    // comparison then gives 0 where the unsigned subtraction would wrap.
    if (remaining + text.size() > s.limit) {
        text.resize(s.limit > remaining ? s.limit - remaining : 0);
        full = true;
    }
    if (fromUser && !IsMultiLine(window) && !(StyleOf(window) & ES_AUTOHSCROLL)) {
        // Without automatic scrolling a single line takes no more than it can show.
        const RECT fr = FormatRect(window, s);
        const int32_t width = fr.right - fr.left;
        std::string probe = s.text.substr(0, from) + text + s.text.substr(to);
        // Drops characters from the end of the new text until the whole line fits. The full line
        // is measured again each time because a tab's width depends on what stands before it.
        while (!text.empty()) {
            int32_t x = 0;
            for (char c : probe)
                x += CharWidth(s, c, x);
            if (x <= width)
                break;
            text.pop_back();
            probe = s.text.substr(0, from) + text + s.text.substr(to);
            full = true;
        }
    }
    if (full) {
        NotifyParent(window, EN_MAXTEXT);
        // The parent may destroy the window while it handles EN_MAXTEXT, and s would then refer to
        // a dropped state.
        if (!Edits().Find(window))
            return false;
    }
    if (text.empty() && from == to)
        return !full;
    if (keepUndo)
        KeepUndo(s);
    s.text.replace(from, to - from, text);
    s.anchor = s.caret = from + text.size();
    s.modified = true;
    Changed(window, s, true);
    return true;
}

void Undo(HWND window, EditState& s)
{
    if (!s.canUndo)
        return;
    // The present text becomes the undo text, and canUndo stays set, so a second call restores
    // what the first took back: "abc" goes to "ab" and then to "abc" again. The selections are
    // exchanged in the same way.
    std::swap(s.text, s.undoText);
    const size_t anchor = s.anchor, caret = s.caret;
    s.anchor = std::min(s.undoAnchor, s.text.size());
    s.caret = std::min(s.undoCaret, s.text.size());
    s.undoAnchor = anchor;
    s.undoCaret = caret;
    s.modified = true;
    Changed(window, s, true);
}

bool ReadOnly(HWND window) { return (StyleOf(window) & ES_READONLY) != 0; }

void Refuse() { MessageBeep(0); }

void DeleteSelection(HWND window, EditState& s)
{
    if (SelStart(s) == SelEnd(s))
        return;
    // Deleting is replacing with nothing, so it records undo, sets the modified flag and notifies
    // the parent like any other change.
    ReplaceSelection(window, s, std::string(), true, true);
}

// ---- Clipboard ----------------------------------------------------------------------------------

void Copy(HWND window, const EditState& s)
{
    if (s.passwordChar || SelStart(s) == SelEnd(s))
        return;  // a password is never copied out
    const std::string text = s.text.substr(SelStart(s), SelEnd(s) - SelStart(s));
    // One byte more for the closing zero that CF_TEXT data ends with.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (!block)
        return;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(window)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the block belongs to the clipboard and must not be freed
    // here. On failure, as when the clipboard would not open, it is still ours to free.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

// The clipboard's text up to its first zero, or nothing.
std::string ClipboardText(HWND window)
{
    std::string text;
    if (!OpenClipboard(window))
        return text;
    if (const HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT))) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            const size_t size = GlobalSize(block);
            // The block's size bounds the search, so data without a closing zero is not read past
            // its end. The text is copied out while the clipboard is open; the block stays the
            // clipboard's and is only unlocked.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

// ---- Moving the caret ---------------------------------------------------------------------------

bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Skips blanks and line breaks first, then the word, and so lands on a word's first character: in
// "foo bar " it goes from 8 to 4.
size_t WordLeft(const EditState& s, size_t i)
{
    while (i > 0 && !IsWordChar(s.text[i - 1]))
        --i;
    while (i > 0 && IsWordChar(s.text[i - 1]))
        --i;
    return i;
}

// Skips the rest of the word and then the blanks, so it too stops at the start of a word: in "foo
// bar" it goes from 0 to 4.
size_t WordRight(const EditState& s, size_t i)
{
    const size_t n = s.text.size();
    while (i < n && IsWordChar(s.text[i]))
        ++i;
    while (i < n && !IsWordChar(s.text[i]))
        ++i;
    return i;
}

// One character back or forward, stepping over a "\r\n" as one.
size_t StepLeft(const EditState& s, size_t i)
{
    if (i == 0)
        return 0;
    // Keeps the caret from stopping between '\r' and '\n': in "ab\r\n" a step left from 4 goes to
    // 2, and StepRight goes from 2 to 4. Backspace and Delete use the same steps, so they remove a
    // break as a whole.
    if (i >= 2 && s.text[i - 1] == '\n' && s.text[i - 2] == '\r')
        return i - 2;
    return i - 1;
}

size_t StepRight(const EditState& s, size_t i)
{
    if (i >= s.text.size())
        return s.text.size();
    if (s.text[i] == '\r' && i + 1 < s.text.size() && s.text[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

size_t LineMove(HWND window, const EditState& s, int32_t delta)
{
    const size_t line = LineOf(s, s.caret);
    // The column is kept in pixels and measured anew from the caret at every move, so a pass
    // through a shorter line sets a new column. Past the first or last line the target is clamped
    // to that line.
    const int32_t x = RunWidth(s, s.lines[line].start, s.caret);
    const int32_t target = std::clamp<int32_t>(int32_t(line) + delta, 0, int32_t(s.lines.size()) - 1);
    const Line& l = s.lines[size_t(target)];
    int32_t at = 0;
    for (size_t i = l.start; i < l.start + l.length; ++i) {
        const int32_t w = CharWidth(s, s.text[i], at);
        if (x < at + w / 2)
            return i;
        at += w;
    }
    (void)window;
    return l.start + l.length;
}

// With extend the anchor stays and the selection grows or shrinks; without it the selection
// collapses at the new place.
void MoveCaret(HWND window, EditState& s, size_t to, bool extend)
{
    s.caret = std::min(to, s.text.size());
    if (!extend)
        s.anchor = s.caret;
    ShowCaretPlace(window, s);
    Redraw(window, s);
}

void KeyDown(HWND window, EditState& s, WPARAM key)
{
    const bool shift = ShiftDown(), control = ControlDown();
    const size_t line = LineOf(s, s.caret);
    // Refers into s.lines, which Layout rebuilds, so it may only be read before the text changes.
    const Line& l = s.lines[line];
    switch (key) {
    case VK_LEFT:
        // A plain arrow first collapses the selection to its edge without stepping further: with 2
        // to 5 selected, Left goes to 2 and Right to 5.
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(window, s, SelStart(s), false);
        else
            MoveCaret(window, s, control ? WordLeft(s, s.caret) : StepLeft(s, s.caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(window, s, SelEnd(s), false);
        else
            MoveCaret(window, s, control ? WordRight(s, s.caret) : StepRight(s, s.caret), shift);
        break;
    case VK_HOME:
        MoveCaret(window, s, control ? 0 : l.start, shift);
        break;
    case VK_END:
        MoveCaret(window, s, control ? s.text.size() : l.start + l.length, shift);
        break;
    case VK_UP:
        if (IsMultiLine(window))
            MoveCaret(window, s, LineMove(window, s, -1), shift);
        else
            MoveCaret(window, s, StepLeft(s, s.caret), shift);
        break;
    case VK_DOWN:
        if (IsMultiLine(window))
            MoveCaret(window, s, LineMove(window, s, 1), shift);
        else
            MoveCaret(window, s, StepRight(s, s.caret), shift);
        break;
    case VK_PRIOR:
        if (IsMultiLine(window))
            MoveCaret(window, s, LineMove(window, s, -VisibleLines(window, s)), shift);
        break;
    case VK_NEXT:
        if (IsMultiLine(window))
            MoveCaret(window, s, LineMove(window, s, VisibleLines(window, s)), shift);
        break;
    case VK_DELETE:
        if (ReadOnly(window)) {
            Refuse();
        } else if (shift) {
            // Sent as a message so that the password and read-only rules of the WM_CUT case apply
            // here as well.
            SendMessage(window, WM_CUT, 0, 0);
        } else if (SelStart(s) != SelEnd(s)) {
            DeleteSelection(window, s);
        } else if (s.caret < s.text.size()) {
            // With nothing selected the next character, or a whole "\r\n", is selected first and
            // then deleted as a selection.
            s.anchor = StepRight(s, s.caret);
            DeleteSelection(window, s);
        }
        break;
    case VK_INSERT:
        if (shift)
            SendMessage(window, WM_PASTE, 0, 0);
        else if (control)
            SendMessage(window, WM_COPY, 0, 0);
        else if (s.allowOverstrike)
            s.overstrike = !s.overstrike;
        break;
    default:
        break;
    }
}

void Char(HWND window, EditState& s, uint8_t c)
{
    // The clipboard and undo keys come before the read-only test, so copying works in a read-only
    // edit; the handlers of the changing messages test for read-only themselves.
    switch (c) {
    case 0x03:
        SendMessage(window, WM_COPY, 0, 0);
        return;  // Ctrl+C
    case 0x16:
        SendMessage(window, WM_PASTE, 0, 0);
        return;  // Ctrl+V
    case 0x18:
        SendMessage(window, WM_CUT, 0, 0);
        return;  // Ctrl+X
    case 0x1A:
        SendMessage(window, WM_UNDO, 0, 0);
        return;  // Ctrl+Z
    default:
        break;
    }
    if (ReadOnly(window)) {
        // Only keys that would have changed the text beep; other control characters pass in
        // silence.
        if (c >= 0x20 || c == '\b' || c == '\r')
            Refuse();
        return;
    }
    if (c == '\b') {
        if (SelStart(s) == SelEnd(s)) {
            if (s.caret == 0)
                return;
            s.anchor = StepLeft(s, s.caret);
        }
        DeleteSelection(window, s);
        return;
    }
    std::string insert;
    if (c == '\r') {
        if (!IsMultiLine(window))
            return;
        insert = "\r\n";
    } else if (c == '\t') {
        if (!IsMultiLine(window))
            return;
        insert = "\t";
    } else if (c >= 0x20 && c != 0x7F) {
        insert = std::string(1, char(c));
        // Moving only the caret selects the next character, which the replacement then removes.
        // Before a line break or at the end of the text nothing is selected, so the character is
        // inserted.
        if (s.overstrike && SelStart(s) == SelEnd(s) && s.caret < s.text.size() && s.text[s.caret] != '\r' &&
            s.text[s.caret] != '\n')
            s.caret = s.caret + 1;  // the typed character takes the place of the next one
    } else {
        return;
    }
    if (!ReplaceSelection(window, s, insert, true, true))
        Refuse();
}

void SetText(HWND window, EditState& s, const char* text)
{
    // The limit is for what is typed or pasted: text the program sets is kept whole.
    s.text = Converted(window, text ? text : "");
    // The caret and scroll positions are reset before Changed, which uses them with the new text.
    // Undo is emptied as well, so the user cannot step back across a text set by the program.
    s.anchor = s.caret = 0;
    s.scrollX = 0;
    s.firstLine = 0;
    s.modified = false;
    s.canUndo = false;
    s.undoText.clear();
    Changed(window, s, true);
}

// EM_SETSEL: start -1 takes the selection away; an end of -1 or past the text is the end.
void SetSelection(HWND window, EditState& s, int32_t start, int32_t end)
{
    const size_t n = s.text.size();
    if (start < 0) {
        s.anchor = s.caret;
    } else {
        // Start becomes the anchor and end the caret, so the caret shows at end even when that is
        // the smaller one. 0 and -1 select everything.
        s.anchor = std::min<size_t>(size_t(start), n);
        s.caret = end < 0 ? n : std::min<size_t>(size_t(end), n);
    }
    ShowCaretPlace(window, s);
    Redraw(window, s);
}

LRESULT LineIndex(const EditState& s, int32_t line)
{
    // A negative line asks for the line of the caret; a line past the last gives -1.
    if (line < 0)
        return LRESULT(s.lines[LineOf(s, s.caret)].start);
    if (size_t(line) >= s.lines.size())
        return -1;
    return LRESULT(s.lines[size_t(line)].start);
}

void Scroll(HWND window, EditState& s, int32_t lines)
{
    if (!IsMultiLine(window))
        return;
    // The last line may be scrolled up to the top. The caret stays where it is in the text,
    // perhaps out of view, until the next caret move scrolls back to it.
    const int32_t maxFirst = std::max<int32_t>(0, int32_t(s.lines.size()) - 1);
    const size_t before = s.firstLine;
    s.firstLine = size_t(std::clamp<int32_t>(int32_t(s.firstLine) + lines, 0, maxFirst));
    UpdateScrollBars(window, s);
    if (s.firstLine != before)
        NotifyParent(window, EN_VSCROLL);
    // EN_VSCROLL may have led the parent to destroy the window, and s with it.
    if (!Edits().Find(window))
        return;
    Redraw(window, s);
}

void ScrollCode(HWND window, EditState& s, WPARAM code, int16_t thumb)
{
    const int32_t page = VisibleLines(window, s);
    switch (code) {
    case SB_LINEUP:
        Scroll(window, s, -1);
        break;
    case SB_LINEDOWN:
        Scroll(window, s, 1);
        break;
    case SB_PAGEUP:
        Scroll(window, s, -page);
        break;
    case SB_PAGEDOWN:
        Scroll(window, s, page);
        break;
    case SB_TOP:
        Scroll(window, s, -int32_t(s.firstLine));
        break;
    case SB_BOTTOM:
        // More lines than there are left; Scroll clamps this to the last line.
        Scroll(window, s, int32_t(s.lines.size()));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        Scroll(window, s, int32_t(thumb) - int32_t(s.firstLine));
        break;
    default:
        break;
    }
}

}  // namespace

// The state lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span go to
// DefWindowProc. Sending or notifying can run foreign code that destroys the window, so s is
// looked up again where it is needed after such a call.
LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        EditState& s = Edits().Make(window);
        if (DWORD(GetWindowLong(window, GWL_STYLE)) & ES_PASSWORD)
            s.passwordChar = '*';
        MeasureFont(window, s);
        const LRESULT r = DefWindowProc(window, message, wParam, lParam);
        // The first text is stored directly, so creation sends no EN_UPDATE or EN_CHANGE. The font
        // has been measured by now, which Layout needs for wrapping.
        if (auto* cs = LParamTo<CREATESTRUCT>(lParam); cs && cs->lpszName)
            s.text = Converted(window, cs->lpszName);
        Layout(window, s);
        return r;
    }
    EditState* s = Edits().Find(window);
    if (!s)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        if (s->focused)
            DestroyCaret();
        // s is invalid from here on.
        Edits().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
        // The width decides the wrapping and the height the number of visible lines, so both are
        // worked out again before drawing.
        Layout(window, *s);
        ShowCaretPlace(window, *s);
        Redraw(window, *s);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        Paint(window, dc, *s);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Says the background is done; Paint fills it, and erasing here as well would flicker.
        return 1;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // With ES_WANTRETURN the dialog leaves Enter to the edit for a new line and does not press
        // its default button.
        if (IsMultiLine(window) && (StyleOf(window) & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        SetText(window, *s, LParamTo<const char>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = LParamTo<char>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the closing zero: a size of 5 takes 4 characters of "abcdef".
        const size_t n = std::min(s->text.size(), size_t(wParam) - 1);
        std::memcpy(buffer, s->text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(s->text.size());
    case WM_SETFONT:
        s->font = HFONT(wParam);
        MeasureFont(window, *s);
        Layout(window, *s);
        ShowCaretPlace(window, *s);
        if (s->focused) {
            // The caret's height is fixed when it is made, so a new font needs a new caret.
            CreateCaret(window, 0, 1, s->lineHeight);
            ShowCaret(window);
        }
        if (LOWORD(DWORD(lParam)))
            Redraw(window, *s);
        return 0;
    case WM_GETFONT:
        return LRESULT(s->font);
    case WM_SETFOCUS:
        // Set before PlaceCaret, which does nothing for an edit without the focus.
        s->focused = true;
        CreateCaret(window, 0, 1, s->lineHeight);
        PlaceCaret(window, *s);
        ShowCaret(window);
        Redraw(window, *s);
        NotifyParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        s->tracking = false;
        DestroyCaret();
        Redraw(window, *s);
        NotifyParent(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(window, *s);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != window)
            SetFocus(window);
        // Taking the focus notifies the parent, which may have destroyed this window.
        if (!(s = Edits().Find(window)))
            return 0;
        const size_t at = IndexAt(window, *s, PointOf(lParam));
        MoveCaret(window, *s, at, (wParam & MK_SHIFT) != 0);
        s->tracking = true;
        // The capture keeps mouse moves coming while the button is held outside the window, so the
        // selection can be dragged beyond the edge.
        SetCapture(window);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->tracking)
            MoveCaret(window, *s, IndexAt(window, *s, PointOf(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == window)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        // A double click selects the word under the mouse.
        size_t at = IndexAt(window, *s, PointOf(lParam));
        // Grows both ways from the mouse: in "foo bar" index 5 selects 4 to 7. Between two blanks
        // the selection stays empty.
        size_t from = at, to = at;
        while (from > 0 && IsWordChar(s->text[from - 1]))
            --from;
        while (to < s->text.size() && IsWordChar(s->text[to]))
            ++to;
        s->anchor = from;
        MoveCaret(window, *s, to, true);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(window, *s, wParam);
        return 0;
    case WM_CHAR:
        Char(window, *s, uint8_t(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Backspace undoes, as in the edits of the time.
        if (wParam == VK_BACK) {
            Undo(window, *s);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_VSCROLL:
        ScrollCode(window, *s, wParam, int16_t(LOWORD(DWORD(lParam))));
        return 0;
    case WM_CUT:
        if (ReadOnly(window))
            return 0;
        Copy(window, *s);
        // Copy takes nothing from a password edit, so deleting here would lose the text instead of
        // moving it.
        if (!s->passwordChar)
            DeleteSelection(window, *s);
        return 0;
    case WM_COPY:
        Copy(window, *s);
        return 0;
    case WM_CLEAR:
        if (!ReadOnly(window))
            DeleteSelection(window, *s);
        return 0;
    case WM_PASTE: {
        if (ReadOnly(window))
            return 0;
        const std::string text = ClipboardText(window);
        if (!(s = Edits().Find(window)) || text.empty())
            return 0;
        ReplaceSelection(window, *s, text, true, true);
        return 0;
    }
    case WM_UNDO:
    case EM_UNDO:
        if (!s->canUndo || ReadOnly(window))
            return FALSE;
        Undo(window, *s);
        return TRUE;
    case EM_CANUNDO:
        return s->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s->canUndo = false;
        s->undoText.clear();
        return 0;
    case EM_GETSEL:
        // Start in the low word, end in the high word, each capped at 0xFFFF: 3 to 7 gives
        // 0x00070003.
        return MAKELONG(WORD(std::min<size_t>(SelStart(*s), 0xFFFF)), WORD(std::min<size_t>(SelEnd(*s), 0xFFFF)));
    case EM_SETSEL:
        SetSelection(window, *s, int16_t(LOWORD(DWORD(lParam))), int16_t(HIWORD(DWORD(lParam))));
        return TRUE;
    case EM_REPLACESEL: {
        const char* text = LParamTo<const char>(lParam);
        // Not marked as the user's, so the rule that a single line must fit its width is skipped;
        // the text limit still applies.
        ReplaceSelection(window, *s, text ? text : "", true, false);
        return 0;
    }
    case EM_LIMITTEXT: {
        // 0 asks for the largest limit. A lower limit does not shorten text already there, it only
        // stops more from being added.
        const size_t limit = wParam == 0 ? kMaxLimit : size_t(wParam);
        s->limit = limit;
        return 0;
    }
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return LRESULT(s->lines.size());
    case EM_LINEINDEX:
        return LineIndex(*s, int16_t(wParam));
    case EM_LINELENGTH: {
        const int16_t index = int16_t(wParam);
        if (index < 0) {
            // The characters of the lines of the selection that are not selected.
            const Line& first = s->lines[LineOf(*s, SelStart(*s))];
            const Line& last = s->lines[LineOf(*s, SelEnd(*s))];
            // In the single line "hello world" with 2 to 5 selected this is 2 before and 6 after,
            // so 8.
            return LRESULT((SelStart(*s) - first.start) + (last.start + last.length - SelEnd(*s)));
        }
        // The index is that of a character, not of a line; past the end it means the last line.
        return LRESULT(s->lines[LineOf(*s, std::min<size_t>(size_t(index), s->text.size()))].length);
    }
    case EM_LINEFROMCHAR: {
        const int16_t index = int16_t(wParam);
        return LRESULT(LineOf(*s, index < 0 ? SelStart(*s) : std::min<size_t>(size_t(index), s->text.size())));
    }
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is copied without a closing zero.
        char* buffer = LParamTo<char>(lParam);
        if (!buffer || size_t(wParam) >= s->lines.size())
            return 0;
        // Read before the copy overwrites it, low byte first: 0x2C, 0x01 means room for 300
        // characters.
        const size_t room = size_t(uint8_t(buffer[0])) | (size_t(uint8_t(buffer[1])) << 8);
        const Line& l = s->lines[size_t(wParam)];
        const size_t n = std::min(room, l.length);
        std::memcpy(buffer, s->text.data() + l.start, n);
        return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
        return LRESULT(IsMultiLine(window) ? s->firstLine : 0);
    case EM_SCROLL:
        ScrollCode(window, *s, wParam, 0);
        return TRUE;
    case EM_LINESCROLL:
        Scroll(window, *s, int16_t(LOWORD(DWORD(lParam))));
        // The high word is a number of average character widths, negative to go back, which stops
        // at 0. Wrapped text fits the width and is not scrolled sideways.
        if (int16_t h = int16_t(HIWORD(DWORD(lParam))); h && !Wraps(window)) {
            s->scrollX = std::max<int32_t>(0, s->scrollX + h * s->averageWidth);
            Redraw(window, *s);
        }
        return TRUE;
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(window);
        SetWindowLong(window, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        if (IsMultiLine(window))
            return 0;
        s->passwordChar = char(wParam);
        Layout(window, *s);
        Redraw(window, *s);
        return 0;
    case EM_GETPASSWORDCHAR:
        return LRESULT(uint8_t(s->passwordChar));
    case EM_GETRECT: {
        if (RECT* r = LParamTo<RECT>(lParam))
            *r = FormatRect(window, *s);
        return 0;
    }
    case EM_SETOVERSTRIKE:
        s->overstrike = wParam != 0;
        return 0;
    case EM_GETOVERSTRIKE:
        return s->overstrike ? TRUE : FALSE;
    case EM_ALLOWOVERSTRIKE:
        // Governs only the Insert key; a mode already set stays as it is, and EM_SETOVERSTRIKE
        // works regardless.
        s->allowOverstrike = wParam != 0;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace win::user
