// FilterCriteriaGrid: the criteria of one filter as a table inside the Edit Filter dialog, one
// row per criterion in the filter's order and an empty last row for a criterion not yet
// entered. The columns are the criterion's field, its operator, its values and its letter (the
// name the logic gives it). Every accepted entry changes the filter at once (the dialog's
// Cancel puts the filter back from its copy); when a criterion is appended or deleted the
// logic is rewritten so that it names only existing criteria, and its new text is handed to
// the dialog's Logic field.
#pragma once

#include "grid/dialog_sheet_grid.h"

#include <cstdint>
#include <functional>
#include <string>

class DataRecord;
class ErrorReport;
class Filter;
class FilterCriterion;
struct FilterSetContext;

namespace criteria_grid_columns {
inline constexpr int16_t Field = 0;
inline constexpr int16_t Operator = 1;
inline constexpr int16_t Values = 2;
inline constexpr int16_t Letter = 3;
inline constexpr int16_t Count = 4;
}  // namespace criteria_grid_columns

namespace criteria_grid_messages {
inline constexpr uint16_t SelectFieldFirst = 476;  // You must select a field first.
}  // namespace criteria_grid_messages

class FilterCriteriaGrid final : public DialogSheetGrid {
public:
    // Edits the context's selected filter; place is the grid's rectangle in the dialog, whose
    // ninth part is the height of each row; showLogic receives the logic text after a change.
    FilterCriteriaGrid(DialogWindow& dialog, FilterSetContext& context, const EditBarParts& editBar,
                       const win::RECT& place, std::function<void(const std::string&)> showLogic);
    ~FilterCriteriaGrid() override;

    // The criterion a row shows; null for the empty row.
    FilterCriterion* CriterionAt(int32_t row) const;
    // Removes the criterion and rewrites the logic without its letter.
    void DeleteCriterion(int32_t row);
    // The Delete button: the criteria of one whole-row selection go; any other selection
    // deletes nothing. The selection is emptied.
    void DeleteSelectedRows();

    int32_t RowCount() override;
    int32_t ColumnCount() override { return criteria_grid_columns::Count; }
    int16_t TitleRowHeight() override { return rowHeight_; }
    int16_t RowHeight(int32_t) override { return rowHeight_; }
    bool AllowsColumnResize() override { return false; }
    bool HasFixedColumns() override { return false; }
    int16_t ColumnWidth(int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    std::string CellText(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;

private:
    Filter& Edited() const;
    DataRecord& Record() const;
    // Appends a criterion and ANDs its letter to the logic.
    void AppendCriterion();
    void ResetOperator(FilterCriterion& criterion);
    void ResetValues(FilterCriterion& criterion);
    bool EnterField(FilterCriterion& criterion, const char* text, ErrorReport& report);
    bool EnterValues(FilterCriterion& criterion, const char* text, ErrorReport& report);
    void RecompileLogic(const FilterCriterion* omitted);

    FilterSetContext& context_;
    std::function<void(const std::string&)> showLogic_;
    int16_t rowHeight_ = 1;
};
