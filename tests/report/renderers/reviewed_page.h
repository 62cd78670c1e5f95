// A printed page compared with a reviewed picture of it: the page of a PDF rendered to a grey
// PNG with pdftoppm and set against the PNG kept under "reviewed" beside this file, at a coarse
// tolerance. A page that differs is left beside the reviewed one as NAME.new.png.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/kept_pictures.h"

namespace renderertest {

// A page of a PDF rendered at 40 dots per inch (or as many as asked) and a reviewed image
// compared in blocks of 4 x 4 pixels: a block differs when its mean grey differs by more than
// an eighth of the scale, and the pictures match while at most one block in a hundred differs. Antialiasing and a font's
// hinting move single pixels, not whole blocks; a missing title row, a row moved up or down or
// a missing column moves many (the first two pages of the sheet differ in a fifth of theirs).
// A part of the page to compare, in pixels at the rendering's resolution; empty: the whole page.
struct PagePart {
    int x = 0, y = 0, width = 0, height = 0;
};

inline ::testing::AssertionResult PageMatchesReviewedImage(const std::filesystem::path& pdf, int page,
                                                           const std::filesystem::path& folder, const std::string& name,
                                                           int dotsPerInch = 40, PagePart part = {})
{
    const std::string cropped = part.width > 0
                                    ? " -x " + std::to_string(part.x) + " -y " + std::to_string(part.y) + " -W " +
                                          std::to_string(part.width) + " -H " + std::to_string(part.height)
                                    : std::string();
    const std::filesystem::path reviewed = std::filesystem::path(__FILE__).parent_path() / "reviewed" / (name + ".png");
    const std::string stem = (folder / name).string();
    const std::string command = "pdftoppm -r " + std::to_string(dotsPerInch) + cropped + " -gray -png -singlefile -f " +
                                std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' '" +
                                stem + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "pdftoppm could not render page " << page;
    const std::filesystem::path fresh = stem + ".png";
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(fresh, keep / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::path rejected = reviewed;
    rejected.replace_extension(".new.png");
    const auto failure = [&](const std::string& why) {
        std::filesystem::copy_file(fresh, rejected, std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionFailure() << name << ": " << why << "; the page rendered now is " << rejected;
    };
    using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
    Surface now(cairo_image_surface_create_from_png(fresh.c_str()), &cairo_surface_destroy);
    Surface kept(cairo_image_surface_create_from_png(reviewed.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(kept.get()) != CAIRO_STATUS_SUCCESS)
        return failure("no reviewed image");
    if (cairo_surface_status(now.get()) != CAIRO_STATUS_SUCCESS)
        return failure("no rendered page");
    const int width = cairo_image_surface_get_width(now.get());
    const int height = cairo_image_surface_get_height(now.get());
    if (width != cairo_image_surface_get_width(kept.get()) || height != cairo_image_surface_get_height(kept.get()))
        return failure("the sizes differ");
    // Both PNGs are read the same way, so whatever cairo's format, byte 1 of a pixel is grey.
    auto grey = [](cairo_surface_t* surface, int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int bytes = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
        return int(data[int64_t(y) * stride + x * bytes + (bytes == 4 ? 1 : 0)]);
    };
    cairo_surface_flush(now.get());
    cairo_surface_flush(kept.get());
    constexpr int kBlock = 4;
    int blocks = 0;
    int differing = 0;
    for (int by = 0; by < height; by += kBlock)
        for (int bx = 0; bx < width; bx += kBlock) {
            int sumNow = 0, sumKept = 0, n = 0;
            for (int y = by; y < std::min(by + kBlock, height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, width); ++x) {
                    sumNow += grey(now.get(), x, y);
                    sumKept += grey(kept.get(), x, y);
                    ++n;
                }
            ++blocks;
            if (std::abs(sumNow - sumKept) > n * 255 / 8)
                ++differing;
        }
    if (differing * 100 > blocks)
        return failure(std::to_string(differing) + " of " + std::to_string(blocks) + " blocks differ");
    std::error_code ignored;
    std::filesystem::remove(rejected, ignored);
    return ::testing::AssertionSuccess();
}

}  // namespace renderertest
