/*
 * Passes record reads and writes to a DiskFile, refusing counts that do not fit its 32-bit sizes.
 */
#include "model/disk_record_stream.h"

#include "core/disk_file.h"

#include <cstdint>

bool DiskRecordStream::ReadExact(void* bytes, std::size_t count)
{
    if (count > UINT32_MAX)
        return false;
    uint32_t done = 0;
    if (file_.Read(bytes, uint32_t(count), done) != 0)
        return false;
    // Not cleared by later reads, so one short read marks the whole stream.
    if (done != count)
        endedInsideARecord_ = true;
    return done == count;
}

bool DiskRecordStream::WriteExact(const void* bytes, std::size_t count)
{
    return count <= UINT32_MAX && file_.WriteExact(bytes, uint32_t(count));
}
