// Seeds for the ".WMF" picture harness: placeable metafiles recorded by the metafile DC from
// drawings that use every record it writes (objects of each kind, text, fills, clipping,
// regions, saved states, mapping, blits and DIBs in each stored form), and one of many objects.
#include <string>
#include <vector>

#include "fuzz/bmp_picture/bmp_writer.h"
#include "fuzz/fuzz_support.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace win;

// Ends the recording and stores it as a seed. Closing uses up the recorder, so the caller must not
// draw on that DC afterwards and needs a new one for the next picture. False comes back when the
// recording does not close, gives no bytes or cannot be written.
bool WriteMetafile(const char* folder, const std::string& name, HDC recorder, const RECT& bounds)
{
    const HMETAFILE metafile = CloseMetaFile(recorder);
    if (!metafile)
        return false;
    // The bytes are taken out before the metafile is deleted, since they are made from its handle.
    const std::vector<uint8_t> bytes = PlaceableMetaFileBytes(metafile, bounds, 1440);
    DeleteMetaFile(metafile);
    return !bytes.empty() && fuzzsupport::WriteSeed(folder, name, picturefuzz::AsText(bytes));
}

// Shapes, text and clipping with objects of each kind.
void DrawShapes(HDC dc)
{
    const HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 160));
    const HPEN wide = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    const HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
    const HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
    // Rows of a bitmap given to CreateBitmap are padded to 16 bits, so each 8-pixel row is one
    // byte of pixels and one of padding: 8 rows make 16 bytes. 0xCC is 11001100 and 0x33 is
    // 00110011, each used for two rows, which gives checks of 2 by 2 pixels.
    const uint8_t bits[16] = {0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0};
    const HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    const HBRUSH pattern = CreatePatternBrush(bm);
    // A pattern brush keeps its own copy of the pixels, so the bitmap can go before the brush is
    // used.
    DeleteObject(bm);
    const HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 1, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // The mapping mode comes first, because the window extents are ignored in the modes with a
    // fixed scale.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, 120, 120);
    SelectObject(dc, dash);
    SelectObject(dc, hatch);
    SelectObject(dc, font);
    SetBkColor(dc, RGB(230, 230, 255));
    Rectangle(dc, 4, 4, 60, 40);
    SelectObject(dc, wide);
    SelectObject(dc, solid);
    Ellipse(dc, 50, 10, 110, 50);
    RoundRect(dc, 10, 50, 70, 90, 16, 16);
    // After the box come the start and end points. The arc runs counter-clockwise from (40, 20),
    // the middle of the right side, to (20, 0), the middle of the top: a quarter of the ellipse.
    Arc(dc, 0, 0, 40, 40, 40, 20, 20, 0);
    Pie(dc, 60, 60, 100, 100, 100, 80, 80, 60);
    SelectObject(dc, pattern);
    SetPolyFillMode(dc, WINDING);
    const POINT tri[] = {{80, 60}, {115, 95}, {75, 95}};
    Polygon(dc, tri, 3);
    const POINT zig[] = {{5, 95}, {20, 80}, {35, 95}, {50, 80}};
    Polyline(dc, zig, 4);
    // The counts split the six points into two separate triangles.
    const POINT two[] = {{0, 0}, {10, 0}, {5, 10}, {20, 20}, {30, 20}, {25, 30}};
    const int16_t counts[] = {3, 3};
    PolyPolygon(dc, two, counts, 2);
    SetTextColor(dc, RGB(128, 0, 128));
    SetBkMode(dc, TRANSPARENT);
    SetTextCharacterExtra(dc, 1);
    TextOut(dc, 8, 12, "Plan", 4);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    SetBkMode(dc, OPAQUE);
    // Four extra units are shared over one break character, the single space in the text that
    // follows.
    SetTextJustification(dc, 4, 1);
    TextOut(dc, 115, 48, "6 \xE9t\xE9", 5);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT box{60, 100, 118, 118};
    // One advance for each of the 12 characters of the text.
    const int16_t dx[] = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    ExtTextOut(dc, 62, 101, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped text", 12, dx);
    // The clipping set up below lasts until RestoreDC, so later drawing is not confined to it. The
    // box 0 to 40 by 100 to 120 loses a hole and moves by one unit, and the larger fill is cut to
    // what remains.
    const int16_t saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 100, 40, 120);
    ExcludeClipRect(dc, 10, 105, 20, 110);
    OffsetClipRgn(dc, 1, 1);
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT fill{0, 96, 60, 118};
    FillRect(dc, &fill, blue);
    RestoreDC(dc, saved);
    // Exclusive-or with a white pen inverts the pixels under the line. The copy mode is put back
    // after it, so that later pens draw in their own colour.
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 119, 119);
    SetROP2(dc, R2_COPYPEN);
    PatBlt(dc, 90, 2, 28, 6, DSTINVERT);
    SetPixel(dc, 1, 118, RGB(255, 0, 255));
    OffsetWindowOrg(dc, 2, 2);
    // Doubles the window extents from 120 to 240 while the viewport scale below stays 1 to 1, so
    // what follows is drawn at half the size.
    ScaleWindowExt(dc, 2, 1, 2, 1);
    SetViewportOrg(dc, 0, 0);
    OffsetViewportOrg(dc, 1, 1);
    ScaleViewportExt(dc, 1, 1, 1, 1);

    // Regions: an ellipse and a frame made of two boxes, used to clip and filled.
    const HRGN round = CreateEllipticRgn(20, 20, 90, 70);
    const HRGN outer = CreateRectRgn(0, 0, 50, 50), inner = CreateRectRgn(10, 10, 40, 40);
    // The first region is also the destination: the 50 by 50 box loses its inner 30 by 30 and
    // keeps a frame 10 wide.
    CombineRgn(outer, outer, inner, RGN_DIFF);
    FillRgn(dc, round, hatch);
    FrameRgn(dc, outer, blue, 2, 2);
    InvertRgn(dc, inner);
    PaintRgn(dc, outer);
    SelectClipRgn(dc, round);
    Rectangle(dc, 0, 0, 120, 120);
    // A zero region removes the clipping again. The DC works with a copy of a clip region, so the
    // handles can be deleted next.
    SelectClipRgn(dc, 0);
    for (HGDIOBJ o : {HGDIOBJ(round), HGDIOBJ(outer), HGDIOBJ(inner)})
        DeleteObject(o);

    // A palette selected and realised.
    LOGPALETTE palette;
    palette.palVersion = 0x300;
    palette.palNumEntries = 4;
    for (uint8_t i = 0; i < 4; ++i)
        palette.palPalEntry[i] = {uint8_t(60 * i), uint8_t(255 - 60 * i), uint8_t(30 * i), 0};
    const HPALETTE hpal = CreatePalette(&palette);
    SelectPalette(dc, hpal, FALSE);
    RealizePalette(dc);

    // Stock objects take the place of the pen, brush and font made here, since an object must not
    // be deleted while a DC still has it selected.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ o : {HGDIOBJ(dash), HGDIOBJ(wide), HGDIOBJ(hatch), HGDIOBJ(solid), HGDIOBJ(pattern), HGDIOBJ(font),
                      HGDIOBJ(blue), HGDIOBJ(hpal)})
        DeleteObject(o);
}

