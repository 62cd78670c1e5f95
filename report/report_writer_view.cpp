/*
 * Adapts a single ReportEditor to the frame's view interface. The view owns the editor, lists it
 * as its only pane and forwards the commands it offers; the factory at the end builds the pair
 * once it is registered under the report writer's view type.
 */
#include "report/report_writer_view.h"

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "report/report_edit_commands.h"
#include "report/report_editor.h"
#include "report/report_item.h"

// The editor must not be null: Shown and Command use it untested.
ReportWriterFrameView::ReportWriterFrameView(std::unique_ptr<ReportEditor> editor) : editor_(std::move(editor)) {}

ReportWriterFrameView::~ReportWriterFrameView() = default;

std::vector<Window*> ReportWriterFrameView::Panes() const { return {editor_.get()}; }

void ReportWriterFrameView::Shown()
{
    editor_->Show();
    editor_->ArrangePanes();
    editor_->SetFocus();
}

bool ReportWriterFrameView::Offers(uint16_t id) const
{
    namespace cmd = ReportEditCommand;
    // This list is also the gate for Command: an id without a case here does not reach the editor
    // through it.
    switch (id) {
    case cmd::LoopThroughItem:  // the frame runs it as the Loop Through button
    case cmd::LoopThroughButton:
    case cmd::JustifyLeftButton:
    case cmd::JustifyCentreButton:
    case cmd::JustifyRightButton:
    case cmd::BordersButton:
    case cmd::PageBreakItem:
    case cmd::TextFileItem:
        return true;
    default:
        return false;
    }
}

bool ReportWriterFrameView::Command(uint16_t id)
{
    // Translated before the check, so the editor receives the button's id for both.
    if (id == ReportEditCommand::LoopThroughItem)
        id = ReportEditCommand::LoopThroughButton;
    return Offers(id) && editor_->RunCommand(id);
}

std::unique_ptr<FrameView> BuildReportWriterView(const ViewBuildContext& context)
{
    // Without an edit bar the editor gets value-initialized parts.
    const EditBarParts bar = context.editBar ? context.editBar->Parts() : EditBarParts{};
    return std::make_unique<ReportWriterFrameView>(
        std::make_unique<ReportEditor>(&context.frame, &context.frame, bar, kReportBodyKind));
}

void RegisterReportWriterView() { RegisterViewFactory(view_types::ReportWriter, &BuildReportWriterView); }
