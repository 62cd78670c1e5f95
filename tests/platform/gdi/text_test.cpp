// Fonts, text metrics and text output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_settings.h"
#include "support/installed_fonts.h"
#include "support/program_home.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// Selects a font for the life of the scope.
class FontScope {
public:
    // A negative height asks for that em height and a positive one for that cell height, so
    // callers choose the meaning by sign. The font that was selected before is kept in old_ for
    // the destructor.
    FontScope(HDC dc, const char* face, int16_t height, int16_t weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0)
        : dc_(dc)
    {
        font_ = CreateFont(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        old_ = SelectObject(dc, font_);
    }
    // The order matters: the earlier font goes back first, because GDI does not allow a font to be
    // deleted while it is selected into a device context. Scopes on the same DC may nest, since
    // the inner one ends first and hands back the outer one's font.
    ~FontScope()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }

private:
    // Borrowed, not owned: the DC must outlive the scope. That is why the tests declare their
    // Canvas first, or close the scope's block before calling DeleteDC.
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// Converts a point size to the negative height that CreateFont reads as an em height. Adding 36,
// half of 72, rounds to the nearest pixel, and the sign is applied afterwards so that the
// truncating division works on a positive number. 10 points at 96 dpi: (960 + 36) / 72 = 13, so
// the result is -13.
int16_t PointsToPixels(int pt, int dpi) { return int16_t(-((pt * dpi + 36) / 72)); }

// Scales a length in units of 2048 to the em to whole pixels, rounding to nearest for values of
// zero or more. Doubling both sides keeps the half exact in integers: 1854 units at 13 pixels give
// (48204 + 2048) / 4096 = 12, where the exact value is 11.77.
int RoundScaled(int units, int ppem) { return (units * ppem * 2 + 2048) / 4096; }

}  // namespace

TEST(GdiText, MetricsOfTheStandardFacesFollowTheirDesign)
{
    // The faces' Windows ascent and descent and their average width (design units of 2048).
    struct Face {
        const char* name;
        int ascent, descent, average;
        bool fixed;
    };
    const Face faces[] = {{"Arial", 1854, 434, 904, false},
                          {"Times New Roman", 1825, 443, 821, false},
                          {"Courier New", 1705, 615, 1229, true}};
    // Nothing is drawn in this test, so a tiny canvas is enough: only its device context is used,
    // for selecting fonts and measuring.
    Canvas c(4, 4);
    for (const Face& f : faces) {
        for (int pt : {8, 10, 12}) {
            const int16_t h = PointsToPixels(pt, 96);
            const int ppem = -h;
            FontScope font(c.dc, f.name, h);
            TEXTMETRIC tm;
            ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(pt) + "pt");
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_NEAR(tm.tmAscent, RoundScaled(f.ascent, ppem), 1);
            EXPECT_NEAR(tm.tmDescent, RoundScaled(f.descent, ppem), 1);
            // The requested height was an em height, so whatever the cell has beyond it must be
            // reported as internal leading.
            EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - ppem);
            EXPECT_GE(tm.tmInternalLeading, 0);
            EXPECT_NEAR(tm.tmAveCharWidth, RoundScaled(f.average, ppem), 1);
            EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
            // The flag reads backwards from its name: TMPF_FIXED_PITCH is set for variable-pitch
            // fonts and clear for fixed-pitch ones. Hence the comparison with zero.
            EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, f.fixed);
            EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
            EXPECT_EQ(tm.tmDigitizedAspectY, 96);
            // Measuring again, or with a cell height instead of an em height, agrees.
            TEXTMETRIC again;
            GetTextMetrics(c.dc, &again);
            EXPECT_EQ(std::memcmp(&tm, &again, sizeof(tm)), 0);
            // The positive height asks for a cell of that size. This scope sits inside the life of
            // `font` and is destroyed before it, so the selections unwind in the right order.
            FontScope cell(c.dc, f.name, tm.tmHeight);
            TEXTMETRIC byCell;
            GetTextMetrics(c.dc, &byCell);
            EXPECT_EQ(byCell.tmHeight, tm.tmHeight);
            // Two em sizes may share a cell height: the larger one is taken.
            EXPECT_LE(byCell.tmInternalLeading, tm.tmInternalLeading);
        }
    }
}

