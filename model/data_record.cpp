/*
 * Answers the questions generic code asks about a record's field, given only its index: its
 * descriptor, name, type, width, size and value. DescriptorAt sorts an index into the built-in,
 * formula or filter range, and the name, type and value functions branch on the descriptor it
 * hands back. Values travel as FieldValue, often a pointer to storage that the record, a handler
 * or a shared cell owns, so they are read rather than kept. Reference fields are followed to the
 * record that really holds the value by ResolveFieldRef. The calendar handlers and the one
 * filter-field descriptor shared by the record kinds live here too.
 */
#include "model/data_record.h"

#include "calendar/calendar.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "model/field_text.h"
#include "model/field_type.h"
#include "model/record_string.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/win_types.h"

#include <cstdio>
#include <cstring>

// Both buffers hold only zeros, so a blank and an unavailable value can be told apart by address
// alone, not by content. They are shared and writable: nothing may be stored through a FieldValue
// that points here.
alignas(8) unsigned char BlankValue[256] = {};
alignas(8) unsigned char UnavailableValue[256] = {};

namespace {

// Cells answered by the base for kinds without values of their own.
int16_t sharedDurationUnit = 5;
// Handed out by address, so a write through one of these cells is seen by the other records that
// rely on the base.
int16_t sharedRateUnit = 1;
int16_t sharedRatePerUnit = 2;
int32_t sharedExchangeValue = 0;
char sharedNameText[kFieldNameBuffer];
char sharedKindName[20];

// Null until first built and again after destruction; BuildFilterFieldDescriptor and
// DestroyFilterFieldDescriptor keep it.
FieldDescriptor* filterFieldDescriptor = nullptr;

void LoadText(uint16_t id, char* buffer, int16_t size) { win::LoadString(win::kProgramInstance, id, buffer, size); }

// Stands in for a negative index, so DescriptorAt can return a reference in all cases.
const FieldDescriptor& UnsetDescriptor()
{
    static const FieldDescriptor unset;
    return unset;
}

// A kind without a filter list counts as having no filters, and the service is not asked.
int16_t FilterCount(const FilterList* list) { return list ? GetFilterServices().count(list) : int16_t(0); }

}  // namespace

// Returned by reference so that callers can replace the default as well as read it. It is null
// until someone sets it.
Calendar*& DefaultCalendarCell()
{
    static Calendar* defaultCalendar = nullptr;
    return defaultCalendar;
}

// ---- The shared calendar field ----

Calendar* FindLibraryCalendar(const char* name)
{
    if (Calendar* found = GetFilesServices().findCalendar(name))
        return found;
    // The default calendar is known by its name even without a calendar library.
    Calendar* defaults = DefaultCalendarCell();
    return defaults && CalendarNameEquals(*defaults, name) ? defaults : nullptr;
}

// A missing calendar shows as a single space, which CalendarFieldSet reads as blank, so the shown
// text can be set back and leads to a reset.
FieldValue CalendarFieldValue(DataRecord& record)
{
    const Calendar* calendar = *record.CalendarCell();
    return FieldValue::Text(calendar ? calendar->Name() : " ");
}

namespace {

// The edit's own undo is the text of the field (the calendar's name) recorded before it. The
// calendar chosen again as it stands changes nothing and leaves the record unmarked.
void StoreCalendar(DataRecord& record, Calendar* calendar)
{
    // The cell is the record's own pointer only where its kind overrides CalendarCell; the base
    // answers the application-wide default cell, and storing there would replace the default
    // itself.
    Calendar*& cell = *record.CalendarCell();
    if (cell == calendar)
        return;
    cell = calendar;
    record.MarkChanged();
}

// The empty string counts as blank too, since the loop then finds nothing to object to.
bool IsBlankName(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t')
            return false;
    }
    return true;
}

}  // namespace

