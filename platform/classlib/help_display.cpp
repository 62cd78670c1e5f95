/*
 * Shows help topics through WinHelp for an owner window or for none. The show methods share a flag
 * that records whether one of them succeeded, and the destructor closes help only in that case.
 */
#include "platform/classlib/help_display.h"

#include "platform/classlib/window.h"
#include "platform/user/help.h"
#include "platform/user/user.h"

HelpDisplay::HelpDisplay(const char* helpFile, Window* owner) : file_(helpFile ? helpFile : ""), owner_(owner) {}

HelpDisplay::~HelpDisplay()
{
    if (shown_)
        win::WinHelp(OwnerHandle(), file_.c_str(), win::HELP_QUIT, 0);
}

// The owner is borrowed and read at each call, the destructor's included, so it must outlive this
// object.
win::HWND HelpDisplay::OwnerHandle() const { return owner_ ? owner_->Handle() : 0; }

bool HelpDisplay::Show(uint32_t topic)
{
    const bool shown = win::WinHelp(OwnerHandle(), file_.c_str(), win::HELP_CONTEXT, topic) != 0;
    // Stays set when a later request fails, so help is still closed at the end.
    shown_ = shown_ || shown;
    return shown;
}

bool HelpDisplay::ShowKeyword(const char* keyword)
{
    const win::LParamPointer token(keyword ? keyword : "");
    const bool shown = win::WinHelp(OwnerHandle(), file_.c_str(), win::HELP_KEY, win::DWORD(token.Value())) != 0;
    shown_ = shown_ || shown;
    return shown;
}

bool HelpDisplay::ShowIndex()
{
    const bool shown = win::WinHelp(OwnerHandle(), file_.c_str(), win::HELP_INDEX, 0) != 0;
    shown_ = shown_ || shown;
    return shown;
}
