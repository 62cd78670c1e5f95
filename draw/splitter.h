// Splitter: the controller a view with side-by-side or stacked panes embeds to let the user drag
// the divider. While the mouse button is held, a thick grey line drawn in exclusive-or follows
// the pointer inside a temporary bar window (drawing it again at the same place removes it);
// the owner moves its panes only when the button is released (Drop). LayoutPanes places a row
// or a column of panes.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/child_pane.h"
#include "platform/classlib/draw_objects.h"

enum SplitterDrag : int16_t {
    kDragNone = 0,
    kDragHorizontalDivider = 1,  // a horizontal line that moves up and down
    kDragVerticalDivider = 2,    // a vertical line that moves left and right
};

class Splitter;

class SplitterBar : public BarePane {
public:
    SplitterBar(Window* parent, Splitter& owner);

    void Begin(Point topLeft, Point bottomRight, Point press, int16_t kind);
    int16_t DragKind() const { return dragKind_; }
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;

private:
    void DrawDragLine();
    void PlaceLine();

    std::unique_ptr<Pen> pen_;
    std::unique_ptr<LineObject> line_;
    int16_t dragKind_ = kDragNone;
    int16_t lastX_ = 0;
    int16_t lastY_ = 0;
    Splitter& owner_;
};

class Splitter {
public:
    explicit Splitter(Window* parent);
    virtual ~Splitter();
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    // The owner may move the point to keep the divider within limits (parent's coordinates).
    virtual void AdjustVerticalDrag(Point& point);
    virtual void AdjustHorizontalDrag(Point& point);
    // The final point when the button is released; the owner moves its panes.
    virtual void Drop(Point point);

    // The area the line may move in, in the parent's canvas coordinates; nothing for kind 0.
    void BeginDrag(Point topLeft, Point bottomRight, Point press, int16_t kind);
    Point PressPoint() const { return press_; }
    SplitterBar* Bar() const { return bar_.get(); }

private:
    Point press_;
    std::unique_ptr<SplitterBar> bar_;
};

// Stacked from the top, or side by side from the left; the last pane takes the rest.
void LayoutPanes(Point topLeft, Point bottomRight, Window* const* panes, const int16_t* sizes, int16_t count,
                 bool sideBySide, bool repaint, int16_t gap);
