// The layering of the program folders, read from the #include lines of the sources: a folder
// includes only folders below it (the services folders are the seams every folder may use),
// and the domain folders (calendar, model, resource, files, apart from their dialogs) neither
// include window, drawing or platform window-system code nor (calendar, model, resource) link
// it, directly or through the libraries they link.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program folders, lowest first.
constexpr std::array<const char*, 14> kLayers = {"core",    "draw",    "calendar", "model",   "resource",
                                                 "files",   "frame",   "grid",     "gantt",   "lists",
                                                 "network", "filters", "report",   "database"};

// The position in kLayers is the height of the folder: core is 0, frame is 6, database is 13. A
// folder that is not listed, such as platform, gives -1.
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
    // The # must be the first character that is not blank, so an #include that is commented out
    // with slashes does not count.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    // Blanks are allowed between the # and the word, as the preprocessor allows them.
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    const std::size_t open = line.find('"', at + 7);
    // With no opening quote, as in an include with angle brackets, the missing position is carried
    // on, so the last line returns the empty text. For #include "draw/pen.h" the result is
    // draw/pen.h.
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

std::vector<Include> ScanIncludes()
{
    std::vector<Include> includes;
    const fs::path root(KW6_SOURCE_DIR);
    for (const char* layer : kLayers) {
        // The directory iterator throws on a path that does not exist, so a layer without a folder
        // is passed over first.
        if (!fs::exists(root / layer))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            // The generic form has forward slashes on every platform, which PathParts relies on
            // when it splits the path.
            const std::string file = fs::relative(entry.path(), root).generic_string();
            // Lines without a quoted include give an empty name and are dropped here, so every
            // stored target has some text and its first path part can be read.
            for (std::string line; std::getline(in, line);)
                if (std::string name = IncludedName(line); !name.empty())
                    includes.push_back({file, name});
        }
    }
    return includes;
}

// The sources are scanned once, on the first call, and the tests share the result, so neither
// depends on the other having run.
const std::vector<Include>& IncludesOfProgramFolders()
{
    static const std::vector<Include> includes = ScanIncludes();
    return includes;
}

// Splits at forward slashes: calendar/dialogs/day.cpp gives three parts, and a bare file name
// gives one. An empty path gives none, so callers that read the first part need a path with text.
std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    return parts;
}

// More than two parts are needed so that services is a folder with a file in it:
// model/services/clock.h is a seam, model/services is not.
bool IsServicesSeam(const std::vector<std::string>& parts) { return parts.size() > 2 && parts[1] == "services"; }

// The dialogs and services folders are left out because dialogs need windows. Only the second part
// is looked at, so the exception holds directly below the domain folder and not deeper.
bool IsDomainSource(const std::vector<std::string>& parts)
{
    const bool domain = parts[0] == "calendar" || parts[0] == "model" || parts[0] == "resource" || parts[0] == "files";
    return domain && !(parts.size() > 2 && (parts[1] == "dialogs" || parts[1] == "services"));
}

bool IsWindowCode(const std::string& target)
{
    // Each prefix ends in a slash, so it matches the whole folder name and not another folder that
    // merely begins the same way.
    for (const char* prefix : {"platform/user/", "platform/classlib/", "platform/gdi/", "platform/screen/", "draw/"})
        if (target.starts_with(prefix))
            return true;
    return false;
}

