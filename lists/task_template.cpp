/*
 * Shows the current task of the active project in a pane of edits, list boxes and fixed texts, and
 * writes the user's changes back to that task. A table index, the entry, ties a control to its
 * field and to its slot in the control arrays. An edit is committed when it loses the focus, a
 * list choice as soon as it is made; either way an accepted change is broadcast through
 * FinishTaskEdit, and Notify answers broadcasts by showing the task again. The pane keeps no task
 * pointer but looks the task up at each use. The edit being typed in is remembered in focused_,
 * which the refresh, the Enter button and the clipboard commands share. Field edits keep one
 * order: ScheduleBeforeFieldEdit, the store, NoteFieldEdited on success, then the broadcast.
 */
#include "lists/task_template.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "calendar/calendar_library.h"
#include "calendar/dialogs/calendar_list_box.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/field_controls.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "frame/clipboard_manager.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "grid/task_sheet.h"
#include "lists/list_sheet.h"
#include "lists/list_strings.h"
#include "model/edit_commit.h"
#include "model/field_descriptor.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "model/undo_store.h"
#include "platform/classlib/res_string.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"

namespace ids = task_template_ids;
namespace codes = change_codes;
namespace strings = template_strings;
namespace items = menu_items;

using Kind = TemplateControlKind;

// The row's position is the entry number used throughout, and entry 0 receives the first focus.
// The Time Scale row has no field of its own: its selection comes from the task's durationUnit,
// and the TaskNumber given here only decides, through the read-only test in ShowEntry, whether the
// list is enabled.
const std::array<TaskTemplateEntry, kTaskTemplateEntries> kTaskTemplateTable = {{
    {Kind::Edit, TaskField::TaskNumber, 1841},
    {Kind::Edit, TaskField::Duration, 1831},
    {Kind::Edit, TaskField::PercentComplete, 1838},
    {Kind::Edit, TaskField::Delay, 1837},
    {Kind::List, TaskField::TaskNumber, 1843},  // Time Scale: the duration unit
    {Kind::Edit, TaskField::TaskName, 1828},
    {Kind::Edit, TaskField::DependencyDate, 1833},
    {Kind::Edit, TaskField::ActualStart, 1834},
    {Kind::Edit, TaskField::WbsCode, 1829},
    {Kind::Edit, TaskField::ObsCode, 1830},
    {Kind::List, TaskField::SchedType, 1842},
    {Kind::Edit, TaskField::RequiredDate, 1832},
    {Kind::Edit, TaskField::ActualFinish, 1835},
    {Kind::List, TaskField::Calendar, 1845},
    {Kind::Edit, TaskField::Overtime, 1846},
    {Kind::Edit, TaskField::Priority, 1836},
    {Kind::Edit, TaskField::BaseStart, 1847},
    {Kind::Edit, TaskField::BaseFinish, 1848},
}};

// Row i belongs to values_[i], both when the fixed texts are built and when they are filled, so
// the two must keep the same order and length. These values are display only and have no commit
// path.
const std::array<TaskTemplateValue, 6> kTaskTemplateValues = {{
    {ids::kElapsedDuration, TaskField::ElapsedDuration},
    {ids::kFreeFloat, TaskField::FreeFloat},
    {ids::kTotalFloat, TaskField::TotalFloat},
    {ids::kCompletionDate, TaskField::CompletedDate},
    {ids::kScheduledStart, TaskField::SchedStart},
    {ids::kScheduledFinish, TaskField::SchedFinish},
}};

namespace {

// The Sched Type list's items, in order.
constexpr int16_t kAsap = 0;
// These numbers are list positions as well as indexes into kSchedTypeNames, so the order of the
// names must match. kHamm is also the upper bound that SetSchedType accepts.
constexpr int16_t kAlap = 1;
constexpr int16_t kHamm = 2;

// Null when there is no project list or no project is active. Code that already holds a task from
// CurrentTask may dereference the result, because that task was reached through this same project.
Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

// MF_BYCOMMAND makes Windows look the item up by its command id, so the item's position in the
// menu bar does not matter.
void EnableItem(win::HMENU bar, uint16_t item, bool enable)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enable ? win::MF_ENABLED : win::MF_GRAYED));
}

// The terminator is written at index kFieldTextChars whatever FieldText did, so the buffer must be
// longer than that and the returned text never exceeds kFieldTextChars characters.
std::string FieldTextOf(Task& task, int16_t field)
{
    char text[kFieldTextBuffer] = {};
    task.FieldText(field, text, 0);
    text[kFieldTextChars] = '\0';
    return text;
}

