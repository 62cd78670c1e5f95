// The list views of the main frame: the Project List (view type 3) and the Resource List (view
// type 1), each one sheet filling the view, built by the view factory and shown with the
// current cell on the active project (current resource).
#pragma once

#include <memory>

#include "frame/frame_view.h"

class ProjectListSheet;
class ResourceListSheet;

class ProjectListFrameView final : public FrameView {
public:
    explicit ProjectListFrameView(const ViewBuildContext& context);
    ~ProjectListFrameView() override;

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    ProjectListSheet& Sheet() const { return *sheet_; }

private:
    std::unique_ptr<ProjectListSheet> sheet_;
};

class ResourceListFrameView final : public FrameView {
public:
    explicit ResourceListFrameView(const ViewBuildContext& context);
    ~ResourceListFrameView() override;

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    ResourceListSheet& Sheet() const { return *sheet_; }

private:
    std::unique_ptr<ResourceListSheet> sheet_;
};

std::unique_ptr<FrameView> BuildProjectListView(const ViewBuildContext& context);
std::unique_ptr<FrameView> BuildResourceListView(const ViewBuildContext& context);
// Registers both views with the main frame's view factory.
void RegisterListViews();
