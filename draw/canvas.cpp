/*
 * Draws text, lines, shapes and pictures given in page coordinates on a screen window or a printer
 * page. Each call converts its coordinates with the scale, body origin and shift in force at that
 * moment, picks the text or the graphics clip, and passes device coordinates to the window. On a
 * printer, lines and filled rectangles take their own path, which may swap pens, draw dashes piece
 * by piece, turn patterns into hatch lines or lead lines around covered areas. The font pool is
 * shared, so the scale a canvas sets there lasts until it is set again or a canvas is destroyed.
 */
#include "draw/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/brush_table.h"
#include "draw/canvas_printer_rules.h"
#include "draw/canvas_printer_window.h"
#include "draw/color_choice.h"
#include "draw/dash_line.h"
#include "draw/font_pool.h"
#include "draw/frames_3d.h"
#include "draw/pen_table.h"
#include "draw/picture_file.h"
#include "draw/text_in_rect.h"
#include "platform/classlib/device_window.h"
#include "platform/classlib/printer.h"
#include "platform/gdi/gdi.h"
#include "report/services/page_setup_services.h"

namespace {

// A rectangle by its corners; the corners may come in any order.
Rectangle FromCorners(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    // Corners (30, 50) and (10, 20) give origin (10, 20) and size 20 x 30. The arithmetic is done
    // in 32 bits and clamped at the end, so extreme coordinates do not wrap around.
    return Rectangle(ClampTo16(std::min(left, right)), ClampTo16(std::min(bottom, top)),
                     ClampTo16(std::abs(right - left)), ClampTo16(std::abs(top - bottom)));
}

// A size times the scale, truncated.
Dimension Scaled(Dimension size, double scale)
{
    return Dimension(TruncTo16(size.Width() * scale), TruncTo16(size.Height() * scale));
}

// A copy of a drawn object placed and sized at a device rectangle.
template <typename Object>
Object PlacedAt(const Object& object, const Rectangle& device)
{
    Object copy = object;
    copy.ChangePosition(device.Origin());
    copy.ChangeSize(device.Size());
    return copy;
}

Rectangle Widened(const Rectangle& area, int16_t by)
{
    return FromCorners(int32_t(area.Left()) - by, int32_t(area.Bottom()) - by, int32_t(area.Right()) + by,
                       int32_t(area.Top()) + by);
}

}  // namespace

// The printer is compared by address, so a page window of some other printer does not count, and
// neither does a null window.
bool IsCurrentPrinterWindow(const Window* window)
{
    const auto* page = dynamic_cast<const PrinterPageWindow*>(window);
    return page && CurrentPrinter() && &page->GetPrinter() == CurrentPrinter();
}

Canvas::Canvas(Window* target, bool ownsWindow)
    : WindowSurface(target), isPrinter(IsCurrentPrinterWindow(target) ? 1 : 0), ownsWindow(ownsWindow ? 1 : 0)
{
    ApplyFontScale();
}

// The page window is made here and owned by the canvas, which deletes it in its destructor or in
// ChangeTarget.
Canvas::Canvas(Printer& printer) : Canvas(new PrinterPageWindow(printer), true) {}

Canvas::~Canvas()
{
    // Clip regions and font are taken out of the window while it still exists; an owned window is
    // deleted last.
    FreeClipRegions();
    coverage.reset();
    DeselectFont();
    if (FontPool* pool = TheFontPool())
        pool->SetFontScalePercent(0);
    if (ownsWindow)
        delete window;
}

// ---- Control -------------------------------------------------------------------------------

double Canvas::EffectiveScale() const
{
    // A printer ignores the scale set by SetScale and uses the inverse of the page setup's scale:
    // 2 gives 0.5. A page scale of zero or less counts as 1, which avoids the division.
    if (isPrinter) {
        const double pageScale = GetPageSetup().GetScale();
        return pageScale > 0 ? 1.0 / pageScale : 1.0;
    }
    return scale;
}

CanvasTransform Canvas::Transform()
{
    // Built afresh at each call, so a change of scale, shift or page setup takes effect with the
    // next drawing call.
    CanvasTransform transform;
    transform.effectiveScale = EffectiveScale();
    transform.origin = GetOrigin();
    transform.shift = shift;
    return transform;
}

int16_t Canvas::CurrentFontScalePercent() const
{
    return FontScalePercent(EffectiveScale(), fontScaling != 0, GetPageSetup().GetScale());
}

void Canvas::ApplyFontScale()
{
    if (FontPool* pool = TheFontPool())
        pool->SetFontScalePercent(CurrentFontScalePercent());
}

