/*
 * Carries out Save, Close, Close All and the exit walk on the open-project list and the shared
 * resource table. Saves go through the file kinds, which are given no project, so code that saves
 * a particular project makes it active first. The close commands decide from the saved and
 * needs-name states whether to ask, then take projects off the list with undo off, and broadcast
 * after undo is back on. The exit walk reaches the same helpers through OpenFilesExitSubject.
 */
#include "files/close_commands.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/window_calls.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/save_prompts.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource_table.h"

#include <strings.h>

namespace {

constexpr int16_t kProjectFiles = 0;
constexpr int16_t kTableFiles = 1;

// Gives the message id for a table notice, or 0 for a number that has none: 3 gives 1908, while 2
// gives 0 and ShowTableNotice then shows nothing.
uint16_t TableNoticeId(int16_t number)
{
    switch (number) {
    case 1:
        return 1906;
    case 3:
        return 1908;
    case 4:
        return 1909;
    case 7:
        return 1912;
    default:
        return 0;
    }
}

ProjectList* List() { return OpenProjects(); }

Project* Active()
{
    ProjectList* list = List();
    return list ? list->active : nullptr;
}

// The project kind's save in place of the active project; false when it failed (the kind
// showed why) or when there is no project kind.
bool SaveActiveInPlace(win::HWND owner)
{
    FileKind* kind = GetFileKind(FileKindId::Project);
    return kind && kind->Save(nullptr, false, owner) == FileKindResult::Done;
}

bool SaveTableInPlace()
{
    FileKind* kind = GetFileKind(FileKindId::Table);
    return kind && kind->Save(nullptr, false, 0) == FileKindResult::Done;
}

void RunSaveAsDialog(int16_t fileType, win::HWND owner) { GetFilesServices().runSaveAsDialog(fileType, owner); }

// Closing a project (or several) runs with undo off and its history cleared: a closed project
// cannot be brought back by Undo.
class UndoOffWhileClosing {
public:
    // The manager may be null; then both constructor and destructor do nothing.
    UndoOffWhileClosing() : undo_(UndoManager::Instance())
    {
        if (undo_)
            undo_->DisableAndClear();
    }
    ~UndoOffWhileClosing()
    {
        if (undo_)
            undo_->Enable();
    }
    // A copy's destructor would turn undo on again while the first object is still closing
    // projects.
    UndoOffWhileClosing(const UndoOffWhileClosing&) = delete;
    UndoOffWhileClosing& operator=(const UndoOffWhileClosing&) = delete;

private:
    UndoManager* undo_;
};

// The first project left becomes active whichever one was removed: taking B from A, B, C makes A
// active. The list is not checked here, so callers must already know that it exists.
void RemoveProject(Project* project)
{
    ProjectList* list = List();
    list->Remove(project);
    list->active = list->first;
}

void CloseProject(Project* project, ChangeNode* node)
{
    {
        // The inner block ends the undo guard before the broadcast, so whoever hears of the change
        // finds undo on again.
        UndoOffWhileClosing undoOff;
        RemoveProject(project);
    }
    BroadcastChange(node, change_codes::kProjectClosed);
}

// Closes every open project for which needsName answers as wanted.
void CloseProjectsWhere(bool needsName)
{
    ProjectList* list = List();
    if (!list)
        return;
    for (Project* project = list->first; project;) {
        // The next project is read before the removal, since this one may no longer be used after
        // it.
        Project* next = project->next;
        if (project->NeedsSaveAs() == needsName)
            RemoveProject(project);
        project = next;
    }
}

void CloseAll(ChangeNode* node)
{
    {
        // One guard spans both passes. The first takes the projects that have a name and the
        // second those that need one, so together they cover the list.
        UndoOffWhileClosing undoOff;
        CloseNamedProjects();
        CloseUnnamedProjects();
    }
    BroadcastChange(node, change_codes::kProjectClosed);
}

}  // namespace

Project* FirstProjectNeedingName()
{
    ProjectList* list = List();
    for (Project* project = list ? list->first : nullptr; project; project = project->next) {
        if (project->NeedsSaveAs())
            return project;
    }
    return nullptr;
}

bool AnyProjectNeedsName() { return FirstProjectNeedingName() != nullptr; }

