// The window that holds the place of the main frame's part still to come: the template host
// under the split view frame. It is drawn as its part will look, empty, so that the frame has
// its final shape.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"

// The template host: the template panes are shown in it; hidden while none is.
class TemplateHostPlace : public ChildPane {
public:
    explicit TemplateHostPlace(::Window* parent);
    long Expose(const ExposeEvt& event) override;
};
