/*
 * Implements one resource record: checked setters, conversion between work units, pricing over
 * dates, storage as a fixed block plus texts, and the hooks through which general record code
 * reaches the shared table. The setters validate first and return a message id on refusal, so a
 * refused value changes nothing. Cost setters pass through ChangeWorkUnit, which keeps both costs,
 * the availability and the default rate in step with the work unit they share. The table is
 * fetched again at each use and may be null. After Read the outline links exist only as ordinals,
 * so they must be resolved before RBS order can be walked.
 */
#include "resource/resource.h"

#include "calendar/calendar.h"
#include "core/byte_stream.h"
#include "resource/costing.h"
#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "model/prototypes.h"
#include "resource/recorded_change.h"
#include "resource/inflation_schedule.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"
#include "resource/segment_time.h"
#include "resource/stored_bytes.h"

#include <cctype>
#include <cstring>

namespace {

// A prefix (of one character or more) of the word, after upper-casing.
bool IsPrefixOf(const char* typed, const char* word)
{
    // Only the typed text is upper-cased, so the word must be given in capitals. Empty text
    // matches nothing, which keeps a blank entry from being taken as the first word tried.
    std::size_t n = std::strlen(typed);
    if (n == 0 || n > std::strlen(word))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(typed[i])) != word[i])
            return false;
    return true;
}

// The calendar named in a stored record: found in the calendar library or created there (after
// the one question of a load); without a library only the default calendar can be named.
Result ResolveResourceCalendar(const char* name, Calendar*& calendar)
{
    // An empty name leaves the calendar null, which EffectiveCalendar later reads as the default
    // calendar.
    calendar = nullptr;
    if (!name[0])
        return 0;
    const Result result = GetFilesServices().findOrCreateCalendar(name, &calendar);
    // Without a calendar library nothing is found or made, but the default calendar is still
    // known by its name.
    Calendar* defaults = DefaultCalendarCell();
    if (result.ok() && !calendar && defaults && CalendarNameEquals(*defaults, name))
        calendar = defaults;
    return result;
}

ResourcePrototypes prototypes;

}  // namespace

const ResourcePrototypes& GetResourcePrototypes() { return prototypes; }

// Calling it again while the template exists does nothing. The pair is kept only as a whole: if
// either allocation gives null, the other is deleted too.
bool CreateResourcePrototypes()
{
    if (prototypes.templateRecord)
        return true;
    prototypes.templateRecord = new Resource();
    prototypes.defaultRecord = new Resource();
    if (!prototypes.templateRecord || !prototypes.defaultRecord) {
        DestroyResourcePrototypes();
        return false;
    }
    return true;
}

void DestroyResourcePrototypes()
{
    delete prototypes.templateRecord;
    delete prototypes.defaultRecord;
    // Clearing the pointers lets CreateResourcePrototypes build a new pair and makes the prototype
    // getters return null until then.
    prototypes = ResourcePrototypes{};
}

DataRecord* Resource::TemplatePrototype() const { return prototypes.templateRecord; }

DataRecord* Resource::DefaultPrototype() const { return prototypes.defaultRecord; }

Resource::Resource()
{
    // The list link and the outline node point back to their record; NextInList, OfLink and OfNode
    // depend on these pointers to get from a node to its resource.
    link.resource = this;
    rbs.record = this;
    for (ResourceRate& rate : userCosts)
        rate = ResourceRate{0.0, 5, 1};
    if (ResourceTable* table = ResourceTable::Global())
        table->MakeIdUnique(*this);
}

Resource* Resource::Next(int16_t order) const
{
    if (order == 0)
        return NextInList();
    if (order == 1)
        return OfNode(rbs.next);
    return nullptr;
}

Resource* Resource::NextAvailable() const
{
    // The search starts after this resource, so its own availability is not looked at, and it does
    // not wrap round to the head of the list.
    for (Resource* r = NextInList(); r; r = r->NextInList())
        if (r->availability > 0.0)
            return r;
    return nullptr;
}

Calendar* Resource::EffectiveCalendar() const { return calendar ? calendar : DefaultCalendarCell(); }

Result Resource::SetNumber(int16_t value)
{
    ResourceTable* table = ResourceTable::Global();
    // A prototype, or a resource without a table, has no other numbers to clash with here, so the
    // value is stored directly. Otherwise the table decides, and its refusal is reported as an
    // existing number.
    if (!table || IsPrototype()) {
        number = value;
        return 0;
    }
    if (!table->SetNumber(*this, value))
        return ResourceMessage::NumberExists;
    table->SetSaved(false);
    return 0;
}

const char* Resource::TypeText() const
{
    switch (type) {
    case 'M':
        return "MATERIAL";
    case 'O':
        return "OTHER";
    default:
        return "LABOR";
    }
}

