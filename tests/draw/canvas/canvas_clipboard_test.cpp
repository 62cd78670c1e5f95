// A recorded page handed to the clipboard as a metafile picture, and what happens when the
// clipboard cannot take it.
#include <gtest/gtest.h>

#include "draw/canvas_clipboard.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "tests/draw/canvas/canvas_fixture.h"

namespace {

using namespace canvastest;
using drawtest::PaintedFrame;

win::HMETAFILE SmallMetafile()
{
    const win::HDC recorder = win::CreateMetaFile(nullptr);
    win::Rectangle(recorder, 0, 0, 10, 10);
    return win::CloseMetaFile(recorder);
}

TEST(MetafileExtentsTest, LargerSideIsBroughtToAboutTwentyThousand)
{
    struct Case {
        Dimension body;
        int16_t x;
        int16_t y;
    } cases[] = {
        {Dimension(640, 480), 19840, 14880},  // 20000 / 640 = 31
        {Dimension(480, 640), 14880, 19840},
        {Dimension(1950, 2700), 13650, 18900},  // 20000 / 2700 = 7
        {Dimension(20000, 100), 20000, 100},
        {Dimension(1, 1), 20000, 20000},
        // Wider than 20000: the whole factor would be 0; the proportion is kept instead.
        {Dimension(30000, 15000), 20000, 10000},
        {Dimension(32767, 1), 20000, 0},
        // No body: no suggested size, and no division by zero.
        {Dimension(0, 0), 0, 0},
        {Dimension(-5, 10), 0, 20000},
    };
    for (const auto& c : cases) {
        const MetafilePictureExtents e = MetafileExtentsForBody(c.body);
        EXPECT_EQ(e.x, c.x) << c.body.Width() << " x " << c.body.Height();
        EXPECT_EQ(e.y, c.y) << c.body.Width() << " x " << c.body.Height();
    }
}

TEST_F(CanvasTest, PictureGoesToTheClipboardWithItsExtents)
{
    PaintedFrame owner;
    const win::HMETAFILE metafile = SmallMetafile();
    ASSERT_NE(metafile, 0);
    EXPECT_EQ(CopyMetafileToClipboard(metafile, Dimension(640, 480), owner.Handle()), 0);
    EXPECT_EQ(win::GetClipboardOwner(), owner.Handle());
    ASSERT_TRUE(win::OpenClipboard(owner.Handle()));
    const win::HANDLE data = win::GetClipboardData(win::CF_METAFILEPICT);
    ASSERT_NE(data, 0);
    const auto* picture = static_cast<const win::METAFILEPICT*>(win::GlobalLock(data));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, win::MM_ANISOTROPIC);
    EXPECT_EQ(picture->xExt, 19840);
    EXPECT_EQ(picture->yExt, 14880);
    EXPECT_EQ(picture->hMF, metafile);
    win::GlobalUnlock(data);
    win::EmptyClipboard();
    win::CloseClipboard();
}

TEST_F(CanvasTest, AClipboardHeldByAnotherWindowIsReportedAndNothingIsLost)
{
    PaintedFrame owner;
    PaintedFrame other;
    // What the clipboard held before stays there.
    ASSERT_TRUE(win::OpenClipboard(other.Handle()));
    win::EmptyClipboard();
    const win::HGLOBAL text = win::GlobalAlloc(win::GHND, 4);
    ASSERT_NE(win::SetClipboardData(win::CF_TEXT, text), 0);
    // ... and the other window still has it open.
    const win::HMETAFILE metafile = SmallMetafile();
    EXPECT_EQ(CopyMetafileToClipboard(metafile, Dimension(640, 480), owner.Handle()), kPictureNotCopiedId);
    EXPECT_EQ(win::GetClipboardData(win::CF_TEXT), text);
    EXPECT_FALSE(win::IsClipboardFormatAvailable(win::CF_METAFILEPICT));
    // The refused metafile was deleted, not leaked.
    EXPECT_FALSE(win::DeleteMetaFile(metafile));
    win::EmptyClipboard();
    win::CloseClipboard();
}

TEST_F(CanvasTest, NoMetafileIsReported)
{
    PaintedFrame owner;
    EXPECT_EQ(CopyMetafileToClipboard(0, Dimension(640, 480), owner.Handle()), kPictureNotCopiedId);
    EXPECT_FALSE(win::IsClipboardFormatAvailable(win::CF_METAFILEPICT));
}

}  // namespace
