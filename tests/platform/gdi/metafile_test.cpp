// Metafiles: recording, playing, placeable ".WMF" files, copies and the clipboard form.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/global_memory.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

// A picture using most of what the program records: objects of every kind, text, fills,
// clipping, raster modes and saved states.
void DrawScene(HDC dc)
{
    // The same calls run on a bitmap DC and on a recording DC, and the tests compare the results
    // pixel by pixel. So everything here has to go through dc and must not depend on which kind it
    // is.
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 160));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
    HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
    // Two bits on and two off, shifted after every second row, make a checkerboard of 2 by 2
    // squares. The zero bytes pad each row to a word.
    const uint8_t bits[16] = {0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0};
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH pattern = CreatePatternBrush(bm);
    DeleteObject(bm);
    HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");

    HGDIOBJ oldPen = SelectObject(dc, dash);
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // The background mode is still opaque, so this colour fills the gaps of both the dashed
    // outline and the hatch.
    SetBkColor(dc, RGB(230, 230, 255));
    Rectangle(dc, 4, 4, 60, 40);
    SelectObject(dc, wide);
    SelectObject(dc, solid);
    Ellipse(dc, 50, 10, 110, 50);
    RoundRect(dc, 10, 50, 70, 90, 16, 16);
    SelectObject(dc, pattern);
    // The pattern brush has no colours of its own. Its clear bits take the text colour in force
    // when the triangle is drawn, so a player that loses this setting paints it wrongly.
    SetTextColor(dc, RGB(128, 0, 128));
    const POINT tri[] = {{80, 60}, {115, 95}, {75, 95}};
    Polygon(dc, tri, 3);
    const POINT zig[] = {{5, 95}, {20, 80}, {35, 95}, {50, 80}};
    Polyline(dc, zig, 4);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 8, 12, "Plan", 4);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    SetBkMode(dc, OPAQUE);
    // The bytes \xE9 are accented letters in the ANSI character set, one byte each, so the length
    // is 5.
    TextOut(dc, 115, 48, "6 \xE9t\xE9", 5);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT box{60, 100, 118, 118};
    ExtTextOut(dc, 62, 101, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped text", 12, nullptr);
    RECT label{62, 60, 100, 75};
    DrawText(dc, "Wrapped label", -1, &label, DT_CENTER | DT_WORDBREAK);
    const int16_t saved = SaveDC(dc);
    // The fill below spans 0 to 60 by 96 to 118, but this clip lets only 0 to 40 by 100 to 118
    // through. The frame drawn after RestoreDC shows the full box, so a lost save or restore
    // changes the picture.
    IntersectClipRect(dc, 0, 100, 40, 120);
    // This brush is made in the middle of the scene, while other objects are still alive, so the
    // recording has to handle objects that overlap in time.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT fill{0, 96, 60, 118};
    FillRect(dc, &fill, blue);
    RestoreDC(dc, saved);
    FrameRect(dc, &fill, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetROP2(dc, R2_XORPEN);
    // White in XOR mode inverts what lies under the diagonal, so the result depends on everything
    // drawn before it.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 119, 119);
    SetROP2(dc, R2_COPYPEN);
    RECT inv{90, 2, 118, 8};
    InvertRect(dc, &inv);
    SetPixel(dc, 1, 118, RGB(255, 0, 255));

    // The original objects go back first, so that none of the scene's own objects is selected when
    // the loop deletes them.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    for (HGDIOBJ o :
         {HGDIOBJ(dash), HGDIOBJ(wide), HGDIOBJ(hatch), HGDIOBJ(solid), HGDIOBJ(pattern), HGDIOBJ(font), HGDIOBJ(blue)})
        DeleteObject(o);
}

HMETAFILE RecordScene()
{
    HDC mf = CreateMetaFile(nullptr);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_NE(mf, 0);
    EXPECT_EQ(GetObjectType(mf), OBJ_METADC);
    DrawScene(mf);
    // Closing ends the recording DC and returns the metafile, which the caller must delete.
    return CloseMetaFile(mf);
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so a size check or a comparison in the
    // test will catch it.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The GDI calls take DOS paths while the streams above take host paths, so tests keep the host
// form and convert it here for each call.
std::string Dos(const std::string& host)
{
    std::string dos;
    EXPECT_EQ(HostPathToDosPath(host, dos), 0);
    return dos;
}

}  // namespace

