// The New Project dialog: a new, empty project whose name, manager, start date, revision date,
// revision number and priority the user may edit; OK makes it the active open project (one
// Undo takes it away again), Cancel drops it.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

#include <array>
#include <cstdint>
#include <memory>

class Project;

namespace new_project_ids {
inline constexpr uint16_t Dialog = 550;
inline constexpr uint16_t FirstField = 551;  // 551 to 556 in the order of kNewProjectFields
inline constexpr uint16_t HelpButton = 8;
}  // namespace new_project_ids

// The project fields the dialog edits: Project Name, Manager, Start Date, Revision Date,
// Revision# and Priority.
inline constexpr std::array<uint16_t, 6> kNewProjectFields = {2, 7, 3, 10, 9, 15};

class NewProjectDialog final : public StandardDialog {
public:
    // The project is made with the dialog; null when it could not be.
    NewProjectDialog(::Window* owner, ChangeNode* parentNode);
    ~NewProjectDialog() override;

    bool HasProject() const { return project_ != nullptr; }
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    int16_t FieldOf(int16_t controlId) const;
    void ShowValue(std::size_t field);
    void Accept();

    std::unique_ptr<Project> project_;
    std::array<std::unique_ptr<SingleLineEdit>, 6> fields_;
};

// Runs the dialog: opens the undo group "Make New Project" (discarded when nothing was made);
// true when a project was added.
bool RunNewProjectDialog(::Window* owner, ChangeNode* parentNode);
