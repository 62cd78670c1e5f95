#include "frame/library_list.h"

#include "core/disk_file.h"
#include "core/locked_file.h"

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

bool WriteLibraryList(const std::string& path)
{
    const std::string text = LibraryListText();
    LockedFile target;
    DiskFile file;
    bool backup = false;
    if (target.BeginSave(path.c_str(), file, false, backup, nullptr) != 0)
        return false;
    if (!file.WriteExact(text.data(), uint32_t(text.size()))) {
        target.RollBackSave(file);
        return false;
    }
    return target.FinishSave(file) == 0;
}
