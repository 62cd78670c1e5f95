// The columns of one record line of an exchange text file. Columns follow each other in the
// order of the table's column list, separated by the separator character. A text column may
// be enclosed in double quotes: the value then runs to the next double quote that is not
// doubled (two double quotes inside it stand for one), and whatever stands between the
// closing quote and the next separator is passed over. Any other value runs to the next
// separator and loses its leading blanks. Values are taken whole, whatever their length.
// Columns the line does not reach are empty; text beyond the last column is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record_line {
inline constexpr int16_t Filled = 0;
inline constexpr int16_t Empty = 1;      // the line holds only blanks
inline constexpr int16_t Mismatch = -10;  // a quoted value without its closing quote
}  // namespace record_line

struct RecordLineSplit {
    int16_t result = record_line::Filled;
    // With Mismatch: the column (from 0) whose closing quote is missing, and where its value
    // begins in the line (just after the opening quote).
    std::size_t badColumn = 0;
    std::size_t restAt = 0;
};

// Splits the line into one value per column; quotable[i] tells whether column i is a text
// column. values gets as many entries as there are columns (what it held before is replaced:
// the values of one line after another may be split into the same vector).
RecordLineSplit SplitRecordLine(const std::string& line, const std::vector<bool>& quotable, char separator,
                                std::vector<std::string>& values);
// The same split into strings the caller keeps: values[i] receives column i's value (several
// columns may share one string, which then holds the last of them). Every string is replaced,
// as the vector's entries are, in one pass over the line.
RecordLineSplit SplitRecordLine(const std::string& line, const std::vector<bool>& quotable, char separator,
                                std::string* const* values);

// The text of a text column as a line holds it: in double quotes, each double quote of the
// value doubled, so that SplitRecordLine gives the value back.
std::string QuotedRecordValue(const std::string& value);
// The same text added to the end of a line being made.
void AppendQuotedRecordValue(std::string& line, const std::string& value);
// The most characters that text of a value of size characters takes (each one a quote).
inline std::size_t QuotedRecordValueRoom(std::size_t size) { return 2 * size + 2; }
// Writes that text at out, which has QuotedRecordValueRoom(value.size()) characters of room
// and lies outside the value; answers where the text ends.
char* WriteQuotedRecordValue(std::string_view value, char* out);
