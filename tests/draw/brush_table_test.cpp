// The shared brush table: standard entries, counted solid and pattern brushes, printer
// variants made on demand and dropped at the end of a print run.
#include <gtest/gtest.h>

#include "draw/brush_table.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

// Takes the shared brush table through a whole life in each fixture test: a fresh table is built
// over the base fixture, brushes are acquired and released by index, and the table is dropped, so
// no index or count carries over. An acquire call answers an index, and the other calls take it to
// reach the brush, its colour, its pattern or its cell bitmap. Screen and printer variants of one
// entry are released separately. Two free functions read a cell back pixel by pixel for the
// pattern test.
class BrushTableTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CreateBrushTable();
    }
    void TearDown() override
    {
        DestroyBrushTable();
        WindowTest::TearDown();
    }
    // Answers 0 both for an index without a brush and for a brush without an object. With
    // forPrinter true this is more than a look: GetBrush makes the printer brush of an entry in
    // use if it has none yet.
    static win::HGDIOBJ Handle(int16_t index, bool forPrinter = false)
    {
        const Brush* brush = GetBrush(index, forPrinter);
        return brush ? brush->Handle() : 0;
    }
    static bool Exists(int16_t index, bool forPrinter = false) { return Handle(index, forPrinter) != 0; }
};

TEST_F(BrushTableTest, StandardEntriesHaveTheirColoursAndObjects)
{
    struct Case {
        int16_t index;
        Color color;
    };
    const Case cases[] = {
        {1, Color(192, 192, 192)},  {2, Color(0, 0, 0)},        {3, Color(255, 0, 0)},      {4, Color(0, 255, 0)},
        {5, Color(0, 0, 255)},      {6, Color(255, 0, 255)},    {7, Color(255, 255, 0)},    {8, Color(0, 255, 255)},
        {9, Color(192, 192, 192)},  {10, Color(255, 255, 255)}, {11, Color(223, 223, 223)}, {12, Color(127, 127, 127)},
        {13, Color(192, 192, 192)},
    };
    // The colour is checked twice, as the table reports it and as the brush itself holds it. The
    // ASSERT between them stops the test before a null brush would be dereferenced.
    for (const Case& c : cases) {
        EXPECT_EQ(GetBrushColor(c.index), c.color) << c.index;
        ASSERT_TRUE(Exists(c.index)) << c.index;
        EXPECT_EQ(GetBrush(c.index, false)->GetColor(), c.color) << c.index;
    }
    EXPECT_EQ(GetBrush(0, false), nullptr);  // no brush
    EXPECT_EQ(Handle(14), win::GetStockObject(win::NULL_BRUSH));
    // The headless screen has more than 256 colours: the pale tint.
    EXPECT_EQ(GetBrushColor(15), Color(223, 234, 234));
    EXPECT_TRUE(Exists(15));
    // Outside the table: none.
    EXPECT_EQ(GetBrush(-1, false), nullptr);
    EXPECT_EQ(GetBrush(48, false), nullptr);
    // Black is also the answer for no entry, so the colour alone cannot tell entry 2 from a
    // missing one.
    EXPECT_EQ(GetBrushColor(48), Color::Black());
}

TEST_F(BrushTableTest, PaintingWithATableBrushUsesItsColour)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        w.ChangeBrush(*GetBrush(AcquireColorBrush(Color(10, 200, 30), false), false));
        w.PaintRectangle(Rectangle(5, 5, 10, 10));
    });
    // Point (6, 6) lies one pixel inside the corner, clear of a one-pixel outline. The value is
    // 0xRRGGBB: 10 is 0A, 200 is C8 and 30 is 1E.
    EXPECT_EQ(PixelAt(frame, Point(6, 6)), 0x0AC81Eu);
}

