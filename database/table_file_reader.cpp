/*
 * Opens a file and hands out its lines one at a time through a buffered reader that Open makes;
 * NextLine gives End when Open has not succeeded.
 */
#include "database/table_file_reader.h"

TableFileReader::TableFileReader(const std::string& path) : path_(path), file_(path.c_str()) {}

TableFileReader::~TableFileReader()
{
    if (!file_.IsClosed())
        (void)file_.Close();  // only read
}

Result TableFileReader::Open()
{
    const uint16_t error = file_.Open(kFileReadDenyNone);
    if (error)
        return error;
    lines_ = std::make_unique<BufferedLineReader>(file_);
    ended_ = false;
    return 0;
}

int16_t TableFileReader::NextLine(std::string& line)
{
    line.clear();
    if (!lines_ || ended_)
        return table_line::End;
    bool eof = false;
    if (lines_->ReadLine(line, eof) != 0)
        return table_line::ReadError;
    if (eof) {
        // Kept so that a last line without a line end is still given now, and End on the next
        // call.
        ended_ = true;
        if (line.empty())
            return table_line::End;
    }
    ++lineNumber_;
    return table_line::Read;
}
