/*
 * Moves a file dialog through drives and directories and keeps its labels and lists in step. A
 * move is made in the file layer first, through SelectDrive and ChangeDirectory; the directory
 * that results is then read back with DirectoryOfDrive and stored in currentDrive_ and
 * currentDirectory_, on which FullPath and the directory list build. ComputePaths has to run
 * before the lists are filled, because it sets the search paths they use. A move that fails after
 * the drive was switched puts the previous drive back through RestoreDrive.
 */
#include "files/dialogs/file_browser_dialog.h"

#include "core/dos_path.h"
#include "core/drive_helpers.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/directory_walker.h"
#include "files/file_kind.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

#include <strings.h>

namespace {

constexpr uint16_t kCannotReadDriveId = 6838;
constexpr uint16_t kNoSuchDriveId = 7000;
constexpr uint16_t kNoSuchDirectoryId = 7001;

// The colon must stand in second place: "C:\WORK" gives "C:", while "WORK" or a single letter
// gives an empty string. The length is tested first so that text[1] exists.
std::string DriveOf(const std::string& text) { return text.size() >= 2 && text[1] == ':' ? text.substr(0, 2) : ""; }

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The current directory of a drive, "\" and the path; false when it cannot be read.
bool DirectoryOfDrive(const std::string& drive, std::string& directory)
{
    String out;
    if (!GetCurrentDirectory(String(drive.c_str()), out))
        return false;
    // Written only on success: a caller that ignores the result goes on with whatever it passed
    // in, which is an empty string in ComputePaths.
    directory = out.Text();
    return true;
}

// The file lists' walker: each file's name goes into the list box.
class FileLister final : public DirectoryWalker {
public:
    FileLister(const std::string& searchPath, ListBox& list)
        : DirectoryWalker(searchPath, walker_flags::FileLists), list_(list)
    {}
    int16_t FileFound(const std::string& path) override
    {
        // The colon counts as a separator too, so "C:PLAN.EXT" is listed as "PLAN.EXT"; a path
        // without any separator is listed whole.
        const std::size_t at = path.find_last_of("\\/:");
        list_.AddString(path.substr(at == std::string::npos ? 0 : at + 1).c_str());
        ++count;
        return 1;
    }
    std::unique_ptr<DirectoryWalker> MakeChild(const std::string& searchPath, uint16_t) override
    {
        return std::make_unique<FileLister>(searchPath, list_);
    }
    // Counts this lister's own finds. A child from MakeChild adds to the same list box but starts
    // its own count at 0.
    int16_t count = 0;

private:
    ListBox& list_;
};

}  // namespace

int16_t FillFileList(ListBox& list, const std::string& searchPath)
{
    list.Clear();
    FileLister lister(searchPath, list);
    lister.Walk(true, false);
    win::ShowWindow(list.Handle(), win::SW_SHOW);
    return lister.count;
}

FileBrowserDialog::FileBrowserDialog(::Window* owner, uint16_t resourceId, const FileBrowserControls& controls,
                                     std::string pattern)
    : StandardDialog(owner, resourceId), controls_(controls), pattern_(std::move(pattern)),
      nameEdit_(this, controls.nameEdit), directoryList_(this, controls.directoryList), drives_(this, controls.drives)
{}

FileBrowserDialog::~FileBrowserDialog() = default;

void FileBrowserDialog::ComputePaths()
{
    String drive;
    GetCurrentDriveName(drive);
    currentDrive_ = drive.Text();
    std::string directory;
    DirectoryOfDrive(currentDrive_, directory);
    // No directory stands between drive and pattern. In DOS terms "C:*.EXT" means the current
    // directory of C:, so the search follows each ChangeDirectory without being rebuilt for it.
    fileSearchPath_ = currentDrive_ + pattern_;
    directorySearchPath_ = currentDrive_ + "*.*";
    // The directory starts with its own backslash, so "C:" and "\WORK" join to "C:\WORK" without a
    // separator.
    SetCurrentDirectory(currentDrive_ + directory);
}

void FileBrowserDialog::SetCurrentDirectory(const std::string& path)
{
    currentDirectory_ = path;
    win::SetWindowText(ControlHandle(controls_.directoryLabel), DirectoryLabelText(path).c_str());
}

