// The views the main frame shows, one at a time, inside the split view frame. Each view type's
// own folder registers a factory that builds the view's windows there; a type without one
// shows an empty view. The frame owns the view from CreateView to DestroyView.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct EditBar;
class SplitViewFrame;
class Task;
class Window;

class FrameView {
public:
    virtual ~FrameView() = default;
    // The view's windows, children of the split view frame: one, or for a two-pane view the
    // task sheet (left) and the chart (right). None for an empty view.
    virtual std::vector<Window*> Panes() const { return {}; }
    // Called once the panes are laid out: the view shows its windows and takes the focus.
    virtual void Shown() {}
    // Whether printing the view would print nothing (no rows, no columns, no nodes ...).
    virtual bool NothingToPrint() const { return true; }
    // Zoom Out (506) and Zoom In (510) of the view's chart; false when it has none.
    virtual bool Zoom(uint16_t /*buttonId*/) { return false; }
    // The operations the frame hands the view by id: the zoom buttons (506, 510, run through
    // Zoom), the overallocation search (560), the report writer's Loop Through and layout
    // operations (576 to 592) and its menu items (760, 761). Offers answers whether the view
    // has the operation, Command runs it.
    virtual bool Offers(uint16_t /*id*/) const { return false; }
    virtual bool Command(uint16_t /*id*/) { return false; }
    // Whether an offered item stands for what the view shows now (Zoom 1 to 6: the chart's
    // scale), so that its menu item is checked.
    virtual bool Shows(uint16_t /*id*/) const { return false; }
    // Scrolls the view so that the task (just made current) can be seen; views that show no
    // tasks do nothing.
    virtual void BringTaskIntoView(Task& /*task*/) {}
};

// What a factory builds its view with: the split view frame (the parent window and parent
// change node of every view window) and the frame's edit bar.
struct ViewBuildContext {
    SplitViewFrame& frame;
    EditBar* editBar = nullptr;
    int16_t viewType = 0;
};

using ViewFactory = std::unique_ptr<FrameView> (*)(const ViewBuildContext& context);

// Registers the factory of a view type (null removes it).
void RegisterViewFactory(int16_t viewType, ViewFactory factory);
// The view of the type: built by its factory, or an empty view when the type has none or its
// factory could not build it.
std::unique_ptr<FrameView> BuildView(const ViewBuildContext& context);
