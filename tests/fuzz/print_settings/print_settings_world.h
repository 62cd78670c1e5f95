// What the print settings harness and its seed writer share: the page setup and the nine print
// settings made as the program makes them, owning their sections, and the ten sections.
#pragma once

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/report_services.h"

namespace printfuzz {

// The first byte of an input: the form of the rest.
enum class Form : uint8_t { Text = 0, Binary = 1, Count = 2 };

inline constexpr uint16_t kSections[] = {2700, 2710, 2717, 2718, 2719, 2721, 2722, 2723, 2724, 2725};
inline constexpr int16_t kSectionCount = 10;

class PrintSettingsWorld {
public:
    static PrintSettingsWorld& Get()
    {
        static PrintSettingsWorld world;
        return world;
    }
    // The records back to their defaults.
    void Reset()
    {
        GetReportServices().destroyPageSetupAndPrintSettings();
        GetReportServices().makePageSetupAndPrintSettings();
    }

private:
    PrintSettingsWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        InstallReportServices();
        GetReportServices().makePageSetupAndPrintSettings();
    }
};

}  // namespace printfuzz
