/*
 * Shows and changes the Gantt label, summarization and overview settings of the marked tasks in
 * the open projects. A dialog's constructor reads the value those tasks share and leaves a control
 * empty or clear where they differ. Clicks are noted as they come, and OK writes the chosen or
 * touched settings to the marked tasks, so differing values the user left alone survive. The
 * common base class then clears the task selection, flags the projects as unsaved and broadcasts
 * the change. Reading and writing both walk the marks, which must therefore last until the write
 * is done.
 */
#include "gantt/gantt_format_dialogs.h"

#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/services/frame_services.h"
#include "model/dialogs/combo_field_choices.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/classlib/res_string.h"
#include "platform/user/message_box.h"

namespace ids = gantt_format_ids;

namespace {

constexpr uint8_t kMarkedTask = 0x02;
// Bit values within the exclusion field after it has been shifted down, not bits of displayOptions
// itself.
constexpr uint8_t kExcludedFromWbs = 1;
constexpr uint8_t kExcludedFromObs = 2;
constexpr int16_t kOverviewChoices = 6;
// Stored in a label field to mean that this side of the bar has no label.
constexpr int16_t kNoValue = -1;

// Calls act(task) for every marked task of every open project that has marks.
template <class Act>
void ForEachMarked(Act act)
{
    ProjectList* projects = OpenProjects();
    for (Project* project = projects ? projects->first : nullptr; project; project = project->next) {
        // The project's flag saves walking its tasks, so a mark set without the flag would be
        // passed over.
        if (!(project->markFlags & Project::kHasMarkedTasks))
            continue;
        for (Task* task = project->firstSheet; task; task = task->nextInSheet)
            if (task->marks & kMarkedTask)
                act(*task);
    }
}

// Brings the exclusion bits down to bit 0, where they compare with the two constants: 1 for WBS, 2
// for OBS, 3 for both.
uint8_t Exclusions(const Task& task)
{
    return uint8_t((task.displayOptions & TaskDisplay::OutlineExcludeMask) >> TaskDisplay::OutlineExcludeShift);
}

void SetDisplayBit(Task& task, uint8_t bit, bool on)
{
    (void)StoreWithUndo(task.displayOptions,
                        on ? uint8_t(task.displayOptions | bit) : uint8_t(task.displayOptions & ~bit));
}

void SetExclusion(Task& task, uint8_t which, bool on)
{
    const uint8_t now = Exclusions(task);
    // Changes one outline's bit and keeps the other: 1 with OBS switched on gives 3, and switching
    // WBS off then gives 2. The result is shifted back among the untouched display bits.
    const uint8_t next = on ? uint8_t(now | which) : uint8_t(now & ~which);
    const uint8_t options =
        uint8_t((task.displayOptions & ~TaskDisplay::OutlineExcludeMask) | (next << TaskDisplay::OutlineExcludeShift));
    (void)StoreWithUndo(task.displayOptions, options);
}

// Moves the node to the end of its outline as a level-1 entry, its children's levels fixed.
void MoveToOutlineEnd(OutlineList& outline, OutlineNode& node)
{
    // The same node is passed as both ends, so the block being cut is this one entry. It must
    // leave its old place before it is appended.
    outline.CutBlock(&node, &node, true, true);
    outline.AppendRoot(&node);
}

// The four label fields in the order of the dialog's combos: left, right, top, bottom.
int16_t (*const kLabelFields[4])(const Task&) = {
    [](const Task& t) { return t.leftGanttLabel; },
    [](const Task& t) { return t.rightGanttLabel; },
    [](const Task& t) { return t.topGanttLabel; },
    [](const Task& t) { return t.bottomGanttLabel; },
};

// The writing counterpart of kLabelFields; the side numbers must stay in the same order in both,
// or a combo would show one label and store another.
int16_t& LabelCell(Task& task, int16_t side)
{
    switch (side) {
    case 0:
        return task.leftGanttLabel;
    case 1:
        return task.rightGanttLabel;
    case 2:
        return task.topGanttLabel;
    default:
        return task.bottomGanttLabel;
    }
}

// The check box shows a flag all marked tasks share as set; mixed or none shows it clear.
void ShowCommonFlag(CheckBox& box, int16_t (*valueOf)(const Task&))
{
    const std::optional<int16_t> common = CommonMarkedValue(valueOf);
    box.SetCheck(common && *common ? 1 : 0);
}

}  // namespace

