// AppWindow and its two forms: TopAppWindow, an overlapped frame with caption, sizing border
// and an optional menu; ChildAppWindow, a child window of another window. Both are windows of
// the class library's own class, created hidden; Show() shows them.
#pragma once

#include <cstdint>

#include "platform/classlib/window.h"

class Menu;

class AppWindow : public Window {
public:
    // The border (WS_BORDER for a child, the sizing frame for a top window) and the window's
    // own scroll bars, switched on or off.
    void EnableBorder(bool enable);
    void EnableHScroll(bool enable);
    void EnableVScroll(bool enable);
    // Scroll bars of the window: range and thumb position.
    void SetScrollRange(bool vertical, int16_t minimum, int16_t maximum);
    void SetScrollPosition(bool vertical, int16_t position);
    int16_t GetScrollPosition(bool vertical) const;
    void SetCaption(const char* caption) { SetText(caption); }

protected:
    AppWindow() = default;
};

class TopAppWindow : public AppWindow {
public:
    // A frame with the caption, at the window manager's default place and size (or the given
    // size), with the menu as its menu bar when one is given. The first top window made becomes
    // the application's main window: destroying it ends App::Exec.
    explicit TopAppWindow(const char* caption, Menu* menu = nullptr, Dimension size = Dimension());
    void ChangeMenu(Menu* menu);
    Menu* GetMenu() const { return menu_; }

protected:
    void WindowDestroyed() override;

private:
    Menu* menu_ = nullptr;
};

class ChildAppWindow : public AppWindow {
public:
    // A child of parent with a border, clipping its siblings, with the given control id.
    ChildAppWindow(Window* parent, AppWindow* application = nullptr, uint16_t id = 1);
    AppWindow* Application() const { return application_; }

private:
    AppWindow* application_;
};
