// The date range a report covers, and the spans of the open projects it is taken from.
//
// A project's span here counts its actual dates: the start is the earlier of its start and its
// actual start (the earliest actual start of its tasks), the finish, for a project that has
// started, the later of its finish and its actual finish (the latest actual finish of its
// finished tasks). The views' print settings size their ranges by another rule (baseline
// dates) of their own.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

class Project;
struct ReportPageLayout;

// One project's span by the rule above.
DateTime ReportSpanStart(const Project& project);
DateTime ReportSpanFinish(const Project& project);

// Over every open project, or the active one only; -1 when there is none.
DateTime AllProjectsStart();
DateTime AllProjectsFinish();
DateTime ActiveProjectStart();
DateTime ActiveProjectFinish();

// A report's start: the manual start when the manual range is on (as stored); otherwise the
// span start of all projects or of the active one, aligned down to the start of its period
// when the current report's time scale is on (-1, no project, is not aligned).
DateTime ReportStartDate(bool manual, bool allProjects, DateTime manualStart);
// A report's finish: the manual finish when the manual range is on (as stored); otherwise the
// span finish, not before the current report's start, and with the time scale on the end of
// the period that holds the minute before it.
DateTime ReportFinishDate(bool manual, bool allProjects, DateTime manualFinish);

// The same with the values of the current report settings (the defaults when none are current).
DateTime CurrentReportStart();
DateTime CurrentReportFinish();

// Stores the current report's start and its finish, not before the start, in the layout; with
// the current time scale on, builds its period list over that range and keeps the number of
// periods as the time scale's period count.
void PrepareReportDates(ReportPageLayout& layout);

// Whether the current report's time scale, printing its descriptions on every page, leaves no
// room on a page of the current layout for the descriptions and one period column, or for
// the descriptions and the total column.
bool TimeScaleNeedsLeftPagesOnly();
