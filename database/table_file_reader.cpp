#include "database/table_file_reader.h"

#include "core/string.h"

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
    String text;
    bool eof = false;
    if (text.ReadLine(*stream_, kMaxLineChars, eof) != 0)
        return table_line::ReadError;
    line.assign(text.Text(), std::size_t(text.Length()));
    if (eof) {
        ended_ = true;
        if (line.empty())
            return table_line::End;
    }
    return table_line::Read;
}
