/*
 * Holds what the kinds of file share: default names, failure messages and warnings. A failure goes
 * through ReportIoError, which turns the result code into a message id, refines a general read
 * failure by probing the file, and adds the type and file name. Codes that map to 0 end there
 * silently. During start-up the removable-media warning is only marked as due in the shared flags.
 */
#include "files/file_kind.h"

#include "core/drive_helpers.h"
#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/file_kind_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"

#include <cstring>

namespace {

// The longest type name put into a message.
constexpr std::size_t kTypeNameChars = 29;
constexpr uint16_t kFormatError = 501;

// What keeps the file at name from being read, told apart from a read error.
uint16_t ReadFailureMessageId(const char* name, uint16_t code)
{
    // The probes go from general to specific: attributes, directory bit, then a trial open that
    // denies other users nothing. An open failure other than denied access falls through to the
    // code, so 501 reports a damaged file and other codes the general read message.
    uint16_t attributes = 0;
    const uint16_t error = win::DosGetFileAttributes(name ? name : "", attributes);
    if (error != 0)
        return file_kind_text::NotFound;
    if (attributes & win::kDosAttrDirectory)
        return file_kind_text::IsADirectory;
    win::HFILE probe = -1;
    const uint16_t opened = win::DosOpen(name, win::kDosAccessRead | win::kDosShareDenyNone, probe);
    if (opened == 0)
        win::DosClose(probe);
    else if (opened == win::kDosAccessDenied)
        return file_kind_text::NoPermission;
    return code == kFormatError ? file_kind_text::Damaged : file_kind_text::CannotRead;
}

}  // namespace

bool IsBlankName(const char* name)
{
    if (!name)
        return true;
    // Only blanks and tabs count as blank, so a line break makes the name non-blank.
    for (const char* c = name; *c; ++c) {
        if (*c != ' ' && *c != '\t')
            return false;
    }
    return true;
}

uint16_t FileResultMessageId(uint16_t code, bool writing)
{
    switch (code) {
    case 0:
    case 504:  // cancelled by the user
    case 507:  // a group operation that showed its own message
    case 508:  // a missing calendar the user chose not to create
        return 0;
    case 2:
        return file_kind_text::OutOfMemory;
    case 502:
        return file_kind_text::ReadOnly;
    case 505:
        return file_kind_text::InvalidPassword;
    case 506:
        return file_kind_text::InUse;
    case 509:
        return file_kind_text::GroupMemberReadOnly;
    // A read that failed with 501 gets CannotRead here; ReportIoError then turns it into Damaged
    // if the file can be opened.
    default:
        return writing ? file_kind_text::CannotWrite : file_kind_text::CannotRead;
    }
}

bool FileKind::StartupOver() const { return !flags_ || flags_->StartupOver(); }

void FileKind::SetDefaultPath()
{
    String path;
    // When no full path can be built, the bare default name is set instead, so the kind is still
    // given a name.
    if (!WorkingDirectoryPath(String(LoadResText(DefaultNameId()).c_str()), path))
        path = LoadResText(DefaultNameId()).c_str();
    SetFileName(path.Text());
}

void FileKind::SetProgramFolderDefaultPath()
{
    String path;
    if (!ProgramFolderPath(String(LoadResText(DefaultNameId()).c_str()), path))
        path = LoadResText(DefaultNameId()).c_str();
    SetFileName(path.Text());
}

void FileKind::ReportIoError(const char* name, bool writing, uint16_t code) const
{
    uint16_t messageId = FileResultMessageId(code, writing);
    if (messageId == 0 || MessageBoxesSilenced())
        return;
    // Only the general read message is refined; write failures and specific results such as InUse
    // keep their message.
    if (messageId == file_kind_text::CannotRead)
        messageId = ReadFailureMessageId(name, code);
    std::string typeName = LoadResText(TypeNameId());
    if (typeName.size() > kTypeNameChars)
        typeName.resize(kTypeNameChars);
    const std::string insertion = typeName + " \"" + (name ? name : "") + "\"";
    ShowErrorArg(messageId, insertion.c_str());
}

void FileKind::WarnRemovableMedia(const char* name, bool saved) const
{
    String path(name ? name : "");
    String drive;
    // A name without a drive is judged by the current drive; if that cannot be determined either,
    // no warning is given.
    if (SplitDrive(path, drive) == 0 && !GetCurrentDriveName(drive))
        return;
    if (drive.IsEmpty() || IsRemoteDrive(drive) || !IsRemovableDrive(drive))
        return;
    // StartupOver answers true for null flags, so flags_ is not null inside this branch.
    if (!StartupOver()) {
        flags_->SetRemovableNoticeDue();
        return;
    }
    ShowWarningArg(saved ? file_kind_text::SavedToRemovable : file_kind_text::RetrievedFromRemovable, name);
}

void FileKind::WarnReadOnly(const char* name, win::HWND owner) const
{
    ShowWarningArg(file_kind_text::RetrievedReadOnly, name, owner);
}

int16_t FileKind::RefuseNoFileName() const
{
    // The message and the result go together, so a Save can return this call directly.
    ShowError(file_kind_text::NoFileName);
    return FileKindResult::NotDone;
}

void FileKind::RecordOpen(const char* name, uint8_t mode, int16_t kindNumber, uint16_t titleId)
{
    const FileKindServices& services = GetFileKindServices();
    if (services.batchRecording())
        services.recordFileCommand(name, mode, kindNumber, titleId);
}
