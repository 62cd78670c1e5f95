/*
 * Rewrites connection strings between the source's own name and the driver and database file it
 * stands for. Both directions split the text into segments, replace or drop some by keyword, and
 * join the rest unchanged, braces included. DriverText prepares the text for connecting, and
 * CompletedText turns the driver's answer back into one that carries only the name and the
 * remaining attributes.
 */
#include "database/default_data_source.h"

#include "core/drive_helpers.h"
#include "core/string.h"
#include "database/connect_text.h"
#include "platform/kernel/dos_drives.h"

#include <filesystem>
#include <vector>

namespace {

bool SameNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) == 0; }

// The segments of a connection string, each "keyword=value" without its ";". A value in
// braces runs to its closing "}" ("}}" inside stands for "}"), ";" included.
std::vector<std::string> Segments(const std::string& text)
{
    std::vector<std::string> segments;
    std::string segment;
    bool braced = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace is kept doubled and does not end the value, so "PWD={a}};b}" stays one
        // segment and can be joined again as it was.
        if (braced && c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            segment += "}}";
            ++i;
            continue;
        }
        // A brace opens a value only directly after "="; anywhere else it is an ordinary character
        // and a ";" still separates.
        if (c == '{' && !segment.empty() && segment.back() == '=')
            braced = true;
        else if (c == '}')
            braced = false;
        if (c == ';' && !braced) {
            segments.push_back(segment);
            segment.clear();
            continue;
        }
        segment += c;
    }
    // The last segment needs no ";" after it. Empty segments between two ";" are kept, but a
    // trailing ";" adds none.
    if (!segment.empty())
        segments.push_back(segment);
    return segments;
}

// A segment without "=" is its own keyword, since the search then gives npos and the whole text is
// taken.
std::string KeywordOf(const std::string& segment) { return segment.substr(0, segment.find('=')); }

std::string Joined(const std::vector<std::string>& segments)
{
    std::string text;
    for (const std::string& segment : segments)
        text += (text.empty() ? "" : ";") + segment;
    return text;
}

// Empty when the program folder cannot be had or the path has no host form; callers test for that.
std::string HostPathInProgramFolder(const char* name)
{
    String dos;
    std::string host;
    if (!ProgramFolderPath(String(name), dos) || win::DosPathToHostPath(dos.Text(), host) != 0)
        return {};
    return host;
}

}  // namespace

bool DefaultDataSource::NamedIn(const std::string& text)
{
    // The first DSN segment decides; later ones are not looked at.
    for (const std::string& segment : Segments(text))
        if (SameNoCase(KeywordOf(segment), "DSN"))
            return SameNoCase(SplitLoginValues(segment, {"DSN=", "", ""}).dsn, kName);
    return false;
}

std::string DefaultDataSource::DatabasePath() { return HostPathInProgramFolder(kFileName); }

std::optional<std::string> DefaultDataSource::DriverText(const std::string& text)
{
    const std::string database = DatabasePath();
    if (database.empty() || database.find(';') != std::string::npos)
        return std::nullopt;
    const std::string ownDriver = HostPathInProgramFolder(kDriverLibrary);
    std::error_code error;
    // The error code overload keeps a failed file check from throwing; the bare library name is
    // then used.
    const std::string driver =
        !ownDriver.empty() && std::filesystem::is_regular_file(ownDriver, error) ? ownDriver : kDriverLibrary;
    std::vector<std::string> segments = Segments(text);
    // "DSN=KW6 Database;UID=x" becomes "DRIVER={libsqlite3odbc.so};DATABASE=<path>;UID=x" when the
    // folder has no driver of its own. A text without a DSN segment gains neither attribute.
    for (std::string& segment : segments)
        if (SameNoCase(KeywordOf(segment), "DSN"))
            segment = "DRIVER={" + driver + "};DATABASE=" + database;
    return Joined(segments);
}

std::string DefaultDataSource::CompletedText(const std::string& driverText)
{
    std::vector<std::string> segments = {std::string("DSN=") + kName};
    for (const std::string& segment : Segments(driverText)) {
        const std::string keyword = KeywordOf(segment);
        // A DSN in the answer is dropped because the list already begins with this source's name.
        if (segment.empty() || SameNoCase(keyword, "DSN") || SameNoCase(keyword, "DRIVER") ||
            SameNoCase(keyword, "DATABASE"))
            continue;
        segments.push_back(segment);
    }
    return Joined(segments);
}
