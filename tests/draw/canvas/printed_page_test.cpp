// Pages printed through the canvas onto the PDF printer and read back with pdftoppm: where
// the scaling puts them, the printer's rules for lines and covered areas, and one drawing
// routine giving the same picture on the screen, on paper and in a metafile.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <zlib.h>
#include <memory>
#include <string>

#include "draw/canvas.h"
#include "draw/font_pool.h"
#include "draw/metafile_canvas.h"
#include "draw/screen_surface.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/printer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_settings.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "draw/screen_resolution.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/draw/fonts_pictures/font_fixture.h"
#include "support/program_home.h"

namespace {

using namespace canvastest;
using drawtest::PaintedFrame;

// A one-page job that draws its page through a canvas on itself.
class CanvasJob : public Printer {
public:
    CanvasJob(const std::string& output, std::function<void(Canvas&)> draw)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), draw_(std::move(draw))
    {}
    bool printerCanvas = false;

protected:
    bool PrintPage(int16_t) override
    {
        Canvas canvas(*this);
        printerCanvas = canvas.IsPrinter();
        draw_(canvas);
        return false;
    }

private:
    std::function<void(Canvas&)> draw_;
};

class PrintedPageTest : public CanvasTest {
protected:
    // Prints one page drawn by the routine; answers the PDF's host path (empty on failure).
    std::filesystem::path Print(const std::function<void(Canvas&)>& draw)
    {
        const std::filesystem::path pdf = temp_.Path() / "page.pdf";
        CanvasJob job("T:\\page.pdf", draw);
        EXPECT_TRUE(job.isValid());
        RegisterCurrentPrinter(&job);
        pageHeight = job.PageSize().Height();
        const bool printed = job.Start();
        RegisterCurrentPrinter(nullptr);
        EXPECT_TRUE(printed);
        EXPECT_TRUE(job.printerCanvas);
        return printed && std::filesystem::exists(pdf) ? pdf : std::filesystem::path();
    }
    // The rendered pixels at 300 dots per inch of a device rectangle of the page (canvas
    // coordinates of the printer: y up from the bottom of the page).
    Image Render(const std::filesystem::path& pdf, int16_t left, int16_t bottom, int16_t width, int16_t height)
    {
        return RenderPdf(pdf, temp_.Path(), 300, left, pageHeight - bottom - height, width, height);
    }
    int16_t pageHeight = 0;
};

TEST_F(PrintedPageTest, APageLandsWhereTheScaleAndMarginsPutIt)
{
    setup.pageScale = 2.0;  // two view units per printer dot: printed at half size
    const std::filesystem::path pdf = Print([](Canvas& canvas) {
        EXPECT_DOUBLE_EQ(canvas.EffectiveScale(), 0.5);
        // The body starts at the one-inch margins: 600 view units at this scale.
        EXPECT_EQ(canvas.GetOrigin(), Point(600, 600));
        canvas.ChangeBrushByIndex(2);  // black
        canvas.PaintRectangle(Rectangle(0, 0, 400, 200), Fill);
        canvas.PaintRectangle(Rectangle(1000, 2000, 200, 200), Fill);
    });
    ASSERT_FALSE(pdf.empty());
    // Rendered at 30 dots per inch: device dots / 10, the page's top at row 0.
    const int rows = pageHeight / 10;
    const Image page = RenderPdf(pdf, temp_.Path(), 30, 0, 0, 255, rows);
    ASSERT_TRUE(page.Valid());
    // View (0, 0)-(400, 200) -> device (300, 300)-(500, 400) -> rendered x 30-50, 30-40 up.
    EXPECT_TRUE(page.Dark(40, rows - 35));
    EXPECT_TRUE(page.Light(25, rows - 35));
    EXPECT_TRUE(page.Light(55, rows - 35));
    EXPECT_TRUE(page.Light(40, rows - 45));
    EXPECT_TRUE(page.Light(40, rows - 25));
    // View (1000, 2000)-(1200, 2200) -> device (800, 1300)-(900, 1400).
    EXPECT_TRUE(page.Dark(85, rows - 135));
    EXPECT_TRUE(page.Light(85, rows - 125));
    EXPECT_TRUE(page.Light(95, rows - 135));
}