void Canvas::DeselectFont()
{
    if (window)
        window->ChangeFont(nullptr);
}

void Canvas::SetScale(double newScale)
{
    scale = newScale;
    // The window lets go of its font before the pool gets the new percentage, so it does not go on
    // drawing with one made for the old scale. SetFontScaling keeps the same order.
    DeselectFont();
    ApplyFontScale();
}

void Canvas::SetFontScaling(bool on)
{
    if ((fontScaling != 0) == on)
        return;
    fontScaling = on ? 1 : 0;
    DeselectFont();
    ApplyFontScale();
}

void Canvas::ChangeTarget(Window* target, bool printerTarget)
{
    // The regions were made for the old window and have to be deselected there before it is
    // replaced or deleted.
    FreeClipRegions();
    if (ownsWindow && target != window)
        delete window;
    // Ownership ends in every case: the new target belongs to the caller, even when it is the same
    // window the canvas owned before. Scale, shift and coverage carry over, while font scaling is
    // switched back on.
    ownsWindow = 0;
    window = target;
    isPrinter = printerTarget ? 1 : 0;
    fontScaling = 1;
    DeselectFont();
    ApplyFontScale();
}

Dimension Canvas::GetBodySize() { return Scaled(GetPageSetup().GetBodySize(), EffectiveScale()); }

Dimension Canvas::GetPageSize() { return Scaled(GetPageSetup().GetScaledPageSize(), EffectiveScale()); }

void Canvas::FitScale(Dimension available)
{
    const Dimension page = GetPageSetup().GetScaledPageSize();
    if (page.Width() <= 0 || page.Height() <= 0)
        return;  // no sheet to fit
    const double across = double(available.Width()) / page.Width();
    const double down = double(available.Height()) / page.Height();
    // The smaller ratio keeps the whole page inside: a page of 800 x 1000 in a space of 400 x 400
    // gives 0.5 and 0.4, so 0.4 is used.
    SetScale(std::min(across, down));
}

void Canvas::CentrePage(const Rectangle& area)
{
    // The page size already includes the scale, so FitScale or SetScale has to come first. An area
    // starting at 10 and 500 wide puts a page 400 wide at 10 + 50 = 60; a page larger than the
    // area gets a negative offset.
    const Dimension page = GetPageSize();
    shift = Point(ClampTo16(area.Left() + (int32_t(area.Width()) - page.Width()) / 2),
                  ClampTo16(area.Bottom() + (int32_t(area.Height()) - page.Height()) / 2));
}

Rectangle Canvas::GetBodyRect()
{
    const Dimension body = GetPageSetup().GetBodySize();
    return Rectangle(0, 0, body.Width(), body.Height());
}

Rectangle Canvas::GetPageDeviceRect()
{
    const Dimension page = GetPageSize();
    return Rectangle(shift, page);
}

win::HDC Canvas::TargetDC() const { return window ? window->CurrentDC() : win::HDC(0); }

// ---- Clipping ------------------------------------------------------------------------------

void Canvas::FreeClipRegions()
{
    // Deselecting comes before the regions are destroyed. Without a device context SelectRegion
    // needs clipRegion itself to do this, so the order matters there too.
    if (clipRegion || graphicsClipRegion)
        SelectRegion(nullptr);
    clipRegion.reset();
    graphicsClipRegion.reset();
    graphicsClipSelected = 0;
}

void Canvas::SelectRegion(ClipRegion* region)
{
    // With a current device context the region is selected into that context directly; otherwise
    // the region works through the window it was made for.
    const win::HDC dc = TargetDC();
    if (dc) {
        if (region)
            region->Select(dc);
        else
            ClipRegion::Deselect(dc);
        return;
    }
    if (region)
        region->Select();
    else if (clipRegion)
        clipRegion->Deselect();
}

void Canvas::ReleaseClip()
{
    // The regions are kept, so SelectOwnClip can put the clip back later.
    if (clipRegion)
        SelectRegion(nullptr);
}

void Canvas::SetClipRect(const Rectangle& area)
{
    FreeClipRegions();
    const Rectangle device = ToDevice(area);
    // Below full size the clip is made in its widened form.
    const bool widen = EffectiveScale() < 1.0;
    clipRegion = NewClipRegion(device, false, widen);
    // A printer gets two regions for the same area, a plain one for text and one with the driver's
    // scale factors for graphics. Text is the starting choice, and UseGraphicsClip switches
    // between them.
    if (isPrinter)
        graphicsClipRegion = NewClipRegion(device, true, widen);
    graphicsClipSelected = 0;
    // A new clip area also ends the avoiding of covered areas; SetAvoidCovered has to be called
    // again after it.
    avoidCovered = 0;
    SelectRegion(clipRegion.get());
}

