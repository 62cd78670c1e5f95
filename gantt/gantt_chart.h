// The Gantt chart pane: one row per listed task of the open projects, with each project's
// overview lines above its tasks, in the order and from the top row of the task sheet beside
// it. The chart lays its rows out from the pane's top edge downward with heights from the row
// fonts, the labels and the baseline, scrolls them in step with the sheet, steps the time
// scale, reacts to the model's changes by recounting and repainting, and draws each row's bars,
// symbols and labels, the links between them, the grid and a printed page's frame
// (gantt/gantt_chart_drawing.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "calendar/date_time.h"
#include "core/rect_list.h"
#include "core/timer_service.h"
#include "frame/services/menu_routing.h"
#include "gantt/gantt_link_index.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/time_scaled_pane.h"
#include "model/project_list.h"
#include "model/row_anchors.h"

class GanttChartSheet;
class PeriodSet;
class Project;
class Task;

// What one row of the chart stands for: an overview line of a project (overviewLine 0 or
// more), a task of a project, or nothing (task null: below the last row, or no project).
struct GanttRow {
    Project* project = nullptr;
    Task* task = nullptr;
    int16_t overviewLine = -1;

    bool IsOverview() const { return task && overviewLine >= 0; }
    bool IsTask() const { return task && overviewLine < 0; }
};

// A row found by its y: the row's index (-1 when y lies beyond the last row), what it stands
// for and the distance of y below the row's top edge.
struct GanttRowHit {
    int32_t index = -1;
    GanttRow row;
    int32_t below = 0;
};

// Lines drawn by inverting the pixels under them: drawing the same lines again leaves the
// pixels as they were. Points are in the pane's canvas coordinates.
struct XorLines {
    std::vector<std::array<Point, 2>> lines;
    bool shown = false;
};

// The width and height of the text "M" in one of the chart's row fonts.
struct RowFontEntry {
    int16_t width = 0;
    int16_t height = 0;
};

class GanttChart : public TimeScaledPane, public CommandListener, public TimerClient {
public:
    // The drag modes of the mouse editing.
    static constexpr int16_t kNoDrag = 0;
    static constexpr int16_t kProgressDrag = 1;
    static constexpr int16_t kDelayDrag = 2;
    static constexpr int16_t kExtendDrag = 3;
    static constexpr int16_t kLinkDrag = 4;
    // The drag zones of the task bars, one list each.
    enum HitZoneKind : int16_t { ExtendZone = 0, DelayZone = 1, ProgressZone = 2, LinkZone = 3 };
    // The time (and in a link drag the rows) scrolls at this pace while a drag is outside.
    static constexpr uint32_t kDragScrollMs = 250;
    static constexpr uint16_t kFinerTimeScale = 506;
    static constexpr uint16_t kCoarserTimeScale = 510;
    static constexpr int16_t kFinestTimeScale = 1;
    static constexpr int16_t kCoarsestTimeScale = 6;
    // How far above or below the pane a link to a task outside it is drawn.
    static constexpr int16_t kOffPaneLinkDistance = 50;

    // pageSurface: the printer page the chart is drawn on, null on the screen.
    GanttChart(::Window* parent, ChangeNode* parentNode, GanttPreferences& preferences,
               DrawSurface* pageSurface = nullptr);
    ~GanttChart() override;
    GanttChart(const GanttChart&) = delete;
    GanttChart& operator=(const GanttChart&) = delete;

    // The view links the chart and its sheet once both exist; null unlinks.
    void LinkSheet(GanttChartSheet* sheet) { sheet_ = sheet; }
    GanttChartSheet* LinkedSheet() const { return sheet_; }
    GanttPreferences& Preferences() const { return preferences_; }

    // ---- Rows ----
    int32_t RowCount() const { return rowCount_; }
    int32_t TopRow() const { return topRow_; }
    int16_t OutlineMode() const { return outlineMode_; }
    // The rows the open projects give (0 when none), before the chart's floor of one row.
    int32_t ListedRows() const;
    // ListedRows, kept until the row cache is invalidated.
    int32_t ListedRowsCached();
    void SetRowCount(int32_t count);
    // Makes the row the top row without scrolling the pane or the sheet: a printed page's
    // first row.
    void SetTopRow(int32_t row);
    GanttRow RowAt(int32_t row);
    void InvalidateRowCache();