std::string FileBrowserDialog::FullPath(const std::string& name) const
{
    String out;
    JoinPath(out, String(currentDirectory_.c_str()), String(name.c_str()));
    return out.Text();
}

void FileBrowserDialog::SetNameText(const std::string& text)
{
    nameEdit_.SetText(text.c_str());
    // Selects the whole text, from 0 to -1, so that the next key typed replaces it.
    win::SendMessage(nameEdit_.Handle(), win::EM_SETSEL, 0, win::MAKELPARAM(0, -1));
}

void FileBrowserDialog::SetSearchPattern(const std::string& text)
{
    SetMainWindowBusyPointer(true);
    // A typed wildcard is used as it stands. A plain name such as "PLAN.EXT" must not narrow the
    // list to itself, so the type's pattern is used instead.
    fileSearchPath_ = HasWildcard(text) ? text : currentDrive_ + pattern_;
    RefreshDirectoryList();
    SetMainWindowBusyPointer(false);
}

void FileBrowserDialog::RefreshDirectoryList()
{
    const SortedNameList entries = DirectoryListEntries(currentDirectory_, directorySearchPath_);
    directoryList_.Clear();
    // Cleared and filled together with the list box, so that row n of the list has its path at
    // index n. EnterSelectedDirectory relies on this.
    directoryEntries_.clear();
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        directoryEntries_.push_back(*entries.At(i));
        directoryList_.AddString(DirectoryEntryText(*entries.At(i), i == 0).c_str());
    }
    // A negative mark means that no entry is to be selected.
    if (entries.Marked() >= 0)
        directoryList_.ChangeSelection(int16_t(entries.Marked()));
    win::ShowWindow(directoryList_.Handle(), win::SW_SHOW);
}

void FileBrowserDialog::FillDrives()
{
    drives_.Clear();
    const uint32_t map = GetDriveMap();
    for (int drive = 1; drive <= 26; ++drive) {
        // Bit 0 stands for drive 1 (A:) and bit 2 for drive 3 (C:). Absent drives are skipped, so
        // a row number is not a drive number and rows have to be found by their text.
        if ((map & (uint32_t(1) << (drive - 1))) == 0)
            continue;
        String name;
        MakeDriveName(name, drive);
        std::string text = name.Text();
        String label;
        // Fixed local drives from C: on show their volume label.
        if (drive >= 3 && !IsRemovableDrive(name) && !IsRemoteDrive(name) && GetVolumeLabel(name, label))
            text += std::string("[") + label.Text() + "]";
        drives_.AddString(text.c_str());
    }
    SelectDriveEntry(currentDrive_);
    win::ShowWindow(drives_.Handle(), win::SW_SHOW);
}

void FileBrowserDialog::SelectDriveEntry(const std::string& drive)
{
    for (int16_t i = 0; i < drives_.GetCount(); ++i) {
        // Just the first two characters are compared, because an entry may carry a volume label,
        // as in "C:[DISK]". Without a match the selection stays as it was.
        if (strncasecmp(drives_.GetString(i).c_str(), drive.c_str(), 2) == 0) {
            drives_.ChangeSelection(i);
            return;
        }
    }
}

bool FileBrowserDialog::DriveExists(const std::string& drive) const
{
    const uint32_t map = GetDriveMap();
    for (int number = 1; number <= 26; ++number) {
        String name;
        MakeDriveName(name, number);
        if ((map & (uint32_t(1) << (number - 1))) != 0 && strcasecmp(name.Text(), drive.c_str()) == 0)
            return true;
    }
    return false;
}

void FileBrowserDialog::RestoreDrive(const std::string& drive)
{
    // Puts back the file layer's drive and the drives list's row. currentDrive_ needs no
    // restoring: the callers change it only after their move has succeeded.
    SelectDrive(String(drive.c_str()));
    SelectDriveEntry(drive);
}

bool FileBrowserDialog::SelectDriveFromList()
{
    const std::string remembered = currentDrive_;
    const int16_t index = drives_.GetSelection();
    if (index < 0)
        return false;
    // Keeps the letter and drops a volume label: "C:[DISK]" becomes "C:".
    const std::string drive = drives_.GetString(index).substr(0, 1) + ":";
    if (!SelectDrive(String(drive.c_str()))) {
        RestoreDrive(remembered);
        return false;
    }
    std::string directory;
    if (!DirectoryOfDrive(drive, directory)) {
        ShowErrorArg(kCannotReadDriveId, drive.c_str(), Handle());
        RestoreDrive(remembered);
        return false;
    }
    ComputePaths();
    return true;
}

