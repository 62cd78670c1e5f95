// The Bars page of the Gantt chart's Preferences dialog on the headless screen: the list and
// the samples choosing the style edited, the bar-type, symbol and colour grids, the outline
// buttons with the black-outline rule, and the copies replacing the Gantt styles only when the
// page is applied.
#include <gtest/gtest.h>

#include <memory>

#include "core/change_codes.h"
#include "frame/view_types.h"
#include "gantt/bar_symbol_page.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "gantt/gantt_preferences_section.h"
#include "gantt/services/gantt_preferences.h"
#include "tests/gantt/preference_page_world.h"

namespace {

namespace ids = bar_symbol_page_ids;
using pagetest::UserScript;

// The page is registered and opened under this same number.
constexpr int16_t kBarsPage = 4;

// The grid is given as left, right, top, bottom, columns and rows. The left and top edges belong
// to it, the right edge does not, and a point outside gives -1.
TEST(PickGridTest, CellsCountFromTheTopLeftAlongTheRows)
{
    // 30 wide and 20 high in 3 x 2 cells of 10 x 10; y grows upward.
    const PickGrid grid(100, 130, 220, 200, 3, 2);
    EXPECT_EQ(grid.IndexAt(Point(100, 220)), 0);
    EXPECT_EQ(grid.IndexAt(Point(129, 219)), 2);
    // Column (105 - 100) / 10 = 0 and row (220 - 205) / 10 = 1, so the index is 1 * 3 + 0 = 3.
    EXPECT_EQ(grid.IndexAt(Point(105, 205)), 3);
    EXPECT_EQ(grid.IndexAt(Point(125, 201)), 5);
    EXPECT_EQ(grid.IndexAt(Point(99, 210)), -1);
    EXPECT_EQ(grid.IndexAt(Point(130, 210)), -1);
    EXPECT_EQ(grid.IndexAt(Point(110, 221)), -1);
    EXPECT_EQ(grid.IndexAt(Point(110, 199)), -1);
    // Cell 4 is column 1 of row 1: x is 100 + 10 and y is 220 - 10.
    EXPECT_EQ(grid.CellTopLeft(4).X(), 110);
    EXPECT_EQ(grid.CellTopLeft(4).Y(), 210);
    // A width that does not divide: the cells past the last whole one are outside.
    const PickGrid uneven(0, 32, 10, 0, 3, 1);
    // 32 / 3 is cut to 10, so three cells reach x = 29 and 31 lies past them.
    EXPECT_EQ(uneven.CellWidth(), 10);
    EXPECT_EQ(uneven.IndexAt(Point(31, 5)), -1);
}

TEST(PickGridTest, BandsAndLineSymbolsHaveNoBlackOutline)
{
    // The first argument tells a symbol from a bar. Bar types 0 to 5 may have a black outline, 6
    // to 14 may not; of the symbol shapes just 10, 20 and 30 may not.
    for (int16_t type = 0; type <= 14; ++type)
        EXPECT_EQ(AllowsBlackOutline(false, type), type <= 5) << type;
    for (int16_t shape = 0; shape <= 39; ++shape)
        EXPECT_EQ(AllowsBlackOutline(true, shape), shape != 10 && shape != 20 && shape != 30) << shape;
}

// Opens the Bars page over a set of Gantt preferences owned by the fixture. Preferences and page
// are registered before Open, which needs both; TearDown goes the other way, ending the dialog
// world before it releases the styles and withdraws the registration. The click helpers turn page
// points and grid cells into real mouse clicks, so the tests go through the page's own hit
// testing.
class BarSymbolPageTest : public pagetest::PreferencePageWorld {
protected:
    void SetUp() override
    {
        PreferencePageWorld::SetUp();
        RegisterGanttPreferences(&preferences);
        RegisterPreferencePage(kBarsPage, &GanttBarSymbolPage::Make);
        Open(view_types::GanttChart, kBarsPage);
    }
    void TearDown() override
    {
        PreferencePageWorld::TearDown();
        ReleaseGanttStyles(preferences);
        RegisterGanttPreferences(nullptr);
    }
    GanttBarSymbolPage& Page() const { return PageShown<GanttBarSymbolPage>(); }
    // A click at a point of the page in its window coordinates (y up).
    void ClickAt(Point point) const
    {
        win::RECT client{};
        win::GetClientRect(Page().Handle(), &client);
        // Page points count y up from the bottom, window points down from the top: in a client
        // area 200 high, y = 0 becomes 199.
        win::POINT at{point.X(), int16_t(client.bottom - 1 - point.Y())};
        win::ClientToScreen(Page().Handle(), &at);
        pagetest::inject::Click(int16_t(at.x), int16_t(at.y));
        // The click is handled before the helper returns, so a test can check its effect on the
        // next line.
        win::user::PumpUntilIdle();
    }
    void ClickCell(uint16_t grid, int16_t index) const
    {
        const PickGrid& cells = Page().Grid(grid);
        const Point corner = cells.CellTopLeft(index);
        // Aims at the middle of the cell. The corner is the top one and y grows upward, so half
        // the height is taken away: a 10 by 10 cell at (110, 210) is clicked at (115, 205).
        ClickAt(Point(int16_t(corner.X() + cells.CellWidth() / 2), int16_t(corner.Y() - cells.CellHeight() / 2)));
    }
    // A row of the list chosen with the keyboard.
    void ChooseRow(int16_t row) const { ChooseItem(ids::Kinds, row); }

