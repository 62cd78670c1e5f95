// The project kind's 37 fields: where each is kept or how it is computed, and how an entered
// value is checked and stored.
#include "core/res_message.h"
#include "model/field_descriptor.h"
#include "model/field_table.h"
#include "model/field_table_rows.h"
#include "model/field_type.h"
#include "model/project.h"
#include "model/project_fields.h"

#include <cstdio>
#include <cstring>

namespace {

// Describes a project's fields to the record layer, so that generic code can show, edit and reset
// them without knowing the Project class. BuildProjectFieldTable turns the constant rows into the
// shared field table, fills the shared locator table through a prototype and loads the switch
// texts; it has to run before the tables are read, as they start out default-constructed. After
// that a stored field is reached through the locator FieldOffset gives for it, and a computed one
// through the value handler in its row. Entered values with a set handler go on to the setters of
// Project, which hold the checks.
FieldTable projectFieldTable;
// One table serves every project, because a locator is a function that takes the record and not an
// address inside one project.
FieldLocatorTable projectLocators;

constexpr uint16_t kFirstProjectNameId = 630;
constexpr uint16_t kFirstProjectLongNameId = 1130;

// The English texts are defaults that stay when no resource text is loaded. Each array is one byte
// longer than the character limit LoadYesNoTexts passes for it, such as 6 bytes for 5 characters,
// which leaves room for the terminator.
struct SwitchTexts {
    char yes[6] = "Yes";
    char no[6] = "No";
    char saved[16] = "Saved";
    char unsaved[16] = "Unsaved";
    char readOnly[16] = "Read-Only";
    char writable[16] = "Writable";
};

SwitchTexts switchTexts;

// The cast is unchecked, so the handlers below may be given only records that are projects.
Project& AsProject(DataRecord& record) { return static_cast<Project&>(record); }

// The member is a template argument, so each use becomes a plain function without state that can
// stand in a locator table. The type is lost in the void pointer; the reader has to know it from
// the field's type.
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

// Computed on each read; the field has no storage of its own, so FieldOffset answers null for it.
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

// The value is read as zero-terminated text. No text is refused here: the result is 0 whatever the
// setter makes of it.
Result HonorReqDatesSet(DataRecord& record, const void* value)
{
    AsProject(record).SetHonorReqDates(static_cast<const char*>(value));
    return 0;
}

Result CpmTerminatorSet(DataRecord& record, const void* value)
{
    AsProject(record).SetCpmTerminator(static_cast<const char*>(value));
    return 0;
}

// A reset takes the same way through the setter as an entry, so anything the setter does besides
// changing the flag happens here too.
void HonorReqDatesReset(DataRecord& record) { AsProject(record).SetHonorReqDates(""); }
void CpmTerminatorReset(DataRecord& record) { AsProject(record).SetCpmTerminator(""); }

// Offers the very texts the value handlers show, so the current value is found among the choices
// in whatever language was loaded.
void YesNoChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(switchTexts.yes);
    list.AddString(switchTexts.no);
}

Result StartDateSet(DataRecord& record, const void* value)
{
    DateTime date = 0;
    // Copied bytewise because the untyped pointer need not be aligned for a DateTime.
    std::memcpy(&date, value, sizeof date);
    // Unlike the two switch setters, this one passes the project's answer back, so a refused date
    // reaches the caller as a message code.
    return AsProject(record).SetStartDate(date);
}

// The earned-value fields: the four totals and what is computed from them.
double Ratio(double over, double under) { return under > 0.0 ? over / under : 0.0; }

// Field is fixed at compile time, which gives each row its own handler function from this one
// body. Reading a value may first compute the totals it needs, since the Total methods fill their
// caches on demand.
template <int16_t Field>
FieldValue EarnedValue(DataRecord& record)
{
    Project& p = AsProject(record);
    switch (Field) {
    case ProjectField::Acwp:
        return DecimalValue(p.TotalAcwp());
    case ProjectField::Bcws:
        return DecimalValue(p.TotalBcws());
    case ProjectField::Bcwp:
        return DecimalValue(p.TotalBcwp());
    case ProjectField::Eac:
        return DecimalValue(p.TotalEac());
    case ProjectField::Bac:
        return DecimalValue(p.TotalBac());
    case ProjectField::SchedVariance:
        // Negative when less work was earned than scheduled: BCWP 80 against BCWS 100 gives -20.
        return DecimalValue(p.TotalBcwp() - p.TotalBcws());
    case ProjectField::SchedVariancePercent: {
        const double bcws = p.TotalBcws();
        const double variance = p.TotalBcwp() - bcws;
        // The result is a fraction, not a number of percent: -20 over a BCWS of 100 gives -0.2.
        // Without a positive base there is no division and the plain variance is returned. The
        // other two percent fields follow the same rule with BCWP and BAC as their base.
        return DecimalValue(bcws > 0.0 ? variance / bcws : variance);
    }
    case ProjectField::CostVariance:
        return DecimalValue(p.TotalBcwp() - p.TotalAcwp());
    case ProjectField::CostVariancePercent: {
        const double bcwp = p.TotalBcwp();
        const double variance = bcwp - p.TotalAcwp();
        return DecimalValue(bcwp > 0.0 ? variance / bcwp : variance);
    }
    case ProjectField::EacVariance:
        // Taken as budget minus estimate, so a positive value means the project is expected to
        // cost less than budgeted.
        return DecimalValue(p.TotalBac() - p.TotalEac());
    case ProjectField::EacVariancePercent: {
        const double bac = p.TotalBac();
        const double variance = bac - p.TotalEac();
        return DecimalValue(bac > 0.0 ? variance / bac : variance);
    }
    case ProjectField::Cpi:
        // BCWP 80 with ACWP 100 gives 0.8. Ratio answers 0 when the divisor is not positive, so a
        // project without costs shows 0.
        return DecimalValue(Ratio(p.TotalBcwp(), p.TotalAcwp()));
    case ProjectField::Spi:
        return DecimalValue(Ratio(p.TotalBcwp(), p.TotalBcws()));
    // A field without a case still compiles and shows 0, so a new earned-value row needs its case
    // added above.
    default:
        return DecimalValue(0.0);
    }
}

