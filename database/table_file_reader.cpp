/*
 * Cuts a byte stream into lines one byte at a time and tells the end of a line from the end of the
 * file. ReadWholeLine finds the line end; NextLine adds the memory of a finished file and the line
 * count, and gives lines only after Open has made the stream.
 */
#include "database/table_file_reader.h"

int16_t ReadWholeLine(ByteStream& file, std::string& line, bool& eof)
{
    line.clear();
    for (;;) {
        uint8_t byte = 0;
        uint16_t done = 0;
        if (file.ReadBytes(&byte, 1, done) != 0)
            return 1;
        if (done == 0 || byte == 0x1A) {
            eof = true;
            return 0;
        }
        if (byte == '\n')
            return 0;
        if (byte == '\r') {
            uint8_t next = 0;
            if (file.ReadBytes(&next, 1, done) != 0)
                return 1;
            // A lone CR ends a line too, so the byte read after it belongs to the next line and is
            // given back: "a", CR, "b" gives "a" and then "b".
            if (done == 1 && next != '\n')
                file.StepBackOneByte();
            return 0;
        }
        line += char(byte);
    }
}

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
    file_.SetBufferSize(4096);
    stream_ = std::make_unique<DiskFileStream>(file_);
    ended_ = false;
    return 0;
}

int16_t TableFileReader::NextLine(std::string& line)
{
    line.clear();
    if (!stream_ || ended_)
        return table_line::End;
    bool eof = false;
    if (ReadWholeLine(*stream_, line, eof) != 0)
        return table_line::ReadError;
    if (eof) {
        ended_ = true;
        // Text before the end of the file still counts as a line; ended_ makes the call after it
        // answer End.
        if (line.empty())
            return table_line::End;
    }
    ++lineNumber_;
    return table_line::Read;
}
