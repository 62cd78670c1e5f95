/*
 * Builds, sizes, shows and destroys the single template pane that sits in the host window.
 * ShowTemplatePane and HideTemplatePane both go to one shared TemplateHost, so a pane opened
 * through one is closed through the other. Showing runs in a fixed order: the old pane is
 * destroyed, the new one is made, checked for validity, fitted and then made visible. The host
 * window is only pointed to, while the pane is owned.
 */
#include "lists/template_host.h"

#include "frame/edit_bar.h"
#include "frame/main_frame.h"
#include "frame/view_types.h"
#include "grid/predecessor_pane.h"
#include "lists/assignment_pane.h"
#include "lists/format_template.h"
#include "lists/notes_template.h"
#include "lists/task_template.h"
#include "platform/user/user.h"

namespace views = view_types;

namespace {

// The frame's shared edit bar, with which the two sheet panes edit in place.
EditBarParts SharedEditBarParts()
{
    // Without a main frame or an edit bar the sheet panes get default-constructed parts.
    const MainFrame* frame = MainFrame::Current();
    const EditBar* bar = frame ? frame->SharedEditBar() : nullptr;
    return bar ? bar->Parts() : EditBarParts{};
}

}  // namespace

TemplateHost::~TemplateHost() { pane_.reset(); }

TemplateHost& TemplateHost::Instance()
{
    // Built on the first call and kept until the program exits.
    static TemplateHost host;
    return host;
}

std::unique_ptr<::Window> TemplateHost::MakePane(::Window& host, ChangeNode* hostNode, int16_t templateType)
{
    switch (templateType) {
    case views::TaskTemplate:
        return std::make_unique<TaskTemplate>(&host, hostNode);
    case views::PredecessorsTemplate:
        return std::make_unique<PredecessorPane>(&host, hostNode, SharedEditBarParts());
    case views::AssignmentsTemplate:
        return std::make_unique<AssignmentPane>(&host, hostNode, SharedEditBarParts());
    case views::NotesTemplate:
        return std::make_unique<NotesTemplate>(&host, hostNode);
    case views::FormatTemplate:
        return std::make_unique<FormatTemplate>(&host, hostNode);
    default:
        return nullptr;
    }
}

void TemplateHost::ShowTemplate(::Window* host, ChangeNode* hostNode, int16_t templateType)
{
    if (!host || !views::IsTemplate(templateType))
        return;
    // One pane at a time: the one shown goes before the next is built.
    pane_.reset();
    type_ = templateType;
    host_ = host;
    host->Enable();
    pane_ = MakePane(*host, hostNode, templateType);
    // An unusable pane is dropped and the type goes back to 0, so CurrentType never names a pane
    // that failed to open.
    if (!pane_ || !pane_->isValid()) {
        pane_.reset();
        type_ = 0;
        return;
    }
    FitPane();
    // The pane is held as a plain Window, so the cast picks out the assignments pane, which is
    // shown through its own ShowView instead of Show.
    if (auto* assignments = dynamic_cast<AssignmentPane*>(pane_.get()))
        assignments->ShowView();
    else
        pane_->Show();
}

void TemplateHost::CloseTemplate(int16_t templateType)
{
    if (templateType == type_)
        pane_.reset();
    type_ = 0;
}

void TemplateHost::FitPane()
{
    if (!pane_ || !host_ || !host_->isValid())
        return;
    win::RECT client{};
    win::GetClientRect(host_->Handle(), &client);
    // A client rectangle starts at 0,0, so one with right 640 and bottom 200 gives a pane of 640
    // by 200.
    win::MoveWindow(pane_->Handle(), 0, 0, int16_t(client.right - client.left), int16_t(client.bottom - client.top),
                    true);
}

void ShowTemplatePane(::Window* host, ChangeNode* hostNode, int16_t templateType)
{
    TemplateHost::Instance().ShowTemplate(host, hostNode, templateType);
}

void HideTemplatePane(int16_t templateType) { TemplateHost::Instance().CloseTemplate(templateType); }
