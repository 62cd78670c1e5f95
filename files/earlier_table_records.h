// The records of table files of the earlier releases (versions 32, 33, 34 and 40): the old
// table's working hours, working days and day bits, its resources with their exception days,
// and its inflation rates and dates. Calendars and inflation dates are gathered while the file
// is read and reach the calendar library and the inflation schedule only when the whole file
// was read, so that a damaged file changes neither.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <memory>

class RecordReader;
class Resource;
class ResourceTable;

bool IsEarlierTableVersion(int16_t version);

class EarlierTableRecords {
public:
    // fileName names the old table's calendar (its name without directory, cut to 34).
    EarlierTableRecords(int16_t version, const char* fileName);
    ~EarlierTableRecords();
    EarlierTableRecords(const EarlierTableRecords&) = delete;
    EarlierTableRecords& operator=(const EarlierTableRecords&) = delete;

    // Each 0, 501 for a short block, or 2 when the old table's calendar is needed and cannot
    // be had.
    Result ReadHeader(RecordReader& reader);
    Result ReadWorkingHours(RecordReader& reader);
    Result ReadWorkingDays(RecordReader& reader);
    Result ReadDayBits(RecordReader& reader);
    // A new resource from the record; null with the result on failure.
    std::unique_ptr<Resource> ReadResource(RecordReader& reader, uint16_t& result);
    // The exception days of the resource just read (as the table keeps it).
    Result ReadExceptionDays(RecordReader& reader, Resource& resource);
    Result ReadInflationRates(RecordReader& reader);
    Result ReadInflationDates(RecordReader& reader);

    // After a successful read: the calendars join the calendar library (marked changed), the
    // table's resources use them there, and the inflation dates join the schedule.
    void Commit(ResourceTable& table);
    // After a failed read: no resource of the table keeps a calendar that was only read.
    void Abandon(ResourceTable& table);

private:
    struct State;
    std::unique_ptr<State> state_;
};
