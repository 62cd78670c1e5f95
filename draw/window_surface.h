// WindowSurface: a surface that draws on a class-library window. Every operation goes to that
// window as it stands; brushes and pens come from the shared tables' screen objects and fonts
// from the font pool's screen fonts. It is the common base of every surface. The window is borrowed: the surface never deletes it.
// SurfaceKind is left to the surfaces built on it.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "draw/draw_surface.h"

class WindowSurface : public DrawSurface {
public:
    explicit WindowSurface(Window* window) : window(window) {}

    Window* GetWindow() override { return window; }

    // The text operations draw on GetWindow(), whichever window a derived surface answers.
    Dimension TextSizeInFont(FontEntry* entry, const char* text, bool underline) override;
    Dimension TextSize(const char* text) override;
    void TextPrint(const String& text, Point where) override;
    void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                         bool transparent) override;

    void Show(int16_t showState) override;
    void CanvasErase() override;
    Rectangle CanvasRect() override;
    Rectangle WindowRect() override;

    void ApplyClip() override {}
    void ResetCoverage() override {}
    void CoverRectangle(const Rectangle&) override {}
    void CoverPolygon(Point*, int16_t) override {}
    void CoverRectangleExact(const Rectangle&) override {}

    Brush GetBrush(int16_t index) override;
    Pen GetPen(int16_t index) override;
    Brush GetBackground() override;
    Brush GetCurrentBrush() override;
    Font GetCurrentFont() override;
    Pen GetCurrentPen() override;

    Point GetPixelsPerInch() override;
    bool IsPrinter() override { return false; }
    bool IsMetafile() override { return false; }
    void SetAvoidCovered(bool) override {}

    Point MoveTo(Point where) override;
    void LineTo(Point where) override;
    void PaintRectangle(const Rectangle& area, PaintMode mode) override;
    void DrawRectangle(const RectangleObject& object) override;
    void DrawLine(const LineObject& object) override;
    void DrawEllipse(const EllipseObject& object) override;
    void DrawBitmap(const BitmapObject& object) override;
    Result DrawPicture(const Rectangle& area, const String& fileName) override;

    void FrameArea() override {}

    void ChangeBackground(const Brush& brush) override;
    void ChangeBrush(const Brush& brush) override;
    void ChangeBrushByIndex(int16_t index) override;
    void ChangePen(const Pen& pen) override;
    void ChangePenByIndex(int16_t index) override;
    void SelectFont(FontEntry* entry, bool underline) override;
    void AcquireFont(FontEntry* entry, bool underline) override;
    void ReleaseFont(FontEntry* entry, bool underline) override;

    Point GetPosition() override;
    void ChangePosition(Point where) override;
    Dimension GetSize() override;
    void ChangeSize(Dimension size) override;
    Dimension GetFontCharSize(const FontEntry* entry) override;
    void MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint) override;
    void MoveChildToRect(const Rectangle& area, bool repaint) override;
    bool IsRectVisible(const Rectangle&) override { return true; }

    void SetClipRect(const Rectangle&) override {}
    void UseGraphicsClip(bool) override {}
    Point GetOrigin() override { return Point(); }
    void FrameRect(const Rectangle&) override {}
    void FrameBody() override {}
    void EraseRect(const Rectangle&) override {}

protected:
    Window* window;  // borrowed; for a print canvas the window that draws on the printer
};
