// TemplatePane: the base of the form panes the template host shows under the task views (the
// Task, Notes and Format templates). Each is a modeless dialog built from its DIALOG resource
// as a child of the host, with the host's change node as its parent node and no background of
// its own. A form answers its table of controls (the kind and the control of each entry); the
// base serves the table (typed views of an entry, the entries on the focus stack) and the
// pane's place as the main frame's menu and command target while one of its controls holds
// the focus.
//
// The wrappers over the form's buttons and lists (TemplateControl) show the help topic of their
// control's id and, when they gain the focus, tell the frame that a template pane has it,
// activate the pane and move themselves to the top of the focus stack.
#pragma once

#include <cstdint>

#include "draw/standard_dialog.h"
#include "frame/services/menu_routing.h"
#include "platform/classlib/control.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/event.h"
#include "platform/classlib/list_box.h"

enum class TemplateControlKind : int16_t { Edit = 0, List = 1, CheckBox = 2, Radio = 3 };

class TemplatePane;

// What a control of a form does besides its own work: help by its id, and its focus reported to
// the pane.
class TemplateControlWindow {
public:
    explicit TemplateControlWindow(TemplatePane& pane) : pane_(pane) {}
    virtual ~TemplateControlWindow() = default;
    TemplateControlWindow(const TemplateControlWindow&) = delete;
    TemplateControlWindow& operator=(const TemplateControlWindow&) = delete;

    TemplatePane& Pane() const { return pane_; }
    virtual Control& ControlWindow() = 0;

protected:
    // The help topic equal to the control's id.
    void ShowControlHelp();
    // The frame's template-focus flag raised, the pane activated, the control on top of the
    // focus stack.
    void GainedFocus();

private:
    TemplatePane& pane_;
};

class TemplatePane : public PaneDialog, public MenuTarget, public CommandListener {
public:
    // The pane on its dialog inside the host; hidden until the host shows it.
    TemplatePane(::Window* host, uint16_t dialogId, ChangeNode* hostNode);
    ~TemplatePane() override;

    // ---- The control table ----
    virtual int16_t ControlCount() const = 0;
    virtual TemplateControlKind ControlKind(int16_t entry) const = 0;
    // The window of the entry's control (an edit, a list or a button); null outside the table.
    virtual Control* ControlAt(int16_t entry) const = 0;
    // The wrapper of a check box or radio button entry; null for the other kinds.
    virtual TemplateControlWindow* ButtonAt(int16_t) const { return nullptr; }
    // The entry's control when it is of that kind, else null.
    Edit* FieldAt(int16_t entry) const;
    ComboBox* ComboAt(int16_t entry) const;
    CheckBox* CheckBoxAt(int16_t entry) const;
    RadioButton* RadioAt(int16_t entry) const;
    // The entry whose control has the id, -1 for none.
    int16_t EntryOfControl(int32_t controlId) const;

    // The change code the pane broadcasts when it, or one of its controls, gains the focus.
    virtual int16_t FocusCode() const = 0;

    // ---- The main frame's routing ----
    // The items of the Edit and Commands menus the pane handles, and enables (after the frame
    // set them); the command codes of the tool bar it handles. The base handles none.
    virtual bool RunMenuItem(uint16_t) { return false; }
    virtual void InitMenuItems(win::HMENU) {}
    virtual bool Command(uint16_t) { return false; }
    bool TakeMenuCommand(const MenuCommandEvt& event) final;
    void AdjustMenus(win::HMENU bar) final;
    bool TakeCommand(uint16_t id) final;

    // A control of the pane gained the focus: see TemplateControlWindow::GainedFocus; then
    // ControlFocused.
    void ControlGainedFocus(Control& control);

protected:
    // What a form adds when one of its controls gained the focus; nothing by default.
    virtual void ControlFocused(Control&) {}
    // Every entry's control on the focus stack as a restorable entry (the radio buttons only
    // when asked), and off it again.
    void PushControls(bool withRadios);
    void RemoveControls();
    // The pane's focus code broadcast, and the pane made the frame's menu target (and command
    // target when asked) until it lets them go.
    void TakeFocusAndTargets(bool commandTarget);
    void TakeTargets(bool commandTarget);
    void ReleaseTargets();
    // Set when the pane starts going: the focus changes of its dying controls are ignored.
    bool IsClosing() const { return closing_; }
    void BeginClosing() { closing_ = true; }
    // Gives the focus to the top of the focus stack, and when that leaves it inside the pane,
    // to the host, so that a pending edit is committed before the controls go.
    void HandFocusOut();

private:
    bool closing_ = false;
};

// A button or list of a form with the template controls' help and focus behaviour.
template <class ControlBase>
class TemplateControl final : public ControlBase, public TemplateControlWindow {
public:
    TemplateControl(TemplatePane& pane, uint16_t id) : ControlBase(&pane, id), TemplateControlWindow(pane)
    {
        ControlBase::EnableHelp(true);
    }

    Control& ControlWindow() override { return *this; }
    long HelpRequest(const Event&) override
    {
        ShowControlHelp();
        return 0;
    }
    long FocusChange(const FocusChangeEvt& event) override
    {
        const long result = ControlBase::FocusChange(event);
        if (event.gainedFocus())
            GainedFocus();
        return result;
    }
};

using TemplateCheckBox = TemplateControl<CheckBox>;
using TemplateRadioButton = TemplateControl<RadioButton>;
using TemplateListBox = TemplateControl<ComboBox>;