TEST(GdiMetafile, PlayingTheRecordGivesTheSamePixelsAsDrawing)
{
    Canvas direct(120, 120), played(120, 120);
    DrawScene(direct.dc);
    HMETAFILE mf = RecordScene();
    ASSERT_NE(mf, 0);
    EXPECT_EQ(GetObjectType(mf), OBJ_METAFILE);
    ASSERT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_GT(direct.Count(kWhite), 100);
    // Both canvases start out white, so any difference comes from the recording or the playback.
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    // Playback leaves the DC's own objects selected.
    EXPECT_EQ(GetCurrentObject(played.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(played.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteMetaFile(mf));
    // The handle is dead after deletion, and playing it must fail.
    EXPECT_FALSE(PlayMetaFile(played.dc, mf));
}

TEST(GdiMetafile, RecordsAreWindowsMetafileRecords)
{
    HDC mf = CreateMetaFile(nullptr);
    MoveTo(mf, 1, 2);
    LineTo(mf, 300, -4);
    HMETAFILE h = CloseMetaFile(mf);
    const std::vector<uint8_t> b = MetaFileBytes(h);
    // All values are little-endian, and sizes count 16-bit words: 9 for the header, 5 + 5 for the
    // two records and 3 for the end make 22. Parameters are stored last one first, so -4 (0xFFFC)
    // comes before 300 (0x012C).
    const std::vector<uint8_t> expected = {1,  0, 9, 0, 0,    3,  // memory metafile, 9-word header, version 3.0
                                           22, 0, 0, 0,           // 22 words in all
                                           0,  0,                 // no objects
                                           5,  0, 0, 0,           // the longest record
                                           0,  0,                 // no parameters
                                           5,  0, 0, 0, 0x14, 0x02, 2,    0,    1,    0,     // MoveTo(1, 2): y, x
                                           5,  0, 0, 0, 0x13, 0x02, 0xFC, 0xFF, 0x2C, 0x01,  // LineTo(300, -4)
                                           3,  0, 0, 0, 0,    0};                            // end
    EXPECT_EQ(b, expected);
    DeleteMetaFile(h);
}

TEST(GdiMetafile, PlaceableFilesRoundTripByteForByte)
{
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "picture.wmf").string();
    HMETAFILE mf = RecordScene();
    const RECT bounds{0, 0, 120, 120};
    ASSERT_TRUE(WritePlaceableMetaFile(Dos(path).c_str(), mf, bounds, 96));
    const std::vector<uint8_t> file = ReadAll(path);
    // 22 bytes of placeable header and 18 of metafile header come before the first record.
    ASSERT_GT(file.size(), 22u + 18u);
    // The key, the bounds, the units per inch and the checksum of the first ten words.
    EXPECT_EQ(file[0], 0xD7);
    EXPECT_EQ(file[1], 0xCD);
    EXPECT_EQ(file[2], 0xC6);
    EXPECT_EQ(file[3], 0x9A);
    EXPECT_EQ(file[10] | file[11] << 8, 120);
    EXPECT_EQ(file[14] | file[15] << 8, 96);
    // The checksum is the XOR of the ten words in bytes 0 to 19 and is stored in bytes 20 and 21.
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= uint16_t(file[size_t(i)] | file[size_t(i) + 1] << 8);
    EXPECT_EQ(sum, uint16_t(file[20] | file[21] << 8));
    EXPECT_EQ(file[22], 2);  // the metafile inside is the disk form

    RECT readBounds{};
    uint16_t inch = 0;
    HMETAFILE back = ReadPlaceableMetaFile(Dos(path).c_str(), &readBounds, &inch);
    ASSERT_NE(back, 0);
    EXPECT_TRUE(EqualRect(&readBounds, &bounds));
    EXPECT_EQ(inch, 96);
    // Writing the loaded metafile again must give the same file, so nothing is lost or reordered
    // on the way in.
    EXPECT_EQ(PlaceableMetaFileBytes(back, readBounds, inch), file);

    Canvas direct(120, 120), played(120, 120);
    DrawScene(direct.dc);
    PlayMetaFile(played.dc, back);
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    DeleteMetaFile(mf);
    DeleteMetaFile(back);
}

TEST(GdiMetafile, DamagedFilesAreRefusedAndLeftAlone)
{
    testsupport::TempDir dir;
    HDC rec = CreateMetaFile(nullptr);
    Rectangle(rec, 0, 0, 10, 10);
    HMETAFILE mf = CloseMetaFile(rec);
    const std::vector<uint8_t> good = PlaceableMetaFileBytes(mf, RECT{0, 0, 10, 10}, 1440);
    // The undamaged bytes must load, or the refusals below would prove nothing.
    ASSERT_NE(PlaceableMetaFileFromBytes(good, nullptr, nullptr), 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh copy of the good file and so has just one kind of damage.
    auto damaged = [&](const char* what, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, b});
    };
    damaged("wrong key", [](auto& b) { b[0] ^= 1; });
    damaged("wrong checksum", [](auto& b) { b[20] ^= 1; });
    damaged("no units per inch", [](auto& b) {
        b[14] = b[15] = 0;
        // The checksum is worked out again after the change, so that the zero units per inch are
        // the only reason for the refusal.
        uint16_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= uint16_t(b[size_t(i)] | b[size_t(i) + 1] << 8);
        b[20] = uint8_t(sum);
        b[21] = uint8_t(sum >> 8);
    });
    // Four bytes off the end cut into the closing record, which is three words long.
    damaged("cut short", [](auto& b) { b.resize(b.size() - 4); });
    damaged("header only", [](auto& b) { b.resize(22); });
    damaged("record past the end", [](auto& b) {
        // This is the size of the first record, set to 0x7FFF = 32767 words. The checksum covers
        // only the placeable header, so it still matches and the record chain itself has to be
        // checked.
        b[22 + 18] = 0xFF;
        b[22 + 19] = 0x7F;
    });
    damaged("zero-size record", [](auto& b) {
        // A reader that steps forward by the record size would never move on from this one.
        b[22 + 18] = 0;
        b[22 + 19] = 0;
    });
    // The header size is given in words and must be 9.
    damaged("bad header size", [](auto& b) { b[22 + 2] = 7; });
    for (const Case& k : cases) {
        EXPECT_EQ(PlaceableMetaFileFromBytes(k.bytes, nullptr, nullptr), 0) << k.what;
        const std::string path = (dir.Path() / "bad.wmf").string();
        WriteAll(path, k.bytes);
        EXPECT_EQ(ReadPlaceableMetaFile(Dos(path).c_str(), nullptr, nullptr), 0) << k.what;
        // Refusing a file must not change it on disk.
        EXPECT_EQ(ReadAll(path), k.bytes) << k.what;
    }
    EXPECT_EQ(ReadPlaceableMetaFile(Dos((dir.Path() / "missing.wmf").string()).c_str(), nullptr, nullptr), 0);
    // Three bytes cannot hold even the 18-byte header.
    EXPECT_EQ(MetaFileFromBytes({1, 2, 3}), 0);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, DamagedRecordsStopThePlaybackSafely)
{
    HDC rec = CreateMetaFile(nullptr);
    const POINT pts[] = {{0, 0}, {5, 5}, {0, 5}};
    Polygon(rec, pts, 3);
    TextOut(rec, 0, 0, "abc", 3);
    HMETAFILE mf = CloseMetaFile(rec);
    std::vector<uint8_t> b = MetaFileBytes(mf);
    // The polygon claims more points than its record holds.
    ASSERT_EQ(b[18 + 4], 0x24);
    // The record has room for 3 points but now claims 200.
    b[18 + 6] = 200;
    HMETAFILE broken = MetaFileFromBytes(b);
    ASSERT_NE(broken, 0);  // the chain of records is sound; one record's contents are not
    Canvas c(10, 10);
    EXPECT_FALSE(PlayMetaFile(c.dc, broken));
    // The text record after the polygon is intact, yet all 100 pixels are white, so playback
    // stopped at the damaged record.
    EXPECT_EQ(c.Count(kWhite), 100);
    DeleteMetaFile(mf);
    DeleteMetaFile(broken);
}

