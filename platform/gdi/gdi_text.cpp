// Text output and measurement, and font enumeration.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win {

using namespace gdi;

namespace {

// Turns a pointer and count into a number of bytes to read. Null text gives 0 whatever the count,
// and a negative count means the text ends at its NUL. DrawText passes its count unchanged, so -1
// measures there; GetTextExtentPoint and Tabbed raise negative counts to 0 first, so for them such
// a count means no text.
size_t Length(const char* text, int32_t count)
{
    if (!text)
        return 0;
    if (count < 0)
        return std::strlen(text);
    return size_t(count);
}

// Advances of each character in device pixels, with extra spacing and justification.
std::vector<int32_t> Advances(DeviceContext& dc, const RealizedFont& font, const char* text, size_t n,
                              const int16_t* dx)
{
    std::vector<int32_t> adv(n);
    const int32_t extra = dc.ScaleX(dc.state.charExtra);
    const int32_t count = dc.state.breakCount > 0 ? dc.state.breakCount : 0;
    // The total is scaled once and divided among the breaks afterwards, so rounding is not
    // repeated per break. A scaled total of 7 over 3 breaks gives 7 / 3 = 2 with remainder 1, so
    // the breaks get 3, 2 and 2, which add up to 7 again.
    const int32_t breakExtra = count > 0 ? dc.ScaleX(dc.state.breakExtra) : 0;
    int32_t breakIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        if (dx) {
            // Spacing given by the caller replaces the font's widths, and with them the character
            // extra and the justification. dx must hold n entries.
            adv[i] = std::clamp(dc.ScaleX(dx[i]), -32767, 32767);
            continue;
        }
        // The cast to uint8_t matters: char may be signed, and a byte such as 0xE9 would otherwise
        // index before the start of the table.
        adv[i] = std::clamp(font.widths[uint8_t(text[i])] + extra, -32767, 32767);
        // Break characters beyond breakCount keep their plain width, so a longer text than the one
        // justified does not gain more than the total.
        if (count > 0 && uint8_t(text[i]) == font.metrics.tmBreakChar && breakIndex < count) {
            // The extra spreads over the breaks, the remainder going to the first ones.
            adv[i] += breakExtra / count + (breakIndex < breakExtra % count ? 1 : 0);
            ++breakIndex;
        }
    }
    return adv;
}

// Text positions stay inside this many device pixels either way, so that a metafile's wild
// spacing or mapping cannot overflow the sums of advances and positions below.
constexpr int64_t kTextReach = int64_t(1) << 28;

// The limit is 2^28, so the narrowing loses nothing, and a position plus a width, at most 2^29,
// still leaves ample room in 32 bits for font metrics to be added.
int32_t ClampToReach(int64_t v) { return int32_t(std::clamp(v, -kTextReach, kTextReach)); }

int32_t Sum(const std::vector<int32_t>& v)
{
    // Adds in 64 bits and clamps at the end, so that a long run of large advances cannot wrap. The
    // total can be negative when dx holds negative spacing.
    int64_t s = 0;
    for (int32_t a : v)
        s += a;
    return ClampToReach(s);
}

// Undoes the mapping for a width: pixels times window extent over viewport extent, multiplied in
// 64 bits. With extents 1440 and 96, 10 pixels become 150 units. A zero viewport extent returns
// the pixels unchanged instead of dividing by zero.
int32_t ToLogicalX(const DeviceContext& dc, int32_t device)
{
    return dc.state.viewportExtX ? std::abs(RoundDiv(int64_t(device) * dc.state.windowExtX, dc.state.viewportExtX))
                                 : device;
}

// The height counterpart of ToLogicalX. The absolute value keeps heights positive where the y axis
// points up: with window extent 1440 and viewport extent -96, 16 pixels give -240, returned as
// 240.
int32_t ToLogicalY(const DeviceContext& dc, int32_t device)
{
    return dc.state.viewportExtY ? std::abs(RoundDiv(int64_t(device) * dc.state.windowExtY, dc.state.viewportExtY))
                                 : device;
}

