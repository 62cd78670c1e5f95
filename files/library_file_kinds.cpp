#include "files/library_file_kinds.h"

#include "calendar/calendar_library.h"
#include "core/disk_file.h"
#include "core/dos_path.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/file_kind_services.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/services/model_services.h"

#include <memory>
#include <strings.h>

namespace {

// Batch numbers and titles of the recorded opens.
constexpr uint16_t kOpenReportTitle = 1342;
constexpr uint16_t kOpenGraphTitle = 1344;
constexpr uint16_t kOpenFormulaTitle = 1343;
constexpr uint16_t kOpenFilterTitle = 1608;
constexpr uint16_t kOpenCalendarTitle = 1610;
constexpr uint16_t kOpenHeaderFooterTitle = 1609;

// Names the calendar that Reset creates when the library has no default one.
constexpr uint16_t kDefaultCalendarNameId = 1716;

// The libraries registered by their owners.
StreamLibrary* Filters() { return GetFileKindServices().filters; }
// The file kinds keep these functions rather than their results, so the library is looked up at
// the time of use and may still be null then.
StreamLibrary* Graphs() { return GetFileKindServices().graphs; }
StreamLibrary* Formulas() { return GetFileKindServices().formulas; }
StreamLibrary* Batch() { return GetFileKindServices().batch; }
OwnFileLibrary* Reports() { return GetFileKindServices().reports; }
OwnFileLibrary* HeadersFooters() { return GetFileKindServices().headersFooters; }

}  // namespace

// ---- What every library kind does ----

SetupLibraryFileKind::SetupLibraryFileKind(SetupFileFlags* flags, const Traits& traits)
    : FileKind(flags), traits_(traits)
{}

std::string SetupLibraryFileKind::CurrentFileName() const
{
    // Without a loaded file the name is empty, which Save takes as a sign to fall back to the
    // stored name.
    const LockedFile* file = LoadedFile();
    return file ? std::string(file->Name()) : std::string();
}

bool SetupLibraryFileKind::IsReadOnly() const
{
    const LockedFile* file = LoadedFile();
    return file && file->IsReadOnly();
}

void SetupLibraryFileKind::MarkChanged() const
{
    // The flags are optional; a kind built without them simply records no change.
    if (Flags())
        Flags()->MarkChanged(traits_.bit);
}

bool SetupLibraryFileKind::DefaultFileMissing() const
{
    // The stored name is a whole path (the default name in the program's folder); its
    // file-name part is what is compared with the default name.
    String lastPart;
    LastPathComponent(String(storedName_.c_str()), lastPart);
    const std::string defaultName = LoadResText(traits_.defaultNameId);
    // Only the default name, in either case, is excused for being absent. A missing file under
    // another name goes on to the read and is reported as an error.
    return !defaultName.empty() && strcasecmp(lastPart.Text(), defaultName.c_str()) == 0 &&
           !FileExists(String(storedName_.c_str()));
}

