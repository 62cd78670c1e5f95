// The print job of the outline tree: a tree chart of its own on the job's canvas, showing the
// active project's outline as the screen's tree does; the legend page is the tree's legend,
// titled "Outline Tree Legend". The job's paging never moves the screen tree's remembered
// scroll origins.
#pragma once

#include "network/node_view_preferences.h"
#include "network/outline_tree_view.h"
#include "report/node_view_print_job.h"

using OutlineTreePrintJob =
    NodeViewPrintJob<OutlineTreeView, OutlineTreePrefs, OutlineTreeLegend, &GetOutlineTreePrintSettings>;

// Registers the outline tree's job with the job factory; the view type has none while the tree
// preferences are not made.
void RegisterOutlineTreePrintJob();
