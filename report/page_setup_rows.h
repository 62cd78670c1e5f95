// What the Page Setup dialog shows of each view's print settings: the nine views of its
// "Window:" list with their layout labels, and for each view up to five rows, each a label and
// a drop-down list of placements that stands for one placement field of the view's record.
//
// A list kind names the entries of a row's list and the placement code each stands for; a
// code read from a record selects its entry by the kind's rule, and the entry chosen gives
// the code stored back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PrintSettings;
class DateRangePrintSettings;

namespace placement_lists {
inline constexpr int16_t None = 0;          // no list: the row is hidden
inline constexpr int16_t TopAllNone = 1;    // "Top Pages Only", "All Pages", "None"
inline constexpr int16_t AllNone = 2;       // "All Pages", "None"
inline constexpr int16_t LeftAllNone = 3;   // "Left Pages Only", "All Pages" (56), "None"
inline constexpr int16_t AllFullNone = 4;   // "All Pages", "Full Page", "None"
inline constexpr int16_t FullNone = 5;      // "Full Page", "None"
}  // namespace placement_lists

struct PlacementEntry {
    uint16_t textId;
    int16_t code;
};

// The entries of a list kind in their order; empty for kind None or an unknown kind.
std::vector<PlacementEntry> PlacementEntries(int16_t kind);
// The entry that shows the code; -1 for a kind without entries.
int16_t EntryOfCode(int16_t kind, int16_t code);
// The code an entry stands for; 0 ("None") for an entry the kind does not have.
int16_t CodeOfEntry(int16_t kind, int16_t entry);

// One view of the "Window:" list.
struct PageSetupView {
    int16_t viewType;
    uint16_t nameId;         // its entry in the list
    uint16_t layoutLabelId;  // the label of the layout group
};

inline constexpr int16_t kPageSetupViewCount = 9;
inline constexpr int16_t kReportViewIndex = 8;
const std::array<PageSetupView, kPageSetupViewCount>& PageSetupViews();
// The view's entry in the list: any type that is not one of the nine is the report's.
int16_t PageSetupViewIndex(int16_t viewType);

inline constexpr int16_t kPageSetupRowCount = 5;

struct PageSetupRow {
    uint16_t labelId = 0;  // 0: an empty label
    int16_t kind = placement_lists::None;
    int16_t* field = nullptr;  // the record's placement field
};

// The rows of one view over its application-wide print settings record.
struct PageSetupLayout {
    std::array<PageSetupRow, kPageSetupRowCount> rows{};
    int16_t footerRow = 0;  // the row that holds the footer
    PrintSettings* record = nullptr;
    DateRangePrintSettings* dateRange = nullptr;  // the Gantt chart, graph and distribution spreadsheet
    bool titleEditable = true;  // the graph and the report show a name of their own
};

// The layout of the view type (the report's for any type outside the nine); the record is
// null (and every field with it) while the print settings are not made.
PageSetupLayout PageSetupLayoutOf(int16_t viewType);
