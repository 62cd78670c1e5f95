/*
 * Runs a template pane that shows and edits how the current task's bar is drawn and labelled. One
 * table gives each control's kind and id, and its row number is also the control's index in
 * controls_. Refresh carries the task's values to the controls; selections and clicks go the other
 * way, through ChangeFormat and ChangeButton, which store with undo inside a command group and
 * then announce changed task data. Notify answers such broadcasts by refreshing, and refills the
 * label lists first when the fields on offer may differ.
 */
#include "lists/format_template.h"

#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "lists/list_sheet.h"
#include "lists/list_strings.h"
#include "lists/task_template.h"
#include "model/dialogs/combo_field_choices.h"
#include "model/edit_commit.h"
#include "model/field_list.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/res_string.h"
#include "platform/user/menus.h"

namespace ids = format_template_ids;
namespace codes = change_codes;
namespace strings = template_strings;

using Kind = TemplateControlKind;

// The order matters: the constructor gives the focus to entry 0, the left label list. The kind
// decides which control class is built, so it must fit the control in the dialog.
const std::array<FormatTemplateEntry, kFormatTemplateEntries> kFormatTemplateTable = {{
    {Kind::List, ids::kLeftLabel},
    {Kind::List, ids::kRightLabel},
    {Kind::List, ids::kTopLabel},
    {Kind::List, ids::kBottomLabel},
    {Kind::Radio, ids::kSpanBar},
    {Kind::Radio, ids::kMultiBar},
    {Kind::CheckBox, ids::kExcludeFromWbs},
    {Kind::CheckBox, ids::kExcludeFromObs},
    {Kind::List, ids::kOverviewBar},
    {Kind::CheckBox, ids::kLabelsInOverview},
    {Kind::CheckBox, ids::kLabelsWhenSummarized},
    {Kind::CheckBox, ids::kHideBar},
}};

