// The start-up table on its own: objects made in slot order whatever the order of
// registration, destroyed in the shut-down order, and a failing step stopping start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/startup_table.h"

namespace {

namespace slots = startup_slots;
namespace places = shutdown_places;

// Checks the order in which StartupTable makes and destroys its objects. Add registers a step
// whose callbacks write its name into a Journal, MakeThrough then runs the steps up to a slot, and
// DestroyAll takes down what was made. The tests compare the two lists with the expected orders.
// The callbacks keep a reference to the Journal, so it is declared ahead of the table and outlives
// it.
struct Journal {
    std::vector<std::string> made;
    std::vector<std::string> destroyed;
};

// The callbacks run long after Add has returned, so name and succeeds are captured by value and
// only the journal by reference. The name is recorded before the result is returned, so a failing
// step still shows up in made.
void Add(StartupTable& table, Journal& journal, int16_t slot, int16_t place, const std::string& name,
         bool succeeds = true)
{
    ASSERT_TRUE(table.Register(
        slot, place, name,
        [&journal, name, succeeds] {
            journal.made.push_back(name);
            return succeeds;
        },
        [&journal, name] { journal.destroyed.push_back(name); }));
}

TEST(StartupTable, MakesBySlotAndDestroysByShutdownPlace)
{
    // Declared outside the block so that it can be read once the table is gone. An object
    // destroyed a second time when the table goes out of scope would show as a repeated name.
    Journal journal;
    {
        StartupTable table;
        // Registered out of order on purpose.
        Add(table, journal, slots::ResourceTable, places::ResourceTable, "resource table");
        Add(table, journal, slots::HeapsAndReserve, places::HeapsAndReserve, "heaps");
        Add(table, journal, slots::CalendarLibrary, places::CalendarLibrary, "calendar library");
        Add(table, journal, slots::OpenProjectList, places::OpenProjectList, "open-project list");
        Add(table, journal, slots::UndoManager, places::UndoManager, "undo manager");
        Add(table, journal, slots::GeneralSettings, places::GeneralSettings, "general settings");
        Add(table, journal, slots::TimeAxisSettings, places::TimeAxisSettings, "time axis");
        Add(table, journal, slots::GanttGraphDividers, places::GanttGraphDividers, "Gantt-and-graph dividers");
        Add(table, journal, slots::DateTimeNames, places::BeforeListed, "date names");
        ASSERT_TRUE(table.MakeThrough(slots::Last));
        // Slots alone decide this order: the resource table was registered first and comes sixth.
        EXPECT_EQ(journal.made, (std::vector<std::string>{
                                    "heaps", "general settings", "undo manager", "calendar library", "date names",
                                    "resource table", "time axis", "Gantt-and-graph dividers", "open-project list"}));
        table.DestroyAll();
    }
    // Not quite the reverse: the dividers go after the time axis although made later, the
    // general settings late, the heaps last.
    EXPECT_EQ(journal.destroyed, (std::vector<std::string>{"date names", "undo manager", "open-project list",
                                                           "time axis", "Gantt-and-graph dividers", "general settings",
                                                           "resource table", "calendar library", "heaps"}));
}

TEST(StartupTable, AnObjectRegisteredLaterLandsAtItsSlot)
{
    Journal journal;
    StartupTable table;
    Add(table, journal, slots::HeapsAndReserve, places::HeapsAndReserve, "heaps");
    Add(table, journal, slots::UndoManager, places::UndoManager, "undo manager");
    Add(table, journal, slots::OpenProjectList, places::OpenProjectList, "open-project list");
    // Makes the heaps and the undo manager. The open-project list has a later slot and stays
    // waiting, so the next two registrations can still land on either side of it.
    ASSERT_TRUE(table.MakeThrough(slots::UndoManager));
    // Later work registers its object while start-up is under way: it is made in its place,
    // between what was made before and what comes after it.
    Add(table, journal, slots::ClipboardManager, places::ClipboardManager, "clipboard manager");
    Add(table, journal, slots::InflationSchedule, places::InflationSchedule, "inflation schedule");
    ASSERT_TRUE(table.MakeThrough(slots::Last));
    EXPECT_EQ(journal.made, (std::vector<std::string>{"heaps", "undo manager", "inflation schedule",
                                                      "open-project list", "clipboard manager"}));
    table.DestroyAll();
    EXPECT_EQ(journal.destroyed, (std::vector<std::string>{"undo manager", "open-project list", "inflation schedule",
                                                           "clipboard manager", "heaps"}));
}

TEST(StartupTable, ASlotAlreadyMadeOrOutsideTheTableIsRefused)
{
    StartupTable table;
    // Nothing is registered, yet passing over empty slots counts as success and closes them: the
    // undo manager's slot comes before the calendar library's and is refused below.
    ASSERT_TRUE(table.MakeThrough(slots::CalendarLibrary));
    EXPECT_FALSE(table.Register(slots::UndoManager, places::UndoManager, "late", {}, {}));
    // Slot 0 lies just below the table and Last + 1 just above it, so both ends of the range are
    // covered.
    EXPECT_FALSE(table.Register(0, places::BeforeListed, "none", {}, {}));
    EXPECT_FALSE(table.Register(int16_t(slots::Last + 1), places::BeforeListed, "beyond", {}, {}));
    // This slot comes after the calendar library's, so it is still open. Empty callbacks do not
    // prevent registration.
    EXPECT_TRUE(table.Register(slots::ResourceTable, places::ResourceTable, "in time", {}, {}));
}

TEST(StartupTable, AFailingStepStopsStartUpAndOnlyWhatWasMadeIsDestroyed)
{
    Journal journal;
    StartupTable table;
    Add(table, journal, slots::HeapsAndReserve, places::HeapsAndReserve, "heaps");
    Add(table, journal, slots::CalendarLibrary, places::CalendarLibrary, "calendar library", false);
    Add(table, journal, slots::ResourceTable, places::ResourceTable, "resource table");
    EXPECT_FALSE(table.MakeThrough(slots::Last));
    // The calendar library is listed because its callback ran before reporting failure; the
    // resource table is absent because start-up stopped there. IsMade tells the two outcomes
    // apart.
    EXPECT_EQ(journal.made, (std::vector<std::string>{"heaps", "calendar library"}));
    EXPECT_TRUE(table.IsMade("heaps"));
    EXPECT_FALSE(table.IsMade("calendar library"));
    table.DestroyAll();
    EXPECT_EQ(journal.destroyed, (std::vector<std::string>{"heaps"}));
}

}  // namespace
