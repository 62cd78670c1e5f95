// The program's Open/Save dialog (6210): for the chosen file type it asks the type's file kind
// to open, save, clear or rename its current file. In open mode the user picks one or more
// files; in save mode the dialog lists the open files of the type, saves the selected ones
// under their names or one under a new name, clears selected ones, and offers the type's
// options. A project's first save while the resource table was never saved goes to the table
// first.
#pragma once

#include "files/dialogs/file_browser_dialog.h"
#include "files/file_types.h"

#include <cstdint>
#include <string>

namespace file_dialog_ids {
inline constexpr uint16_t Dialog = 6210;
inline constexpr uint16_t FileType = 6211;
inline constexpr uint16_t OpenedSaveList = 6212;
inline constexpr uint16_t OpenedOpenList = 6213;
inline constexpr uint16_t NameEdit = 6214;
inline constexpr uint16_t OpenFileList = 6215;
inline constexpr uint16_t SaveFileList = 6216;
inline constexpr uint16_t DirectoryLabel = 6217;
inline constexpr uint16_t DirectoryList = 6218;
inline constexpr uint16_t Drives = 6219;
inline constexpr uint16_t OptionsButton = 6220;
inline constexpr uint16_t ClearButton = 6224;
inline constexpr uint16_t HelpButton = 8;
}  // namespace file_dialog_ids

class FileKind;
class Project;

class FileDialog final : public FileBrowserDialog {
public:
    // Builds the dialog for the type (save or open); Run shows it modally.
    FileDialog(::Window* owner, ChangeNode* parentNode, bool save, int16_t fileType);
    int16_t Run();

    int16_t Type() const { return type_; }
    int16_t Mode() const { return mode_; }
    FileKind* CurrentKind() const;
    std::string OkCaption() const;

    void ChangeFileType(int16_t type);
    void UpdateOkButton();
    void FillOpenedFiles();
    void OpenedSelectionChanged();
    void OpenSelected();
    void SaveSelected(bool saveAs);
    void ClearSelected();
    void ShowOptions();

    // The opened files of the save mode are listed in light grey.
    long HookMessage(const Event& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long EditChange(const ControlEvt& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ListBox& FileList() { return mode_ == 0 ? openFiles_ : saveFiles_; }
    TabularListBox& OpenedList() { return mode_ == 0 ? openedOpen_ : openedSave_; }

private:
    void RefreshLists(const std::string& text);
    void FillTypeList();
    void ShowNameOfCurrentFile();
    void ProcessTypedName();
    // A name picked in the file list goes into the name edit.
    void FileListSelected();
    void Perform();
    std::vector<int16_t> SelectedRows(ListBox& list) const;
    std::string TypedName() const;
    [[nodiscard]] bool SaveTableIfNeeded();
    // The project of an opened-files row: an open project for the project types, a separated
    // member of the group for type 15, none for the other types.
    Project* RowProject(int16_t row) const;
    bool ListsProjects() const;

    int16_t type_;
    int16_t mode_;  // 0 open, 1 Save, 2 Save As
    std::string captions_[3];
    bool switchToTable_ = false;
    std::string proposal_;
    bool proposeNow_ = false;
    bool tableNoticeAllowed_ = true;
    Project* group_ = nullptr;  // type 15: the group whose separated members are saved
    ComboBox types_;
    ListBox openFiles_;
    ListBox saveFiles_;
    TabularListBox openedOpen_;
    TabularListBox openedSave_;
};

// Runs the Open/Save dialog for a file type modally (0 projects, 1 resource tables ...).
void RunFileDialog(::Window* owner, ChangeNode* parentNode, bool save, int16_t fileType);
