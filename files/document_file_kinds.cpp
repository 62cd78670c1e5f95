/*
 * Opens, saves and resets the documents behind the file commands. Opening a project or the table
 * refuses a blank name, records the request, asks whether a batch should really perform it, loads
 * the file, and then reports an error or gives the read-only or removable-media warning. Saving
 * picks the typed name for a save under a new name and the document's own name otherwise. The text
 * and MPX kinds hand the name to the exchange services and turn the answer into Done or NotDone.
 * The documents are looked up afresh on each call, so no pointer to them is kept here.
 */
#include "files/document_file_kinds.h"

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/project_file.h"
#include "files/services/file_kind_services.h"
#include "files/table_file.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/kernel/win_types.h"
#include "resource/resource_table.h"

namespace {

constexpr uint16_t kOpenProjectTitle = 1339;
constexpr uint16_t kOpenTableTitle = 1340;
constexpr int16_t kFileFormat = 50;
constexpr std::size_t kTextBaseChars = 7;
// Answers of a Yes/No question box.
constexpr int16_t kYes = 6;
constexpr uint16_t kYesNo = 4;

// Null when there is no project list or no active project; the callers test for it.
Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

void NoteLastProject(const char* name) { GetFileKindServices().setLastProject(name); }

}  // namespace

// ---- Projects ----

int16_t ProjectFileKind::Open(const char* name, bool, win::HWND owner)
{
    if (IsBlankName(name))
        return FileKindResult::NotDone;
    // Recorded before the batch test, so the request is noted even when the file is not opened;
    // that case still answers Done.
    RecordOpen(name, 0, 0, kOpenProjectTitle);
    if (!BatchShouldPerform())
        return FileKindResult::Done;
    if (const uint16_t result = OpenProjectFile(owner, name); result != 0) {
        ReportIoError(name, false, result);
        return FileKindResult::NotDone;
    }
    NoteLastProject(name);
    // Asked for only after the load, so the warnings look at the project that is active then.
    // Read-only goes before removable media: at most one warning is shown.
    if (const Project* project = ActiveProject()) {
        if (project->file.IsReadOnly())
            WarnReadOnly(name, owner);
        else if (project->file.KeepOpen())
            WarnRemovableMedia(name, false);
    }
    return FileKindResult::Done;
}

int16_t ProjectFileKind::Save(const char* name, bool saveAs, win::HWND owner)
{
    Project* project = ActiveProject();
    ResourceTable* table = ResourceTable::Global();
    if (!project || !table)
        return FileKindResult::Done;
    // The name argument counts only for saveAs; a null one becomes empty and is refused below like
    // a blank one.
    const std::string chosen = saveAs ? (name ? name : "") : project->FileName();
    if (IsBlankName(chosen.c_str()))
        return RefuseNoFileName();

    uint16_t result = 0;
    // The question comes up only for a project with group members. Yes hands the save to the group
    // service; any other answer, or a project without members, takes the plain save.
    if (project->groupMembers.Count() > 0 && AskQuestion(file_kind_text::SplitGroupQuestion, kYesNo, owner) == kYes) {
        ShowWarning(file_kind_text::GroupSaveNotice, owner);
        // Without the group save nothing is written, and the group stays as it is.
        result = GetFileKindServices().saveGroupProject(owner, chosen.c_str(), *project, saveAs, kFileFormat);
    } else {
        // Cleared before the write, so the project is saved as an ordinary one; the mask leaves
        // the other flags alone.
        project->projectFlags &= uint8_t(~Project::kGroupProject);
        result = SaveProjectFile(chosen.c_str(), *project, *table, saveAs, kFileFormat);
    }
    if (result != 0) {
        ReportIoError(chosen.c_str(), true, result);
        return FileKindResult::NotDone;
    }
    // Noted only after a successful save, so a failed one leaves the last project's name as it
    // was.
    NoteLastProject(chosen.c_str());
    if (saveAs && project->file.KeepOpen())
        WarnRemovableMedia(chosen.c_str(), true);
    return FileKindResult::Done;
}

int16_t ProjectFileKind::Reset()
{
    ProjectList* list = OpenProjects();
    if (list && list->active) {
        list->Remove(list->active);
        // Read after Remove, when the first entry is already the one that is left; with an empty
        // list nothing is active.
        list->active = list->first;
    }
    return 0;
}

std::string ProjectFileKind::CurrentFileName() const
{
    const Project* project = ActiveProject();
    return project ? std::string(project->FileName()) : std::string();
}

// ---- The resource table ----

