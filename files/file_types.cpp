/*
 * Answers the Open/Save dialog's questions about a file type from a constant table indexed by the
 * type number. The extension functions share one splitter and compare a name with the extension of
 * the type's pattern. The opened-files rows are gathered anew on each call, from the open
 * projects, the resource table, the preferences or the set-up file flags depending on the type. No
 * state is kept between calls.
 */
#include "files/file_types.h"

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/group_records.h"
#include "files/services/file_kind_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource_table.h"

#include <strings.h>

namespace {

constexpr uint16_t kStartupSettingsNameId = 1721;
constexpr uint16_t kSavedId = 1470;
constexpr uint16_t kUnsavedId = 1471;
constexpr std::size_t kColumnChars = 29;

// The position of a row is its type number, and OpenedFileRows tests such numbers directly, so a
// row inserted in the middle would shift their meaning. Several types share a file kind: 0, 11 and
// 15 all lead to Project.
constexpr FileTypeRow kRows[kFileTypeCount] = {
    {1249, 895, false, true, false, FileKindId::Project},
    {1250, 896, false, true, true, FileKindId::Table},
    {1255, 903, false, false, true, FileKindId::Calendars},
    {1314, 891, false, true, false, FileKindId::UserPreferences},
    {1251, 897, false, false, true, FileKindId::Reports},
    {1252, 898, false, false, true, FileKindId::Graphs},
    {1253, 899, false, false, true, FileKindId::Filters},
    {1316, 1317, false, false, true, FileKindId::HeadersFooters},
    {1254, 902, false, false, false, FileKindId::Formulas},
    {1738, 905, false, false, false, FileKindId::Batch},
    {1260, 906, true, true, false, FileKindId::Text},
    {1263, 908, false, false, false, FileKindId::Project},
    {1264, 909, false, false, false, FileKindId::Table},
    {1266, 910, false, false, false, FileKindId::Mpx},
    {1315, 892, false, true, false, FileKindId::CompanyPreferences},
    {1259, 895, false, true, false, FileKindId::Project},
};

// Returns the extension with its dot. A dot before the last separator belongs to a directory, so
// "C:\A.B\PLAN" has no extension and dot becomes npos; "PLAN." gives "." with dot at 4.
std::string ExtensionOf(const std::string& name, std::size_t& dot)
{
    const std::size_t slash = name.find_last_of("\\/:");
    dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        dot = std::string::npos;
        return {};
    }
    return name.substr(dot);
}

std::string Cut(const std::string& text) { return text.size() > kColumnChars ? text.substr(0, kColumnChars) : text; }

}  // namespace

const FileTypeRow& FileTypeRowOf(int16_t type) { return kRows[type >= 0 && type < kFileTypeCount ? type : 0]; }

std::string WantedExtension(const std::string& pattern)
{
    std::size_t dot = 0;
    std::string extension = ExtensionOf(pattern, dot);
    for (char& c : extension)
        c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension;
}

// With the pattern "*.kwp", "PLAN" and "PLAN." both become "PLAN.KWP" and fit, "plan.kwp" fits and
// keeps its own case, and "PLAN.TXT" becomes "PLAN.KWP" as Corrected.
ExtensionVerdict CheckExtension(const std::string& name, const std::string& pattern, std::string& fitted)
{
    const std::string wanted = WantedExtension(pattern);
    std::size_t dot = 0;
    const std::string own = ExtensionOf(name, dot);
    if (own.empty() || own == ".") {
        // A lone final dot is cut off first, because the wanted extension brings its own.
        fitted = (dot == std::string::npos ? name : name.substr(0, dot)) + wanted;
        return ExtensionVerdict::Fits;
    }
    if (strcasecmp(own.c_str(), wanted.c_str()) == 0) {
        fitted = name;
        return ExtensionVerdict::Fits;
    }
    fitted = name.substr(0, dot) + wanted;
    return ExtensionVerdict::Corrected;
}

std::string NormaliseTypedName(const std::string& text)
{
    String directory;
    String base;
    String extension;
    const uint16_t parts = SplitPath(String(text.c_str()), directory, base, extension);
    // When the parts cannot be split or joined, the text is handed back exactly as typed rather
    // than shortened.
    if ((parts & kPathPartTooLong) != 0)
        return text;
    String joined;
    if (!MakePath(joined, directory, base, extension))
        return text;
    return joined.Text();
}

bool IsStartupSettingsName(const std::string& path)
{
    const std::size_t at = path.find_last_of("\\/:");
    const std::string name = at == std::string::npos ? path : path.substr(at + 1);
    return strcasecmp(name.c_str(), LoadResText(kStartupSettingsNameId).c_str()) == 0;
}

std::vector<OpenedFileRow> OpenedFileRows(int16_t type, bool saveMode, const Project* group)
{
    std::vector<OpenedFileRow> rows;
    if (type == 15) {
        const ProjectList* list = OpenProjects();
        if (!saveMode || !list)
            return rows;
        // The loop ends at the first null from NthMemberProject.
        for (int32_t n = 0; const Project* p = NthMemberProject(*list, group, n); ++n)
            rows.push_back({p->FileName(), p->projectName.Text(), p->IsSaved(), !p->IsSaved()});
        return rows;
    }
    if (type == 0 || type == 11) {
        const ProjectList* list = OpenProjects();
        // While saving, the active project is the selected row; while opening, no row is.
        for (Project* p = list ? list->first : nullptr; p; p = p->next)
            rows.push_back({p->FileName(), p->projectName.Text(), p->IsSaved(), saveMode && p == list->active});
        return rows;
    }
    // The remaining types have a single row for the kind's current file; its name is empty when no
    // such kind is found.
    const FileKind* kind = GetFileKind(FileTypeRowOf(type).kindId);
    OpenedFileRow row;
    row.file = kind ? kind->CurrentFileName() : std::string();
    row.selected = saveMode;
    if (type == 1 || type == 12) {
        const ResourceTable* table = ResourceTable::Global();
        // Without a table there is nothing unsaved, so the row counts as saved; the flags below
        // follow the same rule.
        row.saved = !table || table->IsSaved();
    } else if (type == 3 || type == 14) {
        row.saved = GetFileKindServices().preferencesSaved();
    } else {
        const SetupFileFlags* flags = RegisteredSetupFileFlags();
        row.saved = !flags || (flags->Changed() & FileKindUnsavedBit(type)) == 0;
    }
    rows.push_back(row);
    return rows;
}

std::string OpenedFileRowText(const OpenedFileRow& row)
{
    // Each text is cut before joining, so a long file name cannot push out the state. A row
    // without a second text keeps its empty column, as two tabs in a row.
    return Cut(row.file) + "\t" + Cut(row.second) + "\t" + LoadResText(row.saved ? kSavedId : kUnsavedId);
}
