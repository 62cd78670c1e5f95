#include "core/locked_file.h"

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "platform/kernel/dos_files.h"

#include <strings.h>

namespace {

constexpr uint16_t kSharingViolation = 32;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kCopyChunk = 4096;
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

// The name the new contents are written under before they replace the old file: beside it,
// so that the final rename stays on one drive.
std::string NewFileBeside(const std::string& path)
{
    std::string candidate = WithExtension(path, "$$$");
    if (candidate == path)
        candidate = WithExtension(path, "$$#");
    return candidate;
}

// Whether the file name of a path has an extension: a file without one gets no backup copy,
// which would otherwise take the backup extension as its own.
bool HasExtension(const std::string& path)
{
    const std::size_t name = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (name == std::string::npos || dot > name);
}

// Copies the open file behind source (from its start) to a new file at path.
bool CopyToBackup(win::HFILE source, const std::string& path)
{
    uint32_t position = 0;
    if (win::DosSeek(source, 0, win::kDosSeekStart, position) != 0)
        return false;
    DiskFile backup(path.c_str());
    if (backup.Create() != 0)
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
    if (backup.Commit() != 0)
        good = false;
    if (backup.Close() != 0)
        good = false;
    if (!good)
        win::DosDelete(path.c_str());
    return good;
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
        open_->Close();
    open_.reset();
}

uint16_t LockedFile::OpenForRead(const char* name, DiskFile& file, bool& readOnly)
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
        file->Close();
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

uint16_t LockedFile::BeginSave(const char* name, DiskFile& file, bool saveAs, bool& backup, const char* backupExtension)
{
    ReleaseTarget();
    const std::string target = name ? name : "";
    if (target.empty())
        return LockedFileResult::CannotOpen;
    const bool ownFile = !name_.empty() && strcasecmp(target.c_str(), name_.c_str()) == 0;  // DOS names
    if (ownFile && readOnly_ && !saveAs)
        return LockedFileResult::ReadOnly;

    uint16_t attributes = 0;
    const bool exists = win::DosGetFileAttributes(target.c_str(), attributes) == 0;
    if (exists && (attributes & win::kDosAttrDirectory))
        return LockedFileResult::CannotOpen;
    if (exists && (attributes & win::kDosAttrReadOnly))
        return LockedFileResult::ReadOnly;
    // A quiet batch cannot be asked, and an answer other than Yes keeps the file: it is kept.
    if (exists && saveAs &&
        (MessageBoxesSilenced() || AskQuestionArg(kOverwriteQuestionId, target.c_str(), kYesNoButtons) == kNoAnswer))
        return LockedFileResult::Cancelled;

    // The old file is held against other writers until the new one replaces it: through our
    // own kept-open handle, or through a guard opened as a loaded file is.
    if (ownFile && HoldsOpenFile() && !readOnly_) {
        targetGuard_ = open_->Handle();
        guardIsOwnFile_ = true;
    } else if (exists) {
        const uint16_t error = win::DosOpen(target.c_str(), uint8_t(kFileReadWriteDenyWrite), targetGuard_);
        if (error != 0) {
            targetGuard_ = -1;
            return InUseError(error) ? LockedFileResult::InUse : LockedFileResult::CannotOpen;
        }
    }
    if (backup)
        backup = exists && backupExtension && HasExtension(target) &&
                 CopyToBackup(targetGuard_, WithExtension(target, backupExtension));

    target_ = target;
    newPath_ = NewFileBeside(target);
    file.SetPath(newPath_.c_str());
    const uint16_t error = file.Create(kFileReadWriteDenyAll);
    if (error != 0) {
        ReleaseTarget();
        return InUseError(error) ? LockedFileResult::InUse : LockedFileResult::CannotOpen;
    }
    return LockedFileResult::Ok;
}

uint16_t LockedFile::FinishSave(DiskFile& file)
{
    uint16_t error = file.Commit();
    const uint16_t closeError = file.Close();
    if (error == 0)
        error = closeError;
    if (error == 0)
        error = win::DosReplaceFile(newPath_.c_str(), target_.c_str());
    if (error != 0) {
        win::DosDelete(newPath_.c_str());
        ReleaseTarget();
        return LockedFileResult::InputOutput;
    }
    // The old file is gone from its name: its handles are let go, and the saved file is ours.
    const std::string target = target_;
    ReleaseTarget();
    Close();
    name_ = target;
    readOnly_ = false;
    HoldOwnFile();
    return LockedFileResult::Ok;
}

void LockedFile::RollBackSave(DiskFile& file)
{
    file.Close();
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
