// Pictures tests write for a person to look at: every test that writes one keeps a copy in
// $KW6_PNG_DIR when that is set (the folder is made when missing).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// The folder pictures are kept in, or empty when none was asked for.
inline std::filesystem::path KeptPictureFolder()
{
    const char* keep = std::getenv("KW6_PNG_DIR");
    if (!keep || !*keep)
        return std::filesystem::path();
    std::error_code ignored;
    std::filesystem::create_directories(keep, ignored);
    return std::filesystem::path(keep);
}

}  // namespace testsupport
