// The question asked when a setup library cannot be saved while the program closes: try
// again, close without saving it, or go on working.
#pragma once

#include <cstdint>

class Window;

inline constexpr uint16_t kSetupSaveDialogId = 6715;
inline constexpr uint16_t kSetupSaveTextId = 6716;
// The answers (the dialog's button ids).
inline constexpr int16_t kSetupSaveRetry = 4;
inline constexpr int16_t kSetupSaveExitWithoutSaving = 5;
inline constexpr int16_t kSetupSaveCancel = 2;

// Runs the dialog modally on the owner; answers one of the three.
int16_t RunSetupSaveDialog(Window* owner);
