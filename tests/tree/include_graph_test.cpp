// The layering of the program folders, read from the #include lines of the sources: a folder
// includes only folders below it (the services folders are the seams every folder may use),
// and the domain folders (calendar, model, resource, files, apart from their dialogs) neither
// include window, drawing or platform window-system code nor (calendar, model, resource) link it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program folders, lowest first.
constexpr std::array<const char*, 14> kLayers = {"core",    "draw",    "calendar", "model",   "resource",
                                                 "files",   "frame",   "grid",     "gantt",   "lists",
                                                 "network", "filters", "report",   "database"};

int LayerOf(const std::string& folder)
{
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (folder == kLayers[i])
            return int(i);
    return -1;
}

struct Include {
    std::string file;  // relative to the source root
    std::string target;
};

// The quoted name of an #include line, or the empty text.
std::string IncludedName(const std::string& line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    const std::size_t open = line.find('"', at + 7);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

std::vector<Include> ScanIncludes()
{
    std::vector<Include> includes;
    const fs::path root(KW6_SOURCE_DIR);
    for (const char* layer : kLayers) {
        if (!fs::exists(root / layer))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            const std::string file = fs::relative(entry.path(), root).generic_string();
            for (std::string line; std::getline(in, line);)
                if (std::string name = IncludedName(line); !name.empty())
                    includes.push_back({file, name});
        }
    }
    return includes;
}

const std::vector<Include>& IncludesOfProgramFolders()
{
    static const std::vector<Include> includes = ScanIncludes();
    return includes;
}

std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    return parts;
}

bool IsServicesSeam(const std::vector<std::string>& parts) { return parts.size() > 2 && parts[1] == "services"; }

bool IsDomainSource(const std::vector<std::string>& parts)
{
    const bool domain = parts[0] == "calendar" || parts[0] == "model" || parts[0] == "resource" || parts[0] == "files";
    return domain && !(parts.size() > 2 && (parts[1] == "dialogs" || parts[1] == "services"));
}

bool IsWindowCode(const std::string& target)
{
    for (const char* prefix : {"platform/user/", "platform/classlib/", "platform/gdi/", "platform/screen/", "draw/"})
        if (target.starts_with(prefix))
            return true;
    return false;
}

TEST(IncludeGraph, NoFolderIncludesAHigherOneOutsideTheServicesSeams)
{
    const std::vector<Include>& includes = IncludesOfProgramFolders();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << KW6_SOURCE_DIR;
    std::vector<std::string> upward;
    for (const Include& include : includes) {
        const std::vector<std::string> from = PathParts(include.file);
        const std::vector<std::string> to = PathParts(include.target);
        const int target = LayerOf(to[0]);
        if (target < 0 || IsServicesSeam(to))
            continue;
        if (target > LayerOf(from[0]))
            upward.push_back(include.file + " -> " + include.target);
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

TEST(IncludeGraph, TheDomainFoldersIncludeNoWindowOrDrawingCode)
{
    std::vector<std::string> window;
    for (const Include& include : IncludesOfProgramFolders())
        if (IsDomainSource(PathParts(include.file)) && IsWindowCode(include.target))
            window.push_back(include.file + " -> " + include.target);
    EXPECT_TRUE(window.empty()) << ::testing::PrintToString(window);
}

TEST(IncludeGraph, TheDomainLibrariesLinkNoWindowOrDrawingLibrary)
{
    std::ifstream in(KW6_DOMAIN_LINKS);
    ASSERT_TRUE(in.good()) << KW6_DOMAIN_LINKS;
    int libraries = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        ++libraries;
        std::stringstream links(line);
        std::string library, name;
        links >> library;
        std::string all;
        std::getline(links, all);
        std::stringstream list(all);
        while (std::getline(list, name, ';')) {
            name.erase(0, name.find_first_not_of(' '));
            for (const char* forbidden :
                 {"platform_user", "platform_classlib", "platform_gdi", "platform_screen", "draw"})
                EXPECT_NE(name, forbidden) << library << " links " << name;
        }
    }
    EXPECT_EQ(libraries, 3);
}

}  // namespace