void EnableControl(::Window& control, bool enable)
{
    if (enable)
        control.Enable();
    else
        control.Disable();
}

}  // namespace

// The lists are filled before Refresh because selecting a row needs the rows to be there. focused_
// is reset before the first control takes the focus, so that a focus event raised by SetFocus can
// set it afterwards.
TaskTemplate::TaskTemplate(::Window* host, ChangeNode* hostNode) : TemplatePane(host, ids::kDialog, hostNode)
{
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = std::make_unique<FixedText>(this, kTaskTemplateValues[i].controlId);
    enter_ = std::make_unique<PushButton>(this, ids::kEnter);
    Task* prototype = GetPrototypes().taskTemplate;
    for (int16_t entry = 0; entry < kTaskTemplateEntries; ++entry) {
        const TaskTemplateEntry& row = kTaskTemplateTable[size_t(entry)];
        if (row.kind == Kind::Edit) {
            auto field = std::make_unique<SingleLineField>(this, row.controlId, this, true, true, true);
            // The limit stays between 1 and kFieldTextChars: a field reporting width 0 still takes
            // one character, and a wider one is cut to what the commit buffer can hold. Without a
            // prototype no limit is set here.
            if (prototype)
                field->SetTextLimit(std::clamp<int16_t>(prototype->FieldTextWidth(row.field), 1, kFieldTextChars));
            // An entry fills its slot in just one of edits_ and lists_. The null in the other
            // array is how EditOf and ListOf tell the two kinds apart.
            edits_[size_t(entry)] = std::move(field);
            continue;
        }
        auto list = std::make_unique<TemplateListBox>(*this, row.controlId);
        if (row.controlId == ids::kTimeScale)
            for (const uint16_t name : strings::kTimeScaleNames)
                list->AddString(ResString(name).Text());
        else if (row.controlId == ids::kSchedType)
            for (const uint16_t name : strings::kSchedTypeNames)
                list->AddString(ResString(name).Text());
        lists_[size_t(entry)] = std::move(list);
    }
    FillCalendarList();
    PushControls(true);
    Refresh();
    focused_ = nullptr;
    EnableHelp(true);
    if (Control* first = ControlAt(0)) {
        first->SetFocus();
        FocusStack::MoveToTop(this, first);
    }
}

// The focus is handed out before BeginClosing because the event handlers return early once
// IsClosing is true; a focus loss arriving before that point can still commit its edit. The
// targets are released last, when no handler will take them again.
TaskTemplate::~TaskTemplate()
{
    RemoveControls();
    HandFocusOut();
    BeginClosing();
    ReleaseTargets();
    focused_ = nullptr;
}

Task* TaskTemplate::CurrentTask()
{
    Project* project = ActiveProject();
    return project ? project->activeTask : nullptr;
}

// An entry out of range also answers Edit, so a caller that needs a real entry must test the range
// itself, as ListBoxSel does.
TemplateControlKind TaskTemplate::ControlKind(int16_t entry) const
{
    return entry >= 0 && entry < kTaskTemplateEntries ? kTaskTemplateTable[size_t(entry)].kind : Kind::Edit;
}

// Tries the edit slot first and falls back to the list slot; null for an entry out of range.
Control* TaskTemplate::ControlAt(int16_t entry) const
{
    if (entry < 0 || entry >= kTaskTemplateEntries)
        return nullptr;
    if (FieldControl* edit = EditOf(entry))
        return edit->GetControl();
    return ListOf(entry);
}

FieldControl* TaskTemplate::EditOf(int16_t entry) const
{
    return entry >= 0 && entry < kTaskTemplateEntries ? edits_[size_t(entry)].get() : nullptr;
}

TemplateListBox* TaskTemplate::ListOf(int16_t entry) const
{
    return entry >= 0 && entry < kTaskTemplateEntries ? lists_[size_t(entry)].get() : nullptr;
}

int16_t TaskTemplate::FocusCode() const { return codes::kTemplatePaneActive; }

// Reads back the text the pane shows rather than asking the task, so it is as recent as the last
// Refresh. An id that is not one of the fixed texts gives an empty string.
std::string TaskTemplate::ValueText(uint16_t controlId) const
{
    for (size_t i = 0; i < values_.size(); ++i)
        if (kTaskTemplateValues[i].controlId == controlId)
            return values_[i]->GetText();
    return std::string();
}

