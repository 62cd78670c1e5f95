// The status lines: framed panes of short state texts along the bottom of a window. The main
// status line of the main frame shows the active project, the active task and the current
// resource, each with a small spin control that steps to the previous or next one, whether a
// task or resource filter is in force, and the edit mode of the field being edited; it follows
// the model through the change broadcast, and a double click on a pane opens the matching Set
// Active or Filters dialog. The print preview shows its page position in a second line built on
// the same base.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "draw/child_pane.h"
#include "platform/classlib/list_box.h"

// What the base keeps and draws: up to ten panes, each a rectangle and a text.
class StatusBarBase : public ChildPane {
public:
    static constexpr int16_t kMaxPanes = 10;
    static constexpr std::size_t kPaneTextChars = 80;

    StatusBarBase(::Window* parent, ChangeNode* parentNode, uint16_t id, int16_t paneCount);

    // The text a pane is to show; true when it differs from what it shows (the base: false).
    virtual bool PaneText(int16_t pane, std::string& text);
    // Places the panes by their weights across the line.
    virtual void LayoutPanes(const int16_t* weights);
    // The inner margin of each pane: 1 pixel on screens at most 640 pixels wide, else 2.
    virtual int16_t Margin() const;

    // Keeps the text (at most 80 characters) and repaints the inside of the pane.
    void SetPaneText(int16_t pane, const std::string& text);
    const std::string& ShownText(int16_t pane) const { return texts_[std::size_t(pane)]; }
    const Rectangle& PaneRect(int16_t pane) const { return rects_[std::size_t(pane)]; }
    int16_t PaneCount() const { return count_; }
    // The pane under a point of the canvas, -1 for none.
    int16_t PaneAt(Point where) const;

    long Expose(const ExposeEvt& event) override;

protected:
    void SetPaneRect(int16_t pane, const Rectangle& rect) { rects_[std::size_t(pane)] = rect; }

private:
    std::array<Rectangle, kMaxPanes> rects_{};
    std::array<std::string, kMaxPanes> texts_{};
    int16_t count_;
};

// The main frame's status line (id 469).
class StatusLine final : public StatusBarBase {
public:
    static constexpr uint16_t kId = 469;
    // The three panes with spin controls, and the others.
    static constexpr int16_t kProjectPane = 0;
    static constexpr int16_t kTaskPane = 1;
    static constexpr int16_t kResourcePane = 2;
    static constexpr int16_t kTaskFilterPane = 3;
    static constexpr int16_t kResourceFilterPane = 4;
    static constexpr int16_t kEditModePane = 5;

    StatusLine(::Window* parent, ChangeNode* parentNode);

    bool PaneText(int16_t pane, std::string& text) override;
    void LayoutPanes(const int16_t* weights) override;
    // Every pane shown afresh from the model.
    void RefreshAll();
    void Notify(const ChangeRecord& record) override;

    long MouseButtonDblClk(const MouseEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;

    ScrollBar& Spin(int16_t pane) { return *spins_[std::size_t(pane)]; }

private:
    // Shows the pane's text when it changed.
    void Refresh(int16_t pane);
    // One of the spin controls' arrows: a step to the next (forward) or previous one.
    void Step(int16_t pane, bool forward);

    std::array<std::unique_ptr<ScrollBar>, 3> spins_;
    std::array<std::string, 3> lastShown_;
    std::string editMode_;
};

// The page position of the print preview, as the preview keeps it.
struct PreviewPageState {
    int16_t rows = 1;
    int16_t columns = 1;
    int16_t total = 1;
    int16_t current = 1;  // from 1
    int16_t mode = 0;     // kAllPages: every page is shown at once
    static constexpr int16_t kAllPages = 2;
};

class PreviewPageSource {
public:
    virtual ~PreviewPageSource() = default;
    virtual PreviewPageState PageState() const = 0;
};

// The print preview's status line: the total, horizontal and vertical page position.
class PreviewStatusLine final : public StatusBarBase {
public:
    PreviewStatusLine(::Window* parent, ChangeNode* parentNode, uint16_t id, const PreviewPageSource& preview);

    bool PaneText(int16_t pane, std::string& text) override;
    // Every pane shown from the preview's state.
    void RefreshAll();

private:
    const PreviewPageSource& preview_;
};

// Every pane of the main frame's status line shown afresh (nothing while there is none).
void RefreshMainStatusLine();