// Leading blanks are skipped and any prefix in either case will do: "  mat" gives 'M'. Empty text
// fits no word and is refused as a bad type.
Result Resource::SetTypeText(const char* text)
{
    while (*text == ' ')
        ++text;
    char chosen;
    if (IsPrefixOf(text, "LABOR")) {
        // Together with the matching check in SetCostField this keeps labour time-based when
        // values come through the setters: a unit-based resource cannot become labour, and labour
        // cannot be given a cost per unit.
        if (IsUnitBased())
            return ResourceMessage::LaborNeedsTime;
        chosen = 'L';
    } else if (IsPrefixOf(text, "MATERIAL")) {
        chosen = 'M';
    } else if (IsPrefixOf(text, "OTHER")) {
        chosen = 'O';
    } else {
        return ResourceMessage::BadType;
    }
    // The prototypes stay labour resources.
    if (!IsPrototype())
        Change(type, chosen);
    return 0;
}

// A cost has no unit of its own, only a unit it is charged per, and that per-unit becomes the
// resource's work unit. Setting one cost can therefore also change the other cost, the
// availability and the default rate.
Result Resource::SetCostField(const ResourceRate& value, double& field)
{
    if (value.unit != kUnitBased)
        return ResourceMessage::CostFormat;
    if (value.value < 0.0)
        return ResourceMessage::CostNegative;
    if (value.perUnit == kUnitBased && type == 'L')
        return ResourceMessage::LaborCostPerTime;
    if (IsPrototype())
        return 0;  // validated, not stored
    // The unit must change before the field is set. ChangeWorkUnit may rescale the old cost, and
    // in the other order it would rescale the new value as well.
    ChangeWorkUnit(value.perUnit);
    Change(field, value.value);
    return 0;
}

Result Resource::SetInflationLetter(char letter)
{
    // A blank means no inflation table and makes RateAt return the plain rate.
    char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    if (upper != ' ' && (upper < 'A' || upper > 'J'))
        return ResourceMessage::InflationLetter;
    Change(inflationLetter, upper);
    return 0;
}

// Availability and default rate may not switch the resource between units and time; only a cost
// can do that, through ChangeWorkUnit. This is why their setters can write workUnit directly
// without rescaling anything.
Result Resource::CheckWorkRate(const ResourceRate& value) const
{
    if (IsUnitBased() && value.unit != kUnitBased)
        return ResourceMessage::NoTimeScaleForUnits;
    if (!IsUnitBased() && value.unit == kUnitBased)
        return ResourceMessage::NoUnitsForTime;
    return 0;
}

Result Resource::SetAvailability(const ResourceRate& value)
{
    if (uint16_t refusal = CheckWorkRate(value))
        return refusal;
    if (value.perUnit == kUnitBased)
        return ResourceMessage::AvailabilityPerTime;
    if (value.value < 0.0)
        return ResourceMessage::AvailabilityNegative;
    if (IsPrototype())
        return 0;
    Change(availability, value.value);
    Change(workUnit, value.unit);
    Change(availabilityUnit, value.perUnit);
    return 0;
}

Result Resource::SetDefaultRate(const ResourceRate& value)
{
    if (uint16_t refusal = CheckWorkRate(value))
        return refusal;
    if (value.perUnit == kUnitBased)
        return ResourceMessage::DefaultRatePerTime;
    // Zero is refused here although availability allows it. Written as a negated comparison, the
    // test also refuses NaN.
    if (!(value.value > 0.0))
        return ResourceMessage::DefaultRatePositive;
    if (IsPrototype())
        return 0;
    Change(defaultRate, value.value);
    Change(workUnit, value.unit);
    Change(availabilityUnit, value.perUnit);
    return 0;
}

// Values are rescaled only when crossing between time and units; from one time unit to another
// just the code changes. Costs scale by old over new minutes, amounts by the inverse. With 60 old
// minutes and 1 new, a stored cost of 0.5 becomes 30 (0.5 * 60 = 30 * 1) and an availability of 60
// becomes 1 (60 / 60 = 1 / 1).
void Resource::ChangeWorkUnit(int16_t newUnit)
{
    bool oldUnits = workUnit == kUnitBased, newUnits = newUnit == kUnitBased;
    if (oldUnits != newUnits) {
        double oldMinutes = RateUnitMinutes(workUnit), newMinutes = RateUnitMinutes(newUnit);
        Change(cost, cost * oldMinutes / newMinutes);
        Change(overtimeCost, overtimeCost * oldMinutes / newMinutes);
        Change(availability, availability * newMinutes / oldMinutes);
        Change(defaultRate, defaultRate * newMinutes / oldMinutes);
    }
    Change(workUnit, newUnit);
}

