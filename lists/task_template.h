// TaskTemplate: the Task template, a form on dialog 1827 that shows and edits the main fields of
// the active project's current task: eighteen editable fields (edits and drop-down lists) and
// six values the scheduler computes. An edit is committed when it loses the focus (Enter moves
// the focus away and back) through the task's own text-set operation, so that each field is
// parsed and undone as a task-sheet cell; every commit ends the edit, and the pane shows the
// rescheduled values at once. It also inserts tasks before or after the current one and puts
// the focused edit's text through the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/result.h"
#include "lists/template_pane.h"

class FieldControl;
class Project;
class Task;

namespace task_template_ids {
inline constexpr uint16_t kDialog = 1827;
inline constexpr uint16_t kEnter = 1;  // the hidden default button
inline constexpr uint16_t kTaskNumber = 1841;
inline constexpr uint16_t kDuration = 1831;
inline constexpr uint16_t kTimeScale = 1843;
inline constexpr uint16_t kSchedType = 1842;
inline constexpr uint16_t kCalendar = 1845;
inline constexpr uint16_t kElapsedDuration = 1844;
inline constexpr uint16_t kFreeFloat = 1849;
inline constexpr uint16_t kTotalFloat = 1850;
inline constexpr uint16_t kCompletionDate = 1851;
inline constexpr uint16_t kScheduledStart = 1852;
inline constexpr uint16_t kScheduledFinish = 1853;
}  // namespace task_template_ids

// One entry of the form: its kind (an edit or a drop-down list), the task field it shows (the
// Time Scale list shows the duration unit and names field 0) and its control.
struct TaskTemplateEntry {
    TemplateControlKind kind;
    int16_t field;
    uint16_t controlId;
};
inline constexpr int16_t kTaskTemplateEntries = 18;
extern const std::array<TaskTemplateEntry, kTaskTemplateEntries> kTaskTemplateTable;

// A read-only value of the form: its text control and the task field it shows.
struct TaskTemplateValue {
    uint16_t controlId;
    int16_t field;
};
extern const std::array<TaskTemplateValue, 6> kTaskTemplateValues;

class TaskTemplate final : public TemplatePane {
public:
    TaskTemplate(::Window* host, ChangeNode* hostNode);
    ~TaskTemplate() override;

    // The active project's current task; null without one.
    static Task* CurrentTask();

    // ---- TemplatePane ----
    int16_t ControlCount() const override { return kTaskTemplateEntries; }
    TemplateControlKind ControlKind(int16_t entry) const override;
    Control* ControlAt(int16_t entry) const override;
    int16_t FocusCode() const override;
    bool RunMenuItem(uint16_t item) override;
    void InitMenuItems(win::HMENU bar) override;
    bool Command(uint16_t code) override;

    // ---- Events ----
    long HelpRequest(const Event& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    void Notify(const ChangeRecord& record) override;

    // Shows the current task's values in every control, or empties and disables them all.
    void Refresh();
    // The text shown by a read-only value's control.
    std::string ValueText(uint16_t controlId) const;
    // The edit that has the focus, null when none has.
    FieldControl* FocusedEdit() const { return focused_; }

private:
    FieldControl* EditOf(int16_t entry) const;
    TemplateListBox* ListOf(int16_t entry) const;
    void FillCalendarList();
    void ShowEntry(Task& task, int16_t entry);
    void ShowListEntry(Task& task, int16_t entry);
    // Commits a modified edit into its field: none when nothing was committed (the edit was
    // not modified, or there was no task to take it), else the field's result.
    std::optional<::Result> CommitEdit(int16_t entry);
    void LostFocus(int16_t entry);
    void ListChosen(int16_t entry);
    void SetSchedType(Task& task, int16_t index);
    void SetTimeScale(Task& task, int16_t index);
    void SetCalendar(Task& task, int16_t index);
    // Inserts a new task before or after the current one (at the end without one).
    void InsertTask(bool after);
    // Ends an edit of the current task's project: rescheduled, then code broadcast once.
    void FinishTaskEdit(Project& project, int16_t code, int16_t argument);

    std::array<std::unique_ptr<FieldControl>, kTaskTemplateEntries> edits_;
    std::array<std::unique_ptr<TemplateListBox>, kTaskTemplateEntries> lists_;
    std::array<std::unique_ptr<FixedText>, 6> values_;
    std::unique_ptr<PushButton> enter_;
    FieldControl* focused_ = nullptr;
};
