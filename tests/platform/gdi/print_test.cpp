// Printer DCs: a PDF document of pages, checked by rendering it back with pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/profile.h"
#include "support/program_home.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/gdi_canvas.h"

using namespace win;
using namespace gditest;

namespace {

std::string Dos(const std::string& host)
{
    // A failed conversion is recorded but does not stop the test, which then goes on with whatever
    // dos holds.
    std::string dos;
    EXPECT_EQ(HostPathToDosPath(host, dos), 0);
    return dos;
}

// An RGB image read from a binary PPM.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    COLORREF At(int x, int y) const
    {
        // Pixels are stored row by row, three bytes each: in an image 255 wide, (10, 2) starts at
        // (2 * 255 + 10) * 3 = 1560. There is no range check, so x and y must lie inside the
        // image.
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

bool ReadPpm(const std::string& path, Image& img)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace with
    // >> here would also swallow pixel bytes that happen to look like blanks.
    in.get();
    if (magic != "P6" || maxval != 255)
        return false;
    img.rgb.resize(size_t(img.width) * size_t(img.height) * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
    // A file shorter than its header promises sets the stream's fail bit, so a truncated image is
    // refused.
    return bool(in);
}

// The value of a "Name:   value" line of pdfinfo's report.
std::string InfoField(const std::string& report, const std::string& name)
{
    size_t at = 0;
    while (at < report.size()) {
        const size_t end = report.find('\n', at);
        const std::string line = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The name must start the line and be followed by its colon, so "Pages" is not confused
        // with "Page size".
        if (line.rfind(name + ":", 0) == 0) {
            // Skips the padding after the colon, so "Pages:      2" gives "2". A field that is
            // blank or absent gives an empty string.
            const size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return std::string();
}

bool HavePdftoppm() { return std::system("pdftoppm -v > /dev/null 2>&1") == 0; }

// Renders a page of the PDF at dpi into an image.
bool Render(const std::string& pdf, int page, int dpi, Image& img)
{
    const std::string out = pdf + "-page";
    // First and last page are the same, so one page is rendered. With -singlefile the tool adds no
    // page number, which is why the result can be read from a fixed name ending in ".ppm".
    const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " -singlefile '" + pdf + "' '" + out + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return false;
    return ReadPpm(out + ".ppm", img);
}

int Distance(COLORREF a, COLORREF b)
{
    // Sums the differences of the three channels, from 0 for equal colours to 765 for black
    // against white.
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// The picture the screen and the paper both show: blocks of colour and a line of text, in
// logical units of a 120-unit square.
void DrawPicture(HDC dc)
{
    // Sizes here are logical units, so the caller's mapping alone decides how large the picture
    // becomes: one pixel a unit on the canvas, ten dots a unit on the printer.
    HBRUSH yellow = CreateSolidBrush(RGB(250, 200, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    HGDIOBJ oldPen = SelectObject(dc, wide);
    Ellipse(dc, 50, 10, 110, 50);
    RECT fill{0, 70, 60, 118};
    FillRect(dc, &fill, blue);
    HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 4, 12, "Plan", 4);
    // The old objects go back before the deletions, so that nothing is deleted while selected. The
    // blue brush was passed straight to FillRect and needs no such step.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(yellow);
    DeleteObject(blue);
    DeleteObject(wide);
}

}  // namespace

TEST(GdiPrint, APrinterDcDescribesItsPage)
{
    HDC dc = CreateDC("PDF", "PDF Printer", nullptr, nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    // Without any setup the page is Letter at 300 dpi: 8.5 * 300 = 2550 and 11 * 300 = 3300.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3300);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(GetDeviceCaps(dc, NUMCOLORS), 2);
    // offset starts at 1 so that reading 0 afterwards proves Escape wrote to it.
    POINT size{}, offset{1, 1};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
    EXPECT_EQ(offset.x, 0);
    const int16_t asked = GETPHYSPAGESIZE, unknown = 999;
    // The query takes the number of another escape as its input, a 16-bit value, hence the count
    // of 2. It answers 1 for supported and 0 for unknown.
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &asked, nullptr), 1);
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &unknown, nullptr), 0);
    // Nothing to draw on before a document starts.
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    // EndPage and EndDoc need an open document and report SP_ERROR without one; the DC itself
    // stays valid and can still be deleted.
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(CreateDC("HPPCL", "No Such Printer", "LPT1:", nullptr), 0);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, 0);
    EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
    DeleteDC(display);
}

TEST(GdiPrint, TwoPagesComeOutAsAPdfThatLooksLikeTheScreen)
{
    testsupport::TempDir dir;
    const std::string pdf = dir / "report.pdf";
    HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
    ASSERT_NE(dc, 0);
    const std::string output = Dos(pdf);
    DOCINFO info;
    info.lpszDocName = "Corvelle 6";
    info.lpszOutput = output.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);
    // Page 1: the picture four inches wide, one inch in.
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 120, 120);
    // 1200 dots for 120 units is 10 dots a unit, so the picture covers 4 inches at 300 dpi. The
    // origin of 300 dots is the one-inch margin.
    SetViewportExt(dc, 1200, 1200);
    SetViewportOrg(dc, 300, 300);
    DrawPicture(dc);
    ASSERT_GT(EndPage(dc), 0);
    // Page 2: a black square, one inch on each side, two inches in.
    ASSERT_GT(StartPage(dc), 0);
    // Undoes page 1's mapping so that the square's coordinates are plain device dots: 600 to 900
    // is two to three inches.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
    RECT square{600, 600, 900, 900};
    FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    // The signature is checked before the tools are looked for, so this much is tested even where
    // the rest is skipped.
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    if (!HavePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string infoFile = pdf + ".info";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + infoFile + "' 2>/dev/null").c_str()), 0);
    std::ifstream infoIn(infoFile);
    const std::string text((std::istreambuf_iterator<char>(infoIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(InfoField(text, "Pages"), "2") << text;
    EXPECT_EQ(InfoField(text, "Title"), "Corvelle 6") << text;
    // US Letter: 612 by 792 points.
    EXPECT_EQ(InfoField(text, "Page size").rfind("612 x 792 pts", 0), 0u) << text;

    // At 30 dpi a page is 255x330 and the picture's 120 units are 120 pixels from (30, 30).
    Image page1, page2;
    ASSERT_TRUE(Render(pdf, 1, 30, page1));
    ASSERT_TRUE(Render(pdf, 2, 30, page2));
    EXPECT_EQ(page1.width, 255);
    EXPECT_EQ(page1.height, 330);
    Canvas screen(120, 120);
    DrawPicture(screen.dc);
    int far = 0, inked = 0;
    for (int16_t y = 0; y < 120; ++y)
        for (int16_t x = 0; x < 120; ++x) {
            // The one-inch margin is 30 pixels at 30 dpi, so screen pixel (x, y) belongs to page
            // pixel (30 + x, 30 + y).
            const COLORREF s = screen.At(x, y), p = page1.At(30 + x, 30 + y);
            if (s != kWhite)
                ++inked;
            if (Distance(s, p) > 200)
                ++far;
        }
    // Two blank pictures would agree perfectly, so enough ink is required first. The blue block
    // has 60 * 48 = 2880 pixels, which is not enough without the ellipse or text.
    EXPECT_GT(inked, 3000);
    // Edges and text antialiased by the renderer differ; the picture itself must agree.
    EXPECT_LT(far, 120 * 120 / 20) << far << " pixels differ";
    // Samples well away from any edge: (30, 95) is inside the blue block and (80, 30) is the
    // centre of the ellipse. There the colours must match closely, within 30.
    EXPECT_LT(Distance(page1.At(30 + 30, 30 + 95), RGB(0, 0, 255)), 30);
    EXPECT_LT(Distance(page1.At(30 + 80, 30 + 30), RGB(250, 200, 0)), 30);
    EXPECT_EQ(page1.At(10, 10), kWhite);

    // At ten dots a pixel the square covers pixels 60 to 89. The samples take its middle, points
    // outside on the left and below, and two corners, one of them a pixel inside to allow for edge
    // blending.
    EXPECT_EQ(page2.At(75, 75), kBlack);
    EXPECT_EQ(page2.At(55, 75), kWhite);
    EXPECT_EQ(page2.At(75, 95), kWhite);
    EXPECT_EQ(page2.At(61, 61), kBlack);
    EXPECT_EQ(page2.At(89, 89), kBlack);
}

TEST(GdiPrint, TheDocumentNameGivesTheFileWhenNoneIsNamed)
{
    testsupport::TempDir dir;
    char saved[260] = {};
    DosGetCurrentDirectory(0, saved, sizeof(saved));
    const std::string savedDrive = std::string(1, char('A' + DosGetCurrentDrive())) + ":\\" + saved;
    // The name derived from the document has no folder, so the file lands in the current
    // directory; that has to be the temporary one.
    ASSERT_EQ(DosChangeDirectory(Dos(dir.Path().string()).c_str()), 0);
    HDC dc = CreateDC("PDF", "PDF Printer", "LPT1:", nullptr);
    DOCINFO info;
    // The colon and the slash cannot stand in a file name, and each becomes an underscore: "Plan:
    // week 1/2" gives "Plan_ week 1_2.pdf".
    info.lpszDocName = "Plan: week 1/2";
    ASSERT_GT(StartDoc(dc, &info), 0);
    Rectangle(dc, 10, 10, 100, 100);
    EndDoc(dc);  // the open page is ended with the document
    DeleteDC(dc);
    // Leaves the temporary directory before dir is destroyed at the end of the test.
    DosChangeDirectory(savedDrive.c_str());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "Plan_ week 1_2.pdf"));
}