    // How the links are found: through the index of positions and link spans, looking at the
    // pane's rows and the links crossing them only; or by walking every task of the pane's
    // projects, the pass the index stands in for, kept so that the two can be compared.
    enum class LinkPass : uint8_t { Indexed, EveryTask };
    void SetLinkPass(LinkPass pass) { linkPass_ = pass; }
    // Counts the rows again and repaints (after the open projects changed).
    void Recount();
    // The change codes after which the chart lists its rows again (the Gantt sheet lists its
    // own after these and a change of the sheet fonts), and those after which the row fonts
    // follow the active project's order.
    static bool RecountsRowsOn(int16_t code);
    static bool ChangesRowFontsOn(int16_t code);
    // All projects and full summary: one summarized row per project.
    bool FullSummaryMode() const;
    // Bars span the tasks' whole durations rather than the filtered resources' work.
    bool SpanMode() const;
    // A summarized row: full-summary mode, or an outline parent that is collapsed or drawn as
    // a summary because parents always summarize.
    bool IsSummarizedParent(const Task& task) const;

    // ---- Fonts and metrics ----
    void LoadRowFonts();
    void ComputeBarMetrics(int16_t outlineMode);
    const RowFontEntry& RowFont(int16_t slot) const { return rowFonts_[size_t(slot)]; }
    // The pooled font of a slot (0 sheet order and level 0, 1-10 the outline levels).
    FontEntry* RowFontEntryOf(int16_t slot) const;
    // The font slot of a task's row and of an overview row.
    int16_t TaskFontSlot(const Task& task) const;
    int16_t OverviewFontSlot() const { return outlineMode_ == 0 ? 0 : 1; }
    int16_t BarHeight() const { return barHeight_; }
    int16_t BaselineHeight() const { return baselineHeight_; }
    int16_t RowMargin() const { return rowMargin_; }
    int16_t BaselineGap() const { return baselineGap_; }
    int16_t ArrowLength() const { return arrowLength_; }
    const RowFontEntry& TallestOutlineFont() const { return tallestOutlineFont_; }

    // ---- Vertical layout (y grows upward; rows are laid out downward from the top edge) ----
    int16_t TaskRowHeight(const Task& task) const;
    int16_t OverviewRowHeight() const;
    // The height of a row without a task: font 0, no labels.
    int16_t EmptyRowHeight() const;
    int16_t RowHeight(const GanttRow& row) const;
    int16_t TaskBarOffset(const Task& task) const;
    int16_t OverviewBarOffset() const;
    int16_t BarOffset(const GanttRow& row) const;
    // The y of the row's top edge, or with the bar flag of its bar's top.
    int32_t RowY(int32_t row, bool withBar);
    GanttRowHit RowAtY(int32_t y);
    // The y of the top of a task's bar; the pane's top edge when the task is not listed.
    int32_t TaskBarY(Project* project, const Task& task);
    // The x range of dates, cut to the visible dates; false when nothing of it is visible.
    bool DateRangeToX(DateTime from, DateTime to, int32_t& x1, int32_t& x2) const;
    int32_t LastVisibleRow();
    int16_t PrintBottom();
    int16_t ChartBottom();
    // Widens [from, to] by what labels and the bars' margins reach, over every row.
    void MeasureLabelExtent(DateTime& from, DateTime& to);
    bool OffScreen() const { return offScreen_ != 0; }
    void SetTopLine(bool on) { topLine_ = on ? 1 : 0; }

    // Paints the chart's rows within the area: the print renderers draw a page's chart this way.
    void PrintContents(const Rectangle& area) { PaintContents(area); }

    // ---- Vertical scrolling ----
    void ScrollToRow(int32_t row);
    void ScrollToTask(Task& task);
    int16_t VerticalScrollMaximum() const { return vScrollMaximum_; }
    int16_t VerticalScrollThumb() const { return vScrollThumb_; }

    // ---- Drawing helpers the mouse editing and the renderers share ----
    // The task's dates as drawn: its start and finish, and without barOnly the floats and the
    // delay shown.
    void BarExtent(const Task& task, bool barOnly, DateTime& from, DateTime& to) const;
    // The earliest start, latest finish, earliest baseline start and latest baseline finish of
    // a parent and its descendants that are shown; false when none is.
    bool SubtreeExtent(const Task& parent, int16_t mode, DateTime& start, DateTime& finish, DateTime& baseStart,
                       DateTime& baseFinish) const;
    // The task's outermost collapsed ancestor in the chart's outline order, or null.
    const Task* CollapsedAncestor(const Task& task) const;
    // Drag state the mouse editing sets: 0 none, 1 progress, 2 delay, 3 extend, 4 link.
    int16_t DragMode() const { return dragMode_; }
    void SetDragMode(int16_t mode) { dragMode_ = mode; }
    bool FocusLost() const { return focusLost_ != 0; }

