// Resource edits of every kind drawn from a seeded sequence over random networks whose tasks
// have random assignments, each edit in its own group, sometimes undone or redone, every run
// compared with a schedule from nothing.
#include "incremental_fixture.h"
#include "model/task_fields.h"

#include <random>

namespace incrtest {
namespace {

namespace AF = AssignmentField;

class RandomResourceEdits : public IncrementalFixture {
protected:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    Task* AnyTask()
    {
        const std::vector<Task*> tasks = Listed();
        return tasks[size_t(Pick(0, int(tasks.size()) - 1))];
    }
    Resource* AnyResource()
    {
        std::vector<Resource*> resources;
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            resources.push_back(r);
        return resources.empty() ? nullptr : resources[size_t(Pick(0, int(resources.size()) - 1))];
    }
    // One of the task's assignments; null when it has none.
    Assignment* AnyAssignment(Task* task)
    {
        std::vector<Assignment*> list;
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment)
            list.push_back(static_cast<Assignment*>(each));
        return list.empty() ? nullptr : list[size_t(Pick(0, int(list.size()) - 1))];
    }

    void BuildRandom()
    {
        manager().Suspend();
        dee_ = AddResource("Dee", 4);
        manager().Resume();
        dee_->calendar = late_.get();
        // Bob's calendar has overtime hours, which tasks with Overtime on use.
        const int16_t times[8] = {480, 720, 780, 1020, 1020, 1140, 1441, 1441};
        const uint8_t flags[4] = {0, 0, 1, 0};
        int16_t index = -1;
        ASSERT_EQ(night_->SetWeekdayHours(1, 5, times, flags, index), 0);
        const int n = Pick(6, 16);
        for (int i = 0; i < n; ++i)
            AddTask("T", Pick(1, 6) * 240);
        for (int i = 0; i < n * 2; ++i) {
            Task* p = AnyTask();
            Task* s = AnyTask();
            if (p != s && !s->LinkFrom(*p) && project_->WouldLoop(p, s) == 0)
                Connect(p, s, int16_t(Pick(0, 2)));
        }
        manager().Suspend();
        for (Task* task : Listed()) {
            for (int k = Pick(0, 2); k > 0; --k)
                AddAssignment(*task, AnyResource(), true, false, nullptr, false, nullptr);
        }
        manager().Resume();
        Schedule();
    }

    std::string DateText()
    {
        static const int days[] = {5, 6, 7, 9, 12, 13, 14};
        return "1/" + std::to_string(days[Pick(0, 6)]) + "/26 " + std::to_string(Pick(8, 16)) + ":00";
    }

    // Typed as a cell takes a typed entry (mode 1), or put as the spreadsheet puts a value
    // (mode 2, whose Undo puts the old text back); a refused text changes nothing.
    void TypeIgnoringRefusal(DataRecord& record, int16_t field, const std::string& text)
    {
        // A text the field refuses leaves the record as it was: the random walk goes on.
        (void)record.SetFieldText(field, text.c_str(), mode_);
    }
    FieldTextMode mode_ = FieldTextMode::Silent;

