// The Report Writer view of the main frame: the layout editor on the current report body,
// with the main frame's edit bar. It takes the report writer's own buttons and items that the
// frame hands the current view: Loop Through, the justification and border buttons and the
// Insert Page Break After item.
#pragma once

#include <memory>

#include "frame/frame_view.h"

class ReportEditor;

class ReportWriterFrameView final : public FrameView {
public:
    explicit ReportWriterFrameView(std::unique_ptr<ReportEditor> editor);
    ~ReportWriterFrameView() override;

    ReportEditor& Editor() const { return *editor_; }

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override { return false; }
    bool Offers(uint16_t id) const override;
    bool Command(uint16_t id) override;

private:
    std::unique_ptr<ReportEditor> editor_;
};

std::unique_ptr<FrameView> BuildReportWriterView(const ViewBuildContext& context);
// Registers the Report Writer with the main frame's view factory.
void RegisterReportWriterView();
