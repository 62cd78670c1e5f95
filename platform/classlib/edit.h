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

    // The names the program's field wrappers use for the same operations.
    void ChangeSelection(int16_t start, int16_t end) { SetSelection(start, end); }
    // A null text deletes the selection.
    void ReplaceSelected(const char* text) { ReplaceSelection(text ? text : ""); }
    // Deletes the selected text; with toClipboard it is cut to the clipboard instead.
    void DeleteSelected(bool toClipboard = false);
    // The selected text, cut to maxLength - 1 characters.
    std::string GetSelectedText(int16_t maxLength = 256) const;
    bool Undo();
    bool CanUndo() const;
    // The library's standard-behaviour flags of the field; 0 is the standard behaviour. Kept
    // for the program to read back: nothing in the control depends on them.
    void SetStdStyle(int16_t style) { stdStyle_ = style; }
    int16_t StdStyle() const { return stdStyle_; }

private:
    int16_t stdStyle_ = 0;
};

class SingleLineEdit : public Edit {
public:
    SingleLineEdit(DialogWindow* dialog, uint16_t id) : Edit(dialog, id) {}
    SingleLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text = "", win::DWORD style = 0);
};

class MultiLineEdit : public Edit {
public:
    MultiLineEdit(DialogWindow* dialog, uint16_t id) : Edit(dialog, id) {}
    MultiLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text = "", win::DWORD style = 0);
    int16_t GetLineCount() const;
    // The library's multi-line flags, kept as SetStdStyle keeps its own.
    void SetMultiStyle(int16_t style) { multiStyle_ = style; }
    int16_t MultiStyle() const { return multiStyle_; }

private:
    int16_t multiStyle_ = 0;
};
