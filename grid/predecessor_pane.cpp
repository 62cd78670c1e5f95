/*
 * Shows the predecessor links of the active task as an editable sheet, one link per row plus an
 * entry row at the end. The links are not held here: the hooks look up the active project, its
 * task and the column set afresh, so a change of task needs only a repaint. CommitCell takes
 * finished cell text and sends it to an existing link or, on the entry row, to a new one. Command
 * groups clipboard work and deletion for undo. Edits end in a commit broadcast with the pane as
 * sender, which Notify does not repaint for, so the editing code repaints itself.
 */
#include "grid/predecessor_pane.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "core/window_wrappers.h"
#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/services/menu_routing.h"
#include "frame/view_types.h"
#include "grid/column_set.h"
#include "grid/column_widths.h"
#include "grid/default_column_sets.h"
#include "model/data_record.h"
#include "model/field_list.h"
#include "platform/classlib/list_box.h"
#include "model/edit_commit.h"
#include "model/field_descriptor.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/user/menus.h"
#include "model/dialogs/list_box_field_choices.h"

namespace strings = predecessor_pane_strings;

namespace {

Link* LinkPrototype() { return GetPrototypes().linkTemplate; }

Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

// The fields that name a task: the only ones the entry row takes.
bool NamesTask(int16_t field)
{
    return field == LinkField::Predecessor || field == LinkField::PredecessorName ||
           field == LinkField::PredecessorAndRelation;
}

// Null and empty text count as blank, as does text of spaces and tabs only.
bool IsBlankText(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t')
            return false;
    return true;
}

// A candidate that would close a circle: a link from it to the task is refused.
bool ClosesLoop(const Project& project, const Task& candidate, const Task& task)
{
    // The task itself is tested by address first, since a link from a task to itself is the
    // shortest circle.
    return &candidate == &task || project.WouldLoop(&candidate, &task) == LinkResult::Refused;
}

}  // namespace

PredecessorPane::PredecessorPane(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar)
    : EditSheet(parent, ownerNode, editBar, true, true)
{
    SetSheetKind(sheet_kinds::PredecessorsPane);
    // Called from this body and not from a base constructor, because virtual hooks reach the
    // overrides of this class only once the base part is complete.
    Initialize();
    // On the focus stack like the task sheet beside it, so that the focus comes back to the
    // pane after a menu command or a dialog; the pane's destructor takes the entry off again.
    if (!IsOffScreen())
        FocusStack::Push(this);
}

PredecessorPane::~PredecessorPane()
{
    // Runs while the object is still a PredecessorPane; once the base destructor starts, virtual
    // calls no longer reach the overrides here, and the members are gone.
    Shutdown();
}

Task* PredecessorPane::ActiveTask()
{
    Project* project = ActiveProject();
    return project ? project->activeTask : nullptr;
}

ColumnSet* PredecessorPane::Columns() const { return GetPredecessorPaneColumns(); }

const ColumnEntry* PredecessorPane::EntryOfColumn(int32_t column) const
{
    const ColumnSet* set = Columns();
    // The range check precedes the cast to int16_t, which could otherwise wrap a large index to a
    // valid one. Callers turn the null into a default of their own, such as width 0 or field -1.
    if (!set || column < 0 || column >= set->CurrentCount())
        return nullptr;
    return &set->Entry(int16_t(column));
}

int32_t PredecessorPane::LinkCount() const
{
    const Task* task = ActiveTask();
    return task ? task->predecessors.Count() : 0;
}

// The entry row has no link, so a null result is how CommitCell and IsCellReadOnly tell it from a
// link row.
Link* PredecessorPane::LinkOfRow(int32_t row) const
{
    const Task* task = ActiveTask();
    return task && row >= 0 ? LinkAt(*task, row) : nullptr;
}

int16_t PredecessorPane::ColumnFieldId(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->fieldId : int16_t(-1);
}

// ---- Grid hooks ------------------------------------------------------------------------------

