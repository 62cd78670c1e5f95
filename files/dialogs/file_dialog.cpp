/*
 * Opens, saves and clears files of every type the program offers, and sets their options. mode_ is
 * 0 for opening, 1 for saving under the current name and 2 for saving under a new one;
 * UpdateOkButton moves between 1 and 2, so it runs after changes to the name, the type or the
 * rows. type_ selects the table row that gives the pattern and the FileKind doing the actual work.
 * For project rows the row's project is made the active one before the kind is called. After files
 * change, their broadcasts go out and the list of opened files is filled again.
 */
#include "files/dialogs/file_dialog.h"

#include "core/change_codes.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/close_commands.h"
#include "files/dialogs/clear_dialog.h"
#include "files/dialogs/password_dialogs.h"
#include "files/dialogs/preference_options_dialog.h"
#include "files/exit_walk.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/group_project.h"
#include "files/group_records.h"
#include "files/preference_file_kinds.h"
#include "files/save_prompts.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resource/resource_table.h"

#include <cstring>
#include <strings.h>

namespace ids = file_dialog_ids;

namespace {

constexpr uint16_t kImproperExtensionAskId = 6834;
constexpr uint16_t kImproperExtensionId = 7004;
constexpr uint16_t kStartupSettingsRefusedId = 473;
constexpr uint16_t kOldProjectExtensionId = 7002;
constexpr uint16_t kOldTableExtensionId = 7003;
constexpr uint16_t kSaveBeforeReplacingFailedId = 6988;
constexpr int16_t kReplaceQuestion = 9;
constexpr int16_t kTextType = 10;

std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last bar, or the whole text when there is none. The result therefore has
    // at least one part, even for an empty text, and front() and back() can be used without a
    // test.
    parts.push_back(text.substr(start));
    return parts;
}

std::string NameOnly(const std::string& path)
{
    // "C:\WORK\PLAN.EXT" gives "PLAN.EXT"; a path ending in a separator gives an empty name.
    const std::size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

ProjectList* List() { return OpenProjects(); }

// The file list's row last picked while saving; it lasts from one dialog to the next, so that a
// double-click picks the row again after its selection was removed.
int16_t& RememberedFileListIndex()
{
    static int16_t index = -1;
    return index;
}

// Types 11 and 12 follow the project and table rules but are in the type list only when opening;
// see the row counts in FillTypeList.
bool IsProjectType(int16_t type) { return type == 0 || type == 11; }
bool IsTableType(int16_t type) { return type == 1 || type == 12; }

// The end of an open (or a clear) of files of the type: the reschedule of what the files
// changed, then their broadcasts. A project read from disk keeps the saved state it was read
// with; an import (text, MPX) marked unsaved what it changed, and due for a run the projects
// whose calendars it changed; a resource table or a calendar library read anew changes what
// every project is scheduled on. Graphs carry no model data: theirs is a plain broadcast.
void FinishFileChange(ChangeNode* node, int16_t type)
{
    using namespace change_codes;
    switch (type) {
    case 0:
    case 10:
    case 11:
    case 13:
        (void)FinishEdit({.sender = node, .code = kProjectAdded, .followingCode = kAllDataChanged});
        break;
    case 1:
    case 12:
        (void)FinishEdit({.sender = node, .code = kAllDataChanged, .schedule = EditSchedule::EveryProjectWhole});
        break;
    case 2:
        (void)FinishEdit({.sender = node, .code = kCalendarsChanged, .schedule = EditSchedule::EveryProjectWhole});
        break;
    case 5:
        BroadcastChange(node, kGraphsChanged);
        break;
    case 8:
        (void)FinishEdit({.sender = node, .code = kAllDataChanged});
        break;
    default:
        // The remaining types, such as 3, 9, 14 and 15, send nothing from here.
        break;
    }
}

}  // namespace

