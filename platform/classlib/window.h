// Window: the base of every window of the class library. It owns its window of the window
// manager (or, for a control of a dialog, borrows one and routes its messages), hands every
// message to Dispatch, and draws on its canvas in canvas coordinates: origin at the bottom-left
// of the client area, y growing upwards. The conversion to the window manager's top-down
// coordinates happens here and nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/bitmap.h"
#include "platform/classlib/draw_objects.h"
#include "platform/classlib/draw_tools.h"
#include "platform/classlib/event_context.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

class HelpDisplay;

// How PaintRectangle paints: filled with the brush, inverted, or outlined with the pen.
enum PaintMode : int16_t { Fill = 0, Invert = 1, Outline = 2 };

class Window : public EventContext {
public:
    ~Window() override;

    win::HWND Handle() const { return handle_; }
    bool isValid() const { return handle_ != 0; }
    // The class-library window of a window handle, or null.
    static Window* FromHandle(win::HWND handle);
    // Told of every window object as its destruction begins, so that whatever keeps window
    // pointers (the focus stack) can let go of it. One observer; null removes it.
    using DestroyObserver = void (*)(Window* window);
    static void SetDestroyObserver(DestroyObserver observer);

    // ---- Text ----
    Dimension TextSize(const char* text);
    // The text's cell with its bottom-left at the point, in the current font, background kept.
    void TextPrint(const char* text, Point where);
    void ChangeTextColor(Color color) { textColor_ = color; }
    Color GetTextColor() const { return textColor_; }

    // ---- Shapes ----
    void PaintRectangle(const Rectangle& area, PaintMode mode = Fill);
    void Draw(const RectangleObject& object);
    void Draw(const LineObject& object);
    void Draw(const EllipseObject& object);
    void Draw(const BitmapObject& object);
    Point MoveTo(Point where);  // returns the previous position
    void LineTo(Point where);   // up to, not including, the point; the position moves there
    void CanvasErase();         // the whole canvas in the background brush

    // ---- Tools (kept with the window and selected whenever it draws) ----
    void ChangeBrush(const Brush& brush) { brush_ = brush; }
    void ChangePen(const Pen& pen) { pen_ = pen; }
    void ChangeFont(const Font& font) { font_ = font; }
    void ChangeBackground(const Brush& brush);
    // Back to the defaults: the program's own shared objects are then no longer held.
    void ChangeBrush(std::nullptr_t) { brush_ = Brush(); }
    void ChangePen(std::nullptr_t) { pen_ = Pen(); }
    void ChangeFont(std::nullptr_t) { font_ = Font(); }
    void ChangeBackground(std::nullptr_t);
    const Brush& GetBrush() const { return brush_; }
    const Pen& GetPen() const { return pen_; }
    const Font& GetFont() const { return font_; }
    const Brush& GetBackground() const { return background_; }

    // ---- Geometry: canvas and window rectangles, position in the parent's canvas ----
    Rectangle CanvasRect() const;  // (0, 0) and the client area's size
    Rectangle WindowRect() const;  // the whole window in its parent's canvas (the screen's for a top window)
    Point GetPosition() const;     // the window's bottom-left in its parent's canvas
    void ChangePosition(Point where);
    Dimension GetSize() const;  // the whole window
    void ChangeSize(Dimension size);

    // ---- State ----
    void Show(int16_t showCommand = win::SW_SHOW);
    void Hide() { Show(win::SW_HIDE); }
    bool isVisible() const;
    void Enable();
    void Disable();
    bool isEnabled() const;
    void SetFocus();
    bool hasFocus() const;
    void SetText(const char* text);
    std::string GetText() const;
    void SetStyle(win::DWORD style, bool on);
    win::DWORD GetStyle() const;