// Row 0 stands for a task without a calendar, and ShowListEntry relies on it by placing library
// calendars from row 1 on. Without a library a blank row is added so that row 0 still exists.
// Refilling drops the selection, so a Refresh has to follow.
void TaskTemplate::FillCalendarList()
{
    TemplateListBox* list = ListOf(EntryOfControl(ids::kCalendar));
    if (!list)
        return;
    list->Clear();
    if (const CalendarLibrary* library = RegisteredCalendarLibrary())
        FillCalendarListBox(*list, *library);
    else
        list->AddString(" ");
}

// ---- Showing the task -------------------------------------------------------------------------

void TaskTemplate::Refresh()
{
    // With no current task the controls are emptied and disabled, and text still being typed is
    // dropped with its modified flag. With a task, each entry goes through ShowEntry, which spares
    // such text.
    Task* task = CurrentTask();
    for (int16_t entry = 0; entry < kTaskTemplateEntries; ++entry) {
        if (task) {
            ShowEntry(*task, entry);
            continue;
        }
        if (TemplateListBox* list = ListOf(entry)) {
            list->ChangeSelection(-1);
            list->Disable();
        } else if (FieldControl* edit = EditOf(entry)) {
            edit->SetText("");
            edit->SetModified(false);
            edit->GetControl()->Disable();
        }
    }
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i]->SetText(task ? FieldTextOf(*task, kTaskTemplateValues[i].field).c_str() : "");
}

void TaskTemplate::ShowEntry(Task& task, int16_t entry)
{
    const int16_t field = kTaskTemplateTable[size_t(entry)].field;
    if (TemplateListBox* list = ListOf(entry)) {
        ShowListEntry(task, entry);
        // The list is enabled or disabled on every showing, since whether a field is read-only can
        // differ from task to task.
        EnableControl(*list, !task.IsFieldReadOnly(field));
        return;
    }
    FieldControl* edit = EditOf(entry);
    if (!edit)
        return;
    // What the user is typing into the focused edit is kept until it is committed.
    if (edit == focused_ && edit->IsModified())
        return;
    edit->SetText(FieldTextOf(task, field).c_str());
    // The flag is cleared after the text is set, so that CommitEdit does not take the displayed
    // value for something the user typed.
    edit->SetModified(false);
    EnableControl(*edit->GetControl(), !task.IsFieldReadOnly(field));
}

void TaskTemplate::ShowListEntry(Task& task, int16_t entry)
{
    TemplateListBox& list = *ListOf(entry);
    switch (kTaskTemplateTable[size_t(entry)].controlId) {
    case ids::kTimeScale:
        // Units 0 to 4 select the row of the same number; a value outside that range, such as 5,
        // becomes -1 and leaves no row selected.
        list.ChangeSelection(task.durationUnit >= 0 && task.durationUnit < 5 ? task.durationUnit : int16_t(-1));
        break;
    case ids::kSchedType:
        // ALAP is tested first, so a task carrying both options is shown as ALAP; one carrying
        // neither is shown as ASAP.
        list.ChangeSelection(task.Is(TaskOption::Alap) ? kAlap : task.Is(TaskOption::Hammock) ? kHamm : kAsap);
        break;
    case ids::kCalendar: {
        const CalendarLibrary* library = RegisteredCalendarLibrary();
        const int32_t position = library && task.calendar ? library->IndexOf(task.calendar) : -1;
        // The shift by one skips row 0. The library's first calendar, position 0, selects row 1,
        // while a task without a calendar, or one the library does not find (-1), selects row 0.
        list.ChangeSelection(int16_t(position + 1));
        break;
    }
    default:
        break;
    }
}

// ---- Committing edits -------------------------------------------------------------------------

std::optional<::Result> TaskTemplate::CommitEdit(int16_t entry)
{
    // No result means that nothing was stored or tried: the entry is not an edit, its text is
    // unmodified, or there is no task to take it. A result, accepted or refused, tells LostFocus
    // to show the field again.
    FieldControl* edit = EditOf(entry);
    if (!edit || !edit->IsModified())
        return std::nullopt;
    Task* task = CurrentTask();
    Project* project = ActiveProject();
    if (!task || !project) {
        // Text typed without a task has nowhere to go, so it is discarded with a beep, and the
        // cleared flag keeps the next focus loss from beeping again.
        Beep(500, 75);
        edit->SetText("");
        edit->SetModified(false);
        return std::nullopt;
    }
    // Cleared before the store for two reasons: a focus loss raised during the commit finds
    // nothing left to commit, and ShowEntry, which skips a focused edit that is modified, can
    // write the stored value back afterwards.
    edit->SetModified(false);
    char text[kFieldTextBuffer] = {};
    (void)edit->GetText(text, kFieldTextBuffer);
    const int16_t field = kTaskTemplateTable[size_t(entry)].field;
    const FieldDescriptor& descriptor = task->DescriptorAt(field);
    ScheduleBeforeFieldEdit(*project, descriptor);
    const ::Result result = task->SetFieldText(field, text, FieldTextMode::Edit);
    if (result.ok())
        NoteFieldEdited(*task, descriptor);
    return result;
}

