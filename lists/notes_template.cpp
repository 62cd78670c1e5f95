/*
 * Shows the notes of the active project's current task in one multi-line edit and writes typed
 * text back as undo steps. Focus changes of the edit drive the writing: CommitNotes moves modified
 * text into the task, and FinishEdit then reports the change with this pane as sender. Changes
 * reported by others arrive in Notify, which calls Refresh to reload the edit. The edit's modified
 * flag ties these together: it tells CommitNotes whether there is anything to store and Refresh
 * whether unsaved typing must be left alone.
 */
#include "lists/notes_template.h"

#include <cstring>
#include <string>

#include "core/change_codes.h"
#include "core/field_controls.h"
#include "core/focus_stack.h"
#include "core/undo_records.h"
#include "frame/clipboard_manager.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "grid/edit_sheet.h"
#include "lists/list_sheet.h"
#include "lists/list_strings.h"
#include "lists/task_template.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"

namespace ids = notes_template_ids;
namespace codes = change_codes;
namespace strings = template_strings;
namespace items = menu_items;

namespace {

Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

void EnableItem(win::HMENU bar, uint16_t item, bool enable)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enable ? win::MF_ENABLED : win::MF_GRAYED));
}

}  // namespace

NotesTemplate::NotesTemplate(::Window* host, ChangeNode* hostNode) : TemplatePane(host, ids::kDialog, hostNode)
{
    // FitEdit and Refresh use notes_ without testing it, so the field has to exist before either
    // is called.
    notes_ = std::make_unique<MultiLineField>(this, ids::kNotes, this);
    notes_->SetTextLimit(0);
    FitEdit();
    Refresh();
    EnableHelp(true);
    Edit* edit = notes_->GetControl();
    edit->SetFocus();
    FocusStack::PushRestorable(this, edit);
    FocusStack::MoveToTop(this, edit);
}

NotesTemplate::~NotesTemplate()
{
    // Focus is handed on before BeginClosing, because EditFocusChg and Notify return early once
    // the pane is closing; a focus loss handled at this point is not turned away by that test. The
    // field is freed last, since the steps before it may still ask ControlAt for its control.
    RemoveControls();
    HandFocusOut();
    BeginClosing();
    ReleaseTargets();
    notes_.reset();
}

Control* NotesTemplate::ControlAt(int16_t entry) const { return entry == 0 && notes_ ? notes_->GetControl() : nullptr; }

int16_t NotesTemplate::FocusCode() const { return codes::kSecondTemplatePaneActive; }

void NotesTemplate::FitEdit()
{
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    win::MoveWindow(notes_->GetControl()->Handle(), 0, 0, int16_t(client.right), int16_t(client.bottom), true);
}

void NotesTemplate::Refresh()
{
    Task* task = TaskTemplate::CurrentTask();
    Edit& edit = *notes_->GetControl();
    if (!task) {
        edit.Hide();
        shown_ = false;
        return;
    }
    // shown_ starts true, so Show is called only after an earlier Refresh has hidden the edit for
    // lack of a task.
    if (!shown_) {
        edit.Show();
        shown_ = true;
    }
    // What the user is typing is kept until it is committed.
    if (edit.hasFocus() && edit.isModified())
        return;
    edit.SetText(task->notes.Text());
    // Loaded text is not typing. With the flag left set, the next focus change would commit the
    // task's own notes back as an edit and add an undo step.
    edit.SetModified(false);
}

bool NotesTemplate::CommitNotes()
{
    if (!notes_->IsModified())
        return false;
    Task* task = TaskTemplate::CurrentTask();
    // Text typed with no current task has no owner. It is dropped and the flag cleared, so that it
    // cannot land in the notes of a task that becomes current later.
    if (!task) {
        notes_->SetText("");
        notes_->SetModified(false);
        return false;
    }
    notes_->SetModified(false);
    const std::string text = notes_->GetText();
    const int n = int(text.size());
    UndoManager* opened = OpenCommandGroup(strings::kEditNotes, codes::kNotesTemplateChanged);
    if (opened)
        RecordUndo<StringUndo>(&task->notes);
    // Notes that cannot grow to the typed length stay as they were.
    if (!task->notes.SetLength(n)) {
        CloseCommandGroup(opened, false);
        return false;
    }
    // The length set above leaves out the terminator, and the copy takes it along: "abc" gives a
    // length of 3 and copies 4 bytes.
    std::memcpy(task->notes.Buffer(), text.c_str(), size_t(n) + 1);
    CloseCommandGroup(opened, true);
    return true;
}