// Saturates instead of wrapping when a result must fit a 16-bit field: 40000 becomes 32767, where
// a bare cast would give -25536.
int16_t C16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// Writes the call as one metafile record, with coordinates still in logical units. Plain text
// takes the short TEXTOUT form; an option, rectangle or spacing array needs EXTTEXTOUT. The two
// forms order their fields differently: count, text, y, x in the first, and y, x, count, options,
// rectangle, text, spacing in the second.
void RecordText(MetafileRecorder& rec, int16_t x, int16_t y, UINT options, const RECT* rect, const char* text, size_t n,
                const int16_t* dx)
{
    WordWriter w;
    if (options == 0 && !rect && !dx) {
        w.Short(int32_t(n));
        w.Bytes(reinterpret_cast<const uint8_t*>(text), n);
        w.Short(y);
        w.Short(x);
        rec.Record(meta::TEXTOUT, w.words);
        return;
    }
    w.Short(y);
    w.Short(x);
    w.Short(int32_t(n));
    // The rectangle is written just when one of these two flags is set, and both flags are cleared
    // when there is no rectangle. The options word alone therefore tells a reader of the record
    // whether four rectangle words follow.
    const bool withRect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    w.Word(uint16_t(withRect ? options : options & ~(ETO_OPAQUE | ETO_CLIPPED)));
    if (withRect) {
        w.Short(rect->left);
        w.Short(rect->top);
        w.Short(rect->right);
        w.Short(rect->bottom);
    }
    w.Bytes(reinterpret_cast<const uint8_t*>(text), n);
    if (dx)
        for (size_t i = 0; i < n; ++i)
            w.Short(dx[i]);
    rec.Record(meta::EXTTEXTOUT, w.words);
}

}  // namespace

