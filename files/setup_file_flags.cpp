/*
 * Tracks in three bit sets which setup libraries are changed, built with untouched defaults or
 * inaccessible, and acts on them. Through the entries that registration puts into
 * GetFilesServices(), other code marks, loads and saves libraries without knowing this class. The
 * marking methods keep untouchedDefaults_ a subset of changed_, and the exit question and the
 * changes dialog work on the difference of the two. At exit AskSaveChanges has to run before
 * SaveFlagged, because it only trims or keeps changed_ and saves nothing itself.
 */
#include "files/setup_file_flags.h"

#include "core/res_message.h"
#include "files/services/files_services.h"

namespace {

constexpr uint16_t kReadOnlyTextId = 1472;
constexpr uint16_t kOpenParenthesisId = 6032;
constexpr uint16_t kCloseParenthesisId = 6033;
constexpr uint16_t kNullFileTextId = 6920;
constexpr uint16_t kRemovableMediaWarningId = 6414;

// The rows of the dialog, in its order: the library's bit, its label and its file-name control.
struct RowPlace {
    uint16_t bit;
    uint16_t labelId;
    uint16_t nameId;
};
constexpr std::array<RowPlace, 7> kRows = {{
    {SetupLibraryBit::Batch, 6641, 6648},
    {SetupLibraryBit::Calendars, 6642, 6649},
    {SetupLibraryBit::Filters, 6643, 6650},
    {SetupLibraryBit::Formulas, 6644, 6651},
    {SetupLibraryBit::Graphs, 6645, 6652},
    {SetupLibraryBit::HeadersFooters, 6646, 6653},
    {SetupLibraryBit::Reports, 6647, 6654},
}};

// The index of a single library bit (1 -> 0 ... 64 -> 6), -1 for any other value.
int IndexOf(uint16_t bit)
{
    for (int i = 0; i < 7; ++i) {
        if (bit == uint16_t(1u << i))
            return i;
    }
    return -1;
}

// Holds the one registered pointer, null until RegisterSetupFileFlags sets it. The object is not
// owned, so it has to be withdrawn with null before it is destroyed.
SetupFileFlags*& Registered()
{
    static SetupFileFlags* flags = nullptr;
    return flags;
}

}  // namespace

void RegisterSetupFileFlags(SetupFileFlags* flags)
{
    Registered() = flags;
    FilesServices& services = GetFilesServices();
    // A freshly built FilesServices supplies the default entries. They have to come back when the
    // pointer is null, since the lambdas below call through Registered() without testing it.
    if (!flags) {
        services.markSetupFileChanged = FilesServices{}.markSetupFileChanged;
        services.loadSetupFiles = FilesServices{}.loadSetupFiles;
        services.saveChangedSetupFiles = FilesServices{}.saveChangedSetupFiles;
        return;
    }
    // The lambdas capture nothing and ask Registered() at each call, so they follow a later
    // registration of another object.
    services.markSetupFileChanged = [](uint16_t bit) { Registered()->MarkChanged(bit); };
    services.loadSetupFiles = [](uint16_t mask) { Registered()->LoadFiles(mask); };
    services.saveChangedSetupFiles = [](win::HWND) { return Registered()->SaveFlagged(SetupLibraryBit::All); };
}

SetupFileFlags* RegisteredSetupFileFlags() { return Registered(); }

uint16_t SetupFileFlags::MarkChanged(uint16_t bit)
{
    // A value of 132 becomes 4 here; a mask of several bits marks them all.
    bit = Reduce(bit);
    changed_ = uint16_t(changed_ | bit);
    // From now on the library counts as the user's work, so AskSaveChanges asks about it.
    untouchedDefaults_ = uint16_t(untouchedDefaults_ & ~bit);
    return bit;
}

uint16_t SetupFileFlags::MarkBuiltWithDefaults(uint16_t bit)
{
    bit = Reduce(bit);
    // A library the user changed already stays one to ask about.
    untouchedDefaults_ = uint16_t(untouchedDefaults_ | (bit & ~changed_));
    // Has to follow the line above: with the bit already in changed_, bit & ~changed_ would be 0
    // and the library would be asked about like a user's change.
    changed_ = uint16_t(changed_ | bit);
    return bit;
}

uint16_t SetupFileFlags::MarkAccessProblem(uint16_t bit)
{
    bit = Reduce(bit);
    accessProblems_ = uint16_t(accessProblems_ | bit);
    return bit;
}

uint16_t SetupFileFlags::ClearChanged(uint16_t bit)
{
    bit = Reduce(bit);
    changed_ = uint16_t(changed_ & ~bit);
    // Cleared together with changed_; a bit left here would come back as changed when
    // AskSaveChanges copies untouchedDefaults_ into changed_.
    untouchedDefaults_ = uint16_t(untouchedDefaults_ & ~bit);
    accessProblems_ = uint16_t(accessProblems_ & ~bit);
    return bit;
}

void SetupFileFlags::RegisterKind(uint16_t bit, SetupLibraryKind* kind)
{
    // Zero or a mask of several bits, such as 3, has no index and is ignored. Registering a bit
    // again replaces its kind.
    const int index = IndexOf(bit);
    if (index >= 0)
        kinds_[std::size_t(index)] = kind;
}

