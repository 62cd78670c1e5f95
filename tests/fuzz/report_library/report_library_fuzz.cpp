// Opens and merges bytes as a report file or a header/footer file. A refused file leaves the
// libraries, their active items and their files as they were; a file read saves, and the save
// reads back with the same items.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/dos_files.h"
#include "report/report_library_file.h"
#include "report_library_world.h"

namespace {

using namespace reportlibraryfuzz;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Libraries {
    ReportLibrary* reports = &ReportLibraryWorld::Get().reports;
    ReportLibrary* headers = &ReportLibraryWorld::Get().headers;
    ReportLibrary* footers = &ReportLibraryWorld::Get().footers;
    std::string Names() const { return Snapshot(*reports) + "/" + Snapshot(*headers) + "/" + Snapshot(*footers); }
};

uint16_t Load(const Libraries& libraries, bool headerFooter, const std::string& name, bool merge)
{
    bool replaced = false;
    const std::string path = fuzzsupport::FuzzFolder::Dos(name);
    return headerFooter ? LoadHeaderFooterLibrary(*libraries.headers, *libraries.footers, path.c_str(), merge, replaced)
                        : LoadReportLibrary(*libraries.reports, path.c_str(), merge, replaced);
}

uint16_t Save(const Libraries& libraries, bool headerFooter, const std::string& name)
{
    const std::string path = fuzzsupport::FuzzFolder::Dos(name);
    return headerFooter ? SaveHeaderFooterLibrary(*libraries.headers, *libraries.footers, path.c_str(), true)
                        : SaveReportLibrary(*libraries.reports, path.c_str(), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReportLibraryWorld& world = ReportLibraryWorld::Get();
    if (size < 1)
        return 0;
    const bool headerFooter = (data[0] & 1) != 0;
    auto& folder = fuzzsupport::FuzzFolder::Get();
    folder.Write("FUZZ.LIB", data + 1, size - 1);
    world.Refill();
    const Libraries libraries;
    const std::string before = libraries.Names();
    ReportLibrary& holder = headerFooter ? *libraries.headers : *libraries.reports;
    const std::string heldBefore = holder.File().Name();

    const uint16_t merged = Load(libraries, headerFooter, "FUZZ.LIB", true);
    if (merged != 0)
        Check(libraries.Names() == before);  // a refused merge changes nothing
    const std::string afterMerge = libraries.Names();
    const uint16_t opened = Load(libraries, headerFooter, "FUZZ.LIB", false);
    Check((merged == 0) == (opened == 0));  // the same file is sound or damaged whichever way it is read
    if (opened != 0) {
        Check(libraries.Names() == afterMerge);
        Check(holder.File().Name() == heldBefore);  // the library keeps the file it held
    } else {
        // What was read saves, and the save holds it.
        const std::string read = libraries.Names();
        std::error_code ignored;
        std::filesystem::remove(folder.Host("OUT.LIB"), ignored);
        Check(Save(libraries, headerFooter, "OUT.LIB") == 0);
        world.Refill();
        Check(Load(libraries, headerFooter, "OUT.LIB", false) == 0);
        Check(libraries.Names() == read);
    }
    for (ReportLibrary* library : {libraries.reports, libraries.headers, libraries.footers})
        library->File().Close();
    Check(win::DosOpenFileCount() == 0);  // no file was left open
    return 0;
}
