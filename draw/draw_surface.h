// DrawSurface: what every pane draws through. A pane never draws on its window directly; it is
// given a surface (the screen, a printed or preview page, a metafile picture, or an offset
// into the surface of the pane that holds it) and the same drawing code serves them all.
//
// Coordinates are canvas coordinates of the pane: origin at the bottom-left of its drawable
// area, y growing upwards. The operations are listed in the order of the surface's table; the
// last six are the page operations that page surfaces define (other surfaces ignore them).
// This is the interface only; WindowSurface is the common base that implements it on a window.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "core/string.h"
#include "platform/classlib/draw_objects.h"
#include "platform/classlib/draw_tools.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/window.h"

class FontEntry;

// What SurfaceKind answers.
enum SurfaceKindCode : int16_t {
    kScreenSurface = 0,    // ScreenSurface
    kOffsetSurface = 1,    // OffsetSurface: a child pane drawn inside another surface
    kCanvasSurface = 2,    // Canvas: a printed or preview page
    kMetafileSurface = 3,  // MetafileCanvas: a metafile picture
};

// Alignments of TextPrintInRect and DrawTextInRect.
enum TextHorizontal : int16_t { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };
enum TextVertical : int16_t { kAlignTop = 0, kAlignBottom = 1, kAlignMiddle = 2 };

class DrawSurface {
public:
    DrawSurface() = default;
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    // The window drawn on (a page surface's target window); null when there is none.
    virtual Window* GetWindow() = 0;

    // ---- Text (WindowSurface draws it on GetWindow) ----
    // Selects the entry's font (SelectFont) and measures the text in it; the font stays
    // selected. A null entry measures in the current font.
    virtual Dimension TextSizeInFont(FontEntry* entry, const char* text, bool underline) = 0;
    // In the window's current font.
    virtual Dimension TextSize(const char* text) = 0;
    virtual void TextPrint(const String& text, Point where) = 0;
    // The text clipped to the rectangle of origin (left, bottom) and size, aligned as asked
    // (TextHorizontal, TextVertical); an opaque text fills the rectangle with the background.
    virtual void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                                 bool transparent) = 0;

    // Releases the surface only; the window is never touched.
    virtual ~DrawSurface() = default;

    // ---- Window and canvas ----
    virtual void Show(int16_t showState) = 0;
    virtual void CanvasErase() = 0;
    virtual Rectangle CanvasRect() = 0;
    virtual Rectangle WindowRect() = 0;

    // ---- Clipping and covered areas (lines on a page go around covered areas) ----
    virtual void ApplyClip() = 0;
    virtual void ResetCoverage() = 0;
    virtual void CoverRectangle(const Rectangle& area) = 0;
    // May change the caller's points (an offset surface shifts them in place).
    virtual void CoverPolygon(Point* points, int16_t count) = 0;
    virtual void CoverRectangleExact(const Rectangle& area) = 0;

    virtual int16_t SurfaceKind() = 0;

    // ---- Shared drawing objects: the brush and pen tables by index ----
    // The table's object of that index for this surface's device; the hollow brush or the
    // null pen when the table has none (index 0 draws nothing).
    virtual Brush GetBrush(int16_t index) = 0;
    virtual Pen GetPen(int16_t index) = 0;
    virtual Brush GetBackground() = 0;
    virtual Brush GetCurrentBrush() = 0;
    virtual Font GetCurrentFont() = 0;
    virtual Pen GetCurrentPen() = 0;

    // ---- Target ----
    virtual Point GetPixelsPerInch() = 0;
    virtual bool IsPrinter() = 0;
    virtual bool IsMetafile() = 0;
    virtual void SetAvoidCovered(bool avoid) = 0;

    // ---- Lines and shapes ----
    // Answers the previous position.
    virtual Point MoveTo(Point where) = 0;
    virtual void LineTo(Point where) = 0;
    virtual void PaintRectangle(const Rectangle& area, PaintMode mode) = 0;
    // The objects are the caller's and are left as they are; a surface that moves or scales
    // them draws a copy.
    virtual void DrawRectangle(const RectangleObject& object) = 0;
    virtual void DrawLine(const LineObject& object) = 0;
    virtual void DrawEllipse(const EllipseObject& object) = 0;
    virtual void DrawBitmap(const BitmapObject& object) = 0;
    // A ".BMP" or placeable ".WMF" file scaled into the rectangle. Answers 0 when it drew, else
    // the string id of the message that says why not (draw/picture_file.h).
    virtual Result DrawPicture(const Rectangle& area, const String& fileName) = 0;

    // ---- Page frame ----
    virtual void FrameArea() = 0;

    // ---- Attributes ----
    virtual void ChangeBackground(const Brush& brush) = 0;
    virtual void ChangeBrush(const Brush& brush) = 0;
    virtual void ChangeBrushByIndex(int16_t index) = 0;
    virtual void ChangePen(const Pen& pen) = 0;
    virtual void ChangePenByIndex(int16_t index) = 0;
    // The entry's font of this surface's device, made on first use. Null entries are ignored.
    virtual void SelectFont(FontEntry* entry, bool underline) = 0;
    // One more use of the entry's font (made when missing), selected and measured.
    virtual void AcquireFont(FontEntry* entry, bool underline) = 0;
    virtual void ReleaseFont(FontEntry* entry, bool underline) = 0;

    // ---- Position and size ----
    virtual Point GetPosition() = 0;
    virtual void ChangePosition(Point where) = 0;
    virtual Dimension GetSize() = 0;
    virtual void ChangeSize(Dimension size) = 0;
    // The size of "M" in the entry's screen font as measured when it was last acquired; the
    // same on every surface. (0, 0) for a null entry.
    virtual Dimension GetFontCharSize(const FontEntry* entry) = 0;
    // Moves the window inside its parent; (x, y) is its bottom-left in the parent's canvas.
    virtual void MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint) = 0;
    virtual void MoveChildToRect(const Rectangle& area, bool repaint) = 0;
    virtual bool IsRectVisible(const Rectangle& area) = 0;

    // ---- Page operations (page surfaces; the others do nothing) ----
    virtual void SetClipRect(const Rectangle& area) = 0;
    virtual void UseGraphicsClip(bool graphics) = 0;
    virtual Point GetOrigin() = 0;
    virtual void FrameRect(const Rectangle& area) = 0;
    virtual void FrameBody() = 0;
    virtual void EraseRect(const Rectangle& area) = 0;
};