// Answers 0 when the text is taken and 1741 when no calendar has that name. A prototype goes
// through the same checks but stores nothing, so a name can be tested against it without changing
// a record. The value must be a non-null, terminated text.
Result CalendarFieldSet(DataRecord& record, const void* value)
{
    const char* name = static_cast<const char*>(value);
    if (IsBlankName(name)) {
        // Blank text resets the field as the kind resets it.
        const FieldDescriptor* calendarField = nullptr;
        // The handler is not told its field index, so the field is found as the built-in one whose
        // setter is this very function. The loop condition ends the search at the first match.
        for (int16_t i = 0; i < record.BuiltInFieldCount() && !calendarField; ++i) {
            if (record.BuiltInDescriptor(i).setHandler == CalendarFieldSet)
                calendarField = &record.BuiltInDescriptor(i);
        }
        if (!record.IsPrototype()) {
            if (calendarField && calendarField->resetHandler)
                calendarField->resetHandler(record);
            else
                CalendarFieldReset(record);
        }
        return 0;
    }
    Calendar* calendar = FindLibraryCalendar(name);
    if (!calendar)
        return 1741;
    if (!record.IsPrototype())
        StoreCalendar(record, calendar);
    return 0;
}

// Kinds that need no calendar are left with null, which CalendarFieldValue shows as a space.
void CalendarFieldReset(DataRecord& record)
{
    StoreCalendar(record, record.RequiresCalendar() ? DefaultCalendarCell() : nullptr);
}

void CalendarFieldChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(" ");
    const FilesServices& files = GetFilesServices();
    const int16_t count = files.calendarCount();
    for (int16_t i = 0; i < count; ++i) {
        if (const Calendar* calendar = files.calendarAt(i))
            list.AddString(calendar->Name());
    }
    // Without a calendar library (none listed) the default calendar is the one choice.
    if (count <= 0)
        if (const Calendar* defaults = DefaultCalendarCell())
            list.AddString(defaults->Name());
}

// ---- The shared filter-field descriptor ----

void BuildFilterFieldDescriptor()
{
    // Makes repeated calls harmless: the start-up call and a later first use share one descriptor.
    if (filterFieldDescriptor)
        return;
    FieldDescriptorSetup descriptorSetup;
    descriptorSetup.nameId = 1253;
    descriptorSetup.type = YesNo;
    descriptorSetup.columnWidth = 70;
    descriptorSetup.charWidth = 8;
    descriptorSetup.flags = FieldFlag::ReadOnly;
    descriptorSetup.kind = FieldKind::Filter;
    filterFieldDescriptor = new FieldDescriptor(descriptorSetup);
}

const FieldDescriptor& GetFilterFieldDescriptor()
{
    if (!filterFieldDescriptor)
        BuildFilterFieldDescriptor();
    return *filterFieldDescriptor;
}

void DestroyFilterFieldDescriptor()
{
    // The pointer is cleared after the delete so that a later GetFilterFieldDescriptor builds a
    // new descriptor instead of returning the freed one.
    delete filterFieldDescriptor;
    filterFieldDescriptor = nullptr;
}

// ---- Virtual operations: base behaviour ----

const char* DataRecord::FieldNameText(int16_t index)
{
    // How long the answer lives depends on the field: a formula name belongs to its descriptor, a
    // filter name to the filter services, and any other name sits in the shared buffer until the
    // next such call overwrites it. GetFieldName copies into the caller's buffer instead.
    const FieldDescriptor& descriptor = DescriptorAt(index);
    if (descriptor.IsFormula())
        return descriptor.formulaName;
    if (descriptor.IsFilter()) {
        Filter* filter = FilterOfField(index);
        const char* name = filter ? GetFilterServices().name(filter) : nullptr;
        return name ? name : "";
    }
    LoadText(descriptor.nameId, sharedNameText, kFieldNameBuffer);
    return sharedNameText;
}

void DataRecord::GetFieldName(int16_t index, char* buffer)
{
    const FieldDescriptor& descriptor = DescriptorAt(index);
    if (descriptor.IsFormula() || descriptor.IsFilter()) {
        // The name, cut to the buffer (a record's own names are looked up by the thousand when
        // field lists are read).
        const char* name = FieldNameText(index);
        // At most 79 characters are taken, leaving room for the terminator in the 80-byte buffer.
        // A null name gives length 0, which skips the copy and leaves an empty string.
        const std::size_t length = name ? ::strnlen(name, std::size_t(kFieldNameBuffer - 1)) : 0;
        if (length > 0)
            std::memcpy(buffer, name, length);
        buffer[length] = '\0';
        return;
    }
    LoadText(descriptor.nameId, buffer, kFieldNameBuffer);
}

