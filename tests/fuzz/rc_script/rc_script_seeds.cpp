// Seeds: the program's own resource scripts.
#include "fuzz/fuzz_support.h"

#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KW6_SOURCE_DIR "/res")) {
        if (entry.path().extension() != ".rc")
            continue;
        if (!fuzzsupport::WriteSeed(argv[1], entry.path().filename().string(),
                                    fuzzsupport::ReadHostFile(entry.path().string())))
            return 1;
        ++seeds;
    }
    return seeds > 0 ? 0 : 1;
}
