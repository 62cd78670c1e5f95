// SetupFileFlags: which of the seven setup libraries (reports, graphs, filters,
// headers/footers, formulas, calendars, batch commands) have unsaved changes and which could
// not be opened for writing during start-up; it loads and saves the libraries by bit mask
// through their file kinds, asks at exit what to do with changed libraries, and lists the
// inaccessible ones when start-up ends.
//
// Every bit or mask given is first reduced to its low 7 bits, so that only library bits are
// ever kept; loops over the bits visit 1, 2, 4, ... 64 in this order.
#pragma once

#include "platform/kernel/win_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace SetupLibraryBit {
inline constexpr uint16_t Reports = 1;
inline constexpr uint16_t Graphs = 2;
inline constexpr uint16_t Filters = 4;
inline constexpr uint16_t HeadersFooters = 8;
inline constexpr uint16_t Formulas = 16;
inline constexpr uint16_t Calendars = 32;
inline constexpr uint16_t Batch = 64;
inline constexpr uint16_t All = 127;
}  // namespace SetupLibraryBit

// What the flags need of a library's file kind; each kind registers itself when it is built.
class SetupLibraryKind {
public:
    virtual ~SetupLibraryKind() = default;
    virtual std::string CurrentFileName() const = 0;
    // Whether the library's file was opened for reading only.
    virtual bool IsReadOnly() const = 0;
    // Reads the library from its stored file name.
    virtual void Open() = 0;
    // Saves the library in place; false when that failed (its message shown).
    [[nodiscard]] virtual bool Save() = 0;
};

// The answers of the Setup changes dialog.
namespace SetupChangesAnswer {
inline constexpr int16_t Save = 1;
inline constexpr int16_t Discard = 2;  // also OK in the access-problem mode
inline constexpr int16_t Cancel = 3;
}  // namespace SetupChangesAnswer

// What the Setup changes dialog shows: one row per library in the dialog's order (batch
// commands, calendars, filters, formulas, graphs, headers/footers, reports).
struct SetupChangesRow {
    uint16_t bit = 0;
    uint16_t labelId = 0;  // the row's label control
    uint16_t nameId = 0;   // the row's file-name control
    std::string fileName;  // the text of the file-name control
    bool shown = false;
};
struct SetupChangesContent {
    bool accessProblemMode = false;
    std::array<SetupChangesRow, 7> rows;
};

class SetupFileFlags {
public:
    uint16_t Changed() const { return changed_; }
    uint16_t AccessProblems() const { return accessProblems_; }
    bool StartupOver() const { return startupOver_; }
    bool RemovableNoticeDue() const { return removableNoticeDue_; }
    void SetRemovableNoticeDue() { removableNoticeDue_ = true; }

    uint16_t MarkChanged(uint16_t bit);
    // A library built with its defaults because its file is missing (a first start): it counts
    // as changed, to be saved under its default name, but is not asked about at exit until the
    // user changes it.
    uint16_t MarkBuiltWithDefaults(uint16_t bit);
    uint16_t MarkAccessProblem(uint16_t bit);
    // Removes the bit from both the changed and the access-problem bits.
    uint16_t ClearChanged(uint16_t bit);

    // The kinds of the libraries; null until registered.
    void RegisterKind(uint16_t bit, SetupLibraryKind* kind);
    SetupLibraryKind* KindOf(uint16_t bit) const;
    bool IsReadOnly(uint16_t bit) const;
    // The default file name of a library ("KW6.FLT" for filters), empty for other values.
    static std::string DefaultFileName(uint16_t bit);

    void LoadFiles(uint16_t mask);
    // Saves every library of the mask that has unsaved changes; false when one failed.
    [[nodiscard]] bool SaveFlagged(uint16_t mask);

    // The dialog's content in the changes mode (the changed libraries) or, before start-up
    // ended, in the access-problem mode (the libraries that could not be opened for writing).
    SetupChangesContent Content(bool accessProblemMode) const;

    // The dialog itself, run modally on the owner with the answer preset; until the frame
    // registers it the answer stays as preset.
    using DialogRunner = std::function<int16_t(win::HWND owner, const SetupChangesContent&, int16_t preset)>;
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // At exit: Done when nothing changed, after Discard (the changes are dropped) or after
    // Save (the changes are kept for SaveFlagged); Cancelled when the user cancelled or
    // closed the dialog without a button.
    int16_t AskSaveChanges(win::HWND owner);
    // At the end of start-up: lists the inaccessible libraries, warns about removable media,
    // and from then on problems are reported when they happen.
    void EndStartup(win::HWND owner);

private:
    static uint16_t Reduce(uint16_t bit) { return uint16_t(bit & SetupLibraryBit::All); }
    int16_t RunDialog(win::HWND owner, bool accessProblemMode, int16_t preset) const;

    uint16_t changed_ = 0;
    uint16_t untouchedDefaults_ = 0;  // changed only by being built with their defaults
    uint16_t accessProblems_ = 0;
    bool startupOver_ = false;
    bool removableNoticeDue_ = false;
    std::array<SetupLibraryKind*, 7> kinds_{};
    DialogRunner runDialog_;
};

// Makes flags the application's setup-library flags: the model and the editors then report
// library changes to it, the start-up loads libraries through it and the exit saves the
// changed ones (the entries of GetFilesServices()). Null withdraws it and the entries.
void RegisterSetupFileFlags(SetupFileFlags* flags);
SetupFileFlags* RegisteredSetupFileFlags();
