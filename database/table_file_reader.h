// TableFileReader: the lines of one exchange text file, read from a file opened read-only
// with sharing allowed. A line ends at LF, at CR (a CR LF pair is one line end), at Ctrl-Z or
// at the end of the file; a line is kept whole, however long. A last line that the end of the
// file ends is read like any other, so that a file made by hand without a final line end
// keeps its last record. The lines are read a large block at a time.
#pragma once

#include "core/disk_file.h"
#include "core/result.h"
#include "database/buffered_line_reader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace table_line {
inline constexpr int16_t Read = 0;
inline constexpr int16_t End = -1;
inline constexpr int16_t ReadError = -90;
}  // namespace table_line

class TableFileReader {
public:
    explicit TableFileReader(const std::string& path);
    ~TableFileReader();
    TableFileReader(const TableFileReader&) = delete;
    TableFileReader& operator=(const TableFileReader&) = delete;

    // 0, or the system's error when the file cannot be opened.
    Result Open();
    // The next line into line: Read, End when no line is left, or ReadError.
    int16_t NextLine(std::string& line);
    const std::string& Path() const { return path_; }
    // The number of the line NextLine gave last, from 1.
    int32_t LineNumber() const { return lineNumber_; }

private:
    std::string path_;
    DiskFile file_;
    std::unique_ptr<BufferedLineReader> lines_;
    bool ended_ = false;
    int32_t lineNumber_ = 0;
};
