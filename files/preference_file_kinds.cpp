/*
 * Opens, saves and resets preference files, with two small kinds that differ in default name,
 * batch number and whether they have a password. Open reads every section of the file, whatever
 * SetSections chose; that choice counts for Save alone. Neither Open nor Save changes the stored
 * name.
 */
#include "files/preference_file_kinds.h"

#include "core/res_message.h"
#include "files/all_settings.h"
#include "files/services/file_kind_services.h"
#include "frame/services/frame_services.h"

#include <algorithm>

namespace {

constexpr uint16_t kOpenPreferenceFileTitle = 1341;

}  // namespace

PreferenceFileKind::PreferenceFileKind(SetupFileFlags* flags, uint16_t defaultNameId, int16_t batchNumber)
    : FileKind(flags), defaultNameId_(defaultNameId), batchNumber_(batchNumber)
{
    SetDefaultPath();
}

void PreferenceFileKind::SetSections(const uint16_t* ids, int16_t count)
{
    if (!ids || count < 0) {
        sectionCount_ = kAllSections;
        return;
    }
    // Only the first 28 ids fit the array: a count of 40 is cut to 28.
    sectionCount_ = int16_t(std::min<std::size_t>(std::size_t(count), kMaxSections));
    for (int16_t i = 0; i < sectionCount_; ++i)
        sections_[std::size_t(i)] = ids[i];
}

int16_t PreferenceFileKind::Open(const char* name, bool, win::HWND owner)
{
    const std::string chosen = IsBlankName(name) ? storedName_ : name;
    RecordOpen(chosen.c_str(), 0, batchNumber_, kOpenPreferenceFileTitle);
    // The open has been recorded by now, so it stays in the batch even if nothing is read.
    if (!BatchShouldPerform())
        return FileKindResult::Done;
    uint16_t error = 0;
    const bool any = ReadAllSettings(chosen.c_str(), nullptr, kAllSections, false, Password(), &error);
    if (error != SettingsReadError::None && error != SettingsReadError::Damaged) {
        // The system's error of opening the file: it cannot be opened.
        ReportIoError(chosen.c_str(), false, 500);
        return FileKindResult::NotDone;
    }
    // Tested before the damage, so a damaged file that gave no section gets this message and not
    // the damage report.
    if (!any) {
        ShowWarningArg(file_kind_text::NoPreferenceSections, chosen.c_str(), owner);
        return FileKindResult::NotDone;
    }
    // A file damaged part way: the sections before the damage were taken, the rest keep what
    // they held, and the user is told.
    if (error == SettingsReadError::Damaged) {
        ReportIoError(chosen.c_str(), false, error);
        return FileKindResult::NotDone;
    }
    return FileKindResult::Done;
}

int16_t PreferenceFileKind::Save(const char* name, bool saveAs, win::HWND)
{
    // A plain save ignores the name passed in; a save under a new name with null is refused as
    // blank.
    const std::string chosen = saveAs ? (name ? name : "") : storedName_;
    if (IsBlankName(chosen.c_str()))
        return RefuseNoFileName();
    const uint16_t* list = sectionCount_ == kAllSections ? nullptr : sections_.data();
    if (!WriteAllSettings(chosen.c_str(), list, sectionCount_, false, Password())) {
        ReportIoError(chosen.c_str(), true, 1);
        return FileKindResult::NotDone;
    }
    // A partial choice, such as 5 sections, leaves other preferences unwritten, so they are not
    // noted as saved.
    if (sectionCount_ == kAllSections || std::size_t(sectionCount_) == kMaxSections)
        GetFileKindServices().notePreferencesSaved();
    return FileKindResult::Done;
}

int16_t PreferenceFileKind::Reset()
{
    storedName_.clear();
    return 0;
}

UserPreferenceFileKind::UserPreferenceFileKind(SetupFileFlags* flags) : PreferenceFileKind(flags, 1721, 2) {}

CompanyPreferenceFileKind::CompanyPreferenceFileKind(SetupFileFlags* flags) : PreferenceFileKind(flags, 1722, 3) {}
