// ButtonWindow: a push button the program draws itself, a bevelled child window that tracks the
// mouse, may latch down as a toggle, beeps when clicked while disabled and reports a click to
// its parent as message 0x410, as a dialog push button would. PictureButton puts a bitmap on
// its face, the variant that suits the screen's height.
#pragma once

#include <cstdint>
#include <memory>

#include "core/window_hook.h"
#include "draw/draw_surface.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/dialog_window.h"

class ButtonWindow : public ChildAppWindow, public WindowHook {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    static constexpr int16_t kDefaultBorder = 2;

    // -1 as border width: the default of 2.
    ButtonWindow(Window* parent, uint16_t id, Point position, Dimension size, bool toggle, int16_t border = -1);
    // The default size, 32 pixels inside the bevel.
    ButtonWindow(Window* parent, uint16_t id, Point position, bool toggle, int16_t border = -1);
    // In the place and size of the dialog's control with that id.
    ButtonWindow(DialogWindow* dialog, uint16_t controlId, bool toggle, int16_t border = -1);
    ~ButtonWindow() override;

    long Dispatch(const Event& event) override { return HookedDispatch(*this, *this, event); }
    virtual void DrawFace(bool enabled, bool pressed) = 0;
    void Setup(win::HWND window) override { SetHookWindow(window); }
    long HookMessage(const Event& event) override;
    virtual void OnClick(uint16_t controlId, int32_t userData);

    long MouseButtonDn(const MouseEvt& event) override;
    // A quick second click is a press like the first.
    long MouseButtonDblClk(const MouseEvt& event) override { return MouseButtonDn(event); }
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long Expose(const ExposeEvt& event) override;

    void Enable();
    void Disable();
    bool IsButtonEnabled() const { return enabled_ != 0; }
    void SetState(bool down);
    bool GetState() const { return down_ != 0; }
    bool IsDrawnPressed() const { return drawnPressed_ != 0; }
    bool IsTracking() const { return tracking_ != 0; }
    int16_t GetBorderWidth() const { return border_; }
    void SetBorderWidth(int16_t width);
    Dimension GetInnerSize() const;
    void SetInnerSize(Dimension inner);
    void SetSize(Dimension size);
    Point GetFaceOrigin(bool pressed) const;
    void SetUserData(int32_t data) { userData_ = data; }
    uint16_t ControlId() const { return controlId_; }

    // The pen and brush indexes of the shared tables the button draws with.
    static constexpr int16_t kFramePen = 1;
    static constexpr int16_t kLightEdgePen = 9;
    static constexpr int16_t kShadowEdgePen = 11;
    static constexpr int16_t kFrameBrush = 2;
    static constexpr int16_t kLatchedFrameBrush = 5;
    static constexpr int16_t kFaceBrush = 9;

private:
    void Init(int16_t border, bool toggle);
    int16_t BevelExtra() const { return int16_t(2 * border_ + 2); }
    // The table's pen or brush of the index selected into the window.
    void UsePen(int16_t index);
    void UseBrush(int16_t index);

    // Reaches the shared tables; null while no drawing layer is installed.
    std::unique_ptr<DrawSurface> surface_;

    int16_t enabled_ = 1;
    int16_t down_ = 0;
    int16_t toggle_ = 0;
    int16_t drawnPressed_ = 0;
    Dimension size_;
    win::HWND parentWindow_ = 0;
    uint16_t controlId_ = 0;
    int32_t userData_ = 0;
    int16_t inside_ = 0;
    int16_t tracking_ = 0;
    int16_t border_ = kDefaultBorder;
    int16_t latchedLook_ = 0;
};

class PictureButton : public ButtonWindow {
public:
    PictureButton(Window* parent, uint16_t id, Point position, Dimension size, uint16_t bitmapBase, bool centre,
                  bool toggle, int16_t border = -1);
    // Sized to fit its picture (32 x 32 inside when none loads).
    PictureButton(Window* parent, uint16_t id, Point position, uint16_t bitmapBase, bool toggle, int16_t border = -1);
    PictureButton(DialogWindow* dialog, uint16_t controlId, uint16_t bitmapBase, bool centre, bool toggle,
                  int16_t border = -1);

    void DrawFace(bool enabled, bool pressed) override;
    // The resource id of the bitmap loaded, 0 when none.
    uint16_t LoadedBitmapId() const { return loadedId_; }

private:
    void LoadImages(uint16_t base, bool centre);

    std::unique_ptr<Bitmap> bitmap_;
    std::unique_ptr<BitmapObject> released_;
    std::unique_ptr<BitmapObject> pressed_;
    uint16_t loadedId_ = 0;
};
