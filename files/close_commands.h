// The Save, Close and Close All commands of the File menu and the exit walk over the open
// projects, the shared resource table and the setup libraries. The main frame calls these;
// the saves go through the application-wide project and table file kinds (files/file_kinds.h).
#pragma once

#include "files/exit_walk.h"
#include "platform/kernel/win_types.h"

#include <cstdint>

class ChangeNode;
class Project;

// ---- Walks over the open projects, in list order ----
Project* FirstProjectNeedingName();
bool AnyProjectNeedsName();
bool AnyProjectUnsaved();
// Closes every open project that does not need a Save As (CloseNamedProjects) or every one
// that does (CloseUnnamedProjects); the first project left becomes active after each.
void CloseNamedProjects();
void CloseUnnamedProjects();
// Every open project is no longer saved.
void MarkAllProjectsUnsaved();
// Every open project whose resource-table file differs (letters in either case) from the
// table's current file takes that file's name and is no longer saved.
void AdoptTableFileName();

// The notices about the table's file (1, 3, 4, 7); 7 only while commands are performed and
// messages are not suppressed.
void ShowTableNotice(int16_t number, win::HWND owner);

// ---- The commands ----
// The project part of Save: a project that needs a name goes to the Save As dialog, else it
// is saved in place with the busy pointer shown.
void SaveActiveProject(win::HWND owner);
// The Save command: the resource table first (a table that needs a name goes to its Save As
// dialog, after the notice, and nothing else happens), then the active project; change code
// 4 goes out from node.
void SaveCommand(win::HWND owner, ChangeNode* node);
// Close and Close All: true when the caller must run the Save As dialog for projects (the
// user chose Save for a project that needs a name); nothing was closed then.
[[nodiscard]] bool CloseActiveProject(win::HWND owner, ChangeNode* node);
[[nodiscard]] bool CloseAllProjects(win::HWND owner, ChangeNode* node);

// ---- Closing the program ----
// What the exit walk reads and does, over the open-project list, the shared resource table,
// the project and table file kinds, the save prompts and the setup-file flags.
class OpenFilesExitSubject final : public ExitWalkSubject {
public:
    explicit OpenFilesExitSubject(win::HWND owner) : owner_(owner) {}
    int32_t ProjectCount() const override;
    bool ProjectSaved(int32_t index) const override;
    bool ProjectNeedsName(int32_t index) const override;
    bool TableSaved() const override;
    bool TableNeedsName() const override;
    int16_t AskUnsavedChanges(int16_t number) override;
    [[nodiscard]] bool SaveTable() override;
    [[nodiscard]] bool SaveProject(int32_t index) override;
    void MakeActive(int32_t index) override;
    void CloseNamedProjects() override;
    int16_t AskSetupChanges() override;

private:
    win::HWND owner_;
};

// The exit walk over the open files (ExitWalkResult); when the walk did not end with Done and
// the active project changed on the way, change code 2 goes out from the root. A file that
// needs a name while no Save As dialog is registered cancels the exit.
int16_t RunExitWalk(win::HWND owner);
// Fills the files seam's exit walk with RunExitWalk (null withdraws it).
void RegisterExitWalk(bool registered);
