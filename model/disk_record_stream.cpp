#include "model/disk_record_stream.h"

#include "core/disk_file.h"

#include <cstdint>

bool DiskRecordStream::ReadExact(void* bytes, std::size_t count)
{
    return count <= UINT32_MAX && file_.ReadExact(bytes, uint32_t(count));
}

bool DiskRecordStream::WriteExact(const void* bytes, std::size_t count)
{
    return count <= UINT32_MAX && file_.WriteExact(bytes, uint32_t(count));
}
