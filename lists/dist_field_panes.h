// The task and resource panes of the distribution spreadsheet: one column per entry of their
// column set ("Task Distribution SS" over the task fields, "Resource Distribution SS" over the
// assignment fields) on the rows the view shares. A task's fields stand on the task's first
// row and an assignment's on the assignment's first row; the other rows are empty and
// read-only, and the totals rows are grey. Task fields are committed as the task sheet commits
// them, assignment fields through the Assignments pane's commit, and a resource typed into a
// task's own row assigns it.
#pragma once

#include <cstdint>
#include <string>

#include "lists/dist_pane.h"
#include "lists/dist_row_model.h"

struct ColumnEntry;
class ColumnSet;
class DataRecord;
class Project;

// What the two panes share: the column-set hooks, the grey totals rows, Delete and Clear in
// their undo groups, and Preferences on a title double-click.
class DistFieldPane : public DistPane {
public:
    DistFieldPane(DistSheetView& view, bool resources, const EditBarParts& editBar, DrawSurface* pageSurface);

    virtual ColumnSet* Columns() const = 0;
    // The record kind's prototype; null before start-up made it.
    virtual DataRecord* Prototype() const = 0;
    // The record whose fields the row shows; null on a row that shows none.
    virtual DataRecord* RecordOfRow(const DistRow& row) const = 0;

    const ColumnEntry* EntryOfColumn(int32_t column) const;

    // ---- Grid hooks ----
    int32_t ColumnCount() override;
    int16_t ColumnWidth(int32_t column) override;
    bool SetColumnWidth(int32_t column, int16_t pixels) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool IsColumnFixed(int32_t column) override;
    bool ShowHorizontalGrid() override;
    bool ShowVerticalGrid() override;
    FontEntry* CellFont(int32_t, int32_t) override { return DataFont(); }
    int16_t CellBrush(int32_t row, int32_t column) override;
    std::string CellText(int32_t row, int32_t column) override;
    int16_t TextLimit(int32_t row, int32_t column) override;
    void CellDoubleClick(int32_t row, int32_t column) override;
    bool Command(int16_t commandId) override;

    // ---- Editable layer ----
    int16_t ColumnFieldId(int32_t column) override;
    void EditMenuInit(win::HMENU bar) override;
    void BeginPaste(bool rows) override;
    void EndPaste(bool rows) override;

protected:
    struct ClipboardGroups {
        uint16_t cut = 0;
        uint16_t copy = 0;
        uint16_t paste = 0;
    };
    virtual ClipboardGroups ClipboardGroupNames() const = 0;
    // Insert Before or After on the current row, in its undo group.
    virtual void InsertRow(Project& project, bool after) = 0;
    // The Preferences page a title double-click opens.
    virtual int16_t PreferencesPage() const = 0;
    // The change code of the pane's edits, and the names of its Delete and Clear groups.
    virtual int16_t EditCode() const = 0;
    virtual uint16_t DeleteGroupName() const = 0;
    virtual uint16_t ClearGroupName() const = 0;
    // Whether the field is one of the column set's record kind.
    bool IsPaneField(int16_t field) const;
    // Ends an edit of the pane: the schedule brought up to date and the code broadcast once.
    void FinishPaneEdit(Project* edited, int16_t code);
    // Makes the row's task the active project's current task (the commits work on it).
    static void MakeCurrent(Project& project, Task& task);

private:
    // Cut, Copy and Paste in the pane's groups; a command the selection does not allow beeps.
    bool Clipboard(int16_t commandId);
};

class DistTaskPane final : public DistFieldPane {
public:
    DistTaskPane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface = nullptr);
    ~DistTaskPane() override;

    ColumnSet* Columns() const override;
    DataRecord* Prototype() const override;
    DataRecord* RecordOfRow(const DistRow& row) const override;

    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    void ClearCell(int32_t row, int32_t column) override;
    void Delete() override;
    void EditMenuInit(win::HMENU bar) override;

protected:
    int16_t PreferencesPage() const override;
    int16_t EditCode() const override;
    uint16_t DeleteGroupName() const override;
    uint16_t ClearGroupName() const override;
    ClipboardGroups ClipboardGroupNames() const override;
    void InsertRow(Project& project, bool after) override;
};

class DistResourcePane final : public DistFieldPane {
public:
    DistResourcePane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface = nullptr);
    ~DistResourcePane() override;

    ColumnSet* Columns() const override;
    DataRecord* Prototype() const override;
    DataRecord* RecordOfRow(const DistRow& row) const override;

    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    void ClearCell(int32_t row, int32_t column) override;
    void Delete() override;

protected:
    int16_t PreferencesPage() const override;
    int16_t EditCode() const override;
    uint16_t DeleteGroupName() const override;
    uint16_t ClearGroupName() const override;
    ClipboardGroups ClipboardGroupNames() const override;
    void InsertRow(Project& project, bool after) override;

private:
    // Marks the assignments of the selected whole rows; false when the user kept them (6113).
    // current: the selection's current row, moved to where it stands once they are gone.
    bool MarkSelectedAssignments(int32_t& current);
};

// Runs Assign Resources for the task of the pane's current row, the new assignments going
// before or after the row's assignment (after it on the placeholder's row), in the group
// "Insert Assignment Before" or "Insert Assignment After".
void InsertAssignmentsAt(DistSheetView& view, DistPane& pane, bool after);

// The first column of the pane showing the field; -1 when none does.
int32_t ColumnOfField(DistFieldPane& pane, int16_t field);
