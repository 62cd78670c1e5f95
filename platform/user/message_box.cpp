/*
 * Answers message boxes through a replaceable hook or presenter, and falls back to the style's
 * default button when neither is set. Both live in one shared object that the setters swap and
 * MessageBox reads on each call. The button list for a style decides which styles are known and
 * which button is the default.
 */
#include "platform/user/message_box.h"

namespace win {

namespace {

struct MessageBoxAnswerers {
    MessageBoxHook hook;
    MessageBoxPresenter* presenter = nullptr;
};

MessageBoxAnswerers& Answerers()
{
    static MessageBoxAnswerers answerers;
    return answerers;
}

}  // namespace

std::vector<int16_t> MessageBoxButtons(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {};
    }
}

int16_t MessageBoxDefaultAnswer(UINT style)
{
    const std::vector<int16_t> buttons = MessageBoxButtons(style);
    if (buttons.empty())
        return 0;
    // The shift turns the default-button bits into an index: MB_YESNO with MB_DEFBUTTON2 gives 1,
    // so IDNO; with MB_DEFBUTTON3 it gives 2, past the end, so IDYES.
    const size_t index = (style & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int16_t MessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    MessageBoxAnswerers& answerers = Answerers();
    // The hook comes before the style check, so it also sees styles with an unknown button set,
    // which a presenter never gets.
    if (answerers.hook) {
        // A copy, so that a hook that replaces itself while answering stays alive.
        const MessageBoxHook hook = answerers.hook;
        return hook(owner, text, caption, style);
    }
    if (MessageBoxButtons(style).empty())
        return 0;
    if (answerers.presenter)
        return answerers.presenter->Present(owner, text, caption, style);
    return MessageBoxDefaultAnswer(style);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(Answerers().hook);
    Answerers().hook = std::move(hook);
    return previous;
}

MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    MessageBoxPresenter* previous = Answerers().presenter;
    // Only the pointer is kept, so the presenter must outlive its registration.
    Answerers().presenter = presenter;
    return previous;
}

bool MessageBoxHasAnswerer()
{
    const MessageBoxAnswerers& answerers = Answerers();
    return answerers.hook || answerers.presenter;
}

}  // namespace win
