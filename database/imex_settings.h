// ImexSettings: everything the user chooses for import and export: for text files and for
// databases apart, which of the seven tables take part and which fields each carries; the
// field separator and header option of text files; the data source with its connection
// parameters; the repository catalog and current repository; and whether database column names
// use the English field names. One object lives for the whole run; the settings file keeps it
// in the section "IMEX Misc" and fourteen field-list sections.
#pragma once

#include "database/imex_connection.h"
#include "database/imex_field_list.h"
#include "database/imex_record.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CalendarRowAdapter;
class DistributionRowAdapter;
class ImexColumnPlans;
class SettingsFile;

using ImexParameterRow = ParameterRow;

namespace imex_separators {
inline constexpr int16_t Comma = 0;
inline constexpr int16_t Tab = 1;
inline constexpr int16_t Semicolon = 2;
}  // namespace imex_separators

class ImexSettings {
public:
    static constexpr std::size_t kCatalogChars = 45;
    static constexpr std::size_t kLoginIdChars = 10;

    // Builds the defaults and makes this the application's settings.
    ImexSettings();
    ~ImexSettings();
    ImexSettings(const ImexSettings&) = delete;
    ImexSettings& operator=(const ImexSettings&) = delete;

    int16_t GetMode() const { return mode_; }
    void SetMode(int16_t mode) { mode_ = mode ? 1 : 0; }
    bool IsDatabaseMode() const { return mode_ == 1; }
    int16_t GetSeparatorIndex() const { return separator_; }
    void SetSeparatorIndex(int16_t index);
    uint8_t GetHeaderFlag() const { return headerFlag_; }
    void SetHeaderFlag(uint8_t flag) { headerFlag_ = flag ? 1 : 0; }
    uint8_t GetEnglishNamesFlag() const { return englishNames_; }
    void SetEnglishNamesFlag(uint8_t flag) { englishNames_ = flag ? 1 : 0; }
    void SetFieldsChanged() { fieldsChanged_ = 1; }
    void ClearFieldsChanged() { fieldsChanged_ = 0; }
    bool FieldsChanged() const { return fieldsChanged_ != 0; }

    // The current mode's settings of table codes 2 to 8, the working settings for 0, else null.
    ImexTableSettings* TableSettings(int16_t tableCode);
    // A table's settings of a given mode.
    ImexTableSettings* ModeTableSettings(int16_t tableCode, bool database);
    // which 1: the saved connection, 0: the working one.
    ImexConnection& Connection(int which) { return which ? connection_ : workingConnection_; }
    // which 1: the saved catalog and repository, 0: the working pair (none outside the dialog).
    std::optional<std::string>& Catalog(int which) { return which ? catalog_ : workingCatalog_; }
    std::optional<std::string>& Repository(int which) { return which ? repository_ : workingRepository_; }
    bool TextDistributionSelected() const;
    // which 3: the working list, else the text task list holds the extra field "Remain Start".
    bool HasRemainStartColumn(int which);

    // Working copies for the dialogs.
    void BeginTableEdit(int16_t tableCode);
    void CommitTableEdit(int16_t tableCode);
    void DiscardTableEdit();
    int16_t WorkingItemCount() const;
    void BeginConnectionEdit();
    void SetWorkingConnection(std::string dataSourceName, ParameterRows rows, uint8_t prompt);
    void MakeDefaultParameters();
    void CommitConnectionEdit();
    void DiscardConnectionEdit();
    void BeginRepositoryEdit();
    void CommitRepositoryEdit();
    void DiscardRepositoryEdit();

    // The template record of a table code, and of a key-table index.
    ImexRecord* TableTemplate(int16_t tableCode);
    ImexRecord* KeyTemplate(int16_t keyIndex);
    std::string& LoginId() { return loginId_; }

    // The column lists and input plans of the last runs, kept for the next.
    ImexColumnPlans& ColumnPlans() { return *columnPlans_; }

    // The key-field table from the project, task and resource lists of the current mode.
    void SetKeyTableFromFieldLists();
    // FinishFieldList on the task and resource lists of the current mode.
    void RefreshTaskAndResourceLists();
    // Names the items of every table (database mode only).
    void NameAllDatabaseItems();

private:
    void MakeTemplates();

    int16_t mode_ = 0;
    std::array<ImexTableSettings, imex_tables::kCount> databaseTables_;
    std::array<ImexTableSettings, imex_tables::kCount> textTables_;
    ImexConnection connection_;
    std::optional<std::string> catalog_;
    std::optional<std::string> repository_;
    int16_t separator_ = imex_separators::Tab;
    uint8_t headerFlag_ = 1;
    uint8_t englishNames_ = 0;
    ImexTableSettings working_;
    ImexConnection workingConnection_;
    std::optional<std::string> workingCatalog_;
    std::optional<std::string> workingRepository_;
    uint8_t fieldsChanged_ = 0;

    std::unique_ptr<DistributionRowAdapter> distributionTemplate_;
    std::unique_ptr<CalendarRowAdapter> calendarTemplate_;
    std::array<std::unique_ptr<ImexRecord>, imex_tables::kCount> templates_;
    std::string loginId_;
    std::unique_ptr<ImexColumnPlans> columnPlans_;
};

// The application's settings; null before they are made and after they go.
ImexSettings* GetImexSettings();

// The reader and writer of the import/export sections, in the binary or the text form of the
// settings file. A read that fails changes nothing in the binary form; in the text form the
// field lists read before the failure stay read.
bool ReadImexSettings(ImexSettings& settings, SettingsFile& file, bool binary);
bool WriteImexSettings(ImexSettings& settings, SettingsFile& file, bool binary);

// The name of a field-list section: "IMEX " + "Text " or "DB " + kind name + " Fields".
std::string FieldListSectionName(ImexSettings& settings, int16_t tableCode, bool database);
