/*
 * Supplies the focus, menu and command handling that the template panes share, while derived panes
 * describe their controls through ControlCount, ControlKind and ControlAt. A control that gains
 * the focus reports through its wrapper to ControlGainedFocus, which activates the pane and moves
 * the control to the top of the focus stack before the derived pane hears of it. Menu items and
 * commands are passed on to the derived pane's handlers. Once closing_ is set, the pane no longer
 * takes focus or targets.
 */
#include "lists/template_pane.h"

#include "core/change_node.h"
#include "core/focus_stack.h"
#include "draw/focus_reset_dialog.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "platform/user/user.h"

// ---- The control wrappers ------------------------------------------------------------------

void TemplateControlWindow::ShowControlHelp() { ShowDialogHelp(ControlWindow().GetID()); }

// The wrapper only forwards; the pane does the work, so controls of different kinds follow the
// same focus path.
void TemplateControlWindow::GainedFocus() { pane_.ControlGainedFocus(ControlWindow()); }

// ---- The pane ------------------------------------------------------------------------------

TemplatePane::TemplatePane(::Window* host, uint16_t dialogId, ChangeNode* hostNode)
    : PaneDialog(host, dialogId, hostNode, false, false)
{
    // Made and destroyed at once over the main frame: the focus goes back to the top of the
    // focus stack, as after every modal dialog.
    ::Window* owner = MainFrame::Current();
    FocusResetDialog reset(owner ? owner : host, false);
}

TemplatePane::~TemplatePane()
{
    // Set first, so that focus events arriving during the teardown are ignored. The derived part
    // is already destroyed here, so virtual calls no longer reach its overrides.
    closing_ = true;
    ReleaseTargets();
}

Edit* TemplatePane::FieldAt(int16_t entry) const
{
    // Null both for an entry of another kind and for one whose control is missing or not an Edit.
    return ControlKind(entry) == TemplateControlKind::Edit ? dynamic_cast<Edit*>(ControlAt(entry)) : nullptr;
}

ComboBox* TemplatePane::ComboAt(int16_t entry) const
{
    return ControlKind(entry) == TemplateControlKind::List ? dynamic_cast<ComboBox*>(ControlAt(entry)) : nullptr;
}

CheckBox* TemplatePane::CheckBoxAt(int16_t entry) const
{
    if (ControlKind(entry) != TemplateControlKind::CheckBox)
        return nullptr;
    // Buttons are reached through their wrapper, so the cast is made on the window it wraps and
    // not on the wrapper.
    TemplateControlWindow* button = ButtonAt(entry);
    return button ? dynamic_cast<CheckBox*>(&button->ControlWindow()) : nullptr;
}

RadioButton* TemplatePane::RadioAt(int16_t entry) const
{
    if (ControlKind(entry) != TemplateControlKind::Radio)
        return nullptr;
    TemplateControlWindow* button = ButtonAt(entry);
    return button ? dynamic_cast<RadioButton*>(&button->ControlWindow()) : nullptr;
}

int16_t TemplatePane::EntryOfControl(int32_t controlId) const
{
    for (int16_t entry = 0; entry < ControlCount(); ++entry)
        if (const Control* control = ControlAt(entry); control && control->GetID() == controlId)
            return entry;
    // Entries count from 0, so -1 cannot be mistaken for one.
    return -1;
}

bool TemplatePane::TakeMenuCommand(const MenuCommandEvt& event) { return RunMenuItem(event.GetItemID()); }

void TemplatePane::AdjustMenus(win::HMENU bar) { InitMenuItems(bar); }

bool TemplatePane::TakeCommand(uint16_t id) { return Command(id); }

void TemplatePane::ControlGainedFocus(Control& control)
{
    if (closing_)
        return;
    MainFrame::RaiseTemplateFocusFlag();
    SendActivate(this);
    // The stack is updated before ControlFocused, so the derived pane's handler already finds this
    // control on top.
    FocusStack::MoveToTop(this, &control);
    ControlFocused(control);
}

void TemplatePane::PushControls(bool withRadios)
{
    for (int16_t entry = 0; entry < ControlCount(); ++entry) {
        if (!withRadios && ControlKind(entry) == TemplateControlKind::Radio)
            continue;
        if (Control* control = ControlAt(entry))
            FocusStack::PushRestorable(this, control);
    }
}

void TemplatePane::RemoveControls()
{
    // Radio buttons are included even if PushControls left them out, so the result of each removal
    // is ignored.
    for (int16_t entry = 0; entry < ControlCount(); ++entry)
        if (Control* control = ControlAt(entry))
            (void)FocusStack::Remove(this, control);
}

void TemplatePane::TakeFocusAndTargets(bool commandTarget)
{
    if (closing_)
        return;
    // The focus code is broadcast before the pane becomes the menu target.
    BroadcastChange(this, FocusCode());
    TakeTargets(commandTarget);
}

void TemplatePane::TakeTargets(bool commandTarget)
{
    if (closing_)
        return;
    if (MenuTargetHost* host = MenuTargetHostCell()) {
        host->SetMenuTarget(this);
        if (commandTarget)
            host->SetCommandTarget(this);
    }
}

void TemplatePane::ReleaseTargets()
{
    // Not guarded by closing_, because the destructor calls this after setting it.
    if (MenuTargetHost* host = MenuTargetHostCell()) {
        (void)host->ReleaseMenuTarget(this);
        (void)host->ReleaseCommandTarget(this);
    }
}

void TemplatePane::HandFocusOut()
{
    // The restored focus may land on this pane or one of its children again; in that case it is
    // moved to the parent window, so that the focus really leaves the pane.
    FocusStack::RestoreFocus();
    const win::HWND focus = win::GetFocus();
    if (focus && (focus == Handle() || win::IsChild(Handle(), focus)))
        if (::Window* host = ::Window::FromHandle(win::GetParent(Handle())))
            host->SetFocus();
}