    // Registered by address, so TearDown must replace the pointer with null before this member
    // goes.
    GanttPreferences preferences;
};

TEST_F(BarSymbolPageTest, ABandTypeTurnsABlackOutlineThinAndDisablesBlack)
{
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(Page().CurrentRow(), 0);
        EXPECT_FALSE(Page().CurrentIsSymbol());
        EXPECT_EQ(Page().CurrentIndex(), BarFreeFloatDura);
        // List rows and style indexes are separate numberings: row 0 edits BarFreeFloatDura and
        // row 5 BarCritDura.
        ChooseRow(5);
        EXPECT_EQ(Page().CurrentIndex(), BarCritDura);
        Click(ids::Black);
    });
    script.Then([&] {
        EXPECT_EQ(Page().BarCopy(BarCritDura).outline, kStyleOutlineBlack);
        // Type 8 lies beyond 5, the last bar type that may have a black outline, so the choice
        // also changes the outline.
        ClickCell(ids::BarGrid, 8);
        EXPECT_EQ(Page().BarCopy(BarCritDura).type, 8);
        EXPECT_EQ(Page().BarCopy(BarCritDura).outline, kStyleOutlineThin);
        EXPECT_TRUE(Checked(ids::Thin));
        EXPECT_FALSE(Enabled(ids::Black));
        // Type 3 allows black again, but the button is merely enabled: the outline stays thin and
        // the earlier black does not come back.
        ClickCell(ids::BarGrid, 3);
        EXPECT_EQ(Page().BarCopy(BarCritDura).type, 3);
        EXPECT_TRUE(Enabled(ids::Black));
        EXPECT_EQ(Page().BarCopy(BarCritDura).outline, kStyleOutlineThin);
        // Nothing reaches the preferences before the page is applied.
        EXPECT_EQ(preferences.barStyles[BarCritDura].type, GanttPreferences::DefaultBarStyles()[BarCritDura].type);
        SavePicture("bar_symbol_page.png");
        Click(win::IDOK);
    });
    // Run gives 1 when the dialog ends with OK and 0 when it ends with Cancel.
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(preferences.barStyles[BarCritDura].type, 3);
    // Applying announces the changed formats but does not save the general preferences.
    EXPECT_TRUE(Told(change_codes::kGanttFormatsChanged));
    EXPECT_EQ(general.preferencesSaved, 0);
}

