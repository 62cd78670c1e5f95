// The layout editor's model: the definition it edits (the current tree of its kind), its
// gutter and cell panes with the cell pane's scroll bars, its selection, the text a cell had
// when its edit began, the Shift key and a repaint put off while painting was disabled; and
// what the editor does with them: laying the tree out, the scroll ranges, the keys typed into
// the edit bar's field and the reactions to change broadcasts. The editor view adds its
// window and its binding to the edit bar and forwards to these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/string.h"
#include "grid/services/edit_bar_ports.h"
#include "platform/classlib/event.h"

class ChildPane;
class ReportBlock;
class ReportCell;
class ReportLine;
class Window;

// Virtual keys the editor answers.
inline constexpr uint16_t kTabKey = 9;
inline constexpr uint16_t kEnterKey = 13;
inline constexpr uint16_t kShiftKey = 16;
inline constexpr uint16_t kEscapeKey = 27;
inline constexpr uint16_t kLeftKey = 37;
inline constexpr uint16_t kUpKey = 38;
inline constexpr uint16_t kRightKey = 39;
inline constexpr uint16_t kDownKey = 40;

class ReportEditorModel {
public:
    // The room a body's layout keeps above its first row and below its last; a header's or
    // footer's keeps 1.
    static constexpr int32_t kBodyMargin = 30;
    static constexpr int32_t kHeaderFooterMargin = 1;

    // kind: 1 report body, 2 page header, 3 page footer. The editor window takes the focus
    // back when an edit ends; the cell pane carries both scroll bars.
    ReportEditorModel(int16_t kind, ::Window& editor, ChildPane& gutterPane, ChildPane& cellPane,
                      const EditBarParts& bar);
    ReportEditorModel(const ReportEditorModel&) = delete;
    ReportEditorModel& operator=(const ReportEditorModel&) = delete;

    int16_t Kind() const { return kind_; }
    ReportBlock* Root() const { return root_; }
    int32_t LayoutHeight() const { return layoutHeight_; }
    int32_t ScrollTop() const { return scrollTop_; }
    int32_t ScrollLeft() const { return scrollLeft_; }
    int32_t HorizontalMaximum() const { return horizontalMaximum_; }
    int32_t VerticalMaximum() const { return verticalMaximum_; }
    int16_t HorizontalStep() const { return horizontalStep_; }
    int16_t VerticalStep() const { return verticalStep_; }
    bool ShiftHeld() const { return shiftHeld_ != 0; }
    const String& SavedText() const { return savedText_; }
    bool RepaintPending() const { return repaintPending_ != 0; }
    // The view sets it when an expose arrives while painting is disabled.
    void SetRepaintPending(bool pending) { repaintPending_ = pending ? 1 : 0; }

    // ---- Binding and layout ----
    // Takes the current tree of the kind and starts afresh: no selection, scrolled to the
    // top left, the report's dates computed again and the tree laid out.
    void BindAndReset();
    // After a change of the tree's shape: the loops marked again (blocks left empty go), the
    // row kinds, the rows numbered from the margin, placed in the cell pane, and the scroll
    // ranges.
    void LayOut();
    // The rows and cells placed in the cell pane at the scroll positions.
    void PlaceTree();
    void UpdateScrollRanges();
    // Scrolls to the positions, held to the scroll ranges, and places the tree there.
    void ScrollTo(int32_t top, int32_t left);
    // Everything the editor shows computed again, and both panes repainted.
    void Relayout(bool rebuildPeriodCells);
    // How RemeasureRow answered a change to one row.
    enum class Remeasured : uint8_t { RowOnly, Everything };
    // After a change to one of the tree's rows: that row measured and placed again, the tree
    // laid out and the row's band of the cell pane repainted. When the change reaches further
    // (a time-scaled body whose group widths changed or now overflow, a row that changes the
    // page columns the definition needs, or a page layout another run has changed since the
    // editor measured) everything is computed again as Relayout does. The result is the same
    // layout as measuring everything afresh.
    Remeasured RemeasureRow(ReportLine& row);
    // After a change to a cell: RemeasureRow on its row (everything for a cell in no row).
    Remeasured RemeasureRowOf(const ReportCell& cell);

