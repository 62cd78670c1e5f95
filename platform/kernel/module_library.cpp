/*
 * Keeps a list of registered libraries and gives out handles that are positions in it plus 32.
 * Libraries are never removed from the list, so a handle keeps meaning the same one; the load
 * count decides whether it is valid at the moment. A library must be registered before LoadLibrary
 * can find it.
 */
#include "platform/kernel/module_library.h"

#include <strings.h>

namespace win {
namespace {

struct Library {
    std::string name;
    std::vector<std::pair<std::string, FARPROC>> entries;
    int32_t loads = 0;
};

constexpr HINSTANCE kFirstHandle = 32;

std::vector<Library>& Libraries()
{
    static std::vector<Library> libraries;
    return libraries;
}

// The file's own name: the part after the last folder separator.
std::string BaseName(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    // The colon covers names such as "A:X.DRV", which have a drive but no folder.
    const size_t slash = name.find_last_of("\\/:");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

Library* Of(HINSTANCE handle)
{
    std::vector<Library>& all = Libraries();
    if (handle < kFirstHandle || size_t(handle - kFirstHandle) >= all.size())
        return nullptr;
    Library& library = all[size_t(handle - kFirstHandle)];
    // A registered library that is not loaded has no valid handle.
    return library.loads > 0 ? &library : nullptr;
}

}  // namespace

void RegisterLibrary(const char* fileName, std::vector<std::pair<std::string, FARPROC>> entries)
{
    const std::string name = BaseName(fileName);
    for (Library& library : Libraries())
        if (strcasecmp(library.name.c_str(), name.c_str()) == 0) {
            // Only the entries change, so handles and the load count survive a new registration.
            library.entries = std::move(entries);
            return;
        }
    Libraries().push_back({name, std::move(entries), 0});
}

HINSTANCE LoadLibrary(const char* fileName)
{
    const std::string name = BaseName(fileName);
    std::vector<Library>& all = Libraries();
    for (size_t i = 0; i < all.size(); ++i)
        if (strcasecmp(all[i].name.c_str(), name.c_str()) == 0) {
            ++all[i].loads;
            // The third library registered gets 32 + 2 = 34.
            return HINSTANCE(kFirstHandle + i);
        }
    return 2;
}

FARPROC GetProcAddress(HINSTANCE library, const char* name)
{
    Library* found = Of(library);
    if (!found || !name)
        return nullptr;
    for (const auto& [entryName, entry] : found->entries)
        if (strcasecmp(entryName.c_str(), name) == 0)
            return entry;
    return nullptr;
}

void FreeLibrary(HINSTANCE library)
{
    // Of refuses a library with no loads left, so the count cannot go below zero.
    if (Library* found = Of(library))
        --found->loads;
}

}  // namespace win
