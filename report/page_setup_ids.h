// Ids of the Page Setup dialog: its controls and its texts.
#pragma once

#include <cstdint>

namespace page_setup_ids {
inline constexpr uint16_t Dialog = 6452;

// ---- Controls ----
inline constexpr uint16_t UseManualDateRange = 6453;
inline constexpr uint16_t Title = 6454;
inline constexpr uint16_t Start = 6455;
inline constexpr uint16_t Finish = 6456;
// The id of a row's label is this plus the row index, so row 4 has 6461. The Gantt layout fills
// all five.
inline constexpr uint16_t FirstRowLabel = 6457;  // to 6461
inline constexpr uint16_t WindowList = 6462;
inline constexpr uint16_t LayoutGroup = 6463;
// Runs parallel to the label ids, 7 above them: row 2 has label 6459 and list 6466.
inline constexpr uint16_t FirstRowList = 6464;  // to 6468
inline constexpr uint16_t AroundHeader = 6469;
inline constexpr uint16_t AroundPage = 6470;
inline constexpr uint16_t AroundFooter = 6471;
inline constexpr uint16_t StartLabel = 6472;
inline constexpr uint16_t FinishLabel = 6473;
inline constexpr uint16_t DateRangeGroup = 6474;
inline constexpr uint16_t Scaling = 6475;
inline constexpr uint16_t FitToPage = 6476;
inline constexpr uint16_t ManualScaling = 6477;
// The margin ids run bottom, top, left, right, but the dialog's Margin enum runs left, right, top,
// bottom. An index can't be had by subtraction: 6480 - 6478 is 2, which is kTop, while 6480 is the
// left margin.
inline constexpr uint16_t BottomMargin = 6478;
inline constexpr uint16_t TopMargin = 6479;
inline constexpr uint16_t LeftMargin = 6480;
inline constexpr uint16_t RightMargin = 6481;
inline constexpr uint16_t UnitLabel = 6482;
inline constexpr uint16_t HelpButton = 8;

// ---- Texts ----
inline constexpr uint16_t NotADate = 127;
inline constexpr uint16_t RangeEndBeforeStart = 1283;
inline constexpr uint16_t ScalingOutOfRange = 1502;
inline constexpr uint16_t MarginOutOfRange = 1503;
inline constexpr uint16_t NoneEntry = 15;
// The rows' labels.
inline constexpr uint16_t HeaderLabel = 6480;
// Texts and controls are numbered separately and overlap: 6481 is this label and also the
// RightMargin control.
inline constexpr uint16_t ColumnHeadingsLabel = 6481;
inline constexpr uint16_t LegendLabel = 6482;
inline constexpr uint16_t TimeAxisLabel = 6483;
inline constexpr uint16_t TaskSpreadsheetLabel = 6484;
inline constexpr uint16_t VerticalAxisLabel = 6485;
inline constexpr uint16_t DescriptionsLabel = 6486;
inline constexpr uint16_t FooterLabel = 6487;
// The lists' entries.
inline constexpr uint16_t TopPagesOnlyEntry = 6488;
// Stands for two codes, AllPages and AllPagesAcross, so the text alone doesn't tell which code an
// entry stores; the kind of list does.
inline constexpr uint16_t AllPagesEntry = 6489;
inline constexpr uint16_t LeftPagesOnlyEntry = 6491;
inline constexpr uint16_t FullPageEntry = 6492;
// The unit label and the unit of the margin message.
inline constexpr uint16_t CmLabel = 7011;
inline constexpr uint16_t InchLabel = 7012;
inline constexpr uint16_t CmUnit = 7013;
inline constexpr uint16_t InchUnit = 7014;
}  // namespace page_setup_ids
