/*
 * Operates EDIT controls by turning calls into edit messages that go through the base class's
 * Send. Text, selection, undo and the modified mark live in the control, so the objects hold no
 * copy that could go stale. The two derived classes differ in the style bits they add at creation.
 */
#include "platform/classlib/edit.h"

#include "platform/user/controls.h"
#include "platform/user/user.h"

Edit::Edit(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style)
    : Control(parent, id, "EDIT", style | win::WS_BORDER | win::WS_TABSTOP, area, text)
{}

int16_t Edit::GetTextLen() const { return Handle() ? win::GetWindowTextLength(Handle()) : 0; }

// A negative limit is sent as 0, since as an unsigned WPARAM it would become a large one.
void Edit::SetTextLimit(int16_t limit) { Send(win::EM_LIMITTEXT, win::WPARAM(limit < 0 ? 0 : limit)); }

bool Edit::isModified() const { return Send(win::EM_GETMODIFY) != 0; }

void Edit::SetModified(bool modified) { Send(win::EM_SETMODIFY, modified ? 1 : 0); }

void Edit::SetSelection(int16_t start, int16_t end)
{
    // Both ends share one LPARAM, start in the low word: 2 and 5 travel as 0x00050002.
    Send(win::EM_SETSEL, 0, win::MAKELPARAM(win::WORD(start), win::WORD(end)));
}

void Edit::GetSelection(int16_t* start, int16_t* end) const
{
    // Unsigned, so that the shift for the end brings in no sign bits. Either output pointer may be
    // null.
    const uint32_t both = uint32_t(Send(win::EM_GETSEL));
    if (start)
        *start = int16_t(both & 0xFFFF);
    if (end)
        *end = int16_t(both >> 16);
}

void Edit::ReplaceSelection(const char* text)
{
    // A named local keeps the token alive until Send returns.
    const win::LParamPointer token(text ? text : "");
    Send(win::EM_REPLACESEL, 0, token.Value());
}

void Edit::SetReadOnly(bool readOnly) { Send(win::EM_SETREADONLY, readOnly ? 1 : 0); }

void Edit::DeleteSelected(bool toClipboard) { Send(toClipboard ? win::WM_CUT : win::WM_CLEAR); }

std::string Edit::GetSelectedText(int16_t maxLength) const
{
    int16_t start = 0;
    int16_t end = 0;
    GetSelection(&start, &end);
    const std::string text = GetText();
    // An empty selection, a start beyond the text or a maxLength without room gives an empty
    // string.
    if (start < 0 || end <= start || size_t(start) >= text.size() || maxLength <= 0)
        return std::string();
    std::string selected = text.substr(size_t(start), size_t(end - start));
    // maxLength counts a terminating zero, as for a C buffer: with 5, "abcdef" is cut to "abcd".
    if (selected.size() > size_t(maxLength - 1))
        selected.resize(size_t(maxLength - 1));
    return selected;
}

bool Edit::Undo() { return Send(win::EM_UNDO) != 0; }

bool Edit::CanUndo() const { return Send(win::EM_CANUNDO) != 0; }

SingleLineEdit::SingleLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style)
    : Edit(parent, id, area, text, style | win::ES_AUTOHSCROLL)
{}

MultiLineEdit::MultiLineEdit(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style)
    : Edit(parent, id, area, text, style | win::ES_MULTILINE | win::ES_AUTOVSCROLL)
{}

int16_t MultiLineEdit::GetLineCount() const { return int16_t(Send(win::EM_GETLINECOUNT)); }
