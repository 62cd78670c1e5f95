// The resource kind's data dictionary: the 23 resource fields, where the stored ones live in
// the record, and the handlers of the computed ones.
#include "calendar/calendar.h"
#include "model/field_table_rows.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace FieldFlag;

Resource& AsResource(DataRecord& record) { return static_cast<Resource&>(record); }

template <class T, T Resource::*Member>
void* Locate(DataRecord& record)
{
    return &(AsResource(record).*Member);
}

template <int N>
void* LocateUserCost(DataRecord& record)
{
    return &AsResource(record).userCosts[N];
}

template <int N>
void* LocateNumber(DataRecord& record)
{
    return &AsResource(record).numbers[N];
}

FieldValue TypeValue(DataRecord& record) { return FieldValue::Text(AsResource(record).TypeText()); }

Result SetType(DataRecord& record, const void* value)
{
    return AsResource(record).SetTypeText(static_cast<const char*>(value));
}

Result SetNumberField(DataRecord& record, const void* value)
{
    int16_t number;
    std::memcpy(&number, value, sizeof number);
    return AsResource(record).SetNumber(number);
}

Result SetLetter(DataRecord& record, const void* value)
{
    return AsResource(record).SetInflationLetter(*static_cast<const char*>(value));
}

void ResetLetter(DataRecord& record) { AsResource(record).inflationLetter = ' '; }

void ChooseLetter(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    for (char c = 'A'; c <= 'J'; ++c) {
        const char text[2] = {c, 0};
        list.AddString(text);
    }
    list.AddString(" ");
}

void ChooseType(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString("LABOR");
    list.AddString("MATERIAL");
    list.AddString("OTHER");
}

// A rate field's value: the amount with the units it is shown in.
template <ResourceRate (Resource::*Value)() const>
FieldValue RateField(DataRecord& record)
{
    return FieldValue::Of((AsResource(record).*Value)());
}

// A typed rate goes through the resource's own check and store: the amount, then the two
// 16-bit unit codes, as the text reader leaves them.
template <Result (Resource::*Setter)(const ResourceRate&)>
Result SetRateField(DataRecord& record, const void* value)
{
    ResourceRate rate;
    const auto* bytes = static_cast<const unsigned char*>(value);
    std::memcpy(&rate.value, bytes, sizeof rate.value);
    std::memcpy(&rate.unit, bytes + 8, sizeof rate.unit);
    std::memcpy(&rate.perUnit, bytes + 10, sizeof rate.perUnit);
    return (AsResource(record).*Setter)(rate);
}

template <double Resource::*Member>
void ResetRate(DataRecord& record)
{
    AsResource(record).*Member = 0.0;
}

// The Tasks field's value: none of its own; the record base finds its members through the
// task kind.
FieldValue NoTasksValue(DataRecord&) { return FieldValue::Of(static_cast<DataRecord*>(nullptr)); }

