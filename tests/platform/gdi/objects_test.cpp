// Object handles: selection, deletion while selected, stock objects, SaveDC/RestoreDC.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

TEST(GdiObjects, SelectReturnsThePreviousObject)
{
    Canvas c(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const HGDIOBJ first = SelectObject(c.dc, red);
    // The canvas DC is expected to start with the stock BLACK_PEN, so the first selection hands
    // that back. Selecting it again returns red, which is then free to be deleted at once.
    EXPECT_EQ(first, GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc, first), red);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(GetObjectType(red), 0);
}

TEST(GdiObjects, DeletingASelectedObjectWaitsUntilItIsDeselected)
{
    Canvas c(10, 3);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const HGDIOBJ old = SelectObject(c.dc, red);
    // Deletion succeeds at once for the caller but is deferred inside: the handle already reads as
    // type 0 while the DC goes on drawing with the pen.
    EXPECT_TRUE(DeleteObject(red));
    // Still selected: it still draws, yet it can no longer be selected anew.
    MoveTo(c.dc, 0, 1);
    // LineTo leaves out its end point, so pixels 0 to 9 are drawn, ten in all.
    LineTo(c.dc, 10, 1);
    EXPECT_EQ(c.Count(kRed), 10);
    EXPECT_EQ(GetObjectType(red), 0);
    Canvas other(2, 2);
    EXPECT_EQ(SelectObject(other.dc, red), 0);
    // Deselecting completes the pending deletion. DeleteObject then fails, because the handle no
    // longer names an object.
    SelectObject(c.dc, old);
    EXPECT_EQ(GetObjectType(red), 0);
    EXPECT_FALSE(DeleteObject(red));
}

TEST(GdiObjects, DeletingADcReleasesWhatItHeld)
{
    HDC dc = CreateCompatibleDC(0);
    HBRUSH b = CreateSolidBrush(kBlue);
    SelectObject(dc, b);
    DeleteObject(b);
    EXPECT_EQ(GetObjectType(b), 0);
    EXPECT_TRUE(DeleteDC(dc));
    // The handle is free now: a new object may take it, and the old DC is gone.
    EXPECT_EQ(GetObjectType(dc), 0);
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, StockObjectsSurviveDeletion)
{
    const HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success yet changes nothing, as the next two checks show.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_EQ(GetStockObject(9), 0);  // no such stock object
    EXPECT_EQ(GetStockObject(-1), 0);
}

TEST(GdiObjects, GetObjectDescribesEachKind)
{
    HPEN pen = CreatePen(PS_DASH, 3, kRed);
    LOGPEN lp;
    // GetObject returns the number of bytes it stored, so the full struct size means that the
    // whole LOGPEN was filled.
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), int16_t(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, kRed);
    HBITMAP bm = CreateBitmap(17, 5, 1, 1, nullptr);
    BITMAP b;
    GetObject(bm, sizeof(b), &b);
    EXPECT_EQ(b.bmWidth, 17);
    EXPECT_EQ(b.bmHeight, 5);
    EXPECT_EQ(b.bmBitsPixel, 1);
    // 17 pixels of one bit need 3 bytes, and rows are padded to 16-bit words, which gives 4.
    EXPECT_EQ(b.bmWidthBytes, 4);
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    LOGFONT back;
    GetObject(f, sizeof(back), &back);
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    EXPECT_EQ(GetObjectType(f), OBJ_FONT);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(bm), HGDIOBJ(f)})
        DeleteObject(o);
    EXPECT_EQ(CreatePen(9, 1, 0), 0);
}

TEST(GdiObjects, ABitmapGoesIntoOneMemoryDcAtATime)
{
    HBITMAP bm = CreateBitmap(4, 4, 1, 24, nullptr);
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    const HGDIOBJ oldA = SelectObject(a, bm);
    EXPECT_NE(oldA, 0);
    // While DC a holds the bitmap, selecting it into b fails with 0. It works once a has its old
    // bitmap back.
    EXPECT_EQ(SelectObject(b, bm), 0);
    SelectObject(a, oldA);
    const HGDIOBJ oldB = SelectObject(b, bm);
    EXPECT_NE(oldB, 0);
    SelectObject(b, oldB);
    DeleteDC(a);
    DeleteDC(b);
    DeleteObject(bm);
}

TEST(GdiObjects, SaveAndRestoreDcBringBackTheState)
{
    Canvas c(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SetTextColor(c.dc, kBlue);
    // SaveDC returns the depth of the stack. Level 1 keeps blue text, the black pen, MM_TEXT and
    // no clip.
    const int16_t level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SelectObject(c.dc, red);
    DeleteObject(red);  // selected in the live state only
    SetTextColor(c.dc, kRed);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    IntersectClipRect(c.dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(c.dc), 2);
    // -1 takes the latest save, level 2, whose text colour was already red. The positive number
    // below names a level outright.
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), kRed);
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetTextColor(c.dc), kBlue);
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetObjectType(red), 0);
    MoveTo(c.dc, 0, 5);
    // Row 5 lies outside the 2x2 clip, so ten black pixels need both the old pen and the clip's
    // removal.
    LineTo(c.dc, 10, 5);
    EXPECT_EQ(c.Count(kBlack), 10);  // the black pen again, and no clip
    // Restoring level 1 emptied the stack, so neither an absolute nor a relative level is left.
    EXPECT_FALSE(RestoreDC(c.dc, 1));
    EXPECT_FALSE(RestoreDC(c.dc, -1));
}

TEST(GdiObjects, PalettesHoldTheirEntries)
{
    LOGPALETTE lp;
    lp.palNumEntries = 3;
    lp.palPalEntry[0] = {255, 0, 0, 0};
    lp.palPalEntry[1] = {0, 255, 0, 0};
    lp.palPalEntry[2] = {0, 0, 255, 0};
    HPALETTE p = CreatePalette(&lp);
    ASSERT_NE(p, 0);
    // (10, 10, 240) differs from entry 2, pure blue, by just 10, 10 and 15.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(10, 10, 240)), 2u);
    PALETTEENTRY e[3];
    // Five entries are asked for from index 1, but the palette has three, so two are copied and
    // e[0] is the green one.
    EXPECT_EQ(GetPaletteEntries(p, 1, 5, e), 2u);
    EXPECT_EQ(e[0].peGreen, 255);
    Canvas c(2, 2);
    const HPALETTE old = SelectPalette(c.dc, p, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    SelectPalette(c.dc, old, FALSE);
    DeleteObject(p);
    // Nothing but the version differs from the call that worked, so the refusal is due to it.
    lp.palVersion = 0x200;
    EXPECT_EQ(CreatePalette(&lp), 0);
}

TEST(GdiObjects, HandlesOfFreedObjectsAreUsedAgain)
{
    // Many DCs and objects made and freed leave the table as it was.
    for (int i = 0; i < 3; ++i) {
        Canvas c(2, 2);
        HPEN p = CreatePen(PS_SOLID, 1, kRed);
        SelectObject(c.dc, p);
        DeleteObject(p);
    }
    HDC first = CreateCompatibleDC(0);
    DeleteDC(first);
    for (int i = 0; i < 1000; ++i) {
        HDC dc = CreateCompatibleDC(0);
        ASSERT_NE(dc, 0);
        // A slot that DeleteDC failed to give back would show here as a different handle.
        EXPECT_EQ(dc, first);
        DeleteDC(dc);
    }
}
