// The Graphs view of the view table: one graph view filling the view frame, with the zoom
// buttons and the overallocation search.
#pragma once

#include <memory>

#include "frame/frame_view.h"

class GraphView;

class GraphsFrameView : public FrameView {
public:
    explicit GraphsFrameView(const ViewBuildContext& context);
    ~GraphsFrameView() override;

    GraphView& Graph() const { return *view_; }

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    bool Zoom(uint16_t buttonId) override;
    bool Offers(uint16_t id) const override;
    bool Command(uint16_t id) override;

private:
    std::unique_ptr<GraphView> view_;
};

// The factory of view type 8.
std::unique_ptr<FrameView> BuildGraphsView(const ViewBuildContext& context);
// Registers it with the view table (InstallGanttServices does).
void RegisterGraphsView();
