// The node pages of the Preferences dialog: page 8 edits the network diagram's node contents,
// page 9 the outline tree's, page 10 the node characteristics of the view the dialog belongs
// to (the outline tree's for view 7, else the network's). The pages work on copies and apply
// them on OK, Apply and the page buttons that leave them; the views hear change code 31 when
// the outline tree is the dialog's view, else 29.
#pragma once

#include <cstdint>

class NodeFormat;
struct PreferencePageContext;

namespace node_pages {
inline constexpr int16_t NetworkContents = 8;
inline constexpr int16_t TreeContents = 9;
inline constexpr int16_t Characteristics = 10;
}  // namespace node_pages

// The status class and shape the pages open on: the plain class of the active project's
// current task and that class's shape in the format (a Match Status shape taken from the
// task's progress class); class 0 and shape 0 without a current task.
struct NodePageStart {
    int16_t statusClass = 0;
    int16_t shape = 0;
};
NodePageStart StartOfNodePages(const NodeFormat& format);

// The change code a page broadcasts after applying: 31 in the outline tree, else 29.
int16_t NodePageChangeCode(int16_t viewType);

// Registers pages 8, 9 and 10 with the Preferences dialog.
void RegisterNodePreferencePages();
