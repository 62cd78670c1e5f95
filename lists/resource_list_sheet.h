// ResourceListSheet: the Resource List view, one row per resource of the shared resource table
// and one column per entry of the Resource List's column set. In list order every resource
// has a row; in RBS outline order only those whose outline ancestors are all expanded, with an
// outline column in front that holds each parent's expand or collapse mark and with the
// Resource Name indented by level. Typing into the empty last row creates a resource with the
// next free Res#; the Edit commands insert, delete, copy, move and clear resources, and in RBS
// order the list takes Indent, Undent, Summarize and Unsummarize from the frame's menu and its
// buttons, so that they act on resources here and never on tasks. The current row is the
// table's current resource.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "grid/column_set.h"
#include "grid/task_list_sheet.h"
#include "lists/list_sheet.h"

class BitmapObject;
class Resource;
class ResourceTable;

class ResourceListSheet final : public ListSheet {
public:
    static constexpr int16_t kOutlineIndentPixels = 10;

    ResourceListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                      DrawSurface* pageSurface = nullptr);
    ~ResourceListSheet() override;

    static RememberedSheetPosition& Remembered();
    // The outline column's entry (0.2 inch, fixed, no field); its width may be dragged for
    // the rest of the run.
    static ColumnEntry& OutlineEntry();

    // ---- ListSheet ----
    ColumnSet* Columns() const override;
    DataRecord* Prototype() const override;
    DataRecord* RecordOfRow(int32_t row) override;
    int16_t ChangeCode() const override;
    int16_t FocusCode() const override;
    int32_t LeadingColumns() override { return HasOutlineColumn() ? 1 : 0; }
    const ColumnEntry* LeadingEntry(int32_t) override { return &OutlineEntry(); }
    ColumnEntry* LeadingEntryToResize(int32_t) override { return &OutlineEntry(); }

    Resource* ResourceOfRow(int32_t row);
    bool HasOutlineColumn();
    bool InOutlineOrder() const;

    // ---- Grid hooks ----
    int32_t RowCount() override;
    std::string CellText(int32_t row, int32_t column) override;
    BitmapObject* CellPicture(int32_t row, int32_t column) override;
    void CurrentRowChanged(int32_t row, int32_t column) override;
    void CellClick(int32_t row, int32_t column) override;
    int16_t CellIndent(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    bool Command(int16_t commandId) override;
    void Notify(const ChangeRecord& record) override;

    // ---- Editable layer ----
    void EditMenuInit(win::HMENU bar) override;
    bool EditMenuCommand(const MenuCommandEvt& event) override;
    void MoveRows(const CopiedRange& range) override;
    void CopyRows(const CopiedRange& range) override;
    void ClearCell(int32_t row, int32_t column) override;
    void Delete() override;
    void InsertBefore() override;
    void InsertAfter() override;

    // Scrolls to the remembered position with the current cell on the current resource's row
    // and shows the window.
    void ShowView();
    // Moves the current cell to the resource's row (column kept) and scrolls it into view.
    void GoToResource(Resource* resource);
    // Marks the resources of the selection's ranges (whole-row ranges only when asked), with
    // the hidden descendants of a collapsed parent that pass the active resource filter; the
    // first row of the first range taken, -1 when none.
    int32_t MarkSelectedResources(bool wholeRowsOnly);
    // Makes the row's resource (none on the empty row) current; with broadcast sends 14 when
    // it changed.
    void SelectRowResource(int32_t row, bool broadcast);
    // Indents (or undents) the marked resources of the selection; false when nothing changed.
    bool IndentSelection(bool indent);
    bool SummarizeSelection(bool collapse);
    // Cleared once the user accepted the Res ID question in this view.
    bool AsksAboutResId() const { return resIdWarning_; }

private:
    void ResetRowCache();
    void Changed(int16_t code);
    // A resource made for the table with the next free Res#; null (the memory message shown)
    // when it cannot be had.
    Resource* NewNumberedResource();
    bool CommitNewResource(int16_t field, const char* text, bool pasting);
    bool CommitExistingResource(Resource& resource, int16_t field, const char* text, bool pasting);

    std::unique_ptr<BitmapObject> expandedMark_;
    std::unique_ptr<BitmapObject> collapsedMark_;
    int32_t cachedRow_ = -1;
    Resource* cachedResource_ = nullptr;
    int32_t rowCount_ = -1;
    bool suppressCurrentEcho_ = false;
    bool resIdWarning_ = true;
};
