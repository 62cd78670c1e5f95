// The window bases beside the dialogs: ChildPane, the base of every view pane and drawing child
// window (hook and change node); BroadcastWindow, the base of the main frame, whose node is the
// root of the change tree and whose hook reacts to system-wide messages; BarePane, a borderless
// child with the hook only, and its pop-up form. Also the paint-enabled switch and the check of
// the system's free resources.
#pragma once

#include <cstdint>
#include <memory>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/result.h"
#include "core/string.h"
#include "draw/draw_surface.h"
#include "draw/window_helpers.h"
#include "core/window_hook.h"
#include "platform/classlib/app_window.h"

// Two compactings closer together than this discard the undo history.
inline constexpr uint32_t kCompactingWindowMs = 180000;

// Makes the drawing surface of a new pane in place of CreatePaneSurface
// (draw/pane_surface_factory.h), while one is installed. owner is the surface of the pane or
// page that holds the new pane, null for a plain pane.
using PaneSurfaceFactory = std::unique_ptr<DrawSurface> (*)(::Window* pane, DrawSurface* owner);
void SetPaneSurfaceFactory(PaneSurfaceFactory factory);
PaneSurfaceFactory GetPaneSurfaceFactory();

// A pane does all of its drawing through its surface: the operations below carry the surface's
// names and go to it unchanged, so that the same drawing serves the screen and a page. Every
// pane has its surface from construction to destruction.
class ChildPane : public ChildAppWindow, public WindowHook, public ChangeNode, public WindowHelpers {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    // Window's own forms stay reachable beside the surface's (resetting a tool to none, the
    // window's current tools).
    using ChildAppWindow::ChangeBackground;
    using ChildAppWindow::ChangeBrush;
    using ChildAppWindow::ChangeFont;
    using ChildAppWindow::ChangePen;
    using ChildAppWindow::GetBrush;
    using ChildAppWindow::GetPen;
    // ownerSurface: the surface of the pane or page this pane is drawn inside; null on the screen.
    ChildPane(::Window* parent, ChangeNode* parentNode = nullptr, uint16_t id = 1, DrawSurface* ownerSurface = nullptr);
    ~ChildPane() override;

    // The pane's surface; never null.
    DrawSurface* Surface() const { return surface_.get(); }

    // ---- Window and canvas ----
    void Show(int16_t showState = win::SW_SHOW);
    void CanvasErase();
    Rectangle CanvasRect() const;
    Rectangle WindowRect() const;

    // ---- Text ----
    Dimension TextSizeInFont(FontEntry* entry, const char* text, bool underline = false);
    Dimension TextSizeInFont(FontEntry* entry, const String& text, bool underline = false);
    Dimension TextSize(const char* text);
    Dimension TextSize(const String& text);
    void TextPrint(const String& text, Point where);
    void TextPrint(const char* text, Point where);
    void TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                         bool transparent);
    void TextPrintInRect(const String& text, const Rectangle& area, int16_t horizontal, int16_t vertical,
                         bool transparent);

    // ---- Clipping and covered areas ----
    void ApplyClip();
    void ResetCoverage();
    void CoverRectangle(const Rectangle& area);
    void CoverPolygon(Point* points, int16_t count);
    void CoverRectangleExact(const Rectangle& area);

    // ---- Shared drawing objects ----
    Brush GetBrush(int16_t index) const;
    Pen GetPen(int16_t index) const;
    Brush GetCurrentBrush() const;
    Font GetCurrentFont() const;
    Pen GetCurrentPen() const;
    Brush GetBackground() const;

    // ---- Target ----
    Point GetPixelsPerInch() const;
    bool IsPrinter() const;
    bool IsMetafile() const;
    void SetAvoidCovered(bool avoid);

    // ---- Lines and shapes ----
    Point MoveTo(Point where);
    void LineTo(Point where);
    void PaintRectangle(const Rectangle& area, PaintMode mode = Fill);
    void DrawRectangle(const RectangleObject& object);
    void DrawLine(const LineObject& object);
    void DrawEllipse(const EllipseObject& object);
    void DrawBitmap(const BitmapObject& object);
    Result DrawPicture(const Rectangle& area, const String& fileName);
    void FrameArea();

    // ---- Attributes ----
    void ChangeBackground(const Brush& brush);
    void ChangeBrush(const Brush& brush);
    void ChangeBrushByIndex(int16_t index);
    void ChangePen(const Pen& pen);
    void ChangePenByIndex(int16_t index);
    void SelectFont(FontEntry* entry, bool underline = false);
    void AcquireFont(FontEntry* entry, bool underline = false);
    void ReleaseFont(FontEntry* entry, bool underline = false);
    // A class-library font set on the surface's window directly.
    void ChangeFont(const Font& font);

    // ---- Position and size ----
    Point GetPosition() const;
    void ChangePosition(Point where);
    Dimension GetSize() const;
    void ChangeSize(Dimension size);
    void MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint);
    void MoveChildToRect(const Rectangle& area, bool repaint);
    bool IsRectVisible(const Rectangle& area) const;

    long Dispatch(const Event& event) override;
    void Setup(win::HWND window) override;
    long HookMessage(const Event& event) override;
    long FocusChange(const FocusChangeEvt& event) override;

    bool RepaintPending() const { return repaintPending_ != 0; }
    void SetRepaintPending(bool pending) { repaintPending_ = pending ? 1 : 0; }

private:
    uint8_t repaintPending_ = 0;
    std::unique_ptr<DrawSurface> surface_;
};

class BroadcastWindow : public TopAppWindow, public WindowHook, public ChangeNode, public WindowHelpers {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    explicit BroadcastWindow(const char* caption = "");
    ~BroadcastWindow() override;

    long Dispatch(const Event& event) override;
    void Setup(win::HWND window) override;
    long HookMessage(const Event& event) override;
    // The smallest size the window may be dragged to; false: no minimum.
    virtual bool GetMinTrackSize(win::POINT& size);

protected:
    // Sets the printer up again after a printer or WIN.INI change (core/printer_reset.h): a new
    // printer device and printer object for the same printer, or the error and a beep. False
    // when a print job runs on the current printer: the change is then ignored.
    virtual bool ResetPrinter();
    // What a frame reports when the printer cannot be set up again: the error and a beep.
    void ReportPrinterDriverProblem();

private:
    long PrinterChanged();
    void Compacting(const Event& event);

    bool compactedBefore_ = false;  // no compacting seen yet: "last" is never
    uint32_t lastCompacting_ = 0;
};

class BarePane : public ChildAppWindow, public WindowHook {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    explicit BarePane(::Window* parent, uint16_t id = 1);
    ~BarePane() override;

    long Dispatch(const Event& event) override { return HookedDispatch(*this, *this, event); }
    void Setup(win::HWND window) override { SetHookWindow(window); }
    long HookMessage(const Event& event) override;
};

class BarePopup : public BarePane {
public:
    explicit BarePopup(::Window* parent, uint16_t id = 1);
};

bool SetPaintEnabled(bool enabled);
bool IsPaintEnabled();
// Warns once the free system resources fall below 5 % and lower than at the last reading.
void CheckSystemResources();
// Back to "no reading yet" (a new run).
void ResetSystemResourceReading();
