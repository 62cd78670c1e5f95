// Canvas: the surface of a printed page and of a print-preview page. Views draw on it in their
// own units (the view units of the page body); the canvas maps every coordinate onto the page
// device by the page setup's scale, keeps fonts at the matching size, and adjusts what a
// printer cannot render like the screen: pen widths and dash patterns, colours on
// black-and-white printers or with colour mapping, pattern fills drawn as hatch lines, and
// lines that go around boxes already drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "core/result.h"
#include "draw/canvas_transform.h"
#include "draw/clip_region.h"
#include "draw/coverage_set.h"
#include "draw/window_surface.h"
#include "platform/kernel/win_types.h"

class Printer;

class Canvas : public WindowSurface {
public:
    // A canvas on a window: a preview pane, or the window of a printer's pages. It is a printer
    // canvas when that window draws on the current printer. The canvas deletes the window
    // when it owns it.
    Canvas(Window* target, bool ownsWindow);
    // A canvas on the pages of a printer: the window that draws on the printer's device
    // context is made and owned by the canvas.
    explicit Canvas(Printer& printer);
    ~Canvas() override;

    // ---- Control ----
    // The view-to-device factor of a canvas that is not a printer canvas.
    void SetScale(double newScale);
    double GetScale() const { return scale; }
    // Off while page headers, footers and legends are drawn at their natural size.
    void SetFontScaling(bool on);
    bool FontScaling() const { return fontScaling != 0; }
    // Another target window; the clip regions go, the font is deselected.
    void ChangeTarget(Window* target, bool printerTarget);
    // The page body and the scaled sheet in device units.
    Dimension GetBodySize();
    Dimension GetPageSize();
    // The scale at which the scaled sheet fits the available area.
    void FitScale(Dimension available);
    // Centres the page in the area (the shift).
    void CentrePage(const Rectangle& area);
    void SetShift(Point newShift) { shift = newShift; }
    Point GetShift() const { return shift; }
    // The body in view units, at (0, 0).
    Rectangle GetBodyRect();
    // The sheet in device units, moved by the shift.
    Rectangle GetPageDeviceRect();
    // Output is no longer clipped.
    void ReleaseClip();

    // ---- Derived values ----
    // 1 / the page setup's scale on a printer canvas (the printed zoom), else the scale.
    double EffectiveScale() const;
    CanvasTransform Transform();
    Point ToDevice(Point view) { return Transform().ToDevice(view); }
    Rectangle ToDevice(const Rectangle& view) { return Transform().ToDevice(view); }
    int16_t CurrentFontScalePercent() const;
    int16_t BrushIndex() const { return brushIndex; }
    int16_t PenIndex() const { return penIndex; }
    bool AvoidsCovered() const { return avoidCovered != 0; }
    const CoverageSet* Coverage() const { return coverage.get(); }
    // The device context the target draws on now: a printer page's, or a preview pane's paint
    // context while it paints; 0 when each drawing call gets one of its own.
    win::HDC TargetDC() const;

    // ---- Surface operations ----
    Dimension TextSizeInFont(FontEntry* entry, const char* text, bool underline) override;
    void TextPrint(const String& text, Point where) override;
    void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                         bool transparent) override;

    void ResetCoverage() override;
    void CoverRectangle(const Rectangle& area) override;
    void CoverPolygon(Point* points, int16_t count) override;
    void CoverRectangleExact(const Rectangle& area) override;

    int16_t SurfaceKind() override { return kCanvasSurface; }

    Brush GetBrush(int16_t index) override;
    Pen GetPen(int16_t index) override;
    bool IsPrinter() override { return isPrinter != 0; }
    bool IsMetafile() override { return false; }
    void SetAvoidCovered(bool avoid) override;

    Point MoveTo(Point where) override;
    void LineTo(Point where) override;
    void PaintRectangle(const Rectangle& area, PaintMode mode) override;
    void DrawRectangle(const RectangleObject& object) override;
    void DrawLine(const LineObject& object) override;
    void DrawEllipse(const EllipseObject& object) override;
    void DrawBitmap(const BitmapObject& object) override;
    Result DrawPicture(const Rectangle& area, const String& fileName) override;

    void ChangeBackground(const Brush&) override {}
    void ChangeBrushByIndex(int16_t index) override;
    void ChangePenByIndex(int16_t index) override;
    void SelectFont(FontEntry* entry, bool underline) override;
    void AcquireFont(FontEntry*, bool) override {}
    void ReleaseFont(FontEntry*, bool) override {}

    Point GetPosition() override { return Point(0, 0); }
    bool IsRectVisible(const Rectangle& area) override;

    // ---- Page operations ----
    // Clips output to the rectangle (view units).
    void SetClipRect(const Rectangle& area) override;
    // Graphics output on a printer is clipped in the driver's scaled coordinates, text in
    // device units: every graphic operation asks for the first, text for the second.
    void UseGraphicsClip(bool graphics) override;
    Point GetOrigin() override;
    void FrameRect(const Rectangle& area) override;
    void FrameBody() override;
    void EraseRect(const Rectangle& area) override;

protected:
    // The font scale percent of the pool from the current scale and font scaling.
    void ApplyFontScale();
    // Deselects the target's font (the pool's scaled fonts may go).
    void DeselectFont();
    void FreeClipRegions();
    // Selects a region as the target's clip, or removes the clip for none.
    void SelectRegion(ClipRegion* region);
    // The text colour on the target window and on the device context (0: none).
    void ApplyTextColor(win::HDC dc, Color color);
    // The line from the current point to the device point, as the printer's rules say.
    void DrawPrinterLine(Point to);
    // A clip region of a device rectangle on the target; in the printer driver's scaled
    // coordinates when driverScaled.
    std::unique_ptr<ClipRegion> NewClipRegion(const Rectangle& device, bool driverScaled, bool widen);
    // Selects the canvas's own clip again (the graphics clip when it was in use), as after a
    // temporary one.
    void SelectOwnClip();
    // The body rectangle in device units, widened by one on each side, as a temporary clip.
    std::unique_ptr<ClipRegion> BodyFrameClip();

    double scale = 1.0;
    Point shift;
    uint8_t isPrinter = 0;
    int16_t brushIndex = 0;
    int16_t penIndex = 0;
    std::unique_ptr<ClipRegion> clipRegion;
    std::unique_ptr<ClipRegion> graphicsClipRegion;
    std::unique_ptr<CoverageSet> coverage;
    uint8_t graphicsClipSelected = 0;
    uint8_t avoidCovered = 0;
    uint8_t fontScaling = 1;
    Point currentPoint;
    uint8_t ownsWindow = 0;
};

// Whether a window draws on the pages of the current printer.
bool IsCurrentPrinterWindow(const Window* window);
