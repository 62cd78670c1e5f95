/*
 * Show() keeps the window manager's answer, which Button() later translates through ButtonCode().
 */
#include "platform/classlib/mess_box.h"

// Null texts are replaced here, so Text() and Caption() never return null.
MessBox::MessBox(win::HWND owner, const char* text, const char* caption, win::UINT style)
    : owner_(owner), text_(text ? text : ""), caption_(caption ? caption : "Error"), style_(style)
{}

int16_t MessBox::Show()
{
    answer_ = win::MessageBox(owner_, text_, caption_, style_);
    return answer_;
}

int16_t MessBox::ButtonCode(int16_t answer)
{
    switch (answer) {
    case win::IDCANCEL:
        return CancelButton;
    case win::IDNO:
        return NoButton;
    case win::IDOK:
        return OKButton;
    case win::IDRETRY:
        return RetryButton;
    case win::IDYES:
        return YesButton;
    // Button() also lands here before Show() has run, since answer_ starts at 0.
    default:
        return 0;
    }
}
