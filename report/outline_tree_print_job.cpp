/*
 * Ties the outline tree's view type to its print job and preferences lookup.
 */
#include "report/outline_tree_print_job.h"

#include "frame/view_types.h"

void RegisterOutlineTreePrintJob()
{
    RegisterNodeViewPrintJob<OutlineTreePrintJob>(view_types::OutlineTree, &RegisteredTreePrefs);
}
