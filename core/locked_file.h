// LockedFile: the file state of a library or document that the user opens and saves by name.
// It remembers the file's name, may keep the file open (denying other writers) between reads
// and saves, and knows when the file could only be opened for reading.
//
// Saving is safe: the new contents go to a new scratch file beside the old one (made by
// exclusive create under a hidden name of the program's own pattern, with the old file's
// permissions), which is committed and then renamed over the old one, and the folder synced;
// a save that fails half way leaves the old file whole under its name. The backup copy (for
// instance ".CA$") is made before writing the same way, so that a good backup is replaced only
// by another good one. Scratch files that a cut-off save left are cleared by the next save.
// A symbolic link is saved through: its target is replaced, and the link stays. While a save
// runs, the old file stays held against other writers; after the rename a file that is kept
// open is opened again and held the same way.
#pragma once

#include "core/disk_file.h"
#include "core/result.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <memory>
#include <string>

// Results of the locked-file operations.
namespace LockedFileResult {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t InputOutput = 1;  // writing or committing the new file failed
inline constexpr uint16_t CannotOpen = 500;
inline constexpr uint16_t ReadOnly = 502;
inline constexpr uint16_t Cancelled = 504;
inline constexpr uint16_t InUse = 506;  // in use by another user
}  // namespace LockedFileResult

// "File "%s" already exists on disk.  Would you like to continue and overwrite it?"
inline constexpr uint16_t kOverwriteQuestionId = 6729;

class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    const char* Name() const { return name_.c_str(); }
    bool KeepOpen() const { return keepOpen_; }
    void SetKeepOpen(bool keep) { keepOpen_ = keep; }
    bool IsReadOnly() const { return readOnly_; }
    void ClearReadOnly() { readOnly_ = false; }
    // Opens the next file read-only from the start, without asking for the write lock.
    bool ReadOnlyRequested() const { return readOnlyRequested_; }
    void SetReadOnlyRequested(bool requested) { readOnlyRequested_ = requested; }
    bool HoldsOpenFile() const { return open_ != nullptr && !open_->IsClosed(); }

    // Opens the named file for reading and writing while denying other writers (a second
    // program that opens it so is refused); when another program holds it, or the file may not
    // be written, opens it shared for reading only and sets readOnly. 0 or 500.
    Result OpenForRead(const char* name, DiskFile& file, bool& readOnly);

    // After a clean read or a save-as: the file becomes this object's file. An open file
    // stays open only with the keep-open flag; readOnly says how it was opened.
    void TakeOver(const char* name, std::unique_ptr<DiskFile> file, bool readOnly);
    // Takes the other object's name, flags and kept-open file (which stays open and held);
    // the other is left closed and unnamed. What this object held before is closed.
    void TakeFrom(LockedFile& other);

    // Prepares a save under name: refuses a save of a file used read-only over itself (under
    // any name that resolves to it) and a read-only file (502); asks before a save-as
    // overwrites an existing file (No gives 504); refuses one another program holds (506);
    // with backup set, the existing file is to be kept under the name with backupExtension
    // (backup is cleared when there is no such file or its name has no extension); opens file
    // for writing beside the old one (506 or 500).
    Result BeginSave(const char* name, DiskFile& file, bool saveAs, bool& backup, const char* backupExtension);
    // Commits the new file, makes the backup of the old one (a second name where the disk
    // allows one, a copy elsewhere) and puts the new file in place of the old one: 0, or 1
    // when that failed (the new file is then removed and the old one stays, still held when
    // it was). A backup copy that could not be made is told once the file is saved. On success the
    // saved file is this object's file, no longer read-only, and with the keep-open flag it is
    // open again and held against other writers.
    Result FinishSave(DiskFile& file);
    // After a failed save: closes and removes the new file; the old file and this object's
    // state are as they were before BeginSave.
    void RollBackSave(DiskFile& file);

    void Close();

    // Opens this object's own file again and holds it (with the keep-open flag); false when
    // it could only be opened for reading, which readOnly then says.
    void HoldOwnFile();

private:
    void ReleaseTarget();

    std::string name_;
    std::unique_ptr<DiskFile> open_;  // the kept-open file, null when none
    bool keepOpen_ = false;
    bool readOnly_ = false;
    bool readOnlyRequested_ = false;

    // During a save.
    std::string target_;     // the file replaced (a symbolic link's target)
    std::string savedName_;  // the name the save was asked for, this object's name afterwards
    std::string newPath_;
    std::string backupPath_;       // the backup the save makes of the old file, empty for none
    std::string lostBackup_;       // the backup copy that could not be made, told once the save is done
    win::HFILE targetGuard_ = -1;  // the old file, held against other writers until replaced
    bool guardIsOwnFile_ = false;  // the guard is the kept-open file's own handle
};
