// The copy marquee: refused unless the selection is one block, blinking every 130 ms of the
// fake clock, each phase erased back to the grid's own pixels, and dropped when another grid
// sets its own.
#include <gtest/gtest.h>

#include "core/timer_service.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;

// Passing null asks for a marquee around the grid's own selection, so the result depends on the
// number of ranges: two must leave no timer, no block and no changed pixel, one must start the
// timer and draw phase 0 at once.
TEST_F(SheetTest, AMarqueeIsRefusedWithTwoRangesAndBlinksEvery130MsWithOne)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    grid.SelectRange(0, 2, 4, 1, 2, true);
    ASSERT_EQ(grid.Selection().rangeCount, 2);
    const std::vector<uint32_t> before = Pixels(grid);
    EXPECT_FALSE(grid.SetCopyMarquee(nullptr));
    EXPECT_EQ(grid.MarqueeTimer(), 0);
    CopiedRange none;
    grid.GetCopyMarquee(none);
    EXPECT_EQ(none.rowFrom, -1);
    EXPECT_EQ(none.columnTo, -1);
    EXPECT_EQ(Differences(before, Pixels(grid)), 0);

    grid.SelectRange(0, 0, 3, 0, 2, true);
    ASSERT_EQ(grid.Selection().rangeCount, 1);
    // The new selection has to be painted before the reference picture is taken; a repaint still
    // waiting would show up later as a difference the marquee did not make.
    win::user::PumpUntilIdle();
    const std::vector<uint32_t> plain = Pixels(grid);
    ASSERT_TRUE(grid.SetCopyMarquee(nullptr));
    KeepPicture("sheet_marquee.png");
    CopiedRange shown;
    grid.GetCopyMarquee(shown);
    EXPECT_EQ(shown.rowFrom, 0);
    EXPECT_EQ(shown.rowTo, 3);
    EXPECT_EQ(shown.columnTo, 2);
    ASSERT_NE(grid.MarqueeTimer(), 0);
    EXPECT_EQ(TimerService::Instance().Elapse(grid.MarqueeTimer()), kMarqueeBlinkMs);
    const std::vector<uint32_t> phase0 = Pixels(grid);
    EXPECT_GT(Differences(plain, phase0), 0);
    // 129 ms leave phase 0 standing and one more completes the 130 ms interval, which pins the
    // blink to the exact millisecond. A second full interval leads back to phase 0.
    Advance(129);
    EXPECT_EQ(grid.MarqueePhase(), 0);
    Advance(1);
    EXPECT_EQ(grid.MarqueePhase(), 1);
    const std::vector<uint32_t> phase1 = Pixels(grid);
    EXPECT_GT(Differences(phase0, phase1), 0);
    Advance(130);
    EXPECT_EQ(grid.MarqueePhase(), 0);
    grid.ClearCopyMarquee();
    EXPECT_EQ(grid.MarqueeTimer(), 0);
    EXPECT_EQ(Differences(plain, Pixels(grid)), 0);
}

// One marquee to draw, blink and clear. The column count decides whether the right border is in
// view: 5 columns end at 10 + 5 * 40 = 210, inside the 500-pixel canvas, while 20 end at 810.
struct MarqueeCase {
    const char* name;
    // Order in the braces: two flags, the second marking whole columns, then row from and to,
    // column from and to. {0, 0, 27, 29, 1, 2} is rows 27 to 29, the last of 30, in columns 1 and
    // 2.
    CopiedRange block;
    int32_t columns;
    bool extends;
    int blinks;  // ticks before it is cleared
    bool horizontalGrid = true;
    bool verticalGrid = true;
};