FileDialog::FileDialog(::Window* owner, ChangeNode* parentNode, bool save, int16_t fileType)
    : FileBrowserDialog(owner, ids::Dialog, {ids::NameEdit, ids::DirectoryLabel, ids::DirectoryList, ids::Drives}, ""),
      type_(fileType >= 0 && fileType < kFileTypeCount ? fileType : 0), mode_(save ? 1 : 0),
      types_(this, ids::FileType), openFiles_(this, ids::OpenFileList), saveFiles_(this, ids::SaveFileList),
      openedOpen_(this, ids::OpenedOpenList), openedSave_(this, ids::OpenedSaveList)
{
    (void)parentNode;
    // Without an active project there is nothing to save as one, so the dialog starts on the table
    // type. ChangeFileType keeps the same rule.
    if (mode_ != 0 && IsProjectType(type_) && !(List() && List()->active))
        type_ = 1;
    // Taken once, on opening: picking a member's row later makes that member the active project,
    // while the group must stay the one the dialog was opened for.
    if (type_ == 15 && List())
        group_ = List()->active;
    // Also sets the pattern, which was passed to the base as an empty string; RefreshLists below
    // needs it.
    FillTypeList();
    char caption[64] = {};
    win::GetWindowText(ControlHandle(1), caption, int16_t(sizeof caption));
    // The OK button's text holds its captions for modes 0, 1 and 2, separated by bars. They must
    // be taken before UpdateOkButton overwrites the text with one of them.
    const std::vector<std::string> parts = SplitAtBars(caption);
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
        captions_[i] = parts[i];
    win::GetWindowText(Handle(), caption, int16_t(sizeof caption));
    const std::vector<std::string> titles = SplitAtBars(caption);
    // The title's first part is for opening and its last for saving; a title without a bar serves
    // both.
    SetText((mode_ == 0 ? titles.front() : titles.back()).c_str());
    win::SetWindowText(ControlHandle(2), mode_ == 0 ? "&Cancel" : "&Done");
    openedOpen_.SetTabStops({120, 240, 272});
    openedSave_.SetTabStops({120, 240, 272});
    win::ShowWindow(OpenedList().Handle(), win::SW_SHOW);
    if (mode_ != 0)
        win::ShowWindow(ControlHandle(ids::ClearButton), win::SW_SHOW);
    win::ShowWindow(ControlHandle(ids::OptionsButton), win::SW_SHOW);
    // Comes before FillDrives, which selects the row of the current drive: that drive is known
    // only after RefreshLists has called ComputePaths.
    RefreshLists(Pattern());
    FillDrives();
    FillOpenedFiles();
    UpdateOkButton();
    EnableHelp(true);
    ShowNameOfCurrentFile();
    PrepareFileKindsForDialog();
}

int16_t FileDialog::Run() { return Show(); }

FileKind* FileDialog::CurrentKind() const { return GetFileKind(FileTypeRowOf(type_).kindId); }

std::string FileDialog::OkCaption() const { return captions_[mode_ < 0 || mode_ > 2 ? 0 : mode_]; }

void FileDialog::FillTypeList()
{
    types_.Clear();
    // These two types are tied to the way the dialog was opened: theirs is the single row and the
    // list is disabled, so the user cannot leave the type.
    if (type_ == 14 || type_ == 15) {
        types_.AddString(LoadResText(FileTypeRowOf(type_).labelId).c_str());
        types_.ChangeSelection(0);
        win::EnableWindow(types_.Handle(), false);
    } else {
        // Types 0 to 13 when opening, 0 to 10 when saving. The rows are added in type order
        // without gaps, because ListBoxSel takes the selected row number as the type.
        const int16_t rows = mode_ == 0 ? 14 : 11;
        for (int16_t t = 0; t < rows; ++t)
            types_.AddString(LoadResText(FileTypeRowOf(t).labelId).c_str());
        types_.ChangeSelection(type_);
    }
    SetPattern(LoadResText(FileTypeRowOf(type_).patternId));
}

void FileDialog::RefreshLists(const std::string& text)
{
    // The order matters: ComputePaths sets the file search back to the pattern, SetSearchPattern
    // may then replace it with a typed wildcard, and the file list is filled from the result.
    ComputePaths();
    SetSearchPattern(text);
    FillFileList(FileList(), FileSearchPath());
}

void FileDialog::ShowNameOfCurrentFile()
{
    const FileKind* kind = CurrentKind();
    const std::string current = kind ? kind->CurrentFileName() : std::string();
    // Saving offers the current file's name without its path; opening, or saving a file that has
    // no name yet, shows the pattern.
    SetNameText(mode_ != 0 && !current.empty() ? NameOnly(current) : Pattern());
}

std::string FileDialog::TypedName() const
{
    std::string text = const_cast<FileDialog*>(this)->NameEdit().GetText();
    return text;
}