void TaskTemplate::LostFocus(int16_t entry)
{
    const std::optional<::Result> committed = CommitEdit(entry);
    if (committed) {
        Task* task = CurrentTask();
        // The accepted value in its normal form, or the stored one again after a refusal.
        if (task)
            ShowEntry(*task, entry);
        // Only an accepted edit is broadcast, and it names the changed field by its id; the list
        // changes and the insertion pass -1 instead. After a refusal the field is merely shown
        // again.
        if (committed->ok() && task)
            FinishTaskEdit(*ActiveProject(), codes::kTaskDataChanged,
                           int16_t(task->FieldId(kTaskTemplateTable[size_t(entry)].field)));
    }
    // Compared first because the focus may already have reached another edit during the commit,
    // and that edit's claim must stay.
    if (focused_ == EditOf(entry))
        focused_ = nullptr;
}

// The one place where the pane announces its changes, with itself as sender and the project as the
// edited one. Call it after the store and after the command group is closed.
void TaskTemplate::FinishTaskEdit(Project& project, int16_t code, int16_t argument)
{
    (void)FinishEdit({.sender = this, .code = code, .argument = argument, .edited = &project});
}

// ---- Events ------------------------------------------------------------------------------------

long TaskTemplate::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

long TaskTemplate::EditFocusChg(const ControlEvt& event)
{
    (void)TemplatePane::EditFocusChg(event);
    if (IsClosing())
        return 0;
    // Controls outside the table, such as the Enter button, have no entry and are ignored here.
    const int16_t entry = EntryOfControl(event.GetControlID());
    if (entry < 0)
        return 0;
    if (event.isFocusGained()) {
        if (Control* control = ControlAt(entry))
            ControlGainedFocus(*control);
        TakeFocusAndTargets(true);
        // Only edits are remembered. When a list gains the focus, focused_ is left as the
        // preceding focus loss set it.
        if (FieldControl* edit = EditOf(entry))
            focused_ = edit;
        return 0;
    }
    if (EditOf(entry))
        LostFocus(entry);
    // The routing stays while the focus moves between the pane's own controls.
    const win::HWND focus = win::GetFocus();
    // IsClosing is asked again because the commit above can broadcast a change before control
    // returns here. A null focus window counts as the focus having left the pane.
    if (!IsClosing() && !(focus && (focus == Handle() || win::IsChild(Handle(), focus))))
        ReleaseTargets();
    return 0;
}

long TaskTemplate::ListBoxSel(const ControlEvt& event)
{
    (void)TemplatePane::ListBoxSel(event);
    const int16_t entry = EntryOfControl(event.GetControlID());
    if (entry < 0 || ControlKind(entry) != Kind::List)
        return 0;
    // The pane takes the focus and the command targets before the choice is applied, so they are
    // in place when the change is broadcast.
    TakeFocusAndTargets(true);
    ListChosen(entry);
    return 0;
}

void TaskTemplate::ListChosen(int16_t entry)
{
    Task* task = CurrentTask();
    TemplateListBox* list = ListOf(entry);
    if (!task || !list)
        return;
    // The selection may be -1 when no row is chosen; each of the three setters turns a negative
    // index away.
    const int16_t index = list->GetSelection();
    switch (kTaskTemplateTable[size_t(entry)].controlId) {
    case ids::kSchedType:
        SetSchedType(*task, index);
        break;
    case ids::kTimeScale:
        SetTimeScale(*task, index);
        break;
    case ids::kCalendar:
        SetCalendar(*task, index);
        break;
    default:
        break;
    }
}