void DataRecord::GetFieldLongName(int16_t index, char* buffer)
{
    const FieldDescriptor& descriptor = DescriptorAt(index);
    if (descriptor.IsFormula()) {
        // Formulas are numbered from 0: with 20 built-in fields, index 23 becomes "Formula 3".
        std::snprintf(buffer, kFieldNameBuffer, "Formula %d", int(index - BuiltInFieldCount()));
        return;
    }
    if (descriptor.IsFilter()) {
        GetFieldName(index, buffer);
        return;
    }
    LoadText(descriptor.longNameId, buffer, kFieldNameBuffer);
}

int16_t DataRecord::FieldTextWidthBy(const FieldDescriptor& descriptor, int16_t index)
{
    switch (descriptor.type) {
    case RecordRef:
    case RecordPair: {
        ResolvedField resolved = ResolveFieldRef(index);
        // A reference that leads back to this same field would make the call below recurse without
        // end, so the descriptor's own width is used, as it is for a reference that leads nowhere.
        if (!resolved.record || (resolved.record == this && resolved.index == index))
            return descriptor.textWidth;
        return resolved.record->FieldTextWidth(resolved.index);
    }
    case RecordList:
    case FixedList:
        return 255;
    default:
        return descriptor.textWidth;
    }
}

int16_t DataRecord::FieldCharWidth(int16_t index) const { return DescriptorAt(index).charWidth; }

int16_t DataRecord::FieldTypeBy(const FieldDescriptor& descriptor)
{
    // The cast relies on formula descriptors being FormulaDescriptor objects, as the entries of a
    // formula table are. A formula field's type is that of its result.
    if (descriptor.IsFormula())
        return static_cast<const FormulaDescriptor&>(descriptor).ResultType();
    return descriptor.type;
}

bool DataRecord::IsFieldReadOnly(int16_t index)
{
    const FieldDescriptor& descriptor = DescriptorAt(index);
    // The handler has the last word: when there is one, neither the formula rule nor the ReadOnly
    // flag is looked at.
    if (descriptor.readOnlyHandler)
        return descriptor.readOnlyHandler(*this);
    if (descriptor.IsFormula())
        return true;
    return descriptor.Has(FieldFlag::ReadOnly);
}

int16_t* DataRecord::DurationUnitCell() { return &sharedDurationUnit; }
int16_t* DataRecord::RateUnitCell() { return &sharedRateUnit; }
int16_t* DataRecord::RatePerUnitCell() { return &sharedRatePerUnit; }
int32_t* DataRecord::ExchangeValueCell() { return &sharedExchangeValue; }
int16_t DataRecord::FieldRateUnit(int16_t) { return *RateUnitCell(); }
int16_t DataRecord::FieldRatePerUnit(int16_t) { return *RatePerUnitCell(); }
// A kind that does not override the walk looks empty to generic code, so CountRecords answers 0
// for it.
DataRecord* DataRecord::Next(bool) const { return nullptr; }
DataRecord* DataRecord::First(bool) const { return nullptr; }

int16_t DataRecord::TotalFieldCount() const { return int16_t(FixedFieldCount() + FilterCount(GetFilterList())); }

Calendar** DataRecord::CalendarCell() { return &DefaultCalendarCell(); }

uint16_t DataRecord::FieldExchangeFlags(int16_t index) const { return DescriptorAt(index).exchangeFlags; }
uint16_t DataRecord::FieldId(int16_t index) const { return DescriptorAt(index).fieldId; }

// ---- Shared operations ----

int16_t DataRecord::FixedFieldCount() const
{
    return int16_t(BuiltInFieldCount() + (GetFormulaTable() ? FormulaDescriptor::kFormulasPerTable : 0));
}

const FieldDescriptor& DataRecord::DescriptorAt(int16_t index) const
{
    if (index < 0)
        return UnsetDescriptor();
    const int16_t builtIn = BuiltInFieldCount();
    if (index < builtIn)
        return BuiltInDescriptor(index);
    if (index < FixedFieldCount())
        return GetFormulaTable()->entries[index - builtIn];
    // Any index past the fixed fields gets the filter descriptor, whether or not a filter has that
    // number. IsFieldIndex or FilterOfField tells whether the field exists.
    return GetFilterFieldDescriptor();
}

int16_t DataRecord::FieldIndexOfId(uint16_t fieldId) const
{
    const int16_t builtIn = BuiltInFieldCount();
    for (int16_t i = 0; i < builtIn; ++i) {
        if (BuiltInDescriptor(i).fieldId == fieldId)
            return i;
    }
    // Formula and filter fields have their index as id. The built-in ids were searched first, so a
    // built-in field wins if its id falls in this range.
    if (fieldId < uint16_t(TotalFieldCount()) && fieldId >= uint16_t(builtIn))
        return int16_t(fieldId);
    return -1;
}

