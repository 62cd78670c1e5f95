// Pictures checked against reviewed images: the headless screen compared pixel by pixel with a
// PNG that a person looked at and kept beside the tests. A missing or different image fails the
// test and leaves the picture drawn now beside the reviewed one as "<name>.new.png", for review
// (copy it over the reviewed image once it shows what it should). With KW6_PNG_DIR set the
// picture is kept there too.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/user/window_system.h"
#include "support/kept_pictures.h"

namespace testsupport {

// A reviewed image as read from its PNG, 0x00RRGGBB pixels row by row.
class ReviewedImage {
public:
    ReviewedImage(const unsigned char* data, int stride, int width, int height)
        : data_(data), stride_(stride), width_(width), height_(height)
    {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const
    {
        return reinterpret_cast<const uint32_t*>(data_ + int64_t(y) * stride_)[x] & 0xFFFFFFu;
    }

private:
    const unsigned char* data_;
    int stride_;
    int width_;
    int height_;
};

// The screen against a reviewed image of its size, by the caller's comparison, which answers
// why the two differ or an empty text when they match.
template <typename Comparison>
::testing::AssertionResult ScreenPassesReviewedPicture(const std::filesystem::path& reviewed, Comparison compare)
{
    const auto& screen = win::user::CurrentScreen();
    const std::string name = reviewed.filename().string();
    if (const std::filesystem::path keep = KeptPictureFolder(); !keep.empty())
        (void)screen.SaveAsPng((keep / name).string());
    std::filesystem::path fresh = reviewed;
    fresh.replace_extension(".new.png");
    const auto failure = [&](const std::string& why) {
        (void)screen.SaveAsPng(fresh.string());
        return ::testing::AssertionFailure() << name << ": " << why << "; the picture drawn now is " << fresh;
    };
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> image(
        cairo_image_surface_create_from_png(reviewed.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return failure("no reviewed image");
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    if (width != screen.Width() || height != screen.Height())
        return failure("the reviewed image is " + std::to_string(width) + " x " + std::to_string(height));
    cairo_surface_flush(image.get());
    const ReviewedImage kept(cairo_image_surface_get_data(image.get()), cairo_image_surface_get_stride(image.get()),
                             width, height);
    if (const std::string why = compare(kept); !why.empty())
        return failure(why);
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    return ::testing::AssertionSuccess();
}

// The screen against a reviewed image, pixel by pixel.
inline ::testing::AssertionResult MatchesReviewedPicture(const std::filesystem::path& reviewed)
{
    return ScreenPassesReviewedPicture(reviewed, [](const ReviewedImage& kept) -> std::string {
        const auto& screen = win::user::CurrentScreen();
        int64_t differing = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < kept.Height(); ++y)
            for (int x = 0; x < kept.Width(); ++x)
                if (kept.At(x, y) != (screen.PixelAt(x, y) & 0xFFFFFFu) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (differing == 0)
            return {};
        return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
               std::to_string(firstY) + ")";
    });
}

}  // namespace testsupport