// One field per row, in index order: type, flags, exchange flags, column width, characters,
// alignment, then the handlers; flags and descriptor values as the project sheet shows them.
constexpr NamedFieldRow kProjectRows[] = {
    {ProjectField::ProjectNumber, {Integer, 12, 0, 40, 6, 4}},
    {ProjectField::ProjectId, {LongText, 1032, 152, 56, 10, 4, {.summaryRule = 1}}},
    {ProjectField::ProjectName, {LongText, 0, 128, 136, 30, 4, {.summaryRule = 1}}},
    {ProjectField::StartDate, {Date, 4096, 0, 72, 20, 0, {.set = StartDateSet, .formatWord = 70}}},
    {ProjectField::FinishDate, {Date, 4, 0, 72, 20, 4, {.formatWord = 70}}},
    {ProjectField::Duration, {Duration, 4, 4, 72, 8, 4, {.value = DurationValue}}},
    {ProjectField::TaskCount, {Integer, 4, 0, 64, 6, 4}},
    {ProjectField::Manager, {LongText, 0, 128, 136, 30, 4, {.summaryRule = 1}}},
    {ProjectField::AsOfDate, {Date, 0, 0, 72, 20, 4, {.formatWord = 70}}},
    {ProjectField::Revision, {Integer, 512, 0, 40, 6, 4}},
    {ProjectField::RevisionDate, {Date, 0, 0, 72, 20, 4, {.formatWord = 70}}},
    {ProjectField::ProjectFile,
     {LongText, 4, 129, 136, 25, 4, {.summaryRule = 1, .value = FileNameValue, .formatWord = 130}}},
    {ProjectField::SaveStatus, {Text, 4, 1, 72, 8, 4, {.summaryRule = 1, .value = SaveStatusValue}}},
    {ProjectField::FileStatus, {Text, 4, 1, 72, 12, 4, {.summaryRule = 1, .value = FileStatusValue}}},
    {ProjectField::ResourceTableFile, {LongText, 4, 129, 136, 25, 4, {.summaryRule = 1, .formatWord = 130}}},
    {ProjectField::Priority, {Integer, 512, 0, 40, 6, 4}},
    {ProjectField::Calendar,
     {Text,
      4096,
      0,
      72,
      34,
      4,
      {.summaryRule = 1,
       .value = CalendarFieldValue,
       .set = CalendarFieldSet,
       .reset = CalendarFieldReset,
       .choice = CalendarFieldChoices}}},
    {ProjectField::HonorReqDates,
     {Text,
      0,
      0,
      112,
      5,
      4,
      {.summaryRule = 1,
       .value = HonorReqDatesValue,
       .set = HonorReqDatesSet,
       .reset = HonorReqDatesReset,
       .choice = YesNoChoices}}},
    {ProjectField::CpmTerminator,
     {Text,
      0,
      0,
      112,
      5,
      4,
      {.summaryRule = 1,
       .value = CpmTerminatorValue,
       .set = CpmTerminatorSet,
       .reset = CpmTerminatorReset,
       .choice = YesNoChoices}}},
    {ProjectField::Acwp, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Acwp>}}},
    {ProjectField::Bcws, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Bcws>}}},
    {ProjectField::Bcwp, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Bcwp>}}},
    {ProjectField::Eac, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Eac>}}},
    {ProjectField::Bac, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Bac>}}},
    {ProjectField::SchedVariance, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::SchedVariance>}}},
    {ProjectField::SchedVariancePercent,
     {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::SchedVariancePercent>}}},
    {ProjectField::CostVariance, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::CostVariance>}}},
    {ProjectField::CostVariancePercent,
     {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::CostVariancePercent>}}},
    {ProjectField::EacVariance, {Decimal, 4, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::EacVariance>}}},
    {ProjectField::EacVariancePercent,
     {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::EacVariancePercent>}}},
    {ProjectField::Cpi, {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Cpi>}}},
    {ProjectField::Spi, {Decimal, 32772, 0, 56, 15, 4, {.value = EarnedValue<ProjectField::Spi>}}},
    {ProjectField::Text1, {LongText, 0, 128, 136, 15, 4, {.summaryRule = 1}}},
    {ProjectField::Text2, {LongText, 0, 128, 136, 15, 4, {.summaryRule = 1}}},
    {ProjectField::Text3, {LongText, 0, 128, 136, 15, 4, {.summaryRule = 1}}},
    {ProjectField::Text4, {LongText, 0, 128, 136, 15, 4, {.summaryRule = 1}}},
    {ProjectField::Text5, {LongText, 0, 128, 136, 15, 4, {.summaryRule = 1}}},
};
// Names and locators go by field index, so a row out of place would join one field's handlers to
// another field's storage. The check turns a misplaced row into a build error.
static_assert(RowsInIndexOrder(kProjectRows, Project::kFieldCount), "the project rows stand in field index order");
constexpr auto kRows = PlainRows(kProjectRows);

