// What a project load may add to the program's shared state before it fails: the resources
// the user chose to create in the shared table and the calendars created in the calendar
// library (with its changed flag). A LoadRollback notes that state before the load; when the
// load fails, Undo takes back what the load added, so that a failed open changes nothing
// there.
#pragma once

#include <cstdint>
#include <unordered_set>

class Calendar;
class CalendarLibrary;
class Resource;
class ResourceTable;

class LoadRollback {
public:
    explicit LoadRollback(ResourceTable& table);
    LoadRollback(const LoadRollback&) = delete;
    LoadRollback& operator=(const LoadRollback&) = delete;

    // After a failed load whose tasks are gone already: the resources and calendars that were
    // not there before go, and the table's and library's flags are as they were.
    void Undo();

private:
    void UndoResources();
    void UndoCalendars();

    ResourceTable& table_;
    std::unordered_set<const Resource*> resources_;
    int16_t highestNumber_ = 0;
    bool tableSaved_ = false;
    Resource* currentResource_ = nullptr;
    CalendarLibrary* calendars_ = nullptr;
    std::unordered_set<const Calendar*> calendarsBefore_;
    uint16_t changedBefore_ = 0;
};