TEST(GdiText, ExtentsAddTheWholePixelWidthsOfTheCharacters)
{
    Canvas c(4, 4);
    {
        // Arial advances in design units: H 1479, e 1139, l 455, o 1139, ',' 569, ' ' 569,
        // W 1933, r 682, d 1139; each as the face is hinted at 13 pixels to the em, which is
        // the design width rounded except for W, grid-fitted to 13 where 12.3 would round to 12.
        FontScope f(c.dc, "Arial", -13);
        // The low word of the result is the width and the high word the height. The twelve
        // advances summed below come to 71 pixels.
        const DWORD e = GetTextExtent(c.dc, "Hello, World", 12);
        EXPECT_EQ(LOWORD(e), 9 + 7 + 3 + 3 + 7 + 4 + 4 + 13 + 7 + 4 + 3 + 7);
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(HIWORD(e), tm.tmHeight);
        EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "", 0)), 0);
        int16_t widths[3];
        // The range includes both ends, so 'H' to 'J' fills all three entries of the array.
        ASSERT_TRUE(GetCharWidth(c.dc, 'H', 'J', widths));
        EXPECT_EQ(widths[0], 9);
        // The extra is added after each character, the last one included: "HH" measures 9 + 2 + 9
        // + 2 = 22. It is a setting of the DC and not of the font, so it has to be put back to 0
        // before the Courier New measurements below.
        SetTextCharacterExtra(c.dc, 2);
        EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "HH", 2)), 9 + 9 + 4);
        SetTextCharacterExtra(c.dc, 0);
    }
    for (int16_t size : {-11, -13, -16}) {
        FontScope f(c.dc, "Courier New", size);
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        // In a fixed-pitch face the narrow "i" and the wide "W" advance equally, so the string
        // must be exactly eight average widths, with no rounding drift across the characters.
        EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "iiiiWWWW", 8)), 8 * tm.tmAveCharWidth) << size;
    }
}

TEST(GdiText, JustificationSpreadsTheExtraOverTheBreaks)
{
    Canvas c(4, 4);
    FontScope f(c.dc, "Arial", -13);
    const int16_t plain = int16_t(LOWORD(GetTextExtent(c.dc, "a b c", 5)));
    // The text has two spaces, and 7 does not divide evenly between them. The total must still
    // grow by exactly 7, so the odd pixel may not be lost: 3 + 3 would give only 6.
    SetTextJustification(c.dc, 7, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "a b c", 5)), plain + 7);
    // Justification stays in force on the DC until it is cleared, so the plain width has to come
    // back after this call.
    SetTextJustification(c.dc, 0, 0);
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "a b c", 5)), plain);
}

TEST(GdiText, ThePrinterMeasuresAtItsOwnResolution)
{
    // An information context can be measured with but not drawn on, which is all this test needs.
    HDC ic = CreateIC("PDF", "PDF Printer", nullptr, nullptr);
    ASSERT_NE(ic, 0);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
    Canvas c(4, 4);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        TEXTMETRIC screen, paper;
        {
            FontScope f(c.dc, face, PointsToPixels(10, 96));
            GetTextMetrics(c.dc, &screen);
        }
        {
            // The same 10 points give an em of 42 pixels here and 13 on the screen.
            FontScope f(ic, face, PointsToPixels(10, 300));
            GetTextMetrics(ic, &paper);
        }
        // The ems are rounded separately for each device: 13 screen pixels scale to 40.6, while
        // the printer's em is 42. The slack of 4 covers that difference and the rounding of the
        // metrics themselves.
        EXPECT_NEAR(paper.tmHeight, screen.tmHeight * 300.0 / 96, 4) << face;
        EXPECT_NEAR(paper.tmAveCharWidth, screen.tmAveCharWidth * 300.0 / 96, 4) << face;
        EXPECT_EQ(paper.tmDigitizedAspectX, 300);
    }
    DeleteDC(ic);
}

TEST(GdiText, FontHeightsAreLogicalUnits)
{
    Canvas c(4, 4);
    TEXTMETRIC plain, scaled;
    {
        FontScope f(c.dc, "Arial", -20);
        GetTextMetrics(c.dc, &plain);
    }
    // The mapping mode comes first, because the extents can be set freely only in a mode that
    // allows it. With these extents one logical unit is two device pixels.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 1, 1);
    SetViewportExt(c.dc, 2, 2);
    {
        FontScope f(c.dc, "Arial", -10);  // 20 device pixels
        GetTextMetrics(c.dc, &scaled);
    }
    // Metrics come back in logical units too, so they are doubled before being compared with the
    // unscaled font. The slack of 1 allows for an odd pixel count that cannot be halved exactly.
    EXPECT_NEAR(scaled.tmHeight * 2, plain.tmHeight, 1);
    EXPECT_NEAR(scaled.tmAveCharWidth * 2, plain.tmAveCharWidth, 1);
}

