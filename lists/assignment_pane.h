// AssignmentPane: the Assignments template pane, a sheet of the resource assignments of the
// active project's current task, one row per assignment, with an empty last row in which a
// resource's number, ID, RBS code or name assigns that resource to the task. Its columns are
// the Assignments pane's column set over the assignment fields. The two assignment-cell
// operations below serve the distribution spreadsheet's assignment rows as well.
#pragma once

#include <cstdint>

#include "lists/list_sheet.h"

class Assignment;
class Task;

// The commit of a typed field into an existing assignment of the current task: a resource
// that is already assigned (1354), a change between a time-based and a unit-based resource
// (1355) and an assignment of a subproject (1356) are refused with their message. Accepted
// whatever the field's own parse said (the record reported a refusal itself).
bool CommitAssignmentField(int16_t field, const char* text, Assignment& assignment, bool pasting);
// A new assignment of the resource a typed field names, on the active project's current task,
// in the group "Edit New Assignment" unless pasting; false (with the message) when refused.
bool CreateAssignmentFromCell(int16_t field, const char* text, bool pasting);

class AssignmentPane final : public ListSheet {
public:
    AssignmentPane(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar);
    ~AssignmentPane() override;

    // The active project's current task, null without one.
    static Task* CurrentTask();
    static int32_t& RememberedLeftColumn();

    // ---- ListSheet ----
    ColumnSet* Columns() const override;
    DataRecord* Prototype() const override;
    DataRecord* RecordOfRow(int32_t row) override;
    DataRecord* RecordForCell(int32_t row) override;
    int16_t ChangeCode() const override;
    int16_t FocusCode() const override;

    Assignment* AssignmentOfRow(int32_t row) const;

    // ---- Grid hooks ----
    int32_t RowCount() override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    bool Command(int16_t commandId) override;
    long HelpRequest(const Event& event) override;
    void Notify(const ChangeRecord& record) override;

    // ---- Editable layer ----
    void EditMenuInit(win::HMENU bar) override;
    int32_t TrailingRows() override;
    bool CanCopy() override;
    bool CanCut() override;
    void EndPaste(bool rows) override;
    // Clear changes no assignment field.
    void ClearCell(int32_t, int32_t) override {}
    void Delete() override;

    void ShowView();

protected:
    void OpenPreferences() override;
};
