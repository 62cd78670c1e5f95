// The Assign Resources dialog (DIALOG 6000): several resources of the resource table chosen
// in a multiple-selection list and assigned in one step, either to the selected tasks of
// every open project (or the current task when none is selected), or to one given task next
// to one of its assignments, as the distribution spreadsheet asks. The projects that received
// assignments are rescheduled and the views told (change code 24). A resource a task already
// has, or that the task refuses, is skipped without a message.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

class ChangeNode;
class Resource;
class Task;
class TaskAssignment;

namespace assign_resources_ids {
inline constexpr uint16_t Dialog = 6000;
inline constexpr uint16_t Resources = 6001;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t UndoGroupName = 7561;  // "Assign Resources"
}  // namespace assign_resources_ids

// Where the new assignments go.
struct AssignTarget {
    // 1: the selected tasks, else the current task; 0: the given task.
    uint8_t selectionMode = 1;
    // Mode 0: before the reference assignment (1) or after it (0).
    uint8_t insertBefore = 0;
    Task* task = nullptr;
    TaskAssignment* reference = nullptr;
};

class AssignResourcesDialog : public StandardDialog {
public:
    AssignResourcesDialog(::Window* parent, ChangeNode* parentNode, const AssignTarget& target = {});

    TabularListBox& Resources() { return *resources_; }
    // Row n's resource.
    const std::vector<Resource*>& Rows() const { return rows_; }
    void SelectRow(int16_t row, bool selected);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    std::vector<Resource*> ChosenResources() const;
    void Accept();

    AssignTarget target_;
    std::unique_ptr<TabularListBox> resources_;
    std::vector<Resource*> rows_;
};

// The Assign Resources command (514, item 725): the dialog in the undo group "Assign
// Resources", kept only when OK was pressed. Answers the dialog's result.
int16_t RunAssignResources(::Window* owner, ChangeNode* parentNode, const AssignTarget& target = {});
