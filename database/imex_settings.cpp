/*
 * Keeps the exchange settings for database and text mode: two sets of table settings over one
 * shared set of record templates, with the separator, connection, catalog and repository beside
 * them. One instance at a time is current; the constructor publishes it and GetImexSettings
 * answers it. TableSettings picks the set by the current mode. Edits work on a separate copy: a
 * Begin method fills it from the stored values, Commit moves it back and Discard empties it.
 */
#include "database/imex_settings.h"

#include "database/calendar_row_adapter.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_column_plans.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/link.h"
#include "model/task.h"
#include "core/res_message.h"
#include "resource/resource.h"

namespace {

// Returned by reference so that the constructor and destructor can assign the pointer. It is null
// as long as no settings exist.
ImexSettings*& Current()
{
    static ImexSettings* settings = nullptr;
    return settings;
}

constexpr uint16_t kCatalogDefaultId = 2445;

}  // namespace

ImexSettings* GetImexSettings() { return Current(); }

void ImexSettings::MakeTemplates()
{
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (ImexKeyField* entry = KeyFieldEntry(int16_t(i))) {
            entry->repositoryTable.clear();
            entry->keyColumn.clear();
            entry->extKeyColumn.clear();
        }
    }
    loginId_.clear();
    // These two adapters belong to the settings, while the other five records come from the model
    // and resource prototypes and are only pointed to.
    distributionTemplate_ = std::make_unique<DistributionRowAdapter>();
    calendarTemplate_ = std::make_unique<CalendarRowAdapter>();
    const ModelPrototypes& model = GetPrototypes();
    // The order must follow the table codes, because index i stands for code First + i in
    // templates_ and in both sets of table settings.
    DataRecord* records[imex_tables::kCount] = {
        model.projectTemplate,
        model.taskTemplate,
        GetResourcePrototypes().templateRecord,
        model.linkTemplate,
        model.assignmentRecordTemplate,
        distributionTemplate_.get(),
        calendarTemplate_.get(),
    };
    for (int i = 0; i < imex_tables::kCount; ++i) {
        templates_[std::size_t(i)] = std::make_unique<ImexRecord>(records[i]);
        // Both modes point at the same template object, which templates_ owns. Making the
        // templates again replaces these objects, so the pointers must be set anew in the same
        // pass.
        databaseTables_[std::size_t(i)].templateRecord = templates_[std::size_t(i)].get();
        textTables_[std::size_t(i)].templateRecord = templates_[std::size_t(i)].get();
    }
}

ImexSettings::ImexSettings() : columnPlans_(std::make_unique<ImexColumnPlans>())
{
    Current() = this;
    // The answers look up the current settings at each call and hold no pointer to this object, so
    // without settings they give false and null.
    SetImexNamingAnswers({[] { return GetImexSettings() && GetImexSettings()->GetEnglishNamesFlag() != 0; },
                          [](int16_t keyIndex) { return GetImexSettings() ? GetImexSettings()->KeyTemplate(keyIndex) : nullptr; }});
    // The templates must exist before the default field lists are built, since each table refers
    // to its record through them.
    MakeTemplates();
    separator_ = imex_separators::Tab;
    headerFlag_ = 1;
    englishNames_ = 0;
    // The mode is kept in step with the set being filled, and the constructor ends in text mode.
    mode_ = 1;
    for (ImexTableSettings& table : databaseTables_)
        BuildDefaultFieldList(table, true);
    mode_ = 0;
    for (ImexTableSettings& table : textTables_)
        BuildDefaultFieldList(table, false);
    MakeDefaultParameters();
    workingConnection_.prompt = 1;
    workingConnection_.dataSourceName.clear();
    // The defaults were written to the working connection; the commit moves them into the stored
    // one and leaves the working one empty.
    CommitConnectionEdit();
    catalog_ = LoadResText(kCatalogDefaultId, int16_t(kCatalogChars + 1));
    repository_ = std::string();
}

ImexSettings::~ImexSettings()
{
    // If newer settings have become current in the meantime, they and their naming answers stay in
    // place.
    if (Current() == this) {
        Current() = nullptr;
        SetImexNamingAnswers({});
    }
}

void ImexSettings::SetSeparatorIndex(int16_t index)
{
    // An index outside the range from Comma to Semicolon, a negative one included, becomes Tab.
    separator_ = index >= imex_separators::Comma && index <= imex_separators::Semicolon ? index : imex_separators::Tab;
}

ImexTableSettings* ImexSettings::ModeTableSettings(int16_t tableCode, bool database)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return nullptr;
    auto& tables = database ? databaseTables_ : textTables_;
    return &tables[std::size_t(tableCode - imex_tables::First)];
}

ImexTableSettings* ImexSettings::TableSettings(int16_t tableCode)
{
    // Code 0 means the table being edited, whatever the mode.
    if (tableCode == 0)
        return &working_;
    return ModeTableSettings(tableCode, IsDatabaseMode());
}

bool ImexSettings::TextDistributionSelected() const
{
    return textTables_[std::size_t(imex_tables::Distribution - imex_tables::First)].selected != 0;
}

bool ImexSettings::HasRemainStartColumn(int which)
{
    // Value 3 asks about the table being edited; any other value asks about the text mode's task
    // table, even in database mode.
    const ImexTableSettings& table = which == 3 ? working_ : *ModeTableSettings(imex_tables::Task, false);
    return FindFieldItem(table, imex_extra::RemainStart, imex_kinds::Extra) >= 0;
}

