// The Save / Discard / Cancel prompt of closing and exiting: which message a question number
// shows, in which mode, and what it answers. The prompt's window is run through a runner
// that the frame registers; until it does, a question answers as preset (Save).
#pragma once

#include "files/exit_walk.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <functional>

// The modes of the prompt: the third button is Discard or Close.
namespace SavePromptMode {
inline constexpr int16_t Discard = 2;
inline constexpr int16_t Close = 3;
}  // namespace SavePromptMode

// The message of an unsaved-changes question (3, 5, 6, 7, 8, 9) or a never-saved question
// (1, 2); 0 for other numbers.
uint16_t UnsavedChangesMessageId(int16_t number);
uint16_t NeverSavedMessageId(int16_t number);

// Runs the prompt modally on the owner with the message and the answer preset; answers
// SavePromptAnswer Save, Cancel, and Discard or Close by the mode.
using SavePromptRunner = std::function<int16_t(win::HWND owner, int16_t mode, uint16_t messageId, int16_t preset)>;
void SetSavePromptRunner(SavePromptRunner runner);

// Save, Discard or Cancel; a number without a message answers Save without asking.
int16_t AskUnsavedChanges(int16_t number, win::HWND owner);
// Save, Close or Cancel; a number without a message answers Save without asking.
int16_t AskNeverSaved(int16_t number, win::HWND owner);
// Numbers 1 and 2 ask the never-saved question, 7 to 9 the unsaved-changes one; any other
// number answers Cancel, so that nothing is closed unsaved on a question never asked.
int16_t AskSaveByNumber(int16_t number, win::HWND owner);
