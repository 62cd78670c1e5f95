/*
 * Checks which user is named for a calendar that several things use: the time axis comes first,
 * then projects with their tasks and links, then resources. The fixture keeps a model in plain
 * vectors and plugs lambdas over it into the global calendar sources, so a test can change the
 * model and ask again without registering anew. Calendars are matched by address, not by name or
 * content. The sources and the time axis settings outlive a test, so they are reset after each
 * one.
 */
#include "calendar/calendar.h"
#include "calendar/calendar_users.h"
#include "core/string.h"
#include "gantt/services/time_axis_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small open model: projects with their own calendars, tasks with theirs and with the
// calendars of their predecessor links, and resources.
struct FakeTask {
    int32_t number;
    const Calendar* own;
    std::vector<const Calendar*> links;
};
struct FakeProject {
    std::string name;
    const Calendar* own;
    std::vector<FakeTask> tasks;
};
struct FakeResource {
    int32_t number;
    const Calendar* own;
};

class CalendarUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CalendarUserSources& sources = GetCalendarUserSources();
        sources.defaultCalendar = [this] { return &defaultCalendar_; };
        sources.activeProjectCalendar = [this]() -> const Calendar* { return activeCalendar_; };
        sources.findProjectUser = [this](const Calendar* calendar, CalendarUser& user) {
            for (const FakeProject& project : projects_) {
                if (project.own == calendar) {
                    user = {CalendarUser::Kind::Project, 0, project.name};
                    return true;
                }
                // All tasks of a project are searched, each by its own calendar and then by its
                // links, before the next project is looked at.
                for (const FakeTask& task : project.tasks) {
                    if (task.own == calendar) {
                        user = {CalendarUser::Kind::Task, task.number, {}};
                        return true;
                    }
                    for (const Calendar* link : task.links)
                        if (link == calendar) {
                            user = {CalendarUser::Kind::LinkOfTask, task.number, {}};
                            return true;
                        }
                }
            }
            return false;
        };
        sources.findResourceUser = [this](const Calendar* calendar, CalendarUser& user) {
            for (const FakeResource& resource : resources_)
                if (resource.own == calendar) {
                    user = {CalendarUser::Kind::Resource, resource.number, {}};
                    return true;
                }
            return false;
        };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture and the registered settings are a local of the test body,
        // so both would dangle into the next test if they stayed.
        GetCalendarUserSources() = CalendarUserSources{};
        RegisterTimeAxisSettings(nullptr);
    }

    std::string UserOf(const Calendar& calendar)
    {
        // The marker text shows that a lookup without a user leaves its output alone; the empty
        // result then stands for "not used".
        String text("unchanged");
        if (!CalendarUsedBy(calendar, text)) {
            EXPECT_STREQ(text.Text(), "unchanged");
            return "";
        }
        return text.Text();
    }

    Calendar defaultCalendar_{"Default"};
    Calendar night_{"Night"};
    Calendar plant_{"Plant"};
    const Calendar* activeCalendar_ = nullptr;
    std::vector<FakeProject> projects_;
    std::vector<FakeResource> resources_;
};

TEST_F(CalendarUsersTest, TimeAxisFirstThenItsFallbacks)
{
    projects_ = {{"Bridge", nullptr, {{1, &night_, {}}}}};
    EXPECT_EQ(UserOf(defaultCalendar_), "Time Axis") << "no active project: the default calendar";
    EXPECT_EQ(UserOf(night_), "Task 1");

    activeCalendar_ = &night_;
    EXPECT_EQ(UserOf(night_), "Time Axis") << "the active project's calendar, even when a task uses it";
    // The default calendar counts only as a fallback, so it loses its user once a project calendar
    // is active.
    EXPECT_EQ(UserOf(defaultCalendar_), "");

    TimeAxisSettings settings;
    settings.calendar = &plant_;
    RegisterTimeAxisSettings(&settings);
    EXPECT_EQ(UserOf(plant_), "Time Axis") << "the time axis's own calendar";
    EXPECT_EQ(UserOf(night_), "Task 1");
}

TEST_F(CalendarUsersTest, FirstUserInModelOrder)
{
    activeCalendar_ = &plant_;
    // Three users compete for night_: the link of task 12, the project Tunnel and resource 7. The
    // link wins because Bridge is searched to its end before Tunnel.
    projects_ = {{"Bridge", nullptr, {{3, nullptr, {}}, {12, nullptr, {&night_}}}}, {"Tunnel", &night_, {}}};
    resources_ = {{7, &night_}};
    EXPECT_EQ(UserOf(night_), "A Predecessor Link of Task 12");

    projects_[0].tasks[0].own = &night_;
    EXPECT_EQ(UserOf(night_), "Task 3") << "an earlier task wins";

    projects_[0].own = &night_;
    EXPECT_EQ(UserOf(night_), "Project Bridge") << "the project before its tasks";

    projects_.clear();
    EXPECT_EQ(UserOf(night_), "Resource 7");
    resources_.clear();
    EXPECT_EQ(UserOf(night_), "");
    EXPECT_FALSE(CalendarIsUsed(night_));
}

TEST_F(CalendarUsersTest, WithoutRegisteredSourcesOnlyTheTimeAxisCounts)
{
    // Drops what SetUp registered, so the default calendar can no longer be reached as the
    // fallback of the time axis.
    GetCalendarUserSources() = CalendarUserSources{};
    EXPECT_FALSE(CalendarIsUsed(defaultCalendar_));
    TimeAxisSettings settings;
    settings.calendar = &plant_;
    RegisterTimeAxisSettings(&settings);
    EXPECT_TRUE(CalendarIsUsed(plant_));
}

}  // namespace