TEST_F(BrushTableTest, PureColoursAnswerTheirStandardEntry)
{
    const win::HGDIOBJ before = Handle(3);
    EXPECT_EQ(AcquireColorBrush(Color(255, 0, 0), false), 3);
    EXPECT_EQ(Handle(3), before);  // no object made
    ReleaseBrush(3, false);
    EXPECT_EQ(Handle(3), before);  // releasing a standard entry changes nothing
    EXPECT_EQ(AcquireColorBrush(Color(0, 0, 0), false), 2);
    EXPECT_EQ(AcquireColorBrush(Color(255, 255, 255), false), 10);
    EXPECT_EQ(AcquireColorBrush(Color(0, 255, 255), false), 8);
}

TEST_F(BrushTableTest, CustomColoursAreSharedAndCounted)
{
    const Color olive(128, 128, 0);
    const int16_t first = AcquireColorBrush(olive, false);
    EXPECT_EQ(first, kFirstColorBrush);
    const win::HGDIOBJ object = Handle(first);
    ASSERT_NE(object, 0);
    EXPECT_EQ(AcquireColorBrush(olive, false), first);  // the same colour twice: one object
    EXPECT_EQ(Handle(first), object);
    // ExtraUses counts users beyond the first, so two acquires give 1, not 2.
    EXPECT_EQ(TheBrushTable()->Entry(first)->screen.ExtraUses(), 1);
    EXPECT_EQ(GetBrushColor(first), olive);
    ReleaseBrush(first, false);
    EXPECT_EQ(Handle(first), object);  // one user left
    ReleaseBrush(first, false);
    EXPECT_FALSE(Exists(first));
    EXPECT_EQ(GetBrushColor(first), Color::Black());             // free again
    ReleaseBrush(first, false);                                  // a variant that no longer exists is ignored
    EXPECT_EQ(AcquireColorBrush(Color(1, 2, 3), false), first);  // the entry is reused
}

TEST_F(BrushTableTest, AFullColourRangeAnswersZero)
{
    // Reds 10 to 20 give eleven different colours, which fill the range in index order since none
    // is released.
    for (int16_t i = 0; i < 11; ++i)
        EXPECT_EQ(AcquireColorBrush(Color(uint8_t(10 + i), 20, 30), false), kFirstColorBrush + i);
    EXPECT_EQ(AcquireColorBrush(Color(99, 99, 99), false), 0);
    // A colour already in the table is still found.
    EXPECT_EQ(AcquireColorBrush(Color(15, 20, 30), false), kFirstColorBrush + 5);
}

// The colour (0x00RRGGBB) of a pixel of a bitmap, through a memory DC.
uint32_t BitmapPixel(const Bitmap& bitmap, int16_t x, int16_t y)
{
    const win::HDC dc = win::CreateCompatibleDC(0);
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap.Handle());
    const win::COLORREF ref = win::GetPixel(dc, x, y);
    // The old bitmap goes back first, so the cell is no longer selected when the DC is deleted and
    // the table can later delete it.
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    // COLORREF keeps red in the low byte, so red and blue change places and green stays: pure blue
    // 0xFF0000 becomes 0x0000FF.
    return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}

// The cell's rows from the top as '#' (coloured) and '.' (white).
std::string CellRows(const Bitmap& bitmap)
{
    // Eight rows of eight marks, each closed by a slash, make 72 characters. Any pixel that is not
    // exactly white counts as coloured, so the tint needs a check of its own.
    std::string rows;
    for (int16_t y = 0; y < 8; ++y) {
        for (int16_t x = 0; x < 8; ++x)
            rows += BitmapPixel(bitmap, x, y) == kWhitePixel ? '.' : '#';
        rows += '/';
    }
    return rows;
}

