// The Global Preferences dialog (DIALOG 2877): how dates and times are written, the default
// time scale, the fiscal-year start and the week start of the time axis, whether summary
// tasks always add up their children, whether project files stay locked, how many files may
// be locked at once, and how many undo steps are kept. The two numbers are validated fields;
// OK stores everything, asks the system for the file handles, clears the undo history when
// no steps are kept, marks the preferences unsaved and broadcasts change code 43.
#pragma once

#include <cstdint>
#include <memory>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ChangeNode;

namespace global_preferences_ids {
inline constexpr uint16_t Dialog = 2877;
inline constexpr uint16_t DefaultTimeScale = 2878;
inline constexpr uint16_t DateFormat = 2879;
inline constexpr uint16_t TimeFormat = 2880;
inline constexpr uint16_t FiscalYearStart = 2882;
inline constexpr uint16_t WeekStart = 2883;
inline constexpr uint16_t TimeWithDate = 2889;
inline constexpr uint16_t CumulateParents = 2890;
inline constexpr uint16_t Unlimited = 2891;
inline constexpr uint16_t Limited = 2892;
inline constexpr uint16_t Steps = 2893;
inline constexpr uint16_t LockProjects = 2894;
inline constexpr uint16_t LockedFiles = 2895;
inline constexpr uint16_t HelpButton = 8;
}  // namespace global_preferences_ids

// Messages of the validated fields.
namespace global_preferences_strings {
inline constexpr uint16_t NotAnInteger = 122;
inline constexpr uint16_t TooLarge = 1743;
inline constexpr uint16_t Negative = 7021;
}  // namespace global_preferences_strings

class GlobalPreferencesDialog : public StandardDialog {
public:
    static constexpr int16_t kMostLockedFiles = GeneralSettings::kMostOpenFiles;

    GlobalPreferencesDialog(::Window* parent, ChangeNode* parentNode);

    int32_t PendingSteps() const { return steps_; }
    int16_t PendingFileCount() const { return fileCount_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    void ShowPending(uint16_t fieldId);
    void ChooseUnlimited(bool unlimited);
    void Accept();

    std::unique_ptr<ComboBox> timeScale_;
    std::unique_ptr<ComboBox> dateFormat_;
    std::unique_ptr<ComboBox> timeFormat_;
    std::unique_ptr<ComboBox> fiscalYearStart_;
    std::unique_ptr<ComboBox> weekStart_;
    std::unique_ptr<CheckBox> timeWithDate_;
    std::unique_ptr<CheckBox> cumulateParents_;
    std::unique_ptr<CheckBox> lockProjects_;
    std::unique_ptr<RadioButton> unlimited_;
    std::unique_ptr<RadioButton> limited_;
    std::unique_ptr<SingleLineField> stepsField_;
    std::unique_ptr<SingleLineField> lockedFiles_;
    int32_t steps_ = 0;
    int16_t fileCount_ = 0;
};

// Runs the dialog modally on owner, with parentNode as the parent of its change node (the
// command Global Preferences); true when the user chose OK.
bool RunGlobalPreferencesDialog(::Window* owner, ChangeNode* parentNode);
