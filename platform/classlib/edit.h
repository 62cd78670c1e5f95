// Edit controls: the text, its limit, the modified flag and the selection; single-line and
// multi-line forms.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/control.h"

class Edit : public Control {
public:
    Edit(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    Edit(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style);

    std::string GetText() const { return Window::GetText(); }
    void SetText(const char* text) { Window::SetText(text); }
    int16_t GetTextLen() const;
    // At most limit characters may be typed (0: the largest limit).
    void SetTextLimit(int16_t limit);
    bool isModified() const;
    void SetModified(bool modified);
    // Characters start up to (not including) end; (0, -1) selects everything.
    void SetSelection(int16_t start, int16_t end);
    void GetSelection(int16_t* start, int16_t* end) const;
    void ReplaceSelection(const char* text);
    void SetReadOnly(bool readOnly);
};

class SingleLineEdit : public Edit {
public:
    SingleLineEdit(DialogWindow* dialog, uint16_t id) : Edit(dialog, id) {}
    SingleLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text = "",
                   win::DWORD style = 0);
};

class MultiLineEdit : public Edit {
public:
    MultiLineEdit(DialogWindow* dialog, uint16_t id) : Edit(dialog, id) {}
    MultiLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text = "",
                  win::DWORD style = 0);
    int16_t GetLineCount() const;
};
