/*
 * Keeps the one table that owns the file kinds, indexed by FileKindId, and makes, finds and
 * destroys its entries. The set-up flags should be registered before a kind is made, because the
 * kind receives them at construction and a library kind is also entered in them under its bit.
 * That entry is a plain pointer, so Destroy withdraws it before the object goes.
 */
#include "files/file_kinds.h"

#include "files/document_file_kinds.h"
#include "files/library_file_kinds.h"
#include "files/preference_file_kinds.h"
#include "files/setup_file_flags.h"

#include <array>
#include <memory>

namespace {

std::array<std::unique_ptr<FileKind>, FileKindId::Count>& Kinds()
{
    static std::array<std::unique_ptr<FileKind>, FileKindId::Count> kinds;
    return kinds;
}

template <class Kind>
void Make(int16_t id)
{
    auto kind = std::make_unique<Kind>(RegisteredSetupFileFlags());
    if constexpr (std::is_base_of_v<SetupLibraryFileKind, Kind>) {
        if (SetupFileFlags* flags = RegisteredSetupFileFlags())
            flags->RegisterKind(kind->Bit(), kind.get());
    }
    // Moving the unique_ptr leaves the object where it is, so the pointer registered above stays
    // valid. A kind already in the slot is deleted by this assignment.
    Kinds()[std::size_t(id)] = std::move(kind);
}

void Destroy(int16_t id)
{
    std::unique_ptr<FileKind>& kind = Kinds()[std::size_t(id)];
    if (auto* library = dynamic_cast<SetupLibraryFileKind*>(kind.get())) {
        // The entry is cleared only while it still points to this object, so another kind
        // registered for the same bit is kept.
        if (SetupFileFlags* flags = RegisteredSetupFileFlags(); flags && flags->KindOf(library->Bit()) == library)
            flags->RegisterKind(library->Bit(), nullptr);
    }
    kind.reset();
}

}  // namespace

FileKind* GetFileKind(int16_t id)
{
    if (id < 0 || id >= FileKindId::Count)
        return nullptr;
    return Kinds()[std::size_t(id)].get();
}

void CreateCalendarFileKind() { Make<CalendarFileKind>(FileKindId::Calendars); }
void DestroyCalendarFileKind() { Destroy(FileKindId::Calendars); }
void CreateFormulaFileKind() { Make<FormulaFileKind>(FileKindId::Formulas); }
void DestroyFormulaFileKind() { Destroy(FileKindId::Formulas); }

void CreateFileKinds()
{
    Make<ProjectFileKind>(FileKindId::Project);
    Make<TextFileKind>(FileKindId::Text);
    Make<MpxFileKind>(FileKindId::Mpx);
    Make<TableFileKind>(FileKindId::Table);
    Make<ReportFileKind>(FileKindId::Reports);
    Make<GraphFileKind>(FileKindId::Graphs);
    Make<FilterFileKind>(FileKindId::Filters);
    Make<HeaderFooterFileKind>(FileKindId::HeadersFooters);
    Make<UserPreferenceFileKind>(FileKindId::UserPreferences);
    Make<CompanyPreferenceFileKind>(FileKindId::CompanyPreferences);
    Make<BatchFileKind>(FileKindId::Batch);
}

void DestroyFileKinds()
{
    for (int16_t id = 0; id < FileKindId::Count; ++id) {
        // These two have their own destroy functions, matching the separate way they are made.
        if (id != FileKindId::Calendars && id != FileKindId::Formulas)
            Destroy(id);
    }
}

void PrepareFileKindsForDialog()
{
    for (const std::unique_ptr<FileKind>& kind : Kinds()) {
        if (kind)
            kind->BeforeFileDialog();
    }
}

uint16_t FileKindUnsavedBit(int16_t fileType)
{
    // Indexed by the dialog's file type, not by FileKindId: type 4 gives 1 and type 3 gives 0.
    static constexpr uint16_t kBits[16] = {128, 256, 32, 0, 1, 2, 4, 8, 16, 64, 0, 128, 256, 0, 0, 128};
    return fileType >= 0 && fileType < 16 ? kBits[fileType] : 0;
}
