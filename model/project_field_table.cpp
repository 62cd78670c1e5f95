// The project kind's 37 fields: where each is kept or how it is computed, and how an entered
// value is checked and stored.
#include "core/res_message.h"
#include "model/field_descriptor.h"
#include "model/field_table.h"
#include "model/field_table_rows.h"
#include "model/field_type.h"
#include "model/project.h"

#include <cstdio>
#include <cstring>

namespace {

FieldTable projectFieldTable;
FieldLocatorTable projectLocators;

constexpr uint16_t kFirstProjectNameId = 630;
constexpr uint16_t kFirstProjectLongNameId = 1130;

struct SwitchTexts {
    char yes[6] = "Yes";
    char no[6] = "No";
    char saved[16] = "Saved";
    char unsaved[16] = "Unsaved";
    char readOnly[16] = "Read-Only";
    char writable[16] = "Writable";
};

SwitchTexts switchTexts;

Project& AsProject(DataRecord& record) { return static_cast<Project&>(record); }

template <class T, T Project::*Member>
void* Locate(DataRecord& record)
{
    return &(AsProject(record).*Member);
}

template <int I>
void* LocateText(DataRecord& record)
{
    return &AsProject(record).texts[I];
}

// The path of the project's file, copied out of its file object for the views.
FieldValue FileNameValue(DataRecord& record) { return FieldValue::LongText(AsProject(record).file.Name()); }

FieldValue TextValue(const char* text) { return FieldValue::Text(text); }

FieldValue DecimalValue(double value) { return FieldValue::Of(value); }

FieldValue DurationValue(DataRecord& record) { return FieldValue::Of(int32_t(AsProject(record).DurationMinutes())); }

FieldValue SaveStatusValue(DataRecord& record)
{
    return TextValue(AsProject(record).IsSaved() ? switchTexts.saved : switchTexts.unsaved);
}

FieldValue FileStatusValue(DataRecord& record)
{
    return TextValue(AsProject(record).file.IsReadOnly() ? switchTexts.readOnly : switchTexts.writable);
}

FieldValue HonorReqDatesValue(DataRecord& record)
{
    return TextValue((AsProject(record).projectFlags & Project::kHonorReqDates) ? switchTexts.yes : switchTexts.no);
}

FieldValue CpmTerminatorValue(DataRecord& record)
{
    return TextValue((AsProject(record).projectFlags & Project::kCpmTerminator) ? switchTexts.yes : switchTexts.no);
}

uint16_t HonorReqDatesSet(DataRecord& record, const void* value)
{
    AsProject(record).SetHonorReqDates(static_cast<const char*>(value));
    return 0;
}

uint16_t CpmTerminatorSet(DataRecord& record, const void* value)
{
    AsProject(record).SetCpmTerminator(static_cast<const char*>(value));
    return 0;
}

void HonorReqDatesReset(DataRecord& record) { AsProject(record).SetHonorReqDates(""); }
void CpmTerminatorReset(DataRecord& record) { AsProject(record).SetCpmTerminator(""); }

void YesNoChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(switchTexts.yes);
    list.AddString(switchTexts.no);
}

uint16_t StartDateSet(DataRecord& record, const void* value)
{
    DateTime date = 0;
    std::memcpy(&date, value, sizeof date);
    return AsProject(record).SetStartDate(date);
}

// The earned-value fields: the four totals and what is computed from them.
double Ratio(double over, double under) { return under > 0.0 ? over / under : 0.0; }

template <int Field>
FieldValue EarnedValue(DataRecord& record)
{
    Project& p = AsProject(record);
    switch (Field) {
    case 19:
        return DecimalValue(p.TotalAcwp());
    case 20:
        return DecimalValue(p.TotalBcws());
    case 21:
        return DecimalValue(p.TotalBcwp());
    case 22:
        return DecimalValue(p.TotalEac());
    case 23:
        return DecimalValue(p.TotalBac());
    case 24:
        return DecimalValue(p.TotalBcwp() - p.TotalBcws());
    case 25: {
        const double bcws = p.TotalBcws();
        const double variance = p.TotalBcwp() - bcws;
        return DecimalValue(bcws > 0.0 ? variance / bcws : variance);
    }
    case 26:
        return DecimalValue(p.TotalBcwp() - p.TotalAcwp());
    case 27: {
        const double bcwp = p.TotalBcwp();
        const double variance = bcwp - p.TotalAcwp();
        return DecimalValue(bcwp > 0.0 ? variance / bcwp : variance);
    }
    case 28:
        return DecimalValue(p.TotalBac() - p.TotalEac());
    case 29: {
        const double bac = p.TotalBac();
        const double variance = bac - p.TotalEac();
        return DecimalValue(bac > 0.0 ? variance / bac : variance);
    }
    case 30:
        return DecimalValue(Ratio(p.TotalBcwp(), p.TotalAcwp()));
    case 31:
        return DecimalValue(Ratio(p.TotalBcwp(), p.TotalBcws()));
    default:
        return DecimalValue(0.0);
    }
}

