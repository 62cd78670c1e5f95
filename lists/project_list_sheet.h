// ProjectListSheet: the Project List view, one row per open project in the order of the
// open-project list and one column per entry of the Project List's column set. Typing into the
// empty last row creates a project; whole rows cut and pasted move projects; Delete closes the
// selected projects after asking. Moving the current cell makes its project the active one.
// A sheet on a page (the print job's) shows no empty row.
#pragma once

#include <cstdint>

#include "grid/task_list_sheet.h"
#include "lists/list_sheet.h"

class Project;

class ProjectListSheet final : public ListSheet {
public:
    ProjectListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                     DrawSurface* pageSurface = nullptr);
    ~ProjectListSheet() override;

    static RememberedSheetPosition& Remembered();

    // ---- ListSheet ----
    ColumnSet* Columns() const override;
    DataRecord* Prototype() const override;
    DataRecord* RecordOfRow(int32_t row) override;
    int16_t ChangeCode() const override;
    int16_t FocusCode() const override;

    Project* ProjectOfRow(int32_t row) const;

    // ---- Grid hooks ----
    int32_t RowCount() override;
    void CurrentRowChanged(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    bool Command(int16_t commandId) override;
    void Notify(const ChangeRecord& record) override;

    // ---- Editable layer ----
    void EditMenuInit(win::HMENU bar) override;
    // Whole rows may be cut, not copied.
    bool CanCopy() override;
    void MoveRows(const CopiedRange& range) override;
    void ClearCell(int32_t row, int32_t column) override;
    void Delete() override;
    void InsertBefore() override;
    void InsertAfter() override;

    void ShowView();
    void GoToProject(Project* project);

private:
    // A new project; null (6521 shown) when it cannot be had.
    static Project* NewProject();
    bool CommitNewProject(int16_t field, const char* text, bool pasting);
    bool CommitExistingProject(Project& project, int16_t field, const char* text, bool pasting);
    void MakeActive(Project* project);
    void Finish(int16_t code);
};