TEST(GdiMetafile, PlaysScaledIntoARectangle)
{
    // Recorded with its own window extents, played through a viewport of half the size.
    HDC rec = CreateMetaFile(nullptr);
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowOrg(rec, 0, 0);
    // The recording sets only the window size and leaves the viewport to the player, which is what
    // makes the picture scalable.
    SetWindowExt(rec, 200, 100);
    SelectObject(rec, GetStockObject(BLACK_BRUSH));
    SelectObject(rec, GetStockObject(NULL_PEN));
    Rectangle(rec, 0, 0, 101, 51);
    HMETAFILE mf = CloseMetaFile(rec);
    Canvas c(100, 50);
    // The mode has to come before the viewport extents, because the fixed mapping modes ignore
    // them.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetViewportOrg(c.dc, 0, 0);
    SetViewportExt(c.dc, 100, 50);
    PlayMetaFile(c.dc, mf);
    // A window of 200 by 100 shown in 100 by 50 pixels halves every distance, so the rectangle
    // fills the upper left 50 by 25.
    EXPECT_EQ(c.Count(kBlack), 50 * 25);
    EXPECT_EQ(c.Count(kBlack, 0, 0, 50, 25), 50 * 25);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, CopiesAndTheClipboardForm)
{
    testsupport::TempDir dir;
    HMETAFILE mf = RecordScene();
    HMETAFILE copy = CopyMetaFile(mf, nullptr);
    ASSERT_NE(copy, 0);
    const std::string path = (dir.Path() / "copy.wmf").string();
    HMETAFILE onDisk = CopyMetaFile(mf, Dos(path).c_str());
    ASSERT_NE(onDisk, 0);
    HMETAFILE loaded = GetMetaFile(Dos(path).c_str());
    ASSERT_NE(loaded, 0);
    // The loaded file is compared with the disk copy and not with the original, because the first
    // word of the header tells memory and disk metafiles apart.
    EXPECT_EQ(MetaFileBytes(loaded), MetaFileBytes(onDisk));
    // These bytes have to be taken now, because the handle stops working once the block is made.
    const std::vector<uint8_t> original = MetaFileBytes(mf);

    HGLOBAL block = GetMetaFileBits(mf);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), original.size());
    EXPECT_EQ(GetObjectType(mf), 0);  // the handle went into the block
    // After success the metafile replaces the block, which is why the test does not free the
    // block.
    HMETAFILE again = SetMetaFileBits(block);
    ASSERT_NE(again, 0);
    EXPECT_EQ(MetaFileBytes(again), original);

    Canvas a(120, 120), b(120, 120);
    PlayMetaFile(a.dc, copy);
    PlayMetaFile(b.dc, again);
    EXPECT_EQ(a.Pixels(), b.Pixels());
    Canvas d(120, 120);
    PlayMetaFile(d.dc, loaded);
    EXPECT_EQ(d.Pixels(), a.Pixels());

    // A block that holds no metafile is refused and stays the caller's.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(SetMetaFileBits(junk), 0);
    EXPECT_EQ(GlobalSize(junk), 8u);
    GlobalFree(junk);
    // The original handle is missing from this list because GetMetaFileBits used it up.
    for (HMETAFILE h : {copy, onDisk, loaded, again})
        DeleteMetaFile(h);
}

