// The words of the criterion operators and of the list words, from the string table: 0 "=",
// 1 "not =", 2 "<=", 3 "<", 4 ">=", 5 ">", 6 "or", 7 "and", 8 "Today".
#pragma once

#include <cstdint>

namespace criterion_operators {
inline constexpr int16_t Equal = 0;
inline constexpr int16_t NotEqual = 1;
inline constexpr int16_t LessOrEqual = 2;
inline constexpr int16_t Less = 3;
inline constexpr int16_t GreaterOrEqual = 4;
inline constexpr int16_t Greater = 5;
inline constexpr int16_t Count = 6;
}  // namespace criterion_operators

inline constexpr int16_t kOperatorWordCount = 9;

// Loads the nine words; the first use of OperatorWord loads them as well.
void LoadOperatorWords();
// The word at a position 0 to 8; empty for any other.
const char* OperatorWord(int16_t position);
// The word of "=" (false) or "not =" (true).
const char* EqualityOperatorWord(bool notEqual);
