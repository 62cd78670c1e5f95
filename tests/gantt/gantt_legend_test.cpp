// The Gantt legend: both layouts and their heights, columns left out whole when the pane is
// narrow, the column gap's limit, an empty sample for a style drawing nothing, and the legend
// on a printed PDF page through the print job's legend band.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "draw/canvas.h"
#include "draw/pane_surface_factory.h"
#include "gantt/gantt_legend.h"
#include "gantt/gantt_startup.h"
#include "gantt/services/gantt_services.h"
#include "platform/classlib/printer.h"
#include "report/services/print_job_services.h"
#include "support/kept_pictures.h"
#include "support/pdf_text.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/gantt/gantt_run_world.h"
#include "tests/gantt/time_axis_fixture.h"

namespace axistest {
namespace {

// The order array holds entry indices column after column, and perColumn holds how many belong to
// each column. The compact form has 5 columns of at most 4 entries, and the full page has 2
// columns of at most 9.
TEST(GanttLegendLayoutTest, EachLayoutListsEveryEntryOnceInItsColumns)
{
    struct Case {
        GanttLegendLayout layout;
        int16_t columns;
        int16_t most;
        int16_t firstOfSecondColumn;
    } cases[] = {
        {GanttLegendLayout::Compact(), 5, 4, 4},
        {GanttLegendLayout::FullPage(), 2, 9, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.columns, c.columns);
        EXPECT_EQ(c.layout.MostPerColumn(), c.most);
        int32_t listed = 0;
        for (int16_t i = 0; i < c.layout.columns; ++i)
            listed += c.layout.perColumn[size_t(i)];
        // The column counts must add up to the number of entries. The set below drops duplicates,
        // so it reaches that same size only if no index is repeated in place of another.
        EXPECT_EQ(listed, kGanttLegendEntries);
        const std::set<int16_t> entries(c.layout.order.begin(), c.layout.order.end());
        EXPECT_EQ(entries.size(), size_t(kGanttLegendEntries));
        // The size of the first column is also the index in order where the second column starts:
        // entry 4 in the compact form, entry 1 on the full page.
        EXPECT_EQ(c.layout.order[size_t(c.layout.perColumn[0])], c.firstOfSecondColumn);
    }
}

// With n rows in the longest column the height is n texts and n + 3 half texts: n - 1 between the
// rows and 4 around them. The half is an integer division, so a text height of 13 still gives
// halves of 6 and 4 * 13 + 7 * 6 = 94. A text height of 0 gives 0.
TEST(GanttLegendLayoutTest, TheHeightIsRowsOfTextWithHalfATextBetweenAndAroundThem)
{
    struct Case {
        GanttLegendLayout layout;
        int16_t t;
        int16_t height;
    } cases[] = {
        {GanttLegendLayout::Compact(), 12, 4 * 12 + 7 * 6},
        {GanttLegendLayout::Compact(), 13, 4 * 13 + 7 * 6},
        {GanttLegendLayout::FullPage(), 12, 9 * 12 + 12 * 6},
        {GanttLegendLayout::FullPage(), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GanttLegendHeight(c.layout, c.t), c.height) << c.t;
}

// Samples the table at both ends and in between. Index 17, one past "Non-Resource", gives an empty
// text instead of reading beyond the table.
TEST(GanttLegendLayoutTest, EntriesAreNamedInTheirTableOrder)
{
    EXPECT_EQ(GanttLegendEntryName(0), "Critical");
    EXPECT_EQ(GanttLegendEntryName(7), "Effort %Complete");
    EXPECT_EQ(GanttLegendEntryName(13), "Baseline");
    EXPECT_EQ(GanttLegendEntryName(16), "Non-Resource");
    EXPECT_EQ(GanttLegendEntryName(17), "");
}

class GanttLegendTest : public AxisTest {
protected:
    // Replaces the legend of an earlier call, so a reference returned before is dead after the
    // next call. A test that changes prefs does so before calling this, because the legend is
    // painted here.
    GanttLegend& ShowLegend(bool fullPage, int16_t width, int16_t height)
    {
        legend = std::make_unique<GanttLegend>(frame.get(), nullptr, prefs, fullPage);
        // A height of 0 asks for the legend's own required height, which can be known only once
        // the legend exists.
        if (height == 0)
            height = legend->RequiredHeight();
        legend->ChangeSize(Dimension(width, height));
        legend->ChangePosition(Point(0, int16_t(frame->CanvasRect().Height() - height)));
        // Coloured counts whatever is not white, so the background must be plain white for an
        // untouched area to count as 0.
        legend->ChangeBackground(Brush(Brush::White));
        legend->Show();
        legend->RePaint();
        Pump();
        return *legend;
    }
    // Pixels that are not white in the top-down block of the legend.
    int32_t Coloured(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const
    {
        int32_t count = 0;
        // Both ends of each range are included, which is why callers pass width - 1 or height - 1
        // as the last pixel.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                count += At(*legend, x, y) != 0xFFFFFF ? 1 : 0;
        return count;
    }
    // The top-down block of the first entry's sample and of its name.
    struct FirstEntry {
        // The bounds are inclusive on both sides, in the form Coloured takes them.
        int32_t sampleLeft, sampleRight, nameLeft, nameRight, top, bottom;
    };
    // Rebuilds the place of the first entry from the measures kept by the last painting, so the
    // legend must have been shown. The sample is 4 G wide, one G stays free, and the name follows.
    // In a compact legend 100 high, with a text height of 12 and a row gap of 6, y is 88 and the
    // block covers rows 12 to 23.
    FirstEntry FirstEntryBlock()
    {
        const Dimension g = legend->TextSize("G");
        const GanttLegendDrawn& drawn = legend->Drawn();
        const int32_t height = legend->CanvasRect().Height();
        // On a full page the title takes two text heights before the entries begin.
        const int32_t top = legend->Painter().FullPage() ? height - 2 * g.Height() : height;
        const int32_t y = top - 2 * drawn.rowGap;
        const int32_t x = drawn.columnGap;
        return {x,          x + 4 * g.Width() - 1,      x + 5 * g.Width(), x + 5 * g.Width() + drawn.nameWidths[0] - 1,
                height - y, height - y + g.Height() - 1};
    }

    // The legend was made on the base fixture's frame, so it is destroyed before the base class
    // takes down its own objects.
    void TearDown() override
    {
        legend.reset();
        AxisTest::TearDown();
    }

    GanttPreferences prefs;
    std::unique_ptr<GanttLegend> legend;
};

TEST_F(GanttLegendTest, ACompactLegendFitsItsRowsIntoItsRequiredHeight)
{
    // The screen's font is too wide for the fifth column here; the printed page shows all five.
    GanttLegend& shown = ShowLegend(false, 880, 0);
    KeepPicture("gantt_legend_compact.png");
    EXPECT_EQ(shown.Drawn().columnsDrawn, 4);
    const Dimension g = shown.TextSize("G");
    const int32_t height = shown.RequiredHeight();
    // Four rows and seven half texts, the compact case of the height formula, now measured with
    // the font in use.
    EXPECT_EQ(height, 4 * g.Height() + 7 * (g.Height() / 2));
    // The fourth row's name ends above the pane's bottom edge, half a text height clear of it.
    const int32_t lastNameBottom = 2 * shown.Drawn().rowGap + 4 * g.Height() + 3 * shown.Drawn().rowGap;
    // Two gaps above, four texts and three gaps between make the bottom of the last name. With a
    // text height of 12 and gaps of 6 that is 78 of 90, which leaves 12 below where at least 6 are
    // asked for.
    EXPECT_LE(lastNameBottom, height - g.Height() / 2);
    const FirstEntry first = FirstEntryBlock();
    // "Delay", the first column's fourth name, is drawn whole above that edge.
    EXPECT_GT(Coloured(first.nameLeft, first.nameRight, lastNameBottom - g.Height(), lastNameBottom - 1), 0);
    // The strip under the last row is checked over the full width, so a name from one of the other
    // columns reaching into it would be found too.
    EXPECT_EQ(Coloured(0, 879, lastNameBottom + 1, height - 1), 0);
    EXPECT_GT(Coloured(first.sampleLeft, first.sampleRight, first.top, first.bottom), 0);
    EXPECT_GT(Coloured(first.nameLeft, first.nameRight, first.top, first.bottom), 0);
}

TEST_F(GanttLegendTest, AFullPageLegendHasItsTitleAndTwoColumns)
{
    GanttLegend& shown = ShowLegend(true, 600, 400);
    KeepPicture("gantt_legend_full_page.png");
    EXPECT_EQ(shown.Painter().Title(), "Gantt Chart Legend");
    EXPECT_EQ(shown.Drawn().columnsDrawn, 2);
    // The title's row, from 2g in, above the entries.
    const Dimension g = shown.TextSize("G");
    const int32_t titleTop = g.Height() / 2;
    // Only the first 101 pixels of the title are looked at, enough to show it starts there. The
    // margin of two G to its left must stay white.
    EXPECT_GT(Coloured(2 * g.Width(), 2 * g.Width() + 100, titleTop, titleTop + g.Height() - 1), 0);
    EXPECT_EQ(Coloured(0, 2 * g.Width() - 1, 0, g.Height() * 3 / 2), 0);
}

TEST_F(GanttLegendTest, ANarrowLegendLeavesOutWholeColumns)
{
    // Wide enough for two compact columns and part of the third.
    GanttLegend& wide = ShowLegend(false, 880, 100);
    // A copy, since the second ShowLegend destroys the legend that this record belongs to.
    const GanttLegendDrawn all = wide.Drawn();
    const Dimension g = wide.TextSize("G");
    const int32_t gap = std::max<int32_t>(2 * g.Width(), 0);
    // Each column takes a gap, its widest name and 5 G for the sample and its space. With G 8 wide
    // and names of 60, 70 and 80, the gap is 16 and two columns end at 242. The width below
    // becomes 242 + 16 + 40 + 40 = 338, which cuts the third name in half.
    const int32_t afterTwo = gap + all.nameWidths[0] + 5 * g.Width() + gap + all.nameWidths[1] + 5 * g.Width();
    const int16_t width = int16_t(afterTwo + gap + 5 * g.Width() + all.nameWidths[2] / 2);
    frame->RePaint();
    GanttLegend& narrow = ShowLegend(false, width, 100);
    KeepPicture("gantt_legend_narrow.png");
    EXPECT_EQ(narrow.Drawn().columnGap, gap);
    EXPECT_EQ(narrow.Drawn().columnsDrawn, 2);
    // Nothing of the third column: no sample and no part of a name.
    EXPECT_EQ(Coloured(int32_t(afterTwo), width - 1, 0, 99), 0);
}

TEST_F(GanttLegendTest, TheColumnGapIsNeverWiderThanTheFirstColumnsWidestName)
{
    GanttLegend& shown = ShowLegend(true, 880, 300);
    const GanttLegendDrawn& drawn = shown.Drawn();
    const Dimension g = shown.TextSize("G");
    // The room left beside both columns is shared by three gaps: before, between and after them.
    // With G 8 wide and names of 120 and 130 that is (880 - 80 - 250) / 3 = 183, so the limit
    // would hold the gap at 120.
    const int32_t spread = (880 - 10 * g.Width() - drawn.nameWidths[0] - drawn.nameWidths[1]) / 3;
    // Unless the even share is wider than the first name, the limit has no effect and the next
    // check would prove nothing.
    ASSERT_GT(spread, drawn.nameWidths[0]);
    EXPECT_EQ(drawn.columnGap, drawn.nameWidths[0]);
    EXPECT_EQ(drawn.columnsDrawn, 2);
}

TEST_F(GanttLegendTest, AStyleThatDrawsNothingKeepsItsNameWithAnEmptySample)
{
    // The first entry's sample is put together from a bar and its start and finish symbols, so all
    // three must be set to 0 for it to be empty.
    prefs.barStyles[BarCritDura].type = 0;
    prefs.symbolStyles[BarCritStart].shape = 0;
    prefs.symbolStyles[BarCritFin].shape = 0;
    ShowLegend(false, 880, 100);
    KeepPicture("gantt_legend_empty_sample.png");
    const FirstEntry first = FirstEntryBlock();
    EXPECT_EQ(Coloured(first.sampleLeft, first.sampleRight, first.top, first.bottom), 0);
    EXPECT_GT(Coloured(first.nameLeft, first.nameRight, first.top, first.bottom), 0);
}

// A printed page with the print job's legend band at its foot and a full-page legend pane above.
class LegendPage : public Printer {
public:
    // The output name on drive T: is the file the test later finds as legend.pdf in its temporary
    // folder.
    LegendPage(::Window* parent, GanttPreferences& preferences)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\legend.pdf"), parent_(parent),
          preferences_(preferences)
    {}
    // Both results are kept in the job because the canvas, the band and the legend pane are gone
    // when PrintPage returns.
    int16_t bandHeight = 0;
    int16_t columnsDrawn = 0;

protected:
    bool PrintPage(int16_t) override
    {
        Canvas canvas(*this);
        const Rectangle body = canvas.GetBodyRect();
        // The band is made through the service table, the way a print job gets it, so the
        // installed factory is tested as well.
        std::unique_ptr<PrintLegendBand> band = GetPrintJobServices().makeGanttLegend();
        // The height is asked for with the printer's canvas, so it fits the canvas the band is
        // then drawn on.
        bandHeight = band->NaturalHeight(canvas);
        band->DrawSamples(canvas, Rectangle(body.Left(), body.Bottom(), body.Width(), bandHeight));
        GanttLegend page(parent_, nullptr, preferences_, true, &canvas);
        // Coordinates run upward here: the pane's lower edge lies half a body height below the
        // top, so it fills the upper half and leaves the foot to the band.
        page.MoveChild(body.Left(), int16_t(body.Top() - body.Height() / 2), body.Width(), int16_t(body.Height() / 2),
                       false);
        page.Paint();
        // The column count is a result of painting and is read after Paint.
        columnsDrawn = page.Drawn().columnsDrawn;
        return false;
    }

private:
    ::Window* parent_;
    GanttPreferences& preferences_;
};

class GanttLegendPrintTest : public canvastest::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        InstallPaneSurfaceFactory();
        world = std::make_unique<gantttest::GanttRunWorld>();
        InstallGanttServices();
        parent = std::make_unique<TopAppWindow>("Print", nullptr, Dimension(200, 200));
    }
    // Undoes SetUp from the window backwards. The service tables outlive the fixture, so they are
    // set back to empty ones and later tests do not find these entries.
    void TearDown() override
    {
        parent.reset();
        GetPrintJobServices() = PrintJobServices{};
        GetGanttServices() = GanttServices{};
        world.reset();
        RemovePaneSurfaceFactory();
        CanvasTest::TearDown();
    }
    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<TopAppWindow> parent;
    GanttPreferences prefs;
};

TEST_F(GanttLegendPrintTest, ThePrintJobsLegendBandAndAFullPageLegendPrintOnAPdfPage)
{
    ASSERT_TRUE(Provided(GetPrintJobServices(), &PrintJobServices::makeGanttLegend));
    const std::filesystem::path pdf = temp_.Path() / "legend.pdf";
    LegendPage job(parent.get(), prefs);
    ASSERT_TRUE(job.isValid());
    // The job is registered only around Start. It is a local object, so the pointer is cleared
    // before the job goes; the check between the two calls is an EXPECT, which does not leave the
    // test early.
    RegisterCurrentPrinter(&job);
    EXPECT_TRUE(job.Start());
    RegisterCurrentPrinter(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(pdf, keep / "gantt_legend.pdf", std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(job.bandHeight, 0);
    EXPECT_EQ(job.columnsDrawn, 2);
    const std::string text = testsupport::PdfText(pdf);
    for (const char* name : {"Gantt Chart Legend", "Critical Milestone", "Non-Resource", "Effort %Complete"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    // The title once (the full-page legend), every name twice (the band and the full page).
    EXPECT_EQ(text.find("Gantt Chart Legend", text.find("Gantt Chart Legend") + 1), std::string::npos);
    // Were the name missing, first would be npos, first + 1 would wrap to 0 and the second search
    // would fail as well, so the check cannot pass by accident.
    const size_t first = text.find("External Milestone");
    EXPECT_NE(text.find("External Milestone", first + 1), std::string::npos);
}

}  // namespace
}  // namespace axistest