TEST(GdiMetafile, ADiskMetafileIsWrittenOnClosing)
{
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "rec.wmf").string();
    HDC rec = CreateMetaFile(Dos(path).c_str());
    Ellipse(rec, 0, 0, 30, 20);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, 0);
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[0], 2);
    // The file on disk and the metafile behind the returned handle must hold the same bytes,
    // including the leading 2 that marks the disk form.
    EXPECT_EQ(file, MetaFileBytes(mf));
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, ReplayingOntoAMetafileRecordsTheSamePicture)
{
    HMETAFILE first = RecordScene();
    HDC rec = CreateMetaFile(nullptr);
    PlayMetaFile(rec, first);
    HMETAFILE second = CloseMetaFile(rec);
    Canvas a(120, 120), b(120, 120);
    PlayMetaFile(a.dc, first);
    PlayMetaFile(b.dc, second);
    // The pictures are compared and not the bytes, so the second recording may number or arrange
    // its records differently.
    EXPECT_EQ(a.Pixels(), b.Pixels());
    DeleteMetaFile(first);
    DeleteMetaFile(second);
}

TEST(GdiMetafile, BlitsAndDibsAreRecordedWithTheirPixels)
{
    Canvas src(6, 6);
    RECT r{1, 1, 4, 4};
    FillRect(src.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    BITMAPINFO info;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    // One row of two pixels, blue byte first: red, then blue. The six bytes are padded to eight
    // because DIB rows end on a multiple of four.
    const uint8_t bits[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    auto draw = [&](HDC dc) {
        BitBlt(dc, 10, 10, 6, 6, src.dc, 0, 0, SRCCOPY);
        StretchDIBits(dc, 0, 0, 8, 4, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
        SetDIBitsToDevice(dc, 20, 0, 2, 1, 0, 0, 0, 1, bits, &info, DIB_RGB_COLORS);
        StretchBlt(dc, 0, 20, 12, 12, src.dc, 0, 0, 6, 6, SRCCOPY);
    };
    Canvas direct(40, 40), played(40, 40);
    draw(direct.dc);
    HDC rec = CreateMetaFile(nullptr);
    draw(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    PlayMetaFile(played.dc, mf);
    EXPECT_EQ(direct.At(0, 0), kRed);
    // This pixel comes from (2,2) of the source, which lies inside the black square from 1 to 3.
    EXPECT_EQ(direct.At(12, 12), kBlack);
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, MetafileDcsKeepTheirState)
{
    HDC rec = CreateMetaFile(nullptr);
    SetTextColor(rec, kRed);
    // A setting made on a recording DC goes into the records, but it must also be readable from
    // the DC itself.
    EXPECT_EQ(GetTextColor(rec), kRed);
    EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_METAFILE);
    HPEN p = CreatePen(PS_SOLID, 1, kBlue);
    EXPECT_EQ(SelectObject(rec, p), GetStockObject(BLACK_PEN));
    DeleteObject(p);  // still selected: recorded already, freed when the DC goes
    HMETAFILE mf = CloseMetaFile(rec);
    EXPECT_NE(GetObjectType(p), OBJ_PEN);  // freed (its handle may already serve another object)
    // The first close used up the DC, so a second one must fail.
    EXPECT_EQ(CloseMetaFile(rec), 0);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, RegionsAreRecordedAsRegionObjects)
{
    auto draw = [](HDC dc) {
        HRGN ellipse = CreateEllipticRgn(5, 5, 45, 35);
        HRGN box = CreateRectRgn(30, 20, 60, 50);
        // CombineRgn writes into an existing region, so an empty one is made to receive the
        // result.
        HRGN both = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(both, ellipse, box, RGN_XOR);
        HBRUSH red = CreateSolidBrush(kRed);
        SelectClipRgn(dc, both);
        RECT all{0, 0, 60, 60};
        FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
        // Passing 0 removes the clip, so the calls after it reach the whole bitmap.
        SelectClipRgn(dc, 0);
        FrameRgn(dc, box, red, 2, 3);
        InvertRgn(dc, ellipse);
        FillRgn(dc, box, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
        for (HGDIOBJ o : {HGDIOBJ(ellipse), HGDIOBJ(box), HGDIOBJ(both), HGDIOBJ(red)})
            DeleteObject(o);
    };
    Canvas direct(60, 60), played(60, 60);
    draw(direct.dc);
    HDC rec = CreateMetaFile(nullptr);
    draw(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    PlayMetaFile(played.dc, mf);
    // Light grey is 192 and inverts to 255 - 192 = 63. It survives only in the part of the ellipse
    // outside the box, because the last fill covers the box.
    EXPECT_GT(direct.Count(RGB(63, 63, 63)), 100);  // the clipped grey, inverted
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, TextMeasuresInPixelsWhateverTheRecordedExtents)
{
    Canvas c(4, 4);
    HFONT f = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc, f);
    const DWORD onScreen = GetTextExtent(c.dc, "Gantt", 5);
    SelectObject(c.dc, old);
    HDC rec = CreateMetaFile(nullptr);
    SetMapMode(rec, MM_ANISOTROPIC);
    // Large extents like these would change the result if the text were measured through the
    // mapping.
    SetWindowExt(rec, 19840, 14880);
    SetWindowOrg(rec, 0, 0);
    SelectObject(rec, f);
    EXPECT_EQ(GetTextExtent(rec, "Gantt", 5), onScreen);
    HMETAFILE mf = CloseMetaFile(rec);
    // The font was selected into the recording DC, so it is deleted only after that DC has been
    // closed.
    DeleteObject(f);
    // The extents are in the records all the same.
    const std::vector<uint8_t> b = MetaFileBytes(mf);
    bool found = false;
    // The loop looks for function 0x020C, the window extents. The function is at byte 4 of the
    // record, the y extent at byte 6 and the x extent at byte 8. Records start on word boundaries,
    // so steps of two bytes cannot miss one.
    for (size_t i = 18; i + 10 <= b.size(); i += 2)
        if (b[i + 4] == 0x0C && b[i + 5] == 0x02 && (b[i + 8] | b[i + 9] << 8) == 19840)
            found = true;
    EXPECT_TRUE(found);
    DeleteMetaFile(mf);
}

TEST(GdiMetafile, ObjectsOfUnknownKindsKeepTheSlotNumbering)
{
    // Slot 0: a bitmap object this layer does not make; slot 1: a red brush used to fill.
    HDC rec = CreateMetaFile(nullptr);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(rec, red);
    PatBlt(rec, 0, 0, 4, 4, PATCOPY);
    SelectObject(rec, GetStockObject(WHITE_BRUSH));
    HMETAFILE plain = CloseMetaFile(rec);
    DeleteObject(red);
    std::vector<uint8_t> b = MetaFileBytes(plain);
    // Insert a bitmap-object record (function 0x02FD, no parameters) before the first record and
    // move every slot number of the SELECTOBJECT and DELETEOBJECT records up by one.
    const std::vector<uint8_t> bitmapRecord = {3, 0, 0, 0, 0xFD, 0x02};
    // The 18-byte header stays in front, and the new record follows it directly.
    std::vector<uint8_t> out(b.begin(), b.begin() + 18);
    out.insert(out.end(), bitmapRecord.begin(), bitmapRecord.end());
    for (size_t at = 18; at + 6 <= b.size();) {
        // Record sizes count words, so the next record starts 2 * words bytes further on.
        const size_t words = size_t(b[at] | b[at + 1] << 8);
        std::vector<uint8_t> record(b.begin() + long(at), b.begin() + long(at + 2 * words));
        const uint16_t fn = uint16_t(record[4] | record[5] << 8);
        // Selecting and deleting name an object by its slot, which is the first parameter, at byte
        // 6. The inserted record takes slot 0, so each object made later sits one higher.
        if (fn == 0x012D || fn == 0x01F0)
            ++record[6];
        out.insert(out.end(), record.begin(), record.end());
        at += 2 * words;
    }
    // The header holds the total size in words and has to grow by the three words inserted.
    const uint32_t total = uint32_t(out.size() / 2);
    out[6] = uint8_t(total);
    out[7] = uint8_t(total >> 8);
    HMETAFILE shifted = MetaFileFromBytes(out);
    ASSERT_NE(shifted, 0);
    Canvas c(4, 4);
    EXPECT_TRUE(PlayMetaFile(c.dc, shifted));
    // Red on all 16 pixels shows that the brush was found in slot 1. A player that gave the
    // unknown object no slot would select the wrong object or none.
    EXPECT_EQ(c.Count(kRed), 16);
    DeleteMetaFile(plain);
    DeleteMetaFile(shifted);
}

TEST(GdiMetafile, PlaybackLeavesNoObjectsBehind)
{
    HMETAFILE mf = RecordScene();
    Canvas c(120, 120);
    PlayMetaFile(c.dc, mf);  // fonts and stock objects made on first use are counted from here
    // The table counts every live GDI object, so a single pen or brush left over from the three
    // plays below would raise the number.
    const size_t before = gdi::ObjectTable::Instance().LiveCount();
    for (int i = 0; i < 3; ++i)
        PlayMetaFile(c.dc, mf);
    EXPECT_EQ(gdi::ObjectTable::Instance().LiveCount(), before);
    DeleteMetaFile(mf);
    // The metafile is itself an object in the table, so deleting it lowers the count by one.
    EXPECT_EQ(gdi::ObjectTable::Instance().LiveCount(), before - 1);
}
