#include "frame/main_routine.h"

#include <memory>

#include "core/core_window_calls.h"
#include "core/drive_helpers.h"
#include "core/dos_path.h"
#include "core/private_heaps.h"
#include "core/res_message.h"
#include "draw/font_pool.h"
#include "frame/main_frame.h"
#include "frame/program_folder_files.h"
#include "frame/resource_ids.h"
#include "frame/services/services_check.h"
#include "frame/startup_table.h"
#include "frame/view_types.h"
#include "frame/status_line.h"
#include "platform/classlib/app.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/mess_box.h"
#include "platform/classlib/res_string.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/resources.h"

namespace slots = startup_slots;
namespace places = shutdown_places;

bool BuildRunPaths(RunPaths& paths)
{
    const String ini(ResString(string_ids::StartupSettingsFile).Text());
    const String cfg(ResString(string_ids::ResponseFile).Text());
    return ProgramFolderPath(ini, paths.startupSettings) && ProgramFolderPath(cfg, paths.responseFile);
}

namespace {

// The screen's and the printer's font lists go before the main frame that built them.
void RegisterFrame(StartupTable& table, std::unique_ptr<MainFrame>& frame)
{
    table.Register(
        slots::MainFrame, places::MainFrame, "main frame",
        [&frame] {
            frame = std::make_unique<MainFrame>();
            return frame->isValid();
        },
        [&frame] { frame.reset(); });
    table.Register(slots::MainFrame, places::FontFaceLists, "printer and screen font face lists", {}, [] {
        if (FontPool* pool = TheFontPool()) {
            pool->DeleteFontFaceList(true);
            pool->DeleteFontFaceList(false);
        }
    });
}

}  // namespace

int16_t MainRoutine(App& app, StartupTable& table, const MainRoutineSteps& steps)
{
    // 1. A failing drive answers with an error code rather than a system box.
    win::SetErrorMode(win::SEM_FAILCRITICALERRORS);
    // The message boxes and window notices of the lower libraries go through the window system.
    InstallCoreWindowCalls();
    if (!table.MakeThrough(slots::HeapsAndReserve))
        return 2;

    // 2. The icon tells whether the program's resources are intact, and so do the tables of
    // its resource modules; without them nothing else is built and nothing is written.
    {
        const Icon icon(icon_ids::Program);
        if (!icon.isValid() || !win::CheckResourceModules()) {
            ErrorBox box(0, kDamagedResourcesText);
            box.Show();
            table.DestroyAll();
            return 1;
        }
    }

    // 3. The objects up to the undo manager, then the undo manager's low-memory handler for
    // the runtime's own allocations.
    if (!table.MakeThrough(slots::UndoManager)) {
        table.DestroyAll();
        return 2;
    }
    InstallGlobalNewHandler();

    // 4. The start-up settings file and the response file in the program's folder, with what
    // earlier runs left in the working directory taken over there.
    TakeOverWorkingDirectoryFiles();
    RunPaths paths;
    // Without the program's folder the paths stay empty: no file is read or written there.
    (void)BuildRunPaths(paths);

    // 5 to 8. The rest of the objects, the command line, the libraries.
    if (!table.MakeThrough(slots::LastObject)) {
        table.DestroyAll();
        return 2;
    }
    if (steps.processCommandLine)
        steps.processCommandLine(app.ArgCount(), app.ArgVector());
    if (!table.MakeThrough(slots::LastLibraryStep)) {
        table.DestroyAll();
        return 2;
    }

    // 9 and 10. The main frame, made disabled, then enabled.
    std::unique_ptr<MainFrame> frame;
    RegisterFrame(table, frame);
    if (!table.MakeThrough(slots::MainFrame)) {
        table.DestroyAll();
        return 2;
    }
    app.SetMainWindow(frame.get());
    std::unique_ptr<Window> logo = steps.showLogo ? steps.showLogo(*frame) : nullptr;
    frame->Enable();
    // Every provider has registered by now: an entry still unset is told once, here.
    const std::vector<std::string> missing = MissingServiceProviders();
    if (steps.reportMissingServices)
        steps.reportMissingServices(missing);
    else
        for (const std::string& name : missing)
            WriteDebugText(("kw6: no provider for " + name + "\n").c_str());

    // 11. The report writer's libraries.
    if (steps.setUpReportLibraries)
        steps.setUpReportLibraries();

    // 12 to 16. The start-up settings, the queued files, the logo's going, the end of
    // start-up, the Welcome dialog.
    if (steps.readStartupSettings)
        steps.readStartupSettings(paths.startupSettings);
    if (steps.openQueuedFiles)
        steps.openQueuedFiles(*frame);
    logo.reset();
    if (steps.endStartup)
        steps.endStartup(*frame);
    if (steps.welcome)
        steps.welcome(*frame);

    // 17 and 18. The Gantt chart view, then the message loop until the frame closes.
    frame->SwitchView(view_types::GanttChart);
    RefreshMainStatusLine();
    frame->Show(win::SW_SHOW);
    frame->Update();
    if (steps.beforeMessageLoop)
        steps.beforeMessageLoop(*frame);
    app.Exec();

    // Shut-down: the library list and the start-up settings, then everything in its order.
    if (steps.writeLibraryList)
        steps.writeLibraryList(paths.responseFile);
    if (steps.writeStartupSettings)
        steps.writeStartupSettings(paths.startupSettings);
    // The current view goes before every application-wide object it shows.
    frame->DestroyCurrentViewForShutDown();
    app.SetMainWindow(nullptr);
    table.DestroyAll();
    return 0;
}