// Draws text with the selected font, or records it if the DC belongs to a metafile. Drawing
// measures in device pixels with Advances, places the cell by the text alignment, then paints from
// back to front: opaque rectangle, cell background, glyphs, underline and strikeout.
BOOL ExtTextOut(HDC h, int16_t x, int16_t y, UINT options, const RECT* rect, const char* text, UINT count,
                const int16_t* dx)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    // Null text counts as empty, so a call can still fill its rectangle with ETO_OPAQUE.
    const size_t n = text ? count : 0;
    if (auto* rec = RecorderOf(dc)) {
        RecordText(*rec, x, y, options, rect, text ? text : "", n, dx);
        return TRUE;
    }
    const RealizedFont* font = dc->Font();
    if (!font)
        return FALSE;
    const std::vector<int32_t> adv = Advances(*dc, *font, text ? text : "", n, dx);
    const int32_t width = Sum(adv);
    const TEXTMETRIC& tm = font->metrics;
    const bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the current position is the reference point and the x and y arguments are
    // ignored.
    const IntPoint ref = updateCp ? dc->ToDevice(dc->state.curX, dc->state.curY) : dc->ToDevice(x, y);
    const int32_t refX = ClampToReach(ref.x);
    int32_t left = refX;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it serves as the mask of the horizontal
    // field and the whole field is compared. Testing the TA_RIGHT bit alone would also match
    // centred text. With the reference at 100 and a width of 41, right alignment starts at 59 and
    // centring at 80.
    switch (dc->state.textAlign & TA_CENTER) {
    case TA_RIGHT:
        left = refX - width;
        break;
    case TA_CENTER:
        left = refX - width / 2;
        break;
    default:
        break;
    }
    const int32_t refY = ClampToReach(ref.y);
    int32_t baseline = refY + tm.tmAscent;
    // TA_BASELINE (24) likewise contains TA_BOTTOM (8) and masks the vertical field. With the
    // reference at 100, ascent 12 and descent 3, the baseline falls at 112 for top, 97 for bottom
    // and 100 for baseline alignment.
    switch (dc->state.textAlign & TA_BASELINE) {
    case TA_BOTTOM:
        baseline = refY - tm.tmDescent;
        break;
    case TA_BASELINE:
        baseline = refY;
        break;
    default:
        break;
    }
    if (updateCp) {
        // The position moves along the text: to its end when left-aligned, its start when right.
        const int32_t endX = (dc->state.textAlign & TA_CENTER) == TA_RIGHT ? left : left + width;
        // This runs before a painter is asked for, so the position advances even when there is
        // nothing to paint on. The y coordinate stays as it was.
        dc->state.curX = dc->ToLogical(endX, ref.y).x;
    }
    Region clip = dc->EffectiveClip();
    IntRect optRect;
    if (rect)
        optRect = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    auto painter = dc->MakePainter();
    // Having no painter is a failure on a printer; on other devices the call still counts as done.
    if (!painter)
        return dc->kind == DeviceContext::Kind::Printer ? FALSE : TRUE;
    if (rect && (options & ETO_OPAQUE))
        painter->FillArea(Region(optRect).Combine(clip, Region::Op::And), Paint::Solid(dc->state.bkColor), R2_COPYPEN);
    // From here on the rectangle also limits the background, the glyphs and both lines. The clip
    // must be narrowed before those are painted.
    if (rect && (options & ETO_CLIPPED))
        clip = clip.Intersected(optRect);
    const IntRect cell{left, baseline - tm.tmAscent, left + width, baseline + tm.tmDescent};
    // The background mode is separate from ETO_OPAQUE: this fills the text's own cell, the option
    // above fills the caller's rectangle.
    if (dc->state.bkMode == OPAQUE && n > 0)
        painter->FillArea(Region(cell).Combine(clip, Region::Op::And), Paint::Solid(dc->state.bkColor), R2_COPYPEN);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(n);
    // Kept in 64 bits because the running position, unlike the total width, is not clamped.
    int64_t pen = left;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = uint8_t(text[i]);
        // Characters below 0x20 draw nothing but still take up their advance, which keeps the pen
        // in step with the measured width.
        if (c >= 0x20)
            glyphs.push_back({font->glyphs[c], double(pen), double(baseline)});
        pen += adv[i];
    }
    painter->Glyphs(font->scaled, glyphs, dc->state.textColor, clip);
    if (tm.tmUnderlined && width > 0) {
        // Offsets run from the baseline, where y grows downwards: the underline position is added,
        // and the strikeout position below is subtracted to go up. Both lines use the underline's
        // thickness.
        const IntRect u{left, baseline + font->underlinePosition, left + width,
                        baseline + font->underlinePosition + font->underlineThickness};
        painter->FillArea(Region(u).Combine(clip, Region::Op::And), Paint::Solid(dc->state.textColor), R2_COPYPEN);
    }
    if (tm.tmStruckOut && width > 0) {
        const IntRect s{left, baseline - font->strikeoutPosition, left + width,
                        baseline - font->strikeoutPosition + font->underlineThickness};
        painter->FillArea(Region(s).Combine(clip, Region::Op::And), Paint::Solid(dc->state.textColor), R2_COPYPEN);
    }
    // The area reported as drawn is the box around the cell and the rectangle, cut to the clip's
    // bounds, so it can be larger than the pixels painted.
    IntRect touched = cell;
    if (rect)
        touched = {std::min(cell.left, optRect.left), std::min(cell.top, optRect.top),
                   std::max(cell.right, optRect.right), std::max(cell.bottom, optRect.bottom)};
    dc->NoteDrawn(Intersect(touched, clip.Bounds()));
    return TRUE;
}

BOOL TextOut(HDC h, int16_t x, int16_t y, const char* text, int16_t count)
{
    // A negative count is raised to 0 before the conversion to UINT, which would otherwise turn it
    // into a huge length.
    return ExtTextOut(h, x, y, 0, nullptr, text, UINT(std::max<int16_t>(count, 0)), nullptr);
}

