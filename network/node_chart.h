// The window base of the charts that show tasks as nodes on the node grid (the network diagram,
// the outline tree and their legends): scrolling by bars and keys, the zoom levels 0 (smallest)
// to 5 (largest), painting links below nodes, selecting nodes by click and rubber band, the
// link, move and place drags with auto-scroll on the timer service, Delete, in-place editing
// of one field of a node through the shared edit bar, and the Edit and Zoom menu items. What a
// node is, where a task's node lies and how nodes and links are drawn the derived chart says
// through the virtual operations below.
//
// Every edit ends in FinishEdit with the task-data code; the chart's undo groups are named
// after its commands. All tasks are those of the active project, in sheet order.
#pragma once

#include <cstdint>
#include <string>

#include "core/string.h"
#include "core/timer_service.h"
#include "draw/child_pane.h"
#include "frame/services/menu_routing.h"
#include "grid/services/edit_bar_ports.h"
#include "network/node_grid.h"

struct EditBar;
class Project;
class Task;

namespace node_chart {
// Drag modes.
inline constexpr int16_t kNoDrag = 0;
inline constexpr int16_t kLinkDrag = 1;
inline constexpr int16_t kMoveDrag = 2;
inline constexpr int16_t kModifierClick = 3;
inline constexpr int16_t kBandDrag = 4;
// Zones of a node, from NodeChart::HitZone.
inline constexpr int16_t kOutside = 0;
inline constexpr int16_t kInnerZone = 1;
inline constexpr int16_t kBorderZone = 2;
// The drag timer's pace.
inline constexpr uint32_t kDragScrollMs = 250;
// A band no larger than this each way is a click.
inline constexpr int16_t kClickSlack = 7;
// Menu items and command codes.
inline constexpr uint16_t kCutItem = 229;
inline constexpr uint16_t kClearItem = 232;
inline constexpr uint16_t kDeleteItem = 234;
inline constexpr uint16_t kSelectAllItem = 236;
inline constexpr uint16_t kLargestZoomItem = 750;   // level 5
inline constexpr uint16_t kSmallestZoomItem = 755;  // level 0
inline constexpr uint16_t kDeleteCommand = 502;
inline constexpr uint16_t kZoomInCommand = 506;
inline constexpr uint16_t kZoomOutCommand = 510;
// Undo group names.
inline constexpr uint16_t kDeleteLinksAndNodesName = 4006;
inline constexpr uint16_t kDeleteLinksName = 4007;
inline constexpr uint16_t kDeleteNodesName = 4008;
inline constexpr uint16_t kLinkNodesName = 4009;
inline constexpr uint16_t kConnectNewTaskName = 4010;
inline constexpr uint16_t kMoveNodesName = 4011;
inline constexpr uint16_t kPlaceNodeName = 4012;
// Messages.
inline constexpr uint16_t kNodesOffGrid = 6357;
inline constexpr uint16_t kTwoTasksAtOneLocation = 6358;
inline constexpr uint16_t kNoPlacingUnderFilter = 7028;
inline constexpr uint16_t kNoMemoryForTask = 6685;
// Pointers of the pointer set.
inline constexpr int16_t kNormalPointer = 0;
inline constexpr int16_t kMovePointer = 9;
inline constexpr int16_t kLinkPointer = 10;
}  // namespace node_chart