    // ---- Painting and input ----
    void RePaint();
    void RePaintRect(const Rectangle& area);
    void Update();
    // Moves the pixels of the area by dx to the right and dy upwards; what is uncovered is
    // marked for painting.
    void Scroll(const Rectangle& area, int16_t dx, int16_t dy);
    void MouseTrap(bool trap);  // capture the mouse, or let it go
    void ChangePointer(const Pointer& pointer);
    const Pointer& GetPointer() const { return pointer_; }
    // Messages to this window: sent (handled now) or posted (after what is queued).
    long SendEvent(uint16_t message, win::WPARAM wParam = 0, win::LPARAM lParam = 0);
    bool PostEvent(uint16_t message, win::WPARAM wParam = 0, win::LPARAM lParam = 0);
    // Asks the window to close, as its close box does (QueryClose decides), after what is queued.
    void Close() { PostEvent(win::WM_CLOSE); }
    // A timer of the window: Timer events with the id every milliseconds until stopped.
    bool StartTimer(uint16_t id, uint16_t milliseconds);
    void StopTimer(uint16_t id);
    // F1 becomes HelpRequest while help is enabled.
    void EnableHelp(bool enable, HelpDisplay* display = nullptr);
    bool isHelpEnabled() const override { return helpEnabled_; }
    HelpDisplay* GetHelpDisplay() const { return helpDisplay_; }

    // The device context the window draws on at this moment (its paint context inside a paint,
    // or the caller's device of DrawOnDevice), 0 when each drawing call gets one of its own.
    win::HDC CurrentDC() const { return paintDC_ ? paintDC_ : deviceDC_; }

    // ---- Coordinates ----
    int16_t CanvasHeight() const;
    win::POINT ToWindowPoint(Point where) const;
    Point ToCanvasPoint(win::POINT where) const;
    win::RECT ToWindowRect(const Rectangle& area) const;
    Rectangle ToCanvasRect(const win::RECT& rect) const;

    // The window class of the class library's own windows ("ClassLibWindow").
    static const char* const kClassName;
    // The window procedure of the class library's windows.
    static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

protected:
    Window() = default;

    // Creates the window of the class library's own class ("ClassLibWindow") or of another
    // registered class; the window's messages reach Dispatch from the first one on.
    bool CreateOwnWindow(const char* className, const char* title, win::DWORD style, win::DWORD exStyle, int16_t x,
                         int16_t y, int16_t width, int16_t height, win::HWND parent, win::HMENU menuOrId);
    // Takes an existing window (a dialog's control): its messages now pass through Dispatch
    // before its own procedure, which remains the default processing. It is not destroyed with
    // this object.
    bool AttachWindow(win::HWND window);
    void DetachWindow();

    long DefaultProc(const Event& event) override;
    long PaintEvent(const Event& event) override;
    // Called after the window manager destroyed the window (the handle is already 0).
    virtual void WindowDestroyed() {}
    // The procedure the default processing calls (a dialog's own, say).
    void SetDefaultProcedure(win::WNDPROC procedure) { defaultProc_ = procedure; }
    // Draws on a device context of the caller's (a printer page, a memory bitmap) instead of
    // a window's: the canvas has the given size with its origin at the context's bottom-left.
    // The context stays the caller's; 0 goes back to drawing on the window.
    void DrawOnDevice(win::HDC dc, Dimension canvasSize);

private:
    friend class CanvasDC;
    void Bind(win::HWND window);
    void Unbind();

    win::HWND handle_ = 0;
    bool owned_ = false;
    win::WNDPROC defaultProc_ = nullptr;
    win::HDC paintDC_ = 0;
    win::HDC deviceDC_ = 0;
    Dimension deviceSize_;
    Brush brush_;
    Pen pen_;
    Font font_;
    Brush background_;
    bool ownBackground_ = false;
    Color textColor_ = Color::Black();
    Point position_;  // the pen position, canvas coordinates
    Pointer pointer_;
    bool pointerSet_ = false;
    bool helpEnabled_ = false;
    HelpDisplay* helpDisplay_ = nullptr;
};