bool AnyProjectUnsaved()
{
    ProjectList* list = List();
    for (Project* project = list ? list->first : nullptr; project; project = project->next) {
        if (!project->IsSaved())
            return true;
    }
    return false;
}

void CloseNamedProjects() { CloseProjectsWhere(false); }
void CloseUnnamedProjects() { CloseProjectsWhere(true); }

void MarkAllProjectsUnsaved()
{
    ProjectList* list = List();
    for (Project* project = list ? list->first : nullptr; project; project = project->next)
        project->SetSaved(false);
}

void AdoptTableFileName()
{
    ProjectList* list = List();
    const ResourceTable* table = ResourceTable::Global();
    if (!list || !table)
        return;
    const char* tableFile = table->FileName().Text();
    for (Project* project = list->first; project; project = project->next) {
        // A name that differs only in case counts as the same file, so such a project keeps its
        // spelling and its saved state.
        if (strcasecmp(project->resourceTableFile.Text(), tableFile) != 0) {
            project->resourceTableFile = tableFile;
            project->SetSaved(false);
        }
    }
}

void ShowTableNotice(int16_t number, win::HWND owner)
{
    const uint16_t id = TableNoticeId(number);
    if (id == 0)
        return;
    if (number == 7 && MessageBoxesSilenced())
        return;
    ShowInfo(id, owner);
}

void SaveActiveProject(win::HWND owner)
{
    Project* project = Active();
    if (!project)
        return;
    if (project->NeedsSaveAs()) {
        RunSaveAsDialog(kProjectFiles, owner);
        return;
    }
    // The busy pointer covers only the save in place; the Save As path has returned by now. It is
    // taken off whether or not the save succeeded.
    SetMainWindowBusy(true);
    SaveActiveInPlace(owner);
    SetMainWindowBusy(false);
}

void SaveCommand(win::HWND owner, ChangeNode* node)
{
    if (ResourceTable* table = ResourceTable::Global(); table && !table->IsSaved()) {
        if (table->NeedsSaveAs()) {
            ShowTableNotice(1, owner);
            RunSaveAsDialog(kTableFiles, owner);
            return;
        }
        SaveTableInPlace();
    }
    SaveActiveProject(owner);
    // Goes out even when no project is active or a save failed; only the table's Save As path
    // above leaves without it.
    BroadcastChange(node, change_codes::kProjectListChanged);
}

// The answer does not tell whether the project was closed: false also stands for no active
// project, a cancelled question and a failed save.
bool CloseActiveProject(win::HWND owner, ChangeNode* node)
{
    Project* project = Active();
    if (!project)
        return false;
    // The saved state is tested before the name, so a project marked saved closes without a
    // question even if it needs a name.
    if (project->IsSaved()) {
        CloseProject(project, node);
        return false;
    }
    if (!project->NeedsSaveAs()) {
        switch (AskUnsavedChanges(7, owner)) {
        case SavePromptAnswer::Save:
            // The project is closed only after a successful save; a failed one leaves it open with
            // its changes.
            if (SaveActiveInPlace(0))
                CloseProject(project, node);
            break;
        case SavePromptAnswer::Discard:
            CloseProject(project, node);
            break;
        default:
            break;
        }
        return false;
    }
    switch (AskNeverSaved(1, owner)) {
    case SavePromptAnswer::Save:
        return true;
    case SavePromptAnswer::Close:
        CloseProject(project, node);
        break;
    default:
        break;
    }
    return false;
}

