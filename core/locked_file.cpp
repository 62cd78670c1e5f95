#include "core/locked_file.h"

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/dos_find.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr uint16_t kSharingViolation = 32;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kNotSameDevice = 17;
constexpr uint16_t kNotSupported = 50;
constexpr uint16_t kCopyChunk = 4096;
// "The backup copy %s could not be made.  The file is saved without it."
constexpr uint16_t kBackupNotMadeId = 6707;
// The overwrite question's buttons (Yes and No) and the answer No, as the window system codes them.
constexpr uint16_t kYesNoButtons = 0x0004;
constexpr int16_t kNoAnswer = 7;

bool InUseError(uint16_t error) { return error == kSharingViolation || error == kAccessDenied; }

std::string WithExtension(const std::string& path, const char* extension)
{
    String text(path.c_str());
    ReplaceExtension(text, String(extension), true);
    return text.Text();
}

// The scratch files of a save: ".~NAME.XXXXXXXX.kw6save" beside the file NAME they are to
// replace (so that the final rename stays on one drive), hidden, and made by exclusive
// create of a name not yet taken, so that no file already on disk is ever written over.
constexpr char kScratchPrefix[] = ".~";
constexpr char kScratchSuffix[] = ".kw6save";
constexpr int kScratchDigits = 8;
constexpr int kScratchAttempts = 64;
constexpr uint16_t kFileExists = 80;

std::size_t NameStart(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Whether entry is a scratch file of the file named name.
bool IsScratchOf(const std::string& entry, const std::string& name)
{
    const std::size_t fixed = sizeof kScratchPrefix - 1 + name.size() + 1;
    const std::size_t suffix = sizeof kScratchSuffix - 1;
    if (entry.size() != fixed + kScratchDigits + suffix)
        return false;
    if (entry.compare(0, sizeof kScratchPrefix - 1, kScratchPrefix) != 0 ||
        strncasecmp(entry.c_str() + sizeof kScratchPrefix - 1, name.c_str(), name.size()) != 0 ||
        entry[fixed - 1] != '.' || strcasecmp(entry.c_str() + fixed + kScratchDigits, kScratchSuffix) != 0)
        return false;
    for (int i = 0; i < kScratchDigits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(entry[fixed + std::size_t(i)])))
            return false;
    }
    return true;
}

// Removes the scratch files that saves of path left behind when they were cut off. One that
// a save running now holds refuses to go and stays, unless it is only a second name of
// heldFile (the file this save holds open): a backup's name cut off before its rename.
void ClearStaleScratch(const std::string& path, const std::string& heldFile = std::string())
{
    const std::string folder = path.substr(0, NameStart(path));
    const std::string name = path.substr(NameStart(path));
    win::DosTransferArea area;
    std::vector<std::string> stale;
    for (uint16_t found = win::DosFindFirst((folder + kScratchPrefix + "*").c_str(), win::kDosAttrHidden, area);
         found == 0; found = win::DosFindNext(area)) {
        if (IsScratchOf(area.longName, name))
            stale.push_back(folder + area.longName);
    }
    win::DosFindClose(area);
    for (const std::string& each : stale)
        if (win::DosDelete(each.c_str()) == kSharingViolation && !heldFile.empty())
            (void)win::DosDeleteSecondName(each.c_str(), heldFile.c_str());  // another's stays
}

// A scratch name for path not taken when it was drawn (one in 2^32 is taken again).
std::string DrawScratchName(const std::string& path)
{
    static std::mt19937 random{std::random_device{}()};
    char digits[kScratchDigits + 1];
    std::snprintf(digits, sizeof digits, "%08X", unsigned(random()));
    return path.substr(0, NameStart(path)) + kScratchPrefix + path.substr(NameStart(path)) + "." + digits +
           kScratchSuffix;
}

// Creates a new scratch file for path, open with others denied, and gives it the permissions
// of the file at like when there is one.
Result CreateScratchBeside(const std::string& path, DiskFile& file, const std::string& like)
{
    uint16_t error = kFileExists;
    for (int attempt = 0; attempt < kScratchAttempts && error == kFileExists; ++attempt) {
        file.SetPath(DrawScratchName(path).c_str());
        error = file.CreateNew(kFileReadWriteDenyAll);
    }
    if (error != 0)
        return error;
    uint16_t attributes = 0;
    if (!like.empty() && win::DosGetFileAttributes(like.c_str(), attributes) == 0 &&
        (error = win::DosCopyPermissions(like.c_str(), file.Handle())) != 0) {
        (void)file.Close();  // the scratch file is removed: the copy error is the one told
        win::DosDelete(file.Path());
    }
    return error;
}