// Measures with the same Advances that ExtTextOut draws with, so character extra and justification
// are included. The pixels are summed first and converted to logical units once, which rounds once
// per text rather than once per character. On failure size is left untouched.
BOOL GetTextExtentPoint(HDC h, const char* text, int16_t count, SIZE* size)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !size)
        return FALSE;
    const RealizedFont* font = dc->Font();
    if (!font)
        return FALSE;
    const size_t n = Length(text, std::max<int16_t>(count, 0));
    const int32_t width = Sum(Advances(*dc, *font, text ? text : "", n, nullptr));
    size->cx = C16(ToLogicalX(*dc, width));
    size->cy = C16(ToLogicalY(*dc, font->metrics.tmHeight));
    return TRUE;
}

// Packs the width into the low word and the height into the high word; 0 stands for failure.
DWORD GetTextExtent(HDC h, const char* text, int16_t count)
{
    SIZE s;
    if (!GetTextExtentPoint(h, text, count, &s))
        return 0;
    return Pack(s.cx, s.cy);
}

// Converts the realized font's pixel metrics to logical units, vertical fields by the y mapping
// and horizontal ones by the x mapping. Fields are rounded separately, so they may no longer add
// up: at 3 pixels per unit, ascent 13 and descent 4 become 4 and 1, while height 17 becomes 6.
BOOL GetTextMetrics(HDC h, TEXTMETRIC* out)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !out)
        return FALSE;
    const RealizedFont* font = dc->Font();
    if (!font)
        return FALSE;
    // A copy, because the font's own metrics must stay in pixels for ExtTextOut.
    TEXTMETRIC tm = font->metrics;
    auto ly = [&](int16_t v) { return C16(ToLogicalY(*dc, v)); };
    auto lx = [&](int16_t v) { return C16(ToLogicalX(*dc, v)); };
    tm.tmHeight = ly(tm.tmHeight);
    tm.tmAscent = ly(tm.tmAscent);
    tm.tmDescent = ly(tm.tmDescent);
    tm.tmInternalLeading = ly(tm.tmInternalLeading);
    tm.tmExternalLeading = ly(tm.tmExternalLeading);
    tm.tmAveCharWidth = lx(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = lx(tm.tmMaxCharWidth);
    tm.tmOverhang = lx(tm.tmOverhang);
    *out = tm;
    return TRUE;
}

int16_t GetTextFace(HDC h, int16_t size, char* face)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return 0;
    const RealizedFont* font = dc->Font();
    if (!font)
        return 0;
    // Without a buffer the result is the size needed, terminator included; with one it is the
    // number of characters copied, terminator excluded. For "Arial" that is 6 without a buffer,
    // and a buffer of 4 receives "Ari" and gives 3.
    if (!face || size <= 0)
        return int16_t(font->face.size() + 1);
    const size_t n = std::min(font->face.size(), size_t(size - 1));
    std::memcpy(face, font->face.data(), n);
    face[n] = 0;
    return int16_t(n);
}

// Fills last - first + 1 entries, so widths must have room for them. Characters beyond 255 are
// refused because the font's table is indexed by byte. These are the bare widths, without
// character extra or justification, and since they are rounded one by one their sum can differ
// from GetTextExtentPoint.
BOOL GetCharWidth(HDC h, UINT first, UINT last, int16_t* widths)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !widths || first > last || last > 255)
        return FALSE;
    const RealizedFont* font = dc->Font();
    if (!font)
        return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = C16(ToLogicalX(*dc, font->widths[c]));
    return TRUE;
}