// Replaces a default text only when the resource gives one. At most keep characters are taken:
// with keep 5, a loaded "Unsaved" would become "Unsav".
void LoadText(uint16_t id, char* buffer, int16_t size, int16_t keep)
{
    // Starts empty so that the test below reads defined bytes even when nothing is written into
    // it.
    char loaded[32] = "";
    LoadResString(id, loaded, int16_t(sizeof loaded));
    if (!loaded[0])
        return;
    // The loaded text is passed as an argument, not as the format, so a percent sign in it is
    // copied as it stands. Precision has to be an int, hence the cast.
    std::snprintf(buffer, std::size_t(size), "%.*s", int(keep), loaded);
}

}  // namespace

const FieldDescriptor& Project::BuiltInDescriptor(int16_t index) const { return projectFieldTable.At(index); }

const FieldTable* Project::BuiltInFieldTable() const { return &projectFieldTable; }

const FieldLocatorTable& Project::FieldOffsetTable() const { return projectLocators; }

// Null means the field has no directly readable cell, and its row must then have a value handler;
// each of the 37 fields has exactly one of the two. A new stored field needs a case here, with the
// member type that fits its row: int16_t for Integer, DateTime for Date, RecordString for
// LongText.
FieldLocator Project::FieldOffset(int16_t index) const
{
    switch (index) {
    case ProjectField::ProjectNumber:
        return Locate<int16_t, &Project::number>;
    case ProjectField::ProjectId:
        return Locate<RecordString, &Project::projectId>;
    case ProjectField::ProjectName:
        return Locate<RecordString, &Project::projectName>;
    // Serves reading; an entered start date goes through StartDateSet, named in the row.
    case ProjectField::StartDate:
        return Locate<DateTime, &Project::startDate>;
    case ProjectField::FinishDate:
        return Locate<DateTime, &Project::finishDate>;
    case ProjectField::TaskCount:
        return Locate<int16_t, &Project::taskCount>;
    case ProjectField::Manager:
        return Locate<RecordString, &Project::manager>;
    case ProjectField::AsOfDate:
        return Locate<DateTime, &Project::asOfDate>;
    case ProjectField::Revision:
        return Locate<int16_t, &Project::revision>;
    case ProjectField::RevisionDate:
        return Locate<DateTime, &Project::revisionDate>;
    case ProjectField::ResourceTableFile:
        return Locate<RecordString, &Project::resourceTableFile>;
    case ProjectField::Priority:
        return Locate<int16_t, &Project::priority>;
    // The field names count from 1 and the array from 0, so Text1 is texts[0] and Text5 is
    // texts[4].
    case ProjectField::Text1:
        return LocateText<0>;
    case ProjectField::Text2:
        return LocateText<1>;
    case ProjectField::Text3:
        return LocateText<2>;
    case ProjectField::Text4:
        return LocateText<3>;
    case ProjectField::Text5:
        return LocateText<4>;
    default:
        return nullptr;
    }
}

// The texts are overwritten in place, so pointers handed out earlier stay valid and show the new
// words. The last argument of each call is the array size less one.
void Project::LoadYesNoTexts()
{
    LoadText(1458, switchTexts.yes, int16_t(sizeof switchTexts.yes), 5);
    LoadText(1459, switchTexts.no, int16_t(sizeof switchTexts.no), 5);
    LoadText(1470, switchTexts.saved, int16_t(sizeof switchTexts.saved), 15);
    LoadText(1471, switchTexts.unsaved, int16_t(sizeof switchTexts.unsaved), 15);
    LoadText(1472, switchTexts.readOnly, int16_t(sizeof switchTexts.readOnly), 15);
    LoadText(1473, switchTexts.writable, int16_t(sizeof switchTexts.writable), 15);
}

// Points into the shared texts; the caller must not free it or keep it as a copy of the present
// wording.
const char* Project::YesText() { return switchTexts.yes; }

void BuildProjectFieldTable(Project& templatePrototype)
{
    projectFieldTable = BuildFieldTable(kRows, FieldTableNaming::ByIndex(kFirstProjectNameId, kFirstProjectLongNameId));
    templatePrototype.BuildFieldOffsetTable(projectLocators);
    Project::LoadYesNoTexts();
}
