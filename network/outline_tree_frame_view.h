// The Outline Tree view of the main frame: the outline tree list on the left and the tree chart
// on the right, the chart's share of the width kept in the tree preferences.
#pragma once

#include <memory>

#include "grid/task_list_sheet.h"
#include "network/node_chart_view.h"
#include "network/outline_tree_view.h"

using OutlineTreeFrameView = SheetAndChartFrameView<OutlineTreeList, OutlineTreeView>;

// Null while the tree preferences are not made.
std::unique_ptr<FrameView> BuildOutlineTreeView(const ViewBuildContext& context);
// Registers the Outline Tree with the main frame's view factory.
void RegisterOutlineTreeView();
