/*
 * Checks that bitmap files are read and drawn stretched into a device rectangle, and that damaged
 * ones are refused with the right message. Most tests describe an image as a BmpLayout, turn it
 * into bytes with BuildBmp, write it to a file and let DrawInto paint that file on a new frame.
 * The answer is 0 or a message id, and pixels read back from the screen show what was really
 * drawn. Other tests open a DibPicture directly to look at its header block, palette or error.
 * Nearly all images derive from one picture of four coloured quadrants, so a swapped row, column
 * or colour shows up at once.
 */
#include "draw/dib_picture.h"

#include <random>

#include "core/string.h"
#include "draw/picture_file.h"
#include "picture_fixture.h"
#include "platform/gdi/gdi.h"

namespace {

using drawtest::PaintedFrame;

using picturetest::BmpLayout;
using picturetest::BuildBmp;
using picturetest::PackRows;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kOlive = 0x808000;

// A 4 x 2 image: the bottom row red red green green, the top row blue blue olive olive.
uint32_t QuadrantIndex(int32_t x, int32_t row) { return uint32_t(row * 2 + (x >= 2 ? 1 : 0)); }
// Row 0 is the bottom row, as bitmap files store their rows from the bottom up. Point (3, 1) has
// index 1 * 2 + 1 = 3, the olive at the top right.
uint32_t QuadrantColor(int32_t x, int32_t row)
{
    const uint32_t colors[] = {kRed, kGreen, kBlue, kOlive};
    return colors[QuadrantIndex(x, row)];
}

BmpLayout Paletted(uint16_t bitCount)
{
    BmpLayout s;
    s.bitCount = bitCount;
    s.colors = {kRed, kGreen, kBlue, kOlive};
    if (bitCount == 1)
        s.colors.resize(2);
    // One bit cannot hold the indexes 2 and 3, so at that depth the column alone decides and both
    // rows come out red and green.
    s.bits = PackRows(4, 2, bitCount,
                      bitCount == 1 ? [](int32_t x, int32_t) { return uint32_t(x >= 2); }
                                    : std::function<uint32_t(int32_t, int32_t)>(QuadrantIndex));
    return s;
}

BmpLayout Rle8()
{
    BmpLayout s;
    s.compression = 1;
    s.colors = {kRed, kGreen, kBlue, kOlive};
    // Each pair is a count and a colour index: two pixels of 0, two of 1. The pair 0, 0 ends the
    // row and 0, 1 ends the image.
    s.bits = {2, 0, 2, 1, 0, 0, 2, 2, 2, 3, 0, 1};
    return s;
}

BmpLayout Rle4()
{
    BmpLayout s;
    s.bitCount = 4;
    s.compression = 2;
    s.colors = {kRed, kGreen, kBlue, kOlive};
    // The count is still in pixels, but the colour byte holds two 4-bit indexes that alternate, so
    // 2, 0x11 gives two pixels of colour 1.
    s.bits = {2, 0x00, 2, 0x11, 0, 0, 2, 0x22, 2, 0x33, 0, 1};
    return s;
}

class DibPictureTest : public picturetest::PictureTest {
protected:
    // Draws the file into device (10, 10) - (50, 30) of a fresh frame and answers the result.
    PictureResult DrawInto(PaintedFrame& frame, const std::string& path)
    {
        // A value no test expects, so a paint that never ran cannot pass for success.
        PictureResult result = 0xFFFF;
        Paint(frame, [&](Window& w) { result = DrawPictureFile(w, {10, 10}, {50, 30}, String(path.c_str())); });
        return result;
    }
    // The four quadrants of the drawn image and two points outside it.
    void ExpectQuadrants(const Window& w, uint32_t bottomLeft, uint32_t bottomRight, uint32_t topLeft,
                         uint32_t topRight)
    {
        // The 4 x 2 image fills 40 x 20 pixels, so each of its pixels becomes a 10 x 10 square and
        // each quadrant 20 x 10. The points lie well inside the quadrants, away from their edges.
        EXPECT_EQ(DevicePixel(w, 15, 15), topLeft);
        EXPECT_EQ(DevicePixel(w, 45, 15), topRight);
        EXPECT_EQ(DevicePixel(w, 15, 25), bottomLeft);
        EXPECT_EQ(DevicePixel(w, 45, 25), bottomRight);
        EXPECT_EQ(DevicePixel(w, 55, 25), drawtest::kWhitePixel);
        EXPECT_EQ(DevicePixel(w, 15, 35), drawtest::kWhitePixel);
    }
};

struct DrawCase {
    const char* name;
    BmpLayout bmp;
    // Set for the one-bit image, whose top row repeats the colours of the bottom row.
    bool twoColors;
};

TEST_F(DibPictureTest, EveryBitDepthAndHeaderFormIsStretchedIntoTheRectangle)
{
    BmpLayout direct24;
    direct24.bitCount = 24;
    direct24.bits = PackRows(4, 2, 24, QuadrantColor);
    BmpLayout core4 = Paletted(4);
    core4.coreHeader = true;
    core4.colors.resize(16);  // a core header's table always has 2^bits entries
    BmpLayout core8 = Paletted(8);
    core8.coreHeader = true;
    core8.colors.resize(256);
    BmpLayout bare8 = Paletted(8);
    // The file then starts directly with the bitmap header, and the reader has to recognise this.
    bare8.fileHeader = false;
    const DrawCase cases[] = {
        {"1 bit", Paletted(1), true},     {"4 bits", Paletted(4), false}, {"8 bits", Paletted(8), false},
        {"24 bits", direct24, false},     {"core 4 bits", core4, false},  {"core 8 bits", core8, false},
        {"no file header", bare8, false}, {"RLE8", Rle8(), false},        {"RLE4", Rle4(), false},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("PIC.BMP", BuildBmp(c.bmp))), 0);
        if (c.twoColors)
            ExpectQuadrants(frame, kRed, kGreen, kRed, kGreen);
        else
            ExpectQuadrants(frame, kRed, kGreen, kBlue, kOlive);
    }
}