    // ---- Selection ----
    ReportCell* SelectedCell() const { return selectedCell_; }
    ReportLine* SelectedRow() const { return selectedRow_; }
    ReportBlock* SelectedBlock() const { return selectedBlock_; }
    // A cell becomes the selection: its text is saved for a cancelled edit and a report
    // body's edit field shows it.
    void SelectCell(ReportCell* cell);
    void SelectRow(ReportLine* row);
    void SelectBlock(ReportBlock* block);
    void ClearSelection();
    // The selection's styles for the Header/Footer Layout dialog: for each of bold, italic and
    // underline, 1 when the selected cell lacks it, or when not all cells of the selected row
    // or block have it; nothing selected leaves the three as they were (a new binding clears
    // them).
    void GetStyleState();
    const std::array<uint8_t, 3>& StyleStates() const { return styleStates_; }
    // The justification the selected cell, row or block shows; none when the cells of a row or
    // block differ, or nothing is selected.
    std::optional<int16_t> SelectionJustification() const;
    // The selection moved as the arrow key of the code moves it.
    void MoveSelection(uint16_t key);
    // The typed text stays in the cell; the edit bar's buttons go and the editor takes the
    // focus back.
    void EndEdit();
    // The cell gets back the text it had when the edit began.
    void CancelEdit();
    // In-place typing on the selected text cell of a report body begins: its text is saved
    // for a cancel, replaced by the typed character (kept as it is for a null one, as F2
    // does), shown in the edit field with the caret at its end, the edit bar's buttons shown
    // and the focus moved to the field. Without a text cell the field shows "".
    void StartTyping(const char* typed);
    // The edit field's text becomes the selected cell's (report bodies only).
    void TakeFieldText();

    // ---- The edit bar's field and change broadcasts ----
    // True when the key was taken.
    bool EditFieldKeyDown(const KeyEvt& event);
    bool EditFieldKeyUp(const KeyEvt& event);
    void Notify(int16_t code, int32_t argument);

    // ---- Drawing ----
    // The gutter pane and the cell pane over their drawable areas.
    void PaintGutter();
    void PaintCells();

private:
    int32_t TopMargin() const;
    void ShowEditButtons(bool shown);
    void ShowInField(const String& text);
    void ForgetRemovedSelection();
    // The tree measured whole for the page layout, and what it was measured against noted.
    void MeasureAll();

    // What the last whole measure gave the page layout: a row is measured alone only while
    // the layout still holds it.
    struct MeasuredPage {
        int32_t width = -1;
        int32_t unitsPerCharacter = 0;
        int16_t pagesAcross = 0;
        std::array<int32_t, 4> margins = {0, 0, 0, 0};
        bool operator==(const MeasuredPage&) const = default;
    };
    static MeasuredPage PageNow();

    int16_t kind_;
    ::Window* editor_;
    ChildPane* gutter_;
    ChildPane* cells_;
    EditBarParts bar_;
    ReportBlock* root_ = nullptr;
    int32_t layoutHeight_ = 0;
    int32_t scrollTop_ = 0;
    int32_t scrollLeft_ = 0;
    int32_t horizontalMaximum_ = 1;
    int32_t verticalMaximum_ = 0;
    int16_t horizontalStep_ = 1;
    int16_t verticalStep_ = 1;
    ReportCell* selectedCell_ = nullptr;
    ReportLine* selectedRow_ = nullptr;
    ReportBlock* selectedBlock_ = nullptr;
    String savedText_{80};
    uint8_t shiftHeld_ = 0;
    std::array<uint8_t, 3> styleStates_ = {0, 0, 0};
    std::optional<MeasuredPage> measured_;
    uint8_t repaintPending_ = 0;
};
