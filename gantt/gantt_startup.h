// What the Gantt chart does when the run makes and destroys its two records: the defaults
// that need the run (the reference date, the default calendar) and the ownership of the
// "Calendar Bar" and "Gantt Chart" settings sections.
#pragma once

#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"

// Made: the reference date is now and the calendar the library's "Default"; the record owns
// the "Calendar Bar" section. Going: the section has no owner and the pool forgets the font.
void TimeAxisSettingsMade(TimeAxisSettings& settings);
void TimeAxisSettingsGoing(TimeAxisSettings& settings);
// Made: the record owns the "Gantt Chart" section. Going: the section has no owner, the bar
// styles give back their brushes and the pool forgets the row fonts.
void GanttPreferencesMade(GanttPreferences& preferences);
void GanttPreferencesGoing(GanttPreferences& preferences);