SetupLibraryKind* SetupFileFlags::KindOf(uint16_t bit) const
{
    const int index = IndexOf(bit);
    return index < 0 ? nullptr : kinds_[std::size_t(index)];
}

bool SetupFileFlags::IsReadOnly(uint16_t bit) const
{
    const SetupLibraryKind* kind = KindOf(bit);
    return kind && kind->IsReadOnly();
}

std::string SetupFileFlags::DefaultFileName(uint16_t bit)
{
    // The string ids of the libraries' default file names ("KW6.FLT" for filters).
    switch (bit) {
    case SetupLibraryBit::Reports:
        return LoadResText(1719);
    case SetupLibraryBit::Graphs:
        return LoadResText(1718);
    case SetupLibraryBit::Filters:
        return LoadResText(1725);
    case SetupLibraryBit::HeadersFooters:
        return LoadResText(1724);
    case SetupLibraryBit::Formulas:
        return LoadResText(1720);
    case SetupLibraryBit::Calendars:
        return LoadResText(1723);
    case SetupLibraryBit::Batch:
        return LoadResText(6016);
    default:
        return {};
    }
}

void SetupFileFlags::LoadFiles(uint16_t mask)
{
    mask = Reduce(mask);
    // Libraries without a kind are passed over here, unlike in SaveFlagged. After 64 the bit
    // becomes 128, which ends the loop.
    for (uint16_t bit = 1; bit <= 64; bit = uint16_t(bit << 1)) {
        if ((mask & bit) != 0) {
            if (SetupLibraryKind* kind = KindOf(bit))
                kind->Open();
        }
    }
}

bool SetupFileFlags::SaveFlagged(uint16_t mask)
{
    mask = Reduce(mask);
    bool good = true;
    for (uint16_t bit = 1; bit <= 64; bit = uint16_t(bit << 1)) {
        // This method clears no bit itself: a library leaves changed_ only through ClearChanged or
        // a Discard answer.
        if ((mask & changed_ & bit) == 0)
            continue;
        // A changed library without a kind cannot be saved: it stays changed and counts as
        // a failure, so that nothing is dropped silently.
        SetupLibraryKind* kind = KindOf(bit);
        // A failure does not end the loop, so the remaining libraries still get their save.
        if (!kind || !kind->Save())
            good = false;
    }
    return good;
}

SetupChangesContent SetupFileFlags::Content(bool accessProblemMode) const
{
    SetupChangesContent content;
    content.accessProblemMode = accessProblemMode;
    // With changed_ 5 and untouchedDefaults_ 4 only bit 1, the reports row, is shown.
    const uint16_t shownBits = accessProblemMode ? accessProblems_ : uint16_t(changed_ & ~untouchedDefaults_);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        SetupChangesRow& row = content.rows[i];
        row.bit = kRows[i].bit;
        row.labelId = kRows[i].labelId;
        row.nameId = kRows[i].nameId;
        row.shown = (shownBits & row.bit) != 0;
        const SetupLibraryKind* kind = KindOf(row.bit);
        const std::string name = kind ? kind->CurrentFileName() : std::string();
        // A library without a kind and one whose kind has no file name yet are treated alike: both
        // show the default name behind the null-file text.
        if (name.empty()) {
            row.fileName = LoadResText(kNullFileTextId) + DefaultFileName(row.bit);
        } else {
            row.fileName = IsReadOnly(row.bit) ? LoadResText(kOpenParenthesisId) + LoadResText(kReadOnlyTextId) +
                                                     LoadResText(kCloseParenthesisId) + " " + name
                                               : name;
        }
    }
    return content;
}

int16_t SetupFileFlags::RunDialog(win::HWND owner, bool accessProblemMode, int16_t preset) const
{
    // Without a runner nobody can answer, so AskSaveChanges then ends in Cancel and the changes
    // stay.
    if (!runDialog_)
        return preset;
    return runDialog_(owner, Content(accessProblemMode), preset);
}

int16_t SetupFileFlags::AskSaveChanges(win::HWND owner)
{
    // Only what the user changed is asked about; libraries built with their defaults are saved
    // without a question.
    if ((changed_ & ~untouchedDefaults_) == 0)
        return SetupChangesAnswer::Discard;
    // Preset to Cancel: a dialog ended without a button keeps the changes and the program.
    switch (RunDialog(owner, false, SetupChangesAnswer::Cancel)) {
    case SetupChangesAnswer::Discard:
        // With changed_ 5 and untouchedDefaults_ 4 this leaves 4: the reports change is dropped,
        // while SaveFlagged still writes the filters built with defaults.
        changed_ = untouchedDefaults_;
        return SetupChangesAnswer::Discard;
    // changed_ stays whole for SaveFlagged; the Discard returned here only tells the caller to go
    // on.
    case SetupChangesAnswer::Save:
        return SetupChangesAnswer::Discard;
    default:
        return SetupChangesAnswer::Cancel;
    }
}

void SetupFileFlags::EndStartup(win::HWND owner)
{
    // The answer is not used, as this list only informs.
    if (accessProblems_ != 0)
        RunDialog(owner, true, SetupChangesAnswer::Discard);
    if (removableNoticeDue_)
        ShowWarning(kRemovableMediaWarningId, owner);
    startupOver_ = true;
}
