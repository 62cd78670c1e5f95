// FocusStack: which window, and which control in it, had the keyboard focus most recently, so
// that the focus can go back there when a modal dialog or a message box closes. One instance
// for the run, made by the main frame; the static operations act on it and do nothing while
// there is none.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kernel/win_types.h"

class Window;
class Control;

class FocusStack {
public:
    static constexpr int16_t kCapacity = 40;

    FocusStack();
    ~FocusStack();
    FocusStack(const FocusStack&) = delete;
    FocusStack& operator=(const FocusStack&) = delete;

    static FocusStack* Current();

    // Ignored when the stack is full or there is no stack.
    static void Push(Window* window, Control* control = nullptr);
    static void PushRestorable(Window* window, Control* control = nullptr);
    // Every entry of the window (only those of the control when one is given).
    static bool Remove(Window* window, Control* control = nullptr);
    static void MoveToTop(Window* window, Control* control = nullptr);
    static bool Contains(Window* window, Control* control = nullptr);
    static void RestoreFocus();
    // The handle of the top entry's control or window when that entry is restorable, else 0.
    static win::HWND TopRestorableHandle();
    static int16_t Count();

private:
    struct Entry {
        Window* window = nullptr;
        Control* control = nullptr;
        uint8_t restorable = 0;
    };
    // Drops every entry that names the window, as window or as control; the class library
    // calls it as any window object's destruction begins.
    static void Forget(Window* window);
    void Add(Window* window, Control* control, uint8_t restorable);
    int16_t Find(Window* window, Control* control) const;

    int16_t count_ = 0;
    std::array<Entry, kCapacity> entries_{};
};

win::HWND GetFocusWindow();
void SetFocusWindow(win::HWND window);
// WM_ACTIVATE with WA_ACTIVE or WA_INACTIVE.
void SendActivate(Window* window);
void SendDeactivate(Window* window);