std::vector<int16_t> FileDialog::SelectedRows(ListBox& list) const
{
    std::vector<int16_t> rows;
    // Asks row by row, which works for single and multiple selection alike; an error answer is
    // negative and counts as not selected. The rows come out in ascending order, which
    // ClearSelected depends on.
    for (int16_t i = 0; i < list.GetCount(); ++i) {
        if (win::SendMessage(list.Handle(), win::LB_GETSEL, win::WPARAM(i), 0) > 0)
            rows.push_back(i);
    }
    return rows;
}

void FileDialog::UpdateOkButton()
{
    if (mode_ != 0) {
        // Several rows cannot share one typed name, so each is saved under its own.
        if (SelectedRows(OpenedList()).size() > 1) {
            mode_ = 1;
        } else {
            std::string fitted;
            // The verdict is not needed here, just the completed path. With C:\WORK\A.EXT as the
            // current file, typing A.EXT in C:\WORK gives mode 1 and B.EXT gives mode 2.
            CheckExtension(FullPath(TypedName()), Pattern(), fitted);
            const FileKind* kind = CurrentKind();
            const std::string current = kind ? kind->CurrentFileName() : std::string();
            mode_ = strcasecmp(fitted.c_str(), current.c_str()) == 0 ? 1 : 2;
        }
    }
    // Set after the mode is settled, since the caption is chosen by it.
    win::SetWindowText(ControlHandle(1), OkCaption().c_str());
    if (mode_ != 0) {
        const FileKind* kind = CurrentKind();
        win::EnableWindow(ControlHandle(ids::ClearButton), kind && kind->MayClose());
    }
    const FileTypeRow& row = FileTypeRowOf(type_);
    win::EnableWindow(ControlHandle(ids::OptionsButton), mode_ == 0 ? row.optionsWhenOpening : row.optionsWhenSaving);
}

void FileDialog::FillOpenedFiles()
{
    TabularListBox& list = OpenedList();
    list.Clear();
    bool anySelected = false;
    for (const OpenedFileRow& row : OpenedFileRows(type_, mode_ != 0, group_)) {
        const int16_t at = list.AddString(OpenedFileRowText(row).c_str());
        if (row.selected && mode_ != 0) {
            win::SendMessage(list.Handle(), win::LB_SETSEL, 1, at);
            anySelected = true;
        }
    }
    // LB_SETSEL sends no selection notice to the dialog, so the handler is called directly.
    if (anySelected)
        OpenedSelectionChanged();
}

void FileDialog::OpenedSelectionChanged()
{
    if (mode_ == 0)
        return;
    const std::vector<int16_t> rows = SelectedRows(OpenedList());
    // The first selected row decides which project is active and whose name is shown. RowProject
    // answers null when there is no project list, so List() is valid inside.
    if (!rows.empty()) {
        if (Project* project = RowProject(rows.front()))
            List()->active = project;
    }
    const FileKind* kind = CurrentKind();
    const std::string current = kind ? kind->CurrentFileName() : std::string();
    if (!current.empty())
        SetNameText(NameOnly(current));
    else if (!switchToTable_)
        SetNameText(Pattern());
}

void FileDialog::ChangeFileType(int16_t type)
{
    if (mode_ != 0 && IsProjectType(type) && !(List() && List()->active))
        type = 1;
    type_ = type;
    // Moves the list's selection as well, because the type may have been changed to 1 above and
    // then differs from the row the user picked.
    types_.ChangeSelection(type);
    SetPattern(LoadResText(FileTypeRowOf(type_).patternId));
    RefreshLists(Pattern());
    FillOpenedFiles();
    if (proposeNow_ && !proposal_.empty()) {
        // The name proposed while the user goes from a new project to its table and back.
        std::string fitted;
        CheckExtension(proposal_, Pattern(), fitted);
        SetNameText(fitted);
    } else {
        ShowNameOfCurrentFile();
    }
    UpdateOkButton();
}