int32_t PredecessorPane::RowCount() { return ActiveTask() ? LinkCount() + 1 : 0; }

int32_t PredecessorPane::ColumnCount()
{
    const ColumnSet* set = Columns();
    return set ? set->CurrentCount() : 0;
}

std::string PredecessorPane::CellText(int32_t row, int32_t column)
{
    Link* link = LinkOfRow(row);
    const ColumnEntry* entry = EntryOfColumn(column);
    // The entry row ends here with empty text, and a field is read only when it belongs to the
    // link record.
    if (!link || !entry || !IsFieldOfKind(*link, entry->fieldId))
        return {};
    // Zero-filled, so the returned string is empty when the field writes nothing.
    char text[kFieldTextBuffer] = {};
    link->FieldText(entry->fieldId, text, 0);
    return text;
}

FontEntry* PredecessorPane::ColumnTitle(int32_t column, std::string& text)
{
    text.clear();
    const ColumnEntry* entry = EntryOfColumn(column);
    if (!entry)
        return nullptr;
    // A title set in the column entry wins; only an empty one falls back to the field's name,
    // taken from the prototype so that it is there without a link.
    text = entry->Title();
    if (text.empty())
        if (Link* prototype = LinkPrototype(); prototype && IsFieldOfKind(*prototype, entry->fieldId)) {
            char name[kFieldNameBuffer] = {};
            prototype->GetFieldName(entry->fieldId, name);
            text = name;
        }
    return nullptr;
}

// One and a half letter heights, at least 1: a letter 13 high gives 13 * 3 / 2 = 19. Rows use the
// same height as the title row.
int16_t PredecessorPane::TitleRowHeight() { return int16_t(std::max<int32_t>(TextSize("M").Height() * 3 / 2, 1)); }
int16_t PredecessorPane::RowHeight(int32_t) { return TitleRowHeight(); }

int16_t PredecessorPane::ColumnWidth(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    // Widths are kept in hundredths and converted by the horizontal resolution at each call, so
    // the stored value does not depend on the screen.
    return entry ? HundredthsToPixels(entry->width, int16_t(GetPixelsPerInch().X())) : int16_t(0);
}

bool PredecessorPane::SetColumnWidth(int32_t column, int16_t pixels)
{
    ColumnSet* set = Columns();
    if (!set || column < 0 || column >= set->CurrentCount())
        return false;
    set->Entry(int16_t(column)).width = PixelsToHundredths(pixels, int16_t(GetPixelsPerInch().X()));
    // The width was written into the default column set itself, not into a copy held by the pane,
    // so the preferences count as unsaved from here on.
    GetGeneralSettings().preferencesSaved = 0;
    return true;
}

bool PredecessorPane::IsColumnFixed(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry && entry->fixed;
}

int16_t PredecessorPane::ColumnAlignment(int32_t, int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->alignment : int16_t(0);
}

bool PredecessorPane::ShowHorizontalGrid()
{
    const ColumnSet* set = Columns();
    // Without a column set the lines are shown.
    return !set || set->horizontalGrid;
}

bool PredecessorPane::ShowVerticalGrid()
{
    const ColumnSet* set = Columns();
    return !set || set->verticalGrid;
}

bool PredecessorPane::IsCellReadOnly(int32_t row, int32_t column)
{
    if (!ActiveTask())
        return true;
    const int16_t field = ColumnFieldId(column);
    if (field < 0)
        return true;
    // An existing link decides for each field itself. On the entry row only the fields that name a
    // task open, as there is no link yet to hold other values.
    if (Link* link = LinkOfRow(row))
        return link->IsFieldReadOnly(field);
    return !NamesTask(field);
}

int16_t PredecessorPane::TextLimit(int32_t, int32_t column)
{
    Link* prototype = LinkPrototype();
    const int16_t field = ColumnFieldId(column);
    // The limit comes from the prototype, so it is the same on the entry row as on a link row; 255
    // stands in when there is no prototype or no field.
    return prototype && field >= 0 ? prototype->FieldTextWidth(field) : int16_t(255);
}

