// Reads bytes as a table file, in place of a table's resources and merged into a table that
// holds one, through the table file's reader.
#include "fuzz/project_file/files_fuzz_world.h"

#include "files/table_file_reader.h"
#include "model/record_stream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::FilesWorld& world = filesfuzz::World();
    const std::vector<uint8_t> bytes(data, data + size);
    for (const bool merge : {false, true}) {
        ResetCreateMissingAnswers();
        ResourceTable table;
        Resource* kept = new Resource();
        kept->resId = "KEPT";
        kept->number = 1;
        table.Append(kept);
        MemoryRecordStream in(bytes);
        const TableFileReadResult read = ReadTableFileRecords(in, "T:\\FUZZ.KWT", table, merge);
        if (read.result != 0 && !merge && table.FirstInList())
            std::abort();  // a failed replace leaves the table empty
    }
    world.PutBackCalendars();
    return 0;
}
