// The windows that hold the places of the main frame's parts still to come: the status line and
// the template host under the split view frame. Each one is drawn as its part will look, empty, so
// that the frame has its final shape.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"

// The status line: raised, with the sunken panes of the project, task, resource, filters and
// edit mode.
class StatusLinePlace : public BarePane {
public:
    explicit StatusLinePlace(::Window* parent);
    long Expose(const ExposeEvt& event) override;
};

// The template host: the template panes are shown in it; hidden while none is.
class TemplateHostPlace : public ChildPane {
public:
    explicit TemplateHostPlace(::Window* parent);
    long Expose(const ExposeEvt& event) override;
};