bool PredecessorPane::HasDropList(int32_t row, int32_t column)
{
    Link* link = LinkOfRow(row);
    Link* prototype = LinkPrototype();
    const int16_t field = ColumnFieldId(column);
    // The kind check stands before DescriptorAt, so that a descriptor is asked for only when the
    // record has the field.
    return link && prototype && field >= 0 && IsFieldOfKind(*prototype, field) &&
           prototype->DescriptorAt(field).choiceHandler != nullptr;
}

void PredecessorPane::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    if (!HasDropList(row, column))
        return;
    ListBoxFieldChoices choices(list);
    // HasDropList has already shown that the prototype exists and the field is valid, so both are
    // used here without another test.
    FillChoiceList(*LinkPrototype(), ColumnFieldId(column), choices);
}

void PredecessorPane::CellDoubleClick(int32_t row, int32_t)
{
    if (row == -1)
        (void)RunPreferencesDialog(this, this, view_types::PredecessorsTemplate, 1);
}

long PredecessorPane::HelpRequest(const Event&)
{
    ShowDialogHelp(kPredecessorPaneHelp);
    return 0;
}

long PredecessorPane::FocusChange(const FocusChangeEvt& event)
{
    // Sent with the pane as sender, so that Notify can tell its own focus message from that of
    // another pane and keep its selection.
    if (event.gainedFocus())
        BroadcastChange(this, kPredecessorPaneFocus, -1);
    commandTarget_.FocusChanged(event.gainedFocus());
    return EditSheet::FocusChange(event);
}

void PredecessorPane::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    // The base layer sees every record first, including those the pane itself sent and those the
    // tests below pass over.
    EditSheet::Notify(record);
    using namespace change_codes;
    const int16_t code = record.code;
    // The ranges compare the numeric values of the codes, so a new code numbered between two ends
    // would cause a repaint as well.
    const bool repaintCode = (code >= kAllDataChanged && code <= kProjectAdded) || code == kProjectClosed ||
                             (code >= kCurrentTaskChanged && code <= kTaskNumbersChanged) ||
                             code == kCalendarsChanged || code == kLinksChanged || code == kPredecessorColumnsApplied ||
                             (code >= kGlobalPreferencesChanged && code <= kPrinterSetup) ||
                             code == kDeriveCodeCodes[0] || code == kDeriveCodeCodes[1] ||
                             code == kPrinterPageLayoutChanged || code == kSheetFontsChanged ||
                             code == kPreferenceFileLoaded;
    if (repaintCode) {
        // The pane's own edits are committed (schedule included) and repainted where they end.
        if (record.sender != this) {
            // The cells may now show other links than those that were copied, so the marquee goes
            // before the repaint.
            ClearCopyMarquee();
            Repaint();
        }
        // Returns for the pane's own records too; they need nothing more here.
        return;
    }
    // Another pane took the focus: this one drops its selection.
    if (code >= kFirstPaneActive && code <= kLastPaneActive && record.sender != this) {
        (void)SelectRange(0, -1, -1, -1, -1, false);
        return;
    }
    if (code == kGridLayoutChanged)
        ClearCopyMarquee();
}

void PredecessorPane::Repaint() { (void)RefreshCells(-1, -1, -1, -1, false); }

void PredecessorPane::CommitLinks(Project* edited)
{
    (void)FinishEdit({.sender = this, .code = change_codes::kLinksChanged, .edited = edited});
}

// Commits first, so that the repaint shows the rescheduled values. The repaint is needed because
// Notify skips records the pane sent itself.
void PredecessorPane::LinksChanged()
{
    CommitLinks(ActiveProject());
    Repaint();
}

// ---- Editable layer --------------------------------------------------------------------------

