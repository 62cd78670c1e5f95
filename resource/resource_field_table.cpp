// The resource kind's data dictionary: the 23 resource fields, where the stored ones live in
// the record, and the handlers of the computed ones.
#include "calendar/calendar.h"
#include "model/field_table_rows.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "resource/resource.h"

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

uint16_t SetType(DataRecord& record, const void* value)
{
    return AsResource(record).SetTypeText(static_cast<const char*>(value));
}

uint16_t SetNumberField(DataRecord& record, const void* value)
{
    int16_t number;
    std::memcpy(&number, value, sizeof number);
    return AsResource(record).SetNumber(number);
}

uint16_t SetLetter(DataRecord& record, const void* value)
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
template <RateValue (Resource::*Value)() const>
FieldValue RateField(DataRecord& record)
{
    return FieldValue::Of((AsResource(record).*Value)());
}

// A typed rate goes through the resource's own check and store: the amount, then the two
// 16-bit unit codes, as the text reader leaves them.
template <uint16_t (Resource::*Setter)(const RateValue&)>
uint16_t SetRateField(DataRecord& record, const void* value)
{
    RateValue rate;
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

// The Tasks field holds no value of its own: its members are the tasks whose Resources list
// names the resource, found by the record base through the task kind.
FieldValue NoTasksValue(DataRecord&) { return FieldValue::Of(static_cast<DataRecord*>(nullptr)); }

// The task fields the Tasks field reaches: each member shows its Task#, and a task is a member
// when an element of its Resources list points at the resource.
constexpr int16_t kTasksField = 11;
constexpr int16_t kTaskNumberField = 0;
constexpr int16_t kTaskResourcesField = 36;

// Type, flags, second flag word, column width, characters, alignment, field id.
const FieldTableRow kRows[Resource::kFieldCount] = {
    {Integer, 10, 8, 40, 6, 2, {.fieldId = 1}},      {LongText, 1032, 152, 56, 10, 4, {.fieldId = 2}},
    {LongText, 128, 136, 72, 10, 0, {.fieldId = 8}}, {LongText, 0, 136, 136, 30, 0, {.fieldId = 3}},
    {Text, 0, 0, 64, 10, 0, {.fieldId = 0}},         {Rate, 0, 4, 80, 15, 2, {.fieldId = 4}},
    {Rate, 0, 4, 80, 15, 2, {.fieldId = 5}},         {Character, 0, 0, 80, 1, 0, {.fieldId = 10}},
    {Rate, 0, 4, 80, 15, 2, {.fieldId = 6}},         {Rate, 0, 4, 80, 15, 2, {.fieldId = 7}},
    {Text, 0, 0, 72, 34, 0, {.fieldId = 9}},         {FixedList, 4, 128, 72, 15, 0, {.fieldId = 11}},
    {LongText, 0, 128, 136, 15, 4, {.fieldId = 12}}, {Rate, 16, 4, 80, 15, 2, {.fieldId = 13}},
    {Rate, 16, 4, 80, 15, 2, {.fieldId = 14}},       {Rate, 16, 4, 80, 15, 2, {.fieldId = 15}},
    {Rate, 16, 4, 80, 15, 2, {.fieldId = 16}},       {Rate, 16, 4, 80, 15, 2, {.fieldId = 17}},
    {Decimal, 0, 0, 80, 15, 2, {.fieldId = 18}},     {Decimal, 0, 0, 80, 15, 2, {.fieldId = 19}},
    {Decimal, 0, 0, 80, 15, 2, {.fieldId = 20}},     {Decimal, 0, 0, 80, 15, 2, {.fieldId = 21}},
    {Decimal, 0, 0, 80, 15, 2, {.fieldId = 22}},
};

FieldTable BuildTable()
{
    const auto addHandlers = [](int16_t i, FieldDescriptorSetup& descriptorSetup) {
        switch (i) {
        case 0:
            descriptorSetup.setHandler = SetNumberField;
            break;
        case 4:
            descriptorSetup.valueHandler = TypeValue;
            descriptorSetup.setHandler = SetType;
            descriptorSetup.choiceHandler = ChooseType;
            break;
        case 5:
            descriptorSetup.valueHandler = RateField<&Resource::CostValue>;
            descriptorSetup.setHandler = SetRateField<&Resource::SetCost>;
            descriptorSetup.resetHandler = ResetRate<&Resource::cost>;
            break;
        case 6:
            descriptorSetup.valueHandler = RateField<&Resource::OvertimeCostValue>;
            descriptorSetup.setHandler = SetRateField<&Resource::SetOvertimeCost>;
            descriptorSetup.resetHandler = ResetRate<&Resource::overtimeCost>;
            break;
        case 7:
            descriptorSetup.setHandler = SetLetter;
            descriptorSetup.resetHandler = ResetLetter;
            descriptorSetup.choiceHandler = ChooseLetter;
            break;
        case 8:
            descriptorSetup.valueHandler = RateField<&Resource::AvailabilityValue>;
            descriptorSetup.setHandler = SetRateField<&Resource::SetAvailability>;
            descriptorSetup.resetHandler = ResetRate<&Resource::availability>;
            break;
        case 9:
            descriptorSetup.valueHandler = RateField<&Resource::DefaultRateValue>;
            descriptorSetup.setHandler = SetRateField<&Resource::SetDefaultRate>;
            descriptorSetup.resetHandler = ResetRate<&Resource::defaultRate>;
            break;
        case 10:
            // The record base's calendar handlers: a name of the calendar library, a blank
            // text for none (the default calendar then applies), the library's names to choose.
            descriptorSetup.valueHandler = CalendarFieldValue;
            descriptorSetup.setHandler = CalendarFieldSet;
            descriptorSetup.resetHandler = CalendarFieldReset;
            descriptorSetup.choiceHandler = CalendarFieldChoices;
            break;
        case kTasksField:
            descriptorSetup.valueHandler = NoTasksValue;
            descriptorSetup.refField = kTaskNumberField;
            descriptorSetup.refField2 = kTaskResourcesField;
            break;
        default:
            break;
        }
    };
    return BuildFieldTable(kRows, FieldTableNaming::ByIndex(500, 1000), addHandlers);
}

FieldLocator LocatorOf(int16_t index)
{
    switch (index) {
    case 0:
        return Locate<int16_t, &Resource::number>;
    case 1:
        return Locate<RecordString, &Resource::resId>;
    case 2:
        return Locate<RecordString, &Resource::rbsCode>;
    case 3:
        return Locate<RecordString, &Resource::name>;
    case 7:
        return Locate<char, &Resource::inflationLetter>;
    case 12:
        return Locate<RecordString, &Resource::text>;
    case 13:
        return LocateUserCost<0>;
    case 14:
        return LocateUserCost<1>;
    case 15:
        return LocateUserCost<2>;
    case 16:
        return LocateUserCost<3>;
    case 17:
        return LocateUserCost<4>;
    case 18:
        return LocateNumber<0>;
    case 19:
        return LocateNumber<1>;
    case 20:
        return LocateNumber<2>;
    case 21:
        return LocateNumber<3>;
    case 22:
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
    table.At(kTasksField).fixedRecord = GetPrototypes().taskTemplate;
    return table;
}

const FieldDescriptor& Resource::BuiltInDescriptor(int16_t index) const { return ResourceFieldTable().At(index); }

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
