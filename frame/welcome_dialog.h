// The Welcome dialog that start-up offers while no project is open, and the loop that runs it:
// work on the last project, open existing projects through the file dialog, or create a new
// project. A choice that leaves no project open shows the dialog again; Cancel leaves it.
#pragma once

#include <cstdint>

#include "draw/standard_dialog.h"

class MainFrame;
struct MainRoutineSteps;

namespace welcome_ids {
inline constexpr uint16_t Dialog = 5150;
inline constexpr uint16_t LastProject = 5151;
inline constexpr uint16_t OpenExisting = 5152;
inline constexpr uint16_t CreateNew = 5153;
}  // namespace welcome_ids

// Its three choices are plain radio buttons: the dialog keeps exactly one of them selected.
// The result of a run is the id of the choice taken, 0 for Cancel.
class WelcomeDialog : public StandardDialog {
public:
    explicit WelcomeDialog(::Window* parent, ChangeNode* parentNode = nullptr);

    // Selects the choice and clears the other two.
    void Select(uint16_t choice);
    // The selected choice, 0 when none is.
    uint16_t Selected() const;
    // With a last project to work on, its choice gets the selection and the focus; without one
    // it is disabled.
    void OfferLastProject(bool offered);

    long ButtonClick(const ControlEvt& event) override;
    long ButtonDblClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    bool isChecked(uint16_t choice) const;
};

// Start-up's Welcome loop, when no project is open: the dialog on the frame, run again after
// each choice until a project is open or the user cancels.
void RunWelcomeLoop(MainFrame& frame);

// Start-up's logo (step 9, gone after the queued files are open) and its Welcome loop (step 16).
void InstallWelcomeSteps(MainRoutineSteps& steps);