// One field per row, in index order: type, flags, second flag word, column width,
// characters, alignment, then the field id and the handlers. The Tasks field holds no value of
// its own: its members are the tasks whose Resources list names the resource, each showing its
// Task#.
constexpr NamedFieldRow kResourceRows[] = {
    {ResourceField::ResNumber, {Integer, 10, 8, 40, 6, 2, {.fieldId = 1, .set = SetNumberField}}},
    {ResourceField::ResId, {LongText, 1032, 152, 56, 10, 4, {.fieldId = 2}}},
    {ResourceField::RbsCode, {LongText, 128, 136, 72, 10, 0, {.fieldId = 8}}},
    {ResourceField::ResourceName, {LongText, 0, 136, 136, 30, 0, {.fieldId = 3}}},
    {ResourceField::Type,
     {Text, 0, 0, 64, 10, 0, {.fieldId = 0, .value = TypeValue, .set = SetType, .choice = ChooseType}}},
    {ResourceField::Cost,
     {Rate,
      0,
      4,
      80,
      15,
      2,
      {.fieldId = 4,
       .value = RateField<&Resource::CostValue>,
       .set = SetRateField<&Resource::SetCost>,
       .reset = ResetRate<&Resource::cost>}}},
    {ResourceField::OvertimeCost,
     {Rate,
      0,
      4,
      80,
      15,
      2,
      {.fieldId = 5,
       .value = RateField<&Resource::OvertimeCostValue>,
       .set = SetRateField<&Resource::SetOvertimeCost>,
       .reset = ResetRate<&Resource::overtimeCost>}}},
    {ResourceField::InflationSched,
     {Character, 0, 0, 80, 1, 0, {.fieldId = 10, .set = SetLetter, .reset = ResetLetter, .choice = ChooseLetter}}},
    {ResourceField::Availability,
     {Rate,
      0,
      4,
      80,
      15,
      2,
      {.fieldId = 6,
       .value = RateField<&Resource::AvailabilityValue>,
       .set = SetRateField<&Resource::SetAvailability>,
       .reset = ResetRate<&Resource::availability>}}},
    {ResourceField::DefaultRate,
     {Rate,
      0,
      4,
      80,
      15,
      2,
      {.fieldId = 7,
       .value = RateField<&Resource::DefaultRateValue>,
       .set = SetRateField<&Resource::SetDefaultRate>,
       .reset = ResetRate<&Resource::defaultRate>}}},
    {ResourceField::Calendar,
     {Text,
      0,
      0,
      72,
      34,
      0,
      {.fieldId = 9,
       .value = CalendarFieldValue,
       .set = CalendarFieldSet,
       .reset = CalendarFieldReset,
       .choice = CalendarFieldChoices}}},
    {ResourceField::Tasks,
     {FixedList,
      4,
      128,
      72,
      15,
      0,
      {.fieldId = 11, .value = NoTasksValue, .refField = TaskField::TaskNumber, .refField2 = TaskField::Resources}}},
    {ResourceField::Text, {LongText, 0, 128, 136, 15, 4, {.fieldId = 12}}},
    {ResourceField::Cost1, {Rate, 16, 4, 80, 15, 2, {.fieldId = 13}}},
    {ResourceField::Cost2, {Rate, 16, 4, 80, 15, 2, {.fieldId = 14}}},
    {ResourceField::Cost3, {Rate, 16, 4, 80, 15, 2, {.fieldId = 15}}},
    {ResourceField::Cost4, {Rate, 16, 4, 80, 15, 2, {.fieldId = 16}}},
    {ResourceField::Cost5, {Rate, 16, 4, 80, 15, 2, {.fieldId = 17}}},
    {ResourceField::Number1, {Decimal, 0, 0, 80, 15, 2, {.fieldId = 18}}},
    {ResourceField::Number2, {Decimal, 0, 0, 80, 15, 2, {.fieldId = 19}}},
    {ResourceField::Number3, {Decimal, 0, 0, 80, 15, 2, {.fieldId = 20}}},
    {ResourceField::Number4, {Decimal, 0, 0, 80, 15, 2, {.fieldId = 21}}},
    {ResourceField::Number5, {Decimal, 0, 0, 80, 15, 2, {.fieldId = 22}}},
};
static_assert(RowsInIndexOrder(kResourceRows, Resource::kFieldCount), "the resource rows stand in field index order");
constexpr auto kRows = PlainRows(kResourceRows);

FieldTable BuildTable() { return BuildFieldTable(kRows, FieldTableNaming::ByIndex(500, 1000)); }

FieldLocator LocatorOf(int16_t index)
{
    switch (index) {
    case ResourceField::ResNumber:
        return Locate<int16_t, &Resource::number>;
    case ResourceField::ResId:
        return Locate<RecordString, &Resource::resId>;
    case ResourceField::RbsCode:
        return Locate<RecordString, &Resource::rbsCode>;
    case ResourceField::ResourceName:
        return Locate<RecordString, &Resource::name>;
    case ResourceField::InflationSched:
        return Locate<char, &Resource::inflationLetter>;
    case ResourceField::Text:
        return Locate<RecordString, &Resource::text>;
    case ResourceField::Cost1:
        return LocateUserCost<0>;
    case ResourceField::Cost2:
        return LocateUserCost<1>;
    case ResourceField::Cost3:
        return LocateUserCost<2>;
    case ResourceField::Cost4:
        return LocateUserCost<3>;
    case ResourceField::Cost5:
        return LocateUserCost<4>;
    case ResourceField::Number1:
        return LocateNumber<0>;
    case ResourceField::Number2:
        return LocateNumber<1>;
    case ResourceField::Number3:
        return LocateNumber<2>;
    case ResourceField::Number4:
        return LocateNumber<3>;
    case ResourceField::Number5:
        return LocateNumber<4>;
    default:
        return nullptr;
    }
}

}  // namespace

const FieldTable& ResourceFieldTable()
{
    static FieldTable table = BuildTable();
    // The task prototype lives from start-up to shut-down, but may be built after this table
    // (and built again, in tests): the Tasks field always reaches the one that exists now.
    table.At(ResourceField::Tasks).fixedRecord = GetPrototypes().taskTemplate;
    return table;
}

const FieldDescriptor& Resource::BuiltInDescriptor(int16_t index) const { return ResourceFieldTable().At(index); }

const FieldTable* Resource::BuiltInFieldTable() const { return &ResourceFieldTable(); }

FieldLocator Resource::FieldOffset(int16_t index) const { return LocatorOf(index); }

const FieldLocatorTable& Resource::FieldOffsetTable() const
{
    static const FieldLocatorTable table = [this] {
        FieldLocatorTable built;
        BuildFieldOffsetTable(built);
        return built;
    }();
    return table;
}