TEST_F(DibPictureTest, CoreHeaderColourTableIsWidenedToFourByteEntries)
{
    BmpLayout s = Paletted(4);
    s.coreHeader = true;
    s.colors = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x102030};
    DibPicture picture(String(WriteFile("CORE.BMP", BuildBmp(s)).c_str()));
    ASSERT_EQ(picture.Error(), 0);
    const DibHeaderBlock& block = picture.HeaderBlock();
    // The short core header is replaced by one of 40 bytes, and each of the 16 colours grows from
    // three bytes to four: 104 bytes in all.
    ASSERT_EQ(block.size(), 40u + 16u * 4u);
    DibHeader h;
    ASSERT_TRUE(DibInfo(block, h));
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.colorsUsed, 16u);
    const std::vector<uint8_t> first(block.begin() + 40, block.begin() + 48);
    // Colours are stored as blue, green, red and a zero byte, so 0x010203 becomes 3, 2, 1, 0.
    EXPECT_EQ(first, (std::vector<uint8_t>{0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0}));
    const std::vector<uint8_t> last(block.end() - 4, block.end());
    EXPECT_EQ(last, (std::vector<uint8_t>{0x30, 0x20, 0x10, 0}));
    EXPECT_TRUE(picture.HasColorTable());
}

TEST_F(DibPictureTest, TwentyFourBitImageGetsTheFixedPalette)
{
    BmpLayout s;
    s.bitCount = 24;
    s.bits = PackRows(4, 2, 24, QuadrantColor);
    DibPicture picture(String(WriteFile("TRUE.BMP", BuildBmp(s)).c_str()));
    ASSERT_EQ(picture.Error(), 0);
    EXPECT_FALSE(picture.HasColorTable());
    win::PALETTEENTRY entries[256];
    ASSERT_EQ(win::GetPaletteEntries(picture.Palette(), 0, 256, entries), 256u);
    // Red changes fastest, then green, then blue.
    EXPECT_EQ(entries[1].peRed, 32);
    EXPECT_EQ(entries[8].peGreen, 32);
    EXPECT_EQ(entries[8].peRed, 0);
    EXPECT_EQ(entries[64].peBlue, 64);
    // There are 8 steps of red, 8 of green and 4 of blue. Index 255 is 7 + 7 * 8 + 3 * 64, which
    // gives 7 * 32 = 224 for red and green and 3 * 64 = 192 for blue.
    EXPECT_EQ(entries[255].peRed, 224);
    EXPECT_EQ(entries[255].peGreen, 224);
    EXPECT_EQ(entries[255].peBlue, 192);
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> file;
    uint16_t message;
};

