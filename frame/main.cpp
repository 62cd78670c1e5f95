// Entry point of the program: the application object on the program's arguments, the
// start-up table with every application-wide object, and the main routine.
//
//   kw6 [--headless] [--png FILE] [files...]
//
// --headless  draws on the in-memory screen (also when KW6_SCREEN=headless); without it, a run
//             that can open no window (no display) says so on stderr and ends at once with 3
//
// SIGINT and SIGTERM close the program as File > Exit does; a second one ends it at once.
// --png FILE  saves the screen as PNG once the frame is up, then closes the program without
//             asking to save anything (a picture-and-close run changes nothing a user made);
//             such a run shows neither the start-up logo nor the Welcome dialog
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/services/files_services.h"
#include "frame/application_objects.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/main_routine.h"
#include "frame/startup_files.h"
#include "frame/startup_table.h"
#include "frame/welcome_dialog.h"
#include "gantt/services/gantt_services.h"
#include "grid/services/sheet_grid_services.h"
#include "report/services/report_services.h"
#include "database/services/install_database_services.h"
#include "filters/services/install_filter_services.h"
#include "lists/services/list_services.h"
#include "network/services/install_network_services.h"
#include "platform/classlib/app.h"
#include "platform/screen/screen.h"
#include "platform/user/close_signals.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

// What a run ends with when it can open no window.
constexpr int kNoScreenExitCode = 3;

int16_t Run(std::vector<char*>& arguments, const std::string& png);

}  // namespace

int main(int argc, char** argv)
{
    std::string png;
    std::vector<char*> arguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("Corvelle 6\n");
            return 0;
        }
        if (arg == "--headless")
            setenv("KW6_SCREEN", "headless", 1);
        else if (arg == "--png" && i + 1 < argc)
            png = argv[++i];
        else
            arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);

    win::user::InstallCloseSignals();
    std::string problem;
    std::unique_ptr<win::screen::Screen> screen = win::screen::CreateProgramScreen(&problem);
    if (!screen) {
        std::fprintf(stderr, "kw6: %s\n", problem.c_str());
        return kNoScreenExitCode;
    }
    win::user::StartWindowSystem(std::move(screen));
    const int16_t result = Run(arguments, png);
    win::user::StopWindowSystem();
    return result;
}

namespace {

int16_t Run(std::vector<char*>& arguments, const std::string& png)
{
    SystemApp app(int(arguments.size()) - 1, arguments.data(), win::SW_SHOWNORMAL, "kw6");
    InstallGanttServices();
    InstallSheetGridServices();
    InstallReportServices();
    InstallDatabaseServices();
    InstallListServices();
    InstallFilterServices();
    InstallNetworkServices();
    StartupTable table;
    RegisterApplicationObjects(table);
    MainRoutineSteps steps;
    InstallStartupFileSteps(steps);
    // A picture-and-close run has no one at the screen: no logo to wait for, no Welcome.
    if (png.empty())
        InstallWelcomeSteps(steps);
    if (!png.empty())
        steps.beforeMessageLoop = [&png](MainFrame& frame) {
            if (App::SaveScreenAsPng(png.c_str()))
                std::printf("kw6: the frame on the %s screen saved as %s\n", App::isHeadless() ? "headless" : "SDL",
                            png.c_str());
            else
                std::fprintf(stderr, "kw6: cannot write %s\n", png.c_str());
            // The first start marks the new calendar library changed; a run with no one at
            // the screen must not stop on the question whether to save it.
            GetFilesServices().exitWalk = FilesServices{}.exitWalk;
            GetFilesServices().saveChangedSetupFiles = FilesServices{}.saveChangedSetupFiles;
            win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
        };
    const int16_t result = MainRoutine(app, table, steps);
    if (!png.empty() && result == 0)
        std::printf("kw6: closed cleanly\n");
    return result;
}

}  // namespace