bool CloseAllProjects(win::HWND owner, ChangeNode* node)
{
    ProjectList* list = List();
    if (!list || !list->first)
        return false;
    // Projects that need a name are looked for before unsaved ones, so a single one brings up this
    // question even when all are marked saved. Here Close covers the whole list, including named
    // projects with changes, with no second question.
    if (Project* unnamed = FirstProjectNeedingName()) {
        // The project in question becomes active before the user is asked, and stays so if the
        // user cancels. The broadcast is skipped when it was active already.
        if (list->active != unnamed) {
            list->active = unnamed;
            BroadcastChange(node, change_codes::kActiveProjectChanged);
        }
        switch (AskNeverSaved(2, owner)) {
        case SavePromptAnswer::Save:
            return true;
        case SavePromptAnswer::Close:
            CloseAll(node);
            break;
        default:
            break;
        }
        return false;
    }
    // From here on no open project needs a name, so each can be saved in place.
    if (!AnyProjectUnsaved()) {
        CloseAll(node);
        return false;
    }
    switch (AskUnsavedChanges(8, owner)) {
    case SavePromptAnswer::Save:
        for (Project* project = list->first; project; project = project->next) {
            // The project kind saves whatever is active, so the loop moves the active project
            // along the list. If B fails among A, B and C, B is left active and C has not been
            // tried.
            list->active = project;
            if (!SaveActiveInPlace(0))
                return false;  // nothing is closed: what was saved stays open and saved
        }
        CloseAll(node);
        break;
    case SavePromptAnswer::Discard:
        CloseAll(node);
        break;
    default:
        break;
    }
    return false;
}

// ---- The exit walk ----

int32_t OpenFilesExitSubject::ProjectCount() const
{
    // Without a list the count is 0. The index methods below use the list unchecked, so they may
    // be called only with an index below this count.
    ProjectList* list = List();
    return list ? list->Count() : 0;
}

bool OpenFilesExitSubject::ProjectSaved(int32_t index) const
{
    const Project* project = List()->At(index);
    return project && project->IsSaved();
}

bool OpenFilesExitSubject::ProjectNeedsName(int32_t index) const
{
    const Project* project = List()->At(index);
    return project && project->NeedsSaveAs();
}

bool OpenFilesExitSubject::TableSaved() const
{
    const ResourceTable* table = ResourceTable::Global();
    // A missing table counts as saved, and TableNeedsName answers false for it, so it gives the
    // walk nothing to save or name.
    return !table || table->IsSaved();
}

bool OpenFilesExitSubject::TableNeedsName() const
{
    const ResourceTable* table = ResourceTable::Global();
    return table && table->NeedsSaveAs();
}

int16_t OpenFilesExitSubject::AskUnsavedChanges(int16_t number) { return ::AskUnsavedChanges(number, owner_); }

bool OpenFilesExitSubject::SaveTable() { return SaveTableInPlace(); }

bool OpenFilesExitSubject::SaveProject(int32_t index)
{
    // The project must be active before the save and remains so afterwards; RunExitWalk compares
    // the active project at the end to report such a move.
    MakeActive(index);
    return SaveActiveInPlace(0);
}

void OpenFilesExitSubject::MakeActive(int32_t index)
{
    if (Project* project = List()->At(index))
        List()->active = project;
}

void OpenFilesExitSubject::CloseNamedProjects()
{
    // The guard is needed here because the free function does not turn undo off itself. Its
    // leading :: matters too: without it this method would call itself.
    UndoOffWhileClosing undoOff;
    ::CloseNamedProjects();
}

int16_t OpenFilesExitSubject::AskSetupChanges()
{
    SetupFileFlags* flags = RegisteredSetupFileFlags();
    // With no setup flags registered there is nothing to ask, which counts as Done.
    return flags ? flags->AskSaveChanges(owner_) : ExitWalkResult::Done;
}

int16_t RunExitWalk(win::HWND owner)
{
    // Kept only to be compared after the walk and never followed, because the walk can close this
    // project.
    const Project* activeBefore = Active();
    OpenFilesExitSubject subject(owner);
    int16_t answer = PrepareExit(subject);
    // Without a Save As dialog a file that needs a name cannot get one: the exit stops rather
    // than asking the same question for ever.
    const bool needsName = answer == ExitWalkResult::ProjectNeedsName || answer == ExitWalkResult::TableNeedsName;
    if (needsName && !Provided(GetFilesServices(), &FilesServices::runSaveAsDialog))
        answer = ExitWalkResult::Cancelled;
    // Tested after the answer may have become Cancelled, so a walk stopped for want of a Save As
    // dialog still reports a changed active project.
    if (answer != ExitWalkResult::Done && Active() != activeBefore)
        BroadcastChange(ChangeNode::Root(), change_codes::kActiveProjectChanged);
    return answer;
}

void RegisterExitWalk(bool registered)
{
    // Withdrawing puts back the value that a freshly built FilesServices holds.
    GetFilesServices().exitWalk = registered ? RunExitWalk : FilesServices{}.exitWalk;
}
