// The file types of the Open/Save dialog: each row's label, pattern, whether Options and the
// Merge? question apply, and its file kind; the extension rule, the normalised typed name and
// the rows of the opened-files list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Project;

inline constexpr int16_t kFileTypeCount = 16;

struct FileTypeRow {
    uint16_t labelId;
    uint16_t patternId;
    bool optionsWhenOpening;
    bool optionsWhenSaving;
    bool asksMerge;
    int16_t kindId;  // FileKindId (files/file_kinds.h)
};

// The row of a type 0-15 (type 0 for any other value).
const FileTypeRow& FileTypeRowOf(int16_t type);
// The pattern's extension in upper case (".KWP" for "*.kwp").
std::string WantedExtension(const std::string& pattern);

enum class ExtensionVerdict {
    Fits,       // the name has the wanted extension, or had none and got it
    Corrected,  // another extension: the corrected name asks to be confirmed (saving)
};
// The name with the wanted extension: a name without one (or with a lone ".") gets it; answers
// whether the name's own extension had to be replaced.
ExtensionVerdict CheckExtension(const std::string& name, const std::string& pattern, std::string& fitted);

// The typed name as the dialog keeps it: drive, directory, base name and extension joined
// again. The base name is kept whole as typed: on this file system a cut name would open or
// overwrite another file.
std::string NormaliseTypedName(const std::string& text);

// Whether the name (with or without a directory) is the start-up settings file's, which the
// user's preferences may not be opened from or saved to.
bool IsStartupSettingsName(const std::string& path);

struct OpenedFileRow {
    std::string file;
    std::string second;  // the project's name for projects
    bool saved = true;
    bool selected = false;
};
// The opened-files rows of a type. The separated members of a group (type 15) are listed only
// while saving, for the group given, each unsaved one selected.
std::vector<OpenedFileRow> OpenedFileRows(int16_t type, bool saveMode, const Project* group = nullptr);
// The text of a row: the file and the second text each cut to 29 characters, and the state,
// separated by tabs.
std::string OpenedFileRowText(const OpenedFileRow& row);
