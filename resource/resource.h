// A resource: a person, a material or another item that tasks use. Every resource lives in the
// one shared resource table; assignments take from it the rates, the work unit, the calendar
// and the inflation letter by which their work is costed.
#pragma once

#include "calendar/date_time.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "core/single_list.h"
#include "model/data_record.h"
#include "model/outline_node.h"
#include "model/record_string.h"
#include "resource/rate.h"

#include <cstdint>
#include <optional>

class ByteStream;
class Calendar;
class Resource;
class ResourceTable;

// The link of a resource in the table's list order.
struct ResourceLink : SingleListNode {
    Resource* resource = nullptr;
};

// Refusals of the resource setters (string ids).
namespace ResourceMessage {
inline constexpr uint16_t NumberExists = 1351;
inline constexpr uint16_t InflationLetter = 1280;
inline constexpr uint16_t BadType = 1281;
inline constexpr uint16_t LaborNeedsTime = 1282;
inline constexpr uint16_t CostNegative = 1404;
inline constexpr uint16_t LaborCostPerTime = 1405;
inline constexpr uint16_t CostFormat = 1406;
inline constexpr uint16_t NoTimeScaleForUnits = 1407;
inline constexpr uint16_t NoUnitsForTime = 1408;
inline constexpr uint16_t AvailabilityPerTime = 1409;
inline constexpr uint16_t AvailabilityNegative = 1411;
inline constexpr uint16_t DefaultRatePositive = 1412;
inline constexpr uint16_t DefaultRatePerTime = 1413;
}  // namespace ResourceMessage

class Resource : public DataRecord, public RecordHeapObject {
public:
    static constexpr uint16_t kKindNameId = 6161;
    static constexpr int16_t kKindCode = 16;
    static constexpr int16_t kFieldCount = 23;
    static constexpr uint16_t kFixedBlockBytes = 147;
    static constexpr uint16_t kMaxCalendarNameChars = 40;

    // A resource with the defaults; its Res ID is made unique when a table exists.
    Resource();
    ~Resource() override = default;

    ResourceLink link;  // list order of the table
    OutlineNode rbs;    // place in the RBS outline
    int16_t number = 0;
    double cost = 0.0;
    double overtimeCost = 0.0;
    double availability = 0.0;
    double defaultRate = 1.0;
    ResourceRate userCosts[5];
    double numbers[5] = {};
    char type = 'L';
    int16_t workUnit = 1;
    int16_t availabilityUnit = 2;
    char inflationLetter = ' ';
    int16_t fileOrdinal = 0;
    RecordString rbsCode;
    RecordString name;
    RecordString resId;
    RecordString text;
    uint8_t marks = 0;
    Calendar* calendar = nullptr;  // null: the default calendar

    Resource* NextInList() const { return link.next ? static_cast<ResourceLink*>(link.next)->resource : nullptr; }
    static Resource* OfLink(SingleListNode* node)
    {
        return node ? static_cast<ResourceLink*>(node)->resource : nullptr;
    }
    // The resource that holds an RBS node; null for none.
    static Resource* OfNode(const OutlineNode* node) { return RecordOf<Resource>(node); }
    bool IsUnitBased() const { return workUnit == kUnitBased; }
    bool IsMarked() const { return (marks & 1) != 0; }
    // The next resource in list order (0) or RBS order (1); null at the end or another order.
    Resource* Next(int16_t order) const;
    Resource* NextAvailable() const;
    Calendar* EffectiveCalendar() const;

    // Typed field setters: 0 when the value is taken, else the string id of the refusal.
    Result SetNumber(int16_t value);
    Result SetTypeText(const char* text);
    const char* TypeText() const;
    Result SetCost(const ResourceRate& value) { return SetCostField(value, cost); }
    Result SetOvertimeCost(const ResourceRate& value) { return SetCostField(value, overtimeCost); }
    Result SetInflationLetter(char letter);
    Result SetAvailability(const ResourceRate& value);
    Result SetDefaultRate(const ResourceRate& value);
    ResourceRate CostValue() const { return {cost, kUnitBased, workUnit}; }
    ResourceRate OvertimeCostValue() const { return {overtimeCost, kUnitBased, workUnit}; }
    ResourceRate AvailabilityValue() const { return {availability, workUnit, availabilityUnit}; }
    ResourceRate DefaultRateValue() const { return {defaultRate, workUnit, availabilityUnit}; }
    // Rescales the four per-unit values so that they show the same numbers in the new unit.
    void ChangeWorkUnit(int16_t newUnit);

    // The regular or overtime rate at a date, raised by the resource's inflation table when the
    // schedule is on.
    double RateAt(DateTime date, bool overtime) const;
    // Available units (or their cost) in [from, to] on the effective calendar.
    double AvailabilityInRange(bool asUnits, DateTime from, DateTime to, bool overtime) const;

    // The resource record body of the table file: 0, 1 (short or bad record), 2 (no memory)
    // or the calendar reference's result. Read leaves the outline links as file ordinals
    // (parentOrdinal, nextOrdinal) until ResolveOutlineLinks.
    Result Write(ByteStream& stream, int16_t version) const;
    Result Read(ByteStream& stream, int16_t version);
    int16_t parentOrdinal = -1;
    int16_t nextOrdinal = -1;
    // Replaces the two ordinals by the RBS nodes of those resources; true when an ordinal
    // names no resource (the link is then left empty).
    bool ResolveOutlineLinks(const class ResourceOrdinalIndex& index);

    // ---- The record base ----
    uint16_t KindNameId() const override { return kKindNameId; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    FormulaTable* GetFormulaTable() const override;
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override;
    int16_t* RateUnitCell() override { return &workUnit; }
    int16_t* RatePerUnitCell() override { return &availabilityUnit; }
    int16_t FieldRateUnit(int16_t index) override;
    int16_t FieldRatePerUnit(int16_t index) override;
    DataRecord* Next(bool inOutlineOrder) const override;
    DataRecord* First(bool inOutlineOrder) const override;
    // A Res#, Res ID or Resource Name set through the fields makes the shared table's key
    // lookup be made again.
    Result SetFieldText(int16_t index, const char* text, FieldTextMode mode) override;
    // Res#, Res ID and Resource Name from the shared table's key lookup while one is kept.
    std::optional<DataRecord*> IndexedRecordWithValue(int16_t index, const void* value) override;
    DataRecord* CurrentRecord() const override;
    FilterList* GetFilterList() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override { return EffectiveCalendar(); }
    int16_t KindCode() const override { return kKindCode; }
    const char* UniqueSeed() const override;
    void SetUniqueSeed(const char* text) override;
    uint16_t NotFoundMessageId() const override { return 130; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
    void MarkChanged() override;
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;

private:
    Result SetCostField(const ResourceRate& value, double& field);
    Result CheckWorkRate(const ResourceRate& value) const;
};

// The resource kind's field table (23 fields, names from strings 500 to 522 and 1000 to
// 1022), built on first use.
const FieldTable& ResourceFieldTable();

// The resource kind's two prototype records: the template (on which the field table is built
// and texts are parsed) and the default (whose values fields are reset to). Built at start-up,
// after the resource table.
struct ResourcePrototypes {
    Resource* templateRecord = nullptr;
    Resource* defaultRecord = nullptr;
};
const ResourcePrototypes& GetResourcePrototypes();
bool CreateResourcePrototypes();
void DestroyResourcePrototypes();
