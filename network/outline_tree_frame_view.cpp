/*
 * Builds the split view that pairs the outline list with the tree chart, and hands that builder to
 * the view factory.
 */
#include "network/outline_tree_frame_view.h"

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "network/node_view_preferences.h"

std::unique_ptr<FrameView> BuildOutlineTreeView(const ViewBuildContext& context)
{
    // Looked up first, because the chart keeps a reference to the record.
    OutlineTreePrefs* preferences = RegisteredTreePrefs();
    if (!preferences)
        return nullptr;
    // Without an edit bar the list gets empty parts.
    auto list = std::make_unique<OutlineTreeList>(&context.frame, &context.frame,
                                                  context.editBar ? context.editBar->Parts() : EditBarParts{});
    auto chart = std::make_unique<OutlineTreeView>(&context.frame, &context.frame, *preferences, context.editBar);
    return std::make_unique<OutlineTreeFrameView>(std::move(list), std::move(chart));
}

void RegisterOutlineTreeView() { RegisterViewFactory(view_types::OutlineTree, &BuildOutlineTreeView); }