void PredecessorPane::EditMenuInit(win::HMENU bar)
{
    // The base goes first, so that the states set below are the ones that remain.
    EditSheet::EditMenuInit(bar);
    const bool task = ActiveTask() != nullptr;
    for (uint16_t item : {menu_items::NextTask, menu_items::PreviousTask})
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (task ? win::MF_ENABLED : win::MF_GRAYED));
    for (uint16_t item : {menu_items::InsertBefore, menu_items::InsertAfter, menu_items::Clear})
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | win::MF_GRAYED);
}

// Must agree with the extra row that RowCount adds for the entry row.
int32_t PredecessorPane::TrailingRows() { return ActiveTask() ? 1 : 0; }

bool PredecessorPane::CanCopy()
{
    const SelectionBlock& block = Selection();
    // Exactly one block of cells can be copied; several ranges or whole rows are refused, and
    // cutting follows the same rule.
    return block.rangeCount == 1 && !block.ranges[0].wholeRows;
}

bool PredecessorPane::CanCut() { return CanCopy(); }

void PredecessorPane::BeginPaste(bool) { BeginPasteErrors(); }

void PredecessorPane::EndPaste(bool)
{
    EndPasteErrors();
    // Pasted cells only mark the project unsaved in CommitCell. The commit and the repaint happen
    // once here, however many cells came in.
    LinksChanged();
}

bool PredecessorPane::Command(int16_t commandId)
{
    // Runs the action inside an undo group. The inner block closes the group before LinksChanged,
    // so the commit and the repaint come after it.
    auto grouped = [this](uint16_t nameId, auto&& act) {
        {
            UndoGroupScope group(nameId, kPredecessorsChanged);
            act();
        }
        LinksChanged();
        return true;
    };
    switch (commandId) {
    case buttons::Cut:
        if (!CanCut()) {
            // A refused command beeps and still returns true, so that it counts as handled; the
            // other refused cases below do the same.
            Beep(500, 75);
            return true;
        }
        return grouped(strings::kCutData, [this] {
            Cut();
            SetLastCopyCommand(kLastCopyWasCut);
        });
    case buttons::Copy:
        if (!CanCopy()) {
            Beep(500, 75);
            return true;
        }
        return grouped(strings::kCopyData, [this] {
            Copy();
            SetLastCopyCommand(kLastCopyWasCopy);
        });
    case buttons::Paste:
        if (!CanPaste()) {
            Beep(500, 75);
            return true;
        }
        return grouped(strings::kPasteData, [this] { Paste(); });
    case buttons::Delete:
        if (!CanDelete()) {
            Beep(500, 75);
            return true;
        }
        return grouped(strings::kDelete, [this] { Delete(); });
    case int16_t(kClearCommandId):
        return grouped(strings::kClearData, [this] { Clear(nullptr); });
    default:
        return EditSheet::Command(commandId);
    }
}

// ---- Commits ---------------------------------------------------------------------------------

Task* PredecessorPane::CandidateFromText(int16_t field, const char* text)
{
    Project* project = ActiveProject();
    if (!project)
        return nullptr;
    std::string typed = text ? text : "";
    const auto first = typed.find_first_not_of(" \t");
    // Cuts blanks at both ends: for "  12 " first is 2 and the last non-blank is 3, so 3 - 2 + 1 =
    // 2 characters remain, "12". Text of blanks only becomes empty.
    typed = first == std::string::npos ? std::string() : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    Task* found = nullptr;
    if (field == LinkField::PredecessorName) {
        // Names compare without regard to case, and the first match in sheet order wins when
        // several tasks share a name.
        for (Task* t = project->firstSheet; t && !found; t = t->nextInSheet)
            if (strcasecmp(t->taskName.Text(), typed.c_str()) == 0)
                found = t;
    } else if (!typed.empty() && typed.size() <= 5 && typed.find_first_not_of("0123456789") == std::string::npos) {
        // Only one to five digits pass, so stoi cannot fail or overflow: the largest value is
        // 99999. A sign or a letter makes the text name no task.
        const int32_t number = std::stoi(typed);
        // Five digits can still exceed the 16-bit task number: 40000 passes the test above but
        // would turn negative in the cast.
        if (number <= INT16_MAX)
            found = project->FindTaskByNumber(int16_t(number));
    }
    // The user is told here, so callers just return false on null and show no second message.
    if (!found)
        if (Task* prototype = GetPrototypes().taskTemplate)
            ShowErrorArg(prototype->NotFoundMessageId(), typed.c_str());
    return found;
}

