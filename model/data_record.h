// DataRecord: the base of every model record. It holds no data of its own; through its
// virtual operations and the shared operations below, generic code counts, names, types,
// reads, formats, parses, compares and resets any field of any record by field index.
//
// Field indexes of a kind with n built-in fields: 0..n-1 built-in (the kind's FieldTable),
// n..n+9 the formula fields when the kind has a formula table, then one filter field per
// filter of the kind's filter list (the filter numbered k has index FixedFieldCount + k).
#pragma once

#include "core/result.h"
#include "model/field_descriptor.h"
#include "model/field_table.h"
#include "model/formula_descriptor.h"

#include <cstdint>
#include <optional>

class Calendar;
class Filter;
class FilterList;

// Shared values that handlers answer: a value to show empty, and a value that cannot be given.
alignas(8) extern unsigned char BlankValue[256];
alignas(8) extern unsigned char UnavailableValue[256];

// The application's default calendar (the calendar named "Default"), the calendar of records
// without one of their own. The calendar library keeps it current.
Calendar*& DefaultCalendarCell();

// Field text buffers hold at most 255 characters and the terminator.
inline constexpr int16_t kFieldTextChars = 255;
inline constexpr int16_t kFieldTextBuffer = 256;
inline constexpr int16_t kFieldNameBuffer = 80;
// SetFieldText's answer when no scratch buffer could be had.
inline constexpr uint16_t kNoScratchBuffer = 0xFFFF;

// Where the value of a field really lives, after references are followed.
struct ResolvedField {
    DataRecord* record = nullptr;
    int16_t index = 0;
};

// How SetFieldText takes a text, and what it records for Undo.
enum class FieldTextMode : int16_t {
    Edit = 0,    // typed by the user: the edit opens its own undo group; a refusal is shown
    Silent = 1,  // as Edit, but a refusal is only answered (the caller reports it)
    Put = 2,     // part of a command's undo group (a paste, the first field of a new row)
    Undo = 3,    // put back by Undo or Redo, or read in whole: nothing is recorded
};

class DataRecord {
public:
    DataRecord() = default;
    DataRecord(const DataRecord&) = delete;
    DataRecord& operator=(const DataRecord&) = delete;
    virtual ~DataRecord() = default;

    // ---- Virtual operations, in the order of the record protocol ----
    virtual uint16_t KindNameId() const { return 0; }
    virtual int16_t BuiltInFieldCount() const = 0;
    virtual FormulaTable* GetFormulaTable() const { return nullptr; }
    virtual const FieldDescriptor& BuiltInDescriptor(int16_t index) const = 0;
    // The table that holds the built-in descriptors, when the kind keeps them in one shared
    // by all its records (its name index then serves the lookups by name); else null.
    virtual const FieldTable* BuiltInFieldTable() const { return nullptr; }
    virtual const char* FieldNameText(int16_t index);
    virtual void GetFieldName(int16_t index, char* buffer);
    virtual void GetFieldLongName(int16_t index, char* buffer);
    virtual int16_t FieldCharWidth(int16_t index) const;
    virtual bool IsFieldReadOnly(int16_t index);
    virtual DataRecord* RelatedRecord() { return TemplatePrototype(); }
    virtual bool HasRelatedRecords() const { return true; }
    virtual void FieldText(int16_t index, char* out, int16_t summaryMode);
    // The text one member of the list field index shows in the field's text (out holds
    // kFieldTextBuffer bytes): by default the member's text of the field the list refers to.
    virtual void ListMemberText(int16_t index, DataRecord& member, char* out);
    // The template of a list field's elements while the list is empty, for kinds whose
    // elements are not found through the field's descriptor (a task's assignments).
    virtual DataRecord* EmptyListElementTemplate(int16_t /*index*/) const { return nullptr; }
    virtual Result SetFieldText(int16_t index, const char* text, FieldTextMode mode);
    virtual int16_t* DurationUnitCell();
    virtual int16_t* RateUnitCell();
    virtual int16_t* RatePerUnitCell();
    virtual int32_t* ExchangeValueCell();
    virtual int16_t FieldRateUnit(int16_t index);
    virtual int16_t FieldRatePerUnit(int16_t index);
    virtual DataRecord* Next(bool inOutlineOrder) const;
    virtual DataRecord* First(bool inOutlineOrder) const;
    virtual DataRecord* LastInRange(int16_t mode)
    {
        (void)mode;
        return this;
    }
    virtual int16_t TotalFieldCount() const;
    virtual DataRecord* TemplatePrototype() const { return nullptr; }
    virtual DataRecord* DefaultPrototype() const { return nullptr; }
    virtual bool IsExcludedFromFilters() const { return false; }
    virtual DataRecord* CurrentRecord() const { return nullptr; }
    virtual Calendar** CalendarCell();
    virtual Calendar* RecordCalendar() { return *CalendarCell(); }
    virtual int16_t UsesOvertime() const { return 0; }
    virtual FilterList* GetFilterList() const { return nullptr; }
    virtual Filter* SummaryFilter() const { return nullptr; }
    virtual void ReservedOperation() {}
    virtual uint16_t FieldExchangeFlags(int16_t index) const;
    virtual uint16_t FieldId(int16_t index) const;
    virtual int16_t KindCode() const { return 0; }
    virtual const char* UniqueSeed() const { return nullptr; }
    // Keeps a new seed text; nothing for kinds without a seed.
    virtual void SetUniqueSeed(const char* text) { (void)text; }
    // Whether a record of the kind other than this one holds the text exactly in the Unique
    // LongText field index, answered from what the kind keeps counted; nullopt for a kind or
    // field without such counts, whose records are then walked.
    virtual std::optional<bool> OtherHoldsUniqueText(int16_t index, const char* text)
    {
        (void)index;
        (void)text;
        return std::nullopt;
    }
    // The first record of the kind, in the order First and Next walk, whose field index holds
    // the value exactly (as FindRecordByValue compares), answered from what the kind keeps
    // indexed; nullopt for a kind or field without such an index, whose records are then walked.
    virtual std::optional<DataRecord*> IndexedRecordWithValue(int16_t index, const void* value)
    {
        (void)index;
        (void)value;
        return std::nullopt;
    }
    virtual uint16_t NotFoundMessageId() const { return 128; }
    virtual const FieldLocatorTable& FieldOffsetTable() const = 0;
    // Where built-in field index is stored in this kind's records; null when it is not stored
    // at a fixed place. Used only to build the locator table.
    virtual FieldLocator FieldOffset(int16_t index) const = 0;
    virtual bool RequiresCalendar() const { return false; }
    virtual void MarkChanged() {}
    virtual int16_t ValueMode() const { return 1; }

