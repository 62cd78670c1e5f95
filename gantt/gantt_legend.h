// GanttLegend: a borderless pane of printed pages that shows one sample of every kind of Gantt
// bar and symbol, drawn in the current styles of the Gantt preferences, beside its name. The
// compact legend fills a band of each page in five columns; the full-page legend has a title
// and two columns. GanttLegendPainter draws either layout on any surface within an area, so
// that the print job's legend band and the pane share one drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gantt/held_paint_pane.h"
#include "gantt/services/gantt_preferences.h"

class FontEntry;
class PrintLegendBand;

inline constexpr int16_t kGanttLegendEntries = 17;
inline constexpr int16_t kGanttLegendMostColumns = 5;

// The columns of a layout and the entries each lists, column by column.
struct GanttLegendLayout {
    int16_t columns = 0;
    std::array<int16_t, kGanttLegendMostColumns> perColumn{};
    std::array<int16_t, kGanttLegendEntries> order{};

    int16_t MostPerColumn() const;
    static GanttLegendLayout Compact();
    static GanttLegendLayout FullPage();
};

// The name of a legend entry (0-16).
std::string GanttLegendEntryName(int16_t entry);
// The height the legend needs with "G" t high: r x t + (r + 3) x (t / 2), with r the most
// entries of a column.
int16_t GanttLegendHeight(const GanttLegendLayout& layout, int16_t t);

// Where the last drawing put things, in the area's coordinates.
struct GanttLegendDrawn {
    int16_t columnsDrawn = 0;
    int32_t columnGap = 0;
    int32_t rowGap = 0;
    std::array<int32_t, kGanttLegendMostColumns> nameWidths{};
};

class GanttLegendPainter {
public:
    GanttLegendPainter(GanttPreferences& preferences, bool fullPage);

    bool FullPage() const { return fullPage_ != 0; }
    const GanttLegendLayout& Layout() const { return layout_; }
    const std::string& Title() const { return title_; }
    // The legend font of the general settings for this layout; null before they exist.
    FontEntry* Font() const;
    int16_t RequiredHeight(DrawSurface& surface) const;
    // Draws the legend into the area of the surface's canvas (y up).
    GanttLegendDrawn Paint(DrawSurface& surface, const Rectangle& area);

private:
    Dimension MeasureG(DrawSurface& surface) const;
    void DrawSample(DrawSurface& surface, int16_t entry, int32_t x1, int32_t x2, int32_t top, int32_t b, int32_t m,
                    int32_t baselineHeight, int32_t baselineGap);

    GanttPreferences& preferences_;
    std::string title_;
    uint8_t fullPage_ = 0;
    GanttLegendLayout layout_;
};

class GanttLegend : public HeldPaintPane {
public:
    // pageSurface: the surface of the page the legend is drawn on.
    GanttLegend(::Window* parent, ChangeNode* parentNode, GanttPreferences& preferences, bool fullPage,
                DrawSurface* pageSurface = nullptr);
    ~GanttLegend() override;

    int16_t RequiredHeight() { return painter_.RequiredHeight(*Surface()); }
    void Paint() override;
    const GanttLegendPainter& Painter() const { return painter_; }
    const GanttLegendDrawn& Drawn() const { return drawn_; }

private:
    GanttLegendPainter painter_;
    GanttLegendDrawn drawn_;
};

// The compact legend of the Gantt preferences as the print job's legend band.
std::unique_ptr<PrintLegendBand> MakeGanttLegendBand();
// The full-page legend of the Gantt preferences, for the print job's legend page.
std::unique_ptr<PrintLegendBand> MakeGanttFullPageLegend();
