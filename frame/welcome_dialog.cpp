/*
 * Runs the start-up choice between the last project, existing projects and a new one.
 * RunWelcomeLoop shows a fresh WelcomeDialog per round, takes the id of the choice as the dialog's
 * result, runs the matching command and then looks at the project list to see whether another
 * round is needed. InstallWelcomeSteps hands the logo and this loop to the start-up routine as
 * callables that run later.
 */
#include "frame/welcome_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "core/drive_helpers.h"
#include "core/pointer_set.h"
#include "core/string.h"
#include "files/dialogs/file_dialog.h"
#include "files/dialogs/new_project_dialog.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "frame/main_frame.h"
#include "frame/main_routine.h"
#include "frame/splash_window.h"
#include "frame/services/frame_services.h"
#include "model/project_list.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = welcome_ids;

namespace {

constexpr std::array kChoices = {ids::LastProject, ids::OpenExisting, ids::CreateNew};

bool IsChoice(uint16_t id) { return id == ids::LastProject || id == ids::OpenExisting || id == ids::CreateNew; }

bool AProjectIsOpen()
{
    // A missing project list counts as no project open.
    ProjectList* projects = OpenProjects();
    return projects && projects->Count() > 0;
}

// The last project worth offering: named, and its file still there.
bool LastProjectExists(const std::string& name) { return !name.empty() && FileExists(String(name.c_str())); }

void OpenLastProject(MainFrame& frame, const std::string& name)
{
    // Without a registered project file kind nothing is opened, and the Welcome loop comes round
    // again. The busy pointer is set only after this test, so the early return has nothing to
    // undo.
    FileKind* kind = GetFileKind(FileKindId::Project);
    if (!kind)
        return;
    SetBusyPointer(&frame, true);
    kind->Open(name.c_str(), false, frame.Handle());
    SetBusyPointer(&frame, false);
}

}  // namespace

WelcomeDialog::WelcomeDialog(::Window* parent, ChangeNode* parentNode) : StandardDialog(parent, ids::Dialog, parentNode)
{
    // A choice is selected from the start, so OK has a result even if OfferLastProject is not
    // called.
    Select(ids::OpenExisting);
    EnableHelp(true);
}

bool WelcomeDialog::isChecked(uint16_t choice) const
{
    return win::SendMessage(ControlHandle(choice), win::BM_GETCHECK, 0, 0) == 1;
}

void WelcomeDialog::Select(uint16_t choice)
{
    // Writing all three buttons on each call is what keeps them exclusive. An id that is none of
    // the three would clear them all, and Selected would then give 0.
    for (uint16_t id : kChoices)
        win::SendMessage(ControlHandle(id), win::BM_SETCHECK, id == choice ? 1 : 0, 0);
}

uint16_t WelcomeDialog::Selected() const
{
    for (uint16_t id : kChoices)
        if (isChecked(id))
            return id;
    return 0;
}

void WelcomeDialog::OfferLastProject(bool offered)
{
    const win::HWND choice = ControlHandle(ids::LastProject);
    if (offered) {
        win::EnableWindow(choice, win::TRUE);
        Select(ids::LastProject);
        win::SetFocus(choice);
    } else {
        win::EnableWindow(choice, win::FALSE);
        // A disabled choice must not stay selected, since OK returns whatever Selected finds
        // without asking whether it is enabled.
        if (Selected() == ids::LastProject)
            Select(ids::OpenExisting);
        // The focus starts on the choice selected.
        win::SetFocus(ControlHandle(Selected()));
    }
}

long WelcomeDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    if (id == win::IDOK) {
        // With nothing selected OK leaves the dialog open, because a result of 0 would read as
        // Cancel.
        if (const uint16_t choice = Selected())
            EndDlg(int16_t(choice));
    } else if (id == win::IDCANCEL) {
        EndDlg(0);
    } else if (IsChoice(id)) {
        Select(id);
    }
    return 0;
}

long WelcomeDialog::ButtonDblClk(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // A double click takes the choice at once, without OK. The enabled test keeps out a last
    // project that is not offered.
    if (IsChoice(id) && win::IsWindowEnabled(ControlHandle(id)))
        EndDlg(int16_t(id));
    return 0;
}

long WelcomeDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

void RunWelcomeLoop(MainFrame& frame)
{
    if (AProjectIsOpen())
        return;
    const std::string lastProject = GetGeneralSettings().lastProject;
    // Name and offer are settled once before the loop, so every round offers the same last
    // project.
    const bool offerLast = LastProjectExists(lastProject);
    // A dialog ends once; each showing is a dialog of its own that comes back with the choice
    // the user last made.
    uint16_t lastChoice = 0;
    while (!AProjectIsOpen()) {
        int16_t result = 0;
        {
            WelcomeDialog dialog(&frame, &frame);
            dialog.OfferLastProject(offerLast);
            // This comes after OfferLastProject, which selects a choice itself and would otherwise
            // override the user's last one.
            if (lastChoice != 0)
                dialog.Select(lastChoice);
            result = dialog.Show();
        }
        switch (result) {
        case ids::LastProject:
            OpenLastProject(frame, lastProject);
            break;
        case ids::OpenExisting:
            RunFileDialog(&frame, &frame, false, 0);
            break;
        case ids::CreateNew:
            RunNewProjectDialog(&frame, &frame);
            break;
        // Cancel gives 0 and lands here, which ends the loop with no project open.
        default:
            return;
        }
        lastChoice = uint16_t(result);
    }
}

void InstallWelcomeSteps(MainRoutineSteps& steps)
{
    steps.showLogo = [](MainFrame& frame) -> std::unique_ptr<Window> {
        // The frame stands, still without a view, under the logo and then under Welcome.
        frame.Show(win::SW_SHOW);
        frame.Update();
        return std::make_unique<SplashWindow>(&frame, true);
    };
    steps.welcome = [](MainFrame& frame) { RunWelcomeLoop(frame); };
}