// The scene as DIBs in each stored form, stretched and set onto the DC, and blits from a
// memory bitmap.
void DrawDibs(HDC dc, const picturefuzz::Picture& scene)
{
    struct Form {
        uint16_t bitCount;
        uint32_t compression;
    };
    int16_t x = 0;
    // Uncompressed pictures at four depths, then the run-length forms: compression 1 goes with 8
    // bits a pixel and 2 with 4 bits.
    for (const Form form : {Form{1, 0}, Form{4, 0}, Form{8, 0}, Form{24, 0}, Form{8, 1}, Form{4, 2}}) {
        const std::vector<uint8_t> file = picturefuzz::BmpFile(scene, form.bitCount, form.compression);
        // The BITMAPINFO follows the 14-byte file header.
        const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
        // The offset of the pixels is stored at byte 10, low byte first. Its two low bytes are
        // enough, because only the headers and a colour table of at most 256 entries lie before
        // the pixels.
        const uint32_t offset = uint32_t(file[10]) | uint32_t(file[11]) << 8;
        const uint8_t* bits = file.data() + offset;
        StretchDIBits(dc, x, 0, int16_t(scene.width * 2), int16_t(scene.height), 0, 0, int16_t(scene.width),
                      int16_t(scene.height), bits, info, DIB_RGB_COLORS, SRCCOPY);
        SetDIBitsToDevice(dc, x, 40, int16_t(scene.width), int16_t(scene.height), 0, 0, 0, UINT(scene.height), bits,
                          info, DIB_RGB_COLORS);
        // A scene 12 wide is stretched to 24, so with steps of 20 each copy covers the first 4
        // units of the next place.
        x = int16_t(x + 20);
    }
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
    // A new memory DC holds a 1 by 1 bitmap, so a real one must be selected before anything is
    // drawn there. The old one is kept to be put back before the deletes.
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT part{0, 0, 8, 8};
    FillRect(memory, &part, red);
    BitBlt(dc, 0, 80, 16, 16, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, 20, 80, 32, 24, memory, 0, 0, 16, 16, SRCCOPY);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The 12 by 12 source from (4, 4) ends exactly at the bitmap's edge of 16 and shrinks to 8 by
    // 8, so the stretch mode set above matters here.
    StretchBlt(dc, 60, 80, 8, 8, memory, 4, 4, 12, 12, NOTSRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(red);
    DeleteDC(memory);
}

// Many objects made and dropped out of order, so that the slots are reused.
void DrawManyObjects(HDC dc)
{
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 40; ++i)
        brushes.push_back(CreateSolidBrush(RGB(uint8_t(6 * i), uint8_t(255 - 6 * i), 128)));
    for (int i = 0; i < 40; ++i) {
        SelectObject(dc, brushes[size_t(i)]);
        Rectangle(dc, int16_t(i), int16_t(i), int16_t(i + 10), int16_t(i + 10));
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Replaces brushes 0, 3, 6 up to 39, 14 of the 40. Each delete comes right before a create, so
    // a freed slot is there to be taken while the other brushes keep theirs.
    for (int i = 0; i < 40; i += 3) {
        DeleteObject(brushes[size_t(i)]);
        brushes[size_t(i)] = CreateSolidBrush(RGB(0, 0, uint8_t(5 * i)));
        SelectObject(dc, brushes[size_t(i)]);
        Ellipse(dc, int16_t(i), 0, int16_t(i + 8), 8);
    }
    // The brush made for 39 is still selected here and has to be released before the loop deletes
    // it.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HBRUSH b : brushes)
        DeleteObject(b);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* folder = argv[1];
    bool ok = true;
    HDC recorder = CreateMetaFile(nullptr);
    DrawShapes(recorder);
    // The write stands before ok, so a picture is still written when an earlier one failed.
    ok = WriteMetafile(folder, "shapes.wmf", recorder, {0, 0, 120, 120}) && ok;

    recorder = CreateMetaFile(nullptr);
    DrawDibs(recorder, picturefuzz::DrawScene(12, 10));
    // The box holds the whole drawing: the sixth picture starts at 100 and ends at 124, and the
    // lowest blit ends at 80 + 24 = 104.
    ok = WriteMetafile(folder, "dibs.wmf", recorder, {0, 0, 140, 110}) && ok;

    recorder = CreateMetaFile(nullptr);
    DrawManyObjects(recorder);
    ok = WriteMetafile(folder, "objects.wmf", recorder, {0, 0, 50, 50}) && ok;

    // A picture whose box runs backwards, as some programs write them.
    recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 0, 0, 30, 20);
    ok = WriteMetafile(folder, "upside-down.wmf", recorder, {0, 20, 30, 0}) && ok;
    return ok ? 0 : 1;
}
