// The main routine: builds every application-wide object once, in the order of the start-up
// table, creates the main frame, runs the message loop until the frame closes, and then writes
// the settings back and destroys everything in the shut-down order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/string.h"

class App;
class MainFrame;
class StartupTable;
class Window;

// The text shown when the program's own resources cannot be loaded.
inline constexpr const char* kDamagedResourcesText = "KW6: Damaged or Invalid Resource Data!";

// The files the run keeps: the start-up settings file and the response file, in the working
// directory the program was started in.
struct RunPaths {
    String startupSettings;
    String responseFile;
};
// Both paths in the program's own folder, with the names in the string table.
[[nodiscard]] bool BuildRunPaths(RunPaths& paths);

// The steps of start-up and shut-down that belong to work still to come: the command line and
// the response file, the start-up settings file, the check of the services tables, the queued
// files, the Welcome dialog, the library list. Each is skipped while empty.
struct MainRoutineSteps {
    // Start-up step 6: the response file (as "@" and its path), then the real arguments.
    std::function<void(int argc, char** argv)> processCommandLine;
    // Once the main frame is up, the entries of the services tables that no provider set; empty:
    // each is written as a trace line.
    std::function<void(const std::vector<std::string>& missing)> reportMissingServices;
    // Start-up step 11, once the frame is enabled: the report and header/footer libraries read
    // from their files and their default items chosen.
    std::function<void()> setUpReportLibraries;
    // Start-up step 12: reads every settings section from the start-up settings file.
    std::function<void(const String& path)> readStartupSettings;
    // Start-up step 9: the logo shown on the main frame as soon as it is made; it goes once
    // the queued files are open (its going waits out its minimum time).
    std::function<std::unique_ptr<Window>(MainFrame& frame)> showLogo;
    // Start-up step 13: opens the files named on the command line.
    std::function<void(MainFrame& frame)> openQueuedFiles;
    // Start-up step 15, once the logo has gone: start-up is over for the setup libraries.
    std::function<void(MainFrame& frame)> endStartup;
    // Start-up step 16: the Welcome dialog while no project is open.
    std::function<void(MainFrame& frame)> welcome;
    // Runs once the frame is up, just before the message loop (tests drive the loop from it).
    std::function<void(MainFrame& frame)> beforeMessageLoop;
    // Shut-down steps 1 and 2.
    std::function<void(const String& path)> writeLibraryList;
    std::function<void(const String& path)> writeStartupSettings;
};

// What the run ended with: 0 after a normal close, 1 when the resources were damaged, 2 when
// an application-wide object could not be made.
int16_t MainRoutine(App& app, StartupTable& table, const MainRoutineSteps& steps);