void Canvas::UseGraphicsClip(bool graphics)
{
    // On a screen this is 0 for text and graphics alike, so the one region there stays selected.
    // The early return saves selecting the same region for every line.
    const uint8_t on = (graphics && isPrinter) ? 1 : 0;
    if (on == graphicsClipSelected)
        return;
    ClipRegion* region = on ? graphicsClipRegion.get() : clipRegion.get();
    if (region)
        SelectRegion(region);
    graphicsClipSelected = on;
}

Point Canvas::GetOrigin() { return GetPageSetup().GetBodyOrigin(isPrinter != 0); }

std::unique_ptr<ClipRegion> Canvas::NewClipRegion(const Rectangle& device, bool driverScaled, bool widen)
{
    const Point topLeft(device.Left(), device.Top());
    const Point bottomRight(device.Right(), device.Bottom());
    if (!driverScaled)
        return std::make_unique<ClipRegion>(window, topLeft, bottomRight, widen);
    const PageSetupFields& setup = GetPageSetup();
    return std::make_unique<ClipRegion>(window, topLeft, bottomRight, setup.driverScaleX, setup.driverScaleY, widen);
}

// Goes by the flag rather than by what is selected now, which is how the frame calls get back from
// their temporary clip. With no region made, the device context is left without a clip.
void Canvas::SelectOwnClip() { SelectRegion(graphicsClipSelected ? graphicsClipRegion.get() : clipRegion.get()); }

std::unique_ptr<ClipRegion> Canvas::BodyFrameClip()
{
    // One device unit wider on each side than the body, so that a frame on the body's very edge is
    // not cut off. The caller has to keep the returned region alive until SelectOwnClip has
    // replaced it.
    std::unique_ptr<ClipRegion> clip = NewClipRegion(Widened(ToDevice(GetBodyRect()), 1), isPrinter != 0, false);
    SelectRegion(clip.get());
    return clip;
}

void Canvas::FrameRect(const Rectangle& area)
{
    std::unique_ptr<ClipRegion> clip = BodyFrameClip();
    // The black brush stays the current one after the call.
    ChangeBrushByIndex(kBlackBrush);
    PaintRectangle(area, Outline);
    SelectOwnClip();
}

void Canvas::FrameBody()
{
    std::unique_ptr<ClipRegion> clip = BodyFrameClip();
    // Converted to device coordinates here and drawn on the window directly, as PaintRectangle
    // would convert them a second time.
    const Rectangle body = ToDevice(GetBodyRect());
    if (window) {
        if (isPrinter) {
            ChangePenByIndex(kBlackPen);
            ChangeBrushByIndex(kHollowBrush);
            window->Draw(RectangleObject(body.Origin(), body.Size(), GetPen(kBlackPen), GetBrush(kHollowBrush)));
        } else {
            ChangeBrushByIndex(kBlackBrush);
            window->PaintRectangle(body, Outline);
        }
    }
    SelectOwnClip();
}

void Canvas::EraseRect(const Rectangle& area)
{
    // The clip is not selected again at the end, so on a screen later drawing is unclipped until
    // SetClipRect or a frame call puts one back. The white brush stays current as well.
    if (clipRegion)
        SelectRegion(nullptr);
    ChangeBrushByIndex(kWhiteBrush);
    PaintRectangle(area, Fill);
}

// ---- Covered areas ---------------------------------------------------------------------------

void Canvas::ResetCoverage()
{
    // Coverage exists for printers alone. The Cover calls and SetAvoidCovered do nothing until
    // this has made the set, so it has to be called before them.
    if (!isPrinter)
        return;
    if (coverage)
        coverage->Clear();
    else
        coverage = std::make_unique<CoverageSet>();
}

void Canvas::CoverRectangle(const Rectangle& area)
{
    if (!coverage)
        return;
    const Rectangle device = ToDevice(area);
    // Taken one unit larger above and below, with y running upwards: a device rectangle from 100
    // to 200 is recorded as 99 to 201. CoverRectangleExact records it without this margin.
    coverage->AddRectangle(win::POINT{device.Left(), ClampTo16(int32_t(device.Top()) + 1)},
                           win::POINT{device.Right(), ClampTo16(int32_t(device.Bottom()) - 1)});
}

