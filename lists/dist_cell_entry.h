// A value committed into a period cell (typed, pasted or cleared) turned into the period's
// new Baseline, Work Performed, Actual or Remaining value of the row's assignment. Whether an
// Effort entry is actual or remaining work follows the period's place against the task. Each
// entry outside a paste has its own undo group (none for a clear, which the Clear command
// groups); a bad text is refused with its message and changes nothing.
#pragma once

#include <cstdint>

#include "lists/dist_periods.h"
#include "lists/dist_row_model.h"

// The first character of the text the Clear command commits.
inline constexpr char kDistClearMark = '\x01';

struct DistEntryResult {
    bool accepted = false;
    // The value kind whose rows changed (1 Effort, 2 Baseline, 3 Work Performed); 0 when
    // nothing was changed.
    int16_t changedKind = 0;
};

class DistCellEntry {
public:
    // periodIndex: the cell's period in periods; the Remaining entry of a Spreadsheet
    // assignment may move on to a later one that holds working time.
    static DistEntryResult Commit(const DistRow& row, DistPeriods& periods, int32_t periodIndex, const char* text,
                                  bool pasting);

private:
    // The typed text as the value of the row's measure: -1 for an empty text, or false with
    // the message shown.
    static bool ParseValue(const DistRow& row, const char* text, double& value);
    static bool EnterBaselineOrPerformed(const DistRow& row, DistSpan period, double value);
    static bool EnterRemaining(const DistRow& row, DistPeriods& periods, int32_t periodIndex, double value,
                               bool pasting);
    static void EnterActual(const DistRow& row, DistSpan period, double value);
};