TEST_F(DibPictureTest, DamagedFilesAreRefusedWithTheirMessage)
{
    // Starts from a whole 8-bit image and applies one change, so a refusal can be traced to that
    // change.
    auto with = [](std::function<void(BmpLayout&)> change) {
        BmpLayout s = Paletted(8);
        change(s);
        return BuildBmp(s);
    };
    std::vector<uint8_t> oddHeader = with([](BmpLayout&) {});
    // Byte 14 is the first after the file header and holds the low byte of the bitmap header's
    // size, here turned from 40 into 64.
    oddHeader[14] = 64;
    const std::vector<uint8_t> whole = with([](BmpLayout&) {});
    std::vector<uint8_t> shortTable = with([](BmpLayout&) {});
    // Leaves 6 bytes of a colour table that needs 16 for its four entries.
    shortTable.resize(14 + 40 + 6);
    const RefusedCase cases[] = {
        {"shorter than a file header", {'B', 'M', 1, 2, 3}, kCannotOpenFileId},
        {"header cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 30), kCannotOpenFileId},
        {"unknown header size", oddHeader, kCannotOpenFileId},
        {"colour table cut short", shortTable, kCannotOpenFileId},
        {"negative height", with([](BmpLayout& s) { s.heightOverride = -2; }), kCannotOpenFileId},
        {"zero width", with([](BmpLayout& s) { s.width = 0; }), kCannotOpenFileId},
        {"image smaller than its rows", with([](BmpLayout& s) { s.sizeImageOverride = 4; }), kCannotOpenFileId},
        {"rows beyond any image size", with([](BmpLayout& s) {
             // A row takes 98301 bytes, padded to 98304, and 32767 such rows come to about 3.2 GB,
             // more than a signed 32-bit size can hold.
             s.width = 32767;
             s.height = 32767;
             s.bitCount = 24;
             s.colors.clear();
         }),
         kCannotOpenFileId},
        {"more than 256 colours", with([](BmpLayout& s) { s.colors.resize(300); }), kCannotOpenFileId},
        // Two bytes of runs declaring 32767 x 32767 pixels: 4.3 GB once decoded.
        {"runs of a huge image", with([](BmpLayout& s) {
             s.width = 32767;
             s.height = 32767;
             s.compression = 1;
             s.bits = {0, 1};
         }),
         kCannotOpenFileId},
        // Rows within the image-size bound, none of them present, 2 GB once decoded.
        {"rows of a huge image", with([](BmpLayout& s) {
             // At one bit a row takes 4096 bytes, so the stated image is only about 61 MB. It is
             // the decoded size, at four bytes a pixel, that is too large.
             s.width = 32767;
             s.height = 15000;
             s.bitCount = 1;
             s.colors.resize(2);
             s.bits.clear();
         }),
         kCannotOpenFileId},
        {"runs of the wrong bit count", with([](BmpLayout& s) { s.compression = 2; }), kCannotOpenFileId},
        {"unknown compression", with([](BmpLayout& s) { s.compression = 7; }), kCannotOpenFileId},
        {"16 bits without colour table", with([](BmpLayout& s) {
             // This file can be read. It fails later, when the palette is made, and so has a
             // message of its own.
             s.bitCount = 16;
             s.colors.clear();
             s.bits = PackRows(4, 2, 16, [](int32_t, int32_t) { return 0x7FFFu; });
         }),
         kCreatePaletteFailedId},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("BAD.BMP", c.file)), c.message);
        EXPECT_EQ(DevicePixel(frame, 15, 15), drawtest::kWhitePixel);
    }
}

