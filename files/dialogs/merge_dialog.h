// The Merge? question asked before a library or resource-table file is opened while one is
// loaded: merge the file into the current one, replace the current one (saving or discarding
// its changes first), or cancel the open.
#pragma once

#include "draw/standard_dialog.h"

#include <cstdint>

namespace merge_dialog_ids {
inline constexpr uint16_t Dialog = 6351;
inline constexpr uint16_t MergeButton = 6353;
inline constexpr uint16_t ReplaceButton = 6354;
inline constexpr uint16_t Question = 6355;
inline constexpr uint16_t Choice = 6356;
}  // namespace merge_dialog_ids

class MergeDialog final : public StandardDialog {
public:
    MergeDialog(::Window* owner, const char* name, bool mayReplace, uint8_t& merge, uint8_t& skip);
    long ButtonClick(const ControlEvt& event) override;

private:
    uint8_t& merge_;
    uint8_t& skip_;
};

// Decides how the file name (as the user gave it) of a file type (1 tables, 2 calendars,
// 4 reports, 5 graphs, 6 filters, 7 headers/footers) is opened: merge set to merge it, skip
// set to open nothing, neither to replace the current file.
void AskMergeOrReplace(::Window* owner, const char* name, bool mayReplace, uint8_t& merge, uint8_t& skip,
                       int16_t fileType);
