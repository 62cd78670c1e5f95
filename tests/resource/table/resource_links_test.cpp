// What ties resources to the rest of the system: the Tasks field that lists the tasks a
// resource works on, the rescheduling of the open projects when a resource changes, the
// projects' calendar-pool adapters, and the filter question of the graphs.
#include "resource/assign/assign_fixture.h"

#include "core/international_settings.h"
#include "filters/services/filter_services.h"
#include "model/project_list.h"
#include "resource/calendar_registrations.h"

#include <cstring>
#include <string>

using assigntest::AssignFixture;

namespace {

constexpr int16_t kTasksField = 11;
constexpr int16_t kCalendarField = 10;

// Checks resources against tasks, open projects, calendar pools and filters, using the project,
// calendar and resources of the assignment fixture. Field values are read as displayed text, and
// rescheduling is judged by the projects' schedule flags. One test installs a process-wide filter
// callback, which the teardown removes.
class ResourceLinksTest : public AssignFixture {
protected:
    void TearDown() override
    {
        // The filter services are global, so a callback left here would still be in force for
        // later tests.
        GetFilterServices() = FilterServices{};
        AssignFixture::TearDown();
    }

    static std::string Text(Resource& resource, int16_t field)
    {
        char shown[kFieldTextBuffer] = {};
        resource.FieldText(field, shown, 0);
        return shown;
    }

    static std::string Joined(std::initializer_list<int16_t> numbers)
    {
        // The expected text uses the separator currently in the settings, so the comparison
        // doesn't depend on regional defaults. With a comma, 1 and 3 give "1,3".
        std::string text;
        for (int16_t n : numbers) {
            if (!text.empty())
                text += GetListSeparator();
            text += std::to_string(n);
        }
        return text;
    }