void Canvas::CoverPolygon(Point* points, int16_t count)
{
    if (!coverage || !points || count <= 0)
        return;
    std::vector<win::POINT> device(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        // The caller's own array is overwritten with device coordinates, so the same points must
        // not be handed to a call that converts them again. Without coverage they are left as they
        // were.
        points[i] = ToDevice(points[i]);
        device[size_t(i)] = win::POINT{points[i].X(), points[i].Y()};
    }
    coverage->AddPoints(device.data(), count);
}

void Canvas::CoverRectangleExact(const Rectangle& area)
{
    if (!coverage)
        return;
    const Rectangle device = ToDevice(area);
    coverage->AddRectangle(win::POINT{device.Left(), device.Top()}, win::POINT{device.Right(), device.Bottom()});
}

void Canvas::SetAvoidCovered(bool avoid)
{
    if (coverage)
        avoidCovered = avoid ? 1 : 0;
}

// ---- Drawing objects -------------------------------------------------------------------------

Brush Canvas::GetBrush(int16_t index) { return SurfaceBrush(index, isPrinter != 0); }

Pen Canvas::GetPen(int16_t index) { return SurfacePen(index, isPrinter != 0); }

void Canvas::ChangeBrushByIndex(int16_t index)
{
    // Kept even when nothing is selected, because PaintRectangle on a printer looks up the colour
    // and pattern by this index.
    brushIndex = index;
    // Pattern fills are drawn as lines on a printer: the pattern brush is never selected.
    if (isPrinter && index >= kFirstPatternBrush && index <= kLastPatternBrush)
        return;
    if (window)
        window->ChangeBrush(GetBrush(index));
}

void Canvas::ChangePenByIndex(int16_t index)
{
    // Printer lines and the text colour are worked out from this index, not from the pen selected
    // in the window.
    penIndex = index;
    if (window)
        window->ChangePen(GetPen(index));
}

void Canvas::SelectFont(FontEntry* entry, bool underline)
{
    FontPool* pool = TheFontPool();
    if (entry && window && pool)
        pool->SelectVariant(*entry, *window, kScaledPageUse, underline);
}

// ---- Text ------------------------------------------------------------------------------------

Dimension Canvas::TextSizeInFont(FontEntry* entry, const char* text, bool underline)
{
    FontPool* pool = TheFontPool();
    if (!entry || !pool || !window || !text)
        return WindowSurface::TextSizeInFont(entry, text, underline);
    Printer* printer = CurrentPrinter();
    double width = 0;
    double height = 0;
    if (printer && printer->Handle()) {
        // Measured in printer pixels with the printer's own font, made for the scale in force
        // now: the page setup's scale moves while the fit-to-page search tries its zooms.
        pool->SetPrinterScale(GetPageSetup().GetScale());
        pool->SelectVariant(*entry, *window, kPrinterUse, underline);
        const FontVariant& variant = entry->Variant(kPrinterUse, underline);
        const win::HDC dc = printer->Handle();
        const win::HGDIOBJ old = variant.font ? win::SelectObject(dc, variant.font->Handle()) : 0;
        // The length is capped at 32767 because the count is passed as a 16-bit value. The result
        // packs the width in the low word and the height in the high word.
        const win::DWORD extent = win::GetTextExtent(dc, text, int16_t(std::min<size_t>(std::strlen(text), 32767)));
        // The printer's context gets its former font back, so measuring leaves no trace in a print
        // run.
        if (old)
            win::SelectObject(dc, old);
        width = extent & 0xFFFF;
        height = extent >> 16;
    } else {
        pool->SelectVariant(*entry, *window, kScreenUse, underline);
        const Dimension size = window->TextSize(text);
        const double s = EffectiveScale();
        // With no printer the screen font is measured and the canvas scale divided out: 50 pixels
        // at scale 0.5 count as 100. A scale of zero gives size 0 instead of a division by zero.
        width = s != 0 ? std::trunc(size.Width() / s) : 0;
        height = s != 0 ? std::trunc(size.Height() / s) : 0;
    }
    const double pageScale = GetPageSetup().GetScale();
    width = std::trunc(width * pageScale);
    height = std::trunc(height * pageScale);
    // Without font scaling the page scale is applied a second time: 200 at a page scale of 0.5
    // becomes 100 with font scaling and 50 without.
    if (!fontScaling) {
        width = std::trunc(width * pageScale);
        height = std::trunc(height * pageScale);
    }
    // Measuring put another variant of the font into the window, so the one for the scaled page is
    // selected again before returning.
    SelectFont(entry, underline);
    return Dimension(TruncTo16(width), TruncTo16(height));
}