// Returns a value when all marked tasks agree on it. Values 3, 3, 5 and no marked task at all both
// give nullopt, so callers can't tell those cases apart. A shared 0 is still a value, which is why
// they test the optional before its content.
std::optional<int16_t> CommonMarkedValue(int16_t (*valueOf)(const Task& task))
{
    std::optional<int16_t> common;
    bool mixed = false;
    ForEachMarked([&](Task& task) {
        const int16_t value = valueOf(task);
        if (!common)
            common = value;
        else if (*common != value)
            mixed = true;
    });
    return mixed ? std::nullopt : common;
}

// ---- Common part ----

GanttFormatDialog::GanttFormatDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId)
    : StandardDialog(parent, dialogId, parentNode), dialogId_(dialogId)
{
    EnableHelp(true);
}

long GanttFormatDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const uint16_t id = event.GetControlID();
    if (id == win::IDOK) {
        // The write must precede FinishOk, which clears the selection and closes the dialog.
        // Cancel skips both and leaves the tasks alone, since clicks change controls and notes,
        // not tasks.
        WriteMarkedTasks();
        FinishOk();
    } else if (id == win::IDCANCEL) {
        EndDlg(win::IDCANCEL);
    } else {
        Clicked(id);
    }
    return 0;
}

long GanttFormatDialog::HelpRequest(const Event&)
{
    // The dialog's resource id doubles as its help topic.
    GetFrameServices().showHelp(dialogId_);
    return 0;
}

// Covers all open projects, including those without marked tasks, and runs even if no control was
// touched. The dialog is ended before listeners hear of the change.
void GanttFormatDialog::FinishOk()
{
    if (ProjectList* projects = OpenProjects())
        for (Project* project = projects->first; project; project = project->next) {
            project->ClearTaskSelection();
            project->SetSaved(false);
        }
    EndDlg(win::IDOK);
    BroadcastChange(this, change_codes::kGanttFormatsChanged);
}

// ---- Labeling ----

LabelingFormatDialog::LabelingFormatDialog(::Window* parent, ChangeNode* parentNode)
    : GanttFormatDialog(parent, parentNode, ids::kLabelingDialog), combos_{ComboBox(this, ids::kLeftLabel),
                                                                           ComboBox(this, ids::kRightLabel),
                                                                           ComboBox(this, ids::kTopLabel),
                                                                           ComboBox(this, ids::kBottomLabel)}
{
    // The default task serves as the pattern from which the list of label fields is made. Without
    // it the combos offer just the "none" entry.
    Task* record = GetPrototypes().taskDefault;
    const std::string none = ResString(ids::kNoneText).Text();
    for (int16_t side = 0; side < 4; ++side) {
        ComboBox& box = combos_[side];
        box.AddString(none.c_str());
        if (record) {
            ComboFieldChoices choices(box);
            (void)FillFieldListBox(*record, choices, ids::kNotALabelField);
        }
        // Differing labels leave the combo without a selection and a shared "no label" selects
        // entry 0. A shared field is looked up by its list position, with the same filter that
        // filled the list, so that positions agree.
        const std::optional<int16_t> common = CommonMarkedValue(kLabelFields[side]);
        if (!common)
            box.ChangeSelection(-1);
        else if (*common == kNoValue || !record)
            box.ChangeSelection(*common == kNoValue ? 0 : -1);
        else
            box.ChangeSelection(ListedFieldPosition(*record, *common, ids::kNotALabelField));
    }
}

