// Connection strings built from the connection settings, the driver's answer (a completed
// connection string or a browse result) turned back into parameters, connecting with the
// saved settings, and the small operations on parameter lists.
#pragma once

#include "database/imex_connection.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr uint16_t kConnectFailedId = 2670;  // "Connect Failed, use connection dialog."

// Asks the user for the login id and the password (the Prompt for Login ID and Password
// dialog); fills both texts and answers true, or answers false when the user cancelled.
using LoginPrompt = std::function<bool(win::HWND owner, std::string& loginId, std::string& password)>;
// The prompt the program uses: the login dialog, modal on the owner.
LoginPrompt DialogLoginPrompt();

// The indexes of the user-id row (the first whose keyword contains "UID") and of the password
// row (the first whose keyword contains "PWD" but not "UID"); -1 for a missing row. True when
// either exists.
bool FindUserAndPasswordRows(const ImexConnection& connection, int16_t& userRow, int16_t& passwordRow);

// The connection string of the connection, with "DSN=" and the data source name first when
// withDsn is set. loginId receives the user id sent. With the prompt flag on, the login
// prompt is asked once for both texts, which are sent in place of the stored values.
// A value holding ";", "{" or "}" (or blanks at its ends) is sent in braces, a "}" in it
// doubled, so that no value can add attributes of its own; a row whose keyword holds "=",
// ";", "{" or "}" is left out. A prompt the user cancelled sets *cancelled (when given) and
// answers "".
std::string BuildConnectString(const ImexConnection& connection, win::HWND owner, bool withDsn, std::string& loginId,
                               const LoginPrompt& prompt, bool* cancelled = nullptr);

// What a driver's text is: a completed connection string (SQLDriverConnect, or SQLBrowseConnect
// once connected), where a value in braces is one value with "}}" for "}"; or a browse result
// still asking for attributes, where braces list the choices.
enum class ConnectTextKind { Completed, BrowseResult };

// Replaces the working connection's data source name and rows by those of the driver's text,
// keeping its prompt flag; the dialog copy of the rows gains the keywords it did not have and
// takes the display names and choices the text gives. A password (any keyword holding "PWD")
// never comes back into the rows: its value becomes "?", to be asked for again.
void ParseConnectResult(const std::string& driverText, ConnectTextKind kind, ParameterRows& dialogCopy,
                        ImexConnection& working);

// Connects with the saved connection, without driver prompting and with error reporting.
// On failure shows "Connect Failed, use connection dialog." and answers false; a login prompt
// the user cancelled answers false without a word. No connection is left open.
bool ConnectWithSettings(const ImexConnection& saved, win::HWND owner, std::string& loginId, const LoginPrompt& prompt);

// The label of a row: its display name, preceded by "*" for an optional row; the keyword
// when the display name is empty.
std::string ParameterLabel(const ParameterRow& row);

// Row-list operations.
// Inserts count empty rows at position (at the end when it is negative or past the end);
// answers the position.
int16_t InsertParameterSlots(ParameterRows& rows, int16_t position, int16_t count);
// Removes count rows from position (a negative position counts from the end).
void RemoveParameters(ParameterRows& rows, int16_t position, int16_t count);
void FreeParameters(ParameterRows& rows);
ParameterRows CopyParameters(const ParameterRows& rows);

// The connection dialog's copy of the rows: a deep copy in which every value "?" is empty. It
// remembers display names and choices, and the rows to go back to after a failed test.
ParameterRows CopyRowsForDialog(const ParameterRows& rows);
// Each working row replaces the copy's row of the same keyword (ignoring case) or is added at
// the end; then every value "?" of the copy is emptied.
void MergeRowsIntoCopy(const ParameterRows& working, ParameterRows& copy);
// Grows the row so that the index exists.
void AppendChoiceSlot(ParameterRow& row, int16_t index);

// Overwrites a text that held a connection string or a password before it is let go.
void WipeText(std::string& text);