int16_t DataRecord::BuildFieldOffsetTable(FieldLocatorTable& table) const
{
    const int16_t count = BuiltInFieldCount();
    table.Resize(count);
    for (int16_t i = 0; i < count; ++i)
        table.Set(i, FieldOffset(i));
    return count;
}

int16_t DataRecord::FieldIndexAt(int16_t position) const
{
    const int16_t fixed = FixedFieldCount();
    if (position < fixed)
        return position;
    FilterList* list = GetFilterList();
    if (!list)
        return position;
    // Positions run without gaps while indexes follow filter numbers. With 30 fixed fields and
    // filters numbered 4 and 7, position 31 is the second filter and gives index 37; FieldPosition
    // turns 37 back into 31.
    return int16_t(fixed + GetFilterServices().numberAt(list, int16_t(position - fixed)));
}

int16_t DataRecord::FieldPosition(int16_t index) const
{
    const int16_t fixed = FixedFieldCount();
    if (index < fixed)
        return index;
    FilterList* list = GetFilterList();
    if (!list)
        return index;
    const int16_t position = GetFilterServices().positionOf(list, uint16_t(index - fixed));
    // A filter number the list does not hold answers -1. Without any list the index was returned
    // unchanged above.
    return position < 0 ? int16_t(-1) : int16_t(fixed + position);
}

bool DataRecord::IsFieldIndex(int16_t index) const
{
    if (index < 0)
        return false;
    if (index < FixedFieldCount())
        return true;
    // The list must be tested first, because FieldPosition returns the index itself, and so looks
    // successful, when there is no list.
    return GetFilterList() && FieldPosition(index) >= 0;
}

Filter* DataRecord::FilterOfField(int16_t index) const
{
    const int16_t fixed = FixedFieldCount();
    if (index < fixed)
        return nullptr;
    const FilterServices& filters = GetFilterServices();
    FilterList* list = GetFilterList();
    if (!list)
        return nullptr;
    const uint16_t number = uint16_t(index - fixed);
    // Membership is checked before the lookup, so byNumber is asked only for numbers the list
    // holds.
    if (filters.positionOf(list, number) < 0)
        return nullptr;
    return filters.byNumber(list, number);
}

bool DataRecord::IsHiddenFilterField(int16_t index) const
{
    Filter* filter = FilterOfField(index);
    return filter && GetFilterServices().isBuiltIn(filter);
}

FieldValue DataRecord::FilterFieldValue(int16_t index)
{
    if (IsPrototype())
        return FieldValue::Of(int16_t(1));
    // A filter field that names no filter has no record passing it.
    Filter* filter = FilterOfField(index);
    // The order matters: without a filter, or for a record excluded from filters, the match is
    // never evaluated and the value is 0.
    const bool passes = filter && !IsExcludedFromFilters() && GetFilterServices().matches(filter, this);
    return FieldValue::Of(int16_t(passes ? 1 : 0));
}

void* DataRecord::StoredFieldAddress(int16_t index)
{
    FieldLocator locator = FieldOffsetTable().At(index);
    // Fields that FieldOffset gave no locator answer null here, and callers must expect that.
    return locator ? locator(*this) : nullptr;
}

FieldValue DataRecord::FieldValueOf(int16_t index, bool summary)
{
    return FieldValueBy(DescriptorAt(index), index, summary);
}

