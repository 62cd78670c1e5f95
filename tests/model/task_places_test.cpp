// The places of tasks looked up by address, as the checks of a file just read use them.
#include "model/task.h"
#include "model/task_places.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The returned vector owns the tasks, so their addresses, which the table looks up by, stay
// distinct and valid while a test holds it.
std::vector<std::unique_ptr<Task>> MakeTasks(int count)
{
    std::vector<std::unique_ptr<Task>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(std::make_unique<Task>(nullptr));
    return tasks;
}

TEST(TaskPlaces, EachTaskIsFoundAtItsPlace)
{
    // More tasks than the table was made for: it grows and keeps every place.
    for (const int32_t room : {0, 3, 1000}) {
        const auto tasks = MakeTasks(1000);
        TaskPlaces places(room);
        for (int32_t i = 0; i < 1000; ++i)
            ASSERT_TRUE(places.Add(tasks[std::size_t(i)].get(), i)) << room << " " << i;
        // Looked up only after the last Add, so places stored before the table grew are checked
        // too.
        for (int32_t i = 0; i < 1000; ++i)
            EXPECT_EQ(places.PlaceOf(tasks[std::size_t(i)].get()), i) << room << " " << i;
    }
}

TEST(TaskPlaces, ATaskNotAddedHasNoPlace)
{
    const auto tasks = MakeTasks(20);
    TaskPlaces places(10);
    for (int32_t i = 0; i < 10; ++i)
        places.Add(tasks[std::size_t(i)].get(), i);
    for (std::size_t i = 10; i < 20; ++i)
        EXPECT_EQ(places.PlaceOf(tasks[i].get()), -1);
    EXPECT_EQ(places.PlaceOf(nullptr), -1);
    // Had the refused Add stored anything, the lookup after it would give 5 instead of -1.
    EXPECT_FALSE(places.Add(nullptr, 5)) << "no task has no place";
    EXPECT_EQ(places.PlaceOf(nullptr), -1);
}

TEST(TaskPlaces, ASecondPlaceIsRefusedAndTheFirstStays)
{
    const auto tasks = MakeTasks(2);
    TaskPlaces places(2);
    ASSERT_TRUE(places.Add(tasks[0].get(), 7));
    // Refused because the task already holds 7, not because 8 is taken: the other task gets 8
    // below.
    EXPECT_FALSE(places.Add(tasks[0].get(), 8));
    EXPECT_EQ(places.PlaceOf(tasks[0].get()), 7);
    EXPECT_TRUE(places.Add(tasks[1].get(), 8));
}

TEST(TaskPlaces, AResetForgetsEveryPlace)
{
    const auto tasks = MakeTasks(40);
    TaskPlaces places;
    for (int32_t i = 0; i < 40; ++i)
        places.Add(tasks[std::size_t(i)].get(), i);
    // The new room, 5, is smaller than the 40 tasks held, yet none may remain.
    places.Reset(5);
    for (const auto& task : tasks)
        EXPECT_EQ(places.PlaceOf(task.get()), -1);
    // Task 3 held place 3 before the reset; were it still known, this Add would be refused as a
    // second place.
    EXPECT_TRUE(places.Add(tasks[3].get(), 0)) << "a task forgotten takes a new place";
    EXPECT_EQ(places.PlaceOf(tasks[3].get()), 0);
}

}  // namespace
