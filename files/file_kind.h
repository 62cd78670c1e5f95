// FileKind: one object per kind of file the user opens and saves (projects, resource tables,
// the setup libraries, preference files, text and MPX exchange). The file dialog, the batch
// player, the command line and the exit walk hold the application-wide kinds and call their
// virtual operations without knowing what lies behind them.
//
// Open and Save answer 0 when done and -1 when not; a kind reports its own failures.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

class SetupFileFlags;

namespace FileKindResult {
inline constexpr int16_t Done = 0;
inline constexpr int16_t NotDone = -1;
}  // namespace FileKindResult

// The messages of the file kinds.
namespace file_kind_text {
inline constexpr uint16_t CannotWrite = 6731;
inline constexpr uint16_t CannotRead = 6732;
// Why a file could not be read, when it is not a read error.
inline constexpr uint16_t NotFound = 6708;
inline constexpr uint16_t NoPermission = 6709;
inline constexpr uint16_t IsADirectory = 6710;
inline constexpr uint16_t Damaged = 6711;
inline constexpr uint16_t OutOfMemory = 6733;
inline constexpr uint16_t ReadOnly = 6734;
inline constexpr uint16_t InvalidPassword = 6735;
inline constexpr uint16_t InUse = 6736;
inline constexpr uint16_t GroupMemberReadOnly = 6744;
inline constexpr uint16_t RetrievedReadOnly = 6746;
inline constexpr uint16_t NoFileName = 6802;
inline constexpr uint16_t RetrievedFromRemovable = 6412;
inline constexpr uint16_t SavedToRemovable = 6413;
inline constexpr uint16_t ReportFontsReplaced = 6563;
inline constexpr uint16_t HeaderFooterFontsReplaced = 6564;
inline constexpr uint16_t NoPreferenceSections = 474;
inline constexpr uint16_t SplitGroupQuestion = 1726;
inline constexpr uint16_t GroupSaveNotice = 6737;
}  // namespace file_kind_text

class FileKind {
public:
    // flags: the setup-library flags, which say whether start-up is over (problems are then
    // reported at once) and keep the library bits; null behaves as after start-up.
    explicit FileKind(SetupFileFlags* flags) : flags_(flags) {}
    virtual ~FileKind() = default;
    FileKind(const FileKind&) = delete;
    FileKind& operator=(const FileKind&) = delete;

    // String ids of the type name and of the default file name (0: none).
    virtual uint16_t TypeNameId() const { return 0; }
    virtual uint16_t DefaultNameId() const { return 0; }
    // name null or empty: the kind's own name where it has one.
    virtual int16_t Open(const char* name, bool merge, win::HWND owner) = 0;
    virtual int16_t Save(const char* name, bool saveAs, win::HWND owner) = 0;
    virtual int16_t Reset() { return 0; }
    virtual std::string CurrentFileName() const { return {}; }
    virtual void SetFileName(const char*) {}
    // Whether what is loaded may be thrown away, so that an open replaces it.
    virtual bool MayClose() const = 0;
    virtual void BeforeFileDialog() {}
    virtual void AdjustFileName(std::string&) const {}

    // The default file name in the current directory of the current drive becomes the name.
    void SetDefaultPath();
    // The default file name in the program's own folder becomes the name (the setup
    // libraries, which the program keeps there wherever it is started).
    void SetProgramFolderDefaultPath();
    // The message of a failed open (writing false) or save of the named file; nothing for
    // the results that were reported already, while a batch records without performing, or
    // while messages are suppressed.
    void ReportIoError(const char* name, bool writing, uint16_t code) const;

    SetupFileFlags* Flags() const { return flags_; }
    bool StartupOver() const;

    // The warning that the named file lies on removable media (saved: it was written there);
    // during start-up it is only noted, to be given once when start-up ends. The loads give it
    // too, for a file they keep locked (a retrieved table, the members of a group).
    void WarnRemovableMedia(const char* name, bool saved) const;

protected:
    // The warning that the named file was opened for reading only.
    void WarnReadOnly(const char* name, win::HWND owner) const;
    // The message for a save without a file name; -1.
    int16_t RefuseNoFileName() const;
    // Records the open of name as a batch command when a batch is recorded.
    static void RecordOpen(const char* name, uint8_t mode, int16_t kindNumber, uint16_t titleId);

private:
    SetupFileFlags* flags_;
};

// Whether the text is empty or holds only blanks.
bool IsBlankName(const char* name);
// The message text of a result code (0 when it shows none): the read or the write message.
uint16_t FileResultMessageId(uint16_t code, bool writing);
