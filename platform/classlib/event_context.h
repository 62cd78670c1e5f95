// EventContext: what receives a window's messages. Dispatch turns each message into one of the
// event operations below, which the program's windows override; a class that wants every
// message first overrides Dispatch itself and calls EventContext::Dispatch for the rest.
//
// Every event operation answers the message's result. The defaults hand the message to the
// window's default processing (DefaultProc), except QueryClose and QueryEnd, which allow.
#pragma once

#include <cstdint>

#include "platform/classlib/event.h"

class EventContext {
public:
    EventContext() = default;
    virtual ~EventContext() = default;
    EventContext(const EventContext&) = delete;
    EventContext& operator=(const EventContext&) = delete;

    virtual long Dispatch(const Event& event);

    // ---- The table of event operations, in slot order ----
    // Mouse (canvas coordinates).
    virtual long MouseButtonDn(const MouseEvt& event);      // 1
    virtual long MouseButtonUp(const MouseEvt& event);      // 2
    virtual long MouseButtonDblClk(const MouseEvt& event);  // 3
    virtual long MouseMove(const MouseEvt& event);          // 4  no button held
    virtual long MouseDrag(const MouseEvt& event);          // 5  a button held
    // Keyboard.
    virtual long KeyDown(const KeyEvt& event);     // 6
    virtual long KeyUp(const KeyEvt& event);       // 7
    virtual long Character(const KeyEvt& event);   // 8  WM_CHAR
    virtual long HelpRequest(const Event& event);  // 9  F1 on a window with help enabled
    // The window itself.
    virtual long Expose(const ExposeEvt& event);            // 10
    virtual long ReSize(const ReSizeEvt& event);            // 11
    virtual long Move(const MoveEvt& event);                // 12
    virtual long FocusChange(const FocusChangeEvt& event);  // 13
    virtual long Activate(const Event& event);              // 14
    virtual long HorizScroll(const ScrollEvt& event);       // 15
    virtual long VertScroll(const ScrollEvt& event);        // 16
    // Menus.
    virtual long MenuCommand(const MenuCommandEvt& event);  // 17
    virtual long MenuInit(const Event& event);              // 18
    virtual long MenuSelect(const MenuCommandEvt& event);   // 19
    // Closing: non-zero allows.
    virtual long QueryClose(const Event& event);  // 20
    virtual long QueryEnd(const Event& event);    // 21
    // Control notifications reaching the parent.
    virtual long ButtonClick(const ControlEvt& event);      // 22
    virtual long ButtonDblClk(const ControlEvt& event);     // 23
    virtual long EditChange(const ControlEvt& event);       // 24
    virtual long EditFocusChg(const ControlEvt& event);     // 25
    virtual long EditScroll(const ControlEvt& event);       // 26
    virtual long EditError(const ControlEvt& event);        // 27  out of space, text limit reached
    virtual long ListBoxSel(const ControlEvt& event);       // 28
    virtual long ListBoxClk(const ControlEvt& event);       // 29  double click
    virtual long ListBoxFocusChg(const ControlEvt& event);  // 30
    // The rest.
    virtual long Timer(const Event& event);       // 31
    virtual long UserEvent(const Event& event);   // 32  WM_USER and above
    virtual long OtherEvent(const Event& event);  // 33  every message not named above

    // Whether F1 is a help request here (Window::EnableHelp).
    virtual bool isHelpEnabled() const { return false; }
    // Whether a command without a control (Enter, Escape, the close box of a dialog) is a
    // button click rather than a menu command: true in dialogs.
    virtual bool CommandsAreButtons() const { return false; }

protected:
    // The processing the window would get without the class library.
    virtual long DefaultProc(const Event& event) = 0;
    // Painting: the window opens its canvas for the exposed area around Expose.
    virtual long PaintEvent(const Event& event) = 0;

private:
    long CommandEvent(const Event& event);
};