    // ---- Mouse editing (gantt/gantt_chart_editing.cpp) ----
    // Adds the drag zones of a task row whose bar top is barTop.
    void AddHitZones(Task& task, int32_t barTop);
    const RectList& HitZones(HitZoneKind kind) const { return hitZones_[size_t(kind)]; }
    // The drag mode a press at the point starts: the first zone holding it, in the order
    // progress, link, delay, extend; 0 for none.
    int16_t DragModeAt(Point point) const;
    // The pointer shown over the point: the index in the program's pointer set.
    int16_t PointerIndexAt(Point point) const;
    DateTime DragDate() const { return dragDate_; }
    Task* DraggedTask() const { return dragTask_; }
    int16_t DragTimerSlot() const { return dragTimer_; }
    // Whether drag feedback is drawn now.
    bool FeedbackShown() const { return rubberLine_.shown || rubberRect_.shown; }
    // What a double click opens: the Preferences dialog of the Gantt view. The frame installs
    // it; unset, the click does nothing.
    static void SetPreferencesOpener(void (*opener)());

    // ---- Events ----
    bool TakeCommand(uint16_t id) override;
    // Shows the chart at a time scale (1 hours to 6 years) through the shared time-axis
    // settings; false when the scale is out of range.
    bool SetTimeScale(int16_t scale);
    void Notify(const ChangeRecord& record) override;
    long VertScroll(const ScrollEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    // The drag's auto-scroll ticks come from the timer service; the window's own stay the hook's.
    using WindowHook::OnTimer;
    void OnTimer(int16_t slot) override;
    void Show(int16_t showState = win::SW_SHOW);

    // The label fields (task field ids, -1 none) and label mode a task inside a multi-bar
    // summary is labelled with: on a task row (rowTask the summarized task) that task's label
    // fields, on an overview line (rowTask none) the overview label fields, which the
    // preferences keep as positions in the task's field list; always with the task's own values
    // (label mode 0).
    struct LabelFields {
        int16_t left = -1;
        int16_t right = -1;
        int16_t top = -1;
        int16_t bottom = -1;
        int16_t mode = 0;
    };
    LabelFields SummarizedTaskLabels(const Task& task, const Task* rowTask) const;

protected:
    void PaintContents(const Rectangle& exposed) override;
    int16_t ContentTop() const override { return Content().Top(); }
    int16_t ContentBottom() const override;
    void AdjustForAxis() override;

private:
    struct LabelSet;
    struct PeriodKinds;

    void CopyOutlineMode();
    void UpdateVerticalScrollBar();
    int32_t RowDistance(int32_t from, int32_t to);
    bool TaskIsShown(const Task& task) const;
    bool HasTopLabel(const Task& task) const;
    bool HasBottomLabel(const Task& task) const;
    int16_t FontHeight(int16_t slot) const { return rowFonts_[size_t(slot)].height; }

    // Mouse editing (gantt/gantt_chart_editing.cpp).
    void RefillHitZones();
    bool StartDrag(int16_t mode, Point point);
    void DragStep(Point point);
    void ProgressStep(Point point);
    void DelayStep(Point point);
    void LinkStep(Point point);
    // Commits the drag released at the point: the change code to broadcast, 0 for none.
    int16_t CommitDrag(Point point);
    bool CommitDelay(Point point);
    int16_t CommitLink(Point point);
    void StopDragTimer();
    void DrawRubberBand(DateTime from, DateTime to, bool milestone);
    void EraseRubberBand();
    void DrawMilestoneMarker(int32_t x);
    void DrawRubberLink(Point to);
    void ToggleXor(XorLines& shape);
    bool IsMilestone(const Task& task) const;

    // Drawing (gantt/gantt_chart_drawing.cpp).
    void DrawRow(const GanttRow& row, int32_t barTop);
    void DrawTaskRow(Task& task, int32_t barTop, bool summarized);
    void DrawTaskBars(Task& task, bool showFree, bool showTotal, bool showDelay, int32_t barTop);
    void DrawBaselinePeriods(const PeriodSet& periods, int32_t barTop);
    void DrawPeriods(const PeriodSet& periods, bool bars, const PeriodKinds& kinds, int32_t barTop);
    // The bar over [from, to] in the first pass, the symbol at its start or end in the second.
    void BarOrSymbol(bool bars, int16_t bar, int16_t symbol, DateTime from, DateTime to, bool symbolAtEnd,
                     int32_t barTop);
    void DrawSpanSummary(Task& parent, int32_t barTop, bool onTaskRow);
    void DrawMultiBarSummary(Task* first, const Task* stop, int32_t barTop, int16_t overviewLine, Project& project);
    void DrawSummaryPart(DateTime from, DateTime to, int32_t barTop);
    void DrawCompletedPart(DateTime from, DateTime to, int32_t barTop);
    void DrawLabels(Task& task, const LabelSet& labels, int32_t barTop, DateTime start, DateTime finish);
    LabelSet GetLabelFields(const Task* task, bool summarized) const;
    LabelSet SummarizedTaskLabelSet(const Task& task, const Task* rowTask) const;
    // Where a task of the link pass lies: listed before the pane's top row, in the pane, or
    // after; and the lines its links end on.
    enum class LinkPlace : uint8_t { Above, Inside, Below };
    struct LinkEnds {
        std::unordered_map<const Task*, int32_t> barTops;  // of the pane's rows
        int32_t aboveY = 0;
        int32_t belowY = 0;
    };
    void DrawLinks();
    int32_t LinkEndY(Task& task, LinkPlace where, const LinkEnds& ends) const;
    void DrawLinksInto(Task& successor, const std::function<LinkPlace(const Task&)>& placeOf, const LinkEnds& ends);
    void DrawLinksOfEveryTask(ProjectList& list, Project* firstProject, Project* lastProject, const LinkEnds& ends);
    void DrawIndexedLinks(ProjectList& list, Project* firstProject, Project* lastProject, const LinkEnds& ends);
    void DrawLink(Task& predecessor, Task& successor, int16_t type);
    void DrawGrid();
    void DrawPageFrame();
    void BarOver(int16_t kind, DateTime from, DateTime to, int32_t barTop);
    void SymbolAt(int16_t kind, DateTime date, int32_t barTop, bool atEnd);
    void LinkAttachment(Task& task, DateTime& from, DateTime& to) const;
    int32_t LinkY(Task& task);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    GanttChartSheet* sheet_ = nullptr;
    DateTime labelFrom_ = -1;
    DateTime labelTo_ = -1;
    int16_t dragMode_ = 0;
    uint8_t offScreen_ = 0;
    int16_t barHeight_ = 0;
    int16_t baselineHeight_ = 0;
    int16_t rowMargin_ = 0;
    int16_t baselineGap_ = 0;
    int16_t arrowLength_ = 0;
    RowFontEntry tallestOutlineFont_;
    int32_t topRow_ = 0;
    int32_t rowCount_ = 1;
    int16_t printBottom_ = -1;
    GanttPreferences& preferences_;
    int16_t outlineMode_ = 0;
    std::array<RowFontEntry, GanttPreferences::kFontCount> rowFonts_{};
    RowCache rowCache_;
    RowAnchors rowAnchors_;
    int32_t listedRows_ = -1;
    uint8_t topLine_ = 0;
    uint8_t focusLost_ = 0;
    int16_t vScrollMaximum_ = 0;
    int16_t vScrollThumb_ = 0;
    bool scrollingSheet_ = false;
    GanttLinkIndex linkIndex_;
    uint32_t rowsSerial_ = 0;  // raised whenever the row cache is dropped
    LinkPass linkPass_ = LinkPass::Indexed;
    // Link drawing's marks: tasks listed before the top row and after the bottom row.
    const Task* linkTopTask_ = nullptr;
    const Task* linkAfterBottomTask_ = nullptr;
    int32_t linkPredecessorY_ = 0;
    int32_t linkSuccessorY_ = 0;
    // Mouse editing's state.
    std::array<RectList, 4> hitZones_;
    Task* dragTask_ = nullptr;
    int32_t dragY_ = 0;
    DateTime dragDate_ = 0;
    int32_t rubberWidth_ = 0;
    int32_t grabOffset_ = 0;
    int16_t dragTimer_ = 0;
    Point lastMouse_;
    XorLines rubberLine_;
    XorLines rubberRect_;
};
