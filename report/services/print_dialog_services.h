// What the frame needs of the report writer and printing beyond the printer itself: the print
// and setup dialogs its commands open. The report layer registers them at start-up; until it
// does, every entry does nothing and the frame's items for them stay disabled.
#pragma once

#include "core/services/service_entry.h"

class ChangeNode;
class Window;

// Each entry is listed in the start-up check as well (frame/services/services_check.h). Every
// dialog is run modally on the owner, under the parent change node.
struct PrintDialogServices {
    // The Print dialog (it runs the current view's print job) and Print Preview.
    void (*runPrintDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    void (*runPrintPreviewDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    void (*runPageSetupDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    void (*runPrintSetupDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    void (*runReportsDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
    void (*runHeaderFooterDialog)(Window* owner, ChangeNode* parentNode) = kNullEntry;
};

inline PrintDialogServices& GetPrintDialogServices()
{
    static PrintDialogServices services;
    return services;
}
