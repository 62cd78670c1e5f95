#include "core/dos_file_stream.h"

#include "platform/kernel/dos_files.h"

Result DosFileStream::ReadBytes(void* buffer, uint16_t count, uint16_t& countRead)
{
    countRead = 0;
    return win::DosRead(handle_, buffer, count, countRead);
}

Result DosFileStream::WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten)
{
    countWritten = 0;
    // A write of 0 bytes would set the file's size on DOS: nothing to do instead.
    if (count == 0)
        return 0;
    return win::DosWrite(handle_, buffer, count, countWritten);
}

bool DosFileStream::StepBackOneByte()
{
    uint32_t position = 0;
    return win::DosSeek(handle_, -1, win::kDosSeekCurrent, position) == 0;
}