TEST(GdiText, GetTextFaceReportsTheFaceAsTheProgramNamedIt)
{
    Canvas c(4, 4);
    char face[LF_FACESIZE];
    {
        FontScope f(c.dc, "Times New Roman", -13);
        // The returned length leaves out the terminating null, so it equals strlen of the name.
        EXPECT_EQ(GetTextFace(c.dc, LF_FACESIZE, face), int16_t(std::strlen("Times New Roman")));
        EXPECT_STREQ(face, "Times New Roman");
        // Six bytes hold five letters and the null, so the name has to be cut to "Times" and still
        // be terminated.
        char small[6];
        GetTextFace(c.dc, 6, small);
        EXPECT_STREQ(small, "Times");
    }
    {
        FontScope f(c.dc, "DejaVu Sans", -13);
        GetTextFace(c.dc, LF_FACESIZE, face);
        EXPECT_STREQ(face, "DejaVu Sans");
    }
}

TEST(GdiText, AlignmentPlacesTheTextAroundItsReferencePoint)
{
    Canvas c(200, 60);
    FontScope f(c.dc, "Arial", -16);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    const int16_t width = int16_t(LOWORD(GetTextExtent(c.dc, "HHH", 3)));
    struct Case {
        UINT align;
        int16_t left, right;  // ink must lie in [left, right)
        int16_t top, bottom;  // ... and [top, bottom)
    };
    // The reference point lies well inside the canvas, leaving room for the text on either side,
    // above and below, so that no alignment loses ink at an edge.
    const int16_t x = 100, y = 30;
    // The centred case has a pixel of slack on each side because width / 2 drops the half of an
    // odd width. In the baseline case the ink must end at y itself, which holds because "H" has no
    // descender.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, x, int16_t(x + width), y, int16_t(y + tm.tmHeight)},
        {TA_RIGHT | TA_TOP, int16_t(x - width), x, y, int16_t(y + tm.tmHeight)},
        {TA_CENTER | TA_TOP, int16_t(x - width / 2 - 1), int16_t(x + width / 2 + 1), y, int16_t(y + tm.tmHeight)},
        {TA_LEFT | TA_BOTTOM, x, int16_t(x + width), int16_t(y - tm.tmHeight), y},
        {TA_LEFT | TA_BASELINE, x, int16_t(x + width), int16_t(y - tm.tmAscent), y},
    };
    for (const Case& k : cases) {
        // Clears the ink of the case before, which would otherwise widen the measured box.
        c.Fill(kWhite);
        SetTextAlign(c.dc, k.align);
        SetBkMode(c.dc, TRANSPARENT);
        ASSERT_TRUE(TextOut(c.dc, x, y, "HHH", 3));
        const RECT ink = c.InkBox();
        SCOPED_TRACE(k.align);
        EXPECT_GE(ink.left, k.left);
        EXPECT_LE(ink.right, k.right);
        EXPECT_GE(ink.top, k.top);
        EXPECT_LE(ink.bottom, k.bottom);
        // The bounds above would also accept a mere speck of ink, so this makes sure that most of
        // the text was drawn.
        EXPECT_GT(ink.right - ink.left, width / 2);
    }
    // "H" sits on the baseline: its lowest ink row is the one just above it.
    c.Fill(kWhite);
    // TA_LEFT is zero, so naming the baseline alone still aligns the text to the left.
    SetTextAlign(c.dc, TA_BASELINE);
    TextOut(c.dc, 10, 40, "H", 1);
    // The bottom of the ink box is exclusive: the last inked row is 39, so the box ends at 40.
    EXPECT_EQ(c.InkBox().bottom, 40);
}

TEST(GdiText, UpdateCpMovesTheCurrentPosition)
{
    Canvas c(200, 40);
    FontScope f(c.dc, "Arial", -13);
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveTo(c.dc, 10, 5);
    // Under TA_UPDATECP the coordinates passed here are ignored, and the text starts at the
    // current position (10, 5). Zeros are passed so that wrongly using them would put ink to the
    // left of 10.
    TextOut(c.dc, 0, 0, "ab", 2);
    const int16_t w = int16_t(LOWORD(GetTextExtent(c.dc, "ab", 2)));
    EXPECT_EQ(int16_t(LOWORD(GetCurrentPosition(c.dc))), 10 + w);
    EXPECT_GE(c.InkBox().left, 10);
}

