/*
 * Frames an exchange run and manages the column lists that carry values between records and rows.
 * Starting a session turns undo off and sets the mode of the shared settings; a text run then
 * splits the path, makes one file object per table and completes the export or import before the
 * constructor returns. Column lists are borrowed from the settings' column plans and given back by
 * FreeColumnLists, at the latest in the destructor. The free functions class field types, build a
 * list from a table's field items and find columns in it.
 */
#include "database/imex_session.h"

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "database/imex_column_plans.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "model/field_type.h"

namespace {

// The first of the three separator texts: ",", a tab, ";".
constexpr uint16_t kSeparatorTextId = 2416;
constexpr uint16_t kOpenForId = 5010;
constexpr uint16_t kOutputFailedId = 5013;

// Callers keep a reference to this text, so it is a static and not a temporary.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

// Durations, rates and units count as numbers only for a database; in a text file they are texts.
// A type without a case of its own is classed as text.
uint8_t ImexValueClassOf(int16_t fieldType, bool database)
{
    switch (fieldType) {
    case FieldType::Integer:
    case FieldType::Long:
    case 3:  // a floating-point field of the exchange's own descriptors
    case FieldType::Decimal:
        return imex_value_classes::Number;
    case FieldType::Duration:
    case FieldType::Rate:
    case FieldType::Units:
        return database ? imex_value_classes::Number : imex_value_classes::Text;
    case FieldType::Date:
        return imex_value_classes::Date;
    default:
        return imex_value_classes::Text;
    }
}

// The format is chosen apart from the value class: in database mode an Integer field is classed
// Number, yet falls to the default here and keeps the record's own text.
uint8_t ImexFormatOf(int16_t fieldType, bool database)
{
    if (!database)
        return imex_formats::OwnText;
    switch (fieldType) {
    case FieldType::Decimal:
        return imex_formats::Decimal;
    case FieldType::Duration:
        return imex_formats::Long;
    case FieldType::Date:
        return imex_formats::DateTime;
    case FieldType::Rate:
        return imex_formats::Rate;
    case FieldType::Units:
        return imex_formats::Units;
    default:
        return imex_formats::OwnText;
    }
}

void ImexColumn::SetValue(const std::string& text)
{
    if (skipped)
        return;
    // The width counts bytes of the string: at width 4, "Design" is stored as "Desi", and at width
    // 0 nothing is left of any text.
    value = text.size() > width ? text.substr(0, width) : text;
}

// Clearing a string keeps its heap buffer, so a value that has grown beyond the capacity of a
// fresh string is replaced by a new one, and a smaller value is just cleared. A skipped column
// goes back to having no value at all.
void ImexColumn::ForgetRun()
{
    parameterLength = 0;
    bindLength = 0;
    // (A value's room goes with it: a run holds no more memory after it than before it.)
    if (skipped)
        value.reset();
    else if (!value || value->capacity() > std::string().capacity())
        value.emplace();
    else
        value->clear();
    // The text source, the reader and the line step go back to unknown together, so that the next
    // run learns them afresh from its own first record.
    textSource = 0;
    fieldReader.reset();
    lineStep = 0;
    if (!dateTexts.Empty())
        dateTexts = ValueTextMemo();
    remainStartText.clear();
}

const std::string& ImexColumn::NoValueText() { return EmptyText(); }

std::optional<ImexColumnList> BuildColumnList(const ImexTableSettings& settings, bool database)
{
    // No field list gives no column list, which differs from an empty field list: that gives a
    // list with zero columns.
    if (!settings.fields)
        return std::nullopt;
    ImexColumnList list;
    list.reserve(settings.fields->size());
    for (const ImexFieldItem& item : *settings.fields) {
        // (Made in its place: a column is large, and a list is made for every table of a run.)
        ImexColumn& column = list.emplace_back();
        // The column is already in the list, so the size is its 1-based number: the first column
        // gets 1.
        column.number = uint16_t(list.size());
        if (database)
            column.name = item.columnName ? *item.columnName : std::string();
        // A skipped item still takes a place and a number, so the columns after it keep their
        // positions. It leaves the loop before a value is made, which keeps its value unset, its
        // width 0 and its class None.
        if (item.kind == imex_kinds::Skipped) {
            column.skipped = 1;
            column.fieldId = 0;
            column.fieldKind = imex_kinds::Skipped;
            continue;
        }
        int16_t type = imex_types::None;
        if (settings.templateRecord)
            type = settings.templateRecord->FieldType(item.fieldId, item.kind);
        int16_t width = item.width;
        if (item.kind == imex_kinds::ExtKey) {
            // The key-field table must be up to date by now, since the width is copied. A key
            // without an entry gets width 0, and SetValue would then cut its texts to nothing.
            const ImexKeyField* entry = KeyFieldEntry(item.fieldId);
            width = entry ? entry->width : int16_t(0);
        }
        // A negative width would wrap when made unsigned, -1 becoming 65535, so it is taken as 0.
        column.width = uint16_t(width > 0 ? width : 0);
        column.valueClass = ImexValueClassOf(type, database);
        column.formatKind = ImexFormatOf(type, database);
        column.value = std::string();
        column.fieldId = item.fieldId;
        column.fieldKind = item.kind;
    }
    return list;
}

void FreeColumnList(std::optional<ImexColumnList>& list) { list.reset(); }

// The way back from BuildColumnList, though not an exact one: a skipped column gives id 0 and
// width 0 whatever its item held, and an ExtKey item gets the width of the key-field table.
ImexFieldList ColumnListToFieldItems(const ImexColumnList& list, bool database)
{
    ImexFieldList items;
    items.reserve(list.size());
    for (const ImexColumn& column : list) {
        ImexFieldItem item;
        item.fieldId = column.fieldId;
        item.kind = column.fieldKind;
        item.width = int16_t(column.width);
        if (database)
            item.columnName = column.name ? *column.name : std::string();
        items.push_back(std::move(item));
    }
    return items;
}

int16_t FindColumn(const ImexColumnList* list, int16_t id, uint16_t kind)
{
    if (!list || kind == imex_kinds::Skipped)
        return -1;
    const auto fieldOrKey = [](uint16_t k) { return k == imex_kinds::Field || k == imex_kinds::Key; };
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ImexColumn& column = (*list)[i];
        if (column.fieldKind == imex_kinds::Skipped)
            continue;
        const bool sameKind = fieldOrKey(kind) && fieldOrKey(column.fieldKind) ? true : column.fieldKind == kind;
        // When several columns match, the first in list order is answered.
        if (sameKind && column.fieldId == id)
            return int16_t(i);
    }
    return -1;
}

