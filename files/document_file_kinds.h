// The file kinds of the documents: the active project, the shared resource table, and the text
// and MPX exchange files. The project and the table keep their files themselves; the text and
// MPX kinds only pass the name on to the exchange.
#pragma once

#include "files/file_kind.h"

#include <string>

// The active project's file. Opening adds a new project; saving and resetting act on the
// active one (nothing without one).
class ProjectFileKind final : public FileKind {
public:
    explicit ProjectFileKind(SetupFileFlags* flags) : FileKind(flags) {}
    uint16_t TypeNameId() const override { return 1731; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    int16_t Save(const char* name, bool saveAs, win::HWND owner) override;
    // Closes the active project; the first one left becomes active.
    int16_t Reset() override;
    std::string CurrentFileName() const override;
    bool MayClose() const override { return true; }
};

// The shared resource table's file.
class TableFileKind final : public FileKind {
public:
    explicit TableFileKind(SetupFileFlags* flags) : FileKind(flags) {}
    uint16_t TypeNameId() const override { return 1732; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    int16_t Save(const char* name, bool saveAs, win::HWND owner) override;
    // Empties the table, closes its file and forgets its passwords.
    int16_t Reset() override;
    std::string CurrentFileName() const override;
    void SetFileName(const char* name) override;
    // Only while no task of an open project has a resource assigned.
    bool MayClose() const override;
};

// The text files of the seven tables, named after the file chosen.
class TextFileKind final : public FileKind {
public:
    explicit TextFileKind(SetupFileFlags* flags) : FileKind(flags) {}
    uint16_t TypeNameId() const override { return 1739; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    int16_t Save(const char* name, bool saveAs, win::HWND owner) override;
    std::string CurrentFileName() const override { return storedName_; }
    void SetFileName(const char* name) override { storedName_ = name ? name : ""; }
    bool MayClose() const override { return false; }
    // A base name shorter than 7 characters is padded with '_', so that the table letter the
    // exchange adds makes the eighth; a longer one is kept whole; a name with a wildcard is
    // left alone.
    void AdjustFileName(std::string& name) const override;

private:
    std::string storedName_;
};

class MpxFileKind final : public FileKind {
public:
    explicit MpxFileKind(SetupFileFlags* flags) : FileKind(flags) {}
    uint16_t TypeNameId() const override { return 7030; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    // MPX files are read only: saving does nothing.
    int16_t Save(const char*, bool, win::HWND) override { return FileKindResult::Done; }
    std::string CurrentFileName() const override { return storedName_; }
    void SetFileName(const char* name) override { storedName_ = name ? name : ""; }
    bool MayClose() const override { return false; }

private:
    std::string storedName_;
};
