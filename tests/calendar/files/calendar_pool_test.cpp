/*
 * Checks a pool that keeps one copy of each distinct calendar for a project's segments and stores
 * it in a stream. Segments are faked by a list of slots that the pool visits through a callback,
 * either to see which entries are in use or to point the slots at other entries. Interning
 * compares by value and returns a pointer into the pool; writing first numbers the entries in use,
 * then stores them with their ids. Reading brings the stored ids back, and they hold until the
 * next numbering.
 */
#include "calendar/calendar_pool.h"
#include "calendar_file_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace calfiletest;

namespace {

// The calendar slots of a project's segments, in visiting order.
struct FakeSegments {
    // Null stands for a segment without a calendar. The pointers are not owned.
    std::vector<const Calendar*> slots;

    CalendarPool::SegmentWalk Walk()
    {
        // Slots are passed by reference, so a visitor can replace the pointer as well as read it;
        // rebinding depends on that. The walk captures this object, which must outlive it.
        return [this](const CalendarPool::SegmentVisitor& visit) {
            for (const Calendar*& slot : slots)
                visit(slot);
        };
    }
};

TEST(CalendarPoolTest, EqualCalendarsShareOneEntry)
{
    CalendarPool pool;
    const Calendar* a = pool.Intern(BusyCalendar());
    const Calendar* b = pool.Intern(BusyCalendar());
    const Calendar* c = pool.Intern(Calendar("Night"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(pool.Count(), 2);
    // A new entry has no number yet; -1 marks it until numbering finds it in use.
    EXPECT_EQ(pool.EntryAt(0).id, -1);
    EXPECT_EQ(pool.FindEqual(BusyCalendar()), &pool.EntryAt(0));
    EXPECT_EQ(pool.FindEqual(Calendar("Day")), nullptr);
}

TEST(CalendarPoolTest, NumbersFollowFirstUse)
{
    CalendarPool pool;
    const Calendar* plant = pool.Intern(BusyCalendar());
    const Calendar* night = pool.Intern(Calendar("Night"));
    const Calendar* unused = pool.Intern(Calendar("Unused"));
    Calendar library("Night");  // a library calendar equal to the pool's entry
    // Numbers start at 2 and follow the slots: null is passed over, night gets 2, plant gets 3,
    // and the library's equal calendar and the second night add nothing. Interning order plays no
    // part, as plant was interned first.
    FakeSegments segments{{nullptr, night, plant, &library, night}};
    pool.NumberUsed(segments.Walk());
    EXPECT_EQ(pool.IdOf(night), 2);
    EXPECT_EQ(pool.IdOf(&library), 2) << "by equality, not by address";
    EXPECT_EQ(pool.IdOf(plant), 3);
    EXPECT_EQ(pool.IdOf(unused), -1);
    EXPECT_EQ(pool.IdOf(nullptr), -1);
    const Calendar stranger("Stranger");
    // A calendar the pool does not know gives 0, while an unused entry or null gives -1.
    EXPECT_EQ(pool.IdOf(&stranger), 0);
    // The pointer from the first Intern still names the entry after more were added, so callers
    // may hold on to it.
    EXPECT_EQ(pool.FindById(3), plant);
    EXPECT_EQ(pool.FindById(0), nullptr);
    EXPECT_EQ(pool.FindById(-1), nullptr);
    EXPECT_EQ(pool.FindById(9), nullptr);
}

TEST(CalendarPoolTest, WritesOnlyUsedEntriesOnce)
{
    CalendarPool pool;
    const Calendar* plant = pool.Intern(BusyCalendar());
    pool.Intern(Calendar("Unused"));
    FakeSegments segments{{plant, plant}};
    MemoryStream stream;
    ASSERT_EQ(pool.Write(stream, segments.Walk()), 0);
    const std::string& bytes = stream.Bytes();
    const std::string calendar = StreamOf(BusyCalendar());
    // A two-byte count, the calendar, and a four-byte id. The entry is used by two slots but
    // stored once, and the unused one is not counted.
    ASSERT_EQ(bytes.size(), 2 + calendar.size() + 4);
    EXPECT_EQ(Get16(bytes, 0), 1);
    EXPECT_EQ(bytes.substr(2, calendar.size()), calendar);
    EXPECT_EQ(bytes.substr(2 + calendar.size()), std::string("\x02\x00\x00\x00", 4));
}

TEST(CalendarPoolTest, ReadingAndWritingBackRenumbers)
{
    // A file whose entries carry ids 7 and 4.
    std::string bytes = std::string("\x02\x00", 2) + StreamOf(Calendar("Night")) + std::string("\x07\x00\x00\x00", 4) +
                        StreamOf(BusyCalendar()) + std::string("\x04\x00\x00\x00", 4);
    MemoryStream in(bytes);
    CalendarPool pool;
    ASSERT_EQ(pool.Read(in), 0);
    ASSERT_EQ(pool.Count(), 2);
    const Calendar* night = pool.FindById(7);
    const Calendar* plant = pool.FindById(4);
    ASSERT_NE(night, nullptr);
    ASSERT_NE(plant, nullptr);
    EXPECT_STREQ(night->Name(), "Night");
    EXPECT_TRUE(*plant == BusyCalendar());

    // The slots use plant before night, the reverse of the file's order, so plant's id changes
    // from 4 to 2 and night's from 7 to 3.
    FakeSegments segments{{plant, night}};
    MemoryStream out;
    ASSERT_EQ(pool.Write(out, segments.Walk()), 0);
    EXPECT_EQ(pool.IdOf(plant), 2);
    EXPECT_EQ(pool.IdOf(night), 3);
    EXPECT_EQ(segments.slots[0], plant) << "segments keep their calendars";

    MemoryStream again(out.Bytes());
    CalendarPool reread;
    ASSERT_EQ(reread.Read(again), 0);
    // The new ids are what went into the stream, so a fresh pool finds the same calendars under
    // them.
    EXPECT_TRUE(*reread.FindById(2) == *plant);
    EXPECT_TRUE(*reread.FindById(3) == *night);
}

TEST(CalendarPoolTest, DamagedOrShortPoolsAddNothing)
{
    const std::string good = std::string("\x02\x00", 2) + StreamOf(Calendar("Night")) +
                             std::string("\x02\x00\x00\x00", 4) + StreamOf(BusyCalendar()) +
                             std::string("\x03\x00\x00\x00", 4);
    // From some length on, the first calendar is complete and only the second is cut. It must not
    // be added either, so the pool still holds just Kept.
    for (std::size_t n = 0; n < good.size(); ++n) {
        MemoryStream in(good.substr(0, n));
        CalendarPool pool;
        pool.Intern(Calendar("Kept"));
        EXPECT_EQ(pool.Read(in), CalendarStreamResult::Failed) << n;
        EXPECT_EQ(pool.Count(), 1) << n;
    }
    std::string damaged = good;
    // The offset is the two-byte count, then Monday at 52, then its period count at 20. Nine
    // periods exceed the four a day can hold, so this is damage and not a short stream.
    Put16(damaged, 2 + 52 + 20, 9);  // the first calendar's Monday
    MemoryStream in(damaged);
    CalendarPool pool;
    EXPECT_EQ(pool.Read(in), CalendarStreamResult::Damaged);
    EXPECT_EQ(pool.Count(), 0);
    // A count of -1 is complete as data but impossible, hence Damaged.
    MemoryStream negative(std::string("\xff\xff", 2));
    EXPECT_EQ(pool.Read(negative), CalendarStreamResult::Damaged);
}

TEST(CalendarPoolTest, RebindMovesSegmentsOntoTheTargetPool)
{
    CalendarPool source;
    CalendarPool target;
    const Calendar* sourcePlant = source.Intern(BusyCalendar());
    const Calendar* sourceNight = source.Intern(Calendar("Night"));
    const Calendar* targetNight = target.Intern(Calendar("Night"));
    Calendar library("Library");
    // The last slot points to a calendar that belongs to neither pool; rebinding has to bring it
    // into the target as well.
    FakeSegments segments{{sourcePlant, nullptr, sourceNight, sourcePlant, &library}};
    source.RebindSegments(segments.Walk(), target);

    EXPECT_EQ(segments.slots[2], targetNight) << "an equal entry of the target is used";
    EXPECT_EQ(segments.slots[1], nullptr);
    ASSERT_NE(segments.slots[0], sourcePlant);
    EXPECT_EQ(segments.slots[0], segments.slots[3]) << "one entry for both";
    EXPECT_TRUE(*segments.slots[0] == BusyCalendar());
    EXPECT_NE(segments.slots[4], &library);
    EXPECT_TRUE(*segments.slots[4] == library);
    // Night was there already, and the busy calendar and Library were added; the repeated slot
    // adds no fourth.
    EXPECT_EQ(target.Count(), 3);
    for (const Calendar* slot : segments.slots) {
        if (slot) {
            // Equality is not enough here: the slot must hold the address of the calendar inside
            // the target's entry.
            EXPECT_EQ(target.FindEqual(*slot) ? &target.FindEqual(*slot)->calendar : nullptr, slot);
        }
    }
}

}  // namespace