void FileDialog::OpenSelected()
{
    const ResourceTable* table = ResourceTable::Global();
    // A copy of the name, so that it can be compared after the open has possibly given the table
    // another one.
    const std::string tableBefore = table ? table->FileName().Text() : "";
    FileKind* kind = CurrentKind();
    if (!kind)
        return;
    std::vector<std::string> names;
    for (const int16_t row : SelectedRows(FileList()))
        names.push_back(FileList().GetString(row));
    const bool fromList = !names.empty();
    // Selected rows take precedence; the typed name counts only when no row is selected.
    if (!fromList)
        names.push_back(TypedName());
    // Several files at once are for projects; other types take the first name alone.
    if (!IsProjectType(type_))
        names.resize(1);
    SetMainWindowBusyPointer(true);
    bool opened = false;
    for (const std::string& name : names) {
        std::string fitted;
        // Opening accepts no corrected name, unlike SaveSelected, which offers the correction to
        // the user. The first misfit ends the whole run, but files opened before it stay open.
        if (CheckExtension(name, Pattern(), fitted) != ExtensionVerdict::Fits) {
            ShowErrorArg(kImproperExtensionId, WantedExtension(Pattern()).c_str(), Handle());
            break;
        }
        std::string path = FullPath(fitted);
        bool merge = false;
        if (FileTypeRowOf(type_).asksMerge) {
            const int16_t answer = GetFilesServices().askMergeOrReplace(fitted.c_str(), kind->MayClose(), type_);
            // Cancel gives up the remaining files too, not just this one.
            if (answer == MergeAnswer::Cancel)
                break;
            merge = answer == MergeAnswer::Merge;
        } else if (type_ == 8 || type_ == 9) {
            const SetupFileFlags* flags = RegisteredSetupFileFlags();
            if (flags && (flags->Changed() & FileKindUnsavedBit(type_)) != 0) {
                const int16_t answer = AskUnsavedChanges(kReplaceQuestion, Handle());
                // Save goes on to the open only if it succeeds, so that unsaved changes are not
                // replaced after a failed save. Discard goes on at once, and any other answer
                // stops.
                if (answer == SavePromptAnswer::Save && kind->Save(nullptr, false, Handle()) != FileKindResult::Done) {
                    ShowError(kSaveBeforeReplacingFailedId, Handle());
                    break;
                }
                if (answer != SavePromptAnswer::Save && answer != SavePromptAnswer::Discard)
                    break;
            }
        }
        if (type_ == 3 && IsStartupSettingsName(path)) {
            ShowError(kStartupSettingsRefusedId, Handle());
            break;
        }
        kind->AdjustFileName(path);
        // One file that fails does not keep the following ones from being opened.
        if (kind->Open(path.c_str(), merge, Handle()) != FileKindResult::Done)
            continue;
        opened = true;
        if (BatchShouldPerform())
            kind->SetFileName(path.c_str());
        // Applies when a named table has given way to one of another name while projects are open,
        // say A.EXT to B.EXT. Reading the same name again, or the first named table, passes
        // without a notice.
        if (IsTableType(type_) && table && !tableBefore.empty() &&
            strcasecmp(tableBefore.c_str(), table->FileName().Text()) != 0 && List() && List()->first) {
            ShowTableNotice(7, Handle());
            MarkAllProjectsUnsaved();
        }
    }
    SetMainWindowBusyPointer(false);
    // Row -1 addresses all rows, so the whole selection is removed. After a failed open the next
    // OK then works from the typed name instead of the old rows.
    win::SendMessage(FileList().Handle(), win::LB_SETSEL, 0, -1);
    if (opened) {
        // One call covers all the files opened in the loop. The dialog closes if at least one was
        // opened; otherwise it stays for another try.
        FinishFileChange(this, type_);
        FillOpenedFiles();
        EndDlg(1);
    } else if (type_ == kTextType) {
        // A text import that stopped keeps the lines it read before.
        FinishFileChange(this, type_);
    }
}

bool FileDialog::SaveTableIfNeeded()
{
    ResourceTable* table = ResourceTable::Global();
    // True means that the caller may go on: there is no table, it is saved already, or it still
    // needs a name, which SaveSelected handles by itself. A failed save gives false, as does a
    // missing table kind.
    if (!table || table->IsSaved() || table->NeedsSaveAs())
        return true;
    FileKind* tableKind = GetFileKind(FileKindId::Table);
    return tableKind && tableKind->Save(nullptr, false, Handle()) == FileKindResult::Done;
}

