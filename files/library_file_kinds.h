// The file kinds of the seven setup libraries: filters, graphs, formulas and batch commands
// (streams in files the kind holds), reports and headers/footers (libraries that keep their
// own files) and the calendar library. Each keeps the name it was given, chooses the file to
// open or save, reads or writes the library, and keeps the library's bit of the setup-file
// flags: cleared after a clean open or save, marked changed after a merge, a failure or a
// reset, marked as an access problem when start-up met a file it could not open for writing.
#pragma once

#include "core/locked_file.h"
#include "core/result.h"
#include "files/file_kind.h"
#include "files/setup_file_flags.h"

#include <cstdint>
#include <string>

class CalendarLibrary;
class OwnFileLibrary;
class StreamLibrary;

// The buffer a stream library's file is read and written through (its readers take a byte or a
// field at a time).
inline constexpr uint16_t kStreamLibraryBufferBytes = 8192;

// What the kinds of the libraries have in common.
class SetupLibraryFileKind : public FileKind, public SetupLibraryKind {
public:
    struct Traits {
        uint16_t bit;
        uint16_t typeNameId;
        uint16_t defaultNameId;
        int16_t batchNumber;  // -1: opens are not recorded
        uint16_t batchTitleId;
        bool recordsMerge;  // the batch command's mode is the merge flag
        bool merges;        // false: every open replaces the library
    };

    SetupLibraryFileKind(SetupFileFlags* flags, const Traits& traits);

    uint16_t TypeNameId() const override { return traits_.typeNameId; }
    uint16_t DefaultNameId() const override { return traits_.defaultNameId; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    int16_t Save(const char* name, bool saveAs, win::HWND owner) override;
    void SetFileName(const char* name) override { storedName_ = name ? name : ""; }
    bool MayClose() const override { return true; }
    const std::string& StoredName() const { return storedName_; }
    uint16_t Bit() const { return traits_.bit; }

    // As the setup-file flags see the library.
    std::string CurrentFileName() const override;
    bool IsReadOnly() const override;
    void Open() override { Open(nullptr, false, 0); }
    [[nodiscard]] bool Save() override { return Save(nullptr, false, 0) == FileKindResult::Done; }

protected:
    struct [[nodiscard]] ReadOutcome {
        uint16_t code = 0;
        bool fontsReplaced = false;
    };
    // Reads the named file into the library (merging when merge is set and the kind merges).
    virtual ReadOutcome ReadLibrary(const char* name, bool merge) = 0;
    virtual Result WriteLibrary(const char* name, bool saveAs) = 0;
    // The locked file of the library's loaded file; null while the library is not there.
    virtual const LockedFile* LoadedFile() const = 0;
    // Whether the library has been built (registered by its owner).
    virtual bool LibraryPresent() const = 0;
    virtual void BeforeChoosingName() {}
    // A first run without the library's file: the library takes what a new user starts with.
    virtual void AddFirstRunContent() {}
    virtual void ShowFontsReplaced(win::HWND) const {}

    void MarkChanged() const;

private:
    // The stored name is the default name and no such file exists: nothing to read.
    bool DefaultFileMissing() const;

    Traits traits_;
    std::string storedName_;
};

// Filters, graphs, formulas and batch commands: the kind holds the library's file.
class StreamLibraryFileKind : public SetupLibraryFileKind {
public:
    using LibraryGetter = StreamLibrary* (*)();
    StreamLibraryFileKind(SetupFileFlags* flags, const Traits& traits, LibraryGetter library, bool resetsBeforeRead);
    int16_t Reset() override;
    LockedFile& File() { return file_; }

protected:
    ReadOutcome ReadLibrary(const char* name, bool merge) override;
    Result WriteLibrary(const char* name, bool saveAs) override;
    const LockedFile* LoadedFile() const override { return &file_; }
    bool LibraryPresent() const override { return library_() != nullptr; }
    void BeforeChoosingName() override;
    void AddFirstRunContent() override;

    LibraryGetter library_;
    bool resetsBeforeRead_;
    LockedFile file_;
};

class FilterFileKind final : public StreamLibraryFileKind {
public:
    explicit FilterFileKind(SetupFileFlags* flags);
};

class GraphFileKind final : public StreamLibraryFileKind {
public:
    explicit GraphFileKind(SetupFileFlags* flags);
};

// Formula tables are always read in place: the merge flag is not used and the bit is cleared
// after every clean read.
class FormulaFileKind final : public StreamLibraryFileKind {
public:
    explicit FormulaFileKind(SetupFileFlags* flags);
};

// While a batch is recorded, opening a batch file does nothing; opens are never recorded.
class BatchFileKind final : public StreamLibraryFileKind {
public:
    explicit BatchFileKind(SetupFileFlags* flags);
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    using SetupLibraryFileKind::Open;
};

// Reports and headers/footers: the library reads and writes its own file.
class OwnFileLibraryKind : public SetupLibraryFileKind {
public:
    using LibraryGetter = OwnFileLibrary* (*)();
    OwnFileLibraryKind(SetupFileFlags* flags, const Traits& traits, LibraryGetter library, uint16_t fontsMessageId);
    int16_t Reset() override;

protected:
    ReadOutcome ReadLibrary(const char* name, bool merge) override;
    Result WriteLibrary(const char* name, bool saveAs) override;
    const LockedFile* LoadedFile() const override;
    bool LibraryPresent() const override { return library_() != nullptr; }
    void ShowFontsReplaced(win::HWND owner) const override;

private:
    LibraryGetter library_;
    uint16_t fontsMessageId_;
};

class ReportFileKind final : public OwnFileLibraryKind {
public:
    explicit ReportFileKind(SetupFileFlags* flags);
};

class HeaderFooterFileKind final : public OwnFileLibraryKind {
public:
    explicit HeaderFooterFileKind(SetupFileFlags* flags);
};

// The calendar library (the registered one). Every open, whether it succeeded or not, asks
// every open project for a new schedule.
class CalendarFileKind final : public SetupLibraryFileKind {
public:
    explicit CalendarFileKind(SetupFileFlags* flags);
    // Removes every calendar nothing uses; a library left without its default calendar gets
    // a new one named "Default".
    int16_t Reset() override;

protected:
    ReadOutcome ReadLibrary(const char* name, bool merge) override;
    Result WriteLibrary(const char* name, bool saveAs) override;
    const LockedFile* LoadedFile() const override;
    bool LibraryPresent() const override;
};