ImexSession::ImexSession(bool database) { BeginSession(database); }

ImexSession::ImexSession(const char* path, bool output, uint16_t& status, DeferredRuns runs) : runs_(runs)
{
    BeginSession(false);
    line_.reserve(kLineChars);
    // Setting up can fail after some file objects have been made, so the failure path drops them
    // all as the normal end of a run does.
    if (!SetUpTextRun(path)) {
        // A name that cannot be taken apart names no files to open.
        status = imex_run_results::CreateFailed;
        ShowErrorArgs2(kOutputFailedId, LoadResText(kOpenForId).c_str(), path ? path : "");
        files_ = {};
        return;
    }
    status = output ? WriteTextFiles() : ReadTextFiles();
    files_ = {};
}

ImexSession::~ImexSession()
{
    // The lists go back while the session's mode is still known, because the plans are told which
    // mode they belong to. Calling this after a run has already freed them does no harm.
    FreeColumnLists();
    if (UndoManager* undo = UndoManager::Instance())
        undo->Enable();
}

void ImexSession::BeginSession(bool database)
{
    database_ = database;
    scratch_.reserve(kScratchChars);
    if (UndoManager* undo = UndoManager::Instance())
        undo->DisableAndClear();
    // TableSettings goes by the mode held in the settings, so that mode must agree with database_
    // before any list is built.
    if (ImexSettings* settings = GetImexSettings())
        settings->SetMode(database ? 1 : 0);
}

