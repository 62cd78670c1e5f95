// DistSheetView: the Distribution Spreadsheet (view type 9). One window holding three grids
// side by side (the task pane, the resource pane and the period pane), with a 3-pixel divider
// between each two that the user drags; the task pane's width and the resource pane's right
// edge are kept as fractions of the usable width in the distribution settings. The three
// grids share one row model, scroll their rows together, and keep the active project's
// current task and the current resource in step with the row of their current cell. Change
// broadcasts make the rows stale and repaint the panes.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/child_pane.h"
#include "draw/splitter.h"
#include "frame/frame_view.h"
#include "grid/services/edit_bar_ports.h"
#include "lists/dist_commands.h"
#include "lists/dist_row_model.h"

class DistFieldPane;
class DistPane;
class DistPeriodPane;
class Task;

class DistSheetView final : public ChildPane {
public:
    static constexpr int16_t kDividerGap = 3;
    static constexpr int16_t kDividerClearance = 30;

    // pageSurface: the page a print copy draws on, null on the screen. A copy on a page leaves
    // the remembered places of the view on the screen as they are.
    DistSheetView(::Window* parent, ChangeNode* parentNode, const EditBarParts& editBar,
                  DrawSurface* pageSurface = nullptr);
    ~DistSheetView() override;

    DistRowModel& Rows() { return rows_; }
    DistCommands& Commands() { return commands_; }
    DistFieldPane& TaskPane() const { return *taskPane_; }
    DistFieldPane& ResourcePane() const { return *resourcePane_; }
    DistPeriodPane& PeriodPane() const { return *periodPane_; }
    // The pane holding the focus; the period pane when none does.
    DistPane& ActivePane() const;
    bool IsOnPage() const { return onPage_; }
    bool IsOwnNode(const ChangeNode* sender) const;

    void BeginRowCache();
    void EndRowCache();
    int16_t GreyBrush() const { return greyBrush_; }
    int16_t GreenPen() const { return greenPen_; }

    // ---- Layout and dividers ----
    // The width the three panes share: the view's width less the two gaps, at least 1.
    static int16_t UsableWidth(int16_t width);
    struct PaneEdges {
        int16_t taskRight = 0;
        int16_t resourceRight = 0;
    };
    // The panes' edges by the settings' fractions, never crossing and within the usable width.
    static PaneEdges EdgesFor(int16_t width);
    // The limits of a dragged divider (1 task|resource, 2 resource|period), never crossing.
    static void DividerLimits(int16_t divider, int16_t width, int16_t& low, int16_t& high);
    void Layout();
    int16_t DraggedDivider() const { return draggedDivider_; }
    void ClampDivider(Point& point) const;
    void DropDivider(Point point);
    // Which divider a press at x picks; PickDivider makes it the dragged one.
    int16_t DividerAt(int16_t x) const;
    void PickDivider(int16_t x) { draggedDivider_ = DividerAt(x); }

    // ---- Keeping the panes and the model in step ----
    void CurrentCellChanged(int32_t row);
    void TopRowChanged(DistPane& source, int32_t row);
    // Shows the panes at the remembered places and the current task's row.
    void ShowPanes();
    // Makes the task's first row (for the current resource) the current row of every pane.
    void GoToTask(const Task& task);

    void Notify(const ChangeRecord& record) override;
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt&) override { return 0; }
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;

private:
    class DividerSplitter : public Splitter {
    public:
        explicit DividerSplitter(DistSheetView& view) : Splitter(&view), view_(view) {}
        void AdjustVerticalDrag(Point& point) override { view_.ClampDivider(point); }
        void AdjustHorizontalDrag(Point& point) override { view_.ClampDivider(point); }
        void Drop(Point point) override { view_.DropDivider(point); }

    private:
        DistSheetView& view_;
    };

    void RepaintPanes();
    void MoveCurrentCells(int32_t row);

    DividerSplitter splitter_;
    DistRowModel rows_;
    DistCommands commands_{*this};
    std::unique_ptr<DistPeriodPane> periodPane_;
    std::unique_ptr<DistFieldPane> resourcePane_;
    std::unique_ptr<DistFieldPane> taskPane_;
    int16_t greyBrush_ = 0;
    int16_t greenPen_ = 0;
    bool onPage_ = false;
    bool syncSuppressed_ = false;
    bool scrolling_ = false;
    int16_t draggedDivider_ = 0;
};

// The view as the main frame shows it.
class DistSheetFrameView final : public FrameView {
public:
    explicit DistSheetFrameView(const ViewBuildContext& context);
    ~DistSheetFrameView() override;

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    void BringTaskIntoView(Task& task) override;
    // Zoom In and Zoom Out change the periods' interval.
    bool Offers(uint16_t id) const override;
    bool Zoom(uint16_t buttonId) override;
    DistSheetView& View() const { return *view_; }

private:
    std::unique_ptr<DistSheetView> view_;
};

std::unique_ptr<FrameView> BuildDistSheetView(const ViewBuildContext& context);
