// NotesTemplate: the Notes template, a form on dialog 2177 whose one multi-line edit fills the
// pane and shows the notes of the active project's current task. The notes are committed when
// the edit loses or gains the focus, as one undo step; Clear empties them as another. Without
// a current task the edit is hidden.
#pragma once

#include <cstdint>
#include <memory>

#include "lists/template_pane.h"

class MultiLineField;
class Task;

namespace notes_template_ids {
inline constexpr uint16_t kDialog = 2177;
inline constexpr uint16_t kNotes = 2178;
}  // namespace notes_template_ids

class NotesTemplate final : public TemplatePane {
public:
    NotesTemplate(::Window* host, ChangeNode* hostNode);
    ~NotesTemplate() override;

    // ---- TemplatePane ----
    int16_t ControlCount() const override { return 1; }
    TemplateControlKind ControlKind(int16_t) const override { return TemplateControlKind::Edit; }
    Control* ControlAt(int16_t entry) const override;
    int16_t FocusCode() const override;
    bool RunMenuItem(uint16_t item) override;
    void InitMenuItems(win::HMENU bar) override;
    bool Command(uint16_t code) override;

    // ---- Events ----
    long ReSize(const ReSizeEvt& event) override;
    long HelpRequest(const Event& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    void Notify(const ChangeRecord& record) override;

    // Shows the current task's notes, or hides the edit without a task.
    void Refresh();
    MultiLineField& NotesEdit() const { return *notes_; }

private:
    // Takes a modified edit's text into the notes in the group "Edit Notes Template"; true when
    // the task changed.
    bool CommitNotes();
    void ClearNotes();
    void FitEdit();

    std::unique_ptr<MultiLineField> notes_;
    bool shown_ = true;
};