void LabelingFormatDialog::WriteMarkedTasks()
{
    Task* record = GetPrototypes().taskDefault;
    int16_t chosen[4];
    for (int16_t side = 0; side < 4; ++side) {
        const int16_t index = combos_[side].GetSelection();
        // INT16_MIN means leave this side alone, as distinct from kNoValue, which removes the
        // label. Index -1 gives INT16_MIN, 0 gives -1, and 3 gives the field listed at position 3.
        chosen[side] = index < 0    ? INT16_MIN
                       : index == 0 ? kNoValue
                       : record     ? ListedFieldAt(*record, index, ids::kNotALabelField)
                                    : INT16_MIN;
    }
    ForEachMarked([&](Task& task) {
        for (int16_t side = 0; side < 4; ++side)
            if (chosen[side] != INT16_MIN)
                LabelCell(task, side) = chosen[side];
    });
}

// ---- Summarization ----

SummarizationFormatDialog::SummarizationFormatDialog(::Window* parent, ChangeNode* parentNode)
    : GanttFormatDialog(parent, parentNode, ids::kSummarizationDialog), span_(this, ids::kSpanBar),
      multi_(this, ids::kMultiBar), labels_(this, ids::kLabelsWhenSummarized), wbs_(this, ids::kExcludeFromWbs),
      obs_(this, ids::kExcludeFromObs), hide_(this, ids::kHideBar)
{
    // Both radio buttons stay clear when the tasks differ or none is marked. radioState_ is then
    // still 0, so OK keeps the bar styles as they are.
    const std::optional<int16_t> span = CommonMarkedValue(
        [](const Task& t) { return int16_t((t.displayOptions & TaskDisplay::ParentSumBarSpan) != 0); });
    span_.SetCheck(span && *span);
    multi_.SetCheck(span && !*span);
    ShowCommonFlag(wbs_, [](const Task& t) { return int16_t((Exclusions(t) & kExcludedFromWbs) != 0); });
    ShowCommonFlag(obs_, [](const Task& t) { return int16_t((Exclusions(t) & kExcludedFromObs) != 0); });
    ShowCommonFlag(labels_,
                   [](const Task& t) { return int16_t((t.displayOptions & TaskDisplay::LabelInSumBar) != 0); });
    ShowCommonFlag(hide_, [](const Task& t) { return int16_t((t.displayOptions & TaskDisplay::HideGanttBar) != 0); });
}

CheckBox& SummarizationFormatDialog::Check(uint16_t id)
{
    switch (id) {
    case ids::kExcludeFromWbs:
        return wbs_;
    case ids::kExcludeFromObs:
        return obs_;
    case ids::kHideBar:
        return hide_;
    default:
        return labels_;
    }
}

// Writes just the settings whose control was clicked. A box clicked twice still counts as touched,
// so its final state goes to all marked tasks, even where they differed before.
void SummarizationFormatDialog::WriteMarkedTasks()
{
    // The flags and the outline moves are one undo step, so that Undo takes both back.
    UndoManager* opened = OpenCommandGroup(ids::kSummarizationGroup, change_codes::kGanttFormatsChanged);
    ForEachMarked([&](Task& task) {
        if (labelsTouched_)
            SetDisplayBit(task, TaskDisplay::LabelInSumBar, labels_.isChecked());
        if (wbsTouched_) {
            SetExclusion(task, kExcludedFromWbs, wbs_.isChecked());
            // Excluding a task also moves its node to the end of the outline. Clearing the box
            // removes the bit but leaves the node where it stands.
            if (wbs_.isChecked() && task.project)
                MoveToOutlineEnd(task.project->wbsOutline, task.wbsNode);
        }
        if (obsTouched_) {
            SetExclusion(task, kExcludedFromObs, obs_.isChecked());
            if (obs_.isChecked() && task.project)
                MoveToOutlineEnd(task.project->obsOutline, task.obsNode);
        }
        // 0 is no choice, 1 the spanning bar and 2 the multiple bars, so the bit is set for 1 and
        // cleared for 2.
        if (radioState_ != 0)
            SetDisplayBit(task, TaskDisplay::ParentSumBarSpan, radioState_ == 1);
        if (hideTouched_)
            SetDisplayBit(task, TaskDisplay::HideGanttBar, hide_.isChecked());
    });
    CloseCommandGroup(opened, true);
}

