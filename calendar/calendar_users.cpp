/*
 * Answers whether a calendar is in use, and by whom, by searching for its address through one
 * shared set of registered functions. FindUser does the work for both public tests: it asks the
 * time axis first, then the projects, then the resources, and stops at the first hit. The hit
 * becomes a text made of a label from the string table and a name or number.
 */
#include "calendar/calendar_users.h"

#include "calendar/calendar.h"
#include "calendar/calendar_file_ids.h"
#include "core/res_message.h"
#include "core/string.h"
#include "gantt/services/time_axis_settings.h"

#include <cstdio>

namespace {

constexpr int16_t kTimeAxisLabelBytes = 81;
constexpr int16_t kUserLabelBytes = 31;

std::string Label(uint16_t id)
{
    char buffer[kUserLabelBytes];
    LoadResString(id, buffer, kUserLabelBytes);
    return buffer;
}

std::string UserText(const CalendarUser& user)
{
    switch (user.kind) {
    case CalendarUser::Kind::Project:
        return Label(calfile_strings::ProjectLabel) + " " + user.name;
    case CalendarUser::Kind::Task:
        return Label(calfile_strings::TaskLabel) + " " + std::to_string(user.number);
    case CalendarUser::Kind::LinkOfTask:
        return Label(calfile_strings::LinkOfTaskLabel) + " " + std::to_string(user.number);
    case CalendarUser::Kind::Resource:
        return Label(calfile_strings::ResourceLabel) + " " + std::to_string(user.number);
    }
    return {};
}

bool FindUser(const Calendar& calendar, std::string& text)
{
    // Because the time axis falls back, the active project's calendar or the default calendar can
    // count as in use here even when no record holds it.
    if (TimeAxisCalendar() == &calendar) {
        char buffer[kTimeAxisLabelBytes];
        LoadResString(calfile_strings::TimeAxisLabel, buffer, kTimeAxisLabelBytes);
        text = buffer;
        return true;
    }
    const CalendarUserSources& sources = GetCalendarUserSources();
    CalendarUser user;
    // Calling an empty std::function throws, so each search is tested before its call.
    if ((sources.findProjectUser && sources.findProjectUser(&calendar, user)) ||
        (sources.findResourceUser && sources.findResourceUser(&calendar, user))) {
        text = UserText(user);
        return true;
    }
    return false;
}

}  // namespace

CalendarUserSources& GetCalendarUserSources()
{
    static CalendarUserSources sources;
    return sources;
}

const Calendar* TimeAxisCalendar()
{
    if (const Calendar* own = GetTimeAxisSettings().calendar)
        return own;
    const CalendarUserSources& sources = GetCalendarUserSources();
    if (sources.activeProjectCalendar)
        if (const Calendar* active = sources.activeProjectCalendar())
            return active;
    return sources.defaultCalendar ? sources.defaultCalendar() : nullptr;
}

bool CalendarUsedBy(const Calendar& calendar, String& text)
{
    // The text is built aside and copied only on success, which keeps the caller's string
    // untouched otherwise.
    std::string found;
    if (!FindUser(calendar, found))
        return false;
    text = found.c_str();
    return true;
}

bool CalendarIsUsed(const Calendar& calendar)
{
    std::string ignored;
    return FindUser(calendar, ignored);
}
