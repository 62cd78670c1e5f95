// The print jobs of the views, made by view type: each printable view registers the maker of
// its job; a print, a preview or a Copy Picture asks for the job of the view that is current.
// A view type without a maker of its own gets the Gantt chart's job.
//
// The fit-to-page search builds the current view's job at trial scales until the print just
// fits one page: never above 100 % and never below 20 %.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class PrintJob;
class Window;

// The view types of the printable views.
namespace print_view {
inline constexpr int16_t ResourceList = 1;
inline constexpr int16_t TaskList = 2;
inline constexpr int16_t ProjectList = 3;
inline constexpr int16_t NetworkDiagram = 4;
inline constexpr int16_t GanttChart = 5;
inline constexpr int16_t OutlineTree = 7;
inline constexpr int16_t Graph = 8;
inline constexpr int16_t DistributionSpreadsheet = 9;
inline constexpr int16_t Report = 10;
}  // namespace print_view

// Makes a view's job on the device window, or for Copy Picture on a picture canvas.
using PrintJobMaker = std::function<std::unique_ptr<PrintJob>(Window* deviceWindow, bool copyPicture)>;

// Registering a type again replaces its maker; an empty maker removes it.
void RegisterPrintJob(int16_t viewType, PrintJobMaker maker);

// The current view type comes from the main frame, which sets where to ask; until it does
// (and after it clears it with null) the Gantt chart counts as current.
void SetPrintViewTypeSource(int16_t (*currentViewType)());
int16_t PrintViewType();

// The current view's job; null when no maker serves it.
std::unique_ptr<PrintJob> CreatePrintJob(Window* deviceWindow, bool copyPicture);

// The fit-to-page search: the job built at the chosen scale, which stays in the page setup's
// fit scale; pagesAcross and pagesDown receive that job's grid. Null when no maker serves the
// current view.
std::unique_ptr<PrintJob> CreateFittedPrintJob(Window* deviceWindow, int16_t& pagesAcross, int16_t& pagesDown,
                                               bool copyPicture);
