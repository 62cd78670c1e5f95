/*
 * Builds top-level and child windows on the shared window base and forwards border, scroll bar and
 * menu changes to the window system. The first top window created while an application exists
 * registers itself as its main window. When that window is destroyed, it clears the registration
 * and asks the application to quit, which ends the message loop.
 */
#include "platform/classlib/app_window.h"

#include "platform/classlib/app.h"
#include "platform/classlib/menu.h"
#include "platform/user/user.h"

void AppWindow::EnableBorder(bool enable)
{
    const bool child = (GetStyle() & win::WS_CHILD) != 0;
    SetStyle(child ? win::WS_BORDER : win::WS_THICKFRAME, enable);
    // A changed border style takes effect only once the frame is recalculated. SWP_FRAMECHANGED
    // forces that, while the other flags keep the place, size, stacking order and activation.
    win::SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE |
                          win::SWP_FRAMECHANGED);
}

void AppWindow::EnableHScroll(bool enable)
{
    win::ShowScrollBar(Handle(), win::SB_HORZ, enable ? win::TRUE : win::FALSE);
}

void AppWindow::EnableVScroll(bool enable)
{
    win::ShowScrollBar(Handle(), win::SB_VERT, enable ? win::TRUE : win::FALSE);
}

void AppWindow::SetScrollRange(bool vertical, int16_t minimum, int16_t maximum)
{
    win::SetScrollRange(Handle(), vertical ? win::SB_VERT : win::SB_HORZ, minimum, maximum, win::TRUE);
}

void AppWindow::SetScrollPosition(bool vertical, int16_t position)
{
    win::SetScrollPos(Handle(), vertical ? win::SB_VERT : win::SB_HORZ, position, win::TRUE);
}

int16_t AppWindow::GetScrollPosition(bool vertical) const
{
    return win::GetScrollPos(Handle(), vertical ? win::SB_VERT : win::SB_HORZ);
}

TopAppWindow::TopAppWindow(const char* caption, Menu* menu, Dimension size) : menu_(menu)
{
    // Both dimensions must be positive to count; a size of 300 by 0 gives the default width and
    // height.
    const bool sized = size.Width() > 0 && size.Height() > 0;
    CreateOwnWindow(nullptr, caption, win::WS_OVERLAPPEDWINDOW | win::WS_CLIPCHILDREN, 0, win::CW_USEDEFAULT,
                    win::CW_USEDEFAULT, sized ? size.Width() : win::CW_USEDEFAULT,
                    sized ? size.Height() : win::CW_USEDEFAULT, 0, menu ? menu->Handle() : 0);
    if (menu && isValid())
        menu->GivenToWindow();
    if (App* app = App::Current(); app && !app->MainWindow())
        app->SetMainWindow(this);
}

void TopAppWindow::ChangeMenu(Menu* menu)
{
    menu_ = menu;
    win::SetMenu(Handle(), menu ? menu->Handle() : 0);
    if (menu)
        menu->GivenToWindow();
}

void TopAppWindow::WindowDestroyed()
{
    // Destroying any other top window leaves the application running.
    if (App* app = App::Current(); app && app->MainWindow() == this) {
        app->SetMainWindow(nullptr);
        app->Quit();
    }
}

ChildAppWindow::ChildAppWindow(Window* parent, AppWindow* application, uint16_t id) : application_(application)
{
    // For a WS_CHILD window the menu argument holds the control id, hence the cast.
    CreateOwnWindow(nullptr, "", win::WS_CHILD | win::WS_BORDER | win::WS_CLIPSIBLINGS, 0, 0, 0, 0, 0,
                    parent ? parent->Handle() : 0, win::HMENU(id));
}