// The order of the tests is the precedence: plain stored fields, formulas, filters, the alternate
// handlers chosen by the value mode, the summary handler, the ordinary handler, and last the
// stored address. Moving a test changes which value a field with several handlers shows.
FieldValue DataRecord::FieldValueBy(const FieldDescriptor& descriptor, int16_t index, bool summary)
{
    if (descriptor.kind == 0)
        return FieldValue::At(StoredFieldAddress(index));
    if (descriptor.IsFormula()) {
        const auto& formula = static_cast<const FormulaDescriptor&>(descriptor);
        // A formula that is not compiled and one whose evaluation answers null both give
        // UnavailableValue, so callers receive a non-null pointer.
        if (!formula.Compiled())
            return FieldValue::At(UnavailableValue);
        void* value = GetFilterServices().evaluateFormula(formula.Compiled(), this);
        return FieldValue::At(value ? value : UnavailableValue);
    }
    if (descriptor.IsFilter())
        return FilterFieldValue(index);
    if (descriptor.kind & FieldKind::HasAltValueHandler) {
        // Bit 2 is tried before bit 4: mode 6 uses handler A, or B when there is no A. The base
        // mode 1 has neither bit and falls through, as does a mode whose handler is missing.
        const int16_t mode = ValueMode();
        if ((mode & 2) && descriptor.altValueHandlerA)
            return descriptor.altValueHandlerA(*this);
        if ((mode & 4) && descriptor.altValueHandlerB)
            return descriptor.altValueHandlerB(*this);
    }
    if (summary && descriptor.summaryHandler)
        return descriptor.summaryHandler(*this);
    if (descriptor.valueHandler) {
        // A fixed list is read from the record its descriptor names, not from the record that was
        // asked.
        if (descriptor.type == FixedList && descriptor.fixedRecord)
            return descriptor.valueHandler(*descriptor.fixedRecord);
        return descriptor.valueHandler(*this);
    }
    return FieldValue::At(StoredFieldAddress(index));
}

// Follows references until a field that is not one is reached and answers that record and index. A
// null record in the answer means the chain broke at an empty reference.
ResolvedField DataRecord::ResolveFieldRef(int16_t index)
{
    // References are followed a bounded number of times: a damaged table cannot loop here.
    DataRecord* record = this;
    for (int depth = 0; depth < 8 && record; ++depth) {
        const FieldDescriptor& descriptor = record->DescriptorAt(index);
        switch (descriptor.type) {
        case RecordRef:
        case RecordList:
        case RecordPair: {
            // The value is the address of a record pointer, not the record, so it is dereferenced
            // once more; both the address and the pointer may be null.
            const FieldValue value = record->FieldValueOf(index);
            const auto* cell = static_cast<DataRecord* const*>(value.Data());
            DataRecord* target = cell ? *cell : nullptr;
            if (!target)
                return {nullptr, descriptor.refField};
            record = target;
            index = descriptor.refField;
            break;
        }
        case FixedList:
            return {descriptor.fixedRecord, descriptor.refField};
        default:
            return {record, index};
        }
    }
    // Reached after eight hops without an end. The answer is simply where the walk stopped, so its
    // field may still be a reference.
    return {record, index};
}

int16_t DataRecord::ResolvedFieldType(int16_t index)
{
    ResolvedField resolved = ResolveFieldRef(index);
    // An empty reference has no record to ask, so its type is reported as unset.
    if (!resolved.record)
        return UnsetFieldType;
    return resolved.record->FieldTypeOf(resolved.index);
}

int16_t DataRecord::FieldStorageSize(int16_t index) { return StorageSizeOfType(FieldTypeOf(index)); }

int16_t DataRecord::StorageSizeOfType(int16_t type)
{
    // Long text is given a fixed 255 here, whatever the stored text; FieldValueSize answers the
    // length of the actual value.
    if (type == LongText)
        return 255;
    return FieldTypeInfo::StorageBytes(type);
}

int16_t DataRecord::FieldValueSize(int16_t index)
{
    const int16_t type = FieldTypeOf(index);
    if (type == Text) {
        const FieldValue value = FieldValueOf(index);
        const char* text = static_cast<const char*>(value.Data());
        // The terminator is counted: "abc" gives 4, while an empty or a null text gives 1.
        return text ? int16_t(std::strlen(text) + 1) : int16_t(1);
    }
    if (type == LongText) {
        const FieldValue value = FieldValueOf(index);
        const auto* text = static_cast<const RecordString*>(value.Data());
        // The length RecordString reports is answered with nothing added, and a null value gives
        // 0, unlike plain text.
        return text ? text->Length() : int16_t(0);
    }
    return FieldTypeInfo::StorageBytes(type);
}

int32_t DataRecord::CountRecords() const
{
    int32_t count = 0;
    // The records are walked anew on each call, so the cost grows with their number; loops should
    // keep the answer.
    for (DataRecord* record = First(false); record; record = record->Next(false))
        ++count;
    return count;
}

// The text lies in one buffer shared by all kinds, so the next call on any record overwrites it;
// copy it to compare or combine two names.
const char* DataRecord::KindName() const
{
    LoadText(KindNameId(), sharedKindName, int16_t(sizeof sharedKindName));
    return sharedKindName;
}
