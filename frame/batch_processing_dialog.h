// The Batch Processing dialog: the user's handle on the run's batch. It lists the recorded
// commands, starts and stops recording, deletes commands, sets the two play settings and plays
// the batch through the Playing Batch Command window, whose 10 ms timer plays one slice at a
// time so that the screen stays alive and the user can stop the play. The only modeless
// top-level dialog of the program; the main frame opens it (Batch, 226) and destroys it when
// it posts 632 on Close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw/standard_dialog.h"
#include "frame/batch_list.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class BatchCommand;
class MainFrame;

namespace BatchDialogIds {
inline constexpr uint16_t kDialog = 2327;
inline constexpr uint16_t kCommandList = 2328;
inline constexpr uint16_t kDisplayErrors = 2329;
inline constexpr uint16_t kIgnoreErrors = 2330;
inline constexpr uint16_t kPerformWhileRecording = 2331;
inline constexpr uint16_t kDelete = 2333;
inline constexpr uint16_t kRecord = 2334;
inline constexpr uint16_t kStop = 2335;
inline constexpr uint16_t kPlay = 2336;
inline constexpr uint16_t kClose = 2337;
inline constexpr uint16_t kHelp = 8;
inline constexpr uint16_t kPlayWindow = 6677;
inline constexpr uint16_t kPlayText = 6678;
inline constexpr uint16_t kPlayStop = 2;
inline constexpr uint16_t kPlayTimer = 6677;
inline constexpr uint16_t kPlayTimerMs = 10;
}  // namespace BatchDialogIds

// The line a command shows in the Batch Commands list.
std::string BatchLineText(const BatchCommand& command);

class BatchProcessingDialog;

// The modal window a batch plays in: it shows the command being played and stops the play.
class BatchPlayWindow final : public StandardDialog, public BatchPlayView {
public:
    BatchPlayWindow(::Window* owner, BatchProcessingDialog& dialog, BatchList& batch);
    ~BatchPlayWindow() override;

    // Starts the timer and runs the window modally until the play is over.
    void Run();
    void OnTimer(const Event& event) override;
    long ButtonClick(const ControlEvt& event) override;

    // ---- BatchPlayView ----
    void ShowCurrent(int16_t index) override;
    void RestartTimer() override;

    bool StopRequested() const { return stopRequested_ != 0; }
    std::string ShownText() const;

private:
    BatchProcessingDialog& dialog_;
    BatchList& batch_;
    FixedText text_;
    uint8_t stopRequested_ = 0;
    uint8_t busy_ = 0;
};

class BatchProcessingDialog final : public ModelessStandardDialog {
public:
    BatchProcessingDialog(::Window* owner, ChangeNode* parentNode, BatchList& batch);
    ~BatchProcessingDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    void Notify(const ChangeRecord& record) override;

    // One line per command and the empty last line.
    void FillList();
    void Play();
    // After a play: the current view refreshed, no line selected, the status line refreshed.
    void AfterPlay();

    ListBox& Commands() { return commands_; }
    BatchPlayWindow* PlayWindow() const { return playWindow_; }

private:
    void SetButtons(bool deleteOn, bool recordOn, bool playOn, bool stopOn);
    void SetIdle(bool idle);
    void ShowPlayMode();
    void SelectCurrentLine();

    BatchList& batch_;
    ListBox commands_;
    CheckBox perform_;
    RadioButton ignoreErrors_;
    RadioButton displayErrors_;
    PushButton delete_;
    PushButton record_;
    PushButton stop_;
    PushButton play_;
    BatchPlayWindow* playWindow_ = nullptr;
};

// The one dialog of the run: opened over the frame when there is none (nothing otherwise),
// destroyed when it has posted its close (or the frame goes). Null while none is open.
BatchProcessingDialog* OpenBatchProcessingDialog(MainFrame& frame);
void DestroyBatchProcessingDialog();
BatchProcessingDialog* CurrentBatchProcessingDialog();