double Resource::RateAt(DateTime date, bool overtime) const
{
    double rate = overtime ? overtimeCost : cost;
    const InflationSchedule* schedule = InflationSchedule::Global();
    if (!schedule || !schedule->UseInflation() || inflationLetter == ' ')
        return rate;
    return rate * schedule->CompoundFactor(inflationLetter, date);
}

double Resource::AvailabilityInRange(bool asUnits, DateTime from, DateTime to, bool overtime) const
{
    const Calendar* work = EffectiveCalendar();
    // An empty or reversed range, or one without working time, yields zero before any pricing is
    // tried.
    if (from >= to || !segtime::HasWork(work, from, to, overtime))
        return 0.0;
    int32_t minutes = work->WorkingMinutesBetween(from, to, overtime);
    if (asUnits)
        return minutes * availability;
    const InflationSchedule* schedule = InflationSchedule::Global();
    const InflationTable* table = schedule && schedule->UseInflation() ? schedule->Table(inflationLetter) : nullptr;
    if (!table)
        return CostOfAmount(from, to, minutes * availability, work, overtime, cost, overtimeCost);
    // Priced step by step: the factor rises at each entry date inside the range.
    double factor = 1.0, sum = 0.0;
    // Entries must be in ascending date order. Those dated at or before the start are compounded
    // first, so an entry on the start date already applies to the first piece.
    const auto& entries = table->Entries();
    std::size_t i = 0;
    for (; i < entries.size() && entries[i].date <= from; ++i)
        factor *= 1.0 + entries[i].rate;
    DateTime a = from;
    // Each piece runs to the next entry date or to the end of the range. With rates of 0.1 dated
    // 10 and 20 and a range of 10 to 30, the piece 10 to 20 is priced at factor 1.1 and 20 to 30
    // at 1.21. Two entries on one date give an empty piece that is not priced, yet both raise the
    // factor.
    while (a < to) {
        DateTime b = i < entries.size() && entries[i].date < to ? entries[i].date : to;
        if (b > a && segtime::HasWork(work, a, b, overtime)) {
            double amount = work->WorkingMinutesBetween(a, b, overtime) * availability;
            sum += CostOfAmount(a, b, amount, work, overtime, cost * factor, overtimeCost * factor);
        }
        // Leaving here also protects the index: past this point the piece ended at an entry date,
        // so entries[i] exists.
        if (b >= to)
            break;
        factor *= 1.0 + entries[i].rate;
        ++i;
        a = b;
    }
    return sum;
}

Result Resource::Write(ByteStream& stream, int16_t) const
{
    // Zero-filled so that the bytes no field uses (135 and 141 to 144) are written as zeros. The
    // offsets must match those in Read exactly.
    uint8_t block[kFixedBlockBytes] = {};
    PutI16(block + 0, number);
    PutF64(block + 2, cost);
    PutF64(block + 10, overtimeCost);
    PutF64(block + 18, availability);
    PutF64(block + 26, defaultRate);
    for (int i = 0; i < 5; ++i) {
        PutF64(block + 34 + 12 * i, userCosts[i].value);
        PutI16(block + 42 + 12 * i, userCosts[i].unit);
        PutI16(block + 44 + 12 * i, userCosts[i].perUnit);
    }
    for (int i = 0; i < 5; ++i)
        PutF64(block + 94 + 8 * i, numbers[i]);
    block[134] = uint8_t(type);
    PutI16(block + 136, workUnit);
    PutI16(block + 138, availabilityUnit);
    block[140] = uint8_t(inflationLetter);
    PutI16(block + 145, fileOrdinal);
    StoredWriter out(stream);
    out.Bytes(block, kFixedBlockBytes);
    for (const RecordString* s : {&rbsCode, &name, &resId, &text})
        out.Text(*s);
    // The extra zero byte keeps the name terminated even when strncpy cuts it at 40 characters. A
    // null calendar is written as an empty name.
    char calendarName[kMaxCalendarNameChars + 1] = {};
    if (calendar)
        std::strncpy(calendarName, calendar->Name(), kMaxCalendarNameChars);
    out.Text(String(calendarName));
    out.I8(rbs.collapsed);
    out.I8(rbs.level);
    // Links are stored as the other resources' ordinals, so every resource must have its
    // fileOrdinal before the first one is written; -1 stands for no link.
    out.I16(rbs.parent ? OfNode(rbs.parent)->fileOrdinal : int16_t(-1));
    out.I16(rbs.next ? OfNode(rbs.next)->fileOrdinal : int16_t(-1));
    return out.Result();
}

