// Who uses a calendar: the where-used test that the Calendars dialog asks before a calendar is
// deleted and that the calendar library asks before it drops calendars nothing uses.
//
// The time axis, the open projects with their tasks and links, and the resource table live
// above the calendar layer; each owner registers here how its records are searched. Until one
// does, its records count as using nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Calendar;
class String;

// The first record found that holds a calendar of its own.
struct CalendarUser {
    enum class Kind : int16_t { Project, Task, LinkOfTask, Resource };
    Kind kind = Kind::Project;
    int32_t number = 0;  // Task# (of the task, or of the task whose predecessor link it is), resource number
    std::string name;    // the project's name
};

struct CalendarUserSources {
    // The calendar the active project works on (its own or the one it inherits); null when
    // there is no active project.
    std::function<const Calendar*()> activeProjectCalendar;
    // The default calendar of the library; null when there is none.
    std::function<const Calendar*()> defaultCalendar;
    // Every open project in list order: the project's own calendar, then each task in sheet
    // order (its own calendar, then its predecessor links' own calendars). True and the user
    // at the first use found.
    std::function<bool(const Calendar* calendar, CalendarUser& user)> findProjectUser;
    // Every resource in table order, by its own calendar.
    std::function<bool(const Calendar* calendar, CalendarUser& user)> findResourceUser;
};

// The application-wide registration point; tests and shut-down assign an empty object.
CalendarUserSources& GetCalendarUserSources();

// The calendar the time axis works on: its own setting, else the active project's calendar,
// else the default calendar; null when none of them is there.
const Calendar* TimeAxisCalendar();

// True, with a text naming the first user found ("Time Axis", "Project <name>", "Task <n>",
// "A Predecessor Link of Task <n>", "Resource <n>"), when anything uses the calendar; false,
// with the text unchanged, when nothing does.
bool CalendarUsedBy(const Calendar& calendar, String& text);
bool CalendarIsUsed(const Calendar& calendar);
