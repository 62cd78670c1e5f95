// What the database rows harness and its seed writer share: the text import harness's world
// (the import/export settings, a fresh open project for each run) and the framing of an input:
// a first byte of options, then the rows of the seven tables (project, task, resource, link,
// assignment, distribution, calendar), each table ended by a NUL byte, its rows by a line feed
// and the values of a row, in the order of the table's database columns, by a tab.
#pragma once

#include "fuzz/text_import/text_import_world.h"

#include <cstdint>

namespace databaserowsfuzz {

using textimportfuzz::kTables;

// Bits of the options byte.
inline constexpr uint8_t kAnswerYes = 0x01;  // input errors are answered Yes (else No)

inline constexpr char kRowEnd = '\n';
inline constexpr char kValueEnd = '\t';

}  // namespace databaserowsfuzz
