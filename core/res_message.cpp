/*
 * Loads string-table texts, fills in their arguments and shows them in boxes. Errors and warnings
 * meet in ShowQuietable, questions in Ask; both give up early while boxes are silenced, whereas
 * ShowInfo goes straight to ShowBox. One shared MessageState steers this: between BeginPasteErrors
 * and EndPasteErrors, errors and warnings offer a way to stop, and the user's answers are kept
 * there for the pasting code to poll.
 */
#include "core/res_message.h"

#include "core/string.h"
#include "core/window_calls.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/resources.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kIdOk = 1;
constexpr uint16_t kOkCancel = 0x01;

// Message state and the frame's registrations.
struct MessageState {
    // Set from outside or by the user's choice in the Paste error dialog; either way it silences
    // questions as well as errors.
    bool suppressed = false;
    bool pasteMode = false;
    // Stays set once the user has stopped, until a paste begins or ends.
    bool stopRequested = false;
    PasteErrorDialogRunner pasteDialog = nullptr;
};

MessageState& State()
{
    static MessageState state;
    return state;
}

int16_t ShowBox(win::HWND owner, const char* text, const char* caption, uint16_t type)
{
    // A box with no owner gives the focus back to the window that had it.
    FocusKeeper focus(owner);
    return ShowMessageBoxThroughWindows(owner, text, caption, type);
}

void LoadCaption(char* caption) { LoadResString(kProductNameId, caption, kCaptionBytes); }

win::HWND OwnerOr(win::HWND owner) { return owner ? owner : GetFrameServices().mainWindow; }

// The back end of error and warning boxes.
void ShowQuietable(const char* text, win::HWND owner, uint16_t type)
{
    MessageState& state = State();
    // Tested before the paste branch, so a silenced error during a paste neither asks the user nor
    // requests a stop.
    if (MessageBoxesSilenced())
        return;
    char caption[kCaptionBytes];
    LoadCaption(caption);
    // In a paste a missing owner is replaced by the main window; outside it the owner is passed on
    // as given, null included.
    if (state.pasteMode) {
        bool suppressLater = false;
        int16_t answer;
        if (state.pasteDialog) {
            FocusKeeper focus(owner);
            answer = state.pasteDialog(OwnerOr(owner), caption, text, suppressLater);
        } else {
            // The stop icon 0x10 with the OK/Cancel buttons 0x01 gives type 0x11.
            answer = ShowBox(OwnerOr(owner), text, caption, uint16_t(kOkCancel | type));
        }
        state.suppressed = suppressLater;
        // Anything but OK counts as a stop, including an answer of 0. The flag is only raised
        // here, so a later Continue does not take back an earlier stop.
        if (answer != kIdOk)
            state.stopRequested = true;
        return;
    }
    ShowBox(owner, text, caption, type);
}

void FormatFromId(char* buffer, uint16_t id, const char* a1, const char* a2, const char* a3)
{
    // The format is cut to 499 characters before filling, and the filled text to 699; the callers'
    // buffers must therefore hold kFormattedMessageBytes.
    char format[kMessageTextBytes];
    LoadResString(id, format, kMessageTextBytes);
    FormatMessageText(buffer, kFormattedMessageBytes, format, a1, a2, a3);
}

// The back end of question boxes: quiet, answering no button, while boxes are silenced.
int16_t Ask(const char* text, uint16_t buttons, win::HWND owner)
{
    if (MessageBoxesSilenced())
        return 0;
    char caption[kCaptionBytes];
    LoadCaption(caption);
    // The mask clears the icon bits 0x70 and keeps the buttons, so that a caller's own icon cannot
    // mix with the question icon: 0x34 becomes 0x04, then 0x24.
    const uint16_t type = uint16_t((buttons & 0xFF8F) | kBoxQuestion);
    return ShowBox(owner, text, caption, type);
}

}  // namespace

void LoadResString(uint16_t id, char* buffer, int16_t size)
{
    if (!buffer || size <= 0)
        return;
    win::LoadString(win::kProgramInstance, id, buffer, size);
}

std::string LoadResText(uint16_t id) { return LoadResText(id, 512); }

std::string LoadResText(uint16_t id, int16_t capacity)
{
    // Cleared first because LoadResString writes nothing for a capacity of 0 or less; the result
    // is then an empty string.
    char text[512] = {};
    // A capacity of 32 gives at most 31 characters; 1000 is lowered to the array's 512, giving at
    // most 511.
    LoadResString(id, text, capacity < int16_t(sizeof text) ? capacity : int16_t(sizeof text));
    return text;
}

void LoadResStringObj(uint16_t id, String& text) { text = LoadResText(id).c_str(); }

void FormatMessageText(char* buffer, std::size_t size, const char* format, const char* arg1, const char* arg2,
                       const char* arg3)
{
    if (!buffer || size == 0)
        return;
    const char* args[3] = {arg1, arg2, arg3};
    int nextArg = 0;
    std::size_t out = 0;
    // Drops characters once size - 1 are stored, which keeps room for the terminator: with size 4,
    // "abcdef" ends as "abc".
    auto put = [&](char c) {
        if (out + 1 < size)
            buffer[out++] = c;
    };
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A null argument, or an insertion past the third, adds nothing: "%s of %s" with "2"
            // and null gives "2 of ".
            const char* arg = nextArg < 3 ? args[nextArg] : nullptr;
            ++nextArg;
            // Argument characters are copied without being scanned, so a "%s" inside an argument
            // stays literal and uses up no further argument.
            for (const char* a = arg ? arg : ""; *a; ++a)
                put(*a);
            // Skips the second character of the pair; the loop's own step passes the '%'.
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);
        }
    }
    buffer[out] = '\0';
}

void ShowErrorText(const char* text, win::HWND owner) { ShowQuietable(text ? text : "", owner, kBoxStop); }

void ShowWarningText(const char* text, win::HWND owner) { ShowQuietable(text ? text : "", owner, kBoxExclamation); }

void ShowError(uint16_t id, win::HWND owner)
{
    char text[kMessageTextBytes];
    LoadResString(id, text, kMessageTextBytes);
    ShowErrorText(text, owner);
}

void ShowErrorArg(uint16_t id, const char* argument, win::HWND owner)
{
    ShowErrorArgs3(id, argument, nullptr, nullptr, owner);
}

void ShowErrorArgs2(uint16_t id, const char* arg1, const char* arg2, win::HWND owner)
{
    ShowErrorArgs3(id, arg1, arg2, nullptr, owner);
}

void ShowErrorArgs3(uint16_t id, const char* arg1, const char* arg2, const char* arg3, win::HWND owner)
{
    char text[kFormattedMessageBytes];
    FormatFromId(text, id, arg1, arg2, arg3);
    ShowErrorText(text, owner);
}

void ShowWarning(uint16_t id, win::HWND owner)
{
    char text[kMessageTextBytes];
    LoadResString(id, text, kMessageTextBytes);
    ShowQuietable(text, owner, kBoxExclamation);
}

void ShowWarningArg(uint16_t id, const char* argument, win::HWND owner)
{
    char text[kFormattedMessageBytes];
    FormatFromId(text, id, argument, nullptr, nullptr);
    ShowQuietable(text, owner, kBoxExclamation);
}

int16_t AskQuestion(uint16_t id, uint16_t buttons, win::HWND owner)
{
    char text[kMessageTextBytes];
    LoadResString(id, text, kMessageTextBytes);
    return Ask(text, buttons, owner);
}

int16_t AskQuestionArg(uint16_t id, const char* argument, uint16_t buttons, win::HWND owner)
{
    char text[kFormattedMessageBytes];
    FormatFromId(text, id, argument, nullptr, nullptr);
    return Ask(text, buttons, owner);
}

int16_t AskQuestionText(const char* text, uint16_t buttons, win::HWND owner)
{
    return Ask(text ? text : "", buttons, owner);
}

void ShowInfo(uint16_t id, win::HWND owner)
{
    char caption[kCaptionBytes];
    LoadCaption(caption);
    char text[kMessageTextBytes];
    LoadResString(id, text, kMessageTextBytes);
    ShowBox(owner, text, caption, kBoxInformation);
}

// Goes the way of an ordinary warning, so it is silenced with the others and, during a paste,
// offers the user a stop.
void ShowOutOfMemory(win::HWND owner) { ShowWarning(kOutOfMemoryId, OwnerOr(owner)); }

// Starts with a clean state: a stop or suppression left from before, even one set through
// SetMessagesSuppressed, does not carry into this paste.
void BeginPasteErrors()
{
    State().suppressed = false;
    State().pasteMode = true;
    State().stopRequested = false;
}

// Wipes the user's answers too, so PasteStopRequested must be read before this call.
void EndPasteErrors()
{
    State().suppressed = false;
    State().pasteMode = false;
    State().stopRequested = false;
}

void SetMessagesSuppressed(bool suppressed) { State().suppressed = suppressed; }

bool MessagesSuppressed() { return State().suppressed; }

bool MessageBoxesSilenced() { return !BatchShouldPerform() || State().suppressed; }

bool InPasteErrorMode() { return State().pasteMode; }

bool PasteStopRequested() { return State().stopRequested; }

void WriteDebugText(const char* text)
{
    // No line end is added; the text must bring its own.
    if (text)
        std::fputs(text, stderr);
}

void SetPasteErrorDialogRunner(PasteErrorDialogRunner runner) { State().pasteDialog = runner; }
