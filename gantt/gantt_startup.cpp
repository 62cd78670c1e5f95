#include "gantt/gantt_startup.h"

#include "calendar/calendar_library.h"
#include "calendar/date_time.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "files/all_settings.h"
#include "gantt/gantt_preferences_section.h"
#include "gantt/services/gantt_services.h"
#include "gantt/time_axis_section.h"

void TimeAxisSettingsMade(TimeAxisSettings& settings)
{
    settings.ReferenceDate = NowAsDateMinutes();
    if (CalendarLibrary* library = RegisteredCalendarLibrary())
        settings.calendar = library->DefaultCalendar();
    TimeAxisSettings* owner = &settings;
    GetSettingsOwners().Register(
        kTimeAxisSectionId,
        {[owner](SettingsFile& file, bool binary) { return ReadTimeAxisSettings(*owner, file, binary); },
         [owner](SettingsFile& file, bool binary) { return WriteTimeAxisSettings(*owner, file, binary); }});
}

void TimeAxisSettingsGoing(TimeAxisSettings& settings)
{
    GetSettingsOwners().Unregister(kTimeAxisSectionId);
    if (FontPool* pool = TheFontPool())
        ForgetTimeAxisFont(*pool, settings);
}

void GanttPreferencesMade(GanttPreferences& preferences)
{
    GanttPreferences* owner = &preferences;
    GetSettingsOwners().Register(
        kGanttChartSectionId,
        {[owner](SettingsFile& file, bool binary) { return ReadGanttPreferences(*owner, file, binary); },
         [owner](SettingsFile& file, bool binary) { return WriteGanttPreferences(*owner, file, binary); }});
}

void GanttPreferencesGoing(GanttPreferences& preferences)
{
    GetSettingsOwners().Unregister(kGanttChartSectionId);
    ReleaseGanttStyles(preferences);
    if (FontPool* pool = TheFontPool())
        ForgetGanttFonts(*pool, preferences);
}

void InstallGanttServices()
{
    GanttServices& services = GetGanttServices();
    services.timeAxisSettingsMade = &TimeAxisSettingsMade;
    services.timeAxisSettingsGoing = &TimeAxisSettingsGoing;
    services.ganttPreferencesMade = &GanttPreferencesMade;
    services.ganttPreferencesGoing = &GanttPreferencesGoing;
}
