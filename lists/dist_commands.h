// The distribution spreadsheet's own commands: the zoom of its periods and the five functions
// of its menu (Plan to Baseline, Baseline to BCWP, Complete up to Date, Extend, Delay), each
// over the selected cells of the pane holding the focus and in its own undo group. A function
// that changed nothing leaves no undo step and broadcasts nothing.
#pragma once

#include <cstdint>

class DistPane;
class DistSheetView;
struct SelectionBlock;

// The command codes the frame sends for the view's menu items 256 to 260.
namespace dist_commands {
inline constexpr int16_t kZoomIn = 506;
inline constexpr int16_t kZoomOut = 510;
inline constexpr int16_t kPlanToBaseline = 596;
inline constexpr int16_t kBaselineToBcwp = 600;
inline constexpr int16_t kDelay = 604;
inline constexpr int16_t kExtend = 608;
inline constexpr int16_t kCompleteUpToDate = 612;
}  // namespace dist_commands

// The next selected cell in reading order after (row, column), starting from (-1, -1). By rows
// each selected row is visited once, at its right-most selected column; by cells every cell.
// Whole rows span columns 0 to columnCount - 1, whole columns rows 0 to rowCount - 1.
bool NextSelectedCell(const SelectionBlock& selection, int32_t rowCount, int32_t columnCount, int32_t& row,
                      int32_t& column, bool byCells);

class DistCommands {
public:
    explicit DistCommands(DistSheetView& view) : view_(view) {}

    static bool IsFunction(int16_t code);
    // Runs one of the five functions for the pane; false when it changed nothing.
    bool RunFunction(DistPane& pane, int16_t code);
    // Zoom In (finer periods, down to hours) and Zoom Out (coarser, up to months), keeping the
    // date at the period pane's left edge in view; false when the scale stays.
    bool Zoom(int16_t code);

private:
    bool PlanToBaseline(DistPane& pane);
    bool BaselineToBcwp(DistPane& pane);
    bool CompleteToPeriod(DistPane& pane);
    bool ExtendToPeriod(DistPane& pane);
    bool DelayToPeriod(DistPane& pane);

    DistSheetView& view_;
};
