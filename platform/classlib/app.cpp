/*
 * Runs the message loop and gives accelerator tables, then modeless dialogs, first claim on each
 * message; what neither uses up is translated and dispatched. The object under construction
 * becomes the current application, through which other classes register their tables and windows.
 * Quit posts the message that makes the loop return its exit code. SystemApp adds the start and
 * stop of the window system around this.
 */
#include "platform/classlib/app.h"

#include <algorithm>

#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {
App* g_current = nullptr;
}

App::App(const char* name, int argc, char** argv) : name_(name ? name : "")
{
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        arguments_.emplace_back(argv[i]);
    // Pointers are taken only after all the strings are stored, since growth of the string vector
    // could move them and leave earlier pointers dangling.
    for (std::string& argument : arguments_)
        vector_.push_back(argument.data());
    vector_.push_back(nullptr);
    g_current = this;
}

App::~App()
{
    if (g_current == this)
        g_current = nullptr;
}

App* App::Current() { return g_current; }

int16_t App::Exec()
{
    win::MSG msg;
    while (win::GetMessage(&msg, 0, 0, 0)) {
        if (PreTranslate(msg))
            continue;
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // WM_QUIT ends the loop by making GetMessage return zero, and its wParam carries the code
    // given to PostQuitMessage.
    return int16_t(msg.wParam);
}

void App::Quit(int16_t exitCode) { win::PostQuitMessage(exitCode); }

void App::AddAccelerators(win::HWND window, win::HACCEL table)
{
    accelerators_.push_back(AcceleratorEntry{window, table});
}

void App::RemoveAccelerators(win::HWND window, win::HACCEL table)
{
    std::erase_if(accelerators_, [&](const AcceleratorEntry& e) { return e.window == window && e.table == table; });
}

void App::AddModelessDialog(win::HWND dialog)
{
    if (std::find(modeless_.begin(), modeless_.end(), dialog) == modeless_.end())
        modeless_.push_back(dialog);
}

void App::RemoveModelessDialog(win::HWND dialog) { std::erase(modeless_, dialog); }

bool App::PreTranslate(win::MSG& msg)
{
    // A copy: a command may add or remove tables and dialogs.
    const std::vector<AcceleratorEntry> accelerators = accelerators_;
    for (const AcceleratorEntry& entry : accelerators) {
        if (!win::IsWindow(entry.window))
            continue;
        // Keys are addressed to the window with the focus, often a child control, so descendants
        // must count or shortcuts would fail there.
        if (msg.hwnd != entry.window && !win::IsChild(entry.window, msg.hwnd))
            continue;
        if (win::TranslateAccelerator(entry.window, entry.table, &msg))
            return true;
    }
    const std::vector<win::HWND> modeless = modeless_;
    for (win::HWND dialog : modeless)
        if (win::IsWindow(dialog) && win::IsWindowVisible(dialog) && win::IsDialogMessage(dialog, &msg))
            return true;
    return false;
}

SystemApp::SystemApp(int argc, char** argv, int16_t showState, const char* name)
    : App(name, argc, argv), showState_(showState)
{
    if (!win::user::IsWindowSystemStarted()) {
        win::user::StartWindowSystem();
        startedWindowSystem_ = true;
    }
}

SystemApp::~SystemApp()
{
    // Only the object that started the window system stops it.
    if (startedWindowSystem_)
        win::user::StopWindowSystem();
}

bool App::SaveScreenAsPng(const char* path)
{
    if (!path || !win::user::IsWindowSystemStarted())
        return false;
    win::user::PaintAll();
    return win::user::CurrentScreen().SaveAsPng(path);
}

bool App::isHeadless() { return win::user::IsWindowSystemStarted() && win::user::CurrentScreen().IsHeadless(); }