void TaskTemplate::SetSchedType(Task& task, int16_t index)
{
    if (index < 0 || index > kHamm)
        return;
    Project& project = *ActiveProject();
    const std::string text = ResString(strings::kSchedTypeNames[index]).Text();
    const FieldDescriptor& descriptor = task.DescriptorAt(TaskField::SchedType);
    // The group opens before the scheduling step and is closed with the outcome, so the mode
    // change is one command for undo. For index 1 the text stored is that of kSchedTypeNames[1],
    // the ALAP entry.
    UndoManager* opened = OpenCommandGroup(strings::kSetTaskMode, codes::kTaskDataChanged);
    ScheduleBeforeFieldEdit(project, descriptor);
    // A refusal (a subproject or an external task cannot change to or from HAMM) is shown by
    // the task and leaves the mode as it was.
    const ::Result result = task.SetFieldText(TaskField::SchedType, text.c_str(), FieldTextMode::Put);
    CloseCommandGroup(opened, result.ok());
    if (result.failed()) {
        // The list already shows the user's choice, so after a refusal it must be set back to the
        // mode the task still has.
        ShowListEntry(task, EntryOfControl(ids::kSchedType));
        return;
    }
    NoteFieldEdited(task, descriptor);
    FinishTaskEdit(project, codes::kTaskDataChanged, -1);
}

void TaskTemplate::SetTimeScale(Task& task, int16_t index)
{
    if (index < 0 || index >= int16_t(std::size(strings::kTimeScaleNames)))
        return;
    UndoManager* opened = OpenCommandGroup(strings::kSetTimeScale, codes::kTaskDataChanged);
    // The unit is not a task field, so it is written directly through the undo store instead of
    // SetFieldText. If the store reports no change, the group is closed as unsuccessful and
    // nothing is broadcast.
    const bool changed = StoreWithUndo(task.durationUnit, index);
    CloseCommandGroup(opened, changed);
    if (changed)
        FinishTaskEdit(*ActiveProject(), codes::kTaskDataChanged, -1);
}

void TaskTemplate::SetCalendar(Task& task, int16_t index)
{
    TemplateListBox* list = ListOf(EntryOfControl(ids::kCalendar));
    if (!list || index < 0)
        return;
    Project& project = *ActiveProject();
    // The calendar is passed on by the text of the chosen row, not by its index, so the rows must
    // hold names the Calendar field accepts.
    const std::string name = list->GetString(index);
    const FieldDescriptor& descriptor = task.DescriptorAt(TaskField::Calendar);
    ScheduleBeforeFieldEdit(project, descriptor);
    if (task.SetFieldText(TaskField::Calendar, name.c_str(), FieldTextMode::Edit).failed()) {
        ShowListEntry(task, EntryOfControl(ids::kCalendar));
        return;
    }
    NoteFieldEdited(task, descriptor);
    FinishTaskEdit(project, codes::kTaskDataChanged, -1);
}

long TaskTemplate::ButtonClick(const ControlEvt& event)
{
    (void)TemplatePane::ButtonClick(event);
    if (event.GetControlID() != ids::kEnter || IsClosing())
        return 0;
    // Enter: the edit being typed in loses the focus to the hidden button and commits, then
    // the focus goes back to it from the top of the focus stack.
    FieldControl* typed = focused_;
    int16_t start = 0;
    int16_t end = 0;
    if (typed)
        typed->GetSelection(&start, &end);
    // Moving the focus is what commits: it raises the focus loss that EditFocusChg passes to
    // LostFocus. Restoring it raises a focus gain, which sets focused_ again. If the focus ends up
    // elsewhere, the caret is left alone.
    enter_->SetFocus();
    FocusStack::RestoreFocus();
    // The commit wrote the field's text again; the caret goes back where the typing left it.
    if (typed && focused_ == typed)
        typed->ChangeSelection(start, end);
    return 0;
}

// ---- Commands ----------------------------------------------------------------------------------

bool TaskTemplate::RunMenuItem(uint16_t item)
{
    // Translates menu ids into button codes so that menu and buttons share Command. Other items
    // answer false, including Next Task and Previous Task, which InitMenuItems enables.
    switch (item) {
    case items::Cut:
        return Command(buttons::Cut);
    case items::Copy:
        return Command(buttons::Copy);
    case items::Paste:
        return Command(buttons::Paste);
    case items::InsertBefore:
        return Command(buttons::InsertBefore);
    case items::InsertAfter:
        return Command(buttons::InsertAfter);
    default:
        return false;
    }
}

