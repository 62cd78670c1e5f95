// Fonts through surfaces: a pooled entry's screen font selected, counted and measured on a
// screen surface; an offset surface leaves the counting to its page.
#include <gtest/gtest.h>

#include "draw/child_pane.h"
#include "core/field_controls.h"
#include "draw/font_pool.h"
#include "draw/screen_surface.h"
#include "tests/draw/fonts_pictures/font_fixture.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

using namespace surfacetest;

// Follows pooled fonts from the pool through a surface or field to the window that shows them. The
// fixture fills the pool with one face in two sizes, and the tests watch the use count of a
// variant, the font selected in the frame and the resulting pixels. Acquiring on a screen surface
// counts a use and selects the font, while a pane with a page leaves the count alone. The pool
// must exist before a field can take a font, and the frame must drop its font before the pool is
// destroyed.
class SurfaceFontTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        // Runs first because it creates the frame that the font tests draw on.
        SurfaceTest::SetUp();
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}, {28}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
        // The faces were moved into the list, so the entries have to be fetched back through the
        // pool.
        FontFace* arial = TheFontPool()->GetFontFaceList(false)->At(0);
        small = arial->At(0);
        large = arial->At(1);
        // Confirms that the entries come in the order given. A failed assertion in SetUp skips the
        // test body, so no test runs with the sizes swapped.
        ASSERT_EQ(small->points, 10);
        ASSERT_EQ(large->points, 28);
    }
    void TearDown() override
    {
        // The frame may still have a pooled font selected, and base tear-down destroys the frame
        // only after the pool has gone.
        frame->ChangeFont(nullptr);
        DestroyFontPool();
        SurfaceTest::TearDown();
    }
    FontEntry* small = nullptr;
    FontEntry* large = nullptr;
};

TEST_F(SurfaceFontTest, AcquiringAFontCountsSelectsAndMeasuresIt)
{
    ScreenSurface surface(frame.get());
    surface.AcquireFont(large, false);
    // A reference, so the later checks of useCount see the changes made by acquiring and
    // releasing.
    const FontVariant& variant = large->Variant(kScreenUse, false);
    ASSERT_TRUE(variant.font.has_value());
    EXPECT_EQ(variant.useCount, 1);
    EXPECT_TRUE(frame->GetFont() == *variant.font);
    // The character size is that of "M" in the selected font, so the entry and the window must
    // agree.
    EXPECT_EQ(surface.GetFontCharSize(large), frame->TextSize("M"));
    EXPECT_GT(surface.GetFontCharSize(large).Height(), 0);

    surface.AcquireFont(large, false);
    EXPECT_EQ(variant.useCount, 2);
    surface.ReleaseFont(large, false);
    surface.ReleaseFont(large, false);
    EXPECT_EQ(variant.useCount, 0);
    // A null entry is allowed and measures as an empty size.
    EXPECT_EQ(surface.GetFontCharSize(nullptr), Dimension());
}

TEST_F(SurfaceFontTest, TextIsMeasuredAndDrawnInTheEntrysFont)
{
    ScreenSurface surface(frame.get());
    const Dimension smallSize = surface.TextSizeInFont(small, "MMMM", false);
    // Measured last on purpose: the check below expects the large font to be the one left
    // selected.
    const Dimension largeSize = surface.TextSizeInFont(large, "MMMM", false);
    EXPECT_GT(largeSize.Width(), smallSize.Width());
    EXPECT_GT(largeSize.Height(), smallSize.Height());
    // The font stays selected after measuring.
    EXPECT_TRUE(frame->GetFont() == *large->Variant(kScreenUse, false).font);

    // Returns how far the ink of an "M" reaches above y 10, the bottom of its rectangle. The text
    // is bottom aligned, so both sizes start from the same edge. Rows are scanned upward and the
    // last one with ink wins: ink up to y 17 gives 7.
    auto inkHeight = [&](FontEntry* entry) {
        Paint(*frame, [&](Window&) {
            surface.SelectFont(entry, false);
            surface.TextPrintInRect(String("M"), Point(10, 10), Dimension(200, 100), 0, 1, true);
        });
        int16_t top = -1;
        for (int16_t y = 10; y < 110; ++y)
            for (int16_t x = 10; x < 60; ++x)
                if (PixelAt(*frame, Point(x, y)) != drawtest::kWhitePixel)
                    top = y;
        // With no ink at all top is still -1 and the result is -11, which fails the check for a
        // positive height.
        return top - 10;
    };
    const int16_t smallInk = inkHeight(small);
    const int16_t largeInk = inkHeight(large);
    EXPECT_GT(smallInk, 0);
    // The sizes are 28 and 10 points, a ratio of 2.8, so asking for more than twice leaves room
    // for rounding to whole pixels.
    EXPECT_GT(largeInk, smallInk * 2);
}

TEST_F(SurfaceFontTest, AnOffsetSurfaceSelectsOnItsPageAndCountsNothing)
{
    TestPage page(frame.get());
    ChildPane pane(frame.get(), nullptr, 1, &page);
    pane.AcquireFont(small, false);
    // The pane passes the acquisition to its page, and this page counts nothing.
    EXPECT_EQ(small->Variant(kScreenUse, false).useCount, 0);
    pane.SelectFont(small, false);
    ASSERT_TRUE(small->Variant(kScreenUse, false).font.has_value());
    EXPECT_TRUE(frame->GetFont() == *small->Variant(kScreenUse, false).font);
    // The qualified call reads the pane window's own font, which must stay untouched: the
    // selection went to the frame under the page.
    EXPECT_FALSE(pane.ChildAppWindow::GetFont() == *small->Variant(kScreenUse, false).font);
}

TEST_F(SurfaceFontTest, AFieldTakesAPooledFontAndCountsOneUse)
{
    SingleLineField field(frame.get(), 50, Rectangle(10, 200, 120, 20), nullptr);
    field.GetControl()->Show();
    ASSERT_TRUE(field.SetPooledFont(large, true));
    const FontVariant& variant = large->Variant(kScreenUse, false);
    ASSERT_TRUE(variant.font.has_value());
    EXPECT_EQ(variant.useCount, 1);
    // Asks the control itself which font it uses. Equal handles show that it holds the pool's font
    // object, not a copy.
    EXPECT_EQ(win::HFONT(win::SendMessage(field.GetControl()->Handle(), win::WM_GETFONT, 0, 0)),
              variant.font->Handle());
    // A second field shares the same font object: one more use, no new font.
    SingleLineField other(frame.get(), 51, Rectangle(10, 150, 120, 20), nullptr);
    ASSERT_TRUE(other.SetPooledFont(large, false));
    EXPECT_EQ(variant.useCount, 2);
    EXPECT_EQ(win::HFONT(win::SendMessage(other.GetControl()->Handle(), win::WM_GETFONT, 0, 0)),
              variant.font->Handle());
    // A null entry is refused and reported as false.
    EXPECT_FALSE(field.SetPooledFont(nullptr, true));
}

TEST_F(SurfaceFontTest, WithoutAPoolAFieldTakesNoPooledFont)
{
    SingleLineField field(frame.get(), 50, Rectangle(10, 200, 120, 20), nullptr);
    // The pool goes after the field is built, so the refusal comes from SetPooledFont and not from
    // the constructor.
    DestroyFontPool();
    EXPECT_FALSE(field.SetPooledFont(large, true));
    CreateFontPool();  // the fixture's tear-down destroys a pool again
}

}  // namespace
