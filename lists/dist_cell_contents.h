// What a cell of the period pane shows for its row's value kind in its period: the text, the
// grey background of Effort periods outside the task, the green text of actual work, the font
// of complete or mixed work, dashes for periods without working time, and whether the cell
// may be edited.
#pragma once

#include <cstdint>
#include <string>

#include "lists/dist_periods.h"
#include "lists/dist_row_model.h"

// The fonts of a cell: the spreadsheet data font, or the font of complete (only actual) or
// mixed (actual and remaining) work.
enum class DistCellFont : uint8_t { Data, Complete, Mixed };

struct DistCell {
    std::string text;
    bool grey = false;
    bool green = false;
    DistCellFont font = DistCellFont::Data;
};

inline constexpr const char* kDistDashText = "---";

class DistCellContents {
public:
    // drawing: the painting form (greys only on the screen); otherwise the text offered to the
    // editor and the clipboard, empty where the assignment has no value of the kind.
    static DistCell Of(const DistRow& row, DistSpan period, bool onScreen, bool drawing);
    static bool IsReadOnly(const DistRow& row, DistSpan period);
    // The effort state of a period (0 before the task ... 5 after it); 0 without assignment.
    static int16_t EffortState(const DistRow& row, DistSpan period);
    // The caption of a value kind (1 to 6) in units or cost form; percent: Work Performed as a
    // share of the baseline when the settings ask for it.
    static std::string KindName(int16_t kind, bool units, bool percentAllowed);
    // The assignment's display unit, taken from its resource where exactly one of them has
    // none.
    static int16_t DisplayUnit(Assignment& assignment);

private:
    static DistCell TotalsCell(const DistRow& row, DistSpan period);
};
