// TemplateHost: the template panes under the task views. The main frame keeps the host's window
// (its template host place) and decides which template is shown; the host builds at most one
// pane in that window, at the window's whole size, and destroys it again: 11 the Task template,
// 12 the Predecessors pane, 13 the Assignments pane, 14 the Notes template, 15 the Format
// template. The two sheet panes edit in place with the frame's shared edit bar.
#pragma once

#include <cstdint>
#include <memory>

class ChangeNode;
class Window;

class TemplateHost {
public:
    TemplateHost() = default;
    ~TemplateHost();
    TemplateHost(const TemplateHost&) = delete;
    TemplateHost& operator=(const TemplateHost&) = delete;

    // The host the list services show their panes in.
    static TemplateHost& Instance();

    // Shows the pane of the type (11 to 15) over the host window's whole client area; a pane
    // shown before goes first. Nothing for another type.
    void ShowTemplate(::Window* host, ChangeNode* hostNode, int16_t templateType);
    // Destroys the pane when it is of that type; the current type becomes 0 in any case.
    void CloseTemplate(int16_t templateType);
    // Gives the pane the host window's client area (after the host was resized).
    void FitPane();

    // 0 while no pane is shown.
    int16_t CurrentType() const { return type_; }
    ::Window* Pane() const { return pane_.get(); }

private:
    std::unique_ptr<::Window> MakePane(::Window& host, ChangeNode* hostNode, int16_t templateType);

    int16_t type_ = 0;
    ::Window* host_ = nullptr;
    std::unique_ptr<::Window> pane_;
};

// The list services' two template entries (lists/services/list_services.h).
void ShowTemplatePane(::Window* host, ChangeNode* hostNode, int16_t templateType);
void HideTemplatePane(int16_t templateType);