// Runs written as literal pixels: four pixels a row, colours 0 0 1 1 below and 2 2 3 3 above.
BmpLayout LiteralRle8()
{
    BmpLayout s = Rle8();
    // A 0 followed by a count of 3 or more announces that many literal indexes. Four is even, so
    // no padding byte follows them.
    s.bits = {0, 4, 0, 0, 1, 1, 0, 0, 0, 4, 2, 2, 3, 3, 0, 1};
    return s;
}

TEST_F(DibPictureTest, RunDataThatBreaksOffInsideARunIsRefusedAsRle)
{
    auto withBits = [](BmpLayout s, std::vector<uint8_t> bits) {
        s.bits = std::move(bits);
        return BuildBmp(s);
    };
    std::vector<uint8_t> cutInLiteral = BuildBmp(LiteralRle8());
    cutInLiteral.resize(cutInLiteral.size() - 4);  // the second literal keeps two of its four bytes
    // The position escape 0, 2 needs two more bytes for its offsets. The 4-bit literal of 6 pixels
    // needs 3 bytes and finds one.
    const RefusedCase cases[] = {
        {"literal run longer than the data", withBits(Rle8(), {2, 0, 2, 1, 0, 0, 0, 4, 2, 3}), kCouldNotLoadRleId},
        {"position escape without its offsets", withBits(Rle8(), {2, 0, 2, 1, 0, 0, 0, 2}), kCouldNotLoadRleId},
        {"4-bit literal longer than the data", withBits(Rle4(), {0, 4, 0x01, 0x01, 0, 0, 0, 6, 0x23}),
         kCouldNotLoadRleId},
        {"file cut inside a literal run", cutInLiteral, kCouldNotLoadRleId},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("RUNS.BMP", c.file)), c.message);
        // This point is in the bottom row, whose runs are complete in these files. It stays white
        // because a broken image is not drawn even in part.
        EXPECT_EQ(DevicePixel(frame, 15, 25), drawtest::kWhitePixel);
    }
}

TEST_F(DibPictureTest, WholeRunsDrawAlsoWithoutTheEndMarker)
{
    const DrawCase cases[] = {
        {"literal runs", LiteralRle8(), false},
        {"no end marker",
         [] {
             BmpLayout s = Rle8();
             // Drops the last two of the 12 bytes, the end marker, and keeps all the pixels.
             s.bits.resize(10);
             return s;
         }(),
         false},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("RUNS.BMP", BuildBmp(c.bmp))), 0);
        ExpectQuadrants(frame, kRed, kGreen, kBlue, kOlive);
    }
}

TEST_F(DibPictureTest, MissingFileReportsItsName)
{
    DibPicture picture(String("T:\\NONE.BMP"));
    EXPECT_EQ(picture.Error(), kCannotOpenFileId);
    EXPECT_FALSE(picture.IsLoaded());
    char text[200];
    FormatMessageText(text, sizeof text, LoadResText(kCannotOpenFileId).c_str(), "T:\\NONE.BMP");
    EXPECT_STREQ(text, "Cannot open file \"T:\\NONE.BMP\".");
}

TEST_F(DibPictureTest, RowsTheFileLacksAreDrawnAsZeroBits)
{
    std::vector<uint8_t> file = BuildBmp(Paletted(8));
    // Four 8-bit pixels fill a row of 4 bytes without padding, and the top row is stored last. Its
    // pixels are then index 0, which is red, on both sides.
    file.resize(file.size() - 4);  // the top row is missing
    PaintedFrame frame;
    EXPECT_EQ(DrawInto(frame, WriteFile("CUT.BMP", file)), 0);
    ExpectQuadrants(frame, kRed, kGreen, kRed, kRed);
}