TEST_F(PrintedPageTest, AWideRedLineOnABlackAndWhitePrinterIsPrintedBlackAndSixDotsWide)
{
    const std::filesystem::path pdf = Print([](Canvas& canvas) {
        const int16_t wideRed = AcquirePen(win::PS_SOLID, 2, Color(255, 0, 0), false);
        canvas.ChangePenByIndex(wideRed);
        canvas.MoveTo(Point(0, 100));
        canvas.LineTo(Point(600, 100));
        ReleasePen(wideRed, false);
    });
    ASSERT_FALSE(pdf.empty());
    const Image strip = Render(pdf, 400, 380, 100, 40);  // device y 380-420 around the line at 400
    ASSERT_TRUE(strip.Valid());
    int dark = 0;
    int red = 0;
    for (int y = 0; y < strip.height; ++y) {
        dark += strip.Dark(50, y) ? 1 : 0;
        red += strip.Reddish(50, y) ? 1 : 0;
    }
    EXPECT_GE(dark, 5);
    EXPECT_LE(dark, 7);
    EXPECT_EQ(red, 0);
}

TEST_F(PrintedPageTest, LinesAreDrawnAroundCoveredAreasOnPaper)
{
    const std::filesystem::path pdf = Print([](Canvas& canvas) {
        canvas.ResetCoverage();
        canvas.CoverRectangle(Rectangle(200, 0, 200, 200));
        canvas.SetAvoidCovered(true);
        canvas.ChangePenByIndex(kBlackPenIndex);
        canvas.MoveTo(Point(0, 100));
        canvas.LineTo(Point(600, 100));
    });
    ASSERT_FALSE(pdf.empty());
    // The line runs at device y 400 from x 300 to 900, with a gap over the box at 500-700.
    const Image strip = Render(pdf, 300, 395, 600, 10);
    ASSERT_TRUE(strip.Valid());
    auto darkInColumn = [&](int x) {
        for (int y = 0; y < strip.height; ++y)
            if (strip.Dark(x, y))
                return true;
        return false;
    };
    EXPECT_TRUE(darkInColumn(100));
    EXPECT_TRUE(darkInColumn(195));
    EXPECT_FALSE(darkInColumn(205));
    EXPECT_FALSE(darkInColumn(300));
    EXPECT_FALSE(darkInColumn(395));
    EXPECT_TRUE(darkInColumn(405));
    EXPECT_TRUE(darkInColumn(550));
}

// One drawing routine for every surface: a red box, a blue box, a black line.
void DrawScene(DrawSurface& surface)
{
    surface.ChangeBrushByIndex(kRedBrush);
    surface.PaintRectangle(Rectangle(10, 10, 60, 40), Fill);
    surface.ChangeBrushByIndex(kBlueBrush);
    surface.PaintRectangle(Rectangle(90, 20, 50, 30), Fill);
    surface.ChangePenByIndex(kBlackPenIndex);
    surface.MoveTo(Point(10, 80));
    surface.LineTo(Point(150, 80));
}

enum class Tone { White, Red, Blue, Black, Other };

Tone ToneOf(uint32_t rgb)
{
    const int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
    if (r > 200 && g > 200 && b > 200)
        return Tone::White;
    if (r > 160 && g < 96 && b < 96)
        return Tone::Red;
    if (b > 160 && r < 96 && g < 96)
        return Tone::Blue;
    if (r < 96 && g < 96 && b < 96)
        return Tone::Black;
    return Tone::Other;
}

TEST_F(PrintedPageTest, OneRoutineGivesTheSamePictureOnScreenPaperAndMetafile)
{
    constexpr int16_t kWidth = 160;
    constexpr int16_t kHeight = 100;
    setup.colorPrinter = 1;

    // The screen.
    PaintedFrame frame;
    Paint(frame, [](Window& window) {
        ScreenSurface screen(&window);
        DrawScene(screen);
    });
    auto screenTone = [&](int16_t x, int16_t y) { return ToneOf(PixelAt(frame, Point(x, y))); };

    // Paper: the body starts at the one-inch margins (300 dots) at scale 1.
    const std::filesystem::path pdf = Print([](Canvas& canvas) { DrawScene(canvas); });
    ASSERT_FALSE(pdf.empty());
    const Image paper = Render(pdf, 300, 300, kWidth, kHeight);
    ASSERT_TRUE(paper.Valid());
    auto paperTone = [&](int16_t x, int16_t y) { return ToneOf(paper.At(x, kHeight - 1 - y)); };

    // A metafile of the page, played back 1:1 into a bitmap of the body's height.
    GetFrameServices().mainWindow = frame.Handle();
    {
        MetafileCanvas metafile;
        DrawScene(metafile);
        ASSERT_EQ(metafile.Finish(), 0);
    }
    MemoryPage played(kWidth, setup.GetBodySize().Height());
    ASSERT_NO_FATAL_FAILURE(PlayClipboardMetafile(frame.Handle(), played));
    ASSERT_TRUE(win::OpenClipboard(frame.Handle()));
    win::EmptyClipboard();
    win::CloseClipboard();
    GetFrameServices().mainWindow = 0;
    auto metafileTone = [&](int16_t x, int16_t y) { return ToneOf(played.At(x, y)); };

    // Compared on a grid at a coarse tolerance: edges may differ by a unit.
    int samples = 0;
    int paperDiffers = 0;
    int metafileDiffers = 0;
    int coloured = 0;
    for (int16_t y = 0; y < kHeight; y += 3)
        for (int16_t x = 0; x < kWidth; x += 3) {
            const Tone expected = screenTone(x, y);
            ++samples;
            coloured += expected != Tone::White ? 1 : 0;
            paperDiffers += paperTone(x, y) != expected ? 1 : 0;
            metafileDiffers += metafileTone(x, y) != expected ? 1 : 0;
        }
    EXPECT_GT(coloured, samples / 5) << "the scene is on the screen";
    EXPECT_LE(paperDiffers, samples / 50);
    EXPECT_LE(metafileDiffers, samples / 50);
    EXPECT_EQ(screenTone(30, 30), Tone::Red);
    EXPECT_EQ(paperTone(30, 30), Tone::Red);
    EXPECT_EQ(metafileTone(30, 30), Tone::Red);
    EXPECT_EQ(paperTone(100, 30), Tone::Blue);
    EXPECT_EQ(metafileTone(100, 30), Tone::Blue);
}

