// The window bases beside the dialogs: ChildPane, the base of every view pane and drawing child
// window (hook and change node); BroadcastWindow, the base of the main frame, whose node is the
// root of the change tree and whose hook reacts to system-wide messages; BarePane, a borderless
// child with the hook only, and its pop-up form. Also the paint-enabled switch and the check of
// the system's free resources.
#pragma once

#include <cstdint>

#include "core/change_node.h"
#include "core/window_hook.h"
#include "platform/classlib/app_window.h"

// Change codes broadcast after the printer was set up again.
inline constexpr int16_t kChangePrinterSetup = 45;
inline constexpr int16_t kChangePrinterMetrics = 84;
// Sent after a long output run once painting is back on.
inline constexpr int16_t kChangePaintEnabled = 100;
// Two compactings closer together than this discard the undo history.
inline constexpr uint32_t kCompactingWindowMs = 180000;

class ChildPane : public ChildAppWindow, public WindowHook, public ChangeNode {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    ChildPane(::Window* parent, ChangeNode* parentNode = nullptr, uint16_t id = 1);
    ~ChildPane() override;

    long Dispatch(const Event& event) override;
    void Setup(win::HWND window) override;
    long HookMessage(const Event& event) override;
    long FocusChange(const FocusChangeEvt& event) override;

    bool RepaintPending() const { return repaintPending_ != 0; }
    void SetRepaintPending(bool pending) { repaintPending_ = pending ? 1 : 0; }

private:
    uint8_t repaintPending_ = 0;
};

class BroadcastWindow : public TopAppWindow, public WindowHook, public ChangeNode {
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
    // Sets the printer up again after a printer or WIN.INI change. False when a print job runs
    // on the current printer: the change is then ignored. A frame without printing has nothing
    // to do.
    virtual bool ResetPrinter() { return true; }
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