// Whether the file name of a path has an extension: a file without one gets no backup copy,
// which would otherwise take the backup extension as its own.
bool HasExtension(const std::string& path)
{
    const std::size_t name = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (name == std::string::npos || dot > name);
}

// How making a backup went: made, failed, or refused by a disk that keeps no second name for
// a file (the backup is then copied).
enum class BackupLink : uint8_t { Made, Failed, NotPossible };

// Gives the file at sourcePath the backup's name the safe way: a second name under a new
// scratch name, renamed over the old backup, so that a good backup is only replaced by
// another one. Nothing is copied or written: the old file stays on disk as its own save left
// it, and it keeps its permissions and owner.
BackupLink LinkBackup(const std::string& sourcePath, const std::string& path)
{
    uint16_t error = kFileExists;
    for (int attempt = 0; attempt < kScratchAttempts && error == kFileExists; ++attempt)
        error = win::DosReplaceWithLink(sourcePath.c_str(), DrawScratchName(path).c_str(), path.c_str());
    if (error == 0)
        return BackupLink::Made;
    return error == kNotSupported || error == kNotSameDevice ? BackupLink::NotPossible : BackupLink::Failed;
}

// Copies the open file behind source (the file at sourcePath, from its start) to the backup
// at path the safe way: into a new scratch file with the source's permissions, committed
// and renamed over the old backup, so that a good backup is only replaced by another one.
bool CopyBackup(win::HFILE source, const std::string& sourcePath, const std::string& path)
{
    uint32_t position = 0;
    if (win::DosSeek(source, 0, win::kDosSeekStart, position) != 0)
        return false;
    DiskFile backup;
    if (CreateScratchBeside(path, backup, sourcePath) != 0)
        return false;
    uint8_t chunk[kCopyChunk];
    bool good = true;
    for (;;) {
        uint16_t done = 0;
        if (win::DosRead(source, chunk, kCopyChunk, done) != 0) {
            good = false;
            break;
        }
        if (done == 0)
            break;
        if (!backup.WriteExact(chunk, done)) {
            good = false;
            break;
        }
    }
    good = good && backup.Commit() == 0 && win::DosReplaceFile(backup.Path(), path.c_str()) == 0;
    const std::string scratch = backup.Path();
    (void)backup.Close();  // committed and in place, or removed below
    if (!good)
        win::DosDelete(scratch.c_str());
    return good;
}

// The backup of the file at sourcePath (open behind source): a second name where the disk
// allows one, a copy elsewhere.
bool MakeBackup(win::HFILE source, const std::string& sourcePath, const std::string& path)
{
    ClearStaleScratch(path, sourcePath);
    switch (LinkBackup(sourcePath, path)) {
    case BackupLink::Made:
        return true;
    case BackupLink::Failed:
        return false;
    case BackupLink::NotPossible:
        break;
    }
    return CopyBackup(source, sourcePath, path);
}

}  // namespace

LockedFile::~LockedFile()
{
    ReleaseTarget();
    Close();
}

void LockedFile::Close()
{
    if (open_)
        (void)open_->Close();  // the kept-open file is only held, never written through
    open_.reset();
}

Result LockedFile::OpenForRead(const char* name, DiskFile& file, bool& readOnly)
{
    readOnly = false;
    file.SetPath(name ? name : "");
    if (readOnlyRequested_) {
        readOnly = true;
        return file.Open(kFileReadDenyNone) == 0 ? LockedFileResult::Ok : LockedFileResult::CannotOpen;
    }
    // Read and write access with other writers denied: a second program that asks for the
    // same is refused and falls back to reading, so only one of them can save.
    uint16_t error = file.Open(kFileReadWriteDenyWrite);
    if (error != 0 && InUseError(error)) {
        error = file.Open(kFileReadDenyNone);
        if (error == 0)
            readOnly = true;
    }
    return error == 0 ? LockedFileResult::Ok : LockedFileResult::CannotOpen;
}

void LockedFile::TakeOver(const char* name, std::unique_ptr<DiskFile> file, bool readOnly)
{
    Close();
    name_ = name ? name : "";
    readOnly_ = readOnly;
    if (file && keepOpen_ && !file->IsClosed())
        open_ = std::move(file);
    else if (file)
        (void)file->Close();  // read whole, or saved and committed: nothing is pending
}

void LockedFile::TakeFrom(LockedFile& other)
{
    if (&other == this)
        return;
    Close();
    name_ = std::move(other.name_);
    open_ = std::move(other.open_);
    keepOpen_ = other.keepOpen_;
    readOnly_ = other.readOnly_;
    readOnlyRequested_ = other.readOnlyRequested_;
    other.name_.clear();
    other.open_.reset();
    other.readOnly_ = false;
    other.readOnlyRequested_ = false;
}