TEST_F(BrushTableTest, PatternCellsHoldTheirPatternInTheColour)
{
    struct Case {
        FillPattern pattern;
        const char* rows;
    };
    const Case cases[] = {
        {kPatternBlank, "......../......../......../......../......../......../......../......../"},
        {kPatternThinHatch, "#...#.../#...#.../#...#.../#...#.../#...#.../#...#.../#...#.../#...#.../"},
        {kPatternThickHatch, "###.###./###.###./###.###./###.###./###.###./###.###./###.###./###.###./"},
        {kPatternDiagonal1, "...#...#/..#...#./.#...#../#...#.../...#...#/..#...#./.#...#../#...#.../"},
        {kPatternDiagonal2, ".#...#../..#...#./...#...#/#...#.../.#...#../..#...#./...#...#/#...#.../"},
        {kPatternCrossHatch, ".#.#.#.#/..#...#./.#.#.#.#/#...#.../.#.#.#.#/..#...#./.#.#.#.#/#...#.../"},
    };
    for (const Case& c : cases) {
        const int16_t index = AcquirePatternBrush(c.pattern, kColorRed, false);
        ASSERT_GE(index, kFirstPatternBrush) << c.pattern;
        const Bitmap* cell = GetPatternBitmap(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(CellRows(*cell), c.rows) << c.pattern;
        EXPECT_EQ(GetBrushPattern(index), c.pattern);
        EXPECT_EQ(GetBrushColorChoice(index), kColorRed);
        EXPECT_EQ(GetBrushColor(index), Color(255, 0, 0));
    }
    // The same pattern in another colour gets its own cell. Thin hatch colours columns 0 and 4, so
    // in row 3 the pixel at x 0 is blue and the one at x 1 is white.
    const int16_t blue = AcquirePatternBrush(kPatternThinHatch, kColorBlue, false);
    EXPECT_EQ(BitmapPixel(*GetPatternBitmap(blue), 0, 3), 0x0000FFu);
    EXPECT_EQ(BitmapPixel(*GetPatternBitmap(blue), 1, 3), kWhitePixel);
}

TEST_F(BrushTableTest, PatternBrushesAreSharedAndFallBackToTheSolidColour)
{
    EXPECT_EQ(AcquirePatternBrush(kPatternSolid, kColorGreen, false), 4);
    const int16_t first = AcquirePatternBrush(kPatternThinHatch, kColorBlack, false);
    EXPECT_EQ(AcquirePatternBrush(kPatternThinHatch, kColorBlack, false), first);
    // Thin hatch in black already holds the first pattern entry, so the count starts at 1 and the
    // loop skips that pair. The pairs that follow must take offsets 1 to 20, each the next free
    // entry, until twenty-one are in use.
    int16_t used = 1;
    for (FillPattern p = kPatternThinHatch; p <= kPatternCrossHatch && used < 21; ++p) {
        for (ColorChoice c = kColorBlack; c <= kColorBlue && used < 21; ++c) {
            if (p == kPatternThinHatch && c == kColorBlack)
                continue;
            EXPECT_EQ(AcquirePatternBrush(p, c, false), kFirstPatternBrush + used);
            ++used;
        }
    }
    // The twenty-second combination: the colour's standard brush stands in.
    EXPECT_EQ(AcquirePatternBrush(kPatternCrossHatch, kColorMagenta, false), 6);
    EXPECT_EQ(GetBrushPattern(6), kNoPattern);
    EXPECT_EQ(GetBrushColorChoice(2), kNoPattern);
}

// The screen and printer brushes of one pattern share an index and a cell bitmap but have separate
// GDI objects. Releasing one variant leaves the cell alone; releasing the last one drops it and
// frees the entry.
TEST_F(BrushTableTest, ThePatternCellLivesWhileEitherVariantDoes)
{
    const int16_t index = AcquirePatternBrush(kPatternDiagonal1, kColorCyan, false);
    ASSERT_EQ(AcquirePatternBrush(kPatternDiagonal1, kColorCyan, true), index);
    EXPECT_TRUE(Exists(index, true));
    EXPECT_NE(Handle(index, true), Handle(index, false));
    ReleaseBrush(index, false);
    EXPECT_FALSE(Exists(index, false));
    EXPECT_NE(GetPatternBitmap(index), nullptr);  // the printer brush still uses it
    EXPECT_EQ(GetBrushPattern(index), kPatternDiagonal1);
    ReleaseBrush(index, true);
    EXPECT_EQ(GetPatternBitmap(index), nullptr);
    EXPECT_EQ(GetBrushPattern(index), kNoPattern);
    EXPECT_EQ(GetBrushColor(index), Color::Black());
}

TEST_F(BrushTableTest, PrinterBrushesAreMadeOnDemandAndDroppedTogether)
{
    const int16_t solid = AcquireColorBrush(Color(1, 2, 3), false);
    const int16_t pattern = AcquirePatternBrush(kPatternMediumHatch, kColorYellow, false);
    const int16_t printerOnly = AcquirePatternBrush(kPatternThickHatch, kColorGreen, true);
    // Read through Entry, because asking GetBrush for the printer brush would make it.
    EXPECT_FALSE(Exists(3, false) && TheBrushTable()->Entry(3)->printer.Exists());
    for (int16_t index : {int16_t(1), int16_t(3), int16_t(14), solid, pattern})
        EXPECT_TRUE(Exists(index, true)) << index;
    EXPECT_EQ(GetBrush(solid, true)->GetColor(), Color(1, 2, 3));
    EXPECT_EQ(GetBrush(0, true), nullptr);
    EXPECT_EQ(GetBrush(solid + 1, true), nullptr);  // a free entry gets nothing

    ReleasePrinterBrushes();
    // The slots are looked at directly again, since GetBrush would bring back brushes that were
    // just dropped.
    for (int16_t i = 0; i < kBrushTableSize; ++i)
        EXPECT_FALSE(TheBrushTable()->Entry(i)->printer.Exists()) << i;
    EXPECT_EQ(GetPatternBitmap(printerOnly), nullptr);  // its only brush is gone: the entry is free
    EXPECT_EQ(GetBrushPattern(printerOnly), kNoPattern);
    EXPECT_NE(GetPatternBitmap(pattern), nullptr);  // still used on screen
    // Asked again, every entry still in use on screen gets a new printer brush.
    for (int16_t index : {int16_t(2), solid, pattern})
        EXPECT_TRUE(Exists(index, true)) << index;
    EXPECT_FALSE(Exists(printerOnly, true));
}

TEST_F(BrushTableTest, WithoutATableEverythingAnswersNone)
{
    // The fixture's TearDown destroys the table once more, so that call too has to accept that
    // there is none.
    DestroyBrushTable();
    EXPECT_EQ(GetBrush(2, false), nullptr);
    EXPECT_EQ(AcquireColorBrush(Color(1, 2, 3), false), 0);
    EXPECT_EQ(AcquirePatternBrush(kPatternThinHatch, kColorRed, false), 0);
    EXPECT_EQ(GetBrushColor(3), Color::Black());
    EXPECT_EQ(GetBrushPattern(30), kNoPattern);
    EXPECT_EQ(GetBrushColorChoice(30), kNoPattern);
    EXPECT_EQ(GetPatternBitmap(30), nullptr);
    ReleaseBrush(16, false);
    ReleasePrinterBrushes();
}

TEST(PatternBitmapIdTest, ResourceIds)
{
    EXPECT_EQ(PatternBitmapId(kPatternBlank, kColorBlue), 4244);
    EXPECT_EQ(PatternBitmapId(kPatternThinHatch, kColorBlack), 4245);
    // The expected ids fit runs of seven, one id per colour: thin hatch goes from 4245 for black
    // to 4251 for blue, and solid blue lies six runs on, 4251 + 42 = 4293.
    EXPECT_EQ(PatternBitmapId(kPatternThinHatch, kColorBlue), 4251);
    EXPECT_EQ(PatternBitmapId(kPatternSolid, kColorBlue), 4293);
    EXPECT_EQ(PatternBitmapId(kPatternCrossHatch, kColorWhite), 4244);  // white on white: blank
    // A colour or pattern of 8 is out of range and gives 0, not the id of a neighbouring bitmap.
    EXPECT_EQ(PatternBitmapId(kPatternThinHatch, 8), 0);
    EXPECT_EQ(PatternBitmapId(8, kColorRed), 0);
}

}  // namespace
