// The Input/Output Fields dialog: the user shapes the field lists of the seven exchange tables,
// one table at a time, in the mode of the import/export session that opens it. For text files
// the user chooses the columns of each table file and their order, the key, the split of
// duration columns into number and unit columns, which tables take part, the field separator
// and the header line. For the database every list holds every field, and only the key, the
// widths that may be chosen and the English column names change.
//
// The dialog edits a copy of the table on show (the settings' working table settings) and
// commits it when the user turns to another table or presses OK; Cancel discards only that copy.
#pragma once

#include "database/imex_field_list.h"
#include "draw/choice_combo_box.h"
#include "draw/standard_dialog.h"
#include "frame/edit_bar.h"
#include "grid/dialog_sheet_grid.h"
#include "draw/dialog_grid_table.h"
#include "platform/classlib/control.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ImexFieldsDialog;
class ImexSettings;

namespace imex_fields_ids {
inline constexpr uint16_t Dialog = 6267;
inline constexpr uint16_t ProjectButton = 6268;  // to 6274, tables 2 to 8
inline constexpr uint16_t CalendarButton = 6274;
inline constexpr uint16_t TableLabel = 6275;
inline constexpr uint16_t EditBarPlace = 6276;
inline constexpr uint16_t CellField = 6277;
inline constexpr uint16_t GridPlace = 6278;
inline constexpr uint16_t Insert = 6279;
inline constexpr uint16_t Cut = 6280;
inline constexpr uint16_t Paste = 6281;
inline constexpr uint16_t SetKey = 6282;
inline constexpr uint16_t SplitScale = 6283;
inline constexpr uint16_t CombineScale = 6284;
inline constexpr uint16_t SelectAllTables = 6285;
inline constexpr uint16_t UnselectAllTables = 6286;
inline constexpr uint16_t SelectThisTable = 6287;
inline constexpr uint16_t SeparatorLabel = 6288;
inline constexpr uint16_t Separator = 6289;
inline constexpr uint16_t IncludeHeader = 6290;
inline constexpr uint16_t EnglishNames = 6291;
inline constexpr uint16_t FieldList = 465;
inline constexpr uint16_t Grid = kDialogGridId;
inline constexpr uint16_t HelpButton = 8;
inline constexpr int16_t FieldCharacters = 24;

// Texts.
inline constexpr uint16_t FirstColumnTitle = 2451;  // "Field Name" to "Col Width"
inline constexpr uint16_t FirstTableName = 2486;    // "PROJECT" to "CALENDAR"
inline constexpr uint16_t TableSuffix = 2493;       // " TABLE:"
inline constexpr uint16_t Comma = 2419;             // "Comma", "Tab", "Semicolon"
inline constexpr uint16_t InvalidFieldName = 2672;
inline constexpr uint16_t DuplicateFieldName = 2673;
inline constexpr uint16_t CannotCutRequired = 2679;
inline constexpr uint16_t CannotMakeKey = 2680;
inline constexpr uint16_t RemainStartWarning = 2695;
inline constexpr uint16_t QuitWithChanges = 5040;

// Help topics.
inline constexpr uint16_t DatabaseHelpTopic = 771;
inline constexpr uint16_t TextHelpTopic = 6267;
}  // namespace imex_fields_ids

// The grid's columns.
namespace imex_field_columns {
inline constexpr int16_t FieldName = 0;
inline constexpr int16_t ColumnName = 1;
inline constexpr int16_t ColumnType = 2;
inline constexpr int16_t ColumnWidth = 3;
inline constexpr int16_t RowPixels = 17;
}  // namespace imex_field_columns

// The grid of the working list: one row per item and an empty last row.
class ImexFieldGrid final : public DialogSheetGrid {
public:
    // place: the grid's place in the dialog (top-down pixels).
    ImexFieldGrid(ImexFieldsDialog& dialog, ImexSettings& settings, const EditBarParts& editBar,
                  const win::RECT& place);
    ~ImexFieldGrid() override;

    bool DatabaseMode() const { return database_; }
    bool Editing() const { return IsEditing(); }

    int32_t RowCount() override;
    int32_t ColumnCount() override;
    int16_t TitleRowHeight() override { return imex_field_columns::RowPixels; }
    int16_t RowHeight(int32_t) override { return imex_field_columns::RowPixels; }
    int16_t RowTitleWidth() override { return 0; }
    int16_t ColumnWidth(int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    std::string CellText(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool HasFixedColumns() override { return false; }
    bool AllowsColumnResize() override { return false; }
    bool ExtendsBelowLastRow() override { return false; }
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    // Takes a typed cell; a refused text is reported and the row stays. Always accepts, so that
    // the editor closes.
    bool CommitCell(const char* text, int32_t row, int32_t column) override;

private:
    ImexFieldItem* ItemAt(int32_t row);
    void CommitFieldName(const char* text, int32_t row);
    void CommitWidth(const char* text, int32_t row);

    ImexFieldsDialog& dialog_;
    ImexSettings& settings_;
    bool database_;
    int16_t placeWidth_;
};

class ImexFieldsDialog final : public StandardDialog {
public:
    // Builds and prepares the dialog in the settings' current mode. When it cannot work (in
    // database mode: no connection or no type table) it has ended with 0 before it is shown.
    ImexFieldsDialog(::Window* parent, ImexSettings& settings);
    ~ImexFieldsDialog() override;

    // Turns to a table (2 to 8) whose name is the STRING nameId; with commit the table on show
    // is committed first.
    void ShowTable(int16_t table, uint16_t nameId, bool commit);
    // The grid's one selected range, rows in ascending order; false otherwise.
    bool GetSelectedRows(int16_t& first, int16_t& last) const;

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long EditChange(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    bool DatabaseMode() const { return database_; }
    bool CanWork() const { return canWork_; }
    bool Connected() const { return connected_; }
    int16_t CurrentTable() const { return table_; }
    int16_t KeptSeparator() const { return separator_; }
    const std::optional<ImexFieldList>& CutBuffer() const { return cut_; }
    ImexFieldGrid* FieldGrid() const { return grid_.get(); }
    const EditBar& Bar() const { return bar_; }
    ImexSettings& Settings() const { return settings_; }
    ImexTableSettings& Working() const;

    // The Remain Start warning when the task list lacks "Remain Start".
    void WarnWithoutRemainStart();

private:
    void PrepareDatabaseMode();
    void MakeGrid();
    void ShowControl(uint16_t id, bool shown);
    void EnablePaste(bool enabled);
    void FocusGrid();
    void RefreshGrid();
    void SelectWholeRows(int16_t first, int16_t last);
    void SelectAllTables(bool selected);

    void InsertRow();
    void CutRows();
    void PasteRows();
    void MakeKey();
    void ChangeScale(bool split);
    void SelectThisTable();
    void UseEnglishNames();
    void Confirm();
    void Cancel();

    ImexSettings& settings_;
    bool database_;
    CheckBox selectThis_;
    CheckBox includeHeader_;
    CheckBox englishNames_;
    ChoiceComboBox separatorBox_;
    EditBar bar_;
    std::unique_ptr<ImexFieldGrid> grid_;
    bool connected_ = false;
    bool canWork_ = true;
    int16_t table_ = 0;
    uint8_t englishAtOpening_ = 0;
    int16_t separator_ = 0;
    std::optional<ImexFieldList> cut_;
};
