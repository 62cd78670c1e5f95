// Opens and merges bytes as a calendar library file. A library that read a file saves, and
// its save reads back with every calendar.
#include "core/core_window_calls.h"
#include "calendar/calendar_library.h"
#include "fuzz/fuzz_support.h"
#include "platform/kernel/dos_files.h"
#include "platform/user/message_box.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    static const bool answered = [] {
        InstallCoreWindowCalls();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDYES); });
        return true;
    }();
    (void)answered;
    folder.Write("FUZZ.CAL", data, size);

    CalendarLibrary library;
    library.Append(std::make_unique<Calendar>("Default"));
    library.Append(std::make_unique<Calendar>("Night"));
    const uint16_t merged = ReadCalendarLibrary(folder.Dos("FUZZ.CAL").c_str(), library, true);
    const uint16_t opened = ReadCalendarLibrary(folder.Dos("FUZZ.CAL").c_str(), library, false);
    library.File().Close();
    if (merged != opened)
        std::abort();  // the same file is sound or damaged whichever way it is read

    std::error_code ignored;
    std::filesystem::remove(folder.Host("OUT.CAL"), ignored);
    if (WriteCalendarLibrary(folder.Dos("OUT.CAL").c_str(), library, true) == 0) {
        CalendarLibrary reread;
        if (ReadCalendarLibrary(folder.Dos("OUT.CAL").c_str(), reread, true) != 0 || reread.Count() != library.Count())
            std::abort();  // a save answered success but does not hold the library
        reread.File().Close();
    }
    library.File().Close();
    if (win::DosOpenFileCount() != 0)
        std::abort();  // a file was left open
    return 0;
}
