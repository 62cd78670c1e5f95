// App: the application object. It holds the program's name and argument vector, runs the
// message loop (Exec) until Quit, and offers each message to the application's accelerator
// tables and modeless dialogs before it is dispatched. SystemApp is the one the entry point
// makes from main's arguments; it starts the window system when nothing started it yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

class Window;

class App {
public:
    App(const char* name, int argc, char** argv);
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The application object now alive, or null.
    static App* Current();

    // Runs the message loop until Quit (or the main window's destruction); the exit code.
    int16_t Exec();
    // Ends the loop after the messages already queued.
    void Quit(int16_t exitCode = 0);

    int ArgCount() const { return int(arguments_.size()); }
    // argv as main had it, ended by a null entry.
    char** ArgVector() { return vector_.data(); }
    const char* Arg(int index) const
    {
        return index >= 0 && index < ArgCount() ? arguments_[size_t(index)].c_str() : nullptr;
    }
    const std::string& Name() const { return name_; }

    Window* MainWindow() const { return mainWindow_; }
    void SetMainWindow(Window* window) { mainWindow_ = window; }

    // Accelerator tables translated for a window, and modeless dialogs whose keyboard
    // interface runs, before a message is dispatched.
    void AddAccelerators(win::HWND window, win::HACCEL table);
    void RemoveAccelerators(win::HWND window, win::HACCEL table);
    void AddModelessDialog(win::HWND dialog);
    void RemoveModelessDialog(win::HWND dialog);
    // What Exec does with one message before dispatching it: true when it was used up.
    bool PreTranslate(win::MSG& msg);

    // Paints what is pending and saves the whole screen as a PNG file (a host path).
    static bool SaveScreenAsPng(const char* path);
    // Whether the screen is the in-memory one (no real window shows it).
    static bool isHeadless();

private:
    std::string name_;
    std::vector<std::string> arguments_;
    std::vector<char*> vector_;
    Window* mainWindow_ = nullptr;
    struct AcceleratorEntry {
        win::HWND window;
        win::HACCEL table;
    };
    std::vector<AcceleratorEntry> accelerators_;
    std::vector<win::HWND> modeless_;
};

class SystemApp : public App {
public:
    // showState is how the main window is first shown (SW_SHOWNORMAL ...).
    SystemApp(int argc, char** argv, int16_t showState = win::SW_SHOWNORMAL, const char* name = "");
    ~SystemApp() override;
    int16_t ShowState() const { return showState_; }

private:
    int16_t showState_;
    bool startedWindowSystem_ = false;
};
