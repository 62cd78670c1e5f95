// GanttSheet: the task spreadsheet on the left of the Gantt view. It lists the rows of the Gantt
// chart on its right (the tasks of the active project or of every open project, each project's
// overview lines above its tasks), gives each row the chart's height and font, puts its column
// titles in a title row as high as the chart's calendar bar, and keeps the same top row as the
// chart. The last Gantt sheet's scroll position outlives it: the next one opens there.
//
// The print jobs take the sheet through GanttPrintSheet (GanttPrintedSheet below): the same
// sheet drawn on a page, without the trailing entry row.
#pragma once

#include <cstdint>
#include <memory>

#include "core/change_codes.h"
#include "gantt/gantt_chart_sheet.h"
#include "gantt/gantt_print_sheet.h"
#include "grid/task_list_sheet.h"
#include "model/project_list.h"
#include "model/row_anchors.h"

class GanttChart;
class String;

class GanttSheet final : public ViewTaskSheet, public GanttChartSheet {
public:
    // The title row's and the rows' height when no chart is linked.
    static constexpr int16_t kUnlinkedTitleHeight = 45;
    static constexpr int16_t kUnlinkedRowHeight = 17;
    // The change code the sheet broadcasts on gaining the focus.
    static constexpr int16_t kFocusCode = change_codes::kGanttTaskSheetActive;

    // chart: the chart beside the sheet (may be null); pageSurface: the page a printed sheet
    // draws on, null on the screen.
    GanttSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, GanttChart* chart,
               DrawSurface* pageSurface = nullptr);
    ~GanttSheet() override;

    // The position the next Gantt sheet opens at: the last one's when it was destroyed.
    static RememberedSheetPosition& Remembered();

    GanttChart* Chart() const { return chart_; }
    bool FirstPlacementDone() const { return placed_; }

    // ---- Task sheet operations ----
    ColumnSet* Columns() override;
    int16_t ViewType() override { return 5; }
    bool IsFlatList() override { return false; }
    void ResetRowCache() override;
    int16_t IsSummaryRow(Project* project, Task* task) override;
    TaskRow RowInfo(int32_t row) override;
    int32_t RowOfTask(Project* project, Task* task) override;
    // Overview lines stand for no task of their own: they are never marked for a command.
    int32_t MarkSelectedTasks(const SelectionCopy* selection, bool wholeRowsOnly) override;

    // ---- Grid hooks ----
    int32_t RowCount() override;
    FontEntry* CellFont(int32_t row, int32_t column) override;
    std::string CellText(int32_t row, int32_t column) override;
    int16_t CellIndent(int32_t row, int32_t column) override;
    BitmapObject* CellPicture(int32_t row, int32_t column) override;
    int16_t TitleRowHeight() override;
    int16_t RowHeight(int32_t row) override;
    // An overview line's Task Name cell edits the line's name; other cells are the task sheet's.
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;
    void ClearCell(int32_t row, int32_t column) override;
    void TopRowChanged(int32_t row) override;
    void Notify(const ChangeRecord& record) override;

    // ---- GanttChartSheet ----
    void ScrollSheetToRow(int32_t row) override;
    void SheetNavigationKey(uint16_t virtualKey) override;
    void TakeSheetFocus() override;
    void FinishFirstPlacement() override;

protected:
    SheetReaction ReactionTo(int16_t code) override;
    void ActiveTaskChanged() override;

private:
    // The rows as the chart lists them, before the screen's entry row.
    int32_t ListedRows() const;
    // Every open project takes the active project's order when all projects are listed.
    void AlignOrderModes();
    bool AllProjects() const;
    bool FullSummary() const;
    int16_t OverviewLines() const;
    // The name of the overview line the cell shows, null when the cell is no overview name.
    String* OverviewNameAt(int32_t row, int32_t column);
    // Stores an overview line's new name with undo and repaints its row; an edit (not a paste
    // or a clear) is its own undo step and is broadcast.
    void SetOverviewName(String& name, Project& project, int32_t row, const char* text, bool edit);

    GanttChart* chart_;
    bool placed_ = false;
    RowCache rowCache_;
    RowAnchors rowAnchors_;
    int32_t rowCount_ = -1;
    int32_t listedRows_ = -1;
};

// The Gantt sheet of a printed page: no focus marks, the title row only with the headings,
// and whole columns cut at the page's width.
class GanttPrintedSheet final : public GanttPrintSheet {
public:
    GanttPrintedSheet(::Window* parent, GanttChart& chart, DrawSurface* page);
    ~GanttPrintedSheet() override;

    ChildPane& Pane() override;
    void HideFocusMarks() override;
    void ShowTitleRow(bool shown) override;
    int16_t FittingColumnsWidth(int16_t available) override;
    void ScrollToTopLeft(int32_t row, int32_t column) override;
    void Paint() override;
    GanttSheet& Sheet() const { return *sheet_; }

private:
    std::unique_ptr<GanttSheet> sheet_;
};

// The maker the Gantt print jobs find in GanttPrintSheetMakerSlot.
std::unique_ptr<GanttPrintSheet> MakeGanttPrintSheet(::Window* parent, GanttChart& chart, DrawSurface* page);
