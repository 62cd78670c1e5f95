// The stream form of distributions, copying between projects, clearing, and undo of the
// segment operations.
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "resource/distribution.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace restest;

namespace {

// Writes distributions to a MemoryStream and checks the bytes at counted offsets, reads them back,
// and feeds in damaged or cut streams. Calendars are stored through a pool that turns them into
// ids on writing and back on reading, so both sides of a round trip need the same pool. Other
// tests cover copying into another pool, use of the record heap and a copy that runs out of
// memory. The derived DistributionUndoTest adds an undo manager for the tests of undo and redo.
class DistributionStreamTest : public ::testing::Test {
protected:
    Calendar week = StandardCalendar(true, true);
    Calendar plain = StandardCalendar(false, false, "Plain");
    TestPool pool;
    TestOwner owner;
};

TEST_F(DistributionStreamTest, EmptyDistributionIsCountAndTotals)
{
    DatedDistribution d(&owner);
    MemoryStream stream;
    ASSERT_EQ(d.Write(stream, &pool), 0);
    // 2 bytes of count and 12 of totals, with no segment between them.
    EXPECT_EQ(stream.bytes.size(), 14u);
    RemainingDistribution r(&owner);
    MemoryStream remainingStream;
    ASSERT_EQ(r.Write(remainingStream, &pool), 0);
    EXPECT_EQ(remainingStream.bytes.size(), 14u);
}

// Distributions and the resource table live on the record heap, as the records do.
TEST_F(DistributionStreamTest, DistributionsAndTheResourceTableLiveOnTheRecordHeap)
{
    const std::size_t before = RecordHeap().BlocksInUse();
    auto* distribution = new DatedDistribution(&owner);
    auto* table = new ResourceTable();
    ASSERT_NE(distribution, nullptr);
    ASSERT_NE(table, nullptr);
    // One block each: creating either object takes nothing else from this heap.
    EXPECT_EQ(RecordHeap().BlocksInUse(), before + 2);
    // At least the object's size, since a heap may round a block up.
    EXPECT_GE(WindowsFS::BlockSize(distribution), sizeof(DatedDistribution));
    delete table;
    delete distribution;
    EXPECT_EQ(RecordHeap().BlocksInUse(), before);
}

TEST_F(DistributionStreamTest, DatedSegmentsAreThirtyEightBytesAndReadBackEqual)
{
    DatedDistribution d(&owner);
    // The two segments differ in calendar, overtime flag and rates, so fields that are mixed up
    // between them would show.
    ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, true, &pool, 1.25, 2.5));
    ASSERT_TRUE(d.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 3.0, &plain, false, &pool, 4.0, 0.0));
    MemoryStream stream;
    ASSERT_EQ(d.Write(stream, &pool), 0);
    ASSERT_EQ(stream.bytes.size(), 2u + 2 * 38u + 12u);
    // Little-endian: the count, then the first segment's start.
    EXPECT_EQ(stream.bytes[0], 2);
    EXPECT_EQ(stream.bytes[1], 0);
    // Put together byte by byte, so the check does not depend on the byte order of the machine.
    int32_t start = int32_t(stream.bytes[2] | stream.bytes[3] << 8 | stream.bytes[4] << 16 | stream.bytes[5] << 24);
    EXPECT_EQ(start, At(Monday, 8));
    // The calendar field holds the pool ids 1 and 2.
    EXPECT_EQ(stream.bytes[2 + 32], 1);
    EXPECT_EQ(stream.bytes[2 + 38 + 32], 2);

    DatedDistribution back(&owner);
    ASSERT_EQ(back.Read(stream, &pool), 0);
    ASSERT_EQ(back.Count(), 2);
    // Stepping both lists together is fine because the count was asserted first. Doubles are
    // compared exactly, as they are stored in full.
    for (const DistributionSegment *a = d.First(), *b = back.First(); a; a = a->Next(), b = b->Next()) {
        EXPECT_EQ(a->start, b->start);
        EXPECT_EQ(a->end, b->end);
        EXPECT_EQ(a->rate, b->rate);
        EXPECT_EQ(a->overtimeRate, b->overtimeRate);
        EXPECT_EQ(a->amount, b->amount);
        EXPECT_EQ(a->overtime, b->overtime);
        EXPECT_EQ(a->calendar, b->calendar);
    }
    EXPECT_EQ(back.StoredTotalMinutes(), d.StoredTotalMinutes());
    EXPECT_EQ(back.StoredTotalAmount(), d.StoredTotalAmount());
}

