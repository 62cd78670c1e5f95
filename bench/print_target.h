// What a benchmark prints on: the run's page setup (a Letter sheet at 300 dots per inch with
// one-inch margins), the nine print settings, and drive T: on a folder of its own, removed
// with everything in it afterwards. Made once the window system runs.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/kernel/dos_drives.h"
#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_job_services.h"

struct PrintTarget {
    PrintTarget()
    {
        folder = std::filesystem::temp_directory_path() / ("kw6-print-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        win::MapDrive('T', folder.string());
        RegisterPageSetup(&setup);
        MakePrintSettings();
    }
    ~PrintTarget()
    {
        GetPrintJobServices() = PrintJobServices{};
        DestroyPrintSettings();
        RegisterPageSetup(nullptr);
        win::ResetDrives();
        std::filesystem::remove_all(folder);
    }
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    PageSetupFields setup;
    std::filesystem::path folder;
};
