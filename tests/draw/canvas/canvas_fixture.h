// Page canvases under test: the picture tests' window system, drive T: and pen table, the
// brush table, a page setup of the test's own, memory bitmaps that stand in for pages with
// checks of their pixels, and PDF pages rendered back to pixels by pdftoppm.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "draw/brush_table.h"
#include "draw/canvas_clipboard.h"
#include "platform/classlib/device_window.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "report/services/page_setup_services.h"
#include "tests/draw/draw_test_support.h"
#include "tests/draw/fonts_pictures/picture_fixture.h"

namespace canvastest {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Indices into the shared brush and pen tables of the colours the tests draw in.
constexpr int16_t kBlackPenIndex = 1;
constexpr int16_t kRedPen = 2;
constexpr int16_t kBluePen = 4;
constexpr int16_t kRedBrush = 3;
constexpr int16_t kBlueBrush = 5;

// A white memory bitmap of the given size with a window object drawing on it.
class MemoryPage {
public:
    MemoryPage(int16_t width, int16_t height) : width_(width), height_(height)
    {
        dc_ = win::CreateCompatibleDC(0);
        bitmap_ = win::CreateBitmap(width, height, 1, 32, nullptr);
        old_ = win::SelectObject(dc_, bitmap_);
        Clear();
        window_ = std::make_unique<DeviceWindow>(dc_, Dimension(width, height));
    }
    ~MemoryPage()
    {
        window_.reset();
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    void Clear()
    {
        const win::RECT all{0, 0, width_, height_};
        win::FillRect(dc_, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
    }
    DeviceWindow* Window() { return window_.get(); }
    win::HDC Dc() const { return dc_; }
    int16_t Height() const { return height_; }
    // The pixel (0xRRGGBB) at a canvas point (y up).
    uint32_t At(int16_t x, int16_t y) const { return Rgb(win::GetPixel(dc_, x, int16_t(height_ - 1 - y))); }
    // The pixel at a device point (y down).
    uint32_t AtDevice(int16_t x, int16_t y) const { return Rgb(win::GetPixel(dc_, x, y)); }
    // A row of the canvas from x0 to x1 as '#' (not white) and '.'.
    std::string Row(int16_t y, int16_t x0, int16_t x1) const
    {
        std::string row;
        for (int16_t x = x0; x <= x1; ++x)
            row += At(x, y) == kWhite ? '.' : '#';
        return row;
    }
    std::string Column(int16_t x, int16_t y0, int16_t y1) const
    {
        std::string column;
        for (int16_t y = y0; y <= y1; ++y)
            column += At(x, y) == kWhite ? '.' : '#';
        return column;
    }
    static uint32_t Rgb(win::COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

private:
    int16_t width_;
    int16_t height_;
    win::HDC dc_ = 0;
    win::HBITMAP bitmap_ = 0;
    win::HGDIOBJ old_ = 0;
    std::unique_ptr<DeviceWindow> window_;
};

// One pixel a page is expected to show at a canvas point (y up), and why when it is not plain.
struct PixelCheck {
    int16_t x;
    int16_t y;
    uint32_t color;
    const char* why = "";
};

// Each pixel as expected; a failure names the point.
inline void ExpectPixels(const MemoryPage& page, std::initializer_list<PixelCheck> checks)
{
    for (const PixelCheck& check : checks)
        EXPECT_EQ(page.At(check.x, check.y), check.color) << "at (" << check.x << ", " << check.y << ") " << check.why;
}

// Plays the metafile picture on the clipboard (opened for the owner) at its recorded size into
// the page; answers the picture's extents when asked for.
inline void PlayClipboardMetafile(win::HWND owner, MemoryPage& page, MetafilePictureExtents* extents = nullptr)
{
    ASSERT_TRUE(win::OpenClipboard(owner));
    const win::HANDLE data = win::GetClipboardData(win::CF_METAFILEPICT);
    ASSERT_NE(data, 0);
    const auto* picture = static_cast<const win::METAFILEPICT*>(win::GlobalLock(data));
    ASSERT_NE(picture, nullptr);
    if (extents)
        *extents = MetafilePictureExtents{picture->xExt, picture->yExt};
    EXPECT_TRUE(win::PlayMetaFile(page.Dc(), picture->hMF));
    win::GlobalUnlock(data);
    win::CloseClipboard();
}

// An RGB image read from a PPM file.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool Valid() const { return width > 0 && height > 0; }
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;
        const size_t i = (size_t(y) * width + x) * 3;
        return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
    }
    // Dark: every component below half.
    bool Dark(int x, int y) const
    {
        const uint32_t c = At(x, y);
        return c != 0xFFFFFFFF && ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128;
    }
    bool Reddish(int x, int y) const
    {
        const uint32_t c = At(x, y);
        return c != 0xFFFFFFFF && ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96;
    }
    bool Light(int x, int y) const
    {
        const uint32_t c = At(x, y);
        return c != 0xFFFFFFFF && ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
    }
};

// Page 1 of a PDF rendered by pdftoppm at the resolution, cropped to the area given in
// rendered pixels from the page's top-left; an invalid image when it cannot be rendered.
inline Image RenderPdf(const std::filesystem::path& pdf, const std::filesystem::path& folder, int dpi, int x, int y,
                       int width, int height)
{
    const std::string stem = (folder / "render").string();
    const std::string command = "pdftoppm -r " + std::to_string(dpi) +
                                " -aa no -aaVector no -singlefile -f 1 -l 1 -x " + std::to_string(x) + " -y " +
                                std::to_string(y) + " -W " + std::to_string(width) + " -H " + std::to_string(height) +
                                " '" + pdf.string() + "' '" + stem + "' 2>/dev/null";
    Image image;
    if (std::system(command.c_str()) != 0)
        return image;
    std::FILE* file = std::fopen((stem + ".ppm").c_str(), "rb");
    if (!file)
        return image;
    int maxValue = 0;
    if (std::fscanf(file, "P6 %d %d %d", &image.width, &image.height, &maxValue) == 3 && maxValue == 255) {
        std::fgetc(file);
        image.rgb.resize(size_t(image.width) * image.height * 3);
        if (std::fread(image.rgb.data(), 1, image.rgb.size(), file) != image.rgb.size())
            image = Image();
    } else {
        image = Image();
    }
    std::fclose(file);
    return image;
}

// The picture tests' window system, drive T: and pen table, with the brush table and the
// test's page setup added and no current printer.
class CanvasTest : public picturetest::PictureTest {
protected:
    void SetUp() override
    {
        picturetest::PictureTest::SetUp();
        CreateBrushTable();
        RegisterPageSetup(&setup);
        RegisterCurrentPrinter(nullptr);
    }
    void TearDown() override
    {
        RegisterCurrentPrinter(nullptr);
        RegisterPageSetup(nullptr);
        DestroyBrushTable();
        picturetest::PictureTest::TearDown();
    }
    // A small sheet without margins: the body is the whole sheet, width x height dots.
    void UseSheet(int16_t width, int16_t height)
    {
        setup.physicalWidth = setup.printableWidth = width;
        setup.physicalHeight = setup.printableHeight = height;
        setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 0.0;
    }

    PageSetupFields setup;
};

}  // namespace canvastest
