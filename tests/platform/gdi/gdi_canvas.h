// A memory DC on a colour bitmap for tests that draw and then look at pixels.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gditest {

// Gives a test a bitmap to draw on and several ways to read the result. The constructor makes the
// DC and the 24-bit bitmap, selects one into the other and fills it; the test then draws through
// the public dc. At reads one pixel through the DC, while Count, InkBox and Ascii work on the full
// copy that Pixels takes. All reading uses device pixels from the top left, whatever mapping the
// test has set. The destructor takes the bitmap out of the DC before deleting both.
class Canvas {
public:
    Canvas(int16_t width, int16_t height, win::COLORREF fill = win::RGB(255, 255, 255)) : width_(width), height_(height)
    {
        dc = win::CreateCompatibleDC(0);
        // No initial bits are given, so the contents are not defined until the Fill below.
        bitmap = win::CreateBitmap(width, height, 1, 24, nullptr);
        old = win::SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Canvas()
    {
        win::SelectObject(dc, old);
        win::DeleteDC(dc);
        win::DeleteObject(bitmap);
    }
    // The object owns its handles, and a copy would delete them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(win::COLORREF color)
    {
        win::HBRUSH b = win::CreateSolidBrush(color);
        win::RECT all{0, 0, width_, height_};
        // The mapping and clipping a test has set would shift or cut the fill, so they are reset
        // for this one call and then restored.
        const int16_t saved = win::SaveDC(dc);
        win::SetMapMode(dc, win::MM_TEXT);
        win::SetWindowOrg(dc, 0, 0);
        win::SetViewportOrg(dc, 0, 0);
        win::SelectClipRgn(dc, 0);
        win::FillRect(dc, &all, b);
        win::RestoreDC(dc, saved);
        win::DeleteObject(b);
    }

    // The pixel at device coordinates, whatever the mapping.
    win::COLORREF At(int16_t x, int16_t y) const
    {
        const int16_t saved = win::SaveDC(dc);
        win::SetMapMode(dc, win::MM_TEXT);
        win::SetWindowOrg(dc, 0, 0);
        win::SetViewportOrg(dc, 0, 0);
        const win::COLORREF c = win::GetPixel(dc, x, y);
        win::RestoreDC(dc, saved);
        return c;
    }

    // Every pixel, row by row from the top, read through the bitmap's DIB bits.
    std::vector<win::COLORREF> Pixels() const
    {
        win::BITMAPINFO info;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = height_;
        info.bmiHeader.biBitCount = 32;
        std::vector<uint8_t> bits(size_t(width_) * size_t(height_) * 4);
        win::GetDIBits(dc, bitmap, 0, win::UINT(height_), bits.data(), &info, win::DIB_RGB_COLORS);
        std::vector<win::COLORREF> all;
        all.reserve(size_t(width_) * size_t(height_));
        for (int16_t y = 0; y < height_; ++y) {
            // A positive height makes the rows come bottom first. With a height of 4, the top row
            // y = 0 is row 3 of the buffer. Four bytes per pixel need no row padding, and blue is
            // stored first.
            const uint8_t* row = bits.data() + size_t(height_ - 1 - y) * size_t(width_) * 4;
            for (int16_t x = 0; x < width_; ++x)
                all.push_back(win::RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
        }
        return all;
    }

    // Pixels of the colour inside [left, right) x [top, bottom).
    int Count(win::COLORREF color, int16_t left, int16_t top, int16_t right, int16_t bottom) const
    {
        const std::vector<win::COLORREF> all = Pixels();
        int n = 0;
        // The range is cut to the bitmap, so a box reaching past the edge counts only the pixels
        // that exist.
        for (int16_t y = std::max<int16_t>(top, 0); y < std::min(bottom, height_); ++y)
            for (int16_t x = std::max<int16_t>(left, 0); x < std::min(right, width_); ++x)
                if (all[size_t(y) * size_t(width_) + size_t(x)] == color)
                    ++n;
        return n;
    }
    int Count(win::COLORREF color) const { return Count(color, 0, 0, width_, height_); }

    // The bounding box of the pixels that are not the colour; empty when there are none.
    win::RECT InkBox(win::COLORREF background = win::RGB(255, 255, 255)) const
    {
        const std::vector<win::COLORREF> all = Pixels();
        // The box starts inside out, so the first ink pixel sets all four sides: a lone pixel at
        // (5,7) gives 5, 7, 6, 8.
        win::RECT box{width_, height_, 0, 0};
        for (int16_t y = 0; y < height_; ++y)
            for (int16_t x = 0; x < width_; ++x)
                if (all[size_t(y) * size_t(width_) + size_t(x)] != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max<int16_t>(box.right, int16_t(x + 1));
                    box.bottom = std::max<int16_t>(box.bottom, int16_t(y + 1));
                }
        // With no ink the box is still inside out.
        if (box.right <= box.left)
            return win::RECT{};
        return box;
    }

    // A picture for failure messages: '.' background, '#' anything else.
    std::string Ascii(win::COLORREF background = win::RGB(255, 255, 255)) const
    {
        const std::vector<win::COLORREF> all = Pixels();
        // The picture starts on a line of its own, below the failure text.
        std::string s = "\n";
        for (int16_t y = 0; y < height_; ++y) {
            for (int16_t x = 0; x < width_; ++x)
                s += all[size_t(y) * size_t(width_) + size_t(x)] == background ? '.' : '#';
            s += '\n';
        }
        return s;
    }

    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }

    win::HDC dc = 0;
    win::HBITMAP bitmap = 0;
    win::HGDIOBJ old = 0;

private:
    int16_t width_;
    int16_t height_;
};

constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);
constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
constexpr win::COLORREF kBlue = win::RGB(0, 0, 255);
// This green is 128, not full strength.
constexpr win::COLORREF kGreen = win::RGB(0, 128, 0);

}  // namespace gditest
