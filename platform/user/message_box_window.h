// Message boxes on the screen: a modal window with the caption, an icon, the text and the
// buttons of the style, in the look of the time. Enter chooses the button with the focus, Tab
// and the arrow keys move between buttons, a button's underlined letter chooses it, and Escape
// gives Cancel (or OK in a box with only OK). The owner is disabled while the box is up and the
// focus goes back where it was. On a headless screen a box with no injected input left to
// answer it ends with its default button.
#pragma once

#include "platform/user/message_box.h"

namespace win::user {

class MessageBoxWindow : public MessageBoxPresenter {
public:
    int16_t Present(HWND owner, const char* text, const char* caption, UINT style) override;
};

}  // namespace win::user
