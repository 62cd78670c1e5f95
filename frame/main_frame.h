// MainFrame: the program's one top-level window and the root of the change tree. It carries
// the menu bar, the tool bar, the shared edit bar with the row of view-specific buttons, the
// column of view and template buttons, the status line, and the view area in which the split
// view frame stands above the template host. It is made once by the main routine, disabled,
// and closes only through QueryClose.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/child_pane.h"
#include "draw/splitter.h"
#include "frame/frame_layout.h"
#include "platform/classlib/accel.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/help_display.h"

class EditBarPlace;
class FocusStack;
class PictureButton;
class PointerSet;
class SplitViewFrame;
class StatusLinePlace;
class TemplateHostPlace;

class MainFrame : public BroadcastWindow {
public:
    MainFrame();
    ~MainFrame() override;

    // The window while it exists, else null.
    static MainFrame* Current();

    // ---- Events ----
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long QueryClose(const Event& event) override;
    long MenuCommand(const MenuCommandEvt& event) override;
    long MenuSelect(const MenuCommandEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    void Notify(const ChangeRecord& record) override;
    bool GetMinTrackSize(win::POINT& size) override { return MinimumSize(size); }

    // ---- The frame's own operations ----
    // The smallest size the window may be dragged to; true once the edit bar exists.
    bool MinimumSize(win::POINT& size) const;
    // Keeps a dragged divider (the frame's canvas coordinates) 20 pixels inside the view area.
    void ClampDivider(Point& point) const;
    // The divider dropped: the split view frame above it, the template host below.
    void DropDivider(Point point);
    // Every button click, the commands menu items share with buttons, and posted ids.
    bool ExecuteCommand(uint16_t id);
    // QueryClose's decision alone: true when the program may end.
    bool PrepareToClose();

    // ---- Views ----
    int16_t CurrentViewType() const { return currentViewType_; }
    // Shows the view of the type (its button pressed, its Window item checked, its buttons).
    void SwitchView(int16_t viewType);
    // Whether a template pane is shown under the view.
    bool TemplateShown() const { return templateShown_; }
    void SetTemplateShown(bool shown);
    void ShowViewButtons(int16_t viewType);
    void SetOrderButtons();
    // Builds the menu bar of a view: the six shared popups around its Format and Commands.
    void BuildViewMenu(int16_t viewType, int16_t templateType);

    // ---- Help ----
    // The topic help shows for a menu item (0 for none) in the current view; 0: nothing.
    uint16_t HelpTopicFor(uint16_t item) const;
    // The topic shown last (0 before any), and "HelpOnHelp" when help on help was asked.
    uint32_t LastHelpTopic() const { return lastHelpTopic_; }
    const std::string& LastHelpKeyword() const { return lastHelpKeyword_; }

    // ---- Layout, for the tests and the parts to come ----
    const FrameMetrics& Metrics() const { return metrics_; }
    const FrameLayout& Layout() const { return layout_; }
    PictureButton* Button(uint16_t id) const;
    SplitViewFrame* ViewFrame() const { return splitFrame_.get(); }
    TemplateHostPlace* TemplateHost() const { return templateHost_.get(); }
    StatusLinePlace* StatusLine() const { return statusLine_.get(); }
    EditBarPlace* EditBar() const { return editBar_.get(); }
    win::HMENU SharedPopup(size_t index) const { return sharedPopups_[index]; }

private:
    class DividerSplitter : public Splitter {
    public:
        explicit DividerSplitter(MainFrame& frame) : Splitter(&frame), frame_(frame) {}
        void AdjustVerticalDrag(Point& point) override { frame_.ClampDivider(point); }
        void AdjustHorizontalDrag(Point& point) override { frame_.ClampDivider(point); }
        void Drop(Point point) override { frame_.DropDivider(point); }

    private:
        MainFrame& frame_;
    };

    void LoadSharedPopups();
    void MeasureEditField();
    void CreateButtons();
    void PlaceChildren(bool repaint);
    void SetUpPrinter();
    // The divider strip in the window's coordinates, widened by extra pixels up and down.
    bool InDividerStrip(const MouseEvt& event, int16_t extra) const;
    void ShowHelpTopic(uint32_t topic);

    DividerSplitter splitter_;
    std::unique_ptr<Icon> icon_;
    std::unique_ptr<Accel> accelerators_;
    std::unique_ptr<HelpDisplay> help_;
    std::unique_ptr<PointerSet> pointers_;
    std::unique_ptr<FocusStack> focusStack_;
    // File, Edit, Tools, Setup, Window and Help.
    std::array<win::HMENU, 6> sharedPopups_{};

    FrameMetrics metrics_;
    FrameLayout layout_;
    int16_t hostHeight_ = 0;
    std::vector<std::unique_ptr<PictureButton>> buttons_;
    std::unique_ptr<EditBarPlace> editBar_;
    std::unique_ptr<StatusLinePlace> statusLine_;
    std::unique_ptr<SplitViewFrame> splitFrame_;
    std::unique_ptr<TemplateHostPlace> templateHost_;

    int16_t currentViewType_ = 0;
    bool templateShown_ = false;
    uint16_t selectedMenuItem_ = 0;
    uint32_t lastHelpTopic_ = 0;
    std::string lastHelpKeyword_;
    bool madeFontPool_ = false;
};