bool TaskTemplate::Command(uint16_t code)
{
    switch (code) {
    case buttons::Cut:
    case buttons::Copy:
    case buttons::Paste:
        // The edit control does the clipboard work itself on these window messages. The command
        // counts as handled even when no edit is being typed in.
        if (FieldControl* edit = focused_) {
            const win::UINT message = code == buttons::Cut    ? win::WM_CUT
                                      : code == buttons::Copy ? win::WM_COPY
                                                              : win::WM_PASTE;
            (void)win::SendMessage(edit->GetControl()->Handle(), message, 0, 0);
        }
        return true;
    case buttons::InsertBefore:
    case buttons::InsertAfter:
        if (!ActiveProject())
            return false;
        InsertTask(code == buttons::InsertAfter);
        return true;
    default:
        return false;
    }
}

void TaskTemplate::InsertTask(bool after)
{
    Project& project = *ActiveProject();
    // At exactly kMaxTasksPerProject tasks a further one is refused. This check comes before the
    // command group is opened, so a refusal leaves no group behind.
    if (project.taskCount >= kMaxTasksPerProject) {
        ShowErrorArg(strings::kTaskLimit, std::to_string(kMaxTasksPerProject).c_str());
        return;
    }
    Task* task = new Task(&project);
    if (!task) {
        ShowError(strings::kNoMemoryForTask);
        return;
    }
    UndoManager* opened =
        OpenCommandGroup(after ? strings::kInsertTaskAfter : strings::kInsertTaskBefore, codes::kTasksInserted);
    task->taskNumber = project.NewTaskNumber();
    // May be null, since Command asks only for an active project; the insertion then gets a null
    // neighbour.
    Task* current = project.activeTask;
    if (after)
        (void)project.InsertTaskAfter(current, task);
    else
        (void)project.InsertTaskBefore(current, task);
    // The old current task must be recorded before the next line replaces it, so that undo can
    // make it current again.
    RecordCellUndo(project.activeTask);
    project.activeTask = task;
    CloseCommandGroup(opened, true);
    FinishTaskEdit(project, codes::kTaskRowsPasted, -1);
}

void TaskTemplate::InitMenuItems(win::HMENU bar)
{
    Project* project = ActiveProject();
    // Without a project the items keep the state they came with. Inserting needs only a project,
    // while the remaining items also need a current task.
    if (!project)
        return;
    EnableItem(bar, items::InsertBefore, true);
    EnableItem(bar, items::InsertAfter, true);
    if (!project->activeTask)
        return;
    if (FieldControl* edit = focused_) {
        int16_t start = 0;
        int16_t end = 0;
        edit->GetSelection(&start, &end);
        // Cut and Copy need a real selection: start 3 and end 7 enables them, while a bare caret
        // at 3 and 3 grays them.
        EnableItem(bar, items::Cut, end > start);
        EnableItem(bar, items::Copy, end > start);
        EnableItem(bar, items::Paste, !ClipboardLacksText(Handle()));
    }
    EnableItem(bar, items::NextTask, true);
    EnableItem(bar, items::PreviousTask, true);
}

// ---- Changes -----------------------------------------------------------------------------------

void TaskTemplate::Notify(const ChangeRecord& record)
{
    // A broadcast can still arrive while the pane is being torn down, and its controls must not be
    // touched then.
    if (IsClosing())
        return;
    const int16_t code = record.code;
    // The calendar rows are rebuilt before the Refresh below, which selects the task's calendar
    // again; both codes must therefore stay in that list too.
    if (code == codes::kCalendarsChanged || code == codes::kCalendarListChanged)
        FillCalendarList();
    // Every edit ended in its commit (the pane's own ones too), so the schedule is current.
    if (IsOneOf(code, {codes::kAllDataChanged,           codes::kActiveProjectChanged,   codes::kProjectAdded,
                       codes::kProjectListChanged,       codes::kProjectClosed,          codes::kCurrentTaskChanged,
                       codes::kTaskRowsPasted,           codes::kTaskDataChanged,        codes::kTasksInserted,
                       codes::kTaskNumbersChanged,       codes::kResourceDataChanged,    codes::kResourcesDeleted,
                       codes::kCalendarsChanged,         codes::kLinksChanged,           codes::kAssignmentsChanged,
                       codes::kGlobalPreferencesChanged, codes::kViewsRefresh,           codes::kDeriveOutlineCodes[0],
                       codes::kDeriveOutlineCodes[1],    codes::kDeriveCodeCodes[0],     codes::kDeriveCodeCodes[1],
                       codes::kBaselineChanged,          codes::kProjectScheduleChanged, codes::kPertSettingsChanged,
                       codes::kPreferenceFileLoaded,     codes::kCalendarListChanged}))
        Refresh();
}