void FileDialog::SaveSelected(bool saveAs)
{
    const std::vector<int16_t> rows = SelectedRows(OpenedList());
    // A single new name cannot serve several rows.
    if (saveAs && rows.size() > 1)
        return;
    FileKind* kind = CurrentKind();
    if (!kind)
        return;
    std::string name = TypedName();
    if (saveAs) {
        std::string fitted;
        if (CheckExtension(name, Pattern(), fitted) == ExtensionVerdict::Corrected) {
            if (AskQuestionArg(kImproperExtensionAskId, fitted.c_str(), win::MB_OKCANCEL, Handle()) != win::IDOK)
                return;
        }
        name = fitted;
        // The completed name may turn out to be the file's present one; that is an ordinary save,
        // and Save then gets no path.
        if (strcasecmp(FullPath(name).c_str(), kind->CurrentFileName().c_str()) == 0)
            saveAs = false;
    }
    ResourceTable* table = ResourceTable::Global();
    // A project is to get a new name while its table is unsaved and still unnamed, so the table
    // comes first. Nothing is saved in this call: the dialog turns to type 1 with the project's
    // name as the proposal, and after the table is saved it returns to type 0 with the same
    // proposal. Clearing tableNoticeAllowed_ keeps the detour from repeating, so a user who goes
    // back without saving the table can still save the project.
    if (saveAs && IsProjectType(type_) && table && !table->IsSaved() && table->NeedsSaveAs() && tableNoticeAllowed_) {
        ShowTableNotice(1, Handle());
        tableNoticeAllowed_ = false;
        proposal_ = NameOnly(name);
        proposeNow_ = true;
        switchToTable_ = true;
        ChangeFileType(1);
        switchToTable_ = false;
        return;
    }
    // Read before saving, because the save may give the table its name; the choice of notice and
    // of the proposal below depends on the state before.
    const bool tableNeededName = IsTableType(type_) && table && table->NeedsSaveAs();
    // With no row selected the loop still runs once. Row -1 leaves the active project alone, so
    // the current file is the one saved.
    const std::vector<int16_t> targets = rows.empty() ? std::vector<int16_t>{-1} : rows;
    bool saved = false;
    SetMainWindowBusyPointer(true);
    for (const int16_t row : targets) {
        if (ListsProjects() && row >= 0 && List()) {
            if (Project* project = RowProject(row))
                List()->active = project;
            // Concerns saving under the present name only; giving a new name is the way past this
            // message.
            if (!saveAs && List()->active && List()->active->HasOldFileExtension()) {
                ShowError(kOldProjectExtensionId, Handle());
                break;
            }
        }
        if (IsTableType(type_) && !saveAs && table && table->HasOldFileName()) {
            ShowError(kOldTableExtensionId, Handle());
            break;
        }
        if (type_ == 3 && IsStartupSettingsName(name)) {
            ShowError(kStartupSettingsRefusedId, Handle());
            break;
        }
        if (type_ == 14 && !CheckCompanyPassword(this, FullPath(name).c_str()))
            break;
        // An empty path goes with a plain save, for which Save is given null and the file keeps
        // its own name.
        const std::string path = saveAs ? FullPath(name) : std::string();
        if (kind->Save(saveAs ? path.c_str() : nullptr, saveAs, Handle()) != FileKindResult::Done)
            break;
        // Follows a successful save, so a failed one leaves the previous name in place.
        if (saveAs)
            kind->SetFileName(path.c_str());
        saved = true;
        if (type_ == 15 && group_ && List() && List()->active) {
            // The group keeps where its member now lies.
            if (GroupMember* member = NthMemberRecord(*group_, row))
                member->path = List()->active->FileName();
        }
        // The table is saved along with each project. If that fails the remaining rows are left,
        // but this project still counts as saved, since the flag is already set.
        if (IsProjectType(type_) && !SaveTableIfNeeded())
            break;
    }
    SetMainWindowBusyPointer(false);
    if (saved) {
        // A save may have added a file to the directory on show.
        FillFileList(FileList(), FileSearchPath());
        if (IsProjectType(type_) || IsTableType(type_))
            BroadcastChange(this, change_codes::kProjectListChanged);
    }
    FillOpenedFiles();
    if (saved && saveAs && IsTableType(type_)) {
        // The table now goes by another name, so the projects are marked as when OpenSelected
        // reads a different table.
        MarkAllProjectsUnsaved();
        if (List() && List()->first)
            ShowTableNotice(tableNeededName ? 3 : 4, Handle());
        // A new table named for the first time offers its name to a project that has none.
        const Project* active = List() ? List()->active : nullptr;
        if (tableNeededName && active && active->FileName()[0] == '\0' && proposal_.empty()) {
            proposal_ = NameOnly(name);
            proposeNow_ = true;
        }
        tableNoticeAllowed_ = false;
        ChangeFileType(0);
        // Cleared only after ChangeFileType, which reads both to fill the name edit.
        proposeNow_ = false;
        proposal_.clear();
    }
    UpdateOkButton();
}