int16_t SetupLibraryFileKind::Open(const char* name, bool merge, win::HWND owner)
{
    // A library not built in this run has nothing to read into, and nothing changed.
    if (!LibraryPresent())
        return FileKindResult::NotDone;
    BeforeChoosingName();
    std::string chosen;
    if (!IsBlankName(name)) {
        chosen = name;
    } else {
        // A first run without the library's file is not an error: the library stays as built,
        // with what a new user starts with, and counts as changed, to be saved under the
        // default name without a question.
        if (DefaultFileMissing()) {
            AddFirstRunContent();
            if (SetupFileFlags* flags = Flags())
                flags->MarkBuiltWithDefaults(traits_.bit);
            return FileKindResult::NotDone;
        }
        chosen = storedName_;
    }
    if (traits_.batchNumber >= 0)
        RecordOpen(chosen.c_str(), traits_.recordsMerge && merge ? 1 : 0, traits_.batchNumber, traits_.batchTitleId);
    if (!BatchShouldPerform())
        return FileKindResult::Done;

    const bool merged = merge && traits_.merges;
    const ReadOutcome read = ReadLibrary(chosen.c_str(), merged);
    SetupFileFlags* flags = Flags();
    if (read.code != 0) {
        if (StartupOver())
            ReportIoError(chosen.c_str(), false, read.code);
        else
            flags->MarkAccessProblem(traits_.bit);
        MarkChanged();
        return FileKindResult::NotDone;
    }
    if (flags) {
        if (merged || read.fontsReplaced)
            flags->MarkChanged(traits_.bit);
        else
            flags->ClearChanged(traits_.bit);
    }
    if (read.fontsReplaced)
        ShowFontsReplaced(owner);
    // What is said of the file concerns the library's own file, which a merge leaves as it was.
    const LockedFile* file = merged ? nullptr : LoadedFile();
    if (file && file->IsReadOnly()) {
        if (StartupOver())
            WarnReadOnly(chosen.c_str(), owner);
        else
            flags->MarkAccessProblem(traits_.bit);
    } else if (file && file->KeepOpen()) {
        WarnRemovableMedia(chosen.c_str(), false);
    }
    return FileKindResult::Done;
}

int16_t SetupLibraryFileKind::Save(const char* name, bool saveAs, win::HWND)
{
    if (!LibraryPresent()) {
        // With no library there is nothing to write, so the changed bit must not stay set.
        if (Flags())
            Flags()->ClearChanged(traits_.bit);
        return FileKindResult::Done;
    }
    std::string chosen;
    if (saveAs) {
        chosen = name ? name : "";
    } else {
        chosen = CurrentFileName();
        if (chosen.empty()) {
            chosen = storedName_;
            // With no file loaded, a plain save becomes a Save As under the stored name, and from
            // here on it is handled as one, including the media warning.
            saveAs = true;
        }
    }
    if (IsBlankName(chosen.c_str())) {
        // A refused save leaves the content unsaved, so the library has to go on counting as
        // changed.
        MarkChanged();
        return RefuseNoFileName();
    }
    // The locked file's own refusals (read-only, in use, an overwrite declined) keep their
    // own messages; a failed write is "cannot write".
    const uint16_t code = WriteLibrary(chosen.c_str(), saveAs);
    if (code != 0) {
        ReportIoError(chosen.c_str(), true, code);
        MarkChanged();
        return FileKindResult::NotDone;
    }
    if (Flags())
        Flags()->ClearChanged(traits_.bit);
    const LockedFile* file = LoadedFile();
    // The warning belongs to a newly chosen file; a plain save back to the loaded file does not
    // repeat it.
    if (saveAs && file && file->KeepOpen())
        WarnRemovableMedia(chosen.c_str(), true);
    return FileKindResult::Done;
}

// ---- Libraries kept in streams ----

StreamLibraryFileKind::StreamLibraryFileKind(SetupFileFlags* flags, const Traits& traits, LibraryGetter library,
                                             bool resetsBeforeRead)
    : SetupLibraryFileKind(flags, traits), library_(library), resetsBeforeRead_(resetsBeforeRead)
{
    SetProgramFolderDefaultPath();
}

void StreamLibraryFileKind::BeforeChoosingName()
{
    if (StreamLibrary* library = library_())
        library->BeforeOpen();
}

void StreamLibraryFileKind::AddFirstRunContent()
{
    if (StreamLibrary* library = library_())
        library->AddFirstRunContent();
}

