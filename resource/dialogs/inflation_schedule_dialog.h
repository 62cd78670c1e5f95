// The Inflation Schedule dialog: the "Use Inflation Schedule" switch and a grid of up to 20
// dates by the ten tables A to J, each cell the table's rate on that date. The dialog edits a
// copy of the application-wide schedule and puts it back only on OK.
#pragma once

#include "core/result.h"
#include "draw/standard_dialog.h"
#include "draw/dialog_grid_table.h"
#include "platform/classlib/control.h"
#include "resource/inflation_schedule.h"

#include <cstdint>
#include <memory>
#include <string>

class ChangeNode;

namespace InflationDialogIds {
inline constexpr uint16_t kDialog = 2927;
inline constexpr uint16_t kUseInflation = 2928;
inline constexpr uint16_t kEditBarPlace = 2929;
inline constexpr uint16_t kGridPlace = 2931;
inline constexpr uint16_t kCellField = 2932;
inline constexpr uint16_t kGrid = 2933;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kDateHead = 6360;  // "Date"
inline constexpr uint16_t kDateExists = 6361;
inline constexpr uint16_t kNotADate = 6362;
inline constexpr uint16_t kNotAPercent = 6363;
inline constexpr uint16_t kRateOutOfRange = 6364;
}  // namespace InflationDialogIds

// The grid over the dialog's working copy: a row per date and an empty last row for a new
// one (20 rows at most), the date column and the ten rate columns.
class InflationGrid final : public DialogGridTable {
public:
    static constexpr int16_t kMaxRows = InflationDateList::kCapacity;
    static constexpr int16_t kColumns = 1 + InflationSchedule::kTableCount;
    static constexpr double kLowestRate = -0.999949;
    static constexpr double kHighestRate = 9.999949;

    InflationGrid(DialogWindow& dialog, const DialogGridPlace& place, InflationSchedule& copy);

    std::string GetCellText(int16_t row, int16_t column) const override;
    // Every refusal is shown here and the edit closes with the copy unchanged, so the grid is
    // always answered 0.
    Result SetCellText(int16_t row, int16_t column, const std::string& text) override;
    void CellChanged(int16_t row, int16_t column) override;

private:
    // Rows follow the dates: one per date and the empty one while there is room.
    void FitRows();
    Result CommitDate(int16_t row, const std::string& text);
    Result CommitRate(int16_t row, int16_t column, const std::string& text);
    bool RowHasDate(int16_t row) const { return row >= 0 && row < copy_.Dates().Count(); }

    InflationSchedule& copy_;
};

class InflationScheduleDialog : public StandardDialog {
public:
    InflationScheduleDialog(::Window* owner, ChangeNode* parentNode = nullptr);
    ~InflationScheduleDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long EditChange(const ControlEvt& event) override;

    InflationGrid& Grid() { return *grid_; }
    CheckBox& UseInflation() { return useInflation_; }
    const InflationSchedule& Copy() const { return copy_; }

private:
    InflationSchedule copy_;
    CheckBox useInflation_;
    std::unique_ptr<InflationGrid> grid_;
};

// The Inflation Schedule command (243): the dialog, modally, over the owner.
int16_t RunInflationSchedule(::Window* owner);
