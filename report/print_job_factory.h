// The print jobs of the views, made by view type: each printable view registers the maker of
// its job; a print, a preview or a Copy Picture asks for the job of the view that is current.
// A view type without a maker of its own has no job: it has nothing to print.
//
// The fit-to-page search builds the current view's job at trial scales until the print just
// fits one page: never above 100 % and never below 20 %.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "frame/view_types.h"

class PrintJob;
class Window;

// Makes a view's job on the device window, or for Copy Picture on a picture canvas.
using PrintJobMaker = std::function<std::unique_ptr<PrintJob>(Window* deviceWindow, bool copyPicture)>;

// Registering a type again replaces its maker; an empty maker removes it.
void RegisterPrintJob(int16_t viewType, PrintJobMaker maker);
// Whether the view type has a maker (PrintJobServices::viewHasPrintJob gives it to the views).
bool HasPrintJob(int16_t viewType);

// The current view type, as the main frame gives it (PrintJobServices); the Gantt chart
// until it does.
int16_t PrintViewType();

// The current view's job; null when no maker serves it.
std::unique_ptr<PrintJob> CreatePrintJob(Window* deviceWindow, bool copyPicture);

// The fit-to-page search: the job built at the chosen scale, which stays in the page setup's
// fit scale; pagesAcross and pagesDown receive that job's grid. Null when no maker serves the
// current view.
std::unique_ptr<PrintJob> CreateFittedPrintJob(Window* deviceWindow, int16_t& pagesAcross, int16_t& pagesDown,
                                               bool copyPicture);
