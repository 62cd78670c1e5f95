/*
 * Turns a bar style's type, outline and colour into brushes of the brush table and draws the bar
 * with them. PrepareBarStyle derives the brushes, the setters derive them again after a change,
 * and the two draw functions derive them on first use, which is why they take the style by a
 * non-const reference. Full-height bars go through a BarTarget, so one routine serves surfaces and
 * windows; bands are placed by BarBandRows first. Each fill brush derived is a use that
 * ReleaseBarStyle has to give back.
 */
#include "gantt/bar_style.h"

#include <algorithm>

#include "draw/brush_table.h"
#include "draw/draw_surface.h"
#include "draw/pen_table.h"
#include "platform/classlib/window.h"
#include "report/services/page_setup_services.h"

namespace {

bool IsFullBar(int16_t type) { return (type >= 1 && type <= 5) || type > kLastBarType; }
bool IsBand(int16_t type) { return type >= 6 && type <= kLastBarType; }

// Types 6 to 8 give dotted, 9 to 11 dashed and 12 to 14 solid lines, in step with the thin, thick
// and solid patterns the same types have on the screen.
LineStyleChoice BandLineStyle(int16_t type) { return type <= 8 ? kLineDotted : type <= 11 ? kLineDashed : kLineSolid; }

// Fills and frames rectangles with brushes of the table on one kind of target. A frame is one
// unit wide along the rectangle's inside edges, in the colour of the brush: a pen of that
// colour outlines the rectangle, which every surface draws (a printed page one dot wide).
class BarTarget {
public:
    virtual ~BarTarget() = default;
    virtual void Fill(const Rectangle& area, int16_t brush) = 0;
    virtual void Frame(const Rectangle& area, int16_t brush) = 0;

protected:
    static int16_t FramePen(int16_t brush) { return StandardPenForColor(GetBrushColor(brush)); }
};

// Remembers the surface's brush and pen when made and puts them back when destroyed, so a draw
// routine can return at any point without leaving its own tools selected.
class SurfaceTarget : public BarTarget {
public:
    explicit SurfaceTarget(DrawSurface& surface)
        : surface_(surface), previousBrush_(surface.GetCurrentBrush()), previousPen_(surface.GetCurrentPen())
    {}
    ~SurfaceTarget() override
    {
        surface_.ChangeBrush(previousBrush_);
        surface_.ChangePen(previousPen_);
    }
    void Fill(const Rectangle& area, int16_t brush) override
    {
        surface_.ChangeBrushByIndex(brush);
        surface_.PaintRectangle(area, PaintMode::Fill);
    }
    void Frame(const Rectangle& area, int16_t brush) override
    {
        surface_.ChangeBrushByIndex(brush);
        surface_.ChangePenByIndex(FramePen(brush));
        surface_.PaintRectangle(area, PaintMode::Outline);
    }

private:
    DrawSurface& surface_;
    Brush previousBrush_;
    Pen previousPen_;
};

// The same save and restore for a plain window. A window takes brush and pen objects rather than
// table indexes, so each index is first turned into its screen object.
class WindowTarget : public BarTarget {
public:
    explicit WindowTarget(Window& window)
        : window_(window), previousBrush_(window.GetBrush()), previousPen_(window.GetPen())
    {}
    ~WindowTarget() override
    {
        window_.ChangeBrush(previousBrush_);
        window_.ChangePen(previousPen_);
    }
    void Fill(const Rectangle& area, int16_t brush) override
    {
        window_.ChangeBrush(SurfaceBrush(brush, false));
        window_.PaintRectangle(area, PaintMode::Fill);
    }
    void Frame(const Rectangle& area, int16_t brush) override
    {
        window_.ChangePen(SurfacePen(FramePen(brush), false));
        window_.PaintRectangle(area, PaintMode::Outline);
    }

private:
    Window& window_;
    Brush previousBrush_;
    Pen previousPen_;
};

// The origin moves in by the inset and the size shrinks by twice that, so all four edges move
// alike: left 10 and width 8 become 11 and 6 for an inset of 1.
Rectangle Inset(const Rectangle& area, int16_t by)
{
    return Rectangle(int16_t(area.Left() + by), int16_t(area.Bottom() + by), int16_t(area.Width() - 2 * by),
                     int16_t(area.Height() - 2 * by));
}

// A full-height bar: filled, then framed frames times, each inset one more unit.
void DrawFullBar(BarTarget& target, const BarStyle& style, const Rectangle& area, int16_t frames)
{
    target.Fill(area, style.fillBrush);
    // On a very small bar the inner frame can shrink to nothing; it is then left out and the outer
    // one still drawn.
    for (int16_t inset = 0; inset < frames; ++inset)
        if (const Rectangle frame = Inset(area, inset); !frame.IsEmpty())
            target.Frame(frame, style.outlineBrush);
}

Rectangle BandRectangle(const BarBand& band, int16_t x1, int16_t x2)
{
    return Rectangle(x1, band.bottom, int16_t(x2 - x1), int16_t(band.top - band.bottom));
}

// The y axis points up, so y2 is the lower edge and becomes the origin, and y1 - y2 is the height.
Rectangle BarRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    return Rectangle(x1, y2, int16_t(x2 - x1), int16_t(y1 - y2));
}