void FileBrowserDialog::EnterSelectedDirectory()
{
    const int16_t index = directoryList_.GetSelection();
    if (index < 0 || std::size_t(index) >= directoryEntries_.size())
        return;
    directoryList_.ChangeSelection(index);
    std::string target = index == 0 ? currentDrive_ + "\\" : directoryEntries_[std::size_t(index)];
    // A bare "D:" would mean the current directory of that drive; the backslash makes it the root.
    if (target.size() == 2)
        target += '\\';
    ChangeDirectory(String(currentDrive_.c_str()), String(target.c_str()));
    std::string directory;
    DirectoryOfDrive(currentDrive_, directory);
    SetCurrentDirectory(currentDrive_ + directory);
}

int16_t FileBrowserDialog::ChangeToTypedDirectory(const std::string& text, bool& entered)
{
    const std::string remembered = currentDrive_;
    const std::string drive = DriveOf(text);
    std::string directory;
    if (!SelectDrive(String(drive.c_str())) || !DirectoryOfDrive(drive, directory)) {
        RestoreDrive(remembered);
        ShowErrorArg(kCannotReadDriveId, drive.c_str(), Handle());
        return 2;
    }
    String dir;
    String base;
    String ignored;
    String extension;
    SplitPath4(String(text.c_str()), ignored, dir, base, extension);
    // What follows the two characters of the drive. It is tried whole as a directory first: in
    // "C:\WORK" the last part would otherwise pass for a file name. If it is not a directory, as
    // with "\WORK\PLAN.EXT", just the directory part is entered.
    String whole(text.substr(2).c_str());
    if (!whole.IsEmpty() && ResolveDirectory(String(drive.c_str()), whole)) {
        ChangeDirectory(String(drive.c_str()), whole);
        entered = true;
    } else if (!dir.IsEmpty() && !ChangeDirectory(String(drive.c_str()), dir)) {
        RestoreDrive(remembered);
        return 1;
    }
    // The dialog's own drive changes only here, past every failing return.
    currentDrive_ = drive;
    DirectoryOfDrive(drive, directory);
    SetCurrentDirectory(drive + directory);
    SelectDriveEntry(drive);
    return 0;
}

bool FileBrowserDialog::ApplyTypedPath(const std::string& text, const FileKind* kind)
{
    String drive;
    String dir;
    String base;
    String extension;
    SplitPath4(String(text.c_str()), drive, dir, base, extension);
    bool isDirectory = false;
    bool failed = false;
    if (!drive.IsEmpty()) {
        if (!DriveExists(drive.Text())) {
            ShowError(kNoSuchDriveId, Handle());
            return false;
        }
        const int16_t result = ChangeToTypedDirectory(text, isDirectory);
        if (result == 2)
            return false;
        // Result 2 has already shown its message; result 1 has not, and shares the message below
        // with the branch for paths without a drive.
        failed = result == 1;
    } else {
        String whole(text.c_str());
        const String current(currentDrive_.c_str());
        // The same order as for a path with a drive: the whole text as a directory, then its
        // directory part. Text with a wildcard can only be a search, so it skips the first test.
        if (!HasWildcard(text) && ResolveDirectory(current, whole)) {
            ChangeDirectory(current, whole);
            isDirectory = true;
        } else if (!dir.IsEmpty() && !ChangeDirectory(current, dir)) {
            failed = true;
        }
    }
    if (failed) {
        ShowError(kNoSuchDirectoryId, Handle());
        return false;
    }
    std::string directory;
    DirectoryOfDrive(currentDrive_, directory);
    SetCurrentDirectory(currentDrive_ + directory);
    // "C:\WORK" that was entered as a directory, or "C:\WORK\" with nothing after it, leaves no
    // file name, so the pattern goes into the edit; "C:\WORK\PLAN.EXT" leaves the name without its
    // path.
    std::string name =
        isDirectory || (base.IsEmpty() && extension.IsEmpty()) ? pattern_ : std::string(base.Text()) + extension.Text();
    if (kind)
        kind->AdjustFileName(name);
    SetNameText(name);
    return true;
}
