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
#include "frame/command_table.h"
#include "frame/frame_layout.h"
#include "frame/services/menu_routing.h"
#include "platform/classlib/accel.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/help_display.h"

struct EditBar;
class Filter;
class FocusStack;
class FrameView;
class PictureButton;
class PointerSet;
class SettingsFonts;
class SplitViewFrame;
class StatusLine;
class TemplateHostPlace;

class CopyPictureWindow;

class MainFrame : public BroadcastWindow, public MenuTargetHost {
public:
    MainFrame();
    ~MainFrame() override;

    // The window while it exists, else null.
    static MainFrame* Current();

    // ---- Events ----
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long QueryClose(const Event& event) override;
    long MenuInit(const Event& event) override;
    long MenuCommand(const MenuCommandEvt& event) override;
    long MenuSelect(const MenuCommandEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    // The shared edit bar's field changes and list choices.
    long EditChange(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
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
    // Every button click, the commands menu items share with buttons, and posted ids: the
    // focused pane's command target first, then the button's row of the command table.
    bool ExecuteCommand(uint16_t id);
    // The menu bar's items enabled, disabled and checked by their rows of the command table;
    // the row's action when an item is chosen (after the menu target left it).
    void InitMenus();
    bool RunMenuItem(uint16_t item);
    // The frame's commands: its own rows and those views and folders registered.
    const CommandTable& Commands() const { return commands_; }
    // The Undo and Redo items with the undo manager's texts, each enabled when it can act.
    void RefreshUndoItems();
    // Whether printing or previewing the current view would print nothing.
    bool NothingToPrint() const;
    // Whether something acts on a menu item or a button (its row's "available" check); an item
    // without one is disabled, never silently inert.
    bool ItemHasAction(uint16_t item) const;
    bool ButtonHasAction(uint16_t id) const;

    // ---- Routing targets ----
    // The focused view or pane: offered every menu command (and asked to adjust the menus) and
    // every command id first. Release clears the target only when it is that object and
    // answers the target before.
    void SetMenuTarget(MenuTarget* target) override { menuTarget_ = target; }
    MenuTarget* ReleaseMenuTarget(MenuTarget* target) override;
    void SetCommandTarget(CommandListener* target) override { commandTarget_ = target; }
    CommandListener* ReleaseCommandTarget(CommandListener* target) override;
    MenuTarget* CurrentMenuTarget() const override { return menuTarget_; }
    CommandListener* CurrentCommandTarget() const override { return commandTarget_; }
    // QueryClose's decision alone: true when the program may end.
    bool PrepareToClose();

    // ---- Views ----
    int16_t CurrentViewType() const { return currentViewType_; }
    // Shows the view of the type: nothing when it is shown already, else the current view goes
    // and the new one is built.
    void SwitchView(int16_t viewType);
    // Builds the view of a type (its button pressed, its menus, its filters, its buttons, its
    // Window item checked) and destroys it again (keeping the filters it used).
    void CreateView(int16_t viewType);
    void DestroyView(int16_t viewType);
    FrameView* CurrentView() const { return view_.get(); }
    // Shut-down: the current view goes, before the objects it shows (the frame's own windows
    // stay until the frame goes); afterwards no view is current.
    void DestroyCurrentViewForShutDown();
    // Shows the template pane of a type (11 to 15) under the view; the shown one again hides it.
    void SwitchTemplatePane(int16_t templateType);
    int16_t TemplateType() const { return templateType_; }
    // Whether a template pane is shown under the view; places the split view frame and the
    // template host for it.
    bool TemplateShown() const { return templateShown_; }
    void SetTemplateShown(bool shown);
    // Records that a template pane, or one of its controls, received the focus: the next grid
    // that gains the focus hands it back through the focus stack (and clears the flag).
    static void RaiseTemplateFocusFlag();
    void ShowViewButtons(int16_t viewType);
    void SetOrderButtons();
    // The active project's task order (off: sort order; button 534 WBS, 538 OBS) and the
    // resource table's order (button 542 RBS), with their buttons, menus and broadcast.
    void SetTaskOrder(bool on, uint16_t button);
    void SetResourceOrder(bool on, uint16_t button);
    // The Outline Tree Order dialog's choice: that order, then the Outline Tree view.
    void ShowOutlineTreeInOrder(bool wbs);
    // Builds the menu bar of a view: the six shared popups around its Format and Commands.
    void BuildViewMenu(int16_t viewType, int16_t templateType);
    // The filters the last view that used them had (null: none kept yet).
    Filter* SavedTaskFilter() const { return savedTaskFilter_; }
    Filter* SavedResourceFilter() const { return savedResourceFilter_; }
    // A filter about to be destroyed is kept no longer, so that a later filter made at the
    // same address is never taken for it.
    void ForgetFilter(const Filter* filter);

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
    ::StatusLine* StatusLine() const { return statusLine_.get(); }
    // The edit bar all view grids share.
    ::EditBar* SharedEditBar() const { return editBar_.get(); }
    // The pooled fonts of the general settings, made with the frame's font pool.
    SettingsFonts* Fonts() const { return fonts_; }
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
    void PlaceEditBar(bool repaint);
    void SetUpPrinter();
    // The divider strip in the window's coordinates, widened by extra pixels up and down.
    bool InDividerStrip(const MouseEvt& event, int16_t extra) const;
    void ShowHelpTopic(uint32_t topic);
    // The help program's own help.
    void ShowHelpOnHelp();
    // Gives the focus to the frame and back to the top of the focus stack.
    void RefocusFromFrame();
    void PressOnly(uint16_t id, bool pressed);
    void SetNetworkLinkType(int16_t linkType);
    void ToggleGanttGraph();
    void ShowOutlineTreeView();
    void RunPrintCommand(bool preview);
    // Open (true) or Save As.
    void RunFileDialog(bool open);
    // The rows of the command table the frame owns: its own dialogs and operations
    // (main_frame_commands.cpp), and the domain's and the file layer's commands
    // (main_frame_task_commands.cpp).
    static std::vector<CommandRow> OwnCommandRows();
    static void AddLayerCommandRows(std::vector<CommandRow>& rows);
    bool RowAvailable(const CommandRow& row, uint16_t id) const;
    bool RowEnabled(const CommandRow& row, uint16_t id) const;
    void DisableButtonsWithoutAction();
    void KeepFilters(int16_t viewType);
    void RestoreFilters(int16_t viewType);

    DividerSplitter splitter_;
    CommandTable commands_;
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
    std::unique_ptr<::EditBar> editBar_;
    std::unique_ptr<::StatusLine> statusLine_;
    std::unique_ptr<SplitViewFrame> splitFrame_;
    std::unique_ptr<TemplateHostPlace> templateHost_;

    int16_t currentViewType_ = 0;
    std::unique_ptr<FrameView> view_;
    // The Copy Picture window while the user chooses the area (command 704 to 636).
    std::unique_ptr<CopyPictureWindow> copyPicture_;
    int16_t templateType_ = 0;
    bool templateShown_ = false;
    MenuTarget* menuTarget_ = nullptr;
    CommandListener* commandTarget_ = nullptr;
    Filter* savedTaskFilter_ = nullptr;
    Filter* savedResourceFilter_ = nullptr;
    uint16_t selectedMenuItem_ = 0;
    uint32_t lastHelpTopic_ = 0;
    std::string lastHelpKeyword_;
    bool madeFontPool_ = false;
    std::unique_ptr<SettingsFonts> settingsFonts_;
    SettingsFonts* fonts_ = nullptr;  // the general settings' or settingsFonts_
};