namespace {

// Width of a tabbed text, in logical units; with draw set it is drawn at (x, y) as well.
int32_t Tabbed(HDC h, int16_t x, int16_t y, const char* text, int16_t count, int16_t tabs, const int16_t* stops,
               int16_t origin, bool draw)
{
    const size_t n = Length(text, std::max<int16_t>(count, 0));
    TEXTMETRIC tm;
    if (!GetTextMetrics(h, &tm))
        return 0;
    // A single stop is a repeating interval. Without stops, tabs fall every eight average
    // character widths.
    const int32_t every = tabs == 1 && stops ? stops[0] : tm.tmAveCharWidth * 8;
    int32_t pos = x;
    size_t start = 0;
    int32_t tabIndex = 0;
    // Runs one step past the end so that the text after the last tab is handled like the runs
    // before it.
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && text[i] != '\t')
            continue;
        const int16_t len = int16_t(i - start);
        // Zeroed first, since a failed measurement leaves it alone and the run then adds no width.
        SIZE s{};
        GetTextExtentPoint(h, text + start, len, &s);
        if (draw && len > 0)
            TextOut(h, int16_t(pos), y, text + start, len);
        pos += s.cx;
        if (i < n) {
            int32_t next;
            if (tabs > 1 && stops) {
                // Skips stops at or left of the current position; the index moves forward and is
                // not reset, so stops are expected in ascending order. With origin 0, stops 50 and
                // 100 and position 60, the tab goes to 100. Past the last stop a tab is one
                // average character wide.
                while (tabIndex < tabs && origin + stops[tabIndex] <= pos)
                    ++tabIndex;
                next = tabIndex < tabs ? origin + stops[tabIndex] : pos + tm.tmAveCharWidth;
            } else {
                // Goes to the next multiple of the interval beyond the position: with origin 0 and
                // interval 64, both 64 and 70 lead to 128. An interval of zero or less gives the
                // tab no width, which also avoids dividing by zero.
                next = every > 0 ? origin + ((pos - origin) / every + 1) * every : pos;
            }
            pos = next;
        }
        start = i + 1;
    }
    return pos - x;
}

}  // namespace

DWORD GetTabbedTextExtent(HDC h, const char* text, int16_t count, int16_t tabs, const int16_t* stops)
{
    TEXTMETRIC tm;
    if (!GetTextMetrics(h, &tm))
        return 0;
    // Start and origin are both 0, so the stops count from the start of the text.
    return Pack(Tabbed(h, 0, 0, text, count, tabs, stops, 0, false), tm.tmHeight);
}

LONG TabbedTextOut(HDC h, int16_t x, int16_t y, const char* text, int16_t count, int16_t tabs, const int16_t* stops,
                   int16_t origin)
{
    TEXTMETRIC tm;
    if (!GetTextMetrics(h, &tm))
        return 0;
    // Stops count from origin rather than from x, so pieces of a line drawn by separate calls with
    // one origin share their columns.
    return LONG(Pack(Tabbed(h, x, y, text, count, tabs, stops, origin, true), tm.tmHeight));
}

// ---- DrawText --------------------------------------------------------------------------------

namespace {

// One line ready to measure and draw. prefixAt indexes text after the '&' characters are removed,
// and -1 means nothing to underline.
struct TextLine {
    std::string text;
    int32_t prefixAt = -1;  // the character to underline for a '&' prefix
};

// Removes prefix marks and remembers the first marked character: "&File" gives "File" with
// prefixAt 0, "A&&B" gives "A&B" with none, and "&a&b" gives "ab" with 0. A lone '&' at the end is
// dropped. With noPrefix the text passes through unchanged.
TextLine StripPrefix(const std::string& s, bool noPrefix)
{
    TextLine line;
    if (noPrefix) {
        line.text = s;
        return line;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && line.prefixAt < 0)
                line.prefixAt = int32_t(line.text.size());
        } else if (s[i] == '&') {
            continue;
        }
        line.text += s[i];
    }
    return line;
}

// Measures in the way DrawText will draw: with tabs, through the default stops that TabbedTextOut
// gets there, otherwise as plain text. Wrapping and alignment depend on the two agreeing.
int32_t Width(HDC h, const std::string& s, bool tabs)
{
    if (tabs)
        return LOWORD(GetTabbedTextExtent(h, s.data(), int16_t(s.size()), 0, nullptr));
    SIZE size{};
    GetTextExtentPoint(h, s.data(), int16_t(s.size()), &size);
    return size.cx;
}

}  // namespace