TEST(GdiText, OpaqueModeFillsTheTextCellWithTheBackground)
{
    Canvas c(120, 40);
    FontScope f(c.dc, "Arial", -13);
    SetBkColor(c.dc, kBlue);
    SetTextColor(c.dc, kRed);
    const DWORD e = GetTextExtent(c.dc, "Text", 4);
    const int16_t w = int16_t(LOWORD(e)), h = int16_t(HIWORD(e));
    SetBkMode(c.dc, OPAQUE);
    TextOut(c.dc, 10, 10, "Text", 4);
    const int cell = w * h;
    // Counting both colours over the cell and requiring the full area proves that each pixel is
    // exactly one of them: no white is left and no blended shade appears at the edges of the
    // letters.
    EXPECT_EQ(c.Count(kBlue, 10, 10, int16_t(10 + w), int16_t(10 + h)) +
                  c.Count(kRed, 10, 10, int16_t(10 + w), int16_t(10 + h)),
              cell);
    EXPECT_GT(c.Count(kRed), 10);
    EXPECT_EQ(c.Count(kBlue) + c.Count(kRed), cell);  // nothing outside the cell
    c.Fill(kWhite);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 10, "Text", 4);
    EXPECT_EQ(c.Count(kBlue), 0);
    EXPECT_GT(c.Count(kRed), 10);
}

TEST(GdiText, HugeSpacingUnderAStretchingMappingDrawsWithoutOverflow)
{
    // A metafile may give any spacing and mapping: each advance here is about 2^30 device
    // pixels, and their sum once overflowed the width arithmetic.
    Canvas c(120, 40);
    FontScope f(c.dc, "Arial", -13);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 1, 1);
    // One horizontal unit becomes 32767 device pixels, so a spacing of 32767 is 1,073,676,289
    // pixels. Four of them make 4,294,705,156, well past the largest signed 32-bit value of
    // 2,147,483,647.
    SetViewportExt(c.dc, 32767, 1);
    const int16_t dx[4] = {32767, 32767, 32767, 32767};
    // Each alignment uses the total width in its own way: to shift the start by all or half of it,
    // or to move the current position. Only the success of the call is checked, not what lands on
    // the canvas.
    for (UINT align : {UINT(TA_LEFT), UINT(TA_RIGHT), UINT(TA_CENTER), UINT(TA_UPDATECP)}) {
        SetTextAlign(c.dc, align);
        EXPECT_TRUE(ExtTextOut(c.dc, 0, 10, 0, nullptr, "Wide", 4, dx));
    }
}

TEST(GdiText, ExtTextOutOpaqueFillsTheRectangleAndClippedCutsTheText)
{
    Canvas c(100, 40);
    FontScope f(c.dc, "Arial", -20);
    SetBkColor(c.dc, kGreen);
    // The transparent mode is deliberate here: ETO_OPAQUE must fill the rectangle whatever the
    // background mode is.
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{5, 5, 30, 30};
    // With no string and a count of 0 the call only fills. The right and bottom edges are
    // excluded, so the rectangle from 5 to 30 covers 25 by 25 pixels.
    ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(c.Count(kGreen), 25 * 25);
    c.Fill(kWhite);
    RECT clip{10, 0, 20, 40};
    // The text begins at 0 and runs past 20, so it has to be cut on both sides.
    ExtTextOut(c.dc, 0, 5, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
    const RECT ink = c.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 20);
    EXPECT_GT(ink.right - ink.left, 5);
    // Given widths place each character.
    c.Fill(kWhite);
    // The third "I" starts at 30 + 30 = 60. With the face's own narrow widths the ink would end
    // long before that.
    const int16_t dx[3] = {30, 30, 30};
    ExtTextOut(c.dc, 0, 5, 0, nullptr, "III", 3, dx);
    EXPECT_GE(c.InkBox().right, 60);
}

TEST(GdiText, UnderlineDrawsALineUnderTheText)
{
    Canvas c(100, 30);
    FontScope f(c.dc, "Arial", -16, FW_NORMAL, 0, 1);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 5, 2, "a  a", 4);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    // The probe column for the next check is 5 plus the width of "a ", which falls where the first
    // space meets the second, clear of both letters.
    EXPECT_TRUE(tm.tmUnderlined);
    // Between the two letters only the underline has ink.
    const int16_t mid = int16_t(5 + LOWORD(GetTextExtent(c.dc, "a ", 2)));
    int rows = 0;
    for (int16_t y = 0; y < 30; ++y)
        rows += c.At(mid, y) == kBlack;
    // The underline may be one or two pixels thick. No row would mean that it breaks off at the
    // spaces.
    EXPECT_GE(rows, 1);
    EXPECT_LE(rows, 2);
}

