// The node contents page (pages 8 and 9 of the Preferences dialog): which task fields each
// node shape shows on which of its five lines (at most three to a line, packed from the left),
// each field's justification, whether links end in arrowheads and which way a drag links two
// nodes. A preview of the chosen shape's lines shows the fields' names; a press selects a
// cell, a double click deletes its field.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "draw/child_pane.h"
#include "gantt/gantt_preference_pages.h"
#include "network/node_format.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class NodeContentsPage;

namespace node_contents_ids {
inline constexpr uint16_t Dialog = 1877;
inline constexpr uint16_t Shape = 1878;
inline constexpr uint16_t Fields = 1879;
inline constexpr uint16_t Add = 1880;
inline constexpr uint16_t Delete = 1881;
inline constexpr uint16_t Left = 1882;
inline constexpr uint16_t Right = 1883;
inline constexpr uint16_t Centered = 1884;
inline constexpr uint16_t Preview = 1885;
inline constexpr uint16_t TailToHead = 1886;
inline constexpr uint16_t HeadToTail = 1887;
inline constexpr uint16_t Arrowheads = 1888;
// The linking directions' labels in the outline tree.
inline constexpr uint16_t ParentToChild = 297;
inline constexpr uint16_t ChildToParent = 298;
inline constexpr uint16_t LineFull = 6448;
inline constexpr uint16_t LineBlank = 6449;
}  // namespace node_contents_ids

// The preview of one shape's field cells: five lines, y upward, line 1 at the top.
class NodeContentsPreview : public ChildPane {
public:
    NodeContentsPreview(NodeContentsPage& page, Dimension size);

    int16_t LineHeight() const { return lineHeight_; }
    // The cell a point of the preview selects (0 to 14).
    int16_t CellAt(Point point) const;
    // The cell's box; a cell of a line without fields spans the line.
    Rectangle CellBox(int16_t cell) const;
    // The name a cell shows, shortened from the end to fit the width.
    std::string FittedName(const std::string& name, int16_t width);

    long Expose(const ExposeEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;

private:
    NodeContentsPage& page_;
    int16_t width_;
    int16_t height_;
    int16_t lineHeight_;
    int16_t half_;
    int16_t third_;
    bool captured_ = false;
};

class NodeContentsPage : public StoringPreferencePage {
public:
    using CellRow = NodeFormat::CellRow;

    // treeLabels: the linking directions read "Parent To Child" and "Child To Parent".
    NodeContentsPage(PreferencesDialog& host, NodeFormat& format, int16_t changeCode, bool treeLabels);
    ~NodeContentsPage() override;

    int16_t CurrentShape() const { return shape_; }
    int16_t SelectedCell() const { return selected_; }
    const CellRow& FieldRow() const { return fields_[size_t(shape_)]; }
    const CellRow& JustificationRow() const { return justifications_[size_t(shape_)]; }
    int16_t ChosenField() const { return chosenField_; }
    NodeContentsPreview& Preview() const { return *preview_; }
    ComboBox& Shapes() const { return *shapes_; }
    ListBox& FieldList() const { return *fieldList_; }
    // How many fields the line (0 to 4) shows: up to its first empty cell.
    int16_t FieldsOnLine(int16_t line) const;
    // The short name of a task field.
    static std::string FieldName(int16_t field);

    // What the controls do, for the preview and the buttons.
    void SelectCell(int16_t cell);
    void ChooseField(int16_t field) { chosenField_ = field; }
    void AddChosenField();
    void DeleteSelectedField();

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override { return PreferencePage::HelpRequest(event); }

private:
    void Store() override;
    void ShowShape(int16_t shape);
    void ShowJustification();
    void TakeChosenFieldFromList();

    NodeFormat& format_;
    std::array<CellRow, NodeFormat::kGridRows> fields_;
    std::array<CellRow, NodeFormat::kGridRows> justifications_;
    int16_t shape_ = 0;
    int16_t selected_ = 0;
    int16_t chosenField_ = 0;
    std::unique_ptr<ComboBox> shapes_;
    std::unique_ptr<ListBox> fieldList_;
    std::unique_ptr<CheckBox> arrowheads_;
    std::array<std::unique_ptr<RadioButton>, 3> justify_;
    std::unique_ptr<RadioButton> tailToHead_;
    std::unique_ptr<RadioButton> headToTail_;
    std::unique_ptr<NodeContentsPreview> preview_;
};
