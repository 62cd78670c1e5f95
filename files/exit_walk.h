// The exit walk: before the program ends, the open projects, the shared resource table and the
// setup libraries are offered for saving. The walk decides from what is unsaved and what still
// needs a file name which question to ask, saves what the user asks to save, and answers
// whether the program may end (ExitWalkResult in files/services/files_services.h): Done,
// Cancelled, or ProjectNeedsName / TableNeedsName when the frame must run the Save As dialog
// and walk again. Saved projects are closed on the way, so a repeated walk asks only about
// what is still open and unsaved.
//
// Nothing is discarded without a Discard answer: any other answer than Save or Discard (a
// prompt closed without a button) cancels the exit, and a failed save cancels it too.
#pragma once

#include <cstdint>

// The answers of the Save / Discard / Cancel prompt.
namespace SavePromptAnswer {
inline constexpr int16_t Save = 1;
inline constexpr int16_t Cancel = 3;
inline constexpr int16_t Discard = 6;
inline constexpr int16_t Close = 7;
}  // namespace SavePromptAnswer

// The numbers of the unsaved-changes questions of the walk.
namespace ExitQuestion {
inline constexpr int16_t TableNeverSaved = 3;
inline constexpr int16_t TableUnsaved = 5;
inline constexpr int16_t ProjectsUnsaved = 6;
}  // namespace ExitQuestion

// What the walk reads and does: the frame's side uses the open-project list, the resource
// table, the prompts and the file kinds. Projects are counted in list order from 0.
class ExitWalkSubject {
public:
    virtual ~ExitWalkSubject() = default;
    virtual int32_t ProjectCount() const = 0;
    virtual bool ProjectSaved(int32_t index) const = 0;
    virtual bool ProjectNeedsName(int32_t index) const = 0;
    virtual bool TableSaved() const = 0;
    virtual bool TableNeedsName() const = 0;

    // The Save / Discard / Cancel prompt with the message of the number.
    virtual int16_t AskUnsavedChanges(int16_t number) = 0;
    // Saves in place; false when the save failed (its message shown).
    [[nodiscard]] virtual bool SaveTable() = 0;
    [[nodiscard]] virtual bool SaveProject(int32_t index) = 0;
    virtual void MakeActive(int32_t index) = 0;
    // Closes every open project that does not need a file name.
    virtual void CloseNamedProjects() = 0;
    // The setup libraries' question: Done (saved or discarded as the user chose) or Cancelled.
    virtual int16_t AskSetupChanges() = 0;
};

int16_t PrepareExit(ExitWalkSubject& subject);
