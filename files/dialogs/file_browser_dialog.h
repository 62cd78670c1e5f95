// FileBrowserDialog: the base of the program's Open/Save dialog. It shows the current drive and
// directory, lists the drives, the directories and the files that match a pattern, and moves
// through drives and directories as the user clicks or types a path. It works on the current
// drive and directory of the file layer: every move changes them, and they stay changed after
// the dialog closes, so that the next file dialog starts where this one ended.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <memory>
#include <string>

class FileKind;

// The controls the base works with.
struct FileBrowserControls {
    uint16_t nameEdit;
    uint16_t directoryLabel;
    uint16_t directoryList;
    uint16_t drives;
};

class FileBrowserDialog : public StandardDialog {
public:
    FileBrowserDialog(::Window* owner, uint16_t resourceId, const FileBrowserControls& controls, std::string pattern);
    ~FileBrowserDialog() override;

    // False for an empty name.
    virtual bool IsFileName(const std::string& name) const { return !name.empty(); }
    // The file search becomes the text when it holds a wildcard, else the pattern; the
    // directory list is filled again.
    virtual void SetSearchPattern(const std::string& text);

    // The current drive and directory of the file layer become the dialog's.
    void ComputePaths();
    void FillDrives();
    bool DriveExists(const std::string& drive) const;
    // The drive chosen in the drives list becomes current; false (and the previous drive
    // again) when it cannot be, with a message when its directory cannot be read.
    bool SelectDriveFromList();
    // The directory list's selected entry becomes the current directory (the first entry: the
    // drive's root).
    void EnterSelectedDirectory();
    // A typed drive, directory and name: the drive and directory become current and the name
    // (or the pattern) goes into the name edit through the kind's name rule; false with a
    // message when the drive or directory does not exist.
    bool ApplyTypedPath(const std::string& text, const FileKind* kind);
    void SetNameText(const std::string& text);
    void SetCurrentDirectory(const std::string& path);
    std::string FullPath(const std::string& name) const;
    // The directory list filled for the current directory.
    void RefreshDirectoryList();

    const std::string& CurrentDrive() const { return currentDrive_; }
    const std::string& CurrentDirectoryPath() const { return currentDirectory_; }
    const std::string& FileSearchPath() const { return fileSearchPath_; }
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
    ListBox& DirectoryList() { return directoryList_; }
    ComboBox& Drives() { return drives_; }
    SingleLineEdit& NameEdit() { return nameEdit_; }

    // The full paths behind the directory list's entries, in list order.
    const std::vector<std::string>& DirectoryEntries() const { return directoryEntries_; }

protected:
    // 0 entered, 1 the directory part does not exist, 2 the drive cannot be read (told).
    int16_t ChangeToTypedDirectory(const std::string& text, bool& entered);

private:
    void SelectDriveEntry(const std::string& drive);
    void RestoreDrive(const std::string& drive);

    FileBrowserControls controls_;
    std::string pattern_;
    std::string fileSearchPath_;
    std::string directorySearchPath_;
    std::string currentDirectory_;
    std::string currentDrive_;
    SingleLineEdit nameEdit_;
    ListBox directoryList_;
    ComboBox drives_;
    std::vector<std::string> directoryEntries_;
};

// Fills a list box with the names of the files of a search path (hidden files never);
// answers how many were added.
int16_t FillFileList(ListBox& list, const std::string& searchPath);
