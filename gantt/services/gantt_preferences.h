// The Gantt chart's preferences: which chart elements are shown, the style of every bar and
// symbol kind, the pooled fonts of the chart's rows, the share of the view given to the chart,
// the options of the graph below the chart and the project overview lines. The Gantt chart
// owns the run's record (gantt/gantt_preferences_section.h reads and writes it, gantt/bar_style.h
// and gantt/symbol_style.h derive and draw its styles) and registers it at start-up; until then
// (and in tests) a default record stands in. The lower folders read and set its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class FontEntry;

// Colour choices of the styles: 0 Black, 1 Cyan, 2 Red, 3 Green, 4 Magenta, 5 Yellow, 6 Blue,
// 7 White. Outlines: 0 thin, 1 thick, 2 black.
inline constexpr int16_t kStyleOutlineThin = 0;
inline constexpr int16_t kStyleOutlineThick = 1;
inline constexpr int16_t kStyleOutlineBlack = 2;

// One bar kind's look: type 0-14 (0 draws nothing), outline and colour choice; the fill and
// the outline brush are brush-table indexes derived from them, 0 until derived. A copy takes
// the three values only and derives its own brushes when first drawn, so that no two records
// hold one brush use; a derived style gives its brush back (ReleaseBarStyle) before it is
// assigned over.
struct BarStyle {
    int16_t type = 2;
    int16_t outline = kStyleOutlineThin;
    int16_t colour = 0;
    int16_t fillBrush = 0;
    int16_t outlineBrush = 0;

    constexpr BarStyle() = default;
    constexpr BarStyle(int16_t type_, int16_t outline_, int16_t colour_)
        : type(type_), outline(outline_), colour(colour_)
    {}
    constexpr BarStyle(const BarStyle& other) : BarStyle(other.type, other.outline, other.colour) {}
    constexpr BarStyle& operator=(const BarStyle& other)
    {
        type = other.type;
        outline = other.outline;
        colour = other.colour;
        fillBrush = outlineBrush = 0;
        return *this;
    }
};

// One symbol kind's look: shape 0-39 (0 draws nothing), outline and colour choice; the pen is
// the pen-table index derived from the colour, 0 until derived.
struct SymbolStyle {
    int16_t shape = 0;
    int16_t outline = kStyleOutlineThin;
    int16_t colour = 0;
    int16_t pen = 0;

    constexpr SymbolStyle() = default;
    constexpr SymbolStyle(int16_t shape_, int16_t outline_, int16_t colour_)
        : shape(shape_), outline(outline_), colour(colour_)
    {}
};

// The bar kinds, in the order of the record.
enum GanttBarKind : int16_t {
    BarFreeFloatDura,
    BarTotFloatDura,
    BarNegFloatDura,
    BarBaseDura,
    BarDelayDura,
    BarCritDura,
    BarNonCritDura,
    BarCompDura,
    BarSumDura,
    BarExternDura,
    BarNonResDura,
};

// The symbol kinds, in the order of the record.
enum GanttSymbolKind : int16_t {
    BarFreeFloatFin,
    BarTotalFloatFin,
    BarNegFloatStart,
    BarBaseStart,
    BarBaseFin,
    BarDelayStart,
    BarCritStart,
    BarCritFin,
    BarNonCritStart,
    BarNonCritFin,
    BarCompStart,
    BarCompFin,
    BarSumStart,
    BarSumFin,
    BarExternStart,
    BarExternFin,
    BarNonResStart,
    BarCritMile,
    BarNonCritMile,
    BarCompMile,
    BarSumMile,
    BarExternMile,
    BarEffortFin,
};

struct GanttPreferences {
    static constexpr int16_t kFontCount = 11;
    static constexpr int16_t kBarStyleCount = 11;
    static constexpr int16_t kSymbolStyleCount = 23;
    static constexpr int16_t kMostOverviewLines = 5;

    static constexpr std::array<BarStyle, kBarStyleCount> DefaultBarStyles()
    {
        return {{{5, 0, 6},
                 {3, 0, 6},
                 {4, 0, 2},
                 {2, 2, 4},
                 {8, 0, 0},
                 {2, 2, 2},
                 {2, 2, 6},
                 {2, 2, 3},
                 {1, 1, 0},
                 {2, 2, 1},
                 {7, 0, 0}}};
    }
    static constexpr std::array<SymbolStyle, kSymbolStyleCount> DefaultSymbolStyles()
    {
        return {{{0, 0, 6}, {0, 0, 6},  {0, 0, 2},  {0, 0, 4},  {0, 0, 4},  {16, 2, 1}, {0, 0, 2}, {0, 0, 2},
                 {0, 0, 6}, {0, 0, 6},  {0, 0, 3},  {0, 0, 3},  {0, 0, 0},  {0, 0, 0},  {0, 0, 1}, {0, 0, 1},
                 {0, 0, 0}, {25, 1, 2}, {25, 0, 6}, {35, 2, 3}, {25, 1, 0}, {35, 2, 1}, {38, 2, 5}}};
    }

    int16_t OverviewLineCount() const { return overviewLines; }

    uint8_t showLinks = 1;
    // 1: links are drawn with the mouse from predecessor to successor.
    uint8_t linkTailToHead = 1;
    uint8_t showTotalFloat = 1;
    uint8_t showFreeFloat = 1;
    uint8_t showDelay = 1;
    uint8_t showBaseline = 1;
    uint8_t showVerticalGrid = 1;
    uint8_t showHorizontalGrid = 1;
    uint8_t showLabels = 1;
    // The Gantt view carries a graph below the chart.
    uint8_t showGraph = 0;
    uint8_t inTaskDurationMode = 1;
    int32_t startIndex = 0;
    // Project overview lines at the top of the chart, 0 to 5, and the task fields labelled
    // around their bars (positions in the task field list; -1 none).
    int16_t overviewLines = 0;
    int16_t overviewLabelTop = -1;
    int16_t overviewLabelBottom = -1;
    int16_t overviewLabelLeft = -1;
    int16_t overviewLabelRight = -1;
    uint8_t allProjects = 0;
    uint8_t fullSummary = 0;
    uint8_t graphAllProjects = 0;
    // Unit of the graph's effort values: 0 minute, 1 hour, 2 day, 3 week, 4 month.
    int16_t graphScale = 2;
    // 1: the graph's scale fits the current window.
    uint8_t graphFitToWindow = 1;
    // Share of the Gantt view's width given to the chart (right of the divider).
    double GanttWidth = 0.67;
    std::array<BarStyle, kBarStyleCount> barStyles = DefaultBarStyles();
    std::array<SymbolStyle, kSymbolStyleCount> symbolStyles = DefaultSymbolStyles();
    // Made on first use (see draw/gantt_fonts.h); the Font Selection dialog stores new entries.
    // Slot 0 serves rows in sheet order, slots 1 to 10 the outline levels.
    std::array<FontEntry*, kFontCount> fonts{};
};

namespace gantt_services_detail {
inline GanttPreferences defaultGanttPreferences;
inline GanttPreferences* registeredGanttPreferences = nullptr;
}  // namespace gantt_services_detail

inline GanttPreferences& GetGanttPreferences()
{
    using namespace gantt_services_detail;
    return registeredGanttPreferences ? *registeredGanttPreferences : defaultGanttPreferences;
}

// The owner registers its record at start-up and null at shut-down.
inline void RegisterGanttPreferences(GanttPreferences* preferences)
{
    gantt_services_detail::registeredGanttPreferences = preferences;
}