bool ImexSession::SetUpTextRun(const char* path)
{
    String drive;
    String directory;
    String base;
    String extension;
    const uint16_t parts = SplitPath4(String(path ? path : ""), drive, directory, base, extension);
    // A path without a file name, or with a part that is too long, is refused. A null path was
    // turned into an empty text above and fails here for want of a name.
    if ((parts & kPathPartTooLong) || !(parts & kPathFileName))
        return false;
    drive_ = drive.Text();
    directory_ = directory.Text();
    baseName_ = base.Text();
    extension_ = extension.Text();

    ImexSettings* settings = GetImexSettings();
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexTableSettings* table = settings ? settings->ModeTableSettings(code, false) : nullptr;
        selected_[Slot(code)] = table ? table->selected : 0;
        const ImexTableInfo* info = FindImexTable(code);
        const std::string letter = info ? LoadResText(info->letterId) : std::string();
        // The table's letter text goes between base name and extension: base PLAN with letter text
        // K gives PLANK. A file object is made for unselected tables too; selected_ tells them
        // apart.
        String name((baseName_ + letter).c_str());
        String full;
        if (!MakeFullPath(full, drive, directory, name, extension))
            return false;
        files_[Slot(code)] = std::make_unique<DiskFile>(full);
    }

    const int16_t index = settings ? settings->GetSeparatorIndex() : imex_separators::Tab;
    // The separator texts have consecutive ids, so index 2 loads 2416 + 2 = 2418. Just the first
    // character is used, and an empty text falls back to a tab.
    const std::string separator = LoadResText(uint16_t(kSeparatorTextId + index));
    separator_[0] = separator.empty() ? '\t' : separator[0];
    separator_[1] = '\0';
    headerFlag_ = settings ? settings->GetHeaderFlag() : 1;
    return true;
}

void ImexSession::BuildColumnLists()
{
    FreeColumnLists();
    ImexSettings* settings = GetImexSettings();
    if (!settings)
        return;
    // This comes before the lists are taken because ExtKey columns get their widths from the
    // key-field table.
    settings->SetKeyTableFromFieldLists();
    columns_ = settings->ColumnPlans().TakeLists(*settings, database_);
    columnsTaken_ = true;
}

void ImexSession::FreeColumnLists()
{
    if (columnsTaken_) {
        // The flag is cleared first, so a second call gives nothing back twice. The loop below
        // then empties the slots even when the settings no longer exist.
        columnsTaken_ = false;
        if (ImexSettings* settings = GetImexSettings())
            settings->ColumnPlans().GiveBack(database_, columns_);
    }
    for (std::optional<ImexColumnList>& list : columns_)
        FreeColumnList(list);
}

std::optional<ImexColumnList>& ImexSession::Columns(int16_t tableCode)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last) {
        // The caller gets a reference it can write through, so the spare list is emptied on each
        // such call and nothing stored there earlier shows up again.
        noColumns_.reset();
        return noColumns_;
    }
    return columns_[Slot(tableCode)];
}

ImexColumnList* ImexSession::ColumnsOf(int16_t tableCode)
{
    std::optional<ImexColumnList>& list = Columns(tableCode);
    return list ? &*list : nullptr;
}

void ImexSession::FillColumns(ImexColumnList& columns, ImexRecord& presenter)
{
    for (ImexColumn& column : columns) {
        if (column.fieldKind == imex_kinds::ExtKey || column.fieldKind == imex_kinds::Skipped)
            continue;
        if (column.fieldId < 0)
            column.SetValue(std::string());
        else
            presenter.FieldToText(column, database_);
    }
}

std::string ImexSession::NoResourceMarker() const
{
    ImexSettings* settings = GetImexSettings();
    ImexRecord* distribution = settings ? settings->TableTemplate(imex_tables::Distribution) : nullptr;
    if (!distribution)
        return std::string();
    // The type is that of ExtKey 2 in the distribution template, and its class depends on the
    // mode: a Duration key would give the text marker in a text run and the number marker in a
    // database session.
    const int16_t type = distribution->FieldType(2, imex_kinds::ExtKey);
    switch (ImexValueClassOf(type, database_)) {
    case imex_value_classes::Text:
        return ImexKeyword(imex_words::NoResourceText);
    case imex_value_classes::Number:
        return ImexKeyword(imex_words::NoResourceNumber);
    default:
        return std::string();
    }
}

DiskFile* ImexSession::TableFile(int16_t tableCode)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return nullptr;
    return files_[Slot(tableCode)].get();
}

bool ImexSession::TableSelected(int16_t tableCode) const
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return false;
    return selected_[Slot(tableCode)] != 0;
}