void Canvas::TextPrint(const String& text, Point where)
{
    TextPrintInRect(text, where, GetPageSetup().GetBodySize(), kAlignLeft, kAlignBottom, true);
}

void Canvas::TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                             bool transparent)
{
    if (!window)
        return;
    // Text uses the plain clip, while every line and shape call asks for the graphics clip.
    UseGraphicsClip(false);
    const CanvasTransform transform = Transform();
    const Point at = transform.ToDevice(origin);
    const int16_t width = transform.Length(size.Width());
    const int16_t height = transform.Length(size.Height());
    // Text on a printer is drawn transparent whatever the caller asked for.
    if (isPrinter)
        transparent = true;
    // A preview shows the colours the printer will print.
    const int16_t colorPen = PrinterTextPenIndex(penIndex, GetPageSetup());
    ApplyTextColor(TargetDC(), GetPenColor(colorPen));
    DrawTextInRect(*window, text, at.X(), at.Y(), width, height, horizontal, vertical, transparent);
    // The colour would otherwise stay in the window and its device context and tint text drawn
    // later by other code.
    if (colorPen != kBlackPen)
        ApplyTextColor(TargetDC(), Color::Black());
}

void Canvas::ApplyTextColor(win::HDC dc, Color color)
{
    if (window)
        window->ChangeTextColor(color);
    if (dc)
        win::SetTextColor(dc, color.ColorRef());
}

// ---- Lines and shapes ------------------------------------------------------------------------

Point Canvas::MoveTo(Point where)
{
    UseGraphicsClip(true);
    const Point device = ToDevice(where);
    // The point is stored and returned in device coordinates. Passing the returned point back to
    // MoveTo would convert it twice.
    const Point previous = currentPoint;
    currentPoint = device;
    if (window)
        window->MoveTo(device);
    return previous;
}

void Canvas::LineTo(Point where)
{
    UseGraphicsClip(true);
    const Point device = ToDevice(where);
    if (window) {
        if (isPrinter) {
            DrawPrinterLine(device);
        } else {
            // Other drawing may have moved the window's own position, so the start is set again
            // from currentPoint.
            window->MoveTo(currentPoint);
            window->LineTo(device);
        }
    }
    currentPoint = device;
}

void Canvas::DrawPrinterLine(Point to)
{
    const PageSetupFields& setup = GetPageSetup();
    const PrinterLinePen rule =
        PrinterPenForLine(GetPenStyle(penIndex), GetPenWidth(penIndex), GetPenColor(penIndex), setup);
    // A line the rules make invisible still moves the position to its end, so the next LineTo
    // carries on from there.
    if (rule.invisible) {
        window->MoveTo(to);
        return;
    }
    const Pen previous = window->GetPen();
    int16_t substitute = 0;
    if (rule.substitute) {
        // The substitute is borrowed from the shared pen table for this one line. When the table
        // yields no pen, the line is drawn with the pen already selected.
        substitute = AcquirePen(win::PS_SOLID, rule.width, rule.color, true);
        if (const Pen* pen = ::GetPen(substitute, true))
            window->ChangePen(*pen);
    }
    // Going around covered areas comes before dashing, so a dashed pen style is not broken into
    // dashes here while covered areas are avoided.
    if (avoidCovered && coverage) {
        coverage->DrawLineAround(*window, win::POINT{currentPoint.X(), currentPoint.Y()}, win::POINT{to.X(), to.Y()});
    } else if (rule.dashed) {
        DashLine dashes;
        dashes.SetPattern(GetPenStyle(penIndex), setup.printerDpiY);
        dashes.Draw(window, currentPoint, to);
    } else {
        window->MoveTo(currentPoint);
        window->LineTo(to);
    }
    if (rule.substitute) {
        // The previous pen goes back into the window before the substitute is released, so the
        // window never holds a pen the table may have deleted.
        window->ChangePen(previous);
        ReleasePen(substitute, true);
    }
    window->MoveTo(to);
}

