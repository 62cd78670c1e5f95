/*
 * Connects calendars with the projects, tasks, links, resources and distributions that use them.
 * Each project's pool is offered to distributions through an adapter, made on first request and
 * kept in a table until the project is destroyed. The other functions find who uses a calendar,
 * visit the calendars of distribution segments and answer questions about an assignment's work
 * dates. RegisterCalendarSources stores them all as callbacks and must run before the calendar and
 * model code calls on them.
 */
#include "resource/calendar_registrations.h"

#include "calendar/calendar.h"
#include "calendar/calendar_pool.h"
#include "calendar/calendar_users.h"
#include "model/data_record.h"
#include "model/find_or_create.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_file_record.h"
#include "model/project_list.h"
#include "model/schedule_seams.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_context.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <map>
#include <memory>

namespace {

// A project's calendar pool behind the interface the distributions use. It reads the pool
// through the project at every call.
class PoolCalendars final : public ProjectCalendars {
public:
    // The adapter keeps a reference, so it must not be used after its project is gone.
    explicit PoolCalendars(Project& project) : project_(project) {}

    const Calendar* Intern(const Calendar& calendar) override { return project_.calendarPool.Intern(calendar); }
    int32_t IdOf(const Calendar* calendar) const override { return project_.calendarPool.IdOf(calendar); }
    const Calendar* FindById(int32_t id) const override { return project_.calendarPool.FindById(id); }
    Result WriteCalendarRef(ByteStream& stream, const Calendar* calendar) override
    {
        // The leading :: selects the free function; without it the call would look up this
        // member's own name.
        return ::WriteCalendarRef(stream, calendar);
    }
    Result ReadCalendarRef(ByteStream& stream, const Calendar*& calendar) override
    {
        // The free function fills a pointer to a non-const calendar, which cannot bind to the
        // const one passed in, so a local takes the result. The caller's pointer is overwritten
        // even when reading fails, with null if nothing was found.
        Calendar* found = nullptr;
        const uint16_t result = ::ReadCalendarRef(stream, found);
        calendar = found;
        return result;
    }

private:
    Project& project_;
};

// Kept for the whole run (never destroyed at exit), so that a project destroyed late still
// finds the table it is erased from.
std::map<Project*, std::unique_ptr<PoolCalendars>>& PoolAdapters()
{
    // The map is created on the first call and held by a plain pointer, so no destructor runs for
    // it at exit.
    static auto* adapters = new std::map<Project*, std::unique_ptr<PoolCalendars>>;
    return *adapters;
}

// Every distribution segment of the project's real assignments.
void WalkProjectSegments(Project& project, const CalendarPool::SegmentVisitor& visit)
{
    // The walk follows the sheet's links from its first task, so a visit must leave the task order
    // alone.
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        WalkTaskSegments(*task, visit);
}

// For an entry that is not a resource assignment the facts keep their defaults. A fixed amount of
// work needs both Effort mode and a nonzero amount.
HammockAssignmentFacts ReadHammockAssignment(const TaskAssignment& each)
{
    HammockAssignmentFacts facts;
    if (const auto* assignment = AsResourceAssignment(&each)) {
        facts.resourceCalendar = assignment->resource ? assignment->resource->calendar : nullptr;
        facts.fixedAmountOfWork = assignment->unitsMode == UnitsMode::Effort && assignment->fixedAmount != 0.0;
    }
    return facts;
}

// An assignment without a task is turned away too, so the date functions below can rely on having
// one.
const Assignment* RealAssignment(const TaskAssignment& each)
{
    const auto* assignment = AsResourceAssignment(&each);
    return assignment && assignment->task ? assignment : nullptr;
}

// On false the finish is left as the caller set it; the two functions after this one treat their
// results the same way.
bool FinishFromStart(const TaskAssignment& each, DateTime start, DateTime& finish)
{
    const Assignment* assignment = RealAssignment(each);
    if (!assignment)
        return false;
    finish = assignment->RemainingFinish(start, true);
    return true;
}

bool StartFromFinish(const TaskAssignment& each, DateTime finish, DateTime& start)
{
    const Assignment* assignment = RealAssignment(each);
    if (!assignment)
        return false;
    start = assignment->StartForFinish(finish);
    return true;
}

bool WorkStartAtOrAfter(const TaskAssignment& each, DateTime d, DateTime& start)
{
    const Assignment* assignment = RealAssignment(each);
    if (!assignment)
        return false;
    start = assignment->WorkStartAtOrAfter(d, assignment->TaskOvertime());
    return true;
}

// Looks for the calendar by address, not by content, so an equal copy elsewhere does not count as
// a use. The search ends at the first user, and user is written only when one is found.
bool FindProjectUser(const Calendar* calendar, CalendarUser& user)
{
    ProjectList* projects = OpenProjects();
    if (!projects || !calendar)
        return false;
    for (int32_t n = 0; n < projects->Count(); ++n) {
        Project* project = projects->At(n);
        if (!project)
            continue;
        // Within a project its own calendar is tested first, then each task followed by that
        // task's predecessor links.
        if (project->calendar == calendar) {
            user = CalendarUser{CalendarUser::Kind::Project, 0, project->projectName.Text()};
            return true;
        }
        for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
            if (task->calendar == calendar) {
                user = CalendarUser{CalendarUser::Kind::Task, task->taskNumber, {}};
                return true;
            }
            // A link is reported by the number of the task whose predecessor list holds it.
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                if (link->calendar == calendar) {
                    user = CalendarUser{CalendarUser::Kind::LinkOfTask, task->taskNumber, {}};
                    return true;
                }
            }
        }
    }
    return false;
}

