// FieldDescriptor: how one field of a record kind is named, typed, shown and handled. The
// descriptors of a kind form its FieldTable; generic code reaches a field only through them.
#pragma once

#include "core/result.h"
#include "model/field_type.h"
#include "model/field_value.h"

#include <cstdint>

class DataRecord;

// The list of allowed texts that a choice handler fills (a cell's drop-down list).
class FieldChoiceList {
public:
    virtual ~FieldChoiceList() = default;
    virtual void Clear() = 0;
    virtual void AddString(const char* text) = 0;
};

// Optional per-field operations of a record kind; null means the generic behaviour applies.
using FieldValueHandler = FieldValue (*)(DataRecord& record);
using FieldSetHandler = Result (*)(DataRecord& record, const void* value);
using FieldStoreHandler = const void* (*)(DataRecord& record, const void* value);
using FieldResetHandler = void (*)(DataRecord& record);
using FieldListHandler = void (*)(DataRecord& record, int16_t mode, DataRecord* element);
using FieldChoiceHandler = void (*)(DataRecord& record, FieldChoiceList& list);
using FieldReadOnlyHandler = bool (*)(DataRecord& record);

// Behaviour bits of FieldDescriptor::flags.
namespace FieldFlag {
inline constexpr uint16_t NoTextUndo = 0x0001;
inline constexpr uint16_t MustBePositive = 0x0002;
inline constexpr uint16_t ReadOnly = 0x0004;
inline constexpr uint16_t KeepOnClear = 0x0008;
inline constexpr uint16_t CostRate = 0x0010;
inline constexpr uint16_t FinishDate = 0x0020;
inline constexpr uint16_t SetsDurationUnit = 0x0040;
inline constexpr uint16_t CodeField = 0x0080;
inline constexpr uint16_t LabelChoice = 0x0100;
inline constexpr uint16_t NotNegative = 0x0200;
inline constexpr uint16_t Unique = 0x0400;
inline constexpr uint16_t ScheduleBeforeEdit = 0x0800;
inline constexpr uint16_t RescheduleAfterEdit = 0x1000;
inline constexpr uint16_t ScheduleResult = 0x4000;
inline constexpr uint16_t Percent = 0x8000;
}  // namespace FieldFlag

// Bits of FieldDescriptor::kind.
namespace FieldKind {
inline constexpr uint8_t HasValueHandler = 0x01;
inline constexpr uint8_t Formula = 0x02;
inline constexpr uint8_t Filter = 0x04;
inline constexpr uint8_t HasAltValueHandler = 0x08;
}  // namespace FieldKind

// Everything a builder gives for one descriptor. The constructor variants of the data
// dictionary differ only in which of the type-dependent items (value handler, refField,
// refField2, fixedRecord) they pass; here they are simply left at their defaults.
struct FieldDescriptorSetup {
    uint16_t nameId = 0;
    uint16_t longNameId = 0;  // 0: the short name's id
    uint16_t fieldId = 0;
    uint16_t exchangeFlags = 0;
    int16_t columnWidth = 0;
    int16_t charWidth = 0;
    int16_t type = UnsetFieldType;
    // Type-dependent items.
    FieldValueHandler valueHandler = nullptr;
    int16_t refField = 0;
    int16_t refField2 = 0;
    DataRecord* fixedRecord = nullptr;
    // The format words of the variants that take them (the project's dates and file paths):
    // the form the views pick for the value; 0 where a descriptor has none.
    int16_t formatWord = 0;
    int16_t formatWord2 = 0;
    // Common tail.
    uint16_t flags = 0;
    int16_t alignment = AlignOfType;
    FieldSetHandler setHandler = nullptr;
    FieldStoreHandler storeHandler = nullptr;
    FieldListHandler listHandler = nullptr;
    FieldResetHandler resetHandler = nullptr;
    FieldChoiceHandler choiceHandler = nullptr;
    int16_t summaryRule = 0;
    FieldValueHandler summaryHandler = nullptr;
    FieldReadOnlyHandler readOnlyHandler = nullptr;
    FieldValueHandler altValueHandlerA = nullptr;
    FieldValueHandler altValueHandlerB = nullptr;
    uint8_t kind = 0;  // formula and filter bits given by their builders
};

class FieldDescriptor {
public:
    static constexpr int kFormulaNameChars = 20;
    static constexpr int kFormatChars = 10;

    // A descriptor of type 11 with everything else unset (a table's storage before its
    // entries are built).
    FieldDescriptor() = default;
    explicit FieldDescriptor(const FieldDescriptorSetup& descriptorSetup);

    uint16_t nameId = 0;
    uint16_t longNameId = 0;
    char formulaName[kFormulaNameChars + 1] = {};
    int16_t textWidth = 0;
    int16_t columnWidth = 0;
    int16_t charWidth = 0;
    int16_t alignment = 0;
    int16_t type = UnsetFieldType;
    int16_t summaryRule = 0;
    char format[kFormatChars + 1] = {};
    int16_t refField = 0;
    int16_t refField2 = 0;
    FieldValueHandler valueHandler = nullptr;
    FieldValueHandler summaryHandler = nullptr;
    FieldSetHandler setHandler = nullptr;
    FieldStoreHandler storeHandler = nullptr;
    FieldResetHandler resetHandler = nullptr;
    FieldListHandler listHandler = nullptr;
    FieldChoiceHandler choiceHandler = nullptr;
    uint16_t flags = 0;
    uint16_t exchangeFlags = 0;
    uint16_t fieldId = 0;
    FieldReadOnlyHandler readOnlyHandler = nullptr;
    FieldValueHandler altValueHandlerA = nullptr;
    FieldValueHandler altValueHandlerB = nullptr;
    DataRecord* fixedRecord = nullptr;
    uint8_t kind = 0;
    int16_t formatWord = 0;
    int16_t formatWord2 = 0;

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    bool IsFormula() const { return (kind & FieldKind::Formula) != 0; }
    bool IsFilter() const { return (kind & FieldKind::Filter) != 0; }

    void SetFormulaName(const char* name);
};
