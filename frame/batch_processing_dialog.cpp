/*
 * Shows the recorded batch as lines of text and lets the user record, delete and play its
 * commands. The buttons work mainly by setting flags on the shared BatchList, and changes to that
 * list come back through Notify, which fills the lines again. Playing builds a modal window on the
 * stack; its timer asks the list for one slice after another, and the window marks the running
 * command in the dialog's own list box. The single dialog is held by a function static and
 * outlives its own closing until the destroy function is called.
 */
#include "frame/batch_processing_dialog.h"

#include <cstdio>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "frame/batch_objects.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/status_line.h"
#include "frame/view_types.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resource/resource.h"

namespace {

namespace ids = BatchDialogIds;

constexpr uint16_t kCaption = 7510;
constexpr uint16_t kRecordCaption = 7511;
constexpr uint16_t kPlayCaption = 7512;
constexpr uint16_t kFirstViewName = 7520;  // 7520 to 7529: view types 1 to 10
constexpr uint16_t kHourName = 42;
constexpr uint16_t kDayName = 41;
constexpr uint16_t kWeekName = 40;
constexpr uint16_t kMonthName = 39;
constexpr uint16_t kAllProjectsName = 7530;
constexpr uint16_t kCurrentProjectName = 7531;
constexpr uint16_t kResetDelaysName = 7532;
constexpr uint16_t kAscendingMark = 7533;
constexpr uint16_t kDescendingMark = 7534;

// All four strings are passed whatever the format holds, since printf ignores surplus arguments. A
// format may therefore have at most four %s and nothing else to fill in. A line longer than 1199
// characters is cut, not overrun.
std::string Formatted(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {},
                      const std::string& d = {})
{
    char line[1200];
    std::snprintf(line, sizeof line, format, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return line;
}

std::string ViewName(int16_t viewType)
{
    // Type 1 gives text 7520 and type 10 gives 7529. A type outside that range gives an empty
    // string, so the line still shows the command's name.
    return viewType >= 1 && viewType <= 10 ? LoadResText(uint16_t(kFirstViewName + viewType - 1)) : std::string();
}

// Field numbers belong to one kind of record, so the names come from the task template for a task
// sort and from the resource template otherwise. Without a template only the direction marks are
// shown.
std::string KeysText(const SortCommand& sort)
{
    DataRecord* prototype = nullptr;
    if (sort.Kind() == batch_kinds::SortTasks)
        prototype = GetPrototypes().taskTemplate;
    else
        prototype = GetResourcePrototypes().templateRecord;
    std::string text;
    for (const BatchSortKey& key : sort.Keys()) {
        if (prototype)
            text += prototype->FieldNameText(key.field);
        text += LoadResText(key.ascending ? kAscendingMark : kDescendingMark);
    }
    return text;
}

// Unit 2 and every value outside 1 to 4 read as day, which agrees with the unit LevelCommand::Play
// falls back to.
std::string UnitName(int16_t unit)
{
    switch (unit) {
    case 1:
        return LoadResText(kHourName);
    case 3:
        return LoadResText(kWeekName);
    case 4:
        return LoadResText(kMonthName);
    default:
        return LoadResText(kDayName);
    }
}

// The code that makes the current view show its data afresh after a play; 0 for none.
int16_t RefreshCodeOf(int16_t viewType)
{
    switch (viewType) {
    case view_types::ResourceList:
        return change_codes::kAllDataChanged;
    case view_types::TaskList:
        return change_codes::kTaskDataChanged;
    case view_types::ProjectList:
        return change_codes::kProjectAdded;
    case view_types::NetworkDiagram:
        return change_codes::kBatchPlaybackChanged;
    case view_types::GanttChart:
        return change_codes::kChartTimeAxisMoved;
    case view_types::OutlineTree:
        return change_codes::kDeriveOutlineCodes[0];
    case view_types::Graphs:
        return change_codes::kGraphsChanged;
    case view_types::DistributionSpreadsheet:
        return change_codes::kDistributionSettingsChanged;
    case view_types::ReportWriter:
        return change_codes::kReportsChanged;
    default:
        return 0;
    }
}

// The static is made at first use and shared by the open, destroy and current functions below, so
// all three see the same dialog.
std::unique_ptr<BatchProcessingDialog>& TheDialog()
{
    static std::unique_ptr<BatchProcessingDialog> dialog;
    return dialog;
}

}  // namespace

// The concrete class of the command decides the layout, tested one class after another. A command
// of none of these classes shows its name alone.
std::string BatchLineText(const BatchCommand& command)
{
    const std::string& name = command.Name();
    if (const auto* open = dynamic_cast<const OpenFileCommand*>(&command))
        return Formatted(" %s    %s", name, open->FileName());
    if (const auto* active = dynamic_cast<const SetActiveCommand*>(&command))
        return Formatted(" %s   %s ", name, std::to_string(active->Number()));
    if (const auto* print = dynamic_cast<const PrintCommand*>(&command))
        return Formatted(" %s   %s", name, ViewName(print->Record().viewType));
    if (const auto* sort = dynamic_cast<const SortCommand*>(&command))
        return Formatted(" %s     %s ", name, KeysText(*sort));
    if (const auto* level = dynamic_cast<const LevelCommand*>(&command)) {
        const BatchLevelRecord& record = level->Record();
        const std::string unit = UnitName(record.timeUnit);
        const std::string scope = LoadResText(record.allProjects ? kAllProjectsName : kCurrentProjectName);
        if (record.resetDelays)
            return Formatted(" %s    %s   %s   %s", name, unit, scope, LoadResText(kResetDelaysName));
        return Formatted(" %s    %s   %s", name, unit, scope);
    }
    if (const auto* select = dynamic_cast<const SelectDefinitionCommand*>(&command))
        return Formatted(" %s   %s ", name, select->Definition());
    return " " + name;
}

// ---- The play window ----

BatchPlayWindow::BatchPlayWindow(::Window* owner, BatchProcessingDialog& dialog, BatchList& batch)
    : StandardDialog(owner, ids::kPlayWindow, nullptr, true), dialog_(dialog), batch_(batch),
      text_(this, ids::kPlayText)
{
    // Gives the batch list its way to this window, so that a slice can show its command and start
    // the timer again.
    batch_.playWindow = this;
    GetFrameServices().batchPlayWindow = this;
}

BatchPlayWindow::~BatchPlayWindow()
{
    StopTimer(ids::kPlayTimer);
    // Cleared only while it still names this window, so the entry of another window is not wiped
    // out.
    if (batch_.playWindow == this)
        batch_.playWindow = nullptr;
    if (GetFrameServices().batchPlayWindow == this)
        GetFrameServices().batchPlayWindow = nullptr;
}

void BatchPlayWindow::Run()
{
    // The timer must be started first: Show runs the window modally and comes back only when the
    // play is over.
    StartTimer(ids::kPlayTimer, ids::kPlayTimerMs);
    Show();
}

void BatchPlayWindow::OnTimer(const Event&)
{
    // A tick that comes while a command runs a message loop of its own starts nothing.
    if (busy_)
        return;
    // The timer rests while a slice runs. Nothing in this method starts it again; the next tick
    // depends on a call of RestartTimer.
    StopTimer(ids::kPlayTimer);
    busy_ = 1;
    // A requested stop is tested first, so no further slice is played once the user has pressed
    // Stop.
    const bool over = stopRequested_ || !batch_.PlaySlice();
    if (over) {
        // Stopped a second time because the slice may have started the timer again before it
        // reported the end.
        StopTimer(ids::kPlayTimer);
        batch_.playPosition = 0;
        EndDlg(0);
    }
    busy_ = 0;
}

long BatchPlayWindow::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    if (event.GetControlID() == ids::kPlayStop) {
        // Only flags are set here; the next free timer tick sees the request and ends the window.
        // The click can arrive while a command is still running a message loop of its own.
        stopRequested_ = 1;
        batch_.playing = 0;
        batch_.current = nullptr;
    }
    return 0;
}

