// Reads the bytes after the first as the record the first byte names. A record read writes
// again, and what it writes reads back.
#include "model/record_stream.h"
#include "resource_records.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using fuzzsupport::ResourceRecord;
using fuzzsupport::ResourceWorld;

namespace {

constexpr int16_t kVersion = fuzzsupport::kResourceFileVersion;

// A refused input simply returns, but once the first read succeeds, a failed write or second read
// aborts. Only the result codes are checked; the two records are not compared.
template <typename Record>
void ReadWriteRead(Record& first, Record& second, const std::vector<uint8_t>& bytes)
{
    restest::MemoryStream in;
    in.bytes = bytes;
    if (first.Read(in, kVersion) != 0)
        return;
    restest::MemoryStream out;
    if (first.Write(out, kVersion) != 0)
        std::abort();
    if (second.Read(out, kVersion) != 0)
        std::abort();
}

// The same round trip for distributions, whose Read and Write take the calendar pool instead of a
// version. Both totals are computed only to run that code over whatever was read, so their values
// are dropped.
void Distributions(Distribution& first, Distribution& second, const std::vector<uint8_t>& bytes)
{
    ResourceWorld& world = ResourceWorld::Get();
    restest::MemoryStream in;
    in.bytes = bytes;
    if (first.Read(in, &world.pool) != 0)
        return;
    (void)first.Total(true);
    (void)first.Total(false);
    restest::MemoryStream out;
    if (first.Write(out, &world.pool) != 0)
        std::abort();
    if (second.Read(out, &world.pool) != 0)
        std::abort();
}

// The own flag selects the form of the record, so the read, the write and the second read must all
// get the same value. Both assignments are built on the world's one task.
void Assignments(const std::vector<uint8_t>& bytes, bool own)
{
    ResourceWorld& world = ResourceWorld::Get();
    MemoryRecordStream in(bytes);
    Assignment first(world.task.get());
    if (first.Read(in, kVersion, &world.pool, own) != 0)
        return;
    MemoryRecordStream out;
    if (first.Write(out, kVersion, &world.pool, own) != 0)
        std::abort();
    Assignment second(world.task.get());
    if (second.Read(out, kVersion, &world.pool, own) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceWorld& world = ResourceWorld::Get();
    if (size == 0)
        return 0;
    // An input of one byte still runs its case, with an empty record.
    const std::vector<uint8_t> bytes(data + 1, data + size);
    // The remainder makes every first byte name a kind: with six kinds, 8 gives 8 % 6 = 2, which
    // is Dated. It cannot reach Count, whose case only completes the switch.
    switch (ResourceRecord(data[0] % uint8_t(ResourceRecord::Count))) {
    case ResourceRecord::Resource: {
        Resource first, second;
        ReadWriteRead(first, second, bytes);
        break;
    }
    case ResourceRecord::Table: {
        restest::MemoryStream in;
        in.bytes = bytes;
        // The bytes are read into local tables, not into the world's table that holds Ann. The
        // steps are written out here because the table's methods have names of their own, which
        // ReadWriteRead does not call.
        ResourceTable table;
        if (table.ReadTableRecord(in, kVersion) == 0) {
            restest::MemoryStream out;
            if (table.WriteTableRecord(out, kVersion) != 0)
                std::abort();
            ResourceTable again;
            if (again.ReadTableRecord(out, kVersion) != 0)
                std::abort();
        }
        break;
    }
    case ResourceRecord::Dated: {
        DatedDistribution first(&world.owner), second(&world.owner);
        Distributions(first, second, bytes);
        break;
    }
    case ResourceRecord::Remaining: {
        RemainingDistribution first(&world.owner), second(&world.owner);
        Distributions(first, second, bytes);
        break;
    }
    case ResourceRecord::AssignmentByResId:
        Assignments(bytes, false);
        break;
    case ResourceRecord::OwnAssignment:
        Assignments(bytes, true);
        break;
    case ResourceRecord::Count:
        break;
    }
    return 0;
}
