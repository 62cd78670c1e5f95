/*
 * Keeps an ordered list of windows and controls, newest last, from which focus can be given back.
 * The first FocusStack built registers itself in currentStack and the static calls work on that
 * one. While it lives, the window class reports each window being destroyed to Forget, so the raw
 * pointers in the entries do not outlive their windows. The list does not own the windows.
 */
#include "core/focus_stack.h"

#include "platform/classlib/control.h"
#include "platform/user/user.h"

namespace {
FocusStack* currentStack = nullptr;
}

FocusStack::FocusStack()
{
    if (currentStack == nullptr) {
        currentStack = this;
        ::Window::SetDestroyObserver(&FocusStack::Forget);
    }
}

FocusStack::~FocusStack()
{
    // An instance that was built while another was registered leaves the pointer and the observer
    // alone.
    if (currentStack == this) {
        currentStack = nullptr;
        ::Window::SetDestroyObserver(nullptr);
    }
}

void FocusStack::Forget(Window* window)
{
    // A window object being destroyed, whatever its class: no entry may name it afterwards,
    // as its window or as its control.
    if (!currentStack || window == nullptr)
        return;
    FocusStack& stack = *currentStack;
    int16_t kept = 0;
    for (int16_t i = 0; i < stack.count_; ++i) {
        const Entry entry = stack.entries_[size_t(i)];
        // The control is converted to its Window base before comparing, so both sides are
        // addresses of the same kind of object.
        if (entry.window == window || static_cast<Window*>(entry.control) == window)
            continue;
        // Entries kept slide down over the dropped ones, so their order is preserved; kept never
        // passes i, so no unread entry is overwritten.
        stack.entries_[size_t(kept++)] = entry;
    }
    stack.count_ = kept;
}

FocusStack* FocusStack::Current() { return currentStack; }

void FocusStack::Add(Window* window, Control* control, uint8_t restorable)
{
    if (count_ >= kCapacity)
        return;
    entries_[size_t(count_++)] = Entry{window, control, restorable};
}

int16_t FocusStack::Find(Window* window, Control* control) const
{
    // Searches from the oldest entry up. Add does not look for duplicates, so when a pair was
    // pushed twice the lower one is found. A null control matches any entry of the window.
    for (int16_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[size_t(i)];
        if (entry.window == window && (control == nullptr || entry.control == control))
            return i;
    }
    return -1;
}

void FocusStack::Push(Window* window, Control* control)
{
    if (currentStack)
        currentStack->Add(window, control, 0);
}

void FocusStack::PushRestorable(Window* window, Control* control)
{
    if (currentStack)
        currentStack->Add(window, control, 1);
}

bool FocusStack::Remove(Window* window, Control* control)
{
    if (!currentStack)
        return false;
    FocusStack& stack = *currentStack;
    int16_t kept = 0;
    for (int16_t i = 0; i < stack.count_; ++i) {
        const Entry entry = stack.entries_[size_t(i)];
        if (entry.window == window && (control == nullptr || entry.control == control))
            continue;
        stack.entries_[size_t(kept++)] = entry;
    }
    // The count shrinks only if something was dropped, so comparing before storing it tells
    // whether there was a match.
    const bool removed = kept != stack.count_;
    stack.count_ = kept;
    return removed;
}

void FocusStack::MoveToTop(Window* window, Control* control)
{
    if (!currentStack)
        return;
    FocusStack& stack = *currentStack;
    const int16_t at = stack.Find(window, control);
    if (at < 0 || at == stack.count_ - 1)
        return;
    const Entry entry = stack.entries_[size_t(at)];
    // Closes the gap by moving later entries down one place, then puts the saved entry last: A, B,
    // C with A moved becomes B, C, A.
    for (int16_t i = at; i + 1 < stack.count_; ++i)
        stack.entries_[size_t(i)] = stack.entries_[size_t(i + 1)];
    stack.entries_[size_t(stack.count_ - 1)] = entry;
}

bool FocusStack::Contains(Window* window, Control* control)
{
    return currentStack && currentStack->Find(window, control) >= 0;
}

void FocusStack::RestoreFocus()
{
    if (!currentStack || currentStack->count_ == 0)
        return;
    // The top entry is only read, not removed; whoever pushed it must call Remove.
    const Entry& top = currentStack->entries_[size_t(currentStack->count_ - 1)];
    if (top.window == nullptr)
        return;
    if (top.control != nullptr)
        top.control->SetFocus();
    else
        top.window->SetFocus();
}

win::HWND FocusStack::TopRestorableHandle()
{
    if (!currentStack || currentStack->count_ == 0)
        return 0;
    const Entry& top = currentStack->entries_[size_t(currentStack->count_ - 1)];
    // Only the top entry counts: a plain entry on top yields 0 even when a restorable one lies
    // beneath it.
    if (!top.restorable)
        return 0;
    if (top.control != nullptr)
        return top.control->Handle();
    return top.window ? top.window->Handle() : 0;
}

int16_t FocusStack::Count() { return currentStack ? currentStack->count_ : 0; }

win::HWND GetFocusWindow() { return win::GetFocus(); }

void SetFocusWindow(win::HWND window) { win::SetFocus(window); }

void SendActivate(Window* window)
{
    // Sent rather than posted, so the window has handled the message by the time this returns.
    if (window && window->isValid())
        win::SendMessage(window->Handle(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
}

void SendDeactivate(Window* window)
{
    if (window && window->isValid())
        win::SendMessage(window->Handle(), win::WM_ACTIVATE, win::WA_INACTIVE, 0);
}
