// Texts of the string table, and the error, warning, question and information boxes.
//
// Every box has the product name as caption. Error, warning and question boxes keep quiet
// while a batch records without performing its commands and while messages are suppressed
// (MessageBoxesSilenced); errors and warnings show in the Paste error dialog during a paste.
// Information boxes are always shown.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstddef>
#include <cstdint>
#include <string>

class String;

inline constexpr uint16_t kProductNameId = 5984;
inline constexpr uint16_t kOutOfMemoryId = 6442;
inline constexpr int16_t kCaptionBytes = 80;
inline constexpr int16_t kMessageTextBytes = 500;
inline constexpr std::size_t kFormattedMessageBytes = 700;

// Message-box types used by the program (Windows values).
inline constexpr uint16_t kBoxStop = 0x10;
inline constexpr uint16_t kBoxQuestion = 0x20;
inline constexpr uint16_t kBoxExclamation = 0x30;
inline constexpr uint16_t kBoxInformation = 0x40;
inline constexpr uint16_t kBoxIconMask = 0x70;

// Copies string id into buffer: whole when shorter than size, else its first size - 1
// characters; a missing id gives an empty text.
void LoadResString(uint16_t id, char* buffer, int16_t size);
// The text of string id (at most 511 characters).
std::string LoadResText(uint16_t id);
// The text of string id as a field of capacity bytes, its terminator included, holds it: at
// most capacity - 1 characters (and at most 511).
std::string LoadResText(uint16_t id, int16_t capacity);
// An owned String receives the text (at most 511 characters); a String over a fixed buffer
// receives as much as its buffer holds.
void LoadResStringObj(uint16_t id, String& text);

// Fills the "%s" insertions of format with up to three arguments ("%%" gives "%"; any other
// '%' is kept as it stands), never writing more than size bytes (NUL included).
void FormatMessageText(char* buffer, std::size_t size, const char* format, const char* arg1 = nullptr,
                       const char* arg2 = nullptr, const char* arg3 = nullptr);

void ShowErrorText(const char* text, win::HWND owner = 0);
void ShowError(uint16_t id, win::HWND owner = 0);
void ShowErrorArg(uint16_t id, const char* argument, win::HWND owner = 0);
void ShowErrorArgs2(uint16_t id, const char* arg1, const char* arg2, win::HWND owner = 0);
void ShowErrorArgs3(uint16_t id, const char* arg1, const char* arg2, const char* arg3, win::HWND owner = 0);
void ShowWarning(uint16_t id, win::HWND owner = 0);
void ShowWarningText(const char* text, win::HWND owner = 0);
void ShowWarningArg(uint16_t id, const char* argument, win::HWND owner = 0);
// Question boxes: the caller's buttons with the question icon; the chosen button's id.
int16_t AskQuestion(uint16_t id, uint16_t buttons, win::HWND owner = 0);
int16_t AskQuestionArg(uint16_t id, const char* argument, uint16_t buttons, win::HWND owner = 0);
int16_t AskQuestionText(const char* text, uint16_t buttons, win::HWND owner = 0);
void ShowInfo(uint16_t id, win::HWND owner = 0);
// The low-memory warning, owned by the main frame when no owner is given.
void ShowOutOfMemory(win::HWND owner = 0);

// Message state.
void BeginPasteErrors();
void EndPasteErrors();
void SetMessagesSuppressed(bool suppressed);
bool MessagesSuppressed();
// Whether message boxes are kept quiet: while a batch is recorded without performing its
// commands, or while messages are suppressed (a batch played with errors ignored). Errors,
// warnings and questions are then not shown; a question answers 0, no button, so that a caller
// goes on only where it stops for a chosen button. Dialogs that ask in place of a box (the
// Merge? question, the create-missing question) follow the same rule through this test.
bool MessageBoxesSilenced();
bool InPasteErrorMode();
bool PasteStopRequested();

// Writes a text unchanged to the debugger output (standard error here).
void WriteDebugText(const char* text);

// The frame's services give the main frame's window (the owner of the low-memory warning
// and of the Paste error dialog when no other is given) and whether a batch that is being
// recorded performs its commands (errors and warnings are not shown while it does not).

// The Paste error dialog: shows caption and text with "Suppress all subsequent errors
// during this paste." and the buttons Continue (IDOK) and Stop (IDCANCEL); answers the
// button and sets suppressLater from the check box. Until one is registered, an OK/Cancel
// message box stands in for it.
using PasteErrorDialogRunner = int16_t (*)(win::HWND owner, const char* caption, const char* text, bool& suppressLater);
void SetPasteErrorDialogRunner(PasteErrorDialogRunner runner);
