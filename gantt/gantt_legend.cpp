/*
 * Draws a key to the Gantt chart's bars and symbols from a fixed table of entries. A layout says
 * how many entries each column has and lists their table indexes in order; the painter measures
 * the names, spreads the spare width and height as gaps, then draws sample and name row by row.
 * The pane and the print bands both hold such a painter, so a change to Paint shows in both. All
 * sizes derive from the measured letter "G", which lets one drawing serve different fonts and
 * surfaces.
 */
#include "gantt/gantt_legend.h"

#include <algorithm>

#include "draw/pen_table.h"
#include "draw/settings_fonts.h"
#include "gantt/bar_style.h"
#include "gantt/symbol_style.h"
#include "grid/services/sheet_grid_services.h"
#include "platform/classlib/res_string.h"
#include "report/services/print_job_services.h"

namespace {

constexpr uint16_t kTitleStringId = 868;
constexpr size_t kLongestTitle = 100;
constexpr int16_t kNone = -1;

// How an entry's sample is drawn: a bar with symbols at its ends, a lone symbol, or the
// baseline bar below the sample rectangle.
enum class SampleKind : uint8_t { Bar, Symbol, Baseline };

// For a lone symbol, startSymbol holds the symbol and bar is not read. For the other kinds, kNone
// in startSymbol or finishSymbol leaves that end of the bar bare.
struct LegendEntry {
    uint16_t nameId;
    SampleKind kind;
    int16_t bar;
    int16_t startSymbol;
    int16_t finishSymbol;
};

// The row number is the entry number used by the layouts' order arrays and by
// GanttLegendEntryName, so moving a row changes what both layouts show.
constexpr std::array<LegendEntry, kGanttLegendEntries> kEntries = {{
    {874, SampleKind::Bar, BarCritDura, BarCritStart, BarCritFin},
    {880, SampleKind::Symbol, kNone, BarCritMile, kNone},
    {869, SampleKind::Bar, BarFreeFloatDura, kNone, BarFreeFloatFin},
    {873, SampleKind::Bar, BarDelayDura, BarDelayStart, kNone},
    {875, SampleKind::Bar, BarNonCritDura, BarNonCritStart, BarNonCritFin},
    {881, SampleKind::Symbol, kNone, BarNonCritMile, kNone},
    {870, SampleKind::Bar, BarTotFloatDura, kNone, BarTotalFloatFin},
    {885, SampleKind::Symbol, kNone, BarEffortFin, kNone},
    {876, SampleKind::Bar, BarCompDura, BarCompStart, BarCompFin},
    {882, SampleKind::Symbol, kNone, BarCompMile, kNone},
    {871, SampleKind::Bar, BarNegFloatDura, BarNegFloatStart, kNone},
    {877, SampleKind::Bar, BarSumDura, BarSumStart, BarSumFin},
    {883, SampleKind::Symbol, kNone, BarSumMile, kNone},
    {872, SampleKind::Baseline, BarBaseDura, BarBaseStart, BarBaseFin},
    {878, SampleKind::Bar, BarExternDura, BarExternStart, BarExternFin},
    {884, SampleKind::Symbol, kNone, BarExternMile, kNone},
    {879, SampleKind::Bar, BarNonResDura, BarNonResStart, kNone},
}};

// Limits the 32-bit layout arithmetic to the 16-bit coordinates of the drawing calls, where a
// plain cast could wrap to the opposite side.
int16_t Clamp16(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

class GanttLegendBand : public PrintLegendBand {
public:
    explicit GanttLegendBand(bool fullPage) : painter_(GetGanttPreferences(), fullPage) {}
    int16_t NaturalHeight(DrawSurface& surface) override { return painter_.RequiredHeight(surface); }
    void DrawSamples(DrawSurface& surface, const Rectangle& area) override { painter_.Paint(surface, area); }

private:
    GanttLegendPainter painter_;
};

}  // namespace

int16_t GanttLegendLayout::MostPerColumn() const
{
    int16_t most = 0;
    for (int16_t c = 0; c < columns; ++c)
        most = std::max(most, perColumn[size_t(c)]);
    return most;
}

GanttLegendLayout GanttLegendLayout::Compact()
{
    // The column counts must add up to the 17 entries, here 4 + 4 + 3 + 3 + 3, because Paint reads
    // the order array straight through. No column may exceed 9, the size of Paint's per-column
    // array.
    return {5, {4, 4, 3, 3, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
}

GanttLegendLayout GanttLegendLayout::FullPage()
{
    // The first column takes the baseline and eight bars; the second takes the six lone symbols,
    // then bars 3 and 16.
    return {2, {9, 8, 0, 0, 0}, {0, 4, 8, 11, 14, 6, 10, 2, 13, 1, 5, 9, 12, 15, 7, 3, 16}};
}

std::string GanttLegendEntryName(int16_t entry)
{
    if (entry < 0 || entry >= kGanttLegendEntries)
        return {};
    return ResString(kEntries[size_t(entry)].nameId).Text();
}

int16_t GanttLegendHeight(const GanttLegendLayout& layout, int16_t t)
{
    const int32_t r = layout.MostPerColumn();
    // The r + 3 gaps are two above the rows, r - 1 between them and two below. With t = 16 the
    // compact layout has r = 4 and needs 4 * 16 + 7 * 8 = 120.
    return Clamp16(r * t + (r + 3) * (t / 2));
}

GanttLegendPainter::GanttLegendPainter(GanttPreferences& preferences, bool fullPage)
    : preferences_(preferences), title_(ResString(kTitleStringId).Text()), fullPage_(fullPage ? 1 : 0),
      layout_(fullPage ? GanttLegendLayout::FullPage() : GanttLegendLayout::Compact())
{
    if (title_.size() > kLongestTitle)
        title_.resize(kLongestTitle);
}

FontEntry* GanttLegendPainter::Font() const
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    if (!fonts)
        return nullptr;
    return fullPage_ ? fonts->FullPageLegendFont() : fonts->LegendFont();
}

Dimension GanttLegendPainter::MeasureG(DrawSurface& surface) const
{
    FontEntry* font = Font();
    // Without settings fonts the measurement falls back to the surface's current font, so the
    // legend can still be laid out.
    return font ? surface.TextSizeInFont(font, "G", false) : surface.TextSize("G");
}

int16_t GanttLegendPainter::RequiredHeight(DrawSurface& surface) const
{
    return GanttLegendHeight(layout_, MeasureG(surface).Height());
}

// Y runs upward, so top - b is the sample's lower edge. A lone symbol stands at x1 + m, and Paint
// passes half the sample length as m, which centres it.
void GanttLegendPainter::DrawSample(DrawSurface& surface, int16_t entry, int32_t x1, int32_t x2, int32_t top, int32_t b,
                                    int32_t m, int32_t baselineHeight, int32_t baselineGap)
{
    const LegendEntry& e = kEntries[size_t(entry)];
    int32_t y1 = top;
    int32_t y2 = top - b;
    if (e.kind == SampleKind::Symbol) {
        DrawSymbol(preferences_.symbolStyles[size_t(e.startSymbol)], surface, Clamp16(x1 + m), Clamp16(y1),
                   Clamp16(y2));
        return;
    }
    if (e.kind == SampleKind::Baseline) {
        // The baseline hangs below the space of a normal bar. With t = 16, Paint gives b = 12, a
        // gap of 1 and a height of 4, so it runs from top - 13 to top - 17 and reaches slightly
        // into the row gap.
        y1 = top - b - baselineGap;
        y2 = y1 - baselineHeight;
    }
    DrawBar(preferences_.barStyles[size_t(e.bar)], surface, Clamp16(x1), Clamp16(y1), Clamp16(x2), Clamp16(y2));
    if (e.startSymbol != kNone)
        DrawSymbol(preferences_.symbolStyles[size_t(e.startSymbol)], surface, Clamp16(x1), Clamp16(y1), Clamp16(y2));
    if (e.finishSymbol != kNone)
        DrawSymbol(preferences_.symbolStyles[size_t(e.finishSymbol)], surface, Clamp16(x2 - 1), Clamp16(y1),
                   Clamp16(y2));
}

GanttLegendDrawn GanttLegendPainter::Paint(DrawSurface& surface, const Rectangle& area)
{
    GanttLegendDrawn drawn;
    // Kept so that the caller gets its pen and brush back at the end, whatever the samples select
    // in between.
    const Pen oldPen = surface.GetCurrentPen();
    const Brush oldBrush = surface.GetCurrentBrush();
    const Dimension gSize = MeasureG(surface);
    const int32_t t = gSize.Height();
    const int32_t g = gSize.Width();
    const int32_t sampleLength = 4 * g;
    const int32_t milestoneOffset = 2 * g;
    const int32_t nameGap = g;
    const int32_t width = area.Width();
    const int32_t height = area.Height();
    const int32_t left = area.Left();
    const int32_t bottom = area.Bottom();

    // Each column's name width: the widest of its entries' names, at least one "G".
    int32_t namesTotal = 0;
    size_t next = 0;
    std::array<std::array<int16_t, 9>, kGanttLegendMostColumns> columnEntries{};
    for (int16_t c = 0; c < layout_.columns; ++c) {
        int32_t widest = g;
        for (int16_t i = 0; i < layout_.perColumn[size_t(c)]; ++i) {
            // The index runs on across columns, so each column starts in the order array where the
            // previous one stopped.
            const int16_t entry = layout_.order[next++];
            columnEntries[size_t(c)][size_t(i)] = entry;
            widest = std::max<int32_t>(widest, surface.TextSize(GanttLegendEntryName(entry).c_str()).Width());
        }
        drawn.nameWidths[size_t(c)] = widest;
        namesTotal += widest;
    }

    int32_t top = height;
    surface.ChangePenByIndex(kBlackPen);
    if (fullPage_) {
        // The title's lower edge is 1.5 t below the top of the area, and the rows then work from 2
        // t below it.
        surface.TextPrint(String(title_.c_str()), Point(Clamp16(left + 2 * g), Clamp16(bottom + height - t - t / 2)));
        top = height - 2 * t;
    }
    const int32_t columns = layout_.columns;
    // The spare width is shared among the gaps before, between and after the columns. With width
    // 800, g = 10, five columns and names totalling 400, it is (800 - 250 - 400) / 6 = 25. The
    // result is raised to at least 2 g, then capped at the first column's name width, and the cap
    // wins.
    int32_t columnGap = (width - (sampleLength + nameGap) * columns - namesTotal) / (columns + 1);
    columnGap = std::min(std::max(columnGap, 2 * g), drawn.nameWidths[0]);
    const int32_t r = layout_.MostPerColumn();
    // When the area is too low the quotient shrinks or turns negative, and the gap stays at t / 2,
    // the same gap GanttLegendHeight counts with.
    const int32_t rowGap = std::max((top - r * t) / (r + 3), t / 2);
    drawn.columnGap = columnGap;
    drawn.rowGap = rowGap;

    const int32_t b = t * 4 / 5;
    const int32_t baselineHeight = std::max<int32_t>(3, b / 3);
    const int32_t baselineGap = std::max<int32_t>(1, b / 8);

    int32_t x = columnGap;
    for (int16_t c = 0; c < layout_.columns; ++c) {
        const int32_t nameWidth = drawn.nameWidths[size_t(c)];
        // A column that would end beyond the right edge is left out, and so are those after it.
        if (x + sampleLength + nameGap + nameWidth > width)
            break;
        int32_t y = top - 2 * rowGap;
        for (int16_t i = 0; i < layout_.perColumn[size_t(c)]; ++i) {
            const int16_t entry = columnEntries[size_t(c)][size_t(i)];
            DrawSample(surface, entry, left + x, left + x + sampleLength, bottom + y, b, milestoneOffset,
                       baselineHeight, baselineGap);
            // Selected again for each name, since drawing the sample may have left another pen on
            // the surface.
            surface.ChangePenByIndex(kBlackPen);
            surface.TextPrint(String(GanttLegendEntryName(entry).c_str()),
                              Point(Clamp16(left + x + sampleLength + nameGap), Clamp16(bottom + y - t)));
            y -= t + rowGap;
        }
        ++drawn.columnsDrawn;
        x += nameWidth + sampleLength + nameGap + columnGap;
    }
    surface.ChangePen(oldPen);
    surface.ChangeBrush(oldBrush);
    return drawn;
}

GanttLegend::GanttLegend(::Window* parent, ChangeNode* parentNode, GanttPreferences& preferences, bool fullPage,
                         DrawSurface* pageSurface)
    : HeldPaintPane(parent, parentNode, 1, pageSurface), painter_(preferences, fullPage)
{
    EnableBorder(false);
}

GanttLegend::~GanttLegend() = default;

// The returned measurements are kept so that Drawn can report the gaps, name widths and column
// count of the last painting.
void GanttLegend::Paint() { drawn_ = painter_.Paint(*Surface(), CanvasRect()); }

std::unique_ptr<PrintLegendBand> MakeGanttLegendBand() { return std::make_unique<GanttLegendBand>(false); }

std::unique_ptr<PrintLegendBand> MakeGanttFullPageLegend() { return std::make_unique<GanttLegendBand>(true); }
