// BufferedLineReader: the lines of an open file read a large block at a time, for readers of
// whole files (an MPX file): a line ends at LF, CR LF or a lone CR; an end-of-file character
// (0x1A) or the end of the file ends the last line.
#pragma once

#include "core/disk_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class BufferedLineReader {
public:
    explicit BufferedLineReader(DiskFile& file);

    // The next line without its end: 0, or 1 when the file could not be read. eof is set when
    // the file or an end-of-file character came before a line end; line then holds what
    // stood before it.
    int16_t ReadLine(std::string& line, bool& eof);

private:
    // The next block of the file into the buffer: false when it could not be read.
    bool Fill();

    DiskFile& file_;
    // A block's room, left unfilled until a read fills it: most files read are far smaller.
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};