Result LockedFile::BeginSave(const char* name, DiskFile& file, bool saveAs, bool& backup, const char* backupExtension)
{
    ReleaseTarget();
    const std::string given = name ? name : "";
    if (given.empty())
        return LockedFileResult::CannotOpen;
    // Through a symbolic link the file it names is saved, beside it; the name stays the link.
    std::string target;
    if (win::DosFinalPath(given.c_str(), target) != 0)
        target = given;
    const bool ownFile = !name_.empty() && (strcasecmp(given.c_str(), name_.c_str()) == 0 ||  // DOS names
                                            win::DosSameFile(target.c_str(), name_.c_str()));
    // A file used read-only is saved under another name only, never over itself.
    if (ownFile && readOnly_)
        return LockedFileResult::ReadOnly;

    uint16_t attributes = 0;
    const bool exists = win::DosGetFileAttributes(target.c_str(), attributes) == 0;
    if (exists && (attributes & win::kDosAttrDirectory))
        return LockedFileResult::CannotOpen;
    if (exists && (attributes & win::kDosAttrReadOnly))
        return LockedFileResult::ReadOnly;
    // A quiet batch cannot be asked, and an answer other than Yes keeps the file: it is kept.
    if (exists && saveAs &&
        (MessageBoxesSilenced() || AskQuestionArg(kOverwriteQuestionId, given.c_str(), kYesNoButtons) == kNoAnswer))
        return LockedFileResult::Cancelled;

    // The old file is held against other writers until the new one replaces it: through our
    // own kept-open handle, or through a guard opened as a loaded file is.
    if (ownFile && HoldsOpenFile()) {
        targetGuard_ = open_->Handle();
        guardIsOwnFile_ = true;
    } else if (exists) {
        const uint16_t error = win::DosOpen(target.c_str(), uint8_t(kFileReadWriteDenyWrite), targetGuard_);
        if (error != 0) {
            targetGuard_ = -1;
            return InUseError(error) ? LockedFileResult::InUse : LockedFileResult::CannotOpen;
        }
    }
    // The backup is made once the new file is on disk, so that a save that fails keeps it.
    backup = backup && exists && backupExtension && HasExtension(target);
    if (backup)
        backupPath_ = WithExtension(target, backupExtension);

    ClearStaleScratch(target);
    const uint16_t error = CreateScratchBeside(target, file, exists ? target : std::string());
    if (error != 0) {
        ReleaseTarget();
        return InUseError(error) ? LockedFileResult::InUse : LockedFileResult::CannotOpen;
    }
    target_ = target;
    savedName_ = given;
    newPath_ = file.Path();
    return LockedFileResult::Ok;
}

Result LockedFile::FinishSave(DiskFile& file)
{
    // Renamed while still open and held, so that no other save takes it for a stale one.
    uint16_t error = file.Commit();
    if (error == 0 && !backupPath_.empty() && !MakeBackup(targetGuard_, target_, backupPath_))
        lostBackup_ = backupPath_;
    if (error == 0)
        error = win::DosReplaceFile(newPath_.c_str(), target_.c_str());
    (void)file.Close();  // committed and in place: what closing says no longer matters
    if (error != 0) {
        win::DosDelete(newPath_.c_str());
        ReleaseTarget();
        return LockedFileResult::InputOutput;
    }
    // The old file is gone from its name: its handles are let go, and the saved file is ours.
    const std::string saved = savedName_;
    const std::string lostBackup = lostBackup_;
    ReleaseTarget();
    Close();
    name_ = saved;
    readOnly_ = false;
    HoldOwnFile();
    if (!lostBackup.empty())
        ShowWarningArg(kBackupNotMadeId, lostBackup.c_str());
    return LockedFileResult::Ok;
}

void LockedFile::RollBackSave(DiskFile& file)
{
    (void)file.Close();  // the new file is removed: the save's own error is the one told
    if (!newPath_.empty())
        win::DosDelete(newPath_.c_str());
    ReleaseTarget();
}

void LockedFile::ReleaseTarget()
{
    if (targetGuard_ != -1 && !guardIsOwnFile_)
        win::DosClose(targetGuard_);
    targetGuard_ = -1;
    guardIsOwnFile_ = false;
    target_.clear();
    savedName_.clear();
    lostBackup_.clear();
    backupPath_.clear();
    newPath_.clear();
}

void LockedFile::HoldOwnFile()
{
    if (!keepOpen_ || name_.empty() || HoldsOpenFile())
        return;
    auto file = std::make_unique<DiskFile>(name_.c_str());
    bool readOnly = false;
    if (OpenForRead(name_.c_str(), *file, readOnly) == 0) {
        open_ = std::move(file);
        readOnly_ = readOnly;
    }
}