SetupLibraryFileKind::ReadOutcome StreamLibraryFileKind::ReadLibrary(const char* name, bool merge)
{
    StreamLibrary* library = library_();
    if (!library)
        return {LockedFileResult::InputOutput};
    auto stream = std::make_unique<DiskFile>();
    bool readOnly = false;
    if (const uint16_t result = file_.OpenForRead(name, *stream, readOnly); result != 0)
        return {result};
    if (!merge && resetsBeforeRead_)
        library->Empty();
    // The filter and formula libraries read their lines a byte at a time and the graph library
    // its records field by field: the buffer makes those reads copies from memory.
    (void)stream->SetBufferSize(kStreamLibraryBufferBytes);  // without the memory the read goes unbuffered
    const bool read = library->Read(*stream);
    (void)stream->SetBufferSize(0);  // a read buffer holds nothing that must be written
    if (!read) {
        (void)stream->Close();  // only read
        return {LockedFileResult::InputOutput};
    }
    library->AfterRead();
    if (merge) {
        // The library keeps its own file; the merged one is let go.
        (void)stream->Close();
    } else {
        file_.TakeOver(name, std::move(stream), readOnly);
    }
    return {};
}

Result StreamLibraryFileKind::WriteLibrary(const char* name, bool saveAs)
{
    StreamLibrary* library = library_();
    if (!library)
        return LockedFileResult::InputOutput;
    // The new content goes to a file beside the old one, which it replaces only when it was
    // written whole; these libraries keep no backup copy.
    DiskFile stream;
    bool backup = false;
    if (const uint16_t result = file_.BeginSave(name, stream, saveAs, backup, nullptr); result != 0)
        return result;
    (void)stream.SetBufferSize(kStreamLibraryBufferBytes);  // without the memory the save goes unbuffered
    if (!library->Write(stream) || stream.LastError() != 0) {
        file_.RollBackSave(stream);
        return LockedFileResult::InputOutput;
    }
    return file_.FinishSave(stream);
}

int16_t StreamLibraryFileKind::Reset()
{
    if (StreamLibrary* library = library_())
        library->Reset();
    // The reset content no longer matches the loaded file, so it must be offered for saving.
    MarkChanged();
    return 0;
}

FilterFileKind::FilterFileKind(SetupFileFlags* flags)
    : StreamLibraryFileKind(flags, {SetupLibraryBit::Filters, 1728, 1725, 7, kOpenFilterTitle, true, true}, Filters,
                            true)
{}

GraphFileKind::GraphFileKind(SetupFileFlags* flags)
    : StreamLibraryFileKind(flags, {SetupLibraryBit::Graphs, 1727, 1718, 5, kOpenGraphTitle, true, true}, Graphs, true)
{}

FormulaFileKind::FormulaFileKind(SetupFileFlags* flags)
    : StreamLibraryFileKind(flags, {SetupLibraryBit::Formulas, 1729, 1720, 6, kOpenFormulaTitle, false, false},
                            Formulas, false)
{}

BatchFileKind::BatchFileKind(SetupFileFlags* flags)
    : StreamLibraryFileKind(flags, {SetupLibraryBit::Batch, 1738, 6016, -1, 0, false, false}, Batch, true)
{}

int16_t BatchFileKind::Open(const char* name, bool, win::HWND owner)
{
    // A read would empty the batch library, so while a batch is being recorded the call reports
    // success and does nothing.
    if (GetFileKindServices().batchRecording())
        return FileKindResult::Done;
    const int16_t result = SetupLibraryFileKind::Open(name, false, owner);
    // A batch that could not be read whole is not kept in part.
    if (result != FileKindResult::Done) {
        // This also covers the missing default file, for which Open returns NotDone without
        // reading.
        if (StreamLibrary* library = library_())
            library->Empty();
    }
    return result;
}

// ---- Libraries with files of their own ----

OwnFileLibraryKind::OwnFileLibraryKind(SetupFileFlags* flags, const Traits& traits, LibraryGetter library,
                                       uint16_t fontsMessageId)
    : SetupLibraryFileKind(flags, traits), library_(library), fontsMessageId_(fontsMessageId)
{
    SetProgramFolderDefaultPath();
}

SetupLibraryFileKind::ReadOutcome OwnFileLibraryKind::ReadLibrary(const char* name, bool merge)
{
    OwnFileLibrary* library = library_();
    if (!library)
        return {LockedFileResult::InputOutput};
    ReadOutcome outcome;
    // The library opens and holds its own file, and sets fontsReplaced through the reference; Open
    // then marks the library as changed and shows the message.
    outcome.code = library->Read(name, merge, outcome.fontsReplaced);
    return outcome;
}