// Lays text out in a rectangle and returns its height, or 0 on failure. The text is split into
// lines, stripped of prefixes, wrapped and measured; then either the rectangle is sized to it or
// the lines are drawn.
int16_t DrawText(HDC h, const char* text, int16_t count, RECT* rect, UINT format)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !text || !rect)
        return 0;
    const std::string all(text, Length(text, count));
    TEXTMETRIC tm;
    if (!GetTextMetrics(h, &tm))
        return 0;
    const int32_t lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const bool tabs = (format & DT_EXPANDTABS) != 0;
    const int32_t maxWidth = rect->right - rect->left;

    // Split into lines: at line ends unless single-line, and at word breaks when asked.
    std::vector<std::string> raw;
    // Line ends are removed without leaving a space, so "a\nb" becomes "ab".
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : all)
            if (c != '\r' && c != '\n')
                one += c;
        raw.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < all.size(); ++i) {
            // Skips the CR of a CR LF pair and lets the LF end the line, so the pair makes one
            // break. A CR or LF on its own also makes one.
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                continue;
            if (all[i] == '\n' || all[i] == '\r') {
                raw.push_back(cur);
                cur.clear();
            } else {
                cur += all[i];
            }
        }
        // The last line is added even when empty: empty text counts as one line and "a\n" as two.
        raw.push_back(cur);
    }
    std::vector<TextLine> lines;
    for (const std::string& r : raw) {
        TextLine full = StripPrefix(r, (format & DT_NOPREFIX) != 0);
        // Prefixes are gone by now, so an '&' does not count towards the width that decides on
        // wrapping.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || Width(h, full.text, tabs) <= maxWidth) {
            lines.push_back(full);
            continue;
        }
        // Break at spaces; a word longer than the line stays whole on its own line.
        std::string cur;
        size_t i = 0;
        const std::string& s = full.text;
        while (i < s.size()) {
            size_t j = i;
            while (j < s.size() && s[j] != ' ')
                ++j;
            std::string word = s.substr(i, j - i);
            std::string trial = cur.empty() ? word : cur + " " + word;
            // A word is tried on the current line and moves to a new one if it does not fit; an
            // empty line accepts it without a check. Words are rejoined with one space, so runs of
            // spaces shrink in a line that is wrapped. prefixAt refers to the unwrapped text, so
            // the pieces carry -1.
            if (!cur.empty() && Width(h, trial, tabs) > maxWidth) {
                lines.push_back({cur, -1});
                cur = word;
            } else {
                cur = trial;
            }
            i = j;
            while (i < s.size() && s[i] == ' ')
                ++i;
        }
        lines.push_back({cur, -1});
    }

    int32_t widest = 0;
    for (const TextLine& l : lines)
        widest = std::max(widest, Width(h, l.text, tabs));
    const int32_t height = lineHeight * int32_t(lines.size());
    // Measuring moves the right and bottom edges and draws nothing. With top 10 and three lines of
    // 16, bottom becomes 58 and the result is 48. The right edge can move either way, as it
    // follows the widest line.
    if (format & DT_CALCRECT) {
        rect->right = C16(rect->left + widest);
        rect->bottom = C16(rect->top + height);
        return C16(height);
    }
    int32_t top = rect->top;
    // Vertical placement applies to single-line text: a line of 16 centred in a height of 50
    // starts 17 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    // Through the calls themselves, so that a metafile records the clip and alignment too.
    const int16_t saved = SaveDC(h);
    // The positions below are left and top ones. Setting the alignment also clears TA_UPDATECP,
    // under which TextOut would ignore them. RestoreDC at the end brings back the caller's
    // alignment and clip.
    SetTextAlign(h, TA_LEFT | TA_TOP);
    if (!(format & DT_NOCLIP))
        IntersectClipRect(h, rect->left, rect->top, rect->right, rect->bottom);
    for (const TextLine& l : lines) {
        const int32_t w = Width(h, l.text, tabs);
        int32_t x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (maxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        // The origin equals the line's own x, so the tab stops fall where Width assumed them.
        if (tabs)
            TabbedTextOut(h, C16(x), C16(top), l.text.data(), int16_t(l.text.size()), 0, nullptr, C16(x));
        else
            TextOut(h, C16(x), C16(top), l.text.data(), int16_t(l.text.size()));
        if (l.prefixAt >= 0 && size_t(l.prefixAt) < l.text.size()) {
            // The underline starts after the width of the text before the marked character and is
            // as wide as that character.
            const int32_t ux = x + Width(h, l.text.substr(0, size_t(l.prefixAt)), tabs);
            const int32_t uw = Width(h, l.text.substr(size_t(l.prefixAt), 1), tabs);
            const IntRect u = dc->ToDeviceRect(ux, top + tm.tmAscent + 1, ux + uw, top + tm.tmAscent + 2);
            FillDeviceArea(*dc, Region(u), Paint::Solid(dc->state.textColor), R2_COPYPEN);
        }
        top += lineHeight;
    }
    RestoreDC(h, saved);
    return C16(height);
}