// id order; flags and descriptor values as the project sheet shows them.
const FieldTableRow kRows[Project::kFieldCount] = {
    {Integer, 12, 0, 40, 6, 4},
    {LongText, 1032, 152, 56, 10, 4},
    {LongText, 0, 128, 136, 30, 4},
    {Date, 4096, 0, 72, 20, 0, {.formatWord = 70}},
    {Date, 4, 0, 72, 20, 4, {.formatWord = 70}},
    {Duration, 4, 4, 72, 8, 4, {.value = DurationValue}},
    {Integer, 4, 0, 64, 6, 4},
    {LongText, 0, 128, 136, 30, 4},
    {Date, 0, 0, 72, 20, 4, {.formatWord = 70}},
    {Integer, 512, 0, 40, 6, 4},
    {Date, 0, 0, 72, 20, 4, {.formatWord = 70}},
    {LongText, 4, 129, 136, 25, 4, {.value = FileNameValue, .formatWord = 130}},
    {Text, 4, 1, 72, 8, 4, {.value = SaveStatusValue}},
    {Text, 4, 1, 72, 12, 4, {.value = FileStatusValue}},
    {LongText, 4, 129, 136, 25, 4, {.formatWord = 130}},
    {Integer, 512, 0, 40, 6, 4},
    {Text, 4096, 0, 72, 34, 4, {.value = CalendarFieldValue}},
    {Text, 0, 0, 112, 5, 4, {.value = HonorReqDatesValue}},
    {Text, 0, 0, 112, 5, 4, {.value = CpmTerminatorValue}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<19>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<20>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<21>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<22>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<23>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<24>}},
    {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<25>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<26>}},
    {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<27>}},
    {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<28>}},
    {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<29>}},
    {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<30>}},
    {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<31>}},
    {LongText, 0, 128, 136, 15, 4},
    {LongText, 0, 128, 136, 15, 4},
    {LongText, 0, 128, 136, 15, 4},
    {LongText, 0, 128, 136, 15, 4},
    {LongText, 0, 128, 136, 15, 4},
};

void LoadText(uint16_t id, char* buffer, int16_t size, int16_t keep)
{
    char loaded[32] = "";
    LoadResString(id, loaded, int16_t(sizeof loaded));
    if (!loaded[0])
        return;
    std::snprintf(buffer, std::size_t(size), "%.*s", int(keep), loaded);
}

}  // namespace

const FieldDescriptor& Project::BuiltInDescriptor(int16_t index) const { return projectFieldTable.At(index); }

const FieldLocatorTable& Project::FieldOffsetTable() const { return projectLocators; }

FieldLocator Project::FieldOffset(int16_t index) const
{
    switch (index) {
    case 0:
        return Locate<int16_t, &Project::number>;
    case 1:
        return Locate<RecordString, &Project::projectId>;
    case 2:
        return Locate<RecordString, &Project::projectName>;
    case 3:
        return Locate<DateTime, &Project::startDate>;
    case 4:
        return Locate<DateTime, &Project::finishDate>;
    case 6:
        return Locate<int16_t, &Project::taskCount>;
    case 7:
        return Locate<RecordString, &Project::manager>;
    case 8:
        return Locate<DateTime, &Project::asOfDate>;
    case 9:
        return Locate<int16_t, &Project::revision>;
    case 10:
        return Locate<DateTime, &Project::revisionDate>;
    case 14:
        return Locate<RecordString, &Project::resourceTableFile>;
    case 15:
        return Locate<int16_t, &Project::priority>;
    case 32:
        return LocateText<0>;
    case 33:
        return LocateText<1>;
    case 34:
        return LocateText<2>;
    case 35:
        return LocateText<3>;
    case 36:
        return LocateText<4>;
    default:
        return nullptr;
    }
}

void Project::LoadYesNoTexts()
{
    LoadText(1458, switchTexts.yes, int16_t(sizeof switchTexts.yes), 5);
    LoadText(1459, switchTexts.no, int16_t(sizeof switchTexts.no), 5);
    LoadText(1470, switchTexts.saved, int16_t(sizeof switchTexts.saved), 15);
    LoadText(1471, switchTexts.unsaved, int16_t(sizeof switchTexts.unsaved), 15);
    LoadText(1472, switchTexts.readOnly, int16_t(sizeof switchTexts.readOnly), 15);
    LoadText(1473, switchTexts.writable, int16_t(sizeof switchTexts.writable), 15);
}

const char* Project::YesText() { return switchTexts.yes; }

void BuildProjectFieldTable(Project& templatePrototype)
{
    const auto addHandlers = [](int16_t i, FieldDescriptorSetup& descriptorSetup) {
        if (descriptorSetup.type == LongText || descriptorSetup.type == Text)
            descriptorSetup.summaryRule = 1;
        switch (i) {
        case 3:
            descriptorSetup.setHandler = StartDateSet;
            break;
        case 16:
            descriptorSetup.setHandler = CalendarFieldSet;
            descriptorSetup.resetHandler = CalendarFieldReset;
            descriptorSetup.choiceHandler = CalendarFieldChoices;
            break;
        case 17:
            descriptorSetup.setHandler = HonorReqDatesSet;
            descriptorSetup.resetHandler = HonorReqDatesReset;
            descriptorSetup.choiceHandler = YesNoChoices;
            break;
        case 18:
            descriptorSetup.setHandler = CpmTerminatorSet;
            descriptorSetup.resetHandler = CpmTerminatorReset;
            descriptorSetup.choiceHandler = YesNoChoices;
            break;
        default:
            break;
        }
    };
    projectFieldTable =
        BuildFieldTable(kRows, FieldTableNaming::ByIndex(kFirstProjectNameId, kFirstProjectLongNameId), addHandlers);
    templatePrototype.BuildFieldOffsetTable(projectLocators);
    Project::LoadYesNoTexts();
}