// Found by fuzzing: a damaged file's segment at the first instant a DateTime holds made the
// cost's working-time steps overflow.
TEST_F(DistributionStreamTest, SegmentsAtTheEndsOfTimeAreCostedWithoutOverflow)
{
    // Puts the calendar into the pool first, so that the id 1 written into the bytes below finds
    // it.
    ASSERT_EQ(pool.IdOf(pool.Intern(week)), 1);
    // Writes the low byte first. The cast to unsigned comes before the shift so that negative
    // values such as INT32_MIN give their plain bit pattern.
    auto put32 = [](std::vector<uint8_t>& bytes, std::size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    auto put64 = [](std::vector<uint8_t>& bytes, std::size_t at, double value) {
        std::memcpy(bytes.data() + at, &value, 8);
    };
    // Each value is used as start and as end, 36 pairs in all, including those where the end lies
    // before the start.
    const int32_t ends[] = {INT32_MIN, INT32_MIN + 1, -1, 0, At(Monday, 9), INT32_MAX};
    for (int32_t start : ends) {
        for (int32_t end : ends) {
            // Zero-filled, so the totals at the end say 0 although the segment holds 8 units. Read
            // must accept that, as it must accept an end before the start.
            std::vector<uint8_t> bytes(2 + Distribution::kSegmentRecordBytes + 12, 0);
            bytes[0] = 1;  // one segment
            put32(bytes, 2 + 0, start);
            put64(bytes, 2 + 4, 1.5);   // rate
            put64(bytes, 2 + 12, 3.0);  // overtime rate
            put32(bytes, 2 + 20, end);
            put64(bytes, 2 + 24, 8.0);  // amount
            put32(bytes, 2 + 32, 1);    // the standard week of the pool
            bytes[2 + 36] = 1;          // with overtime
            MemoryStream stream;
            stream.bytes = bytes;
            DatedDistribution d(&owner);
            ASSERT_EQ(d.Read(stream, &pool), 0) << start << " " << end;
            // Total works through the segment's dates and calendar, once with overtime and once
            // without; the values do not matter here, only that they are finite.
            EXPECT_TRUE(std::isfinite(d.Total(true))) << start << " " << end;
            EXPECT_TRUE(std::isfinite(d.Total(false))) << start << " " << end;
        }
    }
}

TEST_F(DistributionStreamTest, RemainingSegmentsCarryTheirCalendarByName)
{
    owner.subproject = true;
    TestPool other;
    const Calendar* own = other.Intern(week);
    RemainingDistribution r(&owner);
    ASSERT_TRUE(r.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // Spread was given no calendar, so the segment gets one by hand, from the pool that writes and
    // reads it.
    r.First()->calendar = own;
    MemoryStream stream;
    ASSERT_EQ(r.Write(stream, &other), 0);
    // 38 bytes, then the name "Standard" as a binary String (2 + 8 + 1), then the totals.
    EXPECT_EQ(stream.bytes.size(), 2u + 38u + 11u + 12u);
    RemainingDistribution back(&owner);
    ASSERT_EQ(back.Read(stream, &other), 0);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.First()->calendar, own);
    EXPECT_EQ(back.StoredTotalMinutes(), 480);
}

TEST_F(DistributionStreamTest, CalendarMissingFromThePoolIsStoredAsZeroAndReadAsNone)
{
    DatedDistribution d(&owner);
    // Without a pool the segment points at week itself, which the empty pool used for writing does
    // not know.
    ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, nullptr, 1.0, 0.0));
    MemoryStream stream;
    TestPool empty;
    ASSERT_EQ(d.Write(stream, &empty), 0);
    // The unknown calendar becomes id 0 and the write still succeeds; reading id 0 gives a null
    // calendar and keeps the segment.
    EXPECT_EQ(stream.bytes[2 + 32], 0);
    DatedDistribution back(&owner);
    ASSERT_EQ(back.Read(stream, &empty), 0);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.First()->calendar, nullptr);
}

TEST_F(DistributionStreamTest, ShortAndDamagedStreamsAreRefused)
{
    DatedDistribution d(&owner);
    ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(d.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 4.0, &week, false, &pool, 1.0, 0.0));
    MemoryStream stream;
    ASSERT_EQ(d.Write(stream, &pool), 0);

    // A count of 3 with only two segments behind it.
    MemoryStream three;
    // Keeps the count and both records, 2 + 2 * 38 = 78 bytes, and drops the totals, so the third
    // record has nothing to read.
    three.bytes = std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.begin() + 2 + 2 * 38);
    three.bytes[0] = 3;
    DatedDistribution back(&owner);
    EXPECT_EQ(back.Read(three, &pool), 1);
    EXPECT_EQ(back.Count(), 2) << "segments read before the failure stay";

    // A negative count cannot be right.
    MemoryStream negative;
    // FF FF is -1 as a signed 16-bit count.
    negative.bytes = {0xFF, 0xFF, 0, 0, 0, 0};
    DatedDistribution none(&owner);
    // A bad count has its own answer, apart from the 1 of a stream that is too short, and is
    // refused before any segment is made.
    EXPECT_EQ(none.Read(negative, &pool), 501);
    EXPECT_EQ(none.Count(), 0);

    // Totals cut off.
    MemoryStream cut;
    // Drops 3 of the 12 bytes of totals, so both segments are complete and only the end is
    // missing.
    cut.bytes = std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.end() - 3);
    DatedDistribution partial(&owner);
    EXPECT_EQ(partial.Read(cut, &pool), 1);
}

TEST_F(DistributionStreamTest, FailedWriteAnswersOne)
{
    DatedDistribution d(&owner);
    ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // With one segment the stream has 2 + 38 + 12 = 52 bytes. The limits fall before the count,
    // inside it, inside the segment and inside the totals, so each part gets to fail.
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(20), std::size_t(45)}) {
        MemoryStream stream;
        stream.writeLimit = limit;
        EXPECT_EQ(d.Write(stream, &pool), 1) << limit;
    }
}

