// The two dialogs of resource leveling. Level Resources asks which projects to level, the
// period and whether task delays are reset first, remembers the choices while the program
// runs and starts a run; the Resource Leveling Status dialog is shown, modally, for the whole
// run: its 10 ms timer runs one slice a tick, it shows how far leveling has come at most
// every 2 seconds, and its Stop button ends the run before the next slice.
#pragma once

#include "draw/choice_combo_box.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "resource/leveling/leveling_run.h"

#include <cstdint>

namespace LevelingIds {
inline constexpr uint16_t kLevelDialog = 6160;
inline constexpr uint16_t kTimeScaleCombo = 6161;
inline constexpr uint16_t kResetDelaysBox = 6162;
inline constexpr uint16_t kCurrentProjectRadio = 6163;
inline constexpr uint16_t kAllProjectsRadio = 6164;
inline constexpr uint16_t kStatusDialog = 6512;
inline constexpr uint16_t kStartDateText = 6513;
inline constexpr uint16_t kFinishDateText = 6514;
inline constexpr uint16_t kLeveledThroughText = 6515;
inline constexpr uint16_t kStatusTimer = 6512;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kCommandName = 1338;  // "Res. Leveling"
inline constexpr int16_t kLevelCommandKind = 17;
inline constexpr int16_t kChangeBatchRecorded = 86;
}  // namespace LevelingIds

// The choices the Level Resources dialog opens with: kept in memory for the program's run.
struct LevelingChoices {
    uint8_t allProjects = 0;
    uint8_t resetDelays = 1;
    int16_t timeScaleIndex = 1;  // Day
};
LevelingChoices& RememberedLevelingChoices();

// The batch layer's part of the command: whether a batch is being recorded, and the recording
// of a level command (name, kind, period type, all projects, reset delays). Null while no
// batch layer is there.
struct LevelingBatchHooks {
    bool (*isRecording)() = nullptr;
    void (*record)(uint16_t nameId, int16_t kind, int16_t periodType, uint8_t allProjects,
                   uint8_t resetDelays) = nullptr;
};
LevelingBatchHooks& GetLevelingBatchHooks();

// The period type of a time scale index: Hour, Day, Week, Month; any other index gives Day.
int16_t PeriodTypeOfIndex(int16_t index);

class LevelResourcesDialog : public StandardDialog {
public:
    // Builds the controls and sets them from the remembered choices (the caller shows it).
    explicit LevelResourcesDialog(::Window* parent);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    void RecordCommand(int16_t periodType);

    ChoiceComboBox& TimeScale() { return timeScale_; }
    CheckBox& ResetDelays() { return resetDelays_; }
    RadioButton& CurrentProject() { return currentProject_; }
    RadioButton& AllProjects() { return allProjectsRadio_; }
    bool LevelsAllProjects() const { return allProjects_ != 0; }

private:
    uint8_t allProjects_ = 0;
    RadioButton currentProject_;
    RadioButton allProjectsRadio_;
    ChoiceComboBox timeScale_;
    CheckBox resetDelays_;
};

class ResourceLevelingStatusDialog : public StandardDialog, public LevelingHost {
public:
    ResourceLevelingStatusDialog(::Window* parent, ChangeNode* node, LevelingRun& run);

    // Stores the progress stamp, starts the 10 ms timer and shows the dialog modally.
    void Run(uint32_t stamp);
    void OnTimer(const Event& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    void ShowStartDate(DateTime date);
    void ShowFinishDate(DateTime date);
    void ShowLeveledThrough(DateTime date);

    // ---- LevelingHost ----
    void Drive(LevelingRun& run) override;
    void RestartTimer() override;
    void ShowDates(DateTime start, DateTime finish, DateTime leveledThrough) override;
    void SetPainting(bool on) override;

    bool StopAsked() const { return stopAsked_ != 0; }
    int32_t SlicesRun() const { return slices_; }

private:
    void PutDate(uint16_t id, DateTime date);

    DateTime lastStartShown_ = -1;
    DateTime lastFinishShown_ = -1;
    int16_t stopAsked_ = 0;
    int16_t busy_ = 0;
    LevelingRun& run_;
    int32_t slices_ = 0;
};

// The host that shows a Resource Leveling Status dialog for each run, under the owner window.
class StatusDialogHost final : public LevelingHost {
public:
    explicit StatusDialogHost(::Window* owner) : owner_(owner) {}
    void Drive(LevelingRun& run) override;
    void RestartTimer() override {}
    void ShowDates(DateTime, DateTime, DateTime) override {}
    void SetPainting(bool on) override;

private:
    ::Window* owner_;
};
