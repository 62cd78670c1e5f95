// The dialogs of several projects at once: Open Group Project (the member files of a group
// about to be opened), Merge Projects and Group Projects (one dialog: the open projects to join)
// and Update Subprojects (the subproject tasks of the active project to roll up).
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <vector>

class Project;
class Task;

namespace group_dialog_ids {
inline constexpr uint16_t OpenGroupDialog = 6050;
inline constexpr uint16_t MemberList = 6051;
inline constexpr uint16_t MergeDialog = 6070;
inline constexpr uint16_t ProjectList = 6071;
inline constexpr uint16_t UpdateDialog = 6080;
inline constexpr uint16_t SubprojectList = 6081;
inline constexpr uint16_t AllLevels = 6082;
inline constexpr uint16_t DependencyDates = 6083;
inline constexpr uint16_t SubprojectStarts = 6084;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t GroupProjectsCaption = 6416;
inline constexpr uint16_t AlreadyGroupedQuestion = 6836;
}  // namespace group_dialog_ids

// Lists the group's member files; Continue answers 1, Cancel 0.
class OpenGroupProjectDialog final : public StandardDialog {
public:
    OpenGroupProjectDialog(::Window* owner, const Project& group);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    ListBox members_;
};

// Merge Projects, or Group Projects in group mode: OK joins the projects of the selected rows.
class MergeProjectsDialog final : public StandardDialog {
public:
    MergeProjectsDialog(::Window* owner, ChangeNode* parentNode, bool groupMode);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // Joins the marked projects; true when a merge or group was made.
    bool Join();

    bool groupMode_;
    TabularListBox projects_;
};

// Rolls the chosen subprojects up into their tasks of the active project.
class UpdateSubprojectsDialog final : public StandardDialog {
public:
    UpdateSubprojectsDialog(::Window* owner, ChangeNode* parentNode);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // True when something was updated.
    bool Update();

    TabularListBox subprojects_;
    CheckBox allLevels_;
    CheckBox dependencyDates_;
    CheckBox subprojectStarts_;
    std::vector<Task*> tasks_;  // the rows' tasks
};

// The Merge Projects command (or Group Projects, groupMode) and Update Subprojects: each runs its
// dialog; true when projects were joined or updated.
bool RunMergeProjects(::Window* owner, ChangeNode* parentNode, bool groupMode);
bool RunUpdateSubprojects(::Window* owner, ChangeNode* parentNode);

// The subproject tasks of a project in its current order: those that name an open project.
std::vector<Task*> SubprojectTasks(const Project& project);
