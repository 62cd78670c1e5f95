// What the frame and the sheets need of the list views and the template panes: the template
// host's panes shown and hidden by type, the project and resource lists' moves to a row, and
// the captions of the distribution value kinds. The list layer registers these operations at
// start-up; until it does, every entry does nothing and answers none (the template host stays
// empty, a value kind has no caption of the list's).
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;
class Project;
class Resource;
class Window;

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct ListServices {
    // Shows the template pane of a type (11 Task to 15 Format) in the template host, whose
    // window and change node are given; hides it again.
    void (*showTemplatePane)(Window* host, ChangeNode* hostNode, int16_t templateType) = kNullEntry;
    void (*hideTemplatePane)(int16_t templateType) = kNullEntry;
    // Moves the project list's (resource list's) current cell to the row of the project
    // (resource) and scrolls it into view.
    void (*goToProject)(Window* sheet, Project* project) = kNullEntry;
    void (*goToResource)(Window* sheet, Resource* resource) = kNullEntry;
    // The caption of a value kind (1 to 6) in units or cost form, at most 40 characters.
    const char* (*distValueKindName)(int16_t valueKind, bool units) = kNullEntry;
};

// Fills the entries the list layer provides and registers its views with the view factory
// (lists/list_views.cpp); the program calls it once before the main routine.
void InstallListServices();

inline ListServices& GetListServices()
{
    static ListServices services;
    return services;
}
