// What the time-scaled views' print jobs share when they stand panes on a page: the window the
// panes are children of, the graph font, placing a time-scaled pane with its calendar bar,
// cutting it at the last date to print, and painting a pane clipped to its own area.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "calendar/date_time.h"

class ChildPane;
class FontEntry;
class TimeScaledPane;
class TopAppWindow;
class Window;

// The device window when there is one; otherwise a hidden window made into host, which the
// caller keeps for as long as the panes live.
Window* PrintedPaneParent(Window* deviceWindow, std::unique_ptr<TopAppWindow>& host);

// The general settings' "Graph" font, or null for the surfaces' own.
FontEntry* PrintedGraphFont();

// Moves the pane to the area (its parent's coordinates, y up) and lays its calendar bar and
// content out again at the placement.
void PlaceTimeScaledPane(TimeScaledPane& pane, int16_t x, int16_t y, int16_t width, int16_t height, int16_t placement);

// When the pane's right edge lies after the finish, narrows the pane (at x, y and height) to
// end at the finish and answers true.
bool CutAtFinish(TimeScaledPane& pane, int16_t x, int16_t y, int16_t height, DateTime finish, int16_t placement);

// One page across time: the pane's first visible date moves to its right edge and the column
// goes on by one. False after a page cut at the finish or when the edge is past the finish;
// also false, with tooBig set, past the page limit or when the pane has no width to move by.
bool StepAcross(TimeScaledPane& pane, DateTime finish, bool lastAcross, int16_t& column, uint8_t& tooBig);

// Clips the canvas to the pane, erases its area first when asked (a picture has no white
// paper under it) and paints it.
void PaintPrintedPane(ChildPane& pane, bool erase, const std::function<void()>& paint);

// The same for a sheet, which starts drawing with the brush and pen of a printed sheet.
void PaintPrintedSheet(ChildPane& sheet, bool erase, const std::function<void()>& paint);