void NotesTemplate::ClearNotes()
{
    Task* task = TaskTemplate::CurrentTask();
    if (task) {
        // Read before Clear, because it decides three things afterwards: whether undo records the
        // old notes, whether the group is kept, and whether the change is reported. Clearing notes
        // that are already empty therefore leaves no undo step, though the edit is still emptied
        // of uncommitted typing.
        const bool changed = !task->notes.IsEmpty();
        UndoManager* opened = OpenCommandGroup(strings::kClearNotes, codes::kNotesTemplateChanged);
        if (opened && changed)
            RecordUndo<StringUndo>(&task->notes);
        task->notes.Clear();
        CloseCommandGroup(opened, changed);
        if (changed)
            (void)FinishEdit({.sender = this, .code = codes::kNotesTemplateChanged, .edited = ActiveProject()});
    }
    notes_->SetText("");
    notes_->SetModified(false);
}

// ---- Events ------------------------------------------------------------------------------------

long NotesTemplate::ReSize(const ReSizeEvt& event)
{
    const long result = TemplatePane::ReSize(event);
    if (notes_)
        FitEdit();
    return result;
}

long NotesTemplate::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

long NotesTemplate::EditFocusChg(const ControlEvt& event)
{
    (void)TemplatePane::EditFocusChg(event);
    if (IsClosing() || event.GetControlID() != ids::kNotes)
        return 0;
    // The commit runs on gaining as well as losing the focus, and before the targets are taken or
    // released. With an unmodified edit CommitNotes returns false, so merely clicking in and out
    // reports nothing.
    if (CommitNotes())
        (void)FinishEdit({.sender = this, .code = codes::kNotesTemplateChanged, .edited = ActiveProject()});
    if (event.isFocusGained()) {
        ControlGainedFocus(*notes_->GetControl());
        TakeFocusAndTargets(true);
    } else {
        ReleaseTargets();
    }
    return 0;
}

void NotesTemplate::Notify(const ChangeRecord& record)
{
    if (IsClosing() || record.sender == this)
        return;
    if (IsOneOf(record.code,
                {codes::kActiveProjectChanged, codes::kProjectAdded, codes::kProjectClosed, codes::kCurrentTaskChanged,
                 codes::kTaskRowsPasted, codes::kTaskDataChanged, codes::kTasksInserted, codes::kNotesTemplateChanged}))
        Refresh();
}

// ---- Commands ----------------------------------------------------------------------------------

bool NotesTemplate::RunMenuItem(uint16_t item)
{
    switch (item) {
    case items::Cut:
        return Command(buttons::Cut);
    case items::Copy:
        return Command(buttons::Copy);
    case items::Paste:
        return Command(buttons::Paste);
    case items::Clear:
        return Command(kClearCommandId);
    case items::SelectAll:
        notes_->ChangeSelection(0, -1);
        return true;
    default:
        return false;
    }
}

bool NotesTemplate::Command(uint16_t code)
{
    switch (code) {
    case buttons::Cut:
    case buttons::Copy:
    case buttons::Paste: {
        // The edit control does the clipboard work itself on these standard window messages. A cut
        // or paste changes the edit's text here, and the task's notes follow at the next focus
        // change.
        const win::UINT message = code == buttons::Cut    ? win::WM_CUT
                                  : code == buttons::Copy ? win::WM_COPY
                                                          : win::WM_PASTE;
        (void)win::SendMessage(notes_->GetControl()->Handle(), message, 0, 0);
        return true;
    }
    case kClearCommandId:
        if (!ActiveProject())
            return false;
        ClearNotes();
        return true;
    default:
        return false;
    }
}

void NotesTemplate::InitMenuItems(win::HMENU bar)
{
    if (!TaskTemplate::CurrentTask())
        return;
    int16_t start = 0;
    int16_t end = 0;
    notes_->GetSelection(&start, &end);
    // A selection from 4 to 4 is just the caret and leaves Cut and Copy grayed; 4 to 7 enables
    // them.
    EnableItem(bar, items::Cut, end > start);
    EnableItem(bar, items::Copy, end > start);
    EnableItem(bar, items::Paste, !ClipboardLacksText(Handle()));
    for (const uint16_t item : {items::Clear, items::SelectAll, items::NextTask, items::PreviousTask})
        EnableItem(bar, item, true);
}