TEST_F(SheetTest, EachMarqueePhaseErasesBackToTheGridsOwnPixels)
{
    const MarqueeCase cases[] = {
        {"inside, phase 0", CopiedRange{0, 0, 2, 4, 1, 3}, 20, true, 0},
        {"inside, phase 1", CopiedRange{0, 0, 2, 4, 1, 3}, 20, true, 1},
        {"on the row titles and title row", CopiedRange{0, 0, 0, 2, 0, 1}, 20, true, 1},
        {"on the right border", CopiedRange{0, 0, 1, 2, 3, 4}, 5, true, 1},
        {"on the bottom border", CopiedRange{0, 0, 27, 29, 1, 2}, 20, false, 1},
        {"on both borders", CopiedRange{0, 0, 28, 29, 3, 4}, 5, false, 2},
        {"beyond the canvas", CopiedRange{0, 0, 1, 2, 10, 19}, 20, true, 1},
        {"whole columns", CopiedRange{0, 1, 0, 29, 2, 2}, 20, true, 1},
        {"no vertical grid lines", CopiedRange{0, 0, 2, 4, 1, 3}, 20, true, 1, true, false},
        {"no horizontal grid lines", CopiedRange{0, 0, 2, 4, 1, 3}, 20, true, 1, false, true},
        {"no grid lines", CopiedRange{0, 0, 2, 4, 1, 3}, 20, true, 0, false, false},
        {"no grid lines, on both borders", CopiedRange{0, 0, 28, 29, 3, 4}, 5, false, 1, false, false},
    };
    for (const MarqueeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sheet = std::make_unique<SampleSheet>(frame.get(), 30, c.columns);
        sheet->extends = c.extends;
        sheet->horizontalGrid = c.horizontalGrid;
        sheet->verticalGrid = c.verticalGrid;
        Place(*sheet, 0, 500, 560);
        SampleSheet& grid = *sheet;
        const std::vector<uint32_t> plain = Pixels(grid);
        ASSERT_TRUE(grid.SetCopyMarquee(&c.block));
        EXPECT_GT(Differences(plain, Pixels(grid)), 0);
        for (int blink = 0; blink < c.blinks; ++blink)
            Advance(kMarqueeBlinkMs);
        // An even number of blinks ends in phase 0, an odd one in phase 1, so the case with 2
        // blinks checks erasing after a full cycle.
        EXPECT_EQ(grid.MarqueePhase(), c.blinks % 2);
        grid.ClearCopyMarquee();
        const std::vector<uint32_t> after = Pixels(grid);
        EXPECT_EQ(Differences(plain, after), 0);
        // Names at most the first five differing pixels: ++shown stands behind the comparison, so
        // equal pixels do not count. Rows are 500 pixels long, so index 1203 is printed as 203,2.
        for (size_t i = 0, shown = 0; i < plain.size() && shown < 5; ++i)
            if (plain[i] != after[i] && ++shown)
                ADD_FAILURE() << "at " << i % 500 << "," << i / 500 << std::hex << " " << plain[i] << " now "
                              << after[i];
        sheet.reset();
    }
}

TEST_F(SheetTest, AMarqueeHidesWithTheMarksAndComesBackWithThem)
{
    SampleSheet& grid = Show(30, 20, 500, 300);
    const std::vector<uint32_t> plain = Pixels(grid);
    const CopiedRange block{0, 0, 2, 3, 2, 3};
    ASSERT_TRUE(grid.SetCopyMarquee(&block));
    const std::vector<uint32_t> drawn = Pixels(grid);
    grid.HideFocusMarks();
    EXPECT_EQ(grid.MarqueeTimer(), 0);
    EXPECT_FALSE(grid.MarqueeDrawn());
    grid.ShowFocusMarks();
    EXPECT_TRUE(grid.MarqueeDrawn());
    EXPECT_EQ(Differences(drawn, Pixels(grid)), 0);
    // A repaint draws it again at the end, in its first phase.
    Advance(kMarqueeBlinkMs);
    // The blink has moved the marquee to phase 1, so equality with the first picture shows that
    // the repaint starts over at phase 0, not just that it draws.
    Repaint(grid);
    EXPECT_EQ(grid.MarqueePhase(), 0);
    EXPECT_EQ(Differences(drawn, Pixels(grid)), 0);
    grid.ClearCopyMarquee();
    EXPECT_EQ(Differences(plain, Pixels(grid)), 0);
}

TEST_F(SheetTest, AGridSettingItsMarqueeDropsTheMarqueeOfAnother)
{
    ChangeNode root(ChangeNode::AsRoot{});
    SampleSheet& first = Show(30, 20, 400, 300);
    auto second = std::make_unique<SampleSheet>(frame.get(), 30, 20);
    Place(*second, 420, 400, 300);
    first.ShowFocusMarks();
    const CopiedRange block{0, 0, 1, 2, 1, 2};
    ASSERT_TRUE(first.SetCopyMarquee(&block));
    ASSERT_TRUE(second->SetCopyMarquee(&block));
    CopiedRange left;
    first.GetCopyMarquee(left);
    EXPECT_EQ(left.rowFrom, -1);
    EXPECT_EQ(first.MarqueeTimer(), 0);
    CopiedRange right;
    second->GetCopyMarquee(right);
    EXPECT_EQ(right.rowFrom, 1);
    second.reset();
    // The sheet belongs to the fixture and would outlive root, a local of this test, so it is
    // destroyed by hand while the node still exists.
    sheet.reset();
}

}  // namespace