TEST_F(DibPictureTest, ARectangleWithoutAreaReportsThatNothingWasDrawn)
{
    const std::string path = WriteFile("PIC.BMP", BuildBmp(Paletted(8)));
    PaintedFrame frame;
    // Starts as success, so the check holds only if the drawing really reported a failure.
    PictureResult result = 0;
    Paint(frame, [&](Window& w) { result = DrawPictureFile(w, {10, 10}, {10, 30}, String(path.c_str())); });
    EXPECT_EQ(result, kUnableToDrawBitmapId);
}

TEST_F(DibPictureTest, ExtensionChoosesTheReader)
{
    const std::vector<uint8_t> bmp = BuildBmp(Paletted(8));
    {
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("lower.bmp", bmp)), 0);
        EXPECT_EQ(DevicePixel(frame, 15, 25), kRed);
    }
    {
        PaintedFrame frame;
        // An extension that names no known picture type is not an error: the answer is 0 and the
        // frame stays white.
        EXPECT_EQ(DrawInto(frame, WriteFile("PIC.TXT", bmp)), 0);
        EXPECT_EQ(DevicePixel(frame, 15, 25), drawtest::kWhitePixel);
    }
    {
        // A bitmap named as a metafile goes to the metafile player, which refuses it.
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("PIC.WMF", bmp)), kNotPlaceableMetafileId);
    }
}

TEST_F(DibPictureTest, MutatedAndTruncatedFilesNeverCrash)
{
    // The seed is fixed and this generator gives the same numbers everywhere, so a failing round
    // can be repeated.
    std::mt19937 random(1234);
    const std::vector<std::vector<uint8_t>> seeds = {BuildBmp(Paletted(8)), BuildBmp(Rle8()), BuildBmp(Rle4())};
    PaintedFrame frame;
    int drawn = 0, refused = 0;
    Paint(frame, [&](Window& w) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> file = seeds[size_t(round) % seeds.size()];
            const int flips = 1 + int(random() % 6);
            for (int i = 0; i < flips; ++i)
                file[random() % file.size()] = uint8_t(random());
            // Every fourth round also cuts the file, possibly to nothing. There are three seeds,
            // so the cut falls on each of them in turn.
            if (round % 4 == 3)
                file.resize(random() % file.size());
            const std::string path = WriteFile("FUZZ.BMP", file);
            const PictureResult result = DrawPictureFile(w, {0, 0}, {40, 20}, String(path.c_str()));
            // Any of the known answers will do, since a changed byte may be harmless. What counts
            // is that the reader returns one of them.
            EXPECT_TRUE(result == 0 || result == kCannotOpenFileId || result == kCreatePaletteFailedId ||
                        result == kCouldNotLoadRleId || result == kUnableToDrawBitmapId)
                << result;
            (result == 0 ? drawn : refused)++;
        }
    });
    // Both outcomes must occur, or the changes would be too weak or too strong to exercise the
    // reader and the drawing.
    EXPECT_GT(drawn, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

TEST_F(DibPictureTest, RunsPastTheRowEndStayInsideTheImage)
{
    // A 1 x 1 image of 8.5 million runs of 255 pixels: x would pass 2^31. The first pixel is
    // green, every other pixel of the runs lies past the row's end and is dropped.
    BmpLayout s;
    s.width = 1;
    s.height = 1;
    s.compression = 1;
    s.colors = {kRed, kGreen};
    s.bits.reserve(17'000'002);
    // 8,500,000 * 255 is 2,167,500,000, just above the 2,147,483,647 that a signed 32-bit position
    // can hold.
    for (int i = 0; i < 8'500'000; ++i) {
        s.bits.push_back(255);
        s.bits.push_back(1);
    }
    s.bits.push_back(0);
    s.bits.push_back(1);
    PaintedFrame frame;
    EXPECT_EQ(DrawInto(frame, WriteFile("RUNS.BMP", BuildBmp(s))), 0);
    // The single pixel is stretched over the whole rectangle, so its middle is green while the
    // point to the right of it stays white.
    EXPECT_EQ(DevicePixel(frame, 30, 20), kGreen);
    EXPECT_EQ(DevicePixel(frame, 55, 20), drawtest::kWhitePixel);
}