TEST_F(PrintedPageTest, TextIsMeasuredInThePrintersFontWhenThereIsAPrinter)
{
    CreateFontPool();
    std::vector<std::unique_ptr<FontFace>> faces;
    faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
    TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
    FontEntry* entry = TheFontPool()->GetFontFaceList(false)->At(0)->At(0);
    MemoryPage page(200, 100);
    Dimension onScreen;
    Dimension onPrinter;
    {
        Canvas preview(page.Window(), false);
        onScreen = preview.TextSizeInFont(entry, "M", false);
        CanvasJob job("T:\\unused.pdf", [](Canvas&) {});
        RegisterCurrentPrinter(&job);
        onPrinter = preview.TextSizeInFont(entry, "M", false);
        RegisterCurrentPrinter(nullptr);
    }
    DestroyFontPool();
    // 10 points: about 13 pixels high on a 96 dpi screen, about 42 dots at 300 dpi.
    EXPECT_GE(onScreen.Height(), 12);
    EXPECT_LE(onScreen.Height(), 20);
    EXPECT_GE(onPrinter.Height(), 40);
    EXPECT_LE(onPrinter.Height(), 60);
}

TEST_F(PrintedPageTest, PointsOnThePrintersPagesAreItsDotsAndElsewhereTheScreens)
{
    setup.printerDpiX = 600;
    setup.printerDpiY = 1200;
    struct Sizes {
        int16_t down = 0, across = 0, back = 0;
    } onPrinter, onPage;
    MemoryPage page(50, 50);
    Print([&](Canvas& canvas) {
        ASSERT_NE(canvas.GetWindow(), nullptr);
        const Window& printer = *canvas.GetWindow();
        onPrinter = {PointsToDevice(printer, 10), PointsToDeviceX(printer, 10), DeviceToPoints(printer, 167)};
        // A window that is not the printer's page is measured at the screen's resolution, also
        // while printing.
        const Window& memory = *page.Window();
        onPage = {PointsToDevice(memory, 72), PointsToDeviceX(memory, 72), DeviceToPoints(memory, 13)};
    });
    EXPECT_EQ(onPrinter.down, 167);  // (10 x 1200 + 36) / 72, beyond what 16-bit products could hold
    EXPECT_EQ(onPrinter.across, 83);
    EXPECT_EQ(onPrinter.back, 10);
    const Point screen = GetScreenPixelsPerInch();
    ASSERT_GT(screen.Y(), 0);
    EXPECT_EQ(onPage.down, screen.Y());  // 72 points are an inch
    EXPECT_EQ(onPage.across, screen.X());
    EXPECT_EQ(onPage.back, (13 * 72 + screen.Y() / 2) / screen.Y());
    // Very large sizes stay within the font height range.
    EXPECT_EQ(PointsToDevice(*page.Window(), 32000), 32767);
}

}  // namespace

namespace {

// The text a pdftotext -bbox report gives for each word: its box on the page in points.
struct PrintedWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<PrintedWord> WordsOf(const std::filesystem::path& pdf)
{
    std::vector<PrintedWord> words;
    const std::filesystem::path report = pdf.string() + ".html";
    const std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + report.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return words;
    std::ifstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        PrintedWord w;
        char text[256] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &w.xMin,
                        &w.yMin, &w.xMax, &w.yMax, text) == 5) {
            w.text = text;
            words.push_back(w);
        }
    }
    return words;
}