void SummarizationFormatDialog::Clicked(uint16_t id)
{
    switch (id) {
    case ids::kSpanBar:
    case ids::kMultiBar:
        radioState_ = id == ids::kSpanBar ? 1 : 2;
        // The two buttons are check boxes in code, so the exclusive choice is made by hand:
        // setting one clears the other.
        span_.SetCheck(radioState_ == 1);
        multi_.SetCheck(radioState_ == 2);
        break;
    case ids::kLabelsWhenSummarized:
        labelsTouched_ = true;
        break;
    case ids::kExcludeFromWbs:
        wbsTouched_ = true;
        break;
    case ids::kExcludeFromObs:
        obsTouched_ = true;
        break;
    case ids::kHideBar:
        hideTouched_ = true;
        break;
    default:
        break;
    }
}

// ---- Project overview ----

OverviewFormatDialog::OverviewFormatDialog(::Window* parent, ChangeNode* parentNode)
    : GanttFormatDialog(parent, parentNode, ids::kOverviewDialog), line_(this, ids::kOverviewLine),
      labels_(this, ids::kLabelsInOverview)
{
    // The texts have consecutive resource ids from kNoneText on, so a list position equals the
    // overview number it stands for; position 3 shows text kNoneText + 3.
    for (int16_t i = 0; i < kOverviewChoices; ++i)
        line_.AddString(ResString(uint16_t(ids::kNoneText + i)).Text());
    const std::optional<int16_t> line = CommonMarkedValue([](const Task& t) { return t.overviewNumber; });
    // A shared number outside 0 to 5 has no entry, so it is treated like differing values and
    // nothing is selected.
    line_.ChangeSelection(line && *line >= 0 && *line < kOverviewChoices ? *line : -1);
    ShowCommonFlag(labels_,
                   [](const Task& t) { return int16_t((t.displayOptions & TaskDisplay::LabelInOverview) != 0); });
}

void OverviewFormatDialog::Clicked(uint16_t id)
{
    // The line list needs no such note, because its selection is read directly when OK is pressed.
    if (id == ids::kLabelsInOverview)
        labelsTouched_ = true;
}

void OverviewFormatDialog::WriteMarkedTasks()
{
    const int16_t line = line_.GetSelection();
    ForEachMarked([&](Task& task) {
        // No selection means the tasks differed and the user chose nothing, so their numbers stay.
        // An untouched shared selection writes back the value already there.
        if (line >= 0)
            task.overviewNumber = line;
        if (labelsTouched_) {
            const uint8_t bit = TaskDisplay::LabelInOverview;
            task.displayOptions =
                labels_.isChecked() ? uint8_t(task.displayOptions | bit) : uint8_t(task.displayOptions & ~bit);
        }
    });
}

// Returns true if the command belongs to one of the three dialogs, whether it ended with OK or
// Cancel, and false so that the caller can treat other commands. Each dialog reads the marked
// tasks when it is constructed, so it is built anew for every command.
bool RunGanttFormatDialog(uint16_t command, ::Window* owner, ChangeNode* parentNode)
{
    constexpr uint16_t kLabelingCommand = 264;
    constexpr uint16_t kSummarizationCommand = 265;
    constexpr uint16_t kOverviewCommand = 266;
    switch (command) {
    case kLabelingCommand: {
        LabelingFormatDialog dialog(owner, parentNode);
        dialog.Show();
        return true;
    }
    case kSummarizationCommand: {
        SummarizationFormatDialog dialog(owner, parentNode);
        dialog.Show();
        return true;
    }
    case kOverviewCommand: {
        OverviewFormatDialog dialog(owner, parentNode);
        dialog.Show();
        return true;
    }
    default:
        return false;
    }
}