class NodeChart : public ChildPane,
                  public EditBarClient,
                  public CommandListener,
                  public MenuTarget,
                  public TimerClient {
public:
    // editBar: the bar whose field edits a node's field (null: no editing); outputDevice: the
    // page the chart prints on, null on the screen.
    NodeChart(::Window* owner, ChangeNode* parentNode, EditBar* editBar, DrawSurface* outputDevice = nullptr);
    ~NodeChart() override;
    NodeChart(const NodeChart&) = delete;
    NodeChart& operator=(const NodeChart&) = delete;

    // ---- For the derived charts, the print jobs and the frame ----
    void SetZoom(int16_t level);
    void SetScrollRanges();
    void UpdateScrollThumbs();
    // Left column, top row, right column, bottom row of the placed nodes that pass the filter.
    struct Area {
        int16_t left = 0;
        int16_t top = 0;
        int16_t right = 0;
        int16_t bottom = 0;
    };
    Area UsedArea() const;
    bool LineMayBeVisible(GridCell a, GridCell b) const { return grid_.LineMayBeVisible(a, b); }
    void GoToTask(Task& task);
    bool HasPrintableNodes() const;
    bool IsPlaced(const Task& task) const;
    static bool IsTaskFilterActive();
    static bool PassesTaskFilter(Task& task);
    void ClearSelection();
    void SelectAll();
    void DeleteSelectedNodes();
    void DeleteSelection();
    void ScrollByKey(int16_t direction, int16_t count);
    // A plain press outside the nodes, as the derived chart decides.
    void BeginRubberBand();
    void SetEditing(bool on);
    // Zoom Out (506) and Zoom In (510); true also at the limit.
    bool StepZoom(uint16_t command);
    // A zoom item (750 largest to 755 smallest): the level it stands for, -1 for another id.
    static int16_t ZoomItemLevel(uint16_t item);
    void ZoomTo(int16_t level);
    int16_t CurrentZoomLevel() const { return GetZoomLevel(); }
    // A click on an empty cell: places the active task, or a new one when there is none.
    void PlaceNode(GridCell cell);
    // A new task of the active project on the cell; null (after the message, with nothing
    // changed) when it cannot be made.
    Task* NewTaskAtCell(GridCell cell);

    NodeGrid& Grid() { return grid_; }
    const NodeGrid& Grid() const { return grid_; }
    int16_t DragMode() const { return dragMode_; }
    int16_t DragTimerSlot() const { return timerSlot_; }
    bool IsEditing() const { return editing_ != 0; }
    bool NodesSelected() const { return nodesSelected_ != 0; }
    bool LinksSelected() const { return linksSelected_ != 0; }
    Task* PressedTask() const { return pressedTask_; }
    int16_t EditFieldIndex() const { return editFieldIndex_; }
    const String& EditText() const { return editText_; }
    static Project* ActiveProject();

    // ---- Painting, for the expose and the print jobs ----
    // The nodes of the visible cells, and the links of the tasks the chart shows.
    virtual void DrawNodes();
    virtual void DrawLinks() = 0;
    // The size of one node at the current zoom, in the chart's pixels.
    virtual Dimension NodeSize() = 0;

    // ---- Menu and command routing ----
    bool TakeMenuCommand(const MenuCommandEvt& event) override;
    void AdjustMenus(win::HMENU bar) override;
    bool TakeCommand(uint16_t id) override;
    // The drag's auto-scroll ticks come from the timer service; the window's own stay the hook's.
    using WindowHook::OnTimer;
    void OnTimer(int16_t slot) override;

    // ---- Edit bar ----
    long EditFieldMessage(const Event& event) override;
    long EditChange(const ControlEvt& event) override;
    bool EditFieldKeyDown(const KeyEvt& event) override;
    bool EditFieldKeyUp(const KeyEvt& event) override;

protected:
    // ---- What the derived chart answers ----
    virtual void FrameEditCell(Point centre, int16_t fieldIndex) = 0;
    virtual void DrawEditText(Point centre, int16_t fieldIndex) = 0;
    virtual int16_t FieldIndexAt(Point point) = 0;
    virtual void SetPainterZoom(int16_t level) = 0;
    virtual int16_t HitZone(Point offset) = 0;
    virtual void InvertNode(Point centre, Task& task) = 0;
    virtual void DrawDragOutline(Point centre, Task& task) = 0;
    virtual void SetTaskCell(Task& task, GridCell cell) = 0;
    virtual GridCell GetTaskCell(const Task& task) const = 0;
    virtual void LinkPressedTaskTo(Task& task) = 0;
    virtual bool FindTaskAtCell(GridCell cell, Task*& task);
    virtual void SetZoomLevel(int16_t level) = 0;
    virtual int16_t GetZoomLevel() const = 0;
    virtual void PressOutsideNodes() = 0;
    virtual void UnhighlightTaskLinks(Task& task) = 0;
    virtual void DeleteSelectedLinks() = 0;
    virtual void ModifierPressOutsideNodes() = 0;
    virtual void RemoveNode(Task& task) = 0;
    virtual void ClipToNodeBorder(Point& point, Point toward, Task& task) = 0;
    virtual int16_t FieldIdAt(int16_t fieldIndex) = 0;
    virtual int16_t LinesPerNode() = 0;
    virtual int16_t PressedTaskClass() = 0;
    virtual void ShowTaskInSheet(Task& task) = 0;
    virtual void SetNodeShape(int16_t /*shape*/) {}
    virtual void SaveOrigin() {}
    virtual void DrawNode(Task& task, Point centre) = 0;
    // The view's Preferences on its node-contents page (a double click on a node).
    virtual int16_t NodeContentsPage() const;

    // ---- Window events ----
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long KeyUp(const KeyEvt& event) override;
    long Character(const KeyEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long VertScroll(const ScrollEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;

    // Set by the derived chart while it draws or tests links.
    Task* linkPredecessor_ = nullptr;
    Task* linkSuccessor_ = nullptr;
    uint8_t linksSelected_ = 0;
    uint8_t nodesSelected_ = 0;
    GridCell pressCell_;
    Point pressOffset_;
    Point pressPoint_;
    Point pressCentre_;
    Task* pressedTask_ = nullptr;

private:
    bool OnScreenSurface();
    void DragTo(Point point);
    void BeginLinkDrag();
    void EndLinkDrag(Point release);
    void BeginMoveDrag();
    void EndMoveDrag(Point release);
    void EndRubberBand();
    void InvertingLine(Point from, Point to);
    void DrawGhosts(Point point);
    void DrawBand(Point point);
    void ToggleLinkBand();
    void StartDragTimer();
    void StopDragTimer();
    void ToggleNodeSelection();
    void Accept();
    void Cancel();
    void TypeIntoEdit(char c);
    void ShowEditButtons(bool shown);
    void ReleaseEditBar();
    void RestoreDragOrigin();
    bool ScrollToBarPosition(const ScrollEvt& event, bool vertical);
    void AfterScroll(int16_t columns, int16_t rows);
    void Repaint();
    void FinishChartEdit(Project* project);
    Point CellCentre(GridCell cell) const;
    CellEditPort* EditField() const;

    String savedText_;
    String editText_;
    EditBar* editBar_ = nullptr;
    Point lastDrawnPoint_;
    int16_t dragMode_ = node_chart::kNoDrag;
    uint8_t modifierHeld_ = 0;
    NodeGrid grid_{10, 10, Dimension(600, 380)};
    uint8_t linkBandDrawn_ = 0;
    Point linkBandFrom_;
    Point linkBandTo_;
    uint8_t editing_ = 0;
    uint8_t editChanged_ = 0;
    GridCell editCell_;
    Point lastMousePoint_;
    Rectangle clientRect_;
    int16_t editFieldIndex_ = -1;
    int16_t timerSlot_ = 0;
    uint8_t focusLost_ = 0;
    GridCell dragStartOrigin_;
};
