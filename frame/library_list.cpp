#include "frame/library_list.h"

#include "frame/program_folder_files.h"

namespace {

// A name that would break the list into more lines is left out.
bool FitsOneLine(const std::string& name) { return name.find_first_of("\r\n\x1a") == std::string::npos; }

}  // namespace

std::string LibraryListText()
{
    std::string text;
    for (const int16_t id : kLibraryListKinds) {
        if (const CommandLineFileKind* kind = GetCommandLineFileKinds().Find(id)) {
            const std::string name = kind->CurrentFileName();
            if (FitsOneLine(name))
                text += name;
        }
        text += "\r\n";
    }
    return text;
}

bool WriteLibraryList(const std::string& path) { return ReplaceFileWith(path, LibraryListText()); }