void Canvas::PaintRectangle(const Rectangle& area, PaintMode mode)
{
    UseGraphicsClip(true);
    Rectangle device = ToDevice(area);
    if (!window)
        return;
    if (!isPrinter) {
        // A thin rectangle can shrink to height 0 in a reduced view; one unit keeps it visible.
        if (device.Height() == 0)
            device.SetSize(Dimension(device.Width(), 1));
        window->PaintRectangle(device, mode);
        return;
    }
    const PageSetupFields& setup = GetPageSetup();
    const Color brushColor = GetBrushColor(brushIndex);
    if (mode == Outline) {
        // An outline has the colour of the current brush, not of the current pen, so a pen is
        // chosen to match it.
        const int16_t pen = PrinterOutlinePenIndex(brushColor, setup);
        window->Draw(RectangleObject(device.Origin(), device.Size(), GetPen(pen), GetBrush(kHollowBrush)));
        return;
    }
    const FillPattern pattern = GetBrushPattern(brushIndex);
    if (pattern == kPatternSolid || pattern == kNoPattern) {
        Brush fill = window->GetBrush();
        // When colours are mapped to black, white is left out, so that areas painted white stay
        // white on paper.
        if (setup.mapColorsToBlack && brushColor != Color::White())
            fill = GetBrush(kBlackBrush);
        // The null pen keeps the fill from getting a border line of its own.
        window->Draw(RectangleObject(device.Origin(), device.Size(), GetPen(kNullPen), fill));
        return;
    }
    // A pattern brush: its pattern drawn as lines in the outline's pen.
    const Pen previous = window->GetPen();
    window->ChangePen(GetPen(PrinterOutlinePenIndex(brushColor, setup)));
    HatchRectangle(*window, Point(device.Left(), device.Top()), Point(device.Right(), device.Bottom()),
                   PrinterHatchSpacing(setup), pattern);
    window->ChangePen(previous);
}

void Canvas::DrawRectangle(const RectangleObject& object)
{
    UseGraphicsClip(true);
    if (!window)
        return;
    // A copy is placed at the device rectangle, so the caller's object keeps its page coordinates
    // and can be drawn again at another scale.
    window->Draw(PlacedAt(object, ToDevice(object.Area())));
}

void Canvas::DrawLine(const LineObject& object)
{
    UseGraphicsClip(true);
    if (!window)
        return;
    const Point start = ToDevice(object.GetStart());
    const Point end = ToDevice(object.GetEnd());
    if (avoidCovered && coverage) {
        const Pen previous = window->GetPen();
        // The coverage set draws with whatever pen the window has, so the object's pen is selected
        // for the call and the former one put back. The printer's pen rules for LineTo are not
        // applied to line objects.
        window->ChangePen(object.GetPen());
        coverage->DrawLineAround(*window, win::POINT{start.X(), start.Y()}, win::POINT{end.X(), end.Y()});
        window->ChangePen(previous);
        return;
    }
    LineObject copy = object;
    copy.ChangeStart(start);
    copy.ChangeEnd(end);
    window->Draw(copy);
}

void Canvas::DrawEllipse(const EllipseObject& object)
{
    UseGraphicsClip(true);
    if (!window)
        return;
    const CanvasTransform transform = Transform();
    EllipseObject copy = object;
    // The position is converted as a point and the two sizes as lengths, without going through a
    // device rectangle as PlacedAt does.
    copy.ChangePosition(transform.ToDevice(object.GetPosition()));
    copy.ChangeSize(Dimension(transform.Length(object.GetSize().Width()), transform.Length(object.GetSize().Height())));
    window->Draw(copy);
}

void Canvas::DrawBitmap(const BitmapObject& object)
{
    UseGraphicsClip(true);
    if (!window)
        return;
    window->Draw(PlacedAt(object, ToDevice(Rectangle(object.GetPosition(), object.GetSize()))));
}

Result Canvas::DrawPicture(const Rectangle& area, const String& fileName)
{
    UseGraphicsClip(true);
    // Without a window the result is 0; otherwise it is whatever DrawPictureFile returns.
    if (!window)
        return 0;
    const win::RECT rect = window->ToWindowRect(ToDevice(area));
    return DrawPictureFile(*window, win::POINT{rect.left, rect.top}, win::POINT{rect.right, rect.bottom}, fileName,
                           TargetDC());
}

bool Canvas::IsRectVisible(const Rectangle& area)
{
    // On a printer every area counts as visible, so nothing is left out of a printed page; with no
    // window to draw on, nothing does.
    if (isPrinter)
        return true;
    if (!window)
        return false;
    const Rectangle device = ToDevice(area);
    const Rectangle canvas = window->CanvasRect();
    // Edges that touch count as overlapping.
    return device.Left() <= canvas.Right() && device.Right() >= canvas.Left() && device.Bottom() <= canvas.Top() &&
           device.Top() >= canvas.Bottom();
}