void BatchPlayWindow::ShowCurrent(int16_t index)
{
    // The index counts commands in the batch, and the text is read back from the dialog's list
    // box. This holds because FillList puts command i on line i.
    dialog_.Commands().ChangeSelection(index);
    text_.SetText(dialog_.Commands().GetString(index, 1200).c_str());
    // Paints the new text at once, without waiting for the message loop, which the command may
    // keep busy for a while.
    win::UpdateWindow(text_.Handle());
}

void BatchPlayWindow::RestartTimer() { StartTimer(ids::kPlayTimer, ids::kPlayTimerMs); }

std::string BatchPlayWindow::ShownText() const { return text_.GetText(); }

// ---- The dialog ----

BatchProcessingDialog::BatchProcessingDialog(::Window* owner, ChangeNode* parentNode, BatchList& batch)
    : ModelessStandardDialog(owner, ids::kDialog, parentNode), batch_(batch), commands_(this, ids::kCommandList),
      perform_(this, ids::kPerformWhileRecording), ignoreErrors_(this, ids::kIgnoreErrors),
      displayErrors_(this, ids::kDisplayErrors), delete_(this, ids::kDelete), record_(this, ids::kRecord),
      stop_(this, ids::kStop), play_(this, ids::kPlay)
{
    EnableHelp(true);
    GetFrameServices().batchProcessingDialog = this;
    ShowPlayMode();
    perform_.SetCheck(batch_.performWhileRecording ? 1 : 0);
    SetText(LoadResText(kCaption).c_str());
    FillList();
    SetIdle(true);
}