Result OwnFileLibraryKind::WriteLibrary(const char* name, bool saveAs)
{
    OwnFileLibrary* library = library_();
    return library ? library->Write(name, saveAs) : Result(LockedFileResult::InputOutput);
}

const LockedFile* OwnFileLibraryKind::LoadedFile() const
{
    OwnFileLibrary* library = library_();
    // An existing library gives a file object even when nothing is loaded, so Save tests for an
    // empty name rather than for null.
    return library ? &library->File() : nullptr;
}

void OwnFileLibraryKind::ShowFontsReplaced(win::HWND owner) const { ShowError(fontsMessageId_, owner); }

int16_t OwnFileLibraryKind::Reset()
{
    // Unlike the stream and calendar versions, this one does not touch the changed bit itself.
    if (OwnFileLibrary* library = library_())
        library->Reset();
    return 0;
}

ReportFileKind::ReportFileKind(SetupFileFlags* flags)
    : OwnFileLibraryKind(flags, {SetupLibraryBit::Reports, 1734, 1719, 4, kOpenReportTitle, false, true}, Reports,
                         file_kind_text::ReportFontsReplaced)
{}

HeaderFooterFileKind::HeaderFooterFileKind(SetupFileFlags* flags)
    : OwnFileLibraryKind(flags, {SetupLibraryBit::HeadersFooters, 1735, 1724, 9, kOpenHeaderFooterTitle, false, true},
                         HeadersFooters, file_kind_text::HeaderFooterFontsReplaced)
{}

// ---- The calendar library ----

CalendarFileKind::CalendarFileKind(SetupFileFlags* flags)
    : SetupLibraryFileKind(flags, {SetupLibraryBit::Calendars, 1730, 1723, 8, kOpenCalendarTitle, true, true})
{
    SetProgramFolderDefaultPath();
}

SetupLibraryFileKind::ReadOutcome CalendarFileKind::ReadLibrary(const char* name, bool merge)
{
    CalendarLibrary* library = RegisteredCalendarLibrary();
    if (!library)
        return {LockedFileResult::InputOutput};
    ReadOutcome outcome;
    // The result is kept instead of returned at once, because the rescheduling below must also run
    // after a failure.
    outcome.code = ReadCalendarLibrary(name, *library, merge);
    // The calendars may have changed under every project, whether the read went through or
    // stopped: each is scheduled again.
    GetModelServices().invalidateAndScheduleAllProjects();
    return outcome;
}

Result CalendarFileKind::WriteLibrary(const char* name, bool saveAs)
{
    CalendarLibrary* library = RegisteredCalendarLibrary();
    return library ? WriteCalendarLibrary(name, *library, saveAs) : Result(LockedFileResult::InputOutput);
}

// Without a registered library, Open returns NotDone, while Save returns Done and clears the
// changed bit.
bool CalendarFileKind::LibraryPresent() const { return RegisteredCalendarLibrary() != nullptr; }

const LockedFile* CalendarFileKind::LoadedFile() const
{
    const CalendarLibrary* library = RegisteredCalendarLibrary();
    return library ? &library->File() : nullptr;
}

int16_t CalendarFileKind::Reset()
{
    if (CalendarLibrary* library = RegisteredCalendarLibrary()) {
        // Unused calendars go first, so that the test below sees what is left and a missing
        // default is made anew.
        library->RemoveUnused();
        if (!library->DefaultCalendar()) {
            const std::string name = LoadResText(kDefaultCalendarNameId);
            library->Insert(0, std::make_unique<Calendar>(name.empty() ? "Default" : name.c_str()));
        }
        // The shared default is set again even when no calendar was created, so that it agrees
        // with the library after the removal.
        DefaultCalendarCell() = library->DefaultCalendar();
    }
    MarkChanged();
    return 0;
}