TEST_F(DistributionStreamTest, CopyFromInternsDatedCalendarsInTheTargetProject)
{
    DatedDistribution source(&owner);
    ASSERT_TRUE(source.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    TestPool target;
    DatedDistribution copy(&owner);
    ASSERT_TRUE(copy.CopyFrom(source, &target));
    ASSERT_EQ(copy.Count(), 1);
    // The target pool was empty, so the calendar copied into it got id 1. The copy must refer to
    // that one and not to the source project's calendar.
    EXPECT_EQ(copy.First()->calendar, target.FindById(1));
    EXPECT_EQ(target.Size(), 1u);
    EXPECT_EQ(copy.StoredTotalMinutes(), 480);
    EXPECT_EQ(copy.StoredTotalAmount(), 8.0);
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.StoredTotalMinutes(), 0);
    EXPECT_EQ(copy.StoredTotalAmount(), 0.0);
}

TEST_F(DistributionStreamTest, CopyFromThatRunsOutOfMemoryLeavesTheTargetEmpty)
{
    DatedDistribution source(&owner);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(source.Spread(At(Monday + i, 8), At(Monday + i, 10), 1.0 + i, &week, false, &pool, i, 0.0));
    DatedDistribution copy(&owner);
    // Leaves room for two more segments at most, so copying the five fails part of the way.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse() + 2 * sizeof(DistributionSegment));
    bool copied = copy.CopyFrom(source, nullptr);
    // Lifted before any check, so a failing one cannot leave the limit in force for later tests.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_FALSE(copied);
    // The segments copied before the failure must be gone again, and the totals with them.
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.StoredTotalMinutes(), 0);
}

// Adds the undo manager in a class of its own, so the stream tests above run without setting one
// up.
class DistributionUndoTest : public DistributionStreamTest {
protected:
    void SetUp() override
    {
        manager = std::make_unique<UndoManager>(levels, unlimited);
        unlimited = 1;  // keep every group of the test
    }
    void TearDown() override { manager.reset(); }

    int32_t levels = 0;
    uint8_t unlimited = 1;
    std::unique_ptr<UndoManager> manager;
};

TEST_F(DistributionUndoTest, SpreadAndClearAreUndoneAndRedoneWhole)
{
    DatedDistribution d(&owner);
    ASSERT_TRUE(manager->OpenGroup("Spread", 0));
    ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(manager->OpenGroup("Replace", 0));
    ASSERT_TRUE(d.Spread(At(Monday, 10), At(Monday, 15), 1.0, &week, false, &pool, 2.0, 0.0));
    // The second spread lies inside the first and replaces only its own range, so three pieces
    // remain: 8 to 10, 10 to 15, and 15 to the next day at 17.
    const auto replaced = PiecesOf(d);
    ASSERT_EQ(replaced.size(), 3u);
    ASSERT_TRUE(manager->OpenGroup("Clear", 0));
    d.Clear();
    EXPECT_EQ(d.Count(), 0);

    manager->Undo();
    EXPECT_EQ(PiecesOf(d), replaced);
    // The first Undo took back the clear, this one takes back the replacement. The first spread's
    // group stays in place.
    manager->Undo();
    EXPECT_EQ(PiecesOf(d), (std::vector<Piece>{{At(Monday, 8), At(Monday + 1, 17), 16.0}}));
    EXPECT_EQ(d.StoredTotalMinutes(), 960);
    EXPECT_EQ(d.StoredTotalAmount(), 16.0);
    manager->Redo();
    EXPECT_EQ(PiecesOf(d), replaced);
    EXPECT_EQ(d.StoredTotalMinutes(), 960);
    // 10 to 15 has 4 working hours around the break. At 1 unit an hour the replacement takes away
    // 4 units and adds 1, giving 13, while the minutes stay at 960.
    EXPECT_DOUBLE_EQ(d.StoredTotalAmount(), 16.0 - 4.0 + 1.0);
}

TEST_F(DistributionUndoTest, RemainingTruncationIsUndone)
{
    RemainingDistribution r(&owner);
    ASSERT_TRUE(manager->OpenGroup("Spread", 0));
    ASSERT_TRUE(r.Spread(0, 960, 16.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(manager->OpenGroup("Cut", 0));
    r.TruncateAt(300);
    r.ShiftOffsets(-100);
    // The cut at 300 of 960 minutes leaves 16 * 300 / 960 = 5 units. Shifting by -100 drops the
    // first 100 minutes, so 200 of the 300 remain with their share of the 5.
    EXPECT_EQ(PiecesOf(r), (std::vector<Piece>{{0, 200, 5.0 * 200 / 300}}));
    // The truncation and the shift share one group, so a single Undo brings back both.
    manager->Undo();
    EXPECT_EQ(PiecesOf(r), (std::vector<Piece>{{0, 960, 16.0}}));
    EXPECT_EQ(r.StoredTotalMinutes(), 960);
}

}  // namespace
