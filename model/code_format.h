// The cells of the level grid of Edit Code Format: how a code level is shown in each column
// and how a text typed or chosen there changes it. A refused text leaves the level unchanged.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>
#include <vector>

struct CodeLevel;

// The columns of the level grid.
enum CodeFormatColumn : int16_t {
    kLevelColumn = 0,
    kStartStringColumn = 1,
    kAlphaNumColumn = 2,
    kSeparatorColumn = 3,
    kVaryLengthColumn = 4,
};
inline constexpr int16_t kCodeFormatColumns = 5;

// Texts of the level grid.
namespace code_format_strings {
constexpr uint16_t LevelHead = 6307;
constexpr uint16_t StartStringHead = 6308;
constexpr uint16_t AlphaNumHead = 6309;
constexpr uint16_t SeparatorHead = 6310;
constexpr uint16_t VaryLengthHead = 6311;
constexpr uint16_t NoneName = 6312;
constexpr uint16_t SpaceName = 6313;
constexpr uint16_t MixedKinds = 6314;
constexpr uint16_t NotAlphanumeric = 6315;
constexpr uint16_t EmptyText = 6316;
constexpr uint16_t BadSeparator = 6317;
constexpr uint16_t Yes = 1458;
constexpr uint16_t No = 1459;
constexpr uint16_t Alpha = 1468;
constexpr uint16_t Numeric = 1469;
}  // namespace code_format_strings

// The text of a column for the level of 0-based index.
std::string CodeLevelCellText(const CodeLevel& level, int16_t levelIndex, int16_t column);
// Applies a text to a column of the level: 0 when taken, else the string id of the refusal.
Result SetCodeLevelCell(CodeLevel& level, int16_t column, const std::string& text);
// The values of the drop-down columns; none for the others.
std::vector<std::string> CodeLevelChoices(int16_t column);
// A level text converted to the other kind character by character: letters A to I become the
// digits 0 to 8 and every other letter 9; digits 0 to 9 become the letters A to J.
std::string ConvertLevelText(const std::string& text, bool toAlpha);
