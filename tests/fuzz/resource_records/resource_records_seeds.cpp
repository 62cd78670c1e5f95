// Seeds: a resource, the table's record, distributions spread over the standard week and
// assignments with them, each written by its own writer behind the byte of its kind.
#include "model/record_stream.h"
#include "resource_records.h"

#include <string>

using fuzzsupport::ResourceRecord;
using restest::At;
using restest::Monday;

namespace {

// Once false it stays false: the && chains then skip the remaining writes, and main returns 1.
bool ok = true;

// The kind goes in front as one byte. Each kind is below Count, so the harness's remainder leaves
// it unchanged: Dated is 2, and 2 % 6 is 2. The counter gives each seed its own file name,
// starting at record0.
void Seed(const char* folder, ResourceRecord kind, const std::vector<uint8_t>& bytes)
{
    static int n = 0;
    ok = ok && fuzzsupport::WriteSeed(folder, "record" + std::to_string(n++),
                                      std::string(1, char(kind)) + std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    auto& world = fuzzsupport::ResourceWorld::Get();
    const char* folder = argv[1];
    const int16_t version = fuzzsupport::kResourceFileVersion;

    Resource resource;
    resource.number = 7;
    resource.name = "Crane";
    resource.rbsCode = "1.2";
    resource.text = "hired";
    resource.cost = 0.25;
    resource.availability = 0.75;
    resource.type = 'O';
    resource.fileOrdinal = 0;
    restest::MemoryStream stream;
    ok = ok && resource.Write(stream, version) == 0;
    Seed(folder, ResourceRecord::Resource, stream.bytes);

    restest::MemoryStream table;
    // This is the world's own table, to which its constructor has already appended Ann.
    ok = ok && world.table.WriteTableRecord(table, version) == 0;
    Seed(folder, ResourceRecord::Table, table.bytes);

    DatedDistribution dated(&world.owner);
    // The pool given to Spread is also the one given to Write below.
    ok = ok && dated.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &world.week, true, &world.pool, 1.25, 2.5);
    restest::MemoryStream datedStream;
    ok = ok && dated.Write(datedStream, &world.pool) == 0;
    Seed(folder, ResourceRecord::Dated, datedStream.bytes);

    RemainingDistribution remaining(&world.owner);
    // The range here is 0 to 960 rather than two dates, and Spread gets neither calendar nor pool,
    // though Write still takes the pool.
    ok = ok && remaining.Spread(0, 960, 8.0, nullptr, false, nullptr, 0.0, 0.0);
    restest::MemoryStream remainingStream;
    ok = ok && remaining.Write(remainingStream, &world.pool) == 0;
    Seed(folder, ResourceRecord::Remaining, remainingStream.bytes);

    // The same assignment is built twice so that the two seeds differ only in the own flag and the
    // kind byte that goes with it. They become record4 and record5.
    for (bool own : {false, true}) {
        Assignment a(world.ann, UnitsMode::Effort, 0.25, 12.5, 1, world.task.get());
        a.text1 = "first";
        a.actualStart = At(Monday, 8);
        ok = ok && a.remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0);
        ok = ok && a.baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &world.week, false, nullptr, 0.5, 0.0);
        MemoryRecordStream out;
        ok = ok && a.Write(out, version, &world.pool, own) == 0;
        Seed(folder, own ? ResourceRecord::OwnAssignment : ResourceRecord::AssignmentByResId, out.Bytes());
    }
    return ok ? 0 : 1;
}
