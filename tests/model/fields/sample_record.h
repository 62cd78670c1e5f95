// A small record kind with one stored field of each field type, kept in a chain of its own,
// for the tests of field values as text.
#pragma once

#include "calendar/duration_text.h"
#include "core/string.h"
#include "model/data_record.h"
#include "model/field_descriptor.h"
#include "model/field_type.h"

#include <cstdio>
#include <vector>

namespace fieldstest {

// Supplies a record whose fields span the stored field types, so that conversion between field
// values and text can be tried without a real task. An enumerator serves as the field's index, its
// id, the position of its row in Descriptors() and its case in FieldOffset(). The descriptor gives
// the type and flags of a field, and the locator gives the address of its value in a given record.
// A new field therefore needs an enumerator, a row at the same position and a case that returns a
// member of the matching type.
enum SampleField : int16_t {
    NameField,      // LongText, Unique
    CountField,     // Integer
    TotalField,     // Long
    AmountField,    // Decimal
    ShareField,     // Decimal, Percent
    WorkField,      // Duration, sets the record's unit
    StartField,     // Date
    EndField,       // Date, FinishDate
    NoteField,      // Text
    FlagField,      // YesNo
    RateField,      // Rate
    CostRateField,  // Rate, CostRate
    QuantityField,  // Units
    KeptField,      // Integer, KeepOnClear
    PositiveField,  // Integer, MustBePositive
    OwnerField,     // RecordRef to another sample record, by its name
    SampleFieldCount
};

// Nothing in the class sets next or head. Whoever creates the records has to link them and keep
// them alive while the chain is walked.
class SampleRecord : public DataRecord {
public:
    String name;
    int16_t count = 0;
    int32_t total = 0;
    double amount = 0.0;
    double share = 0.0;
    int32_t work = 0;
    // Minus one stands for a date that is not set. Zero would be a value like any other.
    DateTime start = -1;
    DateTime end = -1;
    char note[256] = {};
    int16_t flag = 0;
    RateValue rate;
    RateValue costRate{0.0, kNoUnit, kUnitHour};
    UnitsValue quantity;
    // Starts away from zero, so that a clear which reset the field to zero would show.
    int16_t kept = 3;
    int16_t positive = 1;
    DataRecord* owner = nullptr;
    int16_t durationUnit = kUnitDay;
    SampleRecord* next = nullptr;
    // Points at the variable that holds the first record rather than at the record itself, so
    // First() follows a change of the chain's start. While it is null, First() reports an empty
    // chain.
    SampleRecord** head = nullptr;

    int16_t BuiltInFieldCount() const override { return SampleFieldCount; }
    // The index is not checked, so it must lie between 0 and SampleFieldCount - 1.
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return Descriptors()[std::size_t(index)]; }
    const char* FieldNameText(int16_t) override { return "Sample"; }
    void GetFieldName(int16_t, char* buffer) override { std::snprintf(buffer, kFieldNameBuffer, "Sample"); }
    DataRecord* Next(bool) const override { return next; }
    DataRecord* First(bool) const override { return head ? *head : nullptr; }
    // Hands out the record's own cell for writing, so a unit typed with WorkField belongs to this
    // record and not to the whole kind.
    int16_t* DurationUnitCell() override { return &durationUnit; }
    int16_t FieldRateUnit(int16_t index) override { return index == CostRateField ? kNoUnit : kUnitHour; }
    int16_t FieldRatePerUnit(int16_t) override { return kUnitDay; }
    const FieldLocatorTable& FieldOffsetTable() const override
    {
        // One table serves all sample records. That works because a locator takes the record as
        // its argument and holds no address of its own.
        static FieldLocatorTable table;
        // An empty table means that it has not been built yet; later calls find entries and skip
        // the building.
        if (table.Count() == 0)
            BuildFieldOffsetTable(table);
        return table;
    }
    FieldLocator FieldOffset(int16_t index) const override
    {
        // The locators return untyped addresses, so each member must have the type that the
        // field's row in Descriptors() promises.
        switch (index) {
        case NameField:
            return [](DataRecord& r) -> void* { return &Self(r).name; };
        case CountField:
            return [](DataRecord& r) -> void* { return &Self(r).count; };
        case TotalField:
            return [](DataRecord& r) -> void* { return &Self(r).total; };
        case AmountField:
            return [](DataRecord& r) -> void* { return &Self(r).amount; };
        case ShareField:
            return [](DataRecord& r) -> void* { return &Self(r).share; };
        case WorkField:
            return [](DataRecord& r) -> void* { return &Self(r).work; };
        case StartField:
            return [](DataRecord& r) -> void* { return &Self(r).start; };
        case EndField:
            return [](DataRecord& r) -> void* { return &Self(r).end; };
        case NoteField:
            // The note is an array, which turns into a pointer to its first character, so no
            // address operator is needed here.
            return [](DataRecord& r) -> void* { return Self(r).note; };
        case FlagField:
            return [](DataRecord& r) -> void* { return &Self(r).flag; };
        case RateField:
            return [](DataRecord& r) -> void* { return &Self(r).rate; };
        case CostRateField:
            return [](DataRecord& r) -> void* { return &Self(r).costRate; };
        case QuantityField:
            return [](DataRecord& r) -> void* { return &Self(r).quantity; };
        case KeptField:
            return [](DataRecord& r) -> void* { return &Self(r).kept; };
        case PositiveField:
            return [](DataRecord& r) -> void* { return &Self(r).positive; };
        case OwnerField:
            return [](DataRecord& r) -> void* { return &Self(r).owner; };
        // An index without a stored value, such as SampleFieldCount, gets a null locator.
        default:
            return nullptr;
        }
    }

private:
    // The cast is unchecked: the record passed to a locator must really be a SampleRecord.
    static SampleRecord& Self(DataRecord& r) { return static_cast<SampleRecord&>(r); }

    static const std::vector<FieldDescriptor>& Descriptors()
    {
        // Built by the lambda on the first call and constant afterwards, so references handed out
        // by BuiltInDescriptor() stay valid.
        static const std::vector<FieldDescriptor> descriptors = [] {
            struct Row {
                int16_t type;
                uint16_t flags;
            };
            using namespace FieldFlag;
            // The rows follow the enumerators one by one. The fixed size rejects a row too many,
            // but a row too few would compile and leave the last one zeroed.
            const Row rows[SampleFieldCount] = {
                {LongText, Unique},
                {Integer, 0},
                {Long, 0},
                {Decimal, 0},
                {Decimal, Percent},
                {Duration, SetsDurationUnit},
                {Date, 0},
                {Date, FinishDate},
                {Text, 0},
                {YesNo, 0},
                {Rate, 0},
                {Rate, CostRate},
                {Units, 0},
                {Integer, KeepOnClear},
                {Integer, MustBePositive},
                {RecordRef, 0},
            };
            std::vector<FieldDescriptor> out;
            for (int16_t i = 0; i < SampleFieldCount; ++i) {
                FieldDescriptorSetup descriptorSetup;
                descriptorSetup.fieldId = uint16_t(i);
                descriptorSetup.type = rows[i].type;
                descriptorSetup.flags = rows[i].flags;
                // The owner is read and typed by name, so its descriptor has to say which field of
                // the other record to use.
                if (i == OwnerField)
                    descriptorSetup.refField = NameField;
                out.emplace_back(descriptorSetup);
            }
            return out;
        }();
        return descriptors;
    }
};

}  // namespace fieldstest