void EnsurePrepared(BarStyle& style)
{
    // An index of 0 means not derived. A style whose fields were written directly while its
    // brushes are set is not noticed here and keeps its old look, so changes belong in the
    // SetBarStyle functions.
    if (style.fillBrush == 0 || style.outlineBrush == 0)
        PrepareBarStyle(style);
}

}  // namespace

FillPattern BarFillPattern(int16_t type)
{
    switch (type) {
    case 2:
        return kPatternSolid;
    case 3:
        return kPatternDiagonal1;
    case 4:
        return kPatternDiagonal2;
    case 5:
        return kPatternCrossHatch;
    case 6:
    case 7:
    case 8:
        return kPatternThinHatch;
    case 9:
    case 10:
    case 11:
        return kPatternThickHatch;
    case 12:
    case 13:
    case 14:
        return kPatternSolid;
    default:
        return kPatternBlank;
    }
}

void ReleaseBarStyle(BarStyle& style)
{
    // The outline index is only cleared, because it comes from the fixed colour brushes and not
    // from AcquirePatternBrush. Zeroing both makes the next draw derive them again.
    ReleaseBrush(style.fillBrush, false);
    style.fillBrush = 0;
    style.outlineBrush = 0;
}

void PrepareBarStyle(BarStyle& style)
{
    // The old use goes back before a new one is taken. For type 0 the style then simply stays
    // underived.
    ReleaseBarStyle(style);
    if (style.type <= 0)
        return;
    const FillPattern pattern = BarFillPattern(style.type);
    const ColorChoice colour = ColorChoice(style.colour);
    style.fillBrush =
        pattern == kPatternSolid ? ColorChoiceToBrushIndex(colour) : AcquirePatternBrush(pattern, colour, false);
    // A thick outline keeps the bar's own colour like a thin one; its extra width is added when
    // drawing.
    style.outlineBrush = style.outline == kStyleOutlineBlack ? kBlackBrush : ColorChoiceToBrushIndex(colour);
}

void SetBarStyleType(BarStyle& style, int16_t type)
{
    style.type = type;
    PrepareBarStyle(style);
}

void SetBarStyleOutline(BarStyle& style, int16_t outline)
{
    style.outline = outline;
    PrepareBarStyle(style);
}

void SetBarStyleColour(BarStyle& style, int16_t colour)
{
    style.colour = colour;
    PrepareBarStyle(style);
}

