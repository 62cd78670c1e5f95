// A precedence link, kept in the successor task's predecessor list: lag, relation type,
// flags, an optional lag calendar, a text, and the predecessor task.
#pragma once

#include "core/private_heaps.h"
#include "model/data_record.h"
#include "model/record_string.h"

#include <cstdint>

class Calendar;
class Task;

enum LinkType : int16_t { FinishToStart = 0, StartToStart = 1, FinishToFinish = 2 };

class Link : public DataRecord, public RecordHeapObject {
public:
    static constexpr int16_t kFieldCount = 7;

    Link() = default;
    ~Link() override = default;

    Link* nextLink = nullptr;
    int32_t lag = 0;             // working minutes; negative is a lead
    int16_t type = FinishToStart;
    uint8_t flags = 0;
    Calendar* calendar = nullptr;
    RecordString text;
    Task* predecessor = nullptr;
    int16_t durationUnit = 2;

    uint16_t KindNameId() const override { return 321; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    int16_t* DurationUnitCell() override { return &durationUnit; }
    DataRecord* Next(bool) const override { return nextLink; }
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override;
    int16_t KindCode() const override { return 9; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
};

void BuildLinkFieldTable(Link& templatePrototype);
