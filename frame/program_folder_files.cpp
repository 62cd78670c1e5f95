#include "frame/program_folder_files.h"

#include <strings.h>

#include <optional>
#include <vector>

#include "core/disk_file.h"
#include "core/drive_helpers.h"
#include "core/locked_file.h"
#include "core/string.h"
#include "files/setup_file_flags.h"
#include "frame/resource_ids.h"
#include "platform/classlib/res_string.h"

namespace {

// A file to take over: its path in the working directory and in the program's folder.
struct FolderFile {
    String working;
    String own;
};

bool SamePath(const String& a, const String& b) { return strcasecmp(a.Text(), b.Text()) == 0; }

bool ReadWholeFile(const String& path, std::string& bytes)
{
    DiskFile file(path);
    if (file.Open(kFileReadDenyNone) != 0)
        return false;
    bytes.assign(file.GetSize(), '\0');
    const bool read = bytes.empty() || file.ReadExact(bytes.data(), uint32_t(bytes.size()));
    return file.Close() == 0 && read;
}

// The library list with each line that names a library's default file in the working
// directory turned to the program folder's file, when that file is there.
std::string MovedLibraryList(const std::string& text, const std::vector<FolderFile>& libraries)
{
    std::string moved;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = text.size();
        const String line(text.substr(at, end - at).c_str());
        const FolderFile* library = nullptr;
        for (const FolderFile& candidate : libraries)
            if (SamePath(line, candidate.working) && FileExists(candidate.own))
                library = &candidate;
        moved += library ? std::string(library->own.Text()) : std::string(line.Text());
        if (ended)
            moved += "\r\n";
        at = ended ? end + 2 : end;
    }
    return moved;
}

// The file's two places; none when it has no place in one of them, or both are the same.
std::optional<FolderFile> Place(const std::string& name)
{
    FolderFile file;
    const String text(name.c_str());
    if (name.empty() || !WorkingDirectoryPath(text, file.working) || !ProgramFolderPath(text, file.own) ||
        SamePath(file.working, file.own))
        return std::nullopt;
    return file;
}

// The file of the working directory, read once and written in the program's folder in the
// form made of its bytes, unless the program's folder has its own.
template <typename Form>
void TakeOver(const FolderFile& file, Form form)
{
    std::string bytes;
    if (!FileExists(file.own) && FileExists(file.working) && ReadWholeFile(file.working, bytes))
        (void)ReplaceFileWith(file.own.Text(), form(bytes));
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::string& bytes)
{
    LockedFile target;
    DiskFile file;
    bool backup = false;
    if (target.BeginSave(path.c_str(), file, false, backup, nullptr) != 0)
        return false;
    if (!file.WriteExact(bytes.data(), uint32_t(bytes.size()))) {
        target.RollBackSave(file);
        return false;
    }
    return target.FinishSave(file) == 0;
}

void TakeOverWorkingDirectoryFiles()
{
    std::vector<FolderFile> libraries;
    for (uint16_t bit = 1; bit <= SetupLibraryBit::Batch; bit = uint16_t(bit << 1))
        if (const std::optional<FolderFile> library = Place(SetupFileFlags::DefaultFileName(bit)))
            libraries.push_back(*library);
    const auto same = [](const std::string& bytes) { return bytes; };
    // The libraries first, so that the library list can name the files taken over.
    for (const FolderFile& library : libraries)
        TakeOver(library, same);
    if (const std::optional<FolderFile> settings = Place(ResString(string_ids::StartupSettingsFile).Text()))
        TakeOver(*settings, same);
    if (const std::optional<FolderFile> list = Place(ResString(string_ids::ResponseFile).Text()))
        TakeOver(*list, [&libraries](const std::string& bytes) { return MovedLibraryList(bytes, libraries); });
}