void FileDialog::ClearSelected()
{
    const std::vector<int16_t> rows = SelectedRows(OpenedList());
    const uint16_t bit = FileKindUnsavedBit(type_);
    FileKind* kind = CurrentKind();
    // A type without an unsaved bit cannot be cleared here.
    if (!kind || bit == 0)
        return;
    int16_t removed = 0;
    bool cleared = false;
    for (const int16_t row : rows) {
        if (ListsProjects()) {
            // Each clear shortens the list and moves the later rows up. With rows 1 and 3
            // selected, the second is found at 3 - 1 = 2.
            if (Project* project = RowProject(int16_t(row - removed)))
                List()->active = project;
        }
        // Starts as Cancel, so a question that closes without writing an answer clears nothing.
        int16_t answer = SavePromptAnswer::Cancel;
        {
            ClearDialog question(this, bit, answer);
            question.Show();
        }
        // Stops at this row; the ones cleared before stay cleared and are still broadcast below.
        if (answer == SavePromptAnswer::Cancel)
            break;
        if (answer == SavePromptAnswer::Save) {
            if (kind->Save(nullptr, false, Handle()) != FileKindResult::Done)
                break;
            if (IsProjectType(type_) && !SaveTableIfNeeded())
                break;
        }
        kind->Reset();
        cleared = true;
        // Uses the same shifted row as above, so it must come before removed is raised.
        if (type_ == 15 && group_)
            RemoveGroupMember(*group_, row - removed);
        ++removed;
        if (IsTableType(type_)) {
            kind->SetFileName("");
            // The table is without a name again, so the detour in SaveSelected may be offered once
            // more.
            tableNoticeAllowed_ = true;
        }
    }
    if (cleared)
        FinishFileChange(this, type_);
    if (IsProjectType(type_) && !(List() && List()->active))
        ChangeFileType(1);
    FillOpenedFiles();
    // FillOpenedFiles calls this only when it selects a row. After the last file is cleared none
    // is, and the old name would stay in the edit.
    OpenedSelectionChanged();
    UpdateOkButton();
}

void FileDialog::ShowOptions()
{
    if (type_ == kTextType) {
        GetFileKindServices().runTextFieldsDialog(Handle());
        return;
    }
    if (mode_ != 0 && (ListsProjects() || IsTableType(type_))) {
        String readWrite;
        String readOnly;
        ResourceTable* table = ResourceTable::Global();
        const std::vector<int16_t> rows = SelectedRows(OpenedList());
        if (IsTableType(type_) && table) {
            readWrite = table->readWritePassword;
            readOnly = table->readOnlyPassword;
        } else {
            // The fields start with what the selected projects hold alike, else empty. Stored
            // passwords are salted hashes, so projects with the same password may hold
            // different texts: only what the user types below is ever stored.
            bool first = true;
            bool same = true;
            for (const int16_t row : rows) {
                const Project* project = RowProject(row);
                if (!project)
                    continue;
                if (first) {
                    readWrite = project->readWritePassword.Text();
                    readOnly = project->readOnlyPassword.Text();
                    first = false;
                } else if (strcmp(readWrite.Text(), project->readWritePassword.Text()) != 0 ||
                           strcmp(readOnly.Text(), project->readOnlyPassword.Text()) != 0) {
                    // One difference in either password is enough to empty both fields.
                    same = false;
                }
            }
            if (!same) {
                readWrite = "";
                readOnly = "";
            }
        }
        int16_t closedWith = 0;
        bool setReadWrite = false;
        bool setReadOnly = false;
        {
            FilePasswordsDialog dialog(this, this, readWrite, readOnly);
            closedWith = dialog.Show();
            // A password confirmed in the dialog is kept even when it is then cancelled; a
            // field the user did not type into leaves every project's password as it was.
            setReadWrite = dialog.ReadWriteTyped();
            setReadOnly = dialog.ReadOnlyTyped();
        }
        if (closedWith != 1 && !setReadWrite && !setReadOnly)
            return;
        if (IsTableType(type_) && table) {
            if (setReadWrite)
                table->readWritePassword = readWrite;
            if (setReadOnly)
                table->readOnlyPassword = readOnly;
            table->SetSaved(false);
        } else {
            for (const int16_t row : rows) {
                if (Project* project = RowProject(row)) {
                    if (setReadWrite)
                        project->readWritePassword = readWrite.Text();
                    if (setReadOnly)
                        project->readOnlyPassword = readOnly.Text();
                    project->SetSaved(false);
                }
            }
        }
        FillOpenedFiles();
        return;
    }
    if (mode_ != 0 && (type_ == 3 || type_ == 14)) {
        // Sections exist only in the preference kinds, so a kind of another class ends here.
        auto* kind = dynamic_cast<PreferenceFileKind*>(CurrentKind());
        if (!kind)
            return;
        // The dialog works on a copy, which goes back to the kind only when it is closed with 1;
        // closing it otherwise leaves the kind's sections as they were.
        uint16_t sections[PreferenceFileKind::kMaxSections] = {};
        int16_t count = kind->SectionCount();
        for (int16_t i = 0; i < count; ++i)
            sections[i] = kind->Sections()[i];
        PreferenceOptionsDialog dialog(this, this, sections, count, type_ == 14 ? kind->Password() : nullptr);
        if (dialog.Show() == 1)
            kind->SetSections(sections, count);
    }
}