TEST(GdiPrint, AnAbortedDocumentLeavesNoFile)
{
    testsupport::TempDir dir;
    const std::string pdf = dir / "gone.pdf";
    HDC dc = CreateDC("PDF", "PDF Printer", Dos(pdf).c_str(), nullptr);
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    Ellipse(dc, 0, 0, 300, 300);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The first abort closed the document, so a second one has nothing to act on and reports an
    // error.
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    // A document in a folder that does not exist cannot start.
    DOCINFO bad;
    const std::string nowhere = Dos((dir.Path() / "no" / "such" / "x.pdf").string());
    bad.lpszOutput = nowhere.c_str();
    // The output named in DOCINFO takes precedence over the usable path given to CreateDC, which
    // is why the start fails here.
    EXPECT_EQ(StartDoc(dc, &bad), SP_ERROR);
    DeleteDC(dc);
}

TEST(GdiPrint, DevicesListedInWinIniPrint)
{
    const testsupport::ProgramHome home;
    EXPECT_EQ(CreateDC("HPPCL", "Office Laser", "LPT1:", nullptr), 0);
    // The first attempt failed because the device was not listed. An entry in "devices" maps its
    // name to "driver,port", and the same call then succeeds.
    ASSERT_TRUE(WriteProfileString("devices", "Office Laser", "HPPCL,LPT1:"));
    HDC dc = CreateDC("HPPCL", "Office Laser", "LPT1:", nullptr);
    EXPECT_NE(dc, 0);
    DeleteDC(dc);
}

TEST(GdiPrint, EscapesRunTheDocumentAsWell)
{
    testsupport::TempDir dir;
    const std::string pdf = dir / "escaped.pdf";
    HDC dc = CreateDC("PDF", "PDF Printer", Dos(pdf).c_str(), nullptr);
    // The count of 4 is the three letters of "Job" and the terminating zero.
    EXPECT_EQ(Escape(dc, STARTDOC, 4, "Job", nullptr), 1);
    Rectangle(dc, 0, 0, 100, 100);
    // NEWFRAME ends the current page, as EndPage would, and ENDDOC then completes the file.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(dc);
    // file_size throws for a missing file, so this also fails the test if no PDF was written.
    EXPECT_GT(std::filesystem::file_size(pdf), 100u);
}