bool PredecessorPane::NewPredecessorFromText(int16_t field, const char* text, bool pasting)
{
    Project* project = ActiveProject();
    Task* task = ActiveTask();
    if (!project || !task)
        return false;
    // Nothing typed means nothing to link; it is refused without a message.
    if (IsBlankText(text))
        return false;
    Task* candidate = CandidateFromText(field, text);
    if (!candidate)
        return false;
    // Caught before an undo group is opened, and reported like a longer circle.
    if (candidate == task) {
        ShowErrorArg(strings::kCircularLink, text);
        return false;
    }
    // During a paste no group is opened, because Command already holds one around all the pasted
    // cells; a typed link gets its own.
    UndoManager* opened = pasting ? nullptr : OpenCommandGroup(strings::kEditNew, kPredecessorsChanged);
    const int16_t result = project->AddLinkToActiveTask(candidate, FinishToStart);
    if (result == LinkResult::Linked) {
        CloseCommandGroup(opened, true);
        return true;
    }
    // Nothing was linked, so the group is closed with false before the message appears.
    CloseCommandGroup(opened, false);
    if (result == LinkResult::AlreadyLinked)
        ShowError(strings::kAlreadyPredecessor);
    else if (result == LinkResult::Refused)
        ShowErrorArg(strings::kCircularLink, text);
    return false;
}

bool PredecessorPane::EditPredecessorLink(int16_t field, const char* text, int32_t row, bool pasting)
{
    Project* project = ActiveProject();
    Task* task = ActiveTask();
    Link* link = LinkOfRow(row);
    if (!project || !task || !link)
        return false;
    // Blank text leaves the link as it is and counts as accepted, unless the field is marked
    // KeepOnClear; then the text is looked up like any other.
    if (IsBlankText(text) && !link->DescriptorAt(field).Has(FieldFlag::KeepOnClear))
        return true;
    Task* candidate = CandidateFromText(field, text);
    if (!candidate)
        return false;
    // Must come before the duplicate test: retyping the number of the present predecessor would
    // otherwise find this very link and be refused as already there.
    if (candidate == link->predecessor)
        return true;
    if (HasLinkTo(*task, *candidate)) {
        ShowError(strings::kAlreadyPredecessor);
        return false;
    }
    // Tested before the field is set, so a refused text leaves the old predecessor in place.
    if (ClosesLoop(*project, *candidate, *task)) {
        ShowErrorArg(strings::kCircularLink, text);
        return false;
    }
    // SetFieldText returns 0 when it took the text.
    return link->SetFieldText(field, text, pasting ? FieldTextMode::Silent : FieldTextMode::Edit) == 0;
}

