// MessBox and InfoBox: the class library's message boxes over win::MessageBox.
// A box is made with its owner, text, caption and message-box style, shown with Show(),
// and remembers the answer.
#pragma once

#include "platform/user/message_box.h"

#include <string>

class MessBox {
public:
    MessBox(win::HWND owner, const char* text, const char* caption, win::UINT style);

    // Shows the box and returns the id of the button chosen (IDOK, IDCANCEL ...).
    int16_t Show();
    int16_t Answer() const { return answer_; }

    const std::string& Text() const { return text_; }
    const std::string& Caption() const { return caption_; }
    win::UINT Style() const { return style_; }

private:
    win::HWND owner_;
    std::string text_;
    std::string caption_;
    win::UINT style_;
    int16_t answer_ = 0;
};

// An information box: the text with the information icon and an OK button.
class InfoBox : public MessBox {
public:
    InfoBox(win::HWND owner, const char* text, const char* caption)
        : MessBox(owner, text, caption, win::MB_OK | win::MB_ICONINFORMATION)
    {
    }
};