// The font sizes of the text runs of a PDF's pages, in points and in order: the scale of each
// text matrix (cairo sets each run's size there, with a font size of 1).
std::vector<double> TextSizesOf(const std::filesystem::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> sizes;
    for (size_t at = bytes.find("stream"); at != std::string::npos; at = bytes.find("stream", at + 6)) {
        size_t begin = at + 6;
        if (begin < bytes.size() && bytes[begin] == '\r')
            ++begin;
        if (begin >= bytes.size() || bytes[begin] != '\n')
            continue;
        ++begin;
        const size_t end = bytes.find("endstream", begin);
        if (end == std::string::npos)
            break;
        std::string content(1 << 20, '\0');
        uLongf length = uLongf(content.size());
        if (uncompress(reinterpret_cast<Bytef*>(content.data()), &length,
                       reinterpret_cast<const Bytef*>(bytes.data() + begin), uLong(end - begin)) != Z_OK)
            continue;
        content.resize(length);
        std::istringstream ops(content);
        std::vector<std::string> operands;
        std::string token;
        while (ops >> token) {
            if (token == "Tm" && operands.size() >= 6) {
                sizes.push_back(std::abs(std::stod(operands[operands.size() - 3])));
            }
            if (!token.empty() && (std::isdigit(uint8_t(token[0])) || token[0] == '-' || token[0] == '.'))
                operands.push_back(token);
            else
                operands.clear();
        }
    }
    return sizes;
}

}  // namespace

TEST_F(PrintedPageTest, SizesPrintAsAskedAndTheMIsAsWideOnScreenAndPaper)
{
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const int16_t asked[] = {8, 10, 12, 24, 40};
    for (int16_t dpi : {int16_t(300), int16_t(600)}) {
        SCOPED_TRACE(dpi);
        const testsupport::ProgramHome home;
        ASSERT_TRUE(
            win::WritePrinterSettings("PDF Printer", "FILE:", {win::DMPAPER_LETTER, win::DMORIENT_PORTRAIT, dpi}));
        setup.printerDpiX = setup.printerDpiY = dpi;
        setup.physicalWidth = setup.printableWidth = int16_t(dpi * 17 / 2);
        setup.physicalHeight = setup.printableHeight = int16_t(dpi * 11);
        // The pool as the main frame builds it: the screen's faces, then the printer's.
        CreateFontPool();
        FontPool& pool = *TheFontPool();
        win::HDC screen = win::GetDC(0);
        pool.BuildFontFaceList(screen, false);
        win::ReleaseDC(0, screen);
        win::HDC printer = win::CreateIC("PDF", "PDF Printer", nullptr, nullptr);
        pool.ChangePrinter(printer, dpi);
        std::vector<FontEntry*> entries;
        for (int16_t points : asked) {
            bool exact = false;
            entries.push_back(pool.LookupFont("Times New Roman", points, false, false, true, exact));
            ASSERT_NE(entries.back(), nullptr);
            EXPECT_TRUE(entries.back()->face->IsPrinterFace());
        }
        const std::filesystem::path pdf = Print([&](Canvas& canvas) {
            int16_t y = int16_t(dpi * 8);
            for (FontEntry* entry : entries) {
                canvas.SelectFont(entry, false);
                canvas.TextPrint(String("MMMM"), Point(dpi, y));
                y = int16_t(y - dpi);
            }
        });
        ASSERT_FALSE(pdf.empty());
        // The M of each size on the screen, in pixels.
        std::vector<int16_t> screenM;
        {
            drawtest::PaintedFrame frame;
            Paint(frame, [&](Window& w) {
                for (FontEntry* entry : entries)
                    ASSERT_NE(pool.AcquireVariant(*entry, &w, kScreenUse, false), nullptr);
            });
            for (FontEntry* entry : entries)
                screenM.push_back(FontPool::GetVariantCharSize(*entry, kScreenUse).Width());
        }
        DestroyFontPool();
        win::DeleteDC(printer);

        // Each size within a dot of the size asked for.
        const std::vector<double> sizes = TextSizesOf(pdf);
        ASSERT_EQ(sizes.size(), std::size(asked));
        const std::vector<PrintedWord> words = WordsOf(pdf);
        ASSERT_EQ(words.size(), std::size(asked));
        const Point screenDpi = GetScreenPixelsPerInch();
        for (size_t i = 0; i < std::size(asked); ++i) {
            SCOPED_TRACE(asked[i]);
            EXPECT_LE(std::abs(sizes[i] - asked[i]), 72.0 / dpi + 1e-9) << sizes[i];
            // The printed M, a quarter of the word, is the screen's within a screen pixel.
            const double paperM = (words[i].xMax - words[i].xMin) / 4 * screenDpi.X() / 72.0;
            EXPECT_LE(std::abs(paperM - screenM[i]), 1.0) << paperM << " on paper, " << screenM[i] << " on screen";
        }
    }
}