// Searches the global resource table rather than the projects, so a resource is found even if no
// task uses it.
bool FindResourceUser(const Calendar* calendar, CalendarUser& user)
{
    ResourceTable* table = ResourceTable::Global();
    if (!table || !calendar)
        return false;
    for (Resource* resource = table->FirstInList(); resource; resource = resource->NextInList()) {
        if (resource->calendar == calendar) {
            user = CalendarUser{CalendarUser::Kind::Resource, resource->number, {}};
            return true;
        }
    }
    return false;
}

}  // namespace

// The visitor is called once per segment, not once per calendar, so a calendar shared by several
// segments comes up repeatedly.
void WalkTaskSegments(Task& task, const CalendarPool::SegmentVisitor& visit)
{
    for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
        auto* assignment = AsResourceAssignment(each);
        if (!assignment)
            continue;
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (Distribution* distribution :
             {static_cast<Distribution*>(&assignment->remaining), static_cast<Distribution*>(&assignment->actual),
              static_cast<Distribution*>(&assignment->baseline),
              static_cast<Distribution*>(&assignment->workPerformed)}) {
            for (DistributionSegment* segment = distribution->First(); segment; segment = segment->Next())
                visit(segment->calendar);
        }
    }
}

// Repeated calls for one project return the same adapter, so callers can hold the pointer while
// the project lives. The table keeps ownership.
ProjectCalendars* ProjectPoolCalendars(Project* project)
{
    if (!project)
        return nullptr;
    // Indexing adds an empty slot for a new project, filled just below. The slot is a reference,
    // so the adapter lands in the table itself.
    std::unique_ptr<PoolCalendars>& slot = PoolAdapters()[project];
    if (!slot)
        slot = std::make_unique<PoolCalendars>(*project);
    return slot.get();
}

// The destroyed hook set at the end matters to the table: without it, a later project at the same
// address would be given an adapter tied to the destroyed one.
void RegisterCalendarSources()
{
    CalendarUserSources& sources = GetCalendarUserSources();
    // The active project is looked up at each call, so switching projects needs no new
    // registration. Null means there is no project list or no active project.
    sources.activeProjectCalendar = []() -> const Calendar* {
        ProjectList* projects = OpenProjects();
        return projects && projects->active ? projects->active->EffectiveCalendar() : nullptr;
    };
    sources.defaultCalendar = []() -> const Calendar* { return DefaultCalendarCell(); };
    sources.findProjectUser = FindProjectUser;
    sources.findResourceUser = FindResourceUser;
    HammockAssignmentReaderCell() = ReadHammockAssignment;
    AssignmentWorkDatesCell() = AssignmentWorkDates{FinishFromStart, StartFromFinish, WorkStartAtOrAfter};
    SetProjectSegmentWalker(WalkProjectSegments);
    SetProjectCalendarsProvider(ProjectPoolCalendars);
    // A project's adapter goes with the project.
    Project::SetDestroyedHook([](Project& project) { PoolAdapters().erase(&project); });
}

// Counts projects whose adapter was requested and which are not yet destroyed, not all open
// projects.
std::size_t ProjectPoolAdapterCount() { return PoolAdapters().size(); }
