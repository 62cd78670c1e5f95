// Replays a fuzz harness over files, without libFuzzer: every seed the harness's seed writer
// makes (into a temporary folder of its own) and every file of the folders or files named.
// A harness that crashes, trips a sanitizer or hangs fails the test that runs this.
//
//   fuzz_<name>_replay [--seeds <seed writer>] <folder or file>...
// A named folder that does not exist is skipped (a harness need not have regressions yet).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Runs the seed writer with the folder as its one argument; true when it answered 0.
bool RunSeedWriter(const std::string& writer, const std::string& folder)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::execl(writer.c_str(), writer.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        std::perror("exec seed writer");
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CollectFiles(const fs::path& where, std::vector<fs::path>& files)
{
    std::error_code error;
    if (fs::is_regular_file(where, error)) {
        files.push_back(where);
        return;
    }
    if (!fs::is_directory(where, error))
        return;
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(where, error))
        if (entry.is_regular_file())
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

std::vector<uint8_t> ReadWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seed folder, removed with what is in it when the replay ends.
class SeedFolder {
public:
    SeedFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kw6-fuzz-seeds-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~SeedFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    SeedFolder(const SeedFolder&) = delete;
    SeedFolder& operator=(const SeedFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    SeedFolder seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
            const std::string writer = argv[++i];
            if (seeds.Path().empty() || !RunSeedWriter(writer, seeds.Path())) {
                std::fprintf(stderr, "the seed writer %s failed\n", writer.c_str());
                return 1;
            }
            const std::size_t before = files.size();
            CollectFiles(seeds.Path(), files);
            if (files.size() == before) {
                std::fprintf(stderr, "the seed writer %s wrote no seed\n", writer.c_str());
                return 1;
            }
            continue;
        }
        CollectFiles(argv[i], files);
    }
    if (files.empty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    for (const fs::path& file : files) {
        const std::vector<uint8_t> bytes = ReadWhole(file);
        const auto start = std::chrono::steady_clock::now();
        // A copy of exactly the file's size, so that a read past the end is caught.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        LLVMFuzzerTestOneInput(copy.get(), bytes.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%8.3f s  %7zu bytes  %s\n", seconds, bytes.size(), file.filename().c_str());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
