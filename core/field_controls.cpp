/*
 * Runs the overstrike mode of the edit fields on top of edit controls that only know how to
 * insert. A message reaches FilterMessage first, which may answer a caret key itself; otherwise it
 * goes on to the control through BaseDispatch, and the character at the caret is then marked
 * again. Typing replaces a character simply because that character is selected when the control
 * gets the new one. insertMode_ and the held-key flags steer this, and losing the focus puts a
 * field back into insert mode.
 */
#include "core/field_controls.h"

#include <algorithm>

#include "frame/services/frame_services.h"
#include "platform/user/user.h"

namespace {

constexpr uint16_t kKeyBackspace = 8;
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyShift = 16;
constexpr uint16_t kKeyCtrl = 17;
constexpr uint16_t kKeyEnd = 35;
constexpr uint16_t kKeyHome = 36;
constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyUp = 38;
constexpr uint16_t kKeyRight = 39;
constexpr uint16_t kKeyDown = 40;
constexpr uint16_t kKeyInsert = 45;
constexpr uint16_t kKeyDelete = 46;
constexpr win::DWORD kAutoHorizontalScroll = 0x80;

// Bit 24 of a key message's LParam is set for the separate arrow, Home, End, Insert and Delete
// keys and clear for the same keys on the numeric pad.
bool IsExtendedKey(const Event& event) { return (uint32_t(event.LParam()) & (1u << 24)) != 0; }

void ShowHelpTopic(uint16_t topic) { GetFrameServices().showHelp(topic); }

}  // namespace

// ---- FieldControl -------------------------------------------------------------------------------

int16_t FieldControl::GetText(char* buffer, int16_t maximum) const
{
    if (buffer == nullptr || maximum <= 0)
        return 0;
    const std::string text = GetText();
    // One place is kept for the closing zero: ten characters with a maximum of 5 give four
    // characters and the answer 4.
    const size_t length = std::min(text.size(), size_t(maximum - 1));
    text.copy(buffer, length);
    buffer[length] = '\0';
    return int16_t(length);
}

namespace {
PooledFontApplier pooledFontApplier = nullptr;
}  // namespace

void SetPooledFontApplier(PooledFontApplier applier) { pooledFontApplier = applier; }
PooledFontApplier GetPooledFontApplier() { return pooledFontApplier; }

bool FieldControl::SetPooledFont(FontEntry* entry, bool redraw)
{
    // Until an applier is set, pooled fonts are refused and the control keeps its font.
    if (entry == nullptr || pooledFontApplier == nullptr)
        return false;
    return pooledFontApplier(*entry, *GetControl(), redraw);
}

void FieldControl::ChangeFont(const Font& font, bool redraw)
{
    GetControl()->ChangeFont(font);
    // The message needs a window, so it is sent only when the control has a valid one.
    if (GetControl()->isValid())
        win::SendMessage(GetControl()->Handle(), win::WM_SETFONT, win::WPARAM(font.Handle()), redraw ? 1 : 0);
}

void FieldControl::Notify(int16_t code)
{
    if (owner_ != nullptr)
        BroadcastChange(owner_, code, -1);
}

bool FieldControl::IsLineBreakAt(int16_t position) const
{
    const std::string text = GetText();
    // The position behind the last character is no line break, which lets the marking loops stop
    // at the end of the text.
    if (position < 0 || size_t(position) >= text.size())
        return false;
    return text[size_t(position)] == '\r' || text[size_t(position)] == '\n';
}

// Does nothing in insert mode or when something is already selected, so a selection made by the
// user survives. Otherwise it tries one character at a time until it meets one that is no line
// break: in "A\r\nB" with the caret at 1, going forward tries 1 and 2 and leaves B selected as 3
// to 4.
void FieldControl::MarkCaretChar(bool forward, bool skipForward)
{
    if (insertMode_)
        return;
    int16_t start = 0;
    int16_t end = 0;
    GetSelection(&start, &end);
    if (start != end)
        return;
    const int16_t length = GetTextLen();
    int16_t p = end;
    for (;;) {
        // Looking backward takes the character before the caret; at position 0 there is none, so
        // the first one is taken.
        const int16_t from = (forward || p == 0) ? p : int16_t(p - 1);
        ChangeSelection(from, int16_t(from + 1));
        if (!IsLineBreakAt(from))
            return;
        p = int16_t(p + (skipForward ? 1 : -1));
        if (p < 0) {
            ChangeSelection(0, 0);
            return;
        }
        // Reached when looking backward from the end of a text that closes with a line break:
        // "AB\r\n" with the caret at 4 tries 3, p becomes 5, and the caret is left at 4 with
        // nothing marked.
        if (p > length) {
            ChangeSelection(length, length);
            return;
        }
    }
}

// Unlike MarkCaretChar, works in either mode and replaces whatever is selected. An empty pair just
// places the caret. Stepping back in "A\r\nB" from 2 to 3 passes both break characters and ends on
// A, 0 to 1.
void FieldControl::MarkCharAt(int16_t start, int16_t end, bool skipForward)
{
    const int16_t length = GetTextLen();
    for (;;) {
        ChangeSelection(start, end);
        if (start == end || !IsLineBreakAt(start))
            return;
        const int16_t step = skipForward ? 1 : -1;
        start = int16_t(start + step);
        end = int16_t(end + step);
        if (start < 0) {
            ChangeSelection(0, 0);
            return;
        }
        if (end > length) {
            ChangeSelection(length, length);
            return;
        }
    }
}

void FieldControl::SetInsertMode(bool insert)
{
    // Set before the marking below, because MarkCaretChar returns at once while the field is in
    // insert mode.
    insertMode_ = insert ? 1 : 0;
    if (insert) {
        int16_t start = 0;
        int16_t end = 0;
        GetSelection(&start, &end);
        // Shrinks the marked character to a caret in front of it, so that the next key inserts
        // there and does not replace it.
        ChangeSelection(start, start);
        Notify(change_codes::kInsertMode);
    } else {
        MarkCaretChar(true, true);
        Notify(change_codes::kOverstrikeMode);
    }
}

// Called after the control has handled the message, so a mouse click has already placed the caret
// that is marked here.
void FieldControl::AfterFocusMessages(const Event& event)
{
    switch (event.Message()) {
    case win::WM_LBUTTONUP:
        MarkCaretChar(true, true);
        break;
    case win::WM_SETFOCUS:
        // Insert mode can be reported without a test, since it is the starting mode and the one
        // restored when the focus leaves.
        Notify(change_codes::kInsertMode);
        break;
    case win::WM_KILLFOCUS:
        insertMode_ = 1;  // a field always comes back in insert mode
        Notify(change_codes::kFieldFocusLeft);
        break;
    default:
        break;
    }
}

// ---- SingleLineField ----------------------------------------------------------------------------

SingleLineField::SingleLineField(DialogWindow* dialog, uint16_t controlId, ChangeNode* owner, bool standardStyle,
                                 bool autoScroll, bool help)
    : FieldControl(owner), edit_(std::make_unique<FieldEdit<SingleLineEdit>>(*this, dialog, controlId))
{
    Configure(standardStyle, autoScroll, help);
}

SingleLineField::SingleLineField(Window* parent, uint16_t id, const Rectangle& area, ChangeNode* owner,
                                 bool standardStyle, bool autoScroll, bool help)
    : FieldControl(owner),
      edit_(std::make_unique<FieldEdit<SingleLineEdit>>(*this, parent, id, area, "", win::DWORD(win::WS_BORDER)))
{
    // Runs after edit_ is built, because the styles are set on the control itself.
    Configure(standardStyle, autoScroll, help);
}

void SingleLineField::Configure(bool standardStyle, bool autoScroll, bool help)
{
    // A false flag leaves the style as the control was created with it; only the help setting is
    // passed on either way.
    if (standardStyle)
        edit_->SetStdStyle(0);
    if (autoScroll)
        edit_->SetStyle(kAutoHorizontalScroll, true);
    edit_->EnableHelp(help);
}

// The control's ID serves as its help topic, so the two numbers must agree.
void SingleLineField::ShowHelp() { ShowHelpTopic(edit_->GetID()); }

// In overstrike mode without Shift, the keys from End to Down move the mark here and the control
// does not see them, as it would move a plain caret. With Shift they go to the control, which
// extends the selection.
long SingleLineField::FilterMessage(const Event& event)
{
    const uint16_t message = event.Message();
    const uint16_t key = event.WParam();
    if (message == win::WM_KEYDOWN && key == kKeyShift) {
        shiftHeld_ = 1;
    } else if (message == win::WM_KEYDOWN && !insertMode_ && !shiftHeld_ && key >= kKeyEnd && key <= kKeyDown) {
        const int16_t length = GetTextLen();
        int16_t start = 0;
        int16_t end = 0;
        GetSelection(&start, &end);
        switch (key) {
        case kKeyEnd:
            ChangeSelection(length, length);
            break;
        case kKeyHome:
            ChangeSelection(0, std::min<int16_t>(length, 1));
            break;
        case kKeyLeft:
        case kKeyUp:
            // In "ABCD" with C marked (2 to 3), end becomes 2 and B is marked (1 to 2). With a
            // bare caret at the end (4 to 4), end stays and D is marked. With A marked, end is 1
            // and the mark stays.
            if ((start != end || end < length) && end > 1)
                end = std::min<int16_t>(int16_t(end - 1), length);
            ChangeSelection(std::max<int16_t>(int16_t(end - 1), 0), end);
            break;
        // Right and Down: the character behind the mark is taken, or a bare caret is left at the
        // end of the text.
        default:
            if (end >= length)
                ChangeSelection(end, end);
            else
                ChangeSelection(end, int16_t(end + 1));
            break;
        }
        return 0;
    } else if (message == win::WM_KEYUP && key == kKeyShift) {
        shiftHeld_ = 0;
    }

    const long result = edit_->BaseDispatch(event);
    if (message == win::WM_KEYDOWN) {
        // The key down comes before its WM_CHAR, so marking here selects the character that the
        // typed one will replace. Extended keys other than those named leave the selection as the
        // control made it.
        if (key == kKeyInsert)
            ToggleInsertMode();
        else if (key == kKeyDelete)
            MarkCaretChar(true, true);
        else if (key == kKeyBackspace)
            MarkCaretChar(false, true);
        else if (!IsExtendedKey(event))
            MarkCaretChar(true, true);
    } else if (message == win::WM_KEYUP) {
        // By the time the key is released its character is in the text, so the mark moves on to
        // the next one.
        if (key == kKeyBackspace)
            MarkCaretChar(false, true);
        else if (!IsExtendedKey(event))
            MarkCaretChar(true, true);
    } else {
        AfterFocusMessages(event);
    }
    return result;
}

// ---- MultiLineField -----------------------------------------------------------------------------

MultiLineField::MultiLineField(DialogWindow* dialog, uint16_t controlId, ChangeNode* owner, bool standardStyle,
                               bool help, bool multiStyle0, bool multiStyle1)
    : FieldControl(owner), edit_(std::make_unique<FieldEdit<MultiLineEdit>>(*this, dialog, controlId))
{
    if (standardStyle)
        edit_->SetStdStyle(0);
    if (multiStyle0)
        edit_->SetMultiStyle(0);
    if (multiStyle1)
        edit_->SetMultiStyle(1);
    edit_->EnableHelp(help);
}

MultiLineField::MultiLineField(Window* parent, uint16_t id, const Rectangle& area, ChangeNode* owner,
                               bool standardStyle, bool help)
    : FieldControl(owner), edit_(std::make_unique<FieldEdit<MultiLineEdit>>(
                               *this, parent, id, area, "", win::DWORD(win::WS_BORDER | win::WS_VSCROLL)))
{
    if (standardStyle)
        edit_->SetStdStyle(0);
    edit_->EnableHelp(help);
}

// Multi-line fields share one topic, whatever their control ID.
void MultiLineField::ShowHelp() { ShowHelpTopic(kMultiLineFieldHelpTopic); }

long MultiLineField::BreakLine()
{
    // Takes the place of the selection, so in overstrike mode the marked character gives way to
    // the break.
    ReplaceSelected("\r\n");
    dropReturnChar_ = 1;
    return 1;
}

long MultiLineField::FilterMessage(const Event& event)
{
    const uint16_t message = event.Message();
    const uint16_t key = event.WParam();
    // The flag lasts for one WM_CHAR, and only a carriage return is swallowed. A new key down
    // clears it as well, so a flag that met no character cannot eat a later one.
    if (message == win::WM_CHAR && dropReturnChar_) {
        dropReturnChar_ = 0;
        if (key == '\r')
            return 0;
    } else if (message == win::WM_KEYDOWN) {
        dropReturnChar_ = 0;
    }
    if (key == kKeyCtrl && (message == win::WM_KEYDOWN || message == win::WM_KEYUP)) {
        ctrlHeld_ = message == win::WM_KEYDOWN ? 1 : 0;
        // Returns before the marking steps, so that pressing or releasing Ctrl alone does not move
        // the mark.
        return edit_->BaseDispatch(event);
    }
    if (key == kKeyShift && message == win::WM_KEYDOWN)
        shiftHeld_ = 1;
    else if (key == kKeyShift && message == win::WM_KEYUP)
        shiftHeld_ = 0;
    else if (message == win::WM_KEYDOWN && !insertMode_ && !shiftHeld_) {
        const int16_t length = GetTextLen();
        int16_t start = 0;
        int16_t end = 0;
        GetSelection(&start, &end);
        switch (key) {
        case kKeyEnter:
            // With Ctrl held, the key goes on to the control first and the line is broken after
            // it.
            if (!ctrlHeld_)
                return BreakLine();
            break;
        case kKeyEnd:
            // End and Home go to the ends of the whole text, not of the line.
            MarkCharAt(length, length, true);
            return 0;
        case kKeyHome:
            MarkCharAt(0, std::min<int16_t>(length, 1), true);
            return 0;
        case kKeyLeft:
            if ((start != end || end < length) && end > 1)
                end = std::min<int16_t>(int16_t(end - 1), length);
            // The mark steps backward over a line break, so Left from the first character of a
            // line marks the last one of the line above.
            MarkCharAt(std::max<int16_t>(int16_t(end - 1), 0), end, false);
            return 0;
        case kKeyRight:
            // In "A\r\nB" with A marked, the pair starts at 1 to 2 and moves over the break until
            // B is marked, 3 to 4.
            if (end < length)
                MarkCharAt(end, int16_t(end + 1), true);
            else
                MarkCharAt(end, end, true);
            return 0;
        // Up and Down fall through to the control, which knows where the lines lie; the mark is
        // set again after it has moved the caret.
        default:
            break;
        }
    }

    const long result = edit_->BaseDispatch(event);
    // Enter gets this far in overstrike mode only with Ctrl or Shift held, as a plain one has
    // returned above. After the extended Up and Down keys, line breaks are skipped in the
    // direction of travel, so that the mark does not jump back against the key.
    if (message == win::WM_KEYDOWN) {
        if (key == kKeyInsert)
            ToggleInsertMode();
        else if (key == kKeyDelete)
            MarkCaretChar(true, true);
        else if (key == kKeyBackspace)
            MarkCaretChar(false, true);
        else if (key == kKeyEnter && !insertMode_)
            return BreakLine();
        else if (!IsExtendedKey(event))
            MarkCaretChar(true, true);
        else if (key == kKeyUp || key == kKeyDown)
            MarkCaretChar(false, key == kKeyDown);
    } else if (message == win::WM_KEYUP) {
        if (key == kKeyBackspace)
            MarkCaretChar(false, true);
        else if (!IsExtendedKey(event))
            MarkCaretChar(true, true);
    } else {
        AfterFocusMessages(event);
    }
    return result;
}
