// The dialogs that keep the graph library. Graphs lists the definitions, selects the one the
// graph views draw, and makes, copies, deletes and opens definitions; Edit Graph edits one
// definition's name, data, type and bar style and its items in a table of typed or picked
// cells, on a working copy that reaches the definition only on OK. Every change marks the
// graph library changed; nothing records undo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/result.h"
#include "draw/standard_dialog.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_item_cells.h"
#include "draw/dialog_grid_table.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class SingleLineField;

namespace graph_dialog_ids {
inline constexpr uint16_t GraphsDialog = 5320;
inline constexpr uint16_t New = 5321;
inline constexpr uint16_t Edit = 5322;
inline constexpr uint16_t Delete = 5323;
inline constexpr uint16_t List = 5324;
inline constexpr uint16_t Copy = 5325;

inline constexpr uint16_t EditDialog = 5370;
inline constexpr uint16_t Name = 5377;
inline constexpr uint16_t Stacked = 5378;
inline constexpr uint16_t SideBySide = 5379;
inline constexpr uint16_t Overlapped = 5380;
inline constexpr uint16_t EditBarPlace = 5381;
inline constexpr uint16_t GridArea = 5382;
inline constexpr uint16_t Costs = 5383;
inline constexpr uint16_t Units = 5384;
inline constexpr uint16_t Cumulative = 5385;
inline constexpr uint16_t NonCumulative = 5386;
inline constexpr uint16_t DeleteItems = 5387;
inline constexpr uint16_t CellField = 5388;
inline constexpr uint16_t Items = 5389;
inline constexpr uint16_t FieldList = 465;
inline constexpr uint16_t HelpButton = 8;
}  // namespace graph_dialog_ids

// The graph library was changed (the library's bit of the setup files).
void MarkGraphLibraryChanged();

// The name of a new or copied graph: the base, the infix and the first number from 1 that no
// definition of the list has, within the name's 39 characters.
std::string FreeGraphName(const std::string& base, const char* infix);
// The name of a copy: the source's name cut before " Copy " when that follows its first
// character, then " Copy " and the first free number.
std::string CopyGraphName(const std::string& source);

// The item table of Edit Graph: one row per item and an empty row for a new one.
class GraphItemGrid : public DialogGridTable {
public:
    static constexpr int16_t kVisibleRows = 10;

    GraphItemGrid(DialogWindow& dialog, const DialogGridPlace& place, GraphDefinition& graph);

    std::string GetCellText(int16_t row, int16_t column) const override;
    Result SetCellText(int16_t row, int16_t column, const std::string& text) override;
    std::vector<std::string> DropDownItems(int16_t column) const override;
    void ReportRefusal(uint16_t stringId) override;
    // The rows again after items came or went.
    void Refresh();
    // Delete: the items of the selected block of whole rows; false (nothing removed) when the
    // selection is anything else.
    bool RemoveSelectedRows();

private:
    GraphItemCells cells_;
    std::string refused_;
};

class EditGraphDialog : public StandardDialog {
public:
    // newGraph: the name field takes the focus with its text selected.
    EditGraphDialog(::Window* parent, ChangeNode* parentNode, GraphDefinition& target, bool newGraph);
    ~EditGraphDialog() override;

    // Runs the dialog; true when it ended with OK.
    bool Run();
    const GraphDefinition& WorkingCopy() const { return copy_; }
    GraphItemGrid& Items() const { return *grid_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long EditChange(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;

private:
    void ShowChoices();
    void ShowName();

    GraphDefinition& target_;
    GraphDefinition copy_;
    uint8_t newGraph_;
    std::unique_ptr<SingleLineField> name_;
    std::unique_ptr<RadioButton> units_;
    std::unique_ptr<RadioButton> costs_;
    std::unique_ptr<RadioButton> cumulative_;
    std::unique_ptr<RadioButton> nonCumulative_;
    std::unique_ptr<RadioButton> sideBySide_;
    std::unique_ptr<RadioButton> stacked_;
    std::unique_ptr<RadioButton> overlapped_;
    std::unique_ptr<GraphItemGrid> grid_;
};

// Runs Edit Graph on a graph of the list (the legend's double click); true when accepted.
bool RunEditGraphDialog(::Window* owner, ChangeNode* parentNode, GraphDefinition& graph);

class GraphsDialog : public StandardDialog {
public:
    GraphsDialog(::Window* parent, ChangeNode* parentNode);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    // What New and Edit run: Edit Graph on the graph; true when accepted. Tests stand in for it.
    using EditRunner = bool (*)(GraphsDialog& dialog, GraphDefinition& graph, bool newGraph);
    void SetEditRunner(EditRunner runner) { runEdit_ = runner; }

private:
    GraphDefinition* CurrentDefinition() const;
    void AddEntry(const GraphDefinition& graph);
    void EnableButtons();
    void Select();
    void MakeNew();
    void EditCurrent();
    void DeleteCurrent();
    void CopyCurrent();

    std::unique_ptr<ListBox> list_;
    std::unique_ptr<PushButton> copy_;
    std::unique_ptr<PushButton> edit_;
    std::unique_ptr<PushButton> delete_;
    EditRunner runEdit_;
};

// The Graphs command: builds, runs and takes away the Graphs dialog.
void ShowGraphsDialog(::Window* owner, ChangeNode* parentNode);