// Everything is read into locals first and the members are assigned only after the last check, so
// a short record or a failed calendar lookup leaves this resource as it was. A calendar created by
// the lookup is not undone.
Result Resource::Read(ByteStream& stream, int16_t)
{
    StoredReader in(stream);
    uint8_t block[kFixedBlockBytes];
    in.Bytes(block, kFixedBlockBytes);
    if (!in.Ok())
        return in.Result();
    String texts[4];
    for (String& s : texts)
        in.Text(s);
    String calendarName;
    in.Text(calendarName, kMaxCalendarNameChars);
    if (!in.Ok())
        return in.Result();
    Calendar* found = nullptr;
    if (uint16_t result = ResolveResourceCalendar(calendarName.Text(), found))
        return result;
    uint8_t collapsed = in.U8();
    uint8_t level = in.U8();
    int16_t parent = in.I16();
    int16_t following = in.I16();
    if (!in.Ok())
        return in.Result();
    // Unknown letters and codes are kept as read: a type shows as LABOR, a letter names no
    // table, a unit counts as one minute; none of them can mislead the arithmetic.
    char readType = char(block[134]);
    int16_t readWorkUnit = GetI16(block + 136), readAvailabilityUnit = GetI16(block + 138);
    char letter = char(block[140]);

    number = GetI16(block + 0);
    cost = GetF64(block + 2);
    overtimeCost = GetF64(block + 10);
    availability = GetF64(block + 18);
    defaultRate = GetF64(block + 26);
    for (int i = 0; i < 5; ++i) {
        userCosts[i].value = GetF64(block + 34 + 12 * i);
        userCosts[i].unit = GetI16(block + 42 + 12 * i);
        userCosts[i].perUnit = GetI16(block + 44 + 12 * i);
    }
    for (int i = 0; i < 5; ++i)
        numbers[i] = GetF64(block + 94 + 8 * i);
    type = readType;
    workUnit = readWorkUnit;
    availabilityUnit = readAvailabilityUnit;
    inflationLetter = letter;
    fileOrdinal = GetI16(block + 145);
    rbsCode = texts[0].Text();
    name = texts[1].Text();
    resId = texts[2].Text();
    text = texts[3].Text();
    calendar = found;
    rbs.collapsed = collapsed;
    rbs.level = level;
    // The neighbours may not have been read yet, so the nodes stay empty and the ordinals wait for
    // ResolveOutlineLinks.
    rbs.parent = nullptr;
    rbs.next = nullptr;
    parentOrdinal = parent;
    nextOrdinal = following;
    return 0;
}

FormulaTable* Resource::GetFormulaTable() const { return GetPrototypes().resourceFormulas; }

// The pairs agree with the value getters: indexes 8 and 9 are workUnit per availabilityUnit, as in
// AvailabilityValue, and 5 and 6 are kUnitBased per workUnit, as in CostValue.
int16_t Resource::FieldRateUnit(int16_t index) { return index == 8 || index == 9 ? workUnit : kUnitBased; }

int16_t Resource::FieldRatePerUnit(int16_t index)
{
    if (index == 5 || index == 6)
        return workUnit;
    if (index == 8 || index == 9)
        return availabilityUnit;
    return kUnitBased;
}

DataRecord* Resource::Next(bool) const { return NextInList(); }

DataRecord* Resource::First(bool) const
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->FirstInList() : nullptr;
}

Result Resource::SetFieldText(int16_t index, const char* text, FieldTextMode mode)
{
    // The lookup is dropped before the text is set, even if the text is then refused; one kept
    // across the change could still find this record under its old key.
    if (index == ResourceField::ResNumber || index == ResourceField::ResId || index == ResourceField::ResourceName)
        if (ResourceTable* table = ResourceTable::Global())
            table->ForgetKeyLookup();
    return DataRecord::SetFieldText(index, text, mode);
}

std::optional<DataRecord*> Resource::IndexedRecordWithValue(int16_t index, const void* value)
{
    ResourceTable* table = ResourceTable::Global();
    // An empty optional means the lookup gave no answer, whereas a null pointer held inside it is
    // passed on as an answer.
    const std::optional<Resource*> found = table ? table->FindByKeyField(index, value) : std::nullopt;
    if (!found)
        return std::nullopt;
    return static_cast<DataRecord*>(*found);
}

DataRecord* Resource::CurrentRecord() const
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->CurrentResource() : nullptr;
}

FilterList* Resource::GetFilterList() const
{
    const FilterServices& filters = GetFilterServices();
    return filters.resourceFilters ? filters.resourceFilters() : nullptr;
}

const char* Resource::UniqueSeed() const
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->IdSeed() : nullptr;
}

void Resource::SetUniqueSeed(const char* text)
{
    if (ResourceTable* table = ResourceTable::Global())
        table->SetIdSeed(text);
}

void Resource::MarkChanged()
{
    if (ResourceTable* table = ResourceTable::Global())
        table->NoteResourceChanged(*this);
}
