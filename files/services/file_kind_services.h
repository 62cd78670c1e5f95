// What the file kinds need of the libraries and commands above the file layer: the setup
// libraries kept in files of their own (filters, graphs, formulas, batch commands, reports,
// headers and footers), the text and MPX exchange, batch recording and the general settings'
// file entries. Each owner registers its part when it is built; until it does, the kind that
// needs it opens and saves nothing (see files/file_kind.h).
#pragma once

#include "core/locked_file.h"
#include "core/result.h"
#include "core/services/service_entry.h"

#include <cstdint>

#include "platform/kernel/win_types.h"

class DiskFile;
class LockedFile;
class Project;

// A setup library kept as a stream in a file of its own (filters, graphs, formulas, batch
// commands). Its file kind opens and saves the file; the library reads and writes its content.
class StreamLibrary {
public:
    virtual ~StreamLibrary() = default;
    // Reads the content from the file, adding to what is held; false when the read failed.
    [[nodiscard]] virtual bool Read(DiskFile& file) = 0;
    [[nodiscard]] virtual bool Write(DiskFile& file) = 0;
    // Back to the library's built-in content (the file kind's Reset).
    virtual void Reset() = 0;
    // Before a file replaces the content when the kind empties the library first: the batch
    // list deletes its commands and keeps its settings; the others reset.
    virtual void Empty() { Reset(); }
    // Called before a file is chosen (the graph list makes its built-in graph the current one).
    virtual void BeforeOpen() {}
    // After a successful read (the graph list makes its first graph current; the formula
    // tables are attached to their record kinds).
    virtual void AfterRead() {}
    // A first run without the library's file: what a new user starts with is added to the
    // built-in content (the graph list adds its starter graphs).
    virtual void AddFirstRunContent() {}
};

// A library that reads and writes its own file through its own locked file (reports, headers
// and footers). The results are file results (0, 1, 2, 500 ...).
class OwnFileLibrary {
public:
    virtual ~OwnFileLibrary() = default;
    virtual Result Read(const char* name, bool merge, bool& fontsReplaced) = 0;
    virtual Result Write(const char* name, bool saveAs) = 0;
    virtual void Reset() = 0;
    virtual LockedFile& File() = 0;
};

// The defaults of the entries whose "nothing here" is not a zero answer: without the exchange
// or the group save nothing is read or written (an input/output result), and without the
// general settings the preferences count as saved.
inline Result NoTextExchange(const char*, bool) { return LockedFileResult::InputOutput; }
inline Result NoGroupSave(win::HWND, const char*, Project&, bool, int16_t) { return LockedFileResult::InputOutput; }
inline bool PreferencesCountAsSaved() { return true; }

// The library pointers are state, null while their owner has not made them; every function
// entry starts as its default (kNullEntry or one of the functions above).
struct FileKindServices {
    StreamLibrary* filters = nullptr;
    StreamLibrary* graphs = nullptr;
    StreamLibrary* formulas = nullptr;
    StreamLibrary* batch = nullptr;
    OwnFileLibrary* reports = nullptr;
    OwnFileLibrary* headersFooters = nullptr;

    // Batch recording: whether commands are being recorded, and recording an open of a file
    // (kind number 0-9, the title's string id).
    bool (*batchRecording)() = kNullEntry;
    void (*recordFileCommand)(const char* name, uint8_t mode, int16_t kindNumber, uint16_t titleId) = kNullEntry;

    // The text exchange of the seven tables named after path (output set: export): 0 or an error.
    Result (*exchangeText)(const char* path, bool output) = &NoTextExchange;
    // The Input/Output Fields dialog over the text field lists, modal on the owner (the file
    // dialog's Options for text files).
    void (*runTextFieldsDialog)(win::HWND owner) = kNullEntry;
    // An MPX file read into a new project: false when the import failed.
    bool (*importMpx)(const char* path) = kNullEntry;

    // Saves a group project split into its members (Save dialogs included): a file result.
    Result (*saveGroupProject)(win::HWND owner, const char* name, Project& project, bool saveAs,
                                 int16_t format) = &NoGroupSave;

    // The general settings' last project, and the note that the preferences were saved whole.
    void (*setLastProject)(const char* name) = kNullEntry;
    void (*notePreferencesSaved)() = kNullEntry;
    // Whether the preferences were saved whole since they last changed (true without it).
    bool (*preferencesSaved)() = &PreferencesCountAsSaved;
};

inline FileKindServices& GetFileKindServices()
{
    static FileKindServices services;
    return services;
}