    // One edit through the resource layer, or a task field that the assignments answer to.
    void EditAny(bool withResourceNames)
    {
        Task* task = AnyTask();
        Assignment* work = AnyAssignment(task);
        static const char* const calendars[] = {" ", "Night", "Late"};
        switch (Pick(0, 22)) {
        case 0: {
            Resource* r = AnyResource();
            if (r)
                AddAssignment(*task, r, Pick(0, 1) == 0, false, nullptr, false, nullptr);
            break;
        }
        case 1:
            if (work)
                task->RemoveAssignment(work);
            break;
        case 2:
            if (work)
                TypeIgnoringRefusal(*work, AF::RemainUnits, std::to_string(Pick(0, 24)) + "h");
            break;
        case 3:
            if (work)
                TypeIgnoringRefusal(*work, AF::RemDura, std::to_string(Pick(0, 4)) + "d");
            break;
        case 4:
            if (work)
                TypeIgnoringRefusal(*work, AF::Start, std::to_string(Pick(0, 2)) + "d");
            break;
        case 5: {
            static const char* const modes[] = {"Uniform", "Effort", "Spreadsheet"};
            if (work)
                TypeIgnoringRefusal(*work, AF::Distribution, modes[Pick(0, 2)]);
            break;
        }
        case 6:
            if (work)
                TypeIgnoringRefusal(*work, AF::PercentComplete, std::to_string(Pick(0, 100)) + "%");
            break;
        case 7:
            if (work)
                TypeIgnoringRefusal(*work, AF::ActualUnits, std::to_string(Pick(0, 16)) + "h");
            break;
        case 8:
            if (work) {
                const int16_t day = int16_t(Pick(5, 14));
                work->SetValueInRange(5, true, Jan(day, 8), Jan(day, 17), Pick(1, 8) * 60.0, nullptr, false);
            }
            break;
        case 9:
            if (work) {
                const int16_t day = int16_t(Pick(5, 14));
                work->SetPeriodValue(int16_t(Pick(2, 3)), Jan(day, 0), Jan(day, 0), Jan(int16_t(day + 1), 0),
                                     Pick(1, 8) * 60.0, 0.0);
            }
            break;
        case 10:
            TypeIgnoringRefusal(*task, TaskField::PercentComplete, std::to_string(Pick(0, 100)) + "%");
            break;
        case 11:
            TypeIgnoringRefusal(*task, TaskField::Duration, std::to_string(Pick(0, 4)) + "d");
            break;
        case 12:
            TypeIgnoringRefusal(*task, TaskField::ActualStart, DateText());
            break;
        case 13:
            TypeIgnoringRefusal(*task, TaskField::OverrideResourceCalendar, Pick(0, 1) ? "Y" : "N");
            break;
        case 14:
            TypeIgnoringRefusal(*task, TaskField::Calendar, calendars[Pick(0, 2)]);
            break;
        case 15: {
            static const char* const types[] = {"ASAP", "ALAP", "HAMM"};
            TypeIgnoringRefusal(*task, TaskField::SchedType, types[Pick(0, 2)]);
            break;
        }
        case 16:
            if (Resource* r = AnyResource())
                TypeIgnoringRefusal(*r, kResourceCalendar, calendars[Pick(0, 2)]);
            break;
        case 17:
            task->SetCompletedThrough(Jan(int16_t(Pick(5, 9)), int16_t(Pick(9, 16))));
            break;
        case 18:
            if (Pick(0, 3) == 0) {
                if (Resource* r = AnyResource()) {
                    for (Task* t : Listed())
                        AssignmentList(*t).RemoveResource(r);
                    table.Remove(r);
                }
            }
            break;
        case 19:
            TypeIgnoringRefusal(*task, TaskField::Overtime, Pick(0, 1) ? "Y" : "N");
            break;
        case 20:
            task->SetFinishDate(Jan(int16_t(Pick(6, 16)), 17));
            break;
        case 21:
            // Spread only lays work into a spreadsheet assignment; others ignore it.
            if (work) {
                const int16_t day = int16_t(Pick(5, 16));
                work->SetRemainingInRange(Jan(day, 8), Jan(day, 17), Pick(0, 8) * 60.0);
            }
            break;
        default:
            if (work && withResourceNames) {
                if (Resource* r = AnyResource())
                    if (!AssignmentList(*task).HasResource(r))
                        TypeIgnoringRefusal(*work, AF::ResourceName, r->name.Text());
            }
            break;
        }
    }

    void RunRounds(uint32_t seed, bool forced, bool withResourceNames)
    {
        random_.seed(seed);
        schedtest::EditRoundCount count;
        const auto run = [&] {
            if (forced)
                Recalc();
            else
                RecalcIfNeeded(*project_);
        };
        for (int network = 0; network < 30; ++network) {
            SCOPED_TRACE("network " + std::to_string(network));
            TearDown();
            SetUp();
            BuildRandom();
            for (int round = 0; round < 8; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                schedtest::EditRound(
                    *project_, manager(), random_, [&] { EditAny(withResourceNames); }, run, count);
                if (HasFatalFailure())
                    return;
            }
        }
        EXPECT_GT(count.compared, 240);
        // The sequence moves the schedule often enough to show a missed edit.
        EXPECT_GT(count.moved, 60);
    }

    std::mt19937 random_;
    Resource* dee_ = nullptr;
};

TEST_F(RandomResourceEdits, SeededEditsMatchAScheduleFromNothing) { RunRounds(20261222, true, false); }

TEST_F(RandomResourceEdits, SeededEditsPutAsValuesMatchAScheduleFromNothing)
{
    mode_ = FieldTextMode::Put;
    RunRounds(20261227, true, false);
}

// As the views run: only when an edit (or its Undo) marked the project.
TEST_F(RandomResourceEdits, SeededEditsRescheduledOnlyWhenMarkedMatchAScheduleFromNothing)
{
    RunRounds(20261225, false, false);
}

// With the resource of an assignment also typed over.
TEST_F(RandomResourceEdits, SeededEditsWithResourceNamesTypedMatchAScheduleFromNothing)
{
    RunRounds(20261226, true, true);
}

}  // namespace
}  // namespace incrtest
