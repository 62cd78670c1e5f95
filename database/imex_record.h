// ImexRecord: one model record (or row adapter) presented to import and export under its
// table code. It names fields by display name (text-file headers, the settings file, dialogs)
// and by database column name, and answers each field's type, width and exchange attributes
// for a field reference (a field id with its kind).
#pragma once

#include "core/result.h"
#include "database/imex_tables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataRecord;
class String;
class FieldNameIndex;
class FixedListMembersIndex;
class ImexRowAdapter;
class ListBox;
class SuccessorLists;
struct ImexColumn;

// The stored sizes of a rate (amount, unit, per-unit) and a units value (amount, unit).
inline constexpr std::size_t kRateValueBytes = 12;
inline constexpr std::size_t kUnitsValueBytes = 10;

class ImexRecord {
public:
    explicit ImexRecord(DataRecord* record);
    ~ImexRecord() = default;
    ImexRecord(const ImexRecord&) = delete;
    ImexRecord& operator=(const ImexRecord&) = delete;

    DataRecord* Record() const { return record_; }
    int16_t TableCode() const { return tableCode_; }
    int16_t CurrentField() const { return currentField_; }
    int16_t CurrentModifiers() const { return currentModifiers_; }

    // Keeps the field index (modifier bits cleared; a negative id stays negative) and the bits.
    void SelectField(int16_t id);

    std::string DisplayName(int16_t id, uint16_t kind);
    // The display name in one shared buffer, valid until the next call.
    const char* DisplayNameText(int16_t id, uint16_t kind);
    std::string EnglishDisplayName(int16_t id, uint16_t kind);
    // The database column name before it is sanitised.
    std::string ColumnBaseName(int16_t id, uint16_t kind);

    int16_t FieldType(int16_t id, uint16_t kind);
    int16_t DefaultWidth(int16_t id, uint16_t kind);
    bool IsReadOnly(int16_t id, uint16_t kind);
    // What IsReadOnly answers for every record of this record's kind, or none when the field's
    // own handler decides for each record.
    std::optional<bool> ReadOnlyForEveryRecord(int16_t id, uint16_t kind);
    uint16_t ImexFlags(int16_t id, uint16_t kind);
    bool IsScaleVariant(int16_t id, uint16_t kind) const;
    bool NeedsSchedule(int16_t id, uint16_t kind);
    int16_t InputOrder(int16_t id, uint16_t kind);

    int16_t CountScalableFields();
    int16_t CountKeyCapableFields();
    int16_t FirstDefaultKeyField();
    int16_t CountExtraFields() const;

    // The field reference of a display name (exact comparison), or -1.
    int16_t FindFieldByDisplayName(const char* text, uint16_t& kind);
    // The field whose short name is the text, else for tasks the extra field "Remain Start".
    int16_t FindFieldByShortName(const char* text, uint16_t& kind);

    // The names a user may type into a column of this table: the display name of the field at
    // every position but the fixed field count's, and for tasks "Remain Start" last.
    std::vector<std::string> FieldListNames();
    // Adds those names to a list box, in that order.
    void FillFieldListBox(ListBox& list);

    int16_t BuiltInFieldCount() const;
    int16_t FixedFieldCount() const;
    int16_t TotalFieldCount() const;
    int16_t FieldIndexAt(int16_t position) const;
    std::string KindName() const;

    // Sets the column's value text from the record: the record's own text of the field (the
    // number or the unit alone for the no-scale and scale variants), or in database mode the
    // stored value in the database's form; extra fields from the record's unit codes, its
    // remaining-work start and the login id. The text is cut at the column's width; numbers
    // and dates lose surrounding blanks, and an empty number becomes "0".
    void FieldToText(ImexColumn& column, bool database);
    // The text of a column whose value is the field's text as a cell shows it (a model
    // record's field through the column's reader, a row adapter's field), written into out
    // (kFieldTextBuffer bytes) as it stands, before the trimming FieldToText does: its length.
    // The Successors of listed tasks come from their lists. None, with nothing written, for
    // every other column (extra fields, long texts, scale variants, the database's forms).
    std::optional<std::size_t> ShownFieldText(ImexColumn& column, char* out);
    // How a record line makes the column's value for every record presented as this one
    // (imex_line_steps): Reader when ShownFieldText reads it straight through the column's
    // field reader (BareNumber when that reader's texts need no trimming), LongText for the
    // text column of a stored long text, RemainStart for that extra field's date column.
    // Learns the column's text source as ShownFieldText does.
    uint8_t LineStepOf(ImexColumn& column);
    // The stored long text of a column whose line step is LongText, whole.
    std::string_view StoredLongText(const ImexColumn& column) const;
    // The text FieldToText makes for a column whose line step is RemainStart (the record's
    // remaining start without blanks around it), each date's made once in the column.
    std::string_view RemainStartText(ImexColumn& column, bool database);
    // An export of every task gives its tasks' Successors texts from lists made once.
    void SetSuccessorLists(const SuccessorLists* lists) { successorLists_ = lists; }
    // An export of every record of a kind gives a fixed-list field's texts (a resource's
    // tasks) from members found once.
    void SetFixedListMembers(const FixedListMembersIndex* index) { fixedListMembers_ = index; }