TEST_F(BarSymbolPageTest, TheCurrentCellIsMarkedInACheckerboardFrame)
{
    UserScript script;
    script.Then([&] {
        ClickCell(ids::BarGrid, 4);
        // Painting is forced first, because the test reads pixels from the screen.
        win::user::PaintAll();
        const PickGrid& cells = Page().Grid(ids::BarGrid);
        const Point a = cells.CellTopLeft(4);
        const Point b = cells.CellBottomRight(4);
        win::RECT client{};
        win::GetClientRect(Page().Handle(), &client);
        win::HDC dc = win::GetDC(Page().Handle());
        ASSERT_NE(dc, win::HDC(0));
        const auto isBlack = [&](int32_t x, int32_t yUp) {
            return win::GetPixel(dc, int16_t(x), int16_t(client.bottom - 1 - yUp)) == win::RGB(0, 0, 0);
        };
        // The two frames just inside the cell's top edge: each row of them alternates black and
        // white along its length, where a solid frame would be black throughout.
        for (int32_t inset = 1; inset <= 2; ++inset) {
            SCOPED_TRACE(inset);
            const int32_t yUp = a.Y() - 1 - inset;
            int32_t black = 0;
            int32_t blackNeighbours = 0;
            // Three pixels are left out at each end, which keeps the sides of the frame out of the
            // count; length below takes off the same six.
            for (int32_t x = a.X() + 3; x < b.X() - 3; ++x) {
                black += isBlack(x, yUp) ? 1 : 0;
                blackNeighbours += isBlack(x, yUp) && isBlack(x + 1, yUp) ? 1 : 0;
            }
            const int32_t length = b.X() - a.X() - 6;
            // Half the pixels black, give or take one, and no two black ones side by side together
            // mean strict alternation. For a length of 20, 9 to 11 black pixels pass.
            EXPECT_GE(black, length / 2 - 1);
            EXPECT_LE(black, length / 2 + 1);
            EXPECT_EQ(blackNeighbours, 0);
        }
        // The cell beside it carries no mark.
        int32_t blackBeside = 0;
        const Point c = cells.CellTopLeft(5);
        const Point d = cells.CellBottomRight(5);
        // Reads the same two rows as above, 2 and 3 below the top of the cell, where the mark
        // would be.
        for (int32_t x = c.X() + 3; x < d.X() - 3; ++x)
            blackBeside += isBlack(x, c.Y() - 2) || isBlack(x, c.Y() - 3) ? 1 : 0;
        EXPECT_EQ(blackBeside, 0);
        win::ReleaseDC(Page().Handle(), dc);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
}

TEST_F(BarSymbolPageTest, TheBarGridDoesNothingForAMilestoneAndTheColourGridColoursSymbols)
{
    UserScript script;
    script.Then([&] {
        ChooseRow(11);
        EXPECT_TRUE(Page().CurrentIsSymbol());
        EXPECT_EQ(Page().CurrentIndex(), BarCritMile);
        // A copy of the style from before the click, to compare with afterwards.
        const SymbolStyle before = Page().SymbolCopy(BarCritMile);
        ClickCell(ids::BarGrid, 4);
        EXPECT_EQ(Page().SymbolCopy(BarCritMile).shape, before.shape);
        // Goes through each bar style, so a click that changed some other row's bar would show as
        // well.
        for (int16_t kind = 0; kind < GanttPreferences::kBarStyleCount; ++kind)
            EXPECT_EQ(Page().BarCopy(kind).type, GanttPreferences::DefaultBarStyles()[size_t(kind)].type);
        // Shape 20 is one of the three without a black outline, so Black must be disabled after
        // it.
        ClickCell(ids::SymbolGrid, 20);
        EXPECT_EQ(Page().SymbolCopy(BarCritMile).shape, 20);
        EXPECT_FALSE(Enabled(ids::Black));
        ClickCell(ids::ColourGrid, 5);
        EXPECT_EQ(Page().SymbolCopy(BarCritMile).colour, 5);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(preferences.symbolStyles[BarCritMile].shape, GanttPreferences::DefaultSymbolStyles()[BarCritMile].shape);
}

// One list row can stand for both a bar and a symbol, and the sample clicked decides which is
// edited. Sample 4212 selects row 3 with its symbol, and the list box has to follow; 4211 then
// switches to the bar BarBaseDura.
TEST_F(BarSymbolPageTest, TheBaselinesFinishSampleSelectsItsRowAndSymbol)
{
    UserScript script;
    script.Then([&] {
        ClickAt(Page().SampleCentre(4212));
        EXPECT_EQ(Page().CurrentRow(), 3);
        EXPECT_TRUE(Page().CurrentIsSymbol());
        EXPECT_EQ(Page().CurrentIndex(), BarBaseFin);
        EXPECT_EQ(Page().CurrentSample(), 4212);
        EXPECT_EQ(int16_t(win::SendMessage(Control(ids::Kinds), win::LB_GETCURSEL, 0, 0)), 3);
        ClickAt(Page().SampleCentre(4211));
        EXPECT_FALSE(Page().CurrentIsSymbol());
        EXPECT_EQ(Page().CurrentIndex(), BarBaseDura);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
}

// Apply stores colour 6 at once and leaves the dialog open. Colour 1, picked afterwards, reaches
// just the page's copy and is dropped by Cancel, so 6 remains although Run reports 0.
TEST_F(BarSymbolPageTest, CancelAfterApplyKeepsWhatApplyStored)
{
    UserScript script;
    script.Then([&] {
        ChooseRow(5);
        ClickCell(ids::ColourGrid, 6);
        Click(preferences_ids::Apply);
    });
    script.Then([&] {
        EXPECT_EQ(preferences.barStyles[BarCritDura].colour, 6);
        ClickCell(ids::ColourGrid, 1);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(preferences.barStyles[BarCritDura].colour, 6);
}

}  // namespace
