// ReportEditor: the report layout editor's window. It shows one report definition (the
// report body in the Report Writer view, the current page header or page footer inside the
// Header/Footer Layout dialog) as it is laid out on paper, in two panes: the margin pane on
// the left with the rows' handles and the loops' brackets, and the page pane with the cells
// and both scroll bars. A press selects a cell, a row or a loop; the keys move the selection
// and type into the selected cell through the main frame's edit bar (report bodies only);
// the edit commands and buttons reach the editor as the frame's menu and command target.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "draw/child_pane.h"
#include "frame/services/menu_routing.h"
#include "grid/services/edit_bar_ports.h"

class ReportClipboard;
class ReportEditCommands;
class ReportEditor;
class ReportEditorModel;
class ReportLayoutDrag;

// One of the editor's two panes: it paints its part of the tree and hands presses, keys and
// its scroll bars to the editor.
class ReportEditorPane : public ChildPane {
public:
    enum class Part : uint8_t { Margin, Page };
    ReportEditorPane(ReportEditor& editor, Part part);
    Part Role() const { return part_; }

protected:
    long Expose(const ExposeEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long KeyUp(const KeyEvt& event) override;
    long Character(const KeyEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long VertScroll(const ScrollEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;

private:
    void DrawWidthMarker();

    ReportEditor& editor_;
    Part part_;
};

// The line that follows the pointer during a drag, inverted so that drawing it again at the
// same place takes it away.
class DragLine {
public:
    // Takes the line away from where it was shown, then shows it over the area.
    void ShowAt(ChildPane& pane, const Rectangle& area);
    void Hide();
    bool Shown() const { return pane_ != nullptr; }
    static void InvertArea(ChildPane& pane, const Rectangle& area) { pane.PaintRectangle(area, ::Invert); }

private:
    ChildPane* pane_ = nullptr;
    Rectangle area_;
};

class ReportEditor : public ChildPane, public EditBarClient, public CommandListener, public MenuTarget {
public:
    // The margin pane's width.
    static constexpr int16_t kMarginWidth = 95;

    // mode: 1 the report body (with the edit bar's parts), 2 the page header, 3 the page footer.
    // The format dialogs open on the parent window, centred over the reference window for a
    // header or footer (a header or footer's dialog hands its own).
    ReportEditor(::Window* parent, ChangeNode* parentNode, const EditBarParts& bar, int16_t mode,
                 const ::Window* dialogReference = nullptr);
    ~ReportEditor() override;

    int16_t Mode() const { return mode_; }
    ReportEditorModel& Model() { return *model_; }
    ReportEditCommands& Commands() { return *commands_; }
    ReportClipboard& Clipboard() { return *clipboard_; }
    ReportEditorPane& MarginPane() { return *margin_; }
    ReportEditorPane& PagePane() { return *page_; }

    // The definition of the mode bound again, laid out for the screen, its first cell selected.
    void Reload();
    // The page pane beside the margin pane over the whole editor, the margin's rows in line
    // with the page pane's canvas.
    void ArrangePanes();
    // Both panes painted again.
    void RepaintPanes();
    // The clipboard's item takes the current fonts again; false when it holds nothing.
    bool RemapFonts();
    // The selection's styles as ReportEditorModel::GetStyleState fills them.
    const std::array<uint8_t, 3>& GetStyleState();
    // The host's buttons that show the selection's format: called after whatever may have
    // changed the selection or its format (a press, a key, a command, a format dialog).
    void SetSelectionShownHandler(std::function<void()> handler) { selectionShown_ = std::move(handler); }

    // ---- What the panes hand on ----
    void PressInMargin(Point point);
    void PressInPage(Point point);
    // A size drag that a press in the pane started follows the pointer, and ends.
    void DragTo(ReportEditorPane& pane, Point point);
    void Release(ReportEditorPane& pane);
    // The pointer the pane shows over the point: a resize pointer over a size handle.
    void ShowPointerAt(ReportEditorPane& pane, Point point);
    // A double-click in the margin formats the row or loop the press before it selected; in
    // the page pane it formats the cell under the pointer. Elsewhere the report's settings.
    void DoubleClickInMargin();
    void DoubleClickInPage(Point point);
    const ReportLayoutDrag& Drag() const { return *drag_; }
    void Scroll(bool vertical, const ScrollEvt& event);
    long TakeKeyDown(const KeyEvt& event);
    long TakeKeyUp(const KeyEvt& event);
    long TakeCharacter(const KeyEvt& event);
    void FocusReached(bool gained);

    // The format dialog of the selected cell, row or loop (Enter); nothing without a selection.
    void FormatSelection();
    // A report body's settings in the Report Settings dialog, or the notice that no report is
    // active; nothing in a page header or footer.
    void EditReportSettings();

    // ---- The command ids the frame hands the editor ----
    bool RunCommand(uint16_t id);

    // EditBarClient
    long EditFieldMessage(const Event&) override { return 0; }
    long EditChange(const ControlEvt& event) override;
    bool EditFieldKeyDown(const KeyEvt& event) override;
    bool EditFieldKeyUp(const KeyEvt& event) override;
    // CommandListener
    bool TakeCommand(uint16_t id) override;
    // MenuTarget
    bool TakeMenuCommand(const MenuCommandEvt& event) override;
    void AdjustMenus(win::HMENU bar) override;

    void Notify(const ChangeRecord& record) override;

protected:
    long Expose(const ExposeEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override { return TakeKeyDown(event); }
    long KeyUp(const KeyEvt& event) override { return TakeKeyUp(event); }
    long Character(const KeyEvt& event) override { return TakeCharacter(event); }
    long FocusChange(const FocusChangeEvt& event) override;

private:
    void AttachEditBar(bool on);
    void MarkLibraryChanged() const;
    // After a format dialog: the edit bar back on the selection, the tree measured and laid
    // out again, both panes repainted and the library marked changed.
    void ShowFormatted();
    void OutputToTextFile();
    void SelectFirstCell();
    // After a move of the selection: the selected cell scrolled into view and the panes
    // painted again.
    void ShowSelection();
    void ShowStyleState();

    int16_t mode_;
    EditBarParts bar_;
    ::Window* dialogOwner_;
    const ::Window* dialogReference_;
    uint8_t arranging_ = 0;
    std::unique_ptr<ReportEditorPane> margin_;
    std::unique_ptr<ReportEditorPane> page_;
    std::unique_ptr<ReportClipboard> clipboard_;
    std::unique_ptr<ReportEditorModel> model_;
    std::unique_ptr<ReportEditCommands> commands_;
    std::unique_ptr<ReportLayoutDrag> drag_;
    DragLine dragLine_;
    std::function<void()> selectionShown_;
};
