// OffsetSurface: the surface of a child pane that is drawn onto a page (a printed page or a
// metafile picture) inside its parent pane. The pane keeps its real window, so that it is
// moved and sized as on the screen, but everything it draws goes to the outermost page
// surface, shifted by the pane's origin on the page. Nested panes share that outermost surface
// with their offsets added up.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "draw/window_surface.h"

class OffsetSurface : public WindowSurface {
public:
    // outer: the page surface that receives all drawing; window: the child pane's own window;
    // owner: the surface of the pane that holds this one. Neither surface is owned; both must
    // outlive this one.
    OffsetSurface(DrawSurface* outer, Window* window, DrawSurface* owner);

    DrawSurface* Outer() const { return outer; }
    DrawSurface* Owner() const { return owner; }

    Window* GetWindow() override;
    Dimension TextSizeInFont(FontEntry* entry, const char* text, bool underline) override;
    void TextPrint(const String& text, Point where) override;
    void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                         bool transparent) override;

    void Show(int16_t) override {}
    void CanvasErase() override;
    Rectangle CanvasRect() override { return rect; }
    Rectangle WindowRect() override { return rect; }

    void ApplyClip() override;
    void ResetCoverage() override;
    void CoverRectangle(const Rectangle& area) override;
    void CoverPolygon(Point* points, int16_t count) override;
    void CoverRectangleExact(const Rectangle& area) override;

    int16_t SurfaceKind() override { return kOffsetSurface; }

    Brush GetBrush(int16_t index) override;
    Pen GetPen(int16_t index) override;
    Brush GetBackground() override;
    Brush GetCurrentBrush() override;
    Font GetCurrentFont() override;
    Pen GetCurrentPen() override;

    // The printer's dots per inch of the page setup.
    Point GetPixelsPerInch() override;
    bool IsPrinter() override;
    bool IsMetafile() override;
    void SetAvoidCovered(bool avoid) override;

    Point MoveTo(Point where) override;
    void LineTo(Point where) override;
    void PaintRectangle(const Rectangle& area, PaintMode mode) override;
    void DrawRectangle(const RectangleObject& object) override;
    void DrawLine(const LineObject& object) override;
    void DrawEllipse(const EllipseObject& object) override;
    void DrawBitmap(const BitmapObject& object) override;
    Result DrawPicture(const Rectangle& area, const String& fileName) override;

    // Outlines the pane's area on the page.
    void FrameArea() override;

    void ChangeBackground(const Brush&) override {}
    void ChangeBrush(const Brush& brush) override;
    void ChangeBrushByIndex(int16_t index) override;
    void ChangePen(const Pen& pen) override;
    void ChangePenByIndex(int16_t index) override;
    void SelectFont(FontEntry* entry, bool underline) override;
    void AcquireFont(FontEntry*, bool) override {}
    void ReleaseFont(FontEntry*, bool) override {}

    // The pane's origin on the page.
    Point GetPosition() override { return offset; }
    void ChangePosition(Point where) override;
    Dimension GetSize() override;
    void ChangeSize(Dimension size) override;
    void MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint) override;
    void MoveChildToRect(const Rectangle& area, bool repaint) override;
    bool IsRectVisible(const Rectangle& area) override;

    // The page operations go to the outer surface, shifted.
    void SetClipRect(const Rectangle& area) override;
    void UseGraphicsClip(bool graphics) override;
    Point GetOrigin() override;
    void FrameRect(const Rectangle& area) override;
    void FrameBody() override;
    void EraseRect(const Rectangle& area) override;

private:
    Point Shifted(Point point) const;
    Rectangle Shifted(const Rectangle& area) const;
    // The owner's origin plus a position inside it.
    Point InOwner(Point position) const;

    DrawSurface* owner;
    DrawSurface* outer;
    Rectangle rect;  // the pane's own drawable area: (0, 0) and its size once sized
    Point offset;    // the pane's origin on the page
};
