// The precedence network of the active project: every task with a place on the node grid is a
// node drawn by a node painter in the network's node format, every predecessor link between two
// placed tasks is a line from the predecessor's node to the successor's, with an arrowhead and,
// at the largest zoom, a label for the links that are not finish-start. Links are selected by
// a click on their line, deleted with Delete and drawn by dragging from node to node; a double
// click on a line opens the link's dialog. The view keeps its scroll origin over a view switch.
#pragma once

#include <cstdint>

#include "network/formatted_node_chart.h"

class Link;
struct NetworkPrefs;
class TaskSheet;

namespace network_view {
// Messages of the link drag.
inline constexpr uint16_t kLinkExists = 6433;
inline constexpr uint16_t kLinkWouldLoop = 6432;
// The texts of the link labels.
inline constexpr uint16_t kStartStartLabel = 326;
inline constexpr uint16_t kFinishFinishLabel = 327;
inline constexpr uint16_t kStartFinishLabel = 329;
// Bit 0 of a link's flags: the link is selected in the network view.
inline constexpr uint8_t kLinkSelectedMark = 0x01;
// How near a press must come to a link's line to find it, in pixels.
inline constexpr int16_t kLinkHitTolerance = 4;
}  // namespace network_view

// The scroll origin the network view had when it was last scrolled, for the next network view
// of the run; (-1, -1) before the first.
GridCell& RememberedNetworkOrigin();

class NetworkView : public FormattedNodeChart {
public:
    NetworkView(::Window* owner, ChangeNode* parentNode, NetworkPrefs& preferences, EditBar* editBar,
                DrawSurface* outputDevice = nullptr);
    ~NetworkView() override;

    // The sheet beside the chart, whose current row follows the chart's active task; may be null.
    void SetTaskSheet(TaskSheet* sheet) { taskSheet_ = sheet; }

    // The first link whose visible line passes within the tolerance of the pixel, with its
    // successor, in the order the links are drawn.
    bool FindLinkAt(Point pixel, Link*& link, Task*& successor);
    // Inverts the link's line: drawing it twice removes it.
    void HighlightLink(Link& link, Task& successor);
    void DrawLink(Point from, Point to, bool fromVisible, bool toVisible);
    void DrawLinkLabel(Point from, Point tip, int16_t type);

    void Notify(const ChangeRecord& record) override;

protected:
    long MouseButtonDblClk(const MouseEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;

    void DrawLinks() override;
    void SetTaskCell(Task& task, GridCell cell) override;
    GridCell GetTaskCell(const Task& task) const override;
    void LinkPressedTaskTo(Task& task) override;
    void PressOutsideNodes() override;
    void UnhighlightTaskLinks(Task& task) override;
    void DeleteSelectedLinks() override;
    void ModifierPressOutsideNodes() override;
    void RemoveNode(Task& task) override;
    void ShowTaskInSheet(Task& task) override;
    void SaveOrigin() override;

private:
    // Whether the link between the two tasks is one the view shows: both placed, both passing
    // the filter.
    bool Shows(Task& predecessor, Task& successor) const;
    void ToggleLinkAt(bool select);

    NetworkPrefs& preferences_;
    TaskSheet* taskSheet_ = nullptr;
};