    // ---- Reading (imex_record_input.cpp) ----
    // Sets the field of column index from its value text: 0, or the record's refusal. A field
    // read-only for the record is left alone; the unit extras store the unit of their first
    // letter; a no-scale duration is joined with the unit text of its scale column.
    Result TextToField(const std::vector<ImexColumn>& columns, int16_t index);
    // The same for a column whose field the caller knows is not read-only for the record.
    Result TextToWritableField(const std::vector<ImexColumn>& columns, int16_t index);
    // The same for a column the caller knows names one of the record's built-in fields itself
    // (a Field or Key column of no scale variant), not read-only for the record: what the
    // column list around it could change is not asked.
    Result TextToOwnWritableField(const ImexColumn& column);

private:
    Result SetFieldFromColumn(const std::vector<ImexColumn>& columns, int16_t index, bool askReadOnly);
    // The column's text set into the record's own field (no extra, no scale variant).
    Result SetOwnFieldFromColumn(const ImexColumn& column, int16_t field);
    // A value of the database's number forms (working minutes, a rate's or a units value's
    // amount) stored as the number it is: 0, or the refusal.
    Result StoredNumberToField(int16_t field, uint8_t formatKind, const std::string& text);
    // The stored text of a field of the record's own long texts (names, notes, texts) that
    // no check of its own guards, which the exchange takes whole; null for any other field.
    String* LongTextOf(int16_t index) const;
    // Where the text of a field of the record comes from (imex_text_sources).
    uint8_t TextSourceOf(int16_t index) const;
    // Learns the column's text source (and reader) from the selected field, the first time.
    void LearnTextSource(ImexColumn& column);
    // Selects the column's field and learns its text source when the record's own field, not
    // scaled, may give the column's text: false, with nothing learnt, for no record, a skipped
    // or extra column, or a scale variant.
    bool SelectsOwnField(ImexColumn& column);
    // Whether the selected field is the Successors of a task whose lists were made once.
    bool IsListedSuccessors() const;
    // The selected field's text as a cell shows it into out: its length.
    std::size_t ReadShownText(const ImexColumn& column, char* out);
    std::string ExtraFieldText(int16_t index, bool database);
    std::string DatabaseFormText(const ImexColumn& column);
    std::string ShortName(int16_t index);
    std::string EnglishName(int16_t index);
    std::string NameOf(int16_t id, uint16_t kind, bool english);
    // The name index of the record's built-in fields, when its kind has one that covers them.
    std::shared_ptr<const FieldNameIndex> BuiltInNames() const;
    // The display-name search position by position from a position on.
    int16_t ScanForDisplayName(const char* text, uint16_t& kind, int16_t from);
    bool IsFieldOrKey(int16_t id, uint16_t kind) const;

    // The record as a row adapter, or none: asked once, as the record never changes.
    ImexRowAdapter* RowAdapter() const;

    DataRecord* record_;
    mutable ImexRowAdapter* rowAdapter_ = nullptr;
    mutable bool rowAdapterKnown_ = false;
    int16_t tableCode_;
    int16_t currentField_ = -1;
    int16_t currentModifiers_ = 0;
    const SuccessorLists* successorLists_ = nullptr;
    const FixedListMembersIndex* fixedListMembers_ = nullptr;
};

// A number's or a date's text without the blanks and tabs around it.
std::string_view WithoutOuterBlanks(std::string_view text);

// What the records ask of the import/export settings: the English-column-names choice, and the
// template record whose fields name the key-table entry of an index (0 the project, 1 and 3 the
// task, 2 the resource, 4 to 6 the distribution, 7 and 8 the calendar template). The settings
// answer while they exist; without them: no English names and no template.
struct ImexNamingAnswers {
    bool (*englishColumnNames)() = nullptr;
    ImexRecord* (*keyTemplate)(int16_t keyIndex) = nullptr;
};
void SetImexNamingAnswers(const ImexNamingAnswers& answers);
bool ImexEnglishColumnNames();
ImexRecord* ImexKeyTemplate(int16_t keyIndex);