TEST(IncludeGraph, NoFolderIncludesAHigherOneOutsideTheServicesSeams)
{
    const std::vector<Include>& includes = IncludesOfProgramFolders();
    // With nothing scanned, the list of offenders would be empty and the test would pass without
    // having checked anything. The floor of 100 catches a wrong source path.
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << KW6_SOURCE_DIR;
    std::vector<std::string> upward;
    for (const Include& include : includes) {
        const std::vector<std::string> from = PathParts(include.file);
        const std::vector<std::string> to = PathParts(include.target);
        const int target = LayerOf(to[0]);
        // A target outside the layers has no height to compare, for example a platform header or a
        // name without a folder. This also skips headers that any folder may reach through a
        // services folder.
        if (target < 0 || IsServicesSeam(to))
            continue;
        // Equal heights are allowed, since a folder may include itself. A file in frame (6) that
        // includes grid/row.h (7) is reported, while one in report (12) is not.
        if (target > LayerOf(from[0]))
            upward.push_back(include.file + " -> " + include.target);
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

// Stricter than the layering: draw (1) lies below calendar (2), so the test above lets calendar
// include it, and this one does not.
TEST(IncludeGraph, TheDomainFoldersIncludeNoWindowOrDrawingCode)
{
    std::vector<std::string> window;
    for (const Include& include : IncludesOfProgramFolders())
        if (IsDomainSource(PathParts(include.file)) && IsWindowCode(include.target))
            window.push_back(include.file + " -> " + include.target);
    EXPECT_TRUE(window.empty()) << ::testing::PrintToString(window);
}

// Each library with the libraries it links directly: "library dep dep ..." a line.
using LinkGraph = std::map<std::string, std::vector<std::string>>;

LinkGraph ReadLinkGraph(std::istream& in)
{
    LinkGraph graph;
    for (std::string line; std::getline(in, line);) {
        std::stringstream words(line);
        std::string library;
        if (!(words >> library))
            continue;
        // Looking the library up creates its entry even when no links follow, so a library that
        // links nothing is still known to the graph. If a library has several lines, their links
        // are joined.
        std::vector<std::string>& links = graph[library];
        for (std::string link; words >> link;)
            links.push_back(link);
    }
    return graph;
}

// Every library the root links, directly or through the libraries it links.
std::set<std::string> LinkedAtLast(const LinkGraph& graph, const std::string& root)
{
    // The root is not put into the result at the start. It appears there only if a cycle of links
    // leads back to it.
    std::set<std::string> reached;
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string library = pending.back();
        pending.pop_back();
        const auto found = graph.find(library);
        // A library that is named as a link but has no line of its own ends the path there. It is
        // still in the result.
        if (found == graph.end())
            continue;
        // A library is queued only the first time it is reached. Without that, two libraries that
        // link each other would keep the loop running for ever.
        for (const std::string& link : found->second)
            if (reached.insert(link).second)
                pending.push_back(link);
    }
    return reached;
}

// These are names of libraries, not folders. core_window is listed apart from core, which the
// domain libraries are expected to link.
constexpr std::array<const char*, 6> kWindowLibraries = {"platform_user",     "platform_screen", "platform_gdi",
                                                         "platform_classlib", "core_window",     "draw"};

std::vector<std::string> WindowLibrariesLinkedBy(const LinkGraph& graph, const std::string& root)
{
    std::vector<std::string> window;
    const std::set<std::string> linked = LinkedAtLast(graph, root);
    for (const char* library : kWindowLibraries)
        if (linked.count(library))
            window.push_back(library);
    return window;
}

TEST(LinkGraph, AWindowLibraryIsFoundHoweverFarDownItIsLinked)
{
    // In this graph core and helpers link each other, so the search must also come to an end. From
    // resource the path runs through model, core and helpers to platform_user, and files has a
    // line without links.
    std::stringstream text("model calendar core\n"
                           "calendar core\n"
                           "core platform_kernel helpers\n"
                           "helpers core platform_user\n"
                           "resource model\n"
                           "files\n");
    const LinkGraph graph = ReadLinkGraph(text);
    EXPECT_EQ(WindowLibrariesLinkedBy(graph, "resource"), std::vector<std::string>{"platform_user"});
    EXPECT_EQ(WindowLibrariesLinkedBy(graph, "helpers"), std::vector<std::string>{"platform_user"});
    EXPECT_TRUE(WindowLibrariesLinkedBy(graph, "files").empty());
    EXPECT_EQ(LinkedAtLast(graph, "calendar"),
              (std::set<std::string>{"core", "platform_kernel", "helpers", "platform_user"}));
}

TEST(IncludeGraph, TheDomainLibrariesLinkNoWindowOrDrawingLibraryEvenThroughOthers)
{
    std::ifstream in(KW6_LINK_GRAPH);
    ASSERT_TRUE(in.good()) << KW6_LINK_GRAPH;
    const LinkGraph graph = ReadLinkGraph(in);
    for (const char* domain : {"calendar", "model", "resource"}) {
        // A library missing from the graph would seem to link nothing and would pass the check
        // below, so its presence is required first.
        ASSERT_TRUE(graph.count(domain)) << domain << " is missing from " << KW6_LINK_GRAPH;
        // The graph is the build's own: the domain libraries stand on the foundation.
        EXPECT_TRUE(LinkedAtLast(graph, domain).count("core")) << domain;
        EXPECT_TRUE(WindowLibrariesLinkedBy(graph, domain).empty())
            << domain << " links " << ::testing::PrintToString(WindowLibrariesLinkedBy(graph, domain));
    }
}

}  // namespace