bool PredecessorPane::CommitCell(const char* text, int32_t row, int32_t column)
{
    if (!EditSheet::CommitCell(text, row, column))
        return false;
    Project* project = ActiveProject();
    Task* task = ActiveTask();
    if (!project || !task) {
        // The user is told, but true is returned, as no link exists that another text could fix.
        ShowError(strings::kNoActiveTask);
        return true;
    }
    const int16_t field = ColumnFieldId(column);
    if (field < 0)
        return true;
    const bool pasting = IsPasting();
    Link* link = LinkOfRow(row);
    if (link) {
        // Returns true with the link unchanged, so a paste across a read-only column goes on with
        // its other cells.
        if (link->IsFieldReadOnly(field))
            return true;
        bool accepted = false;
        // These two fields choose another task and so need the duplicate and circle tests; other
        // fields go straight to the link record.
        if (field == LinkField::Predecessor || field == LinkField::PredecessorName) {
            accepted = EditPredecessorLink(field, text, row, pasting);
        } else {
            UndoGroupScope group(strings::kEditNew, kPredecessorsChanged);
            accepted = link->SetFieldText(field, text, pasting ? FieldTextMode::Silent : FieldTextMode::Edit) == 0;
        }
        if (!accepted)
            return false;
    } else {
        // From here on the row is the entry row. A column that names no task is accepted without
        // effect.
        if (!NamesTask(field))
            return true;
        // PredecessorAndRelation opens on the entry row but cannot create a link there; the user
        // is asked for the task first.
        if (field != LinkField::Predecessor && field != LinkField::PredecessorName) {
            ShowError(strings::kTaskFirst);
            return false;
        }
        if (!NewPredecessorFromText(field, text, pasting))
            return false;
        // The link took over the old entry row and a new one follows it. With 3 links the entry
        // was row 3; now row 3 shows the link and row 4 is the entry row, which needs drawing too.
        if (!pasting)
            (void)RefreshCells(row + 1, -1, row + 1, -1, false);
    }
    // The task is marked before the commit below, which brings the schedule up to date.
    if (Link* prototype = LinkPrototype();
        prototype && (prototype->DescriptorAt(field).Has(FieldFlag::RescheduleAfterEdit) ||
                      prototype->DescriptorAt(field).Has(FieldFlag::ScheduleBeforeEdit) || NamesTask(field)))
        task->MarkChanged();
    if (pasting) {
        // The paste ends in one commit of its own (EndPaste).
        project->SetSaved(false);
        return true;
    }
    CommitLinks(project);
    (void)RefreshCells(row, -1, row, -1, false);
    return true;
}

void PredecessorPane::Delete()
{
    Project* project = ActiveProject();
    Task* task = ActiveTask();
    if (!project || !task)
        return;
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!selection)
        return;
    const int32_t current = selection->currentRow;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (int16_t i = 0; i < selection->rangeCount; ++i) {
        const CopiedRange& range = selection->ranges[size_t(i)];
        // Only whole rows stand for links to remove; ranges of single cells are passed over.
        if (range.wholeRows)
            ranges.emplace_back(range.rowFrom, range.rowTo);
    }
    // Ascending order lets the loop skip rows that an earlier range covered and correct later rows
    // by the number removed so far.
    std::sort(ranges.begin(), ranges.end());
    int32_t removed = 0;
    int32_t removedAbove = 0;
    int32_t coveredTo = -1;
    // Counted before anything is removed, as the selection's row numbers refer to that state; the
    // limit also keeps the entry row out.
    const int32_t links = LinkCount();
    for (const auto& [from, to] : ranges) {
        // Ranges 1-3 and 2-4 of 6 links: the first removes rows 1, 2 and 3, each time at index 1,
        // because row - removed stays 1. The second starts after coveredTo at row 4 and removes
        // index 4 - 3 = 1, so no link is taken twice.
        for (int32_t row = std::max(from, coveredTo + 1); row <= to && row < links; ++row) {
            Link* link = LinkAt(*task, row - removed);
            if (!link)
                break;
            RemoveLink(*task, link);
            // Counts the current row too if it is removed, to place the cell afterwards.
            if (row <= current)
                ++removedAbove;
            ++removed;
        }
        coveredTo = std::max(coveredTo, to);
    }
    if (removed == 0)
        return;
    project->NoteScheduleChange();
    ForgetCopiedRegionIfSelected();
    // The cell moves up by the rows removed up to it: current 5 with 2 of them gone gives 3. The
    // limit of 0 covers removal of the first row, where 0 - 1 would be -1.
    const int32_t row = std::max<int32_t>(current - removedAbove, 0);
    (void)SelectRange(0, row, row, 0, 0, false);
    (void)SetCurrentCell(row, 0, true);
    CommitLinks(project);
}
