// The Columns page of the Preferences dialog and its column template grid. The grid shows one
// of the default column sets, one row per column of the view (its field, width in hundredths
// of an inch, custom title, fixed flag and justification) and an empty row for a new column.
// Every edit changes a copy of the set; OK, Apply or a move to another page copies it into
// the set, after which the views of that kind rebuild. Cancel leaves the set as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/edit_bar.h"
#include "frame/preferences_dialog.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "grid/dialog_sheet_grid.h"

class DataRecord;
class ColumnsPage;

namespace columns_page_ids {
inline constexpr uint16_t Dialog = 1477;
inline constexpr uint16_t HorizontalGrid = 1479;
inline constexpr uint16_t VerticalGrid = 1480;
inline constexpr uint16_t Insert = 1481;
inline constexpr uint16_t Cut = 1482;
inline constexpr uint16_t Paste = 1483;
inline constexpr uint16_t GridPlace = 1484;
inline constexpr uint16_t Grid = 1485;
inline constexpr uint16_t EditBarPlace = 1487;
inline constexpr uint16_t CellField = 1488;
inline constexpr uint16_t FieldList = 1489;
inline constexpr int16_t FieldCharacters = 24;
// Texts.
inline constexpr uint16_t FieldNameTitle = 1290;
inline constexpr uint16_t Yes = 1458;
inline constexpr uint16_t No = 1459;
inline constexpr uint16_t Left = 1460;
inline constexpr uint16_t Center = 1461;
inline constexpr uint16_t Right = 1462;
inline constexpr uint16_t WidthTooLarge = 1495;
inline constexpr uint16_t CannotInsert = 1496;
inline constexpr uint16_t NotAnInteger = 6452;
// The template columns.
inline constexpr int16_t FieldColumn = 0;
inline constexpr int16_t WidthColumn = 1;
inline constexpr int16_t TitleColumn = 2;
inline constexpr int16_t FixedColumn = 3;
inline constexpr int16_t JustifyColumn = 4;
inline constexpr int16_t TemplateColumns = 5;
}  // namespace columns_page_ids

// The width, in hundredths of an inch, of a window of that many pixels at that resolution.
int16_t PixelsToHundredthsOfInch(int32_t pixels, int32_t pixelsPerInch);

class ColumnTemplateGrid final : public DialogSheetGrid {
public:
    // viewSheet: the sheet of the view whose columns are edited, null when there is none (no
    // width limit then). place: the grid's place on the page; every row, the title row too, is
    // an eighth of its height. With runFocusReset the invisible focus-reset dialog is made and
    // destroyed once before the grid starts, so that the focus first goes back to the top of
    // the focus stack (the view's pane or template the page was opened over); then the grid
    // takes the focus.
    ColumnTemplateGrid(ColumnsPage& page, bool runFocusReset, SheetGrid* viewSheet, ColumnSet& viewSet,
                       DataRecord& record, const EditBarParts& editBar, const win::RECT& place);
    ~ColumnTemplateGrid() override;

    // Copies the edited set into the view's set.
    void Apply();
    bool CanInsert() const;
    void Insert();
    void Cut();
    void Paste();

    ColumnSet& Edited() const { return *edited_; }
    const ColumnSet* CutBuffer() const { return cut_.get(); }
    // The view sheet's width limit in hundredths of an inch, -1 without a view sheet.
    int16_t WidthLimit();

    // ---- Grid hooks ----
    int32_t RowCount() override;
    int32_t ColumnCount() override { return columns_page_ids::TemplateColumns; }
    int16_t TitleRowHeight() override { return rowHeight_; }
    int16_t RowHeight(int32_t) override { return rowHeight_; }
    int16_t ColumnWidth(int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    std::string CellText(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t, int32_t) override { return false; }
    int16_t TextLimit(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;
    bool AllowsColumnResize() override { return false; }
    bool HasFixedColumns() override { return false; }
    bool ExtendsBelowLastRow() override { return false; }
    void CurrentRowChanged(int32_t, int32_t) override {}

private:
    // The empty last row becomes a blank entry; false when the set is full.
    [[nodiscard]] bool AppendBlank();
    std::string FieldName(int16_t fieldId);
    void RepaintFrom(int32_t row);

    SheetGrid* viewSheet_;
    ColumnSet& viewSet_;
    DataRecord& record_;
    int16_t rowHeight_;
    std::array<ColumnEntry, columns_page_ids::TemplateColumns + 1> templateTable_{};
    std::unique_ptr<ColumnSet> template_;
    std::unique_ptr<ColumnSet> edited_;
    std::unique_ptr<ColumnSet> cut_;
};

// What the page edits for a view type and page: the set, the record kind of its fields, the
// change code its views rebuild on (0 for none), and the sheet of the view when it is shown.
struct ColumnsPageSource {
    ColumnSet* set = nullptr;
    ColumnRecordKind recordKind = ColumnRecordKind::Task;
    int16_t changeCode = 0;
    SheetGrid* sheet = nullptr;
};
// Null set for a view type without columns.
ColumnsPageSource ColumnsPageSourceFor(int16_t viewType, int16_t page);

class ColumnsPage final : public PreferencePage {
public:
    // currentColumn: the view's column to bring to the top and select, -1 for none.
    // openedByButton: the page's button opened it (not the dialog's first page); its grid then
    // runs the focus reset.
    ColumnsPage(PreferencesDialog& host, int16_t page, SheetGrid* viewSheet, ColumnSet& viewSet, DataRecord& record,
                int16_t currentColumn, int16_t changeCode, bool openedByButton = false);
    ~ColumnsPage() override;

    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

    bool Commit(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long EditChange(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;

    ColumnTemplateGrid& Grid() const { return *grid_; }
    const EditBar& Bar() const { return bar_; }
    int16_t ChangeCode() const { return changeCode_; }

private:
    int16_t page_;
    int16_t changeCode_;
    EditBar bar_;
    std::unique_ptr<ColumnTemplateGrid> grid_;
    std::unique_ptr<CheckBox> horizontal_;
    std::unique_ptr<CheckBox> vertical_;
};

// Registers the page for the Spreadsheet, Task Spreadsheet and Resource Spreadsheet buttons.
void RegisterColumnsPages();
