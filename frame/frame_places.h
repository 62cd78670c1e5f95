// The template host's window under the split view frame: the list layer builds the template
// pane shown in it, at its whole client area (lists/template_host.h). Without a pane it is drawn
// as an empty sunken box.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"

// The template host: the template panes are shown in it; hidden while none is.
class TemplateHostPlace : public ChildPane {
public:
    explicit TemplateHostPlace(::Window* parent);
    long Expose(const ExposeEvt& event) override;
    // The pane shown keeps the whole client area.
    long ReSize(const ReSizeEvt& event) override;
};