// ---- Font enumeration ------------------------------------------------------------------------

namespace {

// A style a face may come in; bit is tested against FaceInfo's styles. The order of the table is
// the order of enumeration, and it also decides what FirstStyle prefers.
struct Style {
    int16_t weight;
    BYTE italic;
    const char* name;
    uint8_t bit;
};
constexpr Style kStyles[] = {{FW_NORMAL, 0, "Regular", FontStyle::kRegular},
                             {FW_BOLD, 0, "Bold", FontStyle::kBold},
                             {FW_NORMAL, 1, "Italic", FontStyle::kItalic},
                             {FW_BOLD, 1, "Bold Italic", FontStyle::kBoldItalic}};

// The sizes an outline face is reported at, in points: every whole size from 4 to 72, each with
// the metrics the face really has there, so that a size chosen from the list prints and shows
// at its own height rather than one scaled from another size's rounded leading.
constexpr int16_t kFirstReportedPoints = 4;
constexpr int16_t kLastReportedPoints = 72;

// The description a face's style is reported under, before its size is known.
ENUMLOGFONT Described(const FaceInfo& face, const Style& style)
{
    ENUMLOGFONT elf;
    LOGFONT& lf = elf.elfLogFont;
    // The name buffer starts zeroed and its last byte is not written, so a name cut to 31
    // characters still ends in a NUL.
    std::strncpy(lf.lfFaceName, face.name.c_str(), LF_FACESIZE - 1);
    lf.lfWeight = style.weight;
    lf.lfItalic = style.italic;
    lf.lfPitchAndFamily = face.pitchAndFamily;
    return elf;
}

// Reports a face's style at a size; with source, its metrics come from the face found once
// for all the sizes of the style.
int16_t Report(DeviceContext& dc, const FaceInfo& face, const Style& style, int16_t points,
               const FontEnumCallback& proc, const FontCache::MetricsSource* source = nullptr)
{
    ENUMLOGFONT elf = Described(face, style);
    LOGFONT& lf = elf.elfLogFont;
    // Points to pixels at 72 points per inch: 12 points at 96 dpi give an em of 16. At least 1,
    // because a height of 0 would ask for a default size.
    const int32_t em = std::max(1, RoundDiv(int64_t(points) * dc.dpiY, 72));
    NEWTEXTMETRIC ntm;
    if (source) {
        // Returning 1 passes over a face without metrics and lets the enumeration go on, as 0
        // would stop it.
        if (!source->Found())
            return 1;
        source->At(-em, dc.dpiX, dc.dpiY, ntm);
    } else if (!FontCache::Instance().Metrics(lf, -em, dc.dpiX, dc.dpiY, ntm)) {
        return 1;
    }
    ntm.tmWeight = style.weight;
    ntm.tmItalic = style.italic;
    // Italic sets 0x01 and bold 0x20, so bold italic has 0x21; 0x40 is for a style that is
    // neither.
    ntm.ntmFlags = (style.italic ? 0x01 : 0) | (style.weight >= FW_BOLD ? 0x20 : 0) |
                   (!style.italic && style.weight < FW_BOLD ? 0x40 : 0);
    ntm.ntmSizeEM = 2048;
    ntm.ntmCellHeight = UINT(ntm.tmHeight);
    ntm.ntmAvgWidth = UINT(ntm.tmAveCharWidth);
    // The metrics were requested by em height, a negative value, but the size is reported as the
    // positive cell height found.
    lf.lfHeight = ntm.tmHeight;
    lf.lfWidth = ntm.tmAveCharWidth;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = 3;  // stroke precision, as outline faces report
    lf.lfClipPrecision = 2;
    lf.lfQuality = PROOF_QUALITY;
    // The regular style's full name is the face name alone; others append the style, as in "Arial
    // Bold".
    const bool regular = style.weight == FW_NORMAL && !style.italic;
    std::snprintf(elf.elfFullName, sizeof(elf.elfFullName), "%s%s%s", face.name.c_str(), regular ? "" : " ",
                  regular ? "" : style.name);
    std::snprintf(elf.elfStyle, sizeof(elf.elfStyle), "%s", style.name);
    // The structures are locals, so the callback must copy what it wants to keep. Its result is
    // passed on, and 0 ends the enumeration.
    return proc(&elf.elfLogFont, &ntm, TRUETYPE_FONTTYPE);
}

// The first style a face has, for the one entry a family listing gives each face.
const Style& FirstStyle(const FaceInfo& face)
{
    for (const Style& s : kStyles)
        if (face.styles & s.bit)
            return s;
    return kStyles[0];
}

// Without a name, reports one entry per face at 12 points; with one, every style the face has at
// 69 sizes, up to 276 calls. Returns the callback's last result, or 1 if it was not called for
// lack of a match. Names compare without regard to case, and the first matching face ends the
// search.
int16_t Enumerate(HDC h, const char* name, const FontEnumCallback& proc)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !proc)
        return 0;
    const std::vector<FaceInfo> faces = FontCache::Instance().Faces();
    int16_t last = 1;
    if (!name || !*name) {
        for (const FaceInfo& f : faces) {
            last = Report(*dc, f, FirstStyle(f), 12, proc);
            if (last == 0)
                return 0;
        }
        return last;
    }
    for (const FaceInfo& f : faces) {
        if (strcasecmp(f.name.c_str(), name) != 0)
            continue;
        for (const Style& s : kStyles) {
            if (!(f.styles & s.bit))
                continue;
            // Looked up once per style and shared by its 69 sizes.
            const FontCache::MetricsSource source = FontCache::Instance().MetricsOf(Described(f, s).elfLogFont);
            for (int16_t points = kFirstReportedPoints; points <= kLastReportedPoints; ++points) {
                last = Report(*dc, f, s, points, proc, &source);
                if (last == 0)
                    return 0;
            }
        }
        return last;
    }
    return last;
}

}  // namespace

int16_t EnumFonts(HDC h, const char* face, const FontEnumCallback& proc) { return Enumerate(h, face, proc); }
int16_t EnumFontFamilies(HDC h, const char* family, const FontEnumCallback& proc) { return Enumerate(h, family, proc); }

int16_t EnumFonts(HDC h, const char* face, FONTENUMPROC proc, LPARAM data)
{
    // Checked here because the lambda below is never empty, so Enumerate's own test could not
    // notice a null proc.
    if (!proc)
        return 0;
    // Captures by reference, which holds because Enumerate calls it before returning.
    return Enumerate(h, face,
                     [&](const LOGFONT* lf, const TEXTMETRIC* tm, int16_t type) { return proc(lf, tm, type, data); });
}

int16_t EnumFontFamilies(HDC h, const char* family, FONTENUMPROC proc, LPARAM data)
{
    // As in EnumFonts, the wrapper would hide a null proc from Enumerate.
    if (!proc)
        return 0;
    return Enumerate(h, family,
                     [&](const LOGFONT* lf, const TEXTMETRIC* tm, int16_t type) { return proc(lf, tm, type, data); });
}

}  // namespace win
