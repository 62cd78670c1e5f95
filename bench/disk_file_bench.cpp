// Saving and loading a file field by field through DiskFile, as the record writers and
// readers of every file format do: small transfers that the 8192-byte buffer turns into
// memory copies.
#include "core/disk_file.h"
#include "platform/kernel/dos_drives.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Times writing and reading a file of small fields through DiskFile, once with an 8192-byte buffer
// and once with a buffer size of 0. Each benchmark keeps one scratch folder for its whole run and
// hands DiskFile the file's path in DOS form. Saving creates, fills and closes the file in every
// timed pass; loading writes it once beforehand, then times open, read and close. A failed step
// ends the benchmark with an error instead of a figure.
class TempFile {
public:
    TempFile()
    {
        // mkdtemp fills in the X's in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kw6-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            dir_ = pattern;
        win::HostPathToDosPath(dir_ + "/records.dat", dosPath_);
    }
    ~TempFile()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const char* DosPath() const { return dosPath_.c_str(); }

private:
    std::string dir_;
    std::string dosPath_;
};

constexpr int kFieldsPerRecord = 24;  // a task record's worth of 2- and 4-byte fields

bool WriteRecords(DiskFile& file, int records)
{
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < kFieldsPerRecord; ++f) {
            // Low byte first; even fields write only the low two bytes. A record is 12 * 2 + 12 *
            // 4 = 72 bytes, so 10,000 records make 720,000.
            uint32_t value = uint32_t(r * 31 + f);
            uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
            if (!file.WriteExact(bytes, (f & 1) ? 4 : 2))
                return false;
        }
    }
    return true;
}

void BM_SaveFieldByField(benchmark::State& state)
{
    TempFile temp;
    const int records = int(state.range(0));
    for (auto _ : state) {
        DiskFile file(temp.DosPath());
        file.SetBufferSize(uint16_t(state.range(1)));
        // Close is part of the timed pass, and its failure counts like a failed write.
        if (file.Create() != 0 || !WriteRecords(file, records) || file.Close() != 0) {
            state.SkipWithError("the records could not be written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SaveFieldByField)->Args({10000, 8192})->Args({10000, 0})->Unit(benchmark::kMillisecond);

void BM_LoadFieldByField(benchmark::State& state)
{
    TempFile temp;
    const int records = int(state.range(0));
    {
        // The block destroys the writing DiskFile before the timed loop opens the same path.
        DiskFile file(temp.DosPath());
        file.SetBufferSize(8192);
        if (file.Create() != 0 || !WriteRecords(file, records) || file.Close() != 0) {
            state.SkipWithError("the records could not be written");
            return;
        }
    }
    for (auto _ : state) {
        DiskFile file(temp.DosPath());
        file.SetBufferSize(uint16_t(state.range(1)));
        bool good = file.Open() == 0;
        uint8_t bytes[4];
        uint32_t sum = 0;
        for (int r = 0; good && r < records; ++r)
            for (int f = 0; good && f < kFieldsPerRecord; ++f) {
                // The sizes must alternate exactly as in WriteRecords, or the reads would drift
                // off the field boundaries.
                good = file.ReadExact(bytes, (f & 1) ? 4 : 2);
                sum += bytes[0];
            }
        benchmark::DoNotOptimize(sum);
        // Close stands first in the test so that it also runs after a failed read.
        if (file.Close() != 0 || !good) {
            state.SkipWithError("the records could not be read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_LoadFieldByField)->Args({10000, 8192})->Args({10000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