BarBand BarBandRows(int16_t type, int16_t y1, int16_t y2, int16_t thickness)
{
    // Types 6, 9 and 12 give 0, types 7, 10 and 13 give 1, and types 8, 11 and 14 give 2. The
    // function expects a band type.
    const int16_t placing = int16_t((type - 6) % 3);  // 0 top, 1 middle, 2 bottom
    if (placing == 0)
        return {int16_t(y1 - thickness), y1};
    if (placing == 2)
        return {y2, int16_t(y2 + thickness)};
    const int32_t sum = int32_t(y1) + y2;
    const int32_t centre = sum / 2;
    // Testing against 0 also catches negative odd sums, whose remainder is -1. With thickness 2,
    // rows 21 and 10 sum to 31, so the centre is 15, the top 17 and the band 15 to 17; rows 20 and
    // 10 sum to 30 and give 14 to 16.
    if (sum % 2 != 0) {
        const int32_t top = centre + thickness / 2 + 1;
        return {int16_t(top - thickness), int16_t(top)};
    }
    const int32_t bottom = centre - thickness / 2;
    return {int16_t(bottom), int16_t(bottom + thickness)};
}

void DrawBar(BarStyle& style, DrawSurface& surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    if (style.type <= 0)
        return;
    EnsurePrepared(style);
    const bool printer = surface.IsPrinter();
    int16_t lines = 1;
    // On a printer a thick line is two hundredths of an inch in dots, but at least 2: 300 dpi
    // gives 6. For a full bar this is the number of nested frames, for a band its thickness.
    if (style.outline == kStyleOutlineThick)
        lines = printer ? int16_t(std::max(2, 2 * GetPageSetup().printerDpiY / 100)) : int16_t(2);

    if (IsFullBar(style.type)) {
        // The inner block destroys the target, and so restores the surface's brush and pen, before
        // the area is reported as covered.
        const Rectangle area = BarRectangle(x1, y1, x2, y2);
        {
            SurfaceTarget target(surface);
            DrawFullBar(target, style, area, lines);
        }
        surface.CoverRectangle(area);
        return;
    }
    if (!IsBand(style.type))
        return;
    const BarBand band = BarBandRows(style.type, y1, y2, lines);
    const Rectangle area = BandRectangle(band, x1, x2);
    if (printer || surface.IsMetafile()) {
        // Patterns do not print well: the band is a run of lines in the fill colour.
        const LineStyleChoice lineStyle = BandLineStyle(style.type);
        const int16_t pen = AcquirePen(LineStyleToPenStyle(lineStyle), 1, GetBrushColor(style.fillBrush), printer);
        const Pen previous = surface.GetCurrentPen();
        surface.ChangePenByIndex(pen);
        // Both end rows are drawn, so a band from 14 to 16 gets three lines.
        for (int16_t y = band.bottom; y <= band.top; ++y) {
            surface.MoveTo(Point(x1, y));
            surface.LineTo(Point(x2, y));
        }
        // The surface goes back to its earlier pen before the acquired one is released, so it does
        // not hold a pen that has been given back.
        surface.ChangePen(previous);
        ReleasePen(pen, printer);
    } else {
        SurfaceTarget target(surface);
        target.Fill(area, style.fillBrush);
    }
    surface.CoverRectangle(area);
}

void DrawBarOnWindow(BarStyle& style, Window& window, Point topLeft, Point bottomRight)
{
    if (style.type <= 0)
        return;
    EnsurePrepared(style);
    const bool thick = style.outline == kStyleOutlineThick;
    // The target lives to the end of the function, so the window gets its brush and pen back on
    // either path. Thick is a fixed 2 pixels here, and no covered area is recorded.
    WindowTarget target(window);
    if (IsFullBar(style.type)) {
        DrawFullBar(target, style, BarRectangle(topLeft.X(), topLeft.Y(), bottomRight.X(), bottomRight.Y()),
                    thick ? int16_t(2) : int16_t(1));
        return;
    }
    if (IsBand(style.type)) {
        const BarBand band = BarBandRows(style.type, topLeft.Y(), bottomRight.Y(), thick ? int16_t(2) : int16_t(1));
        target.Fill(BandRectangle(band, topLeft.X(), bottomRight.X()), style.fillBrush);
    }
}
