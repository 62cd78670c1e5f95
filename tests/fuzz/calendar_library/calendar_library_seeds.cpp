// Seeds: library files saved by the library, of one calendar and of several.
#include "calendar/calendar_library.h"
#include "fuzz/calendar_seeds.h"
#include "fuzz/fuzz_support.h"

#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    auto& folder = fuzzsupport::FuzzFolder::Get();
    const std::vector<Calendar> calendars = fuzzsupport::SeedCalendars();
    // SeedCalendars makes four calendars, so the passes write LIB1.CAL with the first one alone
    // and LIB4.CAL with them all.
    for (std::size_t count : {std::size_t(1), calendars.size()}) {
        CalendarLibrary library;
        // Each calendar is copied, since the list is needed again by the next pass.
        for (std::size_t i = 0; i < count; ++i)
            library.Append(std::make_unique<Calendar>(calendars[i]));
        const std::string name = "LIB" + std::to_string(count) + ".CAL";
        if (WriteCalendarLibrary(folder.Dos(name).c_str(), library, true) != 0)
            return 1;
        // The library's file is closed before its bytes are read back from the host folder.
        library.File().Close();
        if (!fuzzsupport::WriteSeed(argv[1], name, fuzzsupport::ReadHostFile(folder.Host(name))))
            return 1;
    }
    return 0;
}