    static bool NeedsFullRecalculation(const Project& project)
    {
        // Both bits have to be set; testing for a nonzero result would also accept a project that
        // needs only an ordinary schedule.
        const uint8_t wanted = Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        return (project.scheduleFlags & wanted) == wanted;
    }
};

TEST_F(ResourceLinksTest, TasksFieldListsTheTasksTheResourceIsAssignedTo)
{
    Task* pour = AddTask("Pour", 480);
    // This task gets no assignment, so its number must be missing from both lists below.
    Task* strip = AddTask("Strip", 480);
    Task* paint = AddTask("Paint", 480);
    EXPECT_EQ(Text(*ann, kTasksField), "") << "no assignment yet";
    ASSERT_TRUE(AddAssignment(*pour, ann, true, false, nullptr, false, nullptr));
    ASSERT_TRUE(AddAssignment(*paint, ann, true, false, nullptr, false, nullptr));
    ASSERT_TRUE(AddAssignment(*paint, bob, true, false, nullptr, false, nullptr));
    EXPECT_EQ(Text(*ann, kTasksField), Joined({pour->taskNumber, paint->taskNumber}));
    EXPECT_EQ(Text(*bob, kTasksField), Joined({paint->taskNumber}));
    (void)strip;
    // The field is a read-only reference: typing into it changes nothing.
    EXPECT_TRUE(ann->IsFieldReadOnly(kTasksField));
    EXPECT_EQ(ann->FieldTypeOf(kTasksField), FixedList);
}

TEST_F(ResourceLinksTest, ResourceChangesMarkEveryOpenProjectForFullRescheduling)
{
    // A second open project shows that the change reaches beyond the fixture's own project.
    Project* other = new Project();
    OpenProjects()->Add(other);
    // Cleared first, so that any flag found afterwards comes from the change under test.
    for (Project* p : {project_, other})
        p->scheduleFlags = 0;
    ann->MarkChanged();
    EXPECT_TRUE(NeedsFullRecalculation(*project_));
    EXPECT_TRUE(NeedsFullRecalculation(*other));

    // The Calendar field goes through the record base's calendar handlers, which report the
    // change; a blank text gives the resource the default calendar again.
    for (Project* p : {project_, other})
        p->scheduleFlags = 0;
    EXPECT_EQ(ann->SetFieldText(kCalendarField, "Default", FieldTextMode::Edit), 0);
    EXPECT_EQ(ann->calendar, &calendar());
    EXPECT_TRUE(NeedsFullRecalculation(*other));
    // A name that matches no calendar returns error 1741 and keeps the calendar set just before.
    EXPECT_EQ(ann->SetFieldText(kCalendarField, "Nowhere", FieldTextMode::Edit), 1741);
    EXPECT_EQ(ann->calendar, &calendar()) << "an unknown name changes nothing";
    EXPECT_EQ(ann->SetFieldText(kCalendarField, " ", FieldTextMode::Edit), 0);
    // Blank text stores no calendar at all; the default is supplied when the effective calendar is
    // asked for.
    EXPECT_EQ(ann->calendar, nullptr);
    EXPECT_EQ(ann->EffectiveCalendar(), &calendar());

    // The project is taken off the open list before it is deleted, or the list would keep a
    // pointer to freed memory.
    OpenProjects()->UnlinkWithoutUndo(other);
    delete other;
}

TEST_F(ResourceLinksTest, AProjectsPoolAdapterGoesWithTheProject)
{
    // Adapters of other projects may already exist, so the test compares with this count instead
    // of fixed numbers.
    const std::size_t before = ProjectPoolAdapterCount();
    auto* other = new Project();
    ProjectCalendars* pool = ProjectPoolCalendars(other);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(ProjectPoolCalendars(other), pool) << "one adapter per project";
    EXPECT_EQ(ProjectPoolAdapterCount(), before + 1);
    const Calendar* interned = pool->Intern(calendar());
    ASSERT_NE(interned, nullptr);
    // Interning the same calendar directly in the project's pool yields the same pointer, which
    // proves that both routes share one pool.
    EXPECT_EQ(other->calendarPool.Intern(calendar()), interned) << "the adapter works on the project's pool";
    // Deleting the project also removes its adapter, so the pool and interned pointers must not be
    // used after this.
    delete other;
    EXPECT_EQ(ProjectPoolAdapterCount(), before);
    EXPECT_EQ(ProjectPoolCalendars(nullptr), nullptr);
}

// A filter of the test: the resources whose name begins with a letter.
struct NameFilter {
    char letter;
};

bool NameMatches(Filter* filter, DataRecord* record)
{
    const auto* wanted = reinterpret_cast<const NameFilter*>(filter);
    // A record that isn't a resource gives null here and so doesn't match.
    const auto* resource = dynamic_cast<const Resource*>(record);
    return resource && resource->name.Text()[0] == wanted->letter;
}

TEST_F(ResourceLinksTest, NoTimeBasedMatchesAsksTheFilterOfEveryResource)
{
    Resource* sand = AddResource("Sand", 3);
    sand->type = 'M';
    sand->workUnit = kUnitBased;
    Resource* stone = AddResource("Stone", 4);
    stone->type = 'M';
    stone->workUnit = kUnitBased;
    NameFilter s{'S'}, a{'A'}, z{'Z'};
    auto* onlyS = reinterpret_cast<Filter*>(&s);
    auto* onlyA = reinterpret_cast<Filter*>(&a);
    auto* none = reinterpret_cast<Filter*>(&z);

    // Has to run before the callback is installed. The filter is then ignored, and the time-based
    // labour resources make the answer false.
    EXPECT_FALSE(table.NoTimeBasedMatches(none)) << "without a filter layer every resource passes";
    GetFilterServices().matches = NameMatches;
    // The answer is true when no accepted resource is time-based, so a filter that accepts nothing
    // also gives true.
    struct Case {
        Filter* filter;
        bool expected;
        const char* what;
    } cases[] = {
        {onlyS, true, "only material resources pass"},
        {onlyA, false, "a labour resource passes"},
        {none, true, "nothing passes"},
        {nullptr, false, "no filter: every resource counts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.NoTimeBasedMatches(c.filter), c.expected) << c.what;
    // The type stays 'M' and only the work unit changes, yet the answer flips: the work unit
    // decides, not the type.
    stone->workUnit = 2;  // a time-based material
    EXPECT_FALSE(table.NoTimeBasedMatches(onlyS));
}

}  // namespace
