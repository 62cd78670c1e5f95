// A project whose tasks have resource assignments, scheduled once, and the check that a run
// after an edit (and after its Undo and Redo) gives what a schedule made from nothing gives.
//
// The project (default calendar, Monday to Friday, starting Monday 5 January 2026 08:00):
//   A (2d, Ann) -> B (1d, Bob) -> C (1d, no resource); D (2d, Ann and Bob) -> E (1d, alone);
//   F (1d, alone); G (2d, Cy).
// Bob works on the calendar "Night", without Monday 5 and Wednesday 7 January. Cy has no
// calendar of his own. The calendar library holds the default calendar, "Night" and "Late"
// (without Thursday 8 and Friday 9 January).
#pragma once

#include "resource/assign/assign_fixture.h"

#include "model/scheduler/schedule_outcome.h"
#include "model/task_fields.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "model/link.h"
#include "model/scheduler.h"
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace incrtest {

inline DateTime Jan(int16_t day, int16_t hour, int16_t minute = 0) { return MakeDateTime(2026, 1, day, hour, minute); }
inline int32_t DayOf(DateTime t) { return t / MinutesPerDay; }
inline constexpr int32_t Day = 480;

// Field indexes of the resource record.
enum ResourceField : int16_t {
    kResourceCalendar = 10,
};

// The calendar library the calendar fields look names up in.
inline std::vector<Calendar*>& LibraryCalendars()
{
    static std::vector<Calendar*> calendars;
    return calendars;
}

class IncrementalFixture : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        assigntest::AssignFixture::SetUp();
        night_ = std::make_unique<Calendar>("Night");
        night_->SetDaysNonWorking(DayOf(Jan(5, 0)), DayOf(Jan(5, 0)));
        night_->SetDaysNonWorking(DayOf(Jan(7, 0)), DayOf(Jan(7, 0)));
        late_ = std::make_unique<Calendar>("Late");
        late_->SetDaysNonWorking(DayOf(Jan(8, 0)), DayOf(Jan(9, 0)));
        LibraryCalendars() = {&calendar(), night_.get(), late_.get()};
        FilesServices& files = GetFilesServices();
        files.calendarCount = [] { return int16_t(LibraryCalendars().size()); };
        files.calendarAt = [](int16_t i) { return LibraryCalendars()[std::size_t(i)]; };
        files.findCalendar = [](const char* name) -> Calendar* {
            for (Calendar* c : LibraryCalendars())
                if (CalendarNameEquals(*c, name))
                    return c;
            return nullptr;
        };
        // Progress entry marks and leaves the run to the view.
        keptRecalcAfterProgress_ = GetGlobalPreferences().recalcAfterProgress;
        GetGlobalPreferences().recalcAfterProgress = 0;
        manager().Suspend();
        cy = AddResource("Cy", 3);
        manager().Resume();
        bob->calendar = night_.get();
    }

    void TearDown() override
    {
        GetGlobalPreferences().recalcAfterProgress = keptRecalcAfterProgress_;
        GetFilesServices() = FilesServices{};
        LibraryCalendars().clear();
        assigntest::AssignFixture::TearDown();
        // The table outlives the fixture's runs of a table of cases: empty it for the next.
        table.Clear();
        night_.reset();
        late_.reset();
    }

    void Build()
    {
        a = AddTask("A", 2 * Day);
        b = AddTask("B", Day);
        c = AddTask("C", Day);
        d = AddTask("D", 2 * Day);
        e = AddTask("E", Day);
        f = AddTask("F", Day);
        g = AddTask("G", 2 * Day);
        Connect(a, b);
        Connect(b, c);
        Connect(d, e);
        manager().Suspend();
        ASSERT_TRUE(AddAssignment(*a, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*b, bob, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*d, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*d, bob, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*g, cy, true, false, nullptr, false, nullptr));
        manager().Resume();
        Schedule();
    }

    void Connect(Task* predecessor, Task* successor, int16_t type = FinishToStart)
    {
        manager().Suspend();
        EXPECT_EQ(project_->AddLink(predecessor, successor, type), 0);
        manager().Resume();
    }

    std::vector<Task*> Listed() const { return schedtest::ListedTasks(*project_); }

    // A run as loading and the commands ask for it, and one as the views ask for it.
    void Schedule()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
    }
    void Recalc()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        EXPECT_TRUE(RecalcIfNeeded(*project_));
    }

    Assignment* WorkOf(Task* task, Resource* resource) const { return AssignmentList(*task).FindByResource(resource); }

    ::testing::AssertionResult MatchesScheduleFromNothing() { return schedtest::MatchesScheduleFromNothing(*project_); }
    static ::testing::AssertionResult MatchesScheduleFromNothing(Project& project)
    {
        return schedtest::MatchesScheduleFromNothing(project);
    }

    // The edit in its own undo group, then the views' run; then Undo (which must bring the
    // schedule back) and Redo, each followed by a run; every run compared with a schedule from
    // nothing.
    void Check(const std::function<void()>& edit, bool moves)
    {
        schedtest::CheckEditUndoRedo(*project_, manager(), edit, moves, true);
    }

    static void Type(DataRecord& record, int16_t field, const char* text)
    {
        ASSERT_EQ(record.SetFieldText(field, text, FieldTextMode::Silent), 0)
            << "field " << field << " \"" << text << '"';
    }

    Task *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *f = nullptr, *g = nullptr;
    Resource* cy = nullptr;
    std::unique_ptr<Calendar> night_;
    std::unique_ptr<Calendar> late_;
    uint8_t keptRecalcAfterProgress_ = 1;
};

}  // namespace incrtest