BatchProcessingDialog::~BatchProcessingDialog()
{
    // Withdraws the dialog only if it is still the registered one.
    if (GetFrameServices().batchProcessingDialog == this)
        GetFrameServices().batchProcessingDialog = nullptr;
}

// Both radio buttons are set from the one flag, so they always show opposite states.
void BatchProcessingDialog::ShowPlayMode()
{
    ignoreErrors_.SetCheck(batch_.ignoreErrors != 0);
    displayErrors_.SetCheck(batch_.ignoreErrors == 0);
}

void BatchProcessingDialog::SetButtons(bool deleteOn, bool recordOn, bool playOn, bool stopOn)
{
    const std::pair<PushButton*, bool> states[] = {
        {&delete_, deleteOn}, {&record_, recordOn}, {&play_, playOn}, {&stop_, stopOn}};
    for (const auto& [button, on] : states) {
        // Buttons already in the wanted state are skipped, which avoids needless repainting.
        if (button->isEnabled() == on)
            continue;
        on ? button->Enable() : button->Disable();
        // Drawn again once the dialog has painted what lies beneath.
        button->RePaint();
    }
}

void BatchProcessingDialog::SetIdle(bool idle)
{
    // Idle with an empty batch means Delete and Record on, Play and Stop off. While recording or
    // playing, Stop alone is on.
    if (idle)
        SetButtons(true, true, !batch_.IsEmpty(), false);
    else
        SetButtons(false, false, false, true);
}

void BatchProcessingDialog::FillList()
{
    commands_.Clear();
    for (int16_t i = 0; i < batch_.Count(); ++i)
        commands_.AddString(BatchLineText(*batch_.CommandAt(i)).c_str());
    // With three commands the lines are 0 to 2 and the empty line is 3, an index that belongs to
    // no command.
    commands_.AddString("");
}

void BatchProcessingDialog::SelectCurrentLine() { commands_.ChangeSelection(batch_.IndexOfCurrent()); }

long BatchProcessingDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    // The selected line decides the batch's current command, which SelectCurrentLine later turns
    // back into a line.
    if (event.GetControlID() == ids::kCommandList)
        batch_.current = batch_.CommandAt(commands_.GetSelection());
    return 0;
}

void BatchProcessingDialog::Notify(const ChangeRecord& record)
{
    if (record.code != change_codes::kBatchCommandsChanged)
        return;
    // Refilling clears the list box and its selection with it, so the current line must be
    // selected again afterwards.
    FillList();
    SelectCurrentLine();
    // During recording or playing the buttons keep their state, or Stop would go off too early.
    // Otherwise Play has to follow whether the batch is empty now.
    if (!batch_.recording && !batch_.playing)
        SetIdle(true);
}

long BatchProcessingDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case ids::kDisplayErrors:
    case ids::kIgnoreErrors:
        batch_.ignoreErrors = event.GetControlID() == ids::kIgnoreErrors ? 1 : 0;
        ShowPlayMode();
        MarkBatchChanged();
        break;
    case ids::kPerformWhileRecording:
        // The flag is turned over and the check box then set from it, so the two cannot drift
        // apart.
        batch_.performWhileRecording = batch_.performWhileRecording ? 0 : 1;
        perform_.SetCheck(batch_.performWhileRecording);
        MarkBatchChanged();
        break;
    case ids::kDelete: {
        BatchCommand* command = batch_.CommandAt(commands_.GetSelection());
        // With no command on the selected line, nothing is deleted and the library is not marked
        // changed.
        if (!command)
            break;
        // The list tells of the change; the dialog refills its lines from it.
        batch_.Delete(command);
        MarkBatchChanged();
        // Deleting the last command must also turn the Play button off.
        SetIdle(true);
        break;
    }
    case ids::kRecord:
        MarkBatchChanged();
        SetIdle(false);
        // Messages may have been suppressed for a play, so they are turned back on before
        // recording begins.
        SetMessagesSuppressed(false);
        // Recording and playing exclude each other: each start clears the other's flag before
        // setting its own.
        batch_.playing = 0;
        batch_.recording = 1;
        SetText(LoadResText(kRecordCaption).c_str());
        break;
    case ids::kStop:
        batch_.recording = 0;
        SetIdle(true);
        SetText(LoadResText(kCaption).c_str());
        break;
    case ids::kPlay:
        Play();
        break;
    case win::IDCANCEL:  // Escape: the box closes as Close closes it
    case ids::kClose:
        // Both flags are cleared and messages allowed again before closing, because this state
        // lies outside the dialog and would outlast it.
        batch_.playing = 0;
        batch_.recording = 0;
        SetMessagesSuppressed(false);
        EndDlg(0);
        // Posted, not sent: the frame destroys the dialog on this message, and that must not
        // happen while this handler is still running in it.
        PostUserMessage(GetFrameServices().mainWindow, buttons::BatchDialogClosed, 0);
        break;
    case ids::kHelp:
        ShowDialogHelp(ids::kDialog);
        break;
    default:
        break;
    }
    return 0;
}

long BatchProcessingDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

// Does not return until the play window has closed, so the lines after the inner block are the
// clean-up of a finished or stopped play.
void BatchProcessingDialog::Play()
{
    SetButtons(false, false, false, true);
    SetMessagesSuppressed(batch_.ignoreErrors != 0);
    batch_.recording = 0;
    batch_.playing = 1;
    batch_.playPosition = 0;
    SetText(LoadResText(kPlayCaption).c_str());
    {
        ::Window* owner = MainFrame::Current();
        // The inner block ends the window's life before the clean-up starts, so its destructor has
        // already stopped the timer and withdrawn it from the batch. Without a main frame the
        // dialog itself is the owner.
        BatchPlayWindow window(owner ? owner : static_cast<::Window*>(this), *this, batch_);
        playWindow_ = &window;
        window.Run();
        playWindow_ = nullptr;
    }
    batch_.playing = 0;
    batch_.playPosition = 0;
    AfterPlay();
    // Comes after AfterPlay, so the refresh of the view still runs under the batch's error
    // setting.
    SetMessagesSuppressed(false);
    SetIdle(true);
    SetText(LoadResText(kCaption).c_str());
    SetFocus();
}

void BatchProcessingDialog::AfterPlay()
{
    const MainFrame* frame = MainFrame::Current();
    // No frame, or a view type without a code, gives 0 and nothing is broadcast.
    if (const int16_t code = frame ? RefreshCodeOf(frame->CurrentViewType()) : 0)
        BroadcastChange(this, code);
    commands_.ChangeSelection(-1);
    RefreshMainStatusLine();
}

BatchProcessingDialog* OpenBatchProcessingDialog(MainFrame& frame)
{
    std::unique_ptr<BatchProcessingDialog>& dialog = TheDialog();
    BatchList* batch = BatchList::Instance();
    // A second call returns the dialog already open without making another. Without a batch list
    // the result is null.
    if (dialog || !batch)
        return dialog.get();
    // The frame serves twice, as the owner window and as the parent in the change tree.
    dialog = std::make_unique<BatchProcessingDialog>(&frame, &frame, *batch);
    dialog->Show();
    return dialog.get();
}

void DestroyBatchProcessingDialog()
{
    std::unique_ptr<BatchProcessingDialog>& dialog = TheDialog();
    if (!dialog)
        return;
    if (BatchList* batch = BatchList::Instance()) {
        // The batch list outlives the dialog, so a recording or play left on here would go on with
        // no dialog to stop it.
        batch->recording = 0;
        batch->playing = 0;
    }
    dialog.reset();
}

BatchProcessingDialog* CurrentBatchProcessingDialog() { return TheDialog().get(); }