void ImexSettings::BeginTableEdit(int16_t tableCode)
{
    // Code 0 would copy the working table onto itself, so it is left out.
    if (ImexTableSettings* table = TableSettings(tableCode); table && tableCode != 0)
        working_ = *table;
}

void ImexSettings::CommitTableEdit(int16_t tableCode)
{
    // The table is looked up by the current mode, so code and mode must be the same as at
    // BeginTableEdit. Otherwise another table would be overwritten, its template pointer included.
    ImexTableSettings* table = TableSettings(tableCode);
    if (!table || tableCode == 0)
        return;
    *table = std::move(working_);
    // An optional that has been moved from still counts as holding a value, so it is reset to read
    // as having no list.
    working_.fields.reset();
}

void ImexSettings::DiscardTableEdit() { working_.fields.reset(); }

// One more than the number of items: four items give 5, an empty list gives 1, and no list at all
// gives 0.
int16_t ImexSettings::WorkingItemCount() const { return int16_t(working_.fields ? working_.fields->size() + 1 : 0); }

void ImexSettings::BeginConnectionEdit() { workingConnection_ = connection_; }

void ImexSettings::SetWorkingConnection(std::string dataSourceName, ParameterRows rows, uint8_t prompt)
{
    workingConnection_.dataSourceName = std::move(dataSourceName);
    workingConnection_.rows = std::move(rows);
    workingConnection_.prompt = prompt ? 1 : 0;
}

void ImexSettings::MakeDefaultParameters()
{
    // "UID", "Login ID", "?" and "PWD", "Password", "?".
    workingConnection_.rows = ParameterRows{
        {LoadResText(2447, 46), LoadResText(2448, 46), LoadResText(2449, 46)},
        {LoadResText(2446, 46), LoadResText(2450, 46), LoadResText(2449, 46)},
    };
}

void ImexSettings::CommitConnectionEdit()
{
    connection_.prompt = workingConnection_.prompt;
    connection_.dataSourceName = std::move(workingConnection_.dataSourceName);
    connection_.rows = std::move(workingConnection_.rows);
    // Moved-from strings and rows have no guaranteed content, so they are cleared explicitly.
    workingConnection_.dataSourceName.clear();
    workingConnection_.rows.clear();
}

void ImexSettings::DiscardConnectionEdit()
{
    workingConnection_.dataSourceName.clear();
    workingConnection_.rows.clear();
}

void ImexSettings::BeginRepositoryEdit()
{
    workingCatalog_ = catalog_;
    workingRepository_ = repository_;
}

void ImexSettings::CommitRepositoryEdit()
{
    // BeginRepositoryEdit must come first: if the working pair holds nothing, the commit empties
    // the stored pair too.
    catalog_ = std::move(workingCatalog_);
    repository_ = std::move(workingRepository_);
    workingCatalog_.reset();
    workingRepository_.reset();
}

void ImexSettings::DiscardRepositoryEdit()
{
    workingCatalog_.reset();
    workingRepository_.reset();
}

ImexRecord* ImexSettings::TableTemplate(int16_t tableCode)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return nullptr;
    return templates_[std::size_t(tableCode - imex_tables::First)].get();
}

ImexRecord* ImexSettings::KeyTemplate(int16_t keyIndex)
{
    // Indexed by key field, and several keys share a table: keys 1 and 3 both lead to the task
    // template, keys 4 to 6 to the distribution template.
    static constexpr int16_t kTables[kKeyFieldCount] = {
        imex_tables::Project,      imex_tables::Task,         imex_tables::Resource,
        imex_tables::Task,         imex_tables::Distribution, imex_tables::Distribution,
        imex_tables::Distribution, imex_tables::Calendar,     imex_tables::Calendar,
    };
    if (keyIndex < 0 || keyIndex >= kKeyFieldCount)
        return nullptr;
    return TableTemplate(kTables[keyIndex]);
}

void ImexSettings::SetKeyTableFromFieldLists()
{
    // The lists read are those of the current mode, so this has to run again after a mode change.
    // The three codes are in range, so TableSettings does not answer null.
    for (const int16_t code : {imex_tables::Project, imex_tables::Task, imex_tables::Resource})
        SetKeyTableFromList(*TableSettings(code));
}

void ImexSettings::RefreshTaskAndResourceLists()
{
    for (const int16_t code : {imex_tables::Task, imex_tables::Resource}) {
        ImexTableSettings& table = *TableSettings(code);
        if (table.templateRecord)
            FinishFieldList(table.fields, *table.templateRecord, IsDatabaseMode());
    }
}

void ImexSettings::NameAllDatabaseItems()
{
    // Column names belong to database mode; in text mode the loop would reach the text tables.
    if (!IsDatabaseMode())
        return;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        NameDatabaseItems(*TableSettings(code), true);
}

std::string FieldListSectionName(ImexSettings& settings, int16_t tableCode, bool database)
{
    ImexRecord* tableTemplate = settings.TableTemplate(tableCode);
    const ImexTableInfo* table = FindImexTable(tableCode);
    // A template that has a record names its own kind; failing that, the table's resource text is
    // used, and an unknown code adds nothing. The mode's text is part of the name, so one table
    // has a separate section for each mode.
    std::string kindName = tableTemplate && tableTemplate->Record() ? tableTemplate->KindName()
                           : table                                  ? LoadResText(table->kindNameId, 46)
                                                                    : std::string();
    return LoadResText(2402, 46) + LoadResText(database ? 2404 : 2403, 46) + kindName + LoadResText(2405, 46);
}