int16_t TableFileKind::Open(const char* name, bool merge, win::HWND owner)
{
    ResourceTable* table = ResourceTable::Global();
    if (IsBlankName(name) || !table)
        return FileKindResult::NotDone;
    // Unlike a project, a table can be merged into the present one, so the request records which
    // of the two was asked for.
    RecordOpen(name, merge ? 1 : 0, 1, kOpenTableTitle);
    if (!BatchShouldPerform())
        return FileKindResult::Done;
    if (const uint16_t result = LoadTableFile(owner, name, *table, merge); result != 0) {
        ReportIoError(name, false, result);
        return FileKindResult::NotDone;
    }
    // The read-only warning also comes after a merge; the one for removable media comes only when
    // the file was opened on its own.
    if (table->file.IsReadOnly())
        WarnReadOnly(name, owner);
    else if (table->file.KeepOpen() && !merge)
        WarnRemovableMedia(name, false);
    return FileKindResult::Done;
}

int16_t TableFileKind::Save(const char* name, bool saveAs, win::HWND)
{
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return FileKindResult::Done;
    const std::string chosen = saveAs ? (name ? name : "") : table->FileName().Text();
    if (IsBlankName(chosen.c_str()))
        return RefuseNoFileName();
    if (const uint16_t result = SaveTableFile(chosen.c_str(), *table, saveAs, kFileFormat); result != 0) {
        ReportIoError(chosen.c_str(), true, result);
        return FileKindResult::NotDone;
    }
    if (saveAs && table->file.KeepOpen())
        WarnRemovableMedia(chosen.c_str(), true);
    return FileKindResult::Done;
}

int16_t TableFileKind::Reset()
{
    if (ResourceTable* table = ResourceTable::Global()) {
        // The table object is shared and stays in place; only its contents, its file and its
        // passwords go.
        table->Clear();
        table->file.Close();
        table->readWritePassword.Clear();
        table->readOnlyPassword.Clear();
    }
    return 0;
}

std::string TableFileKind::CurrentFileName() const
{
    const ResourceTable* table = ResourceTable::Global();
    return table ? std::string(table->FileName().Text()) : std::string();
}

void TableFileKind::SetFileName(const char* name)
{
    if (ResourceTable* table = ResourceTable::Global())
        table->SetFileName(name ? name : "");
}

bool TableFileKind::MayClose() const
{
    const ProjectList* list = OpenProjects();
    // Without a project list there are no assignments to lose, so the table may close.
    return !list || !list->AnyTaskHasAssignments();
}

// ---- Text and MPX exchange ----

int16_t TextFileKind::Open(const char* name, bool, win::HWND)
{
    if (IsBlankName(name))
        return FileKindResult::NotDone;
    // The flag gives the direction, false to read and true to write; the service answers 0 for
    // success.
    return GetFileKindServices().exchangeText(name, false) == 0 ? FileKindResult::Done : FileKindResult::NotDone;
}

int16_t TextFileKind::Save(const char* name, bool, win::HWND)
{
    if (IsBlankName(name))
        return RefuseNoFileName();
    return GetFileKindServices().exchangeText(name, true) == 0 ? FileKindResult::Done : FileKindResult::NotDone;
}

void TextFileKind::AdjustFileName(std::string& name) const
{
    String drive;
    String directory;
    String base;
    String extension;
    const uint16_t parts = SplitPath4(String(name.c_str()), drive, directory, base, extension);
    // A wildcard, an overlong part or a path without a file name leaves the name untouched.
    if ((parts & (kPathWildcard | kPathPartTooLong)) != 0 || (parts & kPathFileName) == 0)
        return;
    // A short name is padded so that the table letter comes eighth, as files written before
    // expect; a long one is kept as typed, so that it names its own set of files.
    std::string paddedBase = base.Text();
    // PLAN becomes PLAN___, seven characters; a base of seven or more is not changed.
    if (paddedBase.size() < kTextBaseChars)
        paddedBase.append(kTextBaseChars - paddedBase.size(), '_');
    String rebuilt;
    // If the parts cannot be put together again, the name stays as typed.
    if (MakeFullPath(rebuilt, drive, directory, String(paddedBase.c_str()), extension))
        name = rebuilt.Text();
}

int16_t MpxFileKind::Open(const char* name, bool, win::HWND)
{
    if (IsBlankName(name))
        return FileKindResult::NotDone;
    // Here true means success, the reverse of the 0 that exchangeText answers.
    return GetFileKindServices().importMpx(name) ? FileKindResult::Done : FileKindResult::NotDone;
}