    // ---- Shared operations ----
    int16_t FixedFieldCount() const;
    const FieldDescriptor& DescriptorAt(int16_t index) const;
    // A field's type and the characters its text may take, as every kind answers them from
    // the field's descriptor; the By forms with the descriptor (DescriptorAt(index)) looked up
    // by the caller, as an edit looks it up once for all its steps.
    int16_t FieldTypeOf(int16_t index) const { return FieldTypeBy(DescriptorAt(index)); }
    static int16_t FieldTypeBy(const FieldDescriptor& descriptor);
    int16_t FieldTextWidth(int16_t index) { return FieldTextWidthBy(DescriptorAt(index), index); }
    int16_t FieldTextWidthBy(const FieldDescriptor& descriptor, int16_t index);
    // The built-in index of a field id, or -1 (formula and filter fields keep their index).
    int16_t FieldIndexOfId(uint16_t fieldId) const;
    // Fills the kind's locator table from FieldOffset; answers the built-in count.
    int16_t BuildFieldOffsetTable(FieldLocatorTable& table) const;
    int16_t FieldIndexAt(int16_t position) const;
    int16_t FieldPosition(int16_t index) const;
    // Whether the index names a field of the kind: a built-in or formula field, or the field
    // of a filter its list holds (a filter field's index follows the filter's number, so it
    // may lie beyond TotalFieldCount).
    bool IsFieldIndex(int16_t index) const;
    bool IsHiddenFilterField(int16_t index) const;
    Filter* FilterOfField(int16_t index) const;
    FieldValue FilterFieldValue(int16_t index);
    // The field's value (with the summary flag, what a summary row shows).
    FieldValue FieldValueOf(int16_t index, bool summary = false);
    // The same with the field's descriptor (DescriptorAt(index)) looked up by the caller.
    FieldValue FieldValueBy(const FieldDescriptor& descriptor, int16_t index, bool summary = false);
    // The address of a built-in field's stored value, or null.
    void* StoredFieldAddress(int16_t index);
    ResolvedField ResolveFieldRef(int16_t index);
    int16_t ResolvedFieldType(int16_t index);
    bool IsReferenceField(int16_t index) const { return IsReferenceType(FieldTypeOf(index)); }
    bool IsListField(int16_t index) const { return IsListType(FieldTypeOf(index)); }
    int16_t FieldStorageSize(int16_t index);
    // The storage size of a field of the type (FieldStorageSize of a field whose type it is).
    static int16_t StorageSizeOfType(int16_t type);
    int16_t FieldValueSize(int16_t index);
    int32_t CountRecords() const;
    int16_t FieldSummaryRule(int16_t index) const { return DescriptorAt(index).summaryRule; }
    const char* KindName() const;
    bool IsTemplatePrototype() const { return TemplatePrototype() == this; }
    bool IsPrototype() const { return TemplatePrototype() == this || DefaultPrototype() == this; }
};

// The handlers of the "Calendar" field that tasks, links, projects and resources share: the
// name of the record's own calendar (" " when it has none), a name looked up in the calendar
// library (1741 when there is none of that name), the reset to the default calendar or none,
// and the library's names as choices.
FieldValue CalendarFieldValue(DataRecord& record);
Result CalendarFieldSet(DataRecord& record, const void* name);
void CalendarFieldReset(DataRecord& record);
void CalendarFieldChoices(DataRecord& record, FieldChoiceList& list);
// The calendar of a name in the calendar library, or null.
Calendar* FindLibraryCalendar(const char* name);

// The shared descriptor of every filter field; built at start-up, freed at exit.
const FieldDescriptor& GetFilterFieldDescriptor();
void BuildFilterFieldDescriptor();
