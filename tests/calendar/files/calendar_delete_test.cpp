// Deleting calendars from the library, with and without undo, and the calendar list box.
#include "calendar/calendar_library.h"
#include "calendar/dialogs/calendar_list_box.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/list_box.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that a calendar deleted from the library can be brought back by undo, that it is gone for
// good when undo is off, and that the list box mirrors the library. The fixture gives each test an
// UndoManager and a library holding Default, Plant and Night in that order. DeleteCalendar is not
// passed the manager, so a test chooses the outcome beforehand, by opening a group or by calling
// DisableAndClear.
class CalendarDeleteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        levels_ = 10;
        manager_ = std::make_unique<UndoManager>(levels_, unlimited_);
        library_.Append(std::make_unique<Calendar>("Default"));
        library_.Append(std::make_unique<Calendar>("Plant"));
        library_.Append(std::make_unique<Calendar>("Night"));
    }
    void TearDown() override
    {
        // Reset by hand because members are destroyed in reverse order, which would otherwise take
        // library_ before the manager, whose records can own calendars.
        manager_.reset();
        ReleaseMemoryReserve();
    }

    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
    std::unique_ptr<UndoManager> manager_;
    CalendarLibrary library_;
};

TEST_F(CalendarDeleteTest, UndoBringsTheSameCalendarBackAndRedoTakesItAgain)
{
    // Kept to compare addresses after Undo, since an equal name alone would not tell the original
    // from a copy.
    Calendar* plant = library_.Find("Plant");
    // The group has to be open before the deletion, so that the deletion is recorded in it and
    // Undo can take it back.
    ASSERT_TRUE(manager_->OpenGroup("Delete Calendar", 21));
    library_.DeleteCalendar(plant);
    EXPECT_EQ(library_.Count(), 2);
    EXPECT_EQ(library_.Find("Plant"), nullptr);

    manager_->Undo();
    EXPECT_EQ(library_.Count(), 3);
    EXPECT_EQ(library_.Find("Plant"), plant) << "the record kept the calendar itself";

    // From here the undo history owns the calendar again, so plant must not be used once the
    // history is cleared.
    manager_->Redo();
    EXPECT_EQ(library_.Find("Plant"), nullptr);
    EXPECT_EQ(library_.Count(), 2);
    // Discarding the history frees the calendar the redo-side record owns (the leak checker
    // sees it otherwise).
    manager_->Clear();
}

TEST_F(CalendarDeleteTest, WithoutUndoTheCalendarIsDestroyedAtOnce)
{
    manager_->DisableAndClear();
    library_.DeleteCalendar(library_.Find("Night"));
    EXPECT_EQ(library_.Count(), 2);
    EXPECT_EQ(library_.Find("Night"), nullptr);
    library_.DeleteCalendar(nullptr);  // not in the library: nothing happens
    EXPECT_EQ(library_.Count(), 2);
}

TEST_F(CalendarDeleteTest, TheListBoxShowsABlankThenEveryCalendarInLibraryOrder)
{
    win::clock::UseFakeClock(1000);
    win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
    {
        // The inner block makes the list and then the frame go away before the window system is
        // stopped.
        TopAppWindow frame("Calendars", nullptr, Dimension(300, 200));
        ListBox list(&frame, 100, Rectangle(Point(10, 10), Dimension(200, 150)));
        // A stale entry shows that filling replaces the contents: the count below is 4, one blank
        // plus three calendars, and not 5.
        list.AddString("left over");
        FillCalendarListBox(list, library_);
        ASSERT_EQ(list.GetCount(), 4);
        EXPECT_EQ(list.GetString(0), " ");
        EXPECT_EQ(list.GetString(1), "Default");
        EXPECT_EQ(list.GetString(2), "Plant");
        EXPECT_EQ(list.GetString(3), "Night");
    }
    win::user::StopWindowSystem();
    win::clock::UseRealClock();
}

}  // namespace
