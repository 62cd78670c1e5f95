// The Task List view of the main frame: one task sheet filling the view.
#pragma once

#include <memory>

#include "frame/frame_view.h"

class TaskListSheet;

class TaskListFrameView final : public FrameView {
public:
    explicit TaskListFrameView(const ViewBuildContext& context);
    ~TaskListFrameView() override;

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    TaskListSheet& Sheet() const { return *sheet_; }

private:
    std::unique_ptr<TaskListSheet> sheet_;
};

std::unique_ptr<FrameView> BuildTaskListView(const ViewBuildContext& context);
// Registers the Task List with the main frame's view factory.
void RegisterTaskListView();
