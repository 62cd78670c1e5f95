// What the import/export settings harness and its seed writer share: the file layer's world
// with the resource and assignment prototypes, the exchange tables' descriptions, and the
// settings made as the program makes them, owning their sections.
#pragma once

#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "fuzz/fuzz_support.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "support/files_world.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace imexfuzz {

inline constexpr uint16_t kSections[] = {2400};
inline constexpr int16_t kSectionCount = 1;

// The settings as they were made, kept so that they can be put back by copying: every part a
// read or a dialog can change (both modes' table lists, the saved and the working connection,
// catalog and repository, the options, the key-field table). Making the settings again built
// the fourteen default field lists every time, a seventh of an input's time.
class ImexSettingsDefaults {
public:
    explicit ImexSettingsDefaults(ImexSettings& settings)
    {
        mode_ = settings.GetMode();
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            for (const bool database : {false, true})
                Tables(code, database) = *settings.ModeTableSettings(code, database);
        working_ = *settings.TableSettings(0);
        for (int which = 0; which < 2; ++which) {
            connections_[which] = settings.Connection(which);
            catalogs_[which] = settings.Catalog(which);
            repositories_[which] = settings.Repository(which);
        }
        separator_ = settings.GetSeparatorIndex();
        header_ = settings.GetHeaderFlag();
        english_ = settings.GetEnglishNamesFlag();
        fieldsChanged_ = settings.FieldsChanged();
        loginId_ = settings.LoginId();
        for (int i = 0; i < kKeyFieldCount; ++i)
            keyFields_[std::size_t(i)] = *KeyFieldEntry(int16_t(i));
    }

    KW6_FUZZ_UNCOUNTED void PutBack(ImexSettings& settings) const
    {
        settings.SetMode(mode_);
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            for (const bool database : {false, true})
                *settings.ModeTableSettings(code, database) = Tables(code, database);
        *settings.TableSettings(0) = working_;
        for (int which = 0; which < 2; ++which) {
            settings.Connection(which) = connections_[which];
            settings.Catalog(which) = catalogs_[which];
            settings.Repository(which) = repositories_[which];
        }
        settings.SetSeparatorIndex(separator_);
        settings.SetHeaderFlag(header_);
        settings.SetEnglishNamesFlag(english_);
        if (fieldsChanged_)
            settings.SetFieldsChanged();
        else
            settings.ClearFieldsChanged();
        settings.LoginId() = loginId_;
        for (int i = 0; i < kKeyFieldCount; ++i)
            *KeyFieldEntry(int16_t(i)) = keyFields_[std::size_t(i)];
    }

private:
    ImexTableSettings& Tables(int16_t code, bool database)
    {
        return tables_[std::size_t(code - imex_tables::First) * 2 + (database ? 1 : 0)];
    }
    const ImexTableSettings& Tables(int16_t code, bool database) const
    {
        return tables_[std::size_t(code - imex_tables::First) * 2 + (database ? 1 : 0)];
    }

    int16_t mode_ = 0;
    std::array<ImexTableSettings, imex_tables::kCount * 2> tables_;
    ImexTableSettings working_;
    std::array<ImexConnection, 2> connections_;
    std::array<std::optional<std::string>, 2> catalogs_;
    std::array<std::optional<std::string>, 2> repositories_;
    int16_t separator_ = 0;
    uint8_t header_ = 0;
    uint8_t english_ = 0;
    bool fieldsChanged_ = false;
    std::string loginId_;
    std::array<ImexKeyField, kKeyFieldCount> keyFields_;
};

class ImexSettingsWorld {
public:
    static ImexSettingsWorld& Get()
    {
        static ImexSettingsWorld world;
        return world;
    }
    // The settings back to their defaults.
    void Reset() { defaults_->PutBack(*GetImexSettings()); }

private:
    ImexSettingsWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        testsupport::FilesWorld::Get();
        if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
            std::abort();
        InstallDatabaseServices();
        GetDatabaseServices().buildImexTableDescriptors();
        GetDatabaseServices().createImexSettings();
        defaults_.emplace(*GetImexSettings());
    }

    std::optional<ImexSettingsDefaults> defaults_;
};

}  // namespace imexfuzz