long FileDialog::HookMessage(const Event& event)
{
    // In 16-bit Windows this message carries the control's window in the low word of lParam, the
    // control type in the high word and the device context in wParam. The brush returned paints
    // the background behind the text.
    if (event.Message() == win::WM_CTLCOLOR && event.LParamHi() == win::CTLCOLOR_LISTBOX &&
        win::HWND(event.LParamLo()) == openedSave_.Handle()) {
        const win::HDC dc = win::HDC(event.WParam());
        win::SetBkColor(dc, win::GetSysColor(win::COLOR_WINDOW));
        win::SetTextColor(dc, win::RGB(192, 192, 192));
        return long(win::GetStockObject(win::WHITE_BRUSH));
    }
    return FileBrowserDialog::HookMessage(event);
}

bool FileDialog::ListsProjects() const { return IsProjectType(type_) || type_ == 15; }

Project* FileDialog::RowProject(int16_t row) const
{
    // Null stands for no project list, a row below 0 or a type whose rows are not projects, so
    // callers test the result. For type 15 the row counts the members of the group, not the open
    // projects.
    ProjectList* list = List();
    if (!list || row < 0)
        return nullptr;
    if (IsProjectType(type_))
        return list->At(row);
    if (type_ == 15)
        return NthMemberProject(*list, group_, row);
    return nullptr;
}

void FileDialog::Perform()
{
    if (mode_ == 0)
        OpenSelected();
    else
        SaveSelected(mode_ == 2);
}

void FileDialog::ProcessTypedName()
{
    // OK on an empty edit thus lists the files of the type instead of failing on an empty name.
    if (TypedName().empty())
        SetNameText(Pattern());
    if (ApplyTypedPath(TypedName(), CurrentKind())) {
        RefreshLists(TypedName());
        const std::string name = TypedName();
        // The path was only a place to go to: "C:\WORK" leaves the pattern in the edit, the lists
        // now show that directory, and nothing is opened or saved.
        if (name.find_first_of("*?") != std::string::npos || !IsFileName(name))
            return;
    } else if (mode_ != 1) {
        // A path that cannot be entered stops opening and saving under a new name. Mode 1 goes on,
        // since the file is written under its own name and not the typed one.
        return;
    }
    const std::string name = TypedName();
    if (mode_ == 1) {
        SaveSelected(false);
    } else if (IsFileName(name) && name.find_first_of("*?") == std::string::npos) {
        if (mode_ == 0)
            OpenSelected();
        else
            SaveSelected(true);
    }
    UpdateOkButton();
}

long FileDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case 1: {
        SetNameText(NormaliseTypedName(TypedName()));
        // Enter pressed in the directory list arrives as a click on the default button while the
        // focus stays in the list; it means entering the directory, not opening a file.
        if (DirectoryList().GetSelection() >= 0 && win::GetFocus() == DirectoryList().Handle()) {
            EnterSelectedDirectory();
            RefreshLists(TypedName());
            UpdateOkButton();
        } else if (mode_ == 0 && !SelectedRows(FileList()).empty()) {
            // Goes round ProcessTypedName, which would fill the file list again and so lose the
            // selected rows.
            Perform();
        } else {
            ProcessTypedName();
        }
        break;
    }
    case 2:
        EndDlg(0);
        break;
    case ids::ClearButton:
        ClearSelected();
        break;
    case ids::OptionsButton:
        ShowOptions();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long FileDialog::ListBoxSel(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == ids::FileType) {
        ChangeFileType(types_.GetSelection());
    } else if (id == ids::OpenedOpenList || id == ids::OpenedSaveList) {
        // When opening, the opened files are shown for information only, so a selection made there
        // is removed at once.
        if (mode_ != 0)
            OpenedSelectionChanged();
        else
            win::SendMessage(OpenedList().Handle(), win::LB_SETSEL, 0, -1);
    } else if (id == ids::OpenFileList || id == ids::SaveFileList) {
        FileListSelected();
    } else if (id == ids::Drives) {
        // After a refused drive the previous one is current again and the lists still fit it, so
        // they are not refilled.
        if (SelectDriveFromList()) {
            RefreshLists(TypedName());
            UpdateOkButton();
        }
    }
    return 0;
}

void FileDialog::FileListSelected()
{
    const std::vector<int16_t> rows = SelectedRows(FileList());
    int16_t selected = FileList().GetSelection();
    // In a multiple-selection list the current row is the one with the focus, which need not be
    // selected; the first selected row gives the name instead.
    if (mode_ == 0 && !rows.empty())
        selected = rows.front();
    if (selected >= 0) {
        std::string name = FileList().GetString(selected);
        if (const FileKind* kind = CurrentKind())
            kind->AdjustFileName(name);
        SetNameText(name);
    }
    if (mode_ != 0) {
        // The single-selection list only offers a name: the typed name is what gets saved.
        if (selected >= 0)
            RememberedFileListIndex() = selected;
        FileList().ChangeSelection(-1);
        UpdateOkButton();
    }
    // A row left selected here could make the OK button enter that directory instead of using the
    // file just picked.
    DirectoryList().ChangeSelection(-1);
}

long FileDialog::ListBoxClk(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == ids::DirectoryList) {
        EnterSelectedDirectory();
        RefreshLists(TypedName());
        UpdateOkButton();
    } else if (id == ids::OpenFileList || id == ids::SaveFileList) {
        // Saving, the click's selection was removed when it arrived: the row remembered then
        // is the one meant.
        if (mode_ != 0 && RememberedFileListIndex() >= 0)
            FileList().ChangeSelection(RememberedFileListIndex());
        // Puts the clicked name into the edit first. Saving, this also settles mode_ between 1 and
        // 2, by which Perform chooses the kind of save.
        FileListSelected();
        Perform();
        if (mode_ != 0)
            FileList().ChangeSelection(-1);
    }
    return 0;
}

long FileDialog::EditChange(const ControlEvt& event)
{
    // Each change of the name can turn a plain save into a save under a new name or back; when
    // opening, the caption does not depend on the name.
    if (event.GetControlID() == ids::NameEdit && mode_ != 0)
        UpdateOkButton();
    return 0;
}

long FileDialog::EditFocusChg(const ControlEvt& event)
{
    FileBrowserDialog::EditFocusChg(event);
    if (event.GetControlID() == ids::NameEdit && !event.isFocusGained()) {
        std::string name = NormaliseTypedName(TypedName());
        if (const FileKind* kind = CurrentKind())
            kind->AdjustFileName(name);
        // Uses SetText and not SetNameText, which would also select the whole text in an edit the
        // user has just left.
        NameEdit().SetText(name.c_str());
    }
    return 0;
}

long FileDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(type_ == 14 ? 1050 : (mode_ == 0 ? 6223 : 6222));
    return 0;
}

void RunFileDialog(::Window* owner, ChangeNode* parentNode, bool save, int16_t fileType)
{
    FileDialog dialog(owner, parentNode, save, fileType);
    // The result is not needed: the dialog has done the opening, saving and clearing itself by the
    // time it closes.
    dialog.Run();
}
