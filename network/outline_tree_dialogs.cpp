/*
 * Runs two modal dialogs, one that lays an outline tree out anew and one that chooses which
 * outline it shows. Each Run function builds its dialog on the stack, shows it and compares the
 * result with 1, the code passed to EndDlg when the work or choice was made; Cancel passes 0. In
 * the first dialog the work happens inside the click, before the dialog closes, while the second
 * only notes the choice and leaves its Run function to act on it.
 */
#include "network/outline_tree_dialogs.h"

#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace ids = outline_tree_dialog_ids;

namespace {

struct MethodButton {
    uint16_t id;
    TreeDrawingMethod method;
    bool topDown;
};

// The inner braces are stackLeaves, then transpose. topDown is the opposite of transpose in each
// row, since a transposed plan grows sideways. Row i belongs to methods_[i], which both the
// constructor and Method rely on.
constexpr std::array<MethodButton, RearrangeOutlineTreeDialog::kMethods> kMethodButtons = {{
    {ids::TopDown, {false, false}, true},
    {ids::TopDownStacked, {true, false}, true},
    {ids::LeftToRight, {false, true}, false},
    {ids::LeftToRightStacked, {true, true}, false},
}};

const MethodButton* MethodOf(uint16_t id)
{
    for (const MethodButton& button : kMethodButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

// Null when there is no project list or the list has no active project.
Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

}  // namespace

// ---- Rearrange Outline Tree ----

RearrangeOutlineTreeDialog::RearrangeOutlineTreeDialog(::Window* owner, ChangeNode* parentNode, Project& project)
    : StandardDialog(owner, ids::Rearrange, parentNode), project_(project)
{
    for (size_t i = 0; i < kMethodButtons.size(); ++i) {
        const uint16_t id = kMethodButtons[i].id;
        methods_[i] = std::make_unique<PictureButton>(this, id, id, true, false);
        methods_[i]->Show();
        // The resource's control only gave the button its place.
        win::ShowWindow(ControlHandle(id), win::SW_HIDE);
    }
    EnableHelp(true);
}

RearrangeOutlineTreeDialog::~RearrangeOutlineTreeDialog() = default;

// Asked before the dialog is shown, so one button without its picture keeps the whole dialog from
// opening.
bool RearrangeOutlineTreeDialog::HasAllPictures() const
{
    for (const auto& button : methods_)
        if (!button || button->LoadedBitmapId() == 0)
            return false;
    return true;
}

PictureButton* RearrangeOutlineTreeDialog::Method(uint16_t id) const
{
    for (size_t i = 0; i < kMethodButtons.size(); ++i)
        if (kMethodButtons[i].id == id)
            return methods_[i].get();
    return nullptr;
}

// The direction flag changes only after the layout went through, so a refused tree keeps both its
// positions and its direction.
bool RearrangeOutlineTreeDialog::Rearrange(uint16_t id)
{
    const MethodButton* button = MethodOf(id);
    if (!button)
        return false;
    const bool wasBusy = SetMainWindowBusyPointer(true);
    const TreeOutline outline = TreeOutlineOf(&project_);
    const bool laid = LayoutOutlineTree(project_, outline, button->method);
    if (laid) {
        // Recorded before the byte is changed, so that the undo record is made from the old flags.
        RecordUndo<DataUndo>(&project_.projectFlags, uint16_t(sizeof project_.projectFlags));
        const uint8_t flag = TopDownFlag(outline);
        project_.projectFlags =
            button->topDown ? uint8_t(project_.projectFlags | flag) : uint8_t(project_.projectFlags & ~flag);
    }
    // The earlier pointer state is put back before the error message comes up.
    SetMainWindowBusyPointer(wasBusy);
    if (!laid)
        ShowError(outline_tree_layout::kTreeTooLarge, Handle());
    return laid;
}

// A method button closes the dialog only when Rearrange succeeds. An id outside the table, other
// than Cancel, gets no more than the base class's handling.
long RearrangeOutlineTreeDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const uint16_t id = uint16_t(event.GetControlID());
    if (id == win::IDCANCEL)
        EndDlg(0);
    else if (MethodOf(id) && Rearrange(id))
        EndDlg(1);
    return 0;
}

long RearrangeOutlineTreeDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Rearrange);
    return 0;
}

bool RunRearrangeOutlineTreeDialog(::Window* owner, ChangeNode* parentNode)
{
    Project* project = ActiveProject();
    if (!project)
        return false;
    RearrangeOutlineTreeDialog dialog(owner, parentNode, *project);
    if (!dialog.HasAllPictures())
        return false;
    return dialog.Show() == 1;
}

// ---- Outline Tree Order ----

OutlineTreeOrderDialog::OutlineTreeOrderDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::Order, parentNode)
{
    // The first two ids bound the radio group, 6413 to 6414; the third is the one to check.
    win::CheckRadioButton(Handle(), int16_t(ids::WbsOrder), int16_t(ids::ObsOrder), int16_t(ids::WbsOrder));
    EnableHelp(true);
}

long OutlineTreeOrderDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == win::IDOK) {
        // Read while the dialog's controls still stand, because RunOutlineTreeOrderDialog asks for
        // the choice after the dialog has closed.
        choseWbs_ = win::IsDlgButtonChecked(Handle(), int16_t(ids::WbsOrder)) != 0;
        EndDlg(1);
    } else if (id == win::IDCANCEL) {
        EndDlg(0);
    }
    return 0;
}

long OutlineTreeOrderDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Order);
    return 0;
}

bool RunOutlineTreeOrderDialog(::Window* owner, ChangeNode* parentNode)
{
    OutlineTreeOrderDialog dialog(owner, parentNode);
    if (dialog.Show() != 1)
        return false;
    // The frame sets the order (marking the project changed) and shows the tree in it.
    if (MainFrame* frame = MainFrame::Current())
        frame->ShowOutlineTreeInOrder(dialog.ChoseWbs());
    return true;
}
