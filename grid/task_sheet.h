// TaskSheet: the spreadsheet of the active project's tasks that the Task List, the network
// view's sheet and the other task panes build on. One row stands for one listed task, in the
// project's order (sheet, WBS or OBS), followed by an entry row in which typing makes a new
// task; one column for one entry of the derived sheet's column set, preceded in an outline
// order by a column of expand and collapse marks. Texts and edits go through the task record's
// fields; the Edit commands work on whole tasks in named undo groups; the active task follows
// the current row, and the selected tasks are marked for the frame's task commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/command_target_hold.h"
#include "grid/column_set.h"
#include "grid/edit_sheet.h"
#include "model/row_anchors.h"
#include "model/task.h"
#include "platform/classlib/draw_objects.h"

class FieldDescriptor;

class Project;
class Task;

// A project holds at most this many tasks.
inline constexpr int16_t kMaxTasksPerProject = 20000;

// The mark a task carries while a command works on the selected tasks.
inline constexpr uint8_t kTaskMarkedForCommand = TaskMark::MarkedForCommand;

// The frame's menu items that work on the marked tasks (outline, Gantt formats, baseline,
// the task functions, Assign Resources, Change Time Scale): a task view marks its selected
// tasks and leaves the item to the frame.
bool IsMarkedTaskCommand(uint16_t id);

// What a row of a task sheet stands for: a task, the entry row (a project and no task), or
// nothing (no project). The overview line is -1 on task rows.
struct TaskRow {
    Project* project = nullptr;
    Task* task = nullptr;
    int16_t overviewLine = -1;
};

class TaskSheet : public EditSheet {
public:
    TaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, DrawSurface* pageSurface = nullptr);
    ~TaskSheet() override;

    // ---- Operations, in slot order after the editable sheet's ----
    virtual void ResetRowCache();
    virtual void GoToTask(Project* project, Task* task);
    virtual ColumnSet* Columns() = 0;
    // 1 for an outline parent shown as a summary, 2 for a row standing for a whole project.
    virtual int16_t IsSummaryRow(Project* project, Task* task);
    virtual bool IsFlatList();
    virtual bool SummarizeParents();
    virtual TaskRow RowInfo(int32_t row);
    virtual int32_t RowOfTask(Project* project, Task* task);
    virtual ColumnEntry* EntryOfColumn(int32_t column);
    virtual bool HasMarkColumn();
    virtual bool IsMarkColumn(int32_t column);
    // Marks the tasks of the selection's rows (the current selection when none is given);
    // answers the first row of the first range used, -1 when there was none.
    virtual int32_t MarkSelectedTasks(const SelectionCopy* selection, bool wholeRowsOnly);
    virtual void SetActiveFromRow(int32_t row, bool broadcast);
    // The main frame's view type the sheet stands in (0 for none).
    virtual int16_t ViewType() { return 0; }

    // ---- Grid hooks ----
    int32_t RowCount() override;
    int32_t ColumnCount() override;
    int16_t ColumnFieldId(int32_t column) override;
    std::string CellText(int32_t row, int32_t column) override;
    FontEntry* CellFont(int32_t row, int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    int16_t TitleRowHeight() override;
    int16_t RowHeight(int32_t row) override;
    int16_t ColumnWidth(int32_t column) override;
    // The width a column at its field's default width takes: its title and the field's widest
    // value of the default format, in the sheet's fonts.
    int16_t DefaultFitWidth(int32_t column, const FieldDescriptor& descriptor);
    bool SetColumnWidth(int32_t column, int16_t pixels) override;
    bool IsColumnFixed(int32_t column) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool ShowHorizontalGrid() override;
    bool ShowVerticalGrid() override;
    int16_t CellIndent(int32_t row, int32_t column) override;
    BitmapObject* CellPicture(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    int16_t TextLimit(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    void CurrentRowChanged(int32_t row, int32_t column) override;
    void CellClick(int32_t row, int32_t column) override;
    // On a column title: the Preferences dialog of the view, at its spreadsheet page.
    void CellDoubleClick(int32_t row, int32_t column) override;
    void Deactivate() override;
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;
    long FocusChange(const FocusChangeEvt& event) override;
    int32_t TrailingRows() override { return 1; }
    bool Command(int16_t commandId) override;

    // ---- Edit layer ----
    void EditMenuInit(win::HMENU bar) override;
    bool EditMenuCommand(const MenuCommandEvt& event) override;
    void ClearCell(int32_t row, int32_t column) override;
    void BeginPaste(bool rows) override;
    void EndPaste(bool rows) override;
    void InsertBefore() override;
    void InsertAfter() override;
    void Delete() override;
    void MoveRows(const CopiedRange& range) override;
    void CopyRows(const CopiedRange& range) override;

    // Sets a field of a task from text through its record; false when the record refused it
    // (it has shown why).
    [[nodiscard]] bool SetTaskField(Project& project, Task& task, int16_t field, const char* text, bool pasting);
    // Makes a task in the project from a text typed into the entry row; null when refused.
    Task* NewTaskFromText(Project& project, int16_t field, const char* text, bool pasting);
    // A copy of a marked task for the target project (links to marked predecessors kept, its
    // assignments copied), carrying the negated number of its source; null when refused.
    Task* DuplicateTask(Task& source, Project& target);

protected:
    // The rebuild after another view's change: marquee cleared, caches reset, repainted; with
    // the focus the current row's task becomes active, else the current cell follows the
    // active task.
    void Rebuild();
    // Moves the current cell to the active task's row without feeding the move back.
    void FollowActiveTask();
    // Ends the sheet's own edit (model/edit_commit.h): the edited project unsaved, the schedule
    // brought up to date, the code broadcast once from the sheet; when the schedule moved, the
    // sheet repaints the columns the schedule computes, which its own repaint leaves alone.
    void CommitChange(int16_t code, int16_t argument = -1, Project* edited = nullptr);
    // Repaints the columns of the fields the scheduler computes.
    void RepaintScheduleColumns();
    // The repaint for a change of the active task (7) or resource (14) that a filter or a user
    // field may depend on.
    void RepaintForFilter(bool resource);
    bool FollowSuppressed() const { return followSuppressed_; }
    // Scrolls to the remembered position and puts the current cell on the active task.
    void PlaceAt(int32_t topRow, int32_t leftColumn);

private:
    // Shows the task-limit message when the project has no room for one more task besides
    // `pending` ones; answers whether it did.
    bool NotifyLimit(const Project& project, int32_t pending = 0);
    void BroadcastChangeCode(int16_t code, int16_t argument = -1);
    void InsertTask(bool after);
    void ToggleOutlineMark(Project& project, Task& task);
    void RepaintAfterCommit(int32_t row, int16_t fieldIndex);
    bool HasAnyMarkedTask(const Project& project) const;
    void MarkTask(Project& project, Task& task);
    // Marks the tasks of the copied whole rows.
    void MarkTasksOfRange(const CopiedRange& range);
    void FreeCopies(std::vector<Task*>& copies);

    std::unique_ptr<BitmapObject> expandedMark_;
    std::unique_ptr<BitmapObject> collapsedMark_;
    int32_t rowCount_ = -1;
    int32_t cachedRow_ = -1;
    Task* cachedTask_ = nullptr;
    Project* cachedProject_ = nullptr;
    RowAnchors rowAnchors_;  // cleared with the row cache
    int16_t titleHeight_ = -1;
    int16_t rowHeight_ = -1;
    bool followSuppressed_ = false;
    CommandTargetHold commandTarget_{*this};
};
