// What a view built on a node chart offers the main frame: the zoom buttons (506, 510) and the
// six zoom items, checked for the chart's level; Print's "nothing to print"; and scrolling to a
// task made current elsewhere.
#pragma once

#include <memory>
#include <vector>

#include "frame/frame_view.h"

class NodeChart;

class NodeChartFrameView : public FrameView {
public:
    explicit NodeChartFrameView(NodeChart& chart) : chart_(chart) {}

    bool NothingToPrint() const override;
    bool Zoom(uint16_t buttonId) override;
    bool Offers(uint16_t id) const override;
    bool Command(uint16_t id) override;
    bool Shows(uint16_t id) const override;
    void BringTaskIntoView(Task& task) override;

private:
    NodeChart& chart_;
};

// A view of two panes: a task sheet on the left whose current row follows the chart's active
// task, and a node chart on the right. The chart goes first and forgets the sheet as it goes.
template <class SheetPane, class ChartPane>
class SheetAndChartFrameView final : public NodeChartFrameView {
public:
    SheetAndChartFrameView(std::unique_ptr<SheetPane> sheet, std::unique_ptr<ChartPane> chart)
        : NodeChartFrameView(*chart), sheet_(std::move(sheet)), chart_(std::move(chart))
    {
        chart_->SetTaskSheet(sheet_.get());
    }
    ~SheetAndChartFrameView() override
    {
        chart_->SetTaskSheet(nullptr);
        chart_.reset();
        sheet_.reset();
    }

    std::vector<Window*> Panes() const override { return {sheet_.get(), chart_.get()}; }
    void Shown() override
    {
        chart_->Show();
        sheet_->ShowSheet();
        chart_->SetFocus();
    }
    SheetPane& Sheet() const { return *sheet_; }
    ChartPane& Chart() const { return *chart_; }

private:
    std::unique_ptr<SheetPane> sheet_;
    std::unique_ptr<ChartPane> chart_;
};
