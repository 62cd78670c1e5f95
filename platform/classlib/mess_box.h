// MessBox and InfoBox: the class library's message boxes over win::MessageBox.
// A box is made with its owner, text, caption and message-box style, shown with Show(),
// and remembers the answer.
#pragma once

#include "platform/user/message_box.h"

#include <cstdint>

class MessBox {
public:
    // The class library's codes of the buttons chosen (Button()).
    enum ButtonCodes : int16_t { CancelButton = 1, NoButton = 3, OKButton = 4, RetryButton = 5, YesButton = 6 };
    // The library's code of a window manager's answer (IDOK ...); 0 for one without a code.
    static int16_t ButtonCode(int16_t answer);

    // The texts are the caller's, read when the box is shown: they outlive the box.
    MessBox(win::HWND owner, const char* text, const char* caption, win::UINT style);

    // Shows the box and returns the id of the button chosen (IDOK, IDCANCEL ...).
    int16_t Show();
    int16_t Answer() const { return answer_; }
    // The answer as the library's button code.
    int16_t Button() const { return ButtonCode(answer_); }

    const char* Text() const { return text_; }
    const char* Caption() const { return caption_; }
    win::UINT Style() const { return style_; }

private:
    win::HWND owner_;
    const char* text_;
    const char* caption_;
    win::UINT style_;
    int16_t answer_ = 0;
};

// An error box: the text with the stop icon and an OK button; the owner may be none, so that
// it can be shown before any window exists.
class ErrorBox : public MessBox {
public:
    ErrorBox(win::HWND owner, const char* text, const char* caption = "Error")
        : MessBox(owner, text, caption, win::MB_OK | win::MB_ICONSTOP)
    {}
};

// An information box: the text with the information icon and an OK button.
class InfoBox : public MessBox {
public:
    InfoBox(win::HWND owner, const char* text, const char* caption)
        : MessBox(owner, text, caption, win::MB_OK | win::MB_ICONINFORMATION)
    {}
};
