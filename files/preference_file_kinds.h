// The file kinds of the preference files: the user's ("*.ini", default "KW6.INI") and the
// company's ("*.prf", default "KW6.PRF"), both in the text form of the settings file. Opening
// reads every section the file holds; saving writes the sections chosen for the next save
// (all by default), and the company kind keeps its password with them.
#pragma once

#include "core/string.h"
#include "files/file_kind.h"

#include <array>
#include <cstdint>
#include <string>

class PreferenceFileKind : public FileKind {
public:
    static constexpr int16_t kAllSections = -1;
    static constexpr std::size_t kMaxSections = 28;

    uint16_t TypeNameId() const override { return 1733; }
    uint16_t DefaultNameId() const override { return defaultNameId_; }
    int16_t Open(const char* name, bool merge, win::HWND owner) override;
    int16_t Save(const char* name, bool saveAs, win::HWND owner) override;
    // The stored name goes: the next save needs a name.
    int16_t Reset() override;
    std::string CurrentFileName() const override { return storedName_; }
    void SetFileName(const char* name) override { storedName_ = name ? name : ""; }
    bool MayClose() const override { return false; }
    // Every file dialog starts with all sections chosen.
    void BeforeFileDialog() override { sectionCount_ = kAllSections; }

    // The company password (its stored form), null for the user kind.
    virtual String* Password() { return nullptr; }

    // The sections the next save writes: count -1 for all; ids beyond 28 are not kept.
    void SetSections(const uint16_t* ids, int16_t count);
    int16_t SectionCount() const { return sectionCount_; }
    const uint16_t* Sections() const { return sections_.data(); }

protected:
    PreferenceFileKind(SetupFileFlags* flags, uint16_t defaultNameId, int16_t batchNumber);

private:
    uint16_t defaultNameId_;
    int16_t batchNumber_;
    std::string storedName_;
    std::array<uint16_t, kMaxSections> sections_{};
    int16_t sectionCount_ = kAllSections;
};

class UserPreferenceFileKind final : public PreferenceFileKind {
public:
    explicit UserPreferenceFileKind(SetupFileFlags* flags);
};

class CompanyPreferenceFileKind final : public PreferenceFileKind {
public:
    explicit CompanyPreferenceFileKind(SetupFileFlags* flags);
    String* Password() override { return &password_; }

private:
    String password_;
};
