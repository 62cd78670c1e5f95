// Control: a control window of the class library, either one of a dialog's controls (by its id)
// or made at run time inside a parent window. A dialog's control keeps its own procedure as its
// default processing and stays with the dialog when the object goes; a control made at run time
// is destroyed with its object. The control's own notifications reach its parent's event
// operations (ButtonClick, EditChange ...) as before.
#pragma once

#include <cstdint>

#include "platform/classlib/window.h"

class DialogWindow;

class Control : public Window {
public:
    uint16_t GetID() const { return id_; }

protected:
    Control(DialogWindow* dialog, uint16_t id);
    // At run time: a control of the class with the style (WS_CHILD | WS_VISIBLE added) in the
    // area of the parent's canvas.
    Control(Window* parent, uint16_t id, const char* className, win::DWORD style, const Rectangle& area,
            const char* text);
    // Controls paint themselves.
    long PaintEvent(const Event& event) override { return DefaultProc(event); }
    long Send(win::UINT message, win::WPARAM wParam = 0, win::LPARAM lParam = 0) const;

private:
    uint16_t id_;
};

// A text that the user does not edit (STATIC).
class FixedText : public Control {
public:
    FixedText(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    FixedText(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style = 0);
};

// A frame with a caption around other controls; often a placeholder whose rectangle is read.
class GroupBox : public Control {
public:
    GroupBox(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    GroupBox(Window* parent, uint16_t id, const Rectangle& area, const char* text);
};

class PushButton : public Control {
public:
    PushButton(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    PushButton(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool isDefault = false);
    void Click();  // as if the user clicked it: the parent gets ButtonClick
};

// Check boxes and radio buttons: 0 clear, 1 set, 2 grey (three-state boxes).
class CheckBox : public Control {
public:
    CheckBox(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    CheckBox(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool automatic = true);
    void SetCheck(int16_t state);
    int16_t GetCheck() const;
    bool isChecked() const { return GetCheck() == 1; }
    void Toggle() { SetCheck(isChecked() ? 0 : 1); }
};

class RadioButton : public Control {
public:
    RadioButton(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    RadioButton(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool automatic = false);
    void SetCheck(bool checked);
    bool isChecked() const;
};
