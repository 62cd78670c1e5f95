// The span of dates the open projects cover, as the time-scaled views print them: a project's
// baseline counts as well as its current dates, so that a print shows both the plan and the
// baseline it is measured against. (The report writer's own date ranges count actual dates
// instead; see report_dates.h.)
//
// A project has a baseline when its baseline start is not -1; its baseline range is brought
// up to date before it is read.
#pragma once

#include "calendar/date_time.h"

// Over the open projects: the earliest start or baseline start, the latest finish or baseline
// finish; -1 when no project is open.
DateTime EarliestProjectStart();
DateTime LatestProjectFinish();

// The active project's start, or its baseline start when that is earlier; its finish, or its
// baseline finish when that is later; -1 when there is no active project.
DateTime ActiveProjectEarliestStart();
DateTime ActiveProjectLatestFinish();
