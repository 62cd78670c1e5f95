// MetafileCanvas: records one page of a view into a metafile and, when it is finished (at the
// latest when it is destroyed), puts the metafile on the clipboard as a picture. The view draws
// its page exactly as for printing; the drawing goes into the metafile as GDI records with
// y growing downwards: a canvas point (x, y) is recorded as (x, H - y), H the body height.
// Text is measured on a context of its own that takes the same fonts as the metafile.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "draw/canvas.h"
#include "draw/geometry.h"
#include "platform/kernel/win_types.h"

class MetafileCanvas : public Canvas {
public:
    MetafileCanvas();
    ~MetafileCanvas() override;

    // Closes the metafile and copies it to the clipboard (owner the main frame); the failure
    // is reported with its message. Answers 0 or the message's id; later calls answer the
    // first result and do nothing.
    Result Finish();
    bool IsFinished() const { return finished_; }
    win::HDC MetafileDC() const { return metafileDC; }
    // The body size the metafile is recorded at.
    Dimension BodySize() const { return body_; }

    // ---- Surface operations ----
    void TextPrint(const String& text, Point where) override;
    void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                         bool transparent) override;

    void ResetCoverage() override {}
    void SetAvoidCovered(bool) override {}
    void FrameArea() override {}
    void ChangeBackground(const Brush&) override {}
    void AcquireFont(FontEntry*, bool) override {}
    void ReleaseFont(FontEntry*, bool) override {}

    int16_t SurfaceKind() override { return kMetafileSurface; }
    Brush GetBrush(int16_t index) override;
    Pen GetPen(int16_t index) override;
    bool IsMetafile() override { return true; }

    Point MoveTo(Point where) override;
    void LineTo(Point where) override;
    void PaintRectangle(const Rectangle& area, PaintMode mode) override;
    void DrawRectangle(const RectangleObject& object) override;
    void DrawLine(const LineObject& object) override;
    void DrawEllipse(const EllipseObject& object) override;
    void DrawBitmap(const BitmapObject& object) override;
    Result DrawPicture(const Rectangle& area, const String& fileName) override;

    void ChangeBrush(const Brush& brush) override;
    void ChangePen(const Pen& pen) override;
    void ChangeBrushByIndex(int16_t index) override;
    void ChangePenByIndex(int16_t index) override;
    void SelectFont(FontEntry* entry, bool underline) override;

    bool IsRectVisible(const Rectangle&) override { return true; }

    void SetClipRect(const Rectangle&) override {}
    void UseGraphicsClip(bool) override {}
    Point GetOrigin() override { return Point(0, 0); }
    void FrameRect(const Rectangle& area) override;
    void FrameBody() override;
    void EraseRect(const Rectangle& area) override;

private:
    // A canvas y in the metafile's downward sense.
    int16_t FlipY(int16_t y) const;
    // The body in the y-up bounds the clipping routines take.
    RectD BodyBounds() const;
    // The part of a device rectangle on the body; all zeros when it is wholly off the body.
    win::RECT ClipToBody(const Rectangle& device) const;
    // A clipped rectangle as a rectangle at its lower-left corner.
    static Rectangle ClippedArea(const win::RECT& clipped);
    // The line from one device point to another, clipped to the body; nothing outside it.
    void RecordSegment(Point from, Point to);
    // A GDI Rectangle of a device rectangle, flipped.
    void RecordRectangle(const Rectangle& device);
    // A filled rectangle drawn without a pen.
    void RecordFill(const Rectangle& device);
    void SelectTablePen(int16_t index);
    void SelectTableBrush(int16_t index);
    void SelectStock(int16_t stockObject);
    // The text colour of the current pen on the metafile and the pane; answers the pen used.
    int16_t SetTextColorFromPen();
    void ResetTextColor(int16_t pen);

    win::HDC metafileDC = 0;
    Point metaPoint;
    Dimension body_;
    bool finished_ = false;
    uint16_t result_ = 0;
};