TEST(GdiText, DrawTextAlignsWrapsAndMeasures)
{
    Canvas c(120, 80);
    FontScope f(c.dc, "Arial", -13);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 120, 80};
    // A length of -1 means that the string is null-terminated. DT_VCENTER takes effect only
    // together with DT_SINGLELINE.
    DrawText(c.dc, "Mid", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT ink = c.InkBox();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
    // The looser tolerance is needed because the text cell is what gets centred: "Mid" has no
    // descender, so its ink sits above the middle of the cell.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 40, tm.tmHeight / 2.0);

    RECT calc{0, 0, 50, 0};
    // DT_CALCRECT draws nothing. It adjusts the rectangle instead, and as the top is 0 the new
    // bottom must equal the returned height.
    const int16_t h = DrawText(c.dc, "one two three four", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, h);
    EXPECT_LE(calc.right, 50);
    RECT one{0, 0, 500, 0};
    EXPECT_EQ(DrawText(c.dc, "one two three four", -1, &one, DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
    RECT lines{0, 0, 100, 0};
    // The pair "\r\n" counts as a single line break and a lone "\n" as one too, so this is three
    // lines and not four.
    EXPECT_EQ(DrawText(c.dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);

    // Clipped to the rectangle unless told otherwise; '&' underlines the next letter.
    c.Fill(kWhite);
    RECT box{10, 10, 30, 30};
    DrawText(c.dc, "WWWWWWWW", -1, &box, DT_LEFT | DT_SINGLELINE);
    EXPECT_LE(c.InkBox().right, 30);
    c.Fill(kWhite);
    RECT wide{0, 0, 120, 30};
    RECT calcPrefix = wide;
    DrawText(c.dc, "&File", -1, &calcPrefix, DT_CALCRECT | DT_SINGLELINE);
    // The prefix character takes up no width of its own, so "&File" measures the same as "File".
    EXPECT_EQ(calcPrefix.right, LOWORD(GetTextExtent(c.dc, "File", 4)));
    // A doubled '&' stands for one literal ampersand. The measuring call above left the canvas
    // white, so all the ink found belongs to this call.
    DrawText(c.dc, "&&", -1, &wide, DT_SINGLELINE);
    EXPECT_LE(c.InkBox().right, LOWORD(GetTextExtent(c.dc, "&", 1)) + 1);
}

TEST(GdiText, WindowsCharactersReachTheFaceAsTheirOwnGlyphs)
{
    Canvas a(40, 30), b(40, 30), q(40, 30);
    for (Canvas* c : {&a, &b, &q}) {
        FontScope f(c->dc, "Arial", -20);
        // In the Windows ANSI code page 0x80 is the euro sign and 0xE9 is an e with an acute
        // accent. The third canvas shows a question mark for comparison: a character replaced by
        // '?' on the way to the face would give the same picture.
        const char* text = c == &a ? "\x80" : c == &b ? "\xE9" : "?";
        TextOut(c->dc, 5, 2, text, 1);
    }
    EXPECT_GT(a.Count(kBlack), 10);
    EXPECT_GT(b.Count(kBlack), 10);
    EXPECT_NE(a.Pixels(), q.Pixels());
    EXPECT_NE(b.Pixels(), q.Pixels());
}

TEST(GdiText, EnumerationListsTheStandardFacesAndTheirStyles)
{
    Canvas c(4, 4);
    std::vector<std::string> faces;
    // Without a family name the callback runs once for each family. A nonzero return asks for the
    // next entry, and zero ends the enumeration.
    EnumFontFamilies(c.dc, nullptr, [&](const LOGFONT* lf, const TEXTMETRIC* tm, int16_t type) -> int16_t {
        faces.push_back(lf->lfFaceName);
        EXPECT_EQ(type & TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE);
        EXPECT_EQ(tm->tmDigitizedAspectX, 96);
        EXPECT_GT(tm->tmHeight, 0);
        return 1;
    });
    for (const char* name : {"Arial", "Times New Roman", "Courier New"})
        EXPECT_EQ(std::count(faces.begin(), faces.end(), name), 1) << name;
    // Each face once: the free faces the Windows names stand for are not listed again.
    EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()).size(), faces.size());
    for (const char* name : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_EQ(std::count(faces.begin(), faces.end(), name), 0) << name;

    // Holds weight and italic pairs. The set drops the repeats that come from the same style being
    // listed at many sizes.
    std::set<std::pair<int16_t, BYTE>> styles;
    int entries = 0;
    EnumFontFamilies(c.dc, "Courier New", [&](const LOGFONT* lf, const TEXTMETRIC* tm, int16_t) -> int16_t {
        styles.emplace(lf->lfWeight, lf->lfItalic);
        ++entries;
        // The high four bits carry the font family and the low ones the pitch, so the mask removes
        // the pitch before comparing.
        EXPECT_EQ(lf->lfPitchAndFamily & 0xF0, FF_MODERN);
        EXPECT_EQ(tm->tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
        // The cast relies on the enumeration passing an ENUMLOGFONT, whose first member is the
        // LOGFONT that the callback is given.
        const auto* elf = reinterpret_cast<const ENUMLOGFONT*>(lf);
        EXPECT_STRNE(elf->elfStyle, "");
        return 1;
    });
    EXPECT_EQ(styles.size(), 4u);
    EXPECT_EQ(entries, 4 * (72 - 4 + 1));  // every whole size from 4 to 72 points

    int calls = 0;
    // EnumFonts returns the last value of its callback, so stopping at the first font must give
    // one call and a result of 0.
    const int16_t last = EnumFonts(c.dc, nullptr, [&](const LOGFONT*, const TEXTMETRIC*, int16_t) -> int16_t {
        ++calls;
        return 0;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 0);
    calls = 0;
    EnumFonts(c.dc, "No Such Face",
              [&](const LOGFONT*, const TEXTMETRIC*, int16_t) -> int16_t { return int16_t(++calls); });
    EXPECT_EQ(calls, 0);
}

TEST(GdiText, EnumerationGivesTheStylesEachFaceReallyHas)
{
    Canvas c(4, 4);
    std::vector<std::string> faces;
    EnumFontFamilies(c.dc, nullptr, [&](const LOGFONT* lf, const TEXTMETRIC*, int16_t) -> int16_t {
        faces.push_back(lf->lfFaceName);
        return 1;
    });
    bool sawAFaceWithoutAllFour = false;
    for (const std::string& face : faces) {
        SCOPED_TRACE(face);
        uint8_t reported = 0;
        EnumFontFamilies(c.dc, face.c_str(), [&](const LOGFONT* lf, const TEXTMETRIC*, int16_t) -> int16_t {
            const bool bold = lf->lfWeight > FW_NORMAL, italic = lf->lfItalic != 0;
            // One bit per style: 1 regular, 2 italic, 4 bold, 8 bold italic, so 15 means all four.
            // Bits are only ever added, so the order of the entries and their repeats at other
            // sizes make no difference.
            reported = uint8_t(reported | (bold ? (italic ? 8 : 4) : (italic ? 2 : 1)));
            return 1;
        });
        EXPECT_EQ(reported, testsupport::InstalledStyleMask(testsupport::InstalledFamilyOf(face)));
        EXPECT_NE(reported, 0);
        sawAFaceWithoutAllFour = sawAFaceWithoutAllFour || reported != 15;
    }
    // Which faces are installed depends on the machine, so finding none that lacks a style is
    // logged and does not fail the test.
    if (!sawAFaceWithoutAllFour)
        GTEST_LOG_(INFO) << "every installed face has all four styles";
}

TEST(GdiText, EachEnumeratedSizeCarriesTheFacesRealMetricsThere)
{
    for (int16_t dpi : {96, 300, 600}) {
        // The screen, or the printer at the resolution its setup chose.
        const testsupport::ProgramHome home;
        HDC dc = CreateCompatibleDC(0);
        if (dpi != 96) {
            DeleteDC(dc);
            // The settings have to be written before the context is created, because it is the new
            // context that must report the chosen resolution.
            ASSERT_TRUE(WritePrinterSettings("PDF Printer", "FILE:", {DMPAPER_LETTER, DMORIENT_PORTRAIT, dpi}));
            dc = CreateIC("PDF", "PDF Printer", nullptr, nullptr);
        }
        ASSERT_NE(dc, 0);
        ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
        for (const char* face : {"Times New Roman", "Arial"}) {
            SCOPED_TRACE(std::string(face) + " at " + std::to_string(dpi));
            std::map<int, LOGFONT> regular;
            std::map<int, TEXTMETRIC> metrics;
            EnumFontFamilies(dc, face, [&](const LOGFONT* lf, const TEXTMETRIC* tm, int16_t) -> int16_t {
                EXPECT_EQ(tm->tmDigitizedAspectY, dpi);
                // Other styles are left out because they would share em sizes with the regular one
                // and overwrite its entries in the maps.
                if (lf->lfWeight == FW_NORMAL && !lf->lfItalic) {
                    // The enumerated height is a cell height, so taking off the internal leading
                    // gives the em. Keyed this way, an entry can be found from a point size.
                    const int em = lf->lfHeight - tm->tmInternalLeading;
                    regular[em] = *lf;
                    metrics[em] = *tm;
                }
                return 1;
            });
            for (int points : {8, 10, 12, 24, 40, 72}) {
                // The same rounding as PointsToPixels without the sign: 8 points at 600 dpi give
                // (4800 + 36) / 72 = 67.
                const int em = (points * dpi + 36) / 72;
                // This has to come before the lookups below, since operator[] on a map would
                // silently insert an empty entry for a size that was not listed.
                ASSERT_TRUE(regular.count(em)) << points << " pt";
                // The cell reported is the cell a font of that height really gets, with that em.
                HFONT font = CreateFontIndirect(&regular[em]);
                HGDIOBJ old = SelectObject(dc, font);
                TEXTMETRIC made;
                GetTextMetrics(dc, &made);
                EXPECT_EQ(made.tmHeight, regular[em].lfHeight) << points << " pt";
                EXPECT_EQ(made.tmHeight - made.tmInternalLeading, em) << points << " pt";
                EXPECT_EQ(made.tmAveCharWidth, metrics[em].tmAveCharWidth) << points << " pt";
                SelectObject(dc, old);
                DeleteObject(font);
            }
        }
        DeleteDC(dc);
    }
}

TEST(GdiText, BoldIsHeavierThanRegular)
{
    Canvas regular(80, 30), bold(80, 30);
    {
        FontScope f(regular.dc, "Arial", -16);
        TextOut(regular.dc, 2, 2, "Bold", 4);
    }
    {
        FontScope f(bold.dc, "Arial", -16, FW_BOLD);
        TextOut(bold.dc, 2, 2, "Bold", 4);
        TEXTMETRIC tm;
        GetTextMetrics(bold.dc, &tm);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
    }
    // Bold must have over a quarter more ink. A regular count of 100, for example, needs a bold
    // count of at least 126.
    EXPECT_GT(bold.Count(kBlack), regular.Count(kBlack) * 5 / 4);
}

// Columns of a canvas that hold ink.
int InkedColumns(const Canvas& c, int16_t width, int16_t height)
{
    int columns = 0;
    for (int16_t x = 0; x < width; ++x)
        for (int16_t y = 0; y < height; ++y)
            if (c.At(x, y) == kBlack) {
                // Leaving the inner loop at the first black pixel counts a column once, however
                // much ink it holds.
                ++columns;
                break;
            }
    return columns;
}

TEST(GdiText, SmallTextKeepsItsWeightRegularThinAndBoldTwoPixels)
{
    // The stem of an "l" at 8 points on the screen: one pixel regular, two bold, as the
    // display's fonts drew them.
    for (const char* face : {"Arial", "MS Sans Serif", "Times New Roman"}) {
        SCOPED_TRACE(face);
        Canvas regular(20, 20), bold(20, 20);
        {
            FontScope f(regular.dc, face, -11);
            TextOut(regular.dc, 4, 2, "l", 1);
        }
        {
            FontScope f(bold.dc, face, -11, FW_BOLD);
            TextOut(bold.dc, 4, 2, "l", 1);
        }
        EXPECT_EQ(InkedColumns(regular, 20, 20), std::string(face) == "Times New Roman" ? 3 : 1);  // serifs
        EXPECT_GE(InkedColumns(bold, 20, 20), InkedColumns(regular, 20, 20) + 1);
        EXPECT_GT(bold.Count(kBlack), regular.Count(kBlack) * 3 / 2);
    }
}

TEST(GdiText, StockFontsHaveTheirOwnCells)
{
    Canvas c(4, 4);
    struct Case {
        int16_t which;
        int16_t height;  // the cell the font may take at most
        int16_t width;   // the character width, 0 when it is the face's own
        bool fixed;
    };
    const Case cases[] = {{SYSTEM_FONT, 16, 0, false},
                          {ANSI_VAR_FONT, 13, 0, false},
                          {ANSI_FIXED_FONT, 13, 0, true},
                          {OEM_FIXED_FONT, 12, 8, true},
                          {SYSTEM_FIXED_FONT, 15, 8, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.which);
        // Stock fonts belong to the system, so they are selected and later swapped out but never
        // deleted, which is why FontScope is not used here.
        HGDIOBJ old = SelectObject(c.dc, GetStockObject(k.which));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        // Together with the next check this allows the stated cell or one pixel less: 15 or 16 for
        // SYSTEM_FONT.
        EXPECT_LE(tm.tmHeight, k.height);
        EXPECT_GE(tm.tmHeight, k.height - 1);
        if (k.width) {
            EXPECT_EQ(tm.tmAveCharWidth, k.width);
        }
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, k.fixed);
        // "pm" in an 8-point field: the descender stays inside the cell.
        EXPECT_EQ(HIWORD(GetTextExtent(c.dc, "pm", 2)), tm.tmHeight);
        SelectObject(c.dc, old);
    }
}

TEST(GdiText, SmallBoldWordsStayWhole)
{
    // Bold dialog text at 8 points: the letters of a word are one or two pixels apart, never
    // touching and never more, so no word falls apart ("Defau lt"); the space between words is
    // wider than that.
    for (const char* face : {"MS Sans Serif", "Arial"}) {
        for (const char* text : {"Default", "Night Shift", "Special Hours", "Calendars"}) {
            SCOPED_TRACE(std::string(face) + ": " + text);
            Canvas c(220, 20);
            FontScope f(c.dc, face, -11, FW_BOLD);
            TextOut(c.dc, 2, 2, text, int16_t(std::strlen(text)));
            std::vector<int> gaps;  // the blank runs between inked columns
            // -1 means that no ink has been seen yet, so the left margin is not counted as a gap.
            // From the first inked column on, run is the number of blank columns since the last
            // ink.
            int run = -1;
            for (int16_t x = 0; x < 220; ++x) {
                bool ink = false;
                for (int16_t y = 0; y < 20 && !ink; ++y)
                    ink = c.At(x, y) == kBlack;
                if (ink) {
                    // Neighbouring inked columns leave run at 0 and record nothing. A blank run is
                    // stored only when ink follows it, so the right margin is dropped as well.
                    if (run > 0)
                        gaps.push_back(run);
                    run = 0;
                } else if (run >= 0) {
                    ++run;
                }
            }
            int spaces = 0;
            for (const char* p = text; *p; ++p)
                spaces += *p == ' ' ? 1 : 0;
            // No two letters touch: a gap after every letter but the last.
            EXPECT_EQ(gaps.size(), std::strlen(text) - size_t(spaces) - 1);
            // Sorting moves the widest gaps to the end, where the word spaces must be. "Night
            // Shift" has 11 characters and 1 space, hence 9 gaps: the first 8 are between letters
            // and the last is between the words.
            std::sort(gaps.begin(), gaps.end());
            // The index arithmetic below is unsigned. With fewer gaps than spaces the subtraction
            // would wrap round to a huge number.
            ASSERT_GE(gaps.size(), size_t(spaces));
            // All but the word spaces are letter gaps.
            for (size_t i = 0; i + size_t(spaces) < gaps.size(); ++i)
                EXPECT_LE(gaps[i], 2) << i;
            for (size_t i = gaps.size() - size_t(spaces); i < gaps.size(); ++i)
                EXPECT_GE(gaps[i], 3);
        }
    }
}

TEST(GdiText, AFontWiderThanTheLargestEmIsMadeAtThatEm)
{
    // A 14-pixel em asked 32,000 pixels wide a character: wider than FreeType sets a size, so
    // the face is made at the widest em there is; each wider request gets the same font.
    Canvas c(4, 4);
    TEXTMETRIC widest{}, wider{};
    SIZE extent{};
    {
        HFONT font = CreateFont(-14, 32000, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, font);
        ASSERT_TRUE(GetTextMetrics(c.dc, &widest));
        GetTextExtentPoint(c.dc, "W", 1, &extent);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
    {
        // A smaller request than the one above but still beyond the limit, so both must end up
        // with identical metrics.
        HFONT font = CreateFont(-14, 30000, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, font);
        ASSERT_TRUE(GetTextMetrics(c.dc, &wider));
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
    EXPECT_EQ(widest.tmHeight, wider.tmHeight);
    // Shows that the face really was stretched, since two fonts that both ignored the requested
    // width would be equal as well.
    EXPECT_GT(widest.tmAveCharWidth, 5000);
    EXPECT_EQ(widest.tmAveCharWidth, wider.tmAveCharWidth);
    // A W is about as wide as the em.
    EXPECT_GT(extent.cx, 10000);
}