namespace {

constexpr uint16_t kLabelLists[4] = {ids::kLeftLabel, ids::kRightLabel, ids::kTopLabel, ids::kBottomLabel};
constexpr int16_t kOverviewChoices = 6;  // "None", "1" to "5"
// The two exclusions are neighbouring bits and independent of each other: a task excluded from
// both outlines holds 1 | 2 = 3 at the shift.
constexpr uint8_t kExcludedFromWbs = uint8_t(1 << TaskDisplay::OutlineExcludeShift);
constexpr uint8_t kExcludedFromObs = uint8_t(2 << TaskDisplay::OutlineExcludeShift);

Project* ActiveProject()
{
    // Null when there is no project list or no project is active; callers must allow for both.
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

// Maps a label list to the task field it edits. Refresh dereferences the result unchecked, so each
// list in the table other than the overview list needs a case here.
int16_t* LabelCell(Task& task, uint16_t controlId)
{
    switch (controlId) {
    case ids::kLeftLabel:
        return &task.leftGanttLabel;
    case ids::kRightLabel:
        return &task.rightGanttLabel;
    case ids::kTopLabel:
        return &task.topGanttLabel;
    case ids::kBottomLabel:
        return &task.bottomGanttLabel;
    default:
        return nullptr;
    }
}

// The display bit a check box stands for; 0 for the other controls.
uint8_t CheckBit(uint16_t controlId)
{
    switch (controlId) {
    case ids::kHideBar:
        return TaskDisplay::HideGanttBar;
    case ids::kLabelsWhenSummarized:
        return TaskDisplay::LabelInSumBar;
    case ids::kLabelsInOverview:
        return TaskDisplay::LabelInOverview;
    case ids::kExcludeFromWbs:
        return kExcludedFromWbs;
    case ids::kExcludeFromObs:
        return kExcludedFromObs;
    // ChangeButton takes 0 as the sign of a control that has no flag and leaves the task alone.
    default:
        return 0;
    }
}

// Cuts the node out of its outline, its children's levels repaired, and appends it at the end
// as a level-1 entry; both steps record undo.
void MoveToOutlineEnd(OutlineList& outline, OutlineNode& node)
{
    // First and last are the same node, so the block cut is that single entry. The cut has to come
    // before the append, as the node can stand in only one place of the outline.
    outline.CutBlock(&node, &node, true, true);
    outline.AppendRoot(&node);
}

}  // namespace

FormatTemplate::FormatTemplate(::Window* host, ChangeNode* hostNode) : TemplatePane(host, ids::kDialog, hostNode)
{
    // All controls must exist before the lists are filled and Refresh runs, since both reach them
    // through controls_.
    for (int16_t entry = 0; entry < kFormatTemplateEntries; ++entry) {
        const FormatTemplateEntry& row = kFormatTemplateTable[size_t(entry)];
        switch (row.kind) {
        case Kind::List:
            controls_[size_t(entry)] = std::make_unique<TemplateListBox>(*this, row.controlId);
            break;
        case Kind::CheckBox:
            controls_[size_t(entry)] = std::make_unique<TemplateCheckBox>(*this, row.controlId);
            break;
        default:
            controls_[size_t(entry)] = std::make_unique<TemplateRadioButton>(*this, row.controlId);
            break;
        }
    }
    if (ComboBox* overview = List(ids::kOverviewBar)) {
        // Relies on the string ids following one another from kNoneText: offset 0 is "None" and
        // offsets 1 to 5 are the numbers, so a position in the list equals the overview number it
        // stands for.
        for (int16_t i = 0; i < kOverviewChoices; ++i)
            overview->AddString(ResString(uint16_t(strings::kNoneText + i)).Text());
        overview->ChangeSelection(1);
    }
    // The label lists are filled before Refresh, which selects by position and needs the entries
    // to be there.
    FillLabelLists();
    PushControls(false);
    Refresh();
    if (Control* left = ControlAt(0)) {
        left->SetFocus();
        FocusStack::MoveToTop(this, left);
    }
    EnableHelp(true);
}

FormatTemplate::~FormatTemplate()
{
    ReleaseTargets();
    RemoveControls();
    HandFocusOut();
    BeginClosing();
    // Resetting a pointer empties it before its control is destroyed, so a call to ControlAt or
    // ButtonAt made meanwhile finds null for that entry instead of a half-destroyed control.
    for (auto& control : controls_)
        control.reset();
}

TemplateControlKind FormatTemplate::ControlKind(int16_t entry) const
{
    // An index outside the table counts as a list, so it can never pass for a check box or radio
    // button.
    return entry >= 0 && entry < kFormatTemplateEntries ? kFormatTemplateTable[size_t(entry)].kind : Kind::List;
}

Control* FormatTemplate::ControlAt(int16_t entry) const
{
    if (entry < 0 || entry >= kFormatTemplateEntries || !controls_[size_t(entry)])
        return nullptr;
    return &controls_[size_t(entry)]->ControlWindow();
}

TemplateControlWindow* FormatTemplate::ButtonAt(int16_t entry) const
{
    // Gives null for lists as well as for bad indexes, which lets ButtonClick ignore events from
    // controls that are not buttons.
    const Kind kind = ControlKind(entry);
    if (entry < 0 || entry >= kFormatTemplateEntries || (kind != Kind::CheckBox && kind != Kind::Radio))
        return nullptr;
    return controls_[size_t(entry)].get();
}

int16_t FormatTemplate::FocusCode() const { return codes::kThirdTemplatePaneActive; }

ComboBox* FormatTemplate::List(uint16_t controlId) const { return ComboAt(EntryOfControl(controlId)); }

void FormatTemplate::FillLabelLists()
{
    // The default task supplies the fields on offer; without it each list holds "None" alone.
    Task* prototype = GetPrototypes().taskDefault;
    const std::string none = ResString(strings::kNoneText).Text();
    for (const uint16_t id : kLabelLists) {
        ComboBox* list = List(id);
        if (!list)
            continue;
        // The lists are filled again on later changes, so the old entries must go first or they
        // would appear twice.
        list->Clear();
        // "None" has to be entry 0: Refresh shows it for a negative field, and ChangeFormat turns
        // choice 0 back into -1.
        list->AddString(none.c_str());
        if (prototype) {
            ComboFieldChoices choices(*list);
            (void)FillFieldListBox(*prototype, choices, ids::kNotALabelField);
        }
    }
}

void FormatTemplate::Refresh()
{
    // With no current task, every list loses its selection and every button is cleared.
    Task* task = TaskTemplate::CurrentTask();
    for (int16_t entry = 0; entry < kFormatTemplateEntries; ++entry) {
        const uint16_t id = kFormatTemplateTable[size_t(entry)].controlId;
        if (ComboBox* list = ComboAt(entry)) {
            int16_t index = -1;
            if (task && id == ids::kOverviewBar) {
                // The number is used directly as the position: 3 selects the fourth entry, "3",
                // while 6 or a negative number selects nothing.
                index = task->overviewNumber >= 0 && task->overviewNumber < kOverviewChoices ? task->overviewNumber
                                                                                             : int16_t(-1);
            } else if (task) {
                const int16_t field = *LabelCell(*task, id);
                // Position and list entry agree only if the same fields are left out, so
                // kNotALabelField must be the same here, in FillLabelLists and in ChangeFormat.
                const int16_t position =
                    field < 0 ? int16_t(0) : ListedFieldPosition(*task, field, ids::kNotALabelField);
                // A field that is not offered as a label shows no choice.
                index =
                    field < 0 || ListedFieldAt(*task, position, ids::kNotALabelField) == field ? position : int16_t(-1);
            }
            list->ChangeSelection(index);
        } else if (RadioButton* radio = RadioAt(entry)) {
            // Both radio buttons are read from this one bit, so with a task exactly one of them is
            // on.
            const bool span = task && (task->displayOptions & TaskDisplay::ParentSumBarSpan) != 0;
            radio->SetCheck(task && (id == ids::kSpanBar ? span : !span));
        } else if (CheckBox* box = CheckBoxAt(entry)) {
            box->SetCheck(task && (task->displayOptions & CheckBit(id)) != 0 ? 1 : 0);
        }
    }
}

// ---- Changes of the format -------------------------------------------------------------------

void FormatTemplate::ChangeFormat(Task& task, uint16_t controlId, int16_t choice)
{
    Project* project = ActiveProject();
    // The group is opened before the control is recognised, so every way out must close it,
    // including the branch for an unknown control or choice.
    UndoManager* opened = OpenCommandGroup(strings::kEditFormat, codes::kTaskDataChanged);
    bool changed = false;
    // A choice of 0 ("None") or -1 (no selection) stores -1; from 1 upward the position is
    // translated into the field listed there.
    if (int16_t* label = LabelCell(task, controlId))
        changed = StoreWithUndo(*label, choice <= 0 ? int16_t(-1) : ListedFieldAt(task, choice, ids::kNotALabelField));
    else if (controlId == ids::kOverviewBar && choice >= 0 && choice < kOverviewChoices)
        changed = StoreWithUndo(task.overviewNumber, choice);
    else
        return void(CloseCommandGroup(opened, false));
    // The group is closed before FinishEdit sends the change out, so the undo step is complete by
    // then.
    CloseCommandGroup(opened, changed);
    (void)FinishEdit({.sender = this, .code = codes::kTaskDataChanged, .edited = project});
}

void FormatTemplate::ChangeButton(Task& task, uint16_t controlId)
{
    Project* project = ActiveProject();
    // The flags are worked out on a copy and stored once, so that undo gets a single change of the
    // whole byte.
    uint8_t options = task.displayOptions;
    switch (controlId) {
    case ids::kSpanBar:
        options |= TaskDisplay::ParentSumBarSpan;
        break;
    case ids::kMultiBar:
        options &= uint8_t(~TaskDisplay::ParentSumBarSpan);
        break;
    default:
        // Leaves before the command group is opened, so nothing has to be closed here.
        if (CheckBit(controlId) == 0)
            return;
        // A click on a check box flips its bit, whatever the box itself shows: a set bit is
        // cleared, a clear one set.
        options ^= CheckBit(controlId);
        break;
    }
    // The flag byte and the outline move are one undo step: Undo takes both back together.
    UndoManager* opened = OpenCommandGroup(strings::kEditFormat, codes::kTaskDataChanged);
    const bool changed = StoreWithUndo(task.displayOptions, options);
    // After the flip the bit is set only if this click turned the exclusion on. Turning it off
    // changes the flag alone and leaves the node where it stands.
    const bool moveWbs = controlId == ids::kExcludeFromWbs && (options & kExcludedFromWbs) != 0;
    const bool moveObs = controlId == ids::kExcludeFromObs && (options & kExcludedFromObs) != 0;
    // Without an active project there is no outline to move the node in, and only the flag is
    // stored.
    if (project && (moveWbs || moveObs)) {
        if (moveWbs)
            MoveToOutlineEnd(project->wbsOutline, task.wbsNode);
        else
            MoveToOutlineEnd(project->obsOutline, task.obsNode);
        // The task's parents in the outline changed, and with them the summary dates.
        project->NoteScheduleChange();
    }
    // The outline move needs no share in this value: it happens only when the click has just set a
    // bit, and then the flag byte has changed too.
    CloseCommandGroup(opened, changed);
    // Both buttons are set from the new flags, so choosing one also clears the other.
    if (RadioButton* span = RadioAt(EntryOfControl(ids::kSpanBar)))
        span->SetCheck((options & TaskDisplay::ParentSumBarSpan) != 0);
    if (RadioButton* multi = RadioAt(EntryOfControl(ids::kMultiBar)))
        multi->SetCheck((options & TaskDisplay::ParentSumBarSpan) == 0);
    (void)FinishEdit({.sender = this, .code = codes::kTaskDataChanged, .edited = project});
}

// ---- Events ------------------------------------------------------------------------------------

long FormatTemplate::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

long FormatTemplate::EditFocusChg(const ControlEvt& event)
{
    (void)TemplatePane::EditFocusChg(event);
    // Only a gain of focus goes further; a loss is left to the base class, called above.
    if (IsClosing() || !event.isFocusGained())
        return 0;
    const int16_t entry = EntryOfControl(event.GetControlID());
    if (Control* control = ControlAt(entry))
        ControlGainedFocus(*control);
    return 0;
}

void FormatTemplate::ControlFocused(Control&) { TakeTargets(false); }

long FormatTemplate::ListBoxSel(const ControlEvt& event)
{
    (void)TemplatePane::ListBoxSel(event);
    if (IsClosing())
        return 0;
    const int16_t entry = EntryOfControl(event.GetControlID());
    ComboBox* list = ComboAt(entry);
    if (!list)
        return 0;
    TakeFocusAndTargets(false);
    // With no current task the choice is dropped and nothing is stored.
    if (Task* task = TaskTemplate::CurrentTask())
        ChangeFormat(*task, uint16_t(event.GetControlID()), list->GetSelection());
    return 0;
}

long FormatTemplate::ButtonClick(const ControlEvt& event)
{
    (void)TemplatePane::ButtonClick(event);
    if (IsClosing())
        return 0;
    const int16_t entry = EntryOfControl(event.GetControlID());
    if (!ButtonAt(entry))
        return 0;
    TakeFocusAndTargets(false);
    // Without a task Refresh clears the buttons again, so a click leaves no mark that belongs to
    // no task.
    if (Task* task = TaskTemplate::CurrentTask())
        ChangeButton(*task, uint16_t(event.GetControlID()));
    else
        Refresh();
    return 0;
}

void FormatTemplate::InitMenuItems(win::HMENU bar)
{
    // Without a current task the two items keep whatever state they had; nothing is disabled here.
    if (!TaskTemplate::CurrentTask())
        return;
    for (const uint16_t item : {menu_items::NextTask, menu_items::PreviousTask})
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | win::MF_ENABLED);
}

void FormatTemplate::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    const int16_t code = record.code;
    // These two changes can alter which fields are offered. Positions may then stand for other
    // fields, so the selections must be worked out again after the refill.
    if (code == codes::kTaskFilterChanged || code == codes::kFormulasChanged) {
        FillLabelLists();
        Refresh();
        return;
    }
    // For these changes the lists' entries still hold and only the shown values are renewed. The
    // sender is not compared, so the pane's own kTaskDataChanged counts like any other.
    if (IsOneOf(code,
                {codes::kAllDataChanged, codes::kActiveProjectChanged, codes::kProjectAdded, codes::kProjectClosed,
                 codes::kCurrentTaskChanged, codes::kTaskRowsPasted, codes::kTaskDataChanged, codes::kTasksInserted,
                 codes::kGanttFormatsChanged, codes::kPreferenceFileLoaded}))
        Refresh();
}
