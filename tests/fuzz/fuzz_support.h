// Shared by the fuzz harnesses and their seed writers.
//
// FuzzFolder: the one folder a harness may write in. It is made on first use (in memory where
// the system has a memory file system), is the program's directory (KW6_HOME) and drive T:
// for as long as the process runs, and is removed with everything in it when the process ends.
#pragma once

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_path.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

// Marks harness code that counts no coverage in the fuzz build: code that sets up or puts back
// the harness's world, the same whatever the input holds, or that walks an input's bytes for
// the harness's own ends. Its edges would be features of every input that tell the fuzzer
// nothing about the readers. Never for code whose branches the input steers: the program's
// own code it calls keeps its coverage. Kept out of line, so that no caller takes it in.
#if defined(__clang__)
#define KW6_FUZZ_UNCOUNTED __attribute__((noinline, no_sanitize("coverage")))
#else
#define KW6_FUZZ_UNCOUNTED __attribute__((noinline))
#endif

namespace fuzzsupport {

class FuzzFolder {
public:
    static FuzzFolder& Get()
    {
        static FuzzFolder folder;
        return folder;
    }

    const std::filesystem::path& Path() const { return path_; }
    // The host path of a file in the folder.
    std::string Host(const std::string& name) const { return (path_ / name).string(); }
    // The DOS path of a file in the folder (drive T:).
    static std::string Dos(const std::string& name) { return "T:\\" + name; }

    // Writes the bytes as the named file of the folder; its host path. The folder lives on a
    // memory file system that every process of the machine shares: while that is full, the
    // write waits for room (WaitForRoom), so that no reader is blamed for a file it never got.
    KW6_FUZZ_UNCOUNTED std::string Write(const std::string& name, const uint8_t* data, std::size_t size) const
    {
        const std::string host = Host(name);
        if (WriteWhole(host, data, size))
            return host;
        WaitForRoom(size);
        if (!WriteWhole(host, data, size)) {
            std::fprintf(stderr, "fuzz folder: %s cannot be written (%s)\n", host.c_str(), std::strerror(errno));
            std::abort();
        }
        return host;
    }

    // Write, for a file that a harness writes with every input: a file that already holds the
    // bytes (written so by the input before) is left as it is. A harness that cuts an input
    // into several files mostly finds all but one of them unchanged, as the fuzzer's mutations
    // change one place of an input; opening, truncating and writing each file again was a
    // tenth of such a harness's time.
    // The copy of the bytes kept for each name is taken in place: its room stays and only
    // grows, so that an input makes as many allocations as it frees (one that makes more is
    // run a second time to look for a leak).
    KW6_FUZZ_UNCOUNTED void Rewrite(const std::string& name, std::string_view bytes)
    {
        auto held = written_.find(name);
        if (held != written_.end() && held->second == bytes)
            return;
        Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (held == written_.end())
            held = written_.emplace(name, std::string()).first;
        held->second.assign(bytes);
    }

    // Runs one of the program's saves into the folder: true when it saved. A save that failed
    // while the folder had no room for a new file is run again once there is room; only a save
    // that fails with room to spare is the program's failure.
    template <class Save>
    bool Saved(Save&& save) const
    {
        if (save())
            return true;
        if (TakesFile(kSaveRoom))
            return false;
        WaitForRoom(kSaveRoom);
        return save();
    }

    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

private:
    // How long a full folder is waited for, and the room a save is taken to need.
    static constexpr int kFullWaitSeconds = 60;
    static constexpr std::size_t kSaveRoom = 16384;

    // Whether a new file of the size fits now.
    bool TakesFile(std::size_t bytes) const
    {
        const std::string probe = Host(".room");
        const std::string filler(bytes, 'x');
        const bool taken = WriteWhole(probe, reinterpret_cast<const uint8_t*>(filler.data()), filler.size());
        std::error_code ignored;
        std::filesystem::remove(probe, ignored);
        return taken;
    }

    // Returns once a file of the size fits, telling the log why the run waits; stops the run
    // (saying the input is not at fault) when the folder stays full.
    void WaitForRoom(std::size_t bytes) const
    {
        for (int tries = 0; !TakesFile(bytes); ++tries) {
            if (tries % 10 == 0)
                std::fprintf(stderr, "fuzz folder: %s has no room for %zu bytes (%s); waiting\n", path_.c_str(), bytes,
                             std::strerror(errno));
            if (tries >= kFullWaitSeconds * 10) {
                std::fprintf(stderr, "fuzz folder: still full after %d s; the input is not at fault\n",
                             kFullWaitSeconds);
                std::abort();
            }
            ::usleep(100000);
        }
    }

    // Whether every byte reached the file (closed, so that a full file system has answered).
    static bool WriteWhole(const std::string& host, const uint8_t* data, std::size_t size)
    {
        errno = 0;
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        out.close();
        return !out.fail();
    }

    FuzzFolder()
    {
        std::string pattern = (ScratchRoot() / "kw6-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
        std::filesystem::create_directories(path_ / "home");
        ::setenv("KW6_HOME", (path_ / "home").c_str(), 1);
        win::ResetProgramDirectory();
        win::ResetDrives();
        if (!win::MapDrive('T', path_.string()))
            std::abort();
    }
    // A memory file system when there is one: the harnesses write and sync files with every
    // input, and a sync there costs nothing.
    static std::filesystem::path ScratchRoot()
    {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        if (std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK | X_OK) == 0)
            return memory;
        return std::filesystem::temp_directory_path();
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
    // The bytes each file written by Rewrite holds.
    std::map<std::string, std::string, std::less<>> written_;
};

// The parts of an input that follow its first byte (a byte of options): each ends at a NUL
// byte or at the input's end; parts past the input's end are empty. The ends are found with
// memchr, which counts no edge for each byte passed: how long a part is shows in the readers'
// own branches.
template <std::size_t Count>
std::array<std::string_view, Count> NulEndedParts(const uint8_t* data, std::size_t size)
{
    std::array<std::string_view, Count> parts;
    const char* const text = reinterpret_cast<const char*>(data);
    std::size_t at = size > 0 ? 1 : 0;
    for (std::string_view& part : parts) {
        const void* nul = at < size ? std::memchr(text + at, 0, size - at) : nullptr;
        const std::size_t end = nul ? std::size_t(static_cast<const char*>(nul) - text) : size;
        part = std::string_view(text + at, end - at);
        at = end < size ? end + 1 : size;
    }
    return parts;
}

// Writes one seed file into the seed writer's folder; false (with a message) on failure.
inline bool WriteSeed(const char* folder, const std::string& name, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s\n", name.c_str());
        return false;
    }
    return true;
}

// The host path of a seed file in the folder, with the seed an earlier run left there removed:
// a save under a new name asks before it replaces a file, and a seed writer has no one to ask.
inline std::string FreshSeedPath(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path path = folder / name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return path.string();
}

// Reads a whole host file (empty when it cannot be read).
inline std::string ReadHostFile(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzsupport
