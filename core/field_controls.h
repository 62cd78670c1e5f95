// Field controls: the program's edit fields. Each wraps a class-library edit, adds an overstrike
// mode (the character under the caret is kept selected, so that typing replaces it), tells the
// change tree about the edit mode and the loss of focus (codes 90 insert, 91 overstrike, 92
// focus left), shows the field's help topic and offers the edit operations under one interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "platform/classlib/edit.h"

// The help topic of every multi-line field (the notes dialog).
inline constexpr uint16_t kMultiLineFieldHelpTopic = 2177;

class FontEntry;

// Sets a pooled font on a field's control: the drawing layer's font pool fills this slot at
// start-up (the pool lives above the field controls). Answers false when no font can be made.
using PooledFontApplier = bool (*)(FontEntry& entry, ::Window& control, bool redraw);
void SetPooledFontApplier(PooledFontApplier applier);
PooledFontApplier GetPooledFontApplier();

class FieldControl {
public:
    explicit FieldControl(ChangeNode* owner) : owner_(owner) {}
    virtual ~FieldControl() = default;
    FieldControl(const FieldControl&) = delete;
    FieldControl& operator=(const FieldControl&) = delete;

    virtual Edit* GetControl() const = 0;
    virtual void ShowHelp() = 0;
    // Every message of the edit control passes here.
    virtual long FilterMessage(const Event& event) = 0;

    bool IsInsertMode() const { return insertMode_ != 0; }
    void SetInsertMode(bool insert);
    void ToggleInsertMode() { SetInsertMode(!IsInsertMode()); }

    void SetStdStyle(int16_t style) { GetControl()->SetStdStyle(style); }
    bool IsModified() const { return GetControl()->isModified(); }
    void SetModified(bool modified) { GetControl()->SetModified(modified); }
    void GetSelection(int16_t* start, int16_t* end) const { GetControl()->GetSelection(start, end); }
    std::string GetSelectedText(int16_t maxLength = 256) const { return GetControl()->GetSelectedText(maxLength); }
    void ChangeSelection(int16_t start, int16_t end) { GetControl()->ChangeSelection(start, end); }
    void SetTextLimit(int16_t limit) { GetControl()->SetTextLimit(limit); }
    void ReplaceSelected(const char* text) { GetControl()->ReplaceSelected(text); }
    void DeleteSelected(bool toClipboard) { GetControl()->DeleteSelected(toClipboard); }
    bool Undo() { return GetControl()->Undo(); }
    bool CanUndo() const { return GetControl()->CanUndo(); }
    void SetText(const char* text) { GetControl()->SetText(text); }
    std::string GetText() const { return GetControl()->GetText(); }
    // Copies at most maximum - 1 characters and a terminating zero; answers the length copied.
    int16_t GetText(char* buffer, int16_t maximum) const;
    int16_t GetTextLen() const { return GetControl()->GetTextLen(); }
    void ChangeTextColor(Color color) { GetControl()->ChangeTextColor(color); }
    void ChangeFont(const Font& font, bool redraw);
    // The entry's screen font of the font pool on the control, counted as one more use of it.
    // False when there is no entry, no pool or no font.
    bool SetPooledFont(FontEntry* entry, bool redraw);

protected:
    // In overstrike mode with no selection: selects the character at the caret (after it when
    // forward or at the start), stepping over line breaks in the skip direction.
    void MarkCaretChar(bool forward, bool skipForward);
    // Selects the pair, moving both ends over line breaks in the skip direction.
    void MarkCharAt(int16_t start, int16_t end, bool skipForward);
    // What every field does after the edit control had the message.
    void AfterFocusMessages(const Event& event);
    void Notify(int16_t code);
    bool IsLineBreakAt(int16_t position) const;

    ChangeNode* owner_;
    uint8_t insertMode_ = 1;
    uint8_t shiftHeld_ = 0;
};

// The edit classes the fields wrap: their messages go to the field first.
template <typename EditBase>
class FieldEdit : public EditBase {
public:
    template <typename... Args>
    explicit FieldEdit(FieldControl& field, Args&&... args) : EditBase(std::forward<Args>(args)...), field_(field)
    {}
    long Dispatch(const Event& event) override { return field_.FilterMessage(event); }
    long HelpRequest(const Event&) override
    {
        field_.ShowHelp();
        return 0;
    }
    // The edit control's own handling of a message.
    long BaseDispatch(const Event& event) { return EventContext::Dispatch(event); }

private:
    FieldControl& field_;
};

class SingleLineField : public FieldControl {
public:
    SingleLineField(DialogWindow* dialog, uint16_t controlId, ChangeNode* owner, bool standardStyle = false,
                    bool autoScroll = false, bool help = false);
    SingleLineField(Window* parent, uint16_t id, const Rectangle& area, ChangeNode* owner, bool standardStyle = false,
                    bool autoScroll = false, bool help = false);

    Edit* GetControl() const override { return edit_.get(); }
    void ShowHelp() override;
    long FilterMessage(const Event& event) override;

private:
    void Configure(bool standardStyle, bool autoScroll, bool help);
    std::unique_ptr<FieldEdit<SingleLineEdit>> edit_;
};

class MultiLineField : public FieldControl {
public:
    MultiLineField(DialogWindow* dialog, uint16_t controlId, ChangeNode* owner, bool standardStyle = false,
                   bool help = false, bool multiStyle0 = false, bool multiStyle1 = false);
    MultiLineField(Window* parent, uint16_t id, const Rectangle& area, ChangeNode* owner, bool standardStyle = false,
                   bool help = false);

    Edit* GetControl() const override { return edit_.get(); }
    void ShowHelp() override;
    long FilterMessage(const Event& event) override;

private:
    // Breaks the line for an Enter key down; its character, which the key's translation queues
    // behind it, is then dropped, so that one Enter gives one line break.
    long BreakLine();

    std::unique_ptr<FieldEdit<MultiLineEdit>> edit_;
    uint8_t ctrlHeld_ = 0;
    uint8_t dropReturnChar_ = 0;
};
