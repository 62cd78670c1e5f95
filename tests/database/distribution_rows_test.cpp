/*
 * Tests the packing of work stretches into rows of repeated days, and the conversion of a row's
 * fields to text and back. The packing tests build segments by hand and pass them through
 * Compress, which feeds and drains a RowCompressor in the order it needs, so they use no fixture.
 * The field tests run on ImexTest and work on an adapter's current row; the round trips write with
 * one adapter and read with a second, fresh one.
 */
#include "database/distribution_row_adapter.h"
#include "database/row_compressor.h"

#include "calendar/date_time.h"
#include "database_world.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

using testsupport::ImexTest;

namespace {

// A segment is a row with only its first stretch filled in; the second stretch and the repeat keep
// their defaults.
DistributionRow Segment(int32_t start, int32_t end, double units, double cost = 0)
{
    DistributionRow row;
    row.kind = distribution_kinds::Remaining;
    row.start1 = start;
    row.end1 = end;
    row.units = units;
    row.cost = cost;
    return row;
}

// Gives the compressor the segments as the adapter does, then flushes it as at a kind's end.
std::vector<DistributionRow> Compress(const std::vector<DistributionRow>& segments)
{
    RowCompressor compressor;
    std::vector<DistributionRow> rows;
    for (const DistributionRow& segment : segments) {
        // Room must be made before a segment is added: rows are taken until the compressor is no
        // longer full, and AddSegment must then accept, shown by a result of zero or more.
        while (compressor.Status() == compressor_status::Full) {
            DistributionRow row;
            EXPECT_NE(compressor.TakeRow(row), compressor_status::Refused);
            rows.push_back(row);
        }
        EXPECT_GE(compressor.AddSegment(segment), 0);
    }
    // Only the caller knows that no more segments follow. The flush says so, and the rows still
    // held can then be taken until the status is Empty; a further TakeRow must be refused.
    compressor.SetFlush();
    while (compressor.Status() != compressor_status::Empty) {
        DistributionRow row;
        compressor.TakeRow(row);
        rows.push_back(row);
    }
    DistributionRow none;
    EXPECT_EQ(compressor.TakeRow(none), compressor_status::Refused);
    return rows;
}

// Two stretches (08-12, 13-17) on each of count days from the first, at units per hour.
std::vector<DistributionRow> WorkDays(int32_t first, int count, double perHour)
{
    std::vector<DistributionRow> segments;
    for (int d = 0; d < count; ++d) {
        const int32_t day = first + d * 1440;
        // Each half day is four hours, so at 1.0 per hour a day gives two segments of 4 units.
        // Days run on without skipping weekends.
        segments.push_back(Segment(day + 8 * 60, day + 12 * 60, 4 * perHour));
        segments.push_back(Segment(day + 13 * 60, day + 17 * 60, 4 * perHour));
    }
    return segments;
}

TEST(RowCompressor, FiveEqualDaysOfOneMonthShareOneRow)
{
    const int32_t monday = MakeDateTime(2027, 3, 8);
    const std::vector<DistributionRow> rows = Compress(WorkDays(monday, 5, 1.0));
    ASSERT_EQ(rows.size(), 1u);
    // Ten segments become one row, whose times are those of the first day and whose units are one
    // day's 4 + 4.
    EXPECT_EQ(rows[0].repeat, 5);
    EXPECT_EQ(rows[0].start1, monday + 8 * 60);
    EXPECT_EQ(rows[0].end2, monday + 17 * 60);
    EXPECT_DOUBLE_EQ(rows[0].units, 8.0);
}

TEST(RowCompressor, ARunCrossingAMonthIsWrittenAsTwoRows)
{
    const int32_t first = MakeDateTime(2027, 3, 29);
    const std::vector<DistributionRow> rows = Compress(WorkDays(first, 5, 1.0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].repeat, 3);  // 29, 30, 31 March
    EXPECT_EQ(rows[1].repeat, 2);  // 1, 2 April
    EXPECT_EQ(rows[1].start1, MakeDateTime(2027, 4, 1) + 8 * 60);
    EXPECT_EQ(rows[1].start2, MakeDateTime(2027, 4, 1) + 13 * 60);
}

// Both stretches last four hours, but 4 units make 1 an hour and 8 make 2. A row has a single
// units figure for both its stretches, so sharing one would lose the difference.
TEST(RowCompressor, StretchesAtDifferentRatesKeepTheirOwnRows)
{
    const int32_t day = MakeDateTime(2027, 3, 8);
    const std::vector<DistributionRow> rows =
        Compress({Segment(day + 8 * 60, day + 12 * 60, 4), Segment(day + 13 * 60, day + 17 * 60, 8)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].start2, -1);
    EXPECT_DOUBLE_EQ(rows[0].units, 4);
    EXPECT_DOUBLE_EQ(rows[1].units, 8);
}

TEST(RowCompressor, NothingIsLostWhateverTheSegments)
{
    // Mixed rates, gaps and single stretches: the rows together hold every unit given.
    const int32_t day = MakeDateTime(2027, 6, 28);
    // Three days to 30 June at 8 units, a two-hour stretch of 5 on 2 July and four days from 3
    // July at 16 make 24 + 5 + 64 = 93 units.
    std::vector<DistributionRow> segments = WorkDays(day, 3, 1.0);
    segments.push_back(Segment(day + 4 * 1440 + 8 * 60, day + 4 * 1440 + 10 * 60, 5));
    for (const DistributionRow& more : WorkDays(day + 5 * 1440, 4, 2.0))
        segments.push_back(more);
    double given = 0;
    for (const DistributionRow& segment : segments)
        given += segment.units;
    double written = 0;
    for (const DistributionRow& row : Compress(segments))
        written += row.units * row.repeat;
    EXPECT_DOUBLE_EQ(written, given);
}

TEST_F(ImexTest, DistributionValuesAreReadAndWritten)
{
    DistributionRowAdapter adapter(true);
    EXPECT_EQ(adapter.Row().repeat, 1);
    struct Case {
        int16_t field;
        const char* text;
        bool good;
    };
    const Case cases[] = {
        {distribution_row_fields::Kind, "Actual", true}, {distribution_row_fields::Kind, "X", false},
        {distribution_row_fields::Repeat, "3", true},    {distribution_row_fields::Repeat, "0", false},
        {distribution_row_fields::Repeat, "40", false},  {distribution_row_fields::Repeat, "2.5", false},
        {distribution_row_fields::Units, "12.5", true},  {distribution_row_fields::Units, "12x", false},
        {distribution_row_fields::Cost, "1e400", false}, {distribution_row_fields::Cost, "300", true},
        {distribution_row_fields::Start1, "nonsense", false},
    };
    // The cases go to the same adapter in turn, and a refused text must leave the earlier value
    // alone: Repeat is still 3 after 0, 40 and 2.5, and Units still 12.5 after 12x.
    for (const Case& c : cases)
        EXPECT_EQ(adapter.SetFieldText(c.field, c.text, FieldTextMode::Undo) == 0, c.good) << c.field << " " << c.text;
    EXPECT_EQ(adapter.Row().kind, distribution_kinds::Actual);
    EXPECT_EQ(adapter.Row().repeat, 3);
    EXPECT_DOUBLE_EQ(adapter.Row().units, 12.5);
    char text[kFieldTextBuffer];
    adapter.FieldText(distribution_row_fields::Kind, text, 0);
    EXPECT_STREQ(text, "A");
    adapter.FieldText(distribution_row_fields::Units, text, 0);
    EXPECT_STREQ(text, "12.50");
    adapter.FieldText(distribution_row_fields::Start2, text, 0);
    EXPECT_STREQ(text, "");
    // The second argument selects the database form, which writes 2.5 without the padding to two
    // decimals seen in 12.50 above.
    DistributionRowAdapter database(false, true);
    database.Row().cost = 2.5;
    database.FieldText(distribution_row_fields::Cost, text, 0);
    EXPECT_STREQ(text, "2.5");
}

// Units and Cost are written in a form that reads back as the very same value, in the text
// and the database form alike; the six-digit exponent form of older files still reads.
TEST_F(ImexTest, DistributionNumbersComeBackExactly)
{
    // Values that a shorter form would spoil: two decimals turn 1e-9 into 0.00, six decimals of an
    // exponent form turn 1234567.89 into 1234568, and 0.30000000000000004 needs all 17 significant
    // digits.
    const double values[] = {1234567.89, 0.1, -960, 1e-9, 1440, 0.30000000000000004, 123456789012.25};
    for (const bool databaseForm : {false, true}) {
        for (const double value : values) {
            DistributionRowAdapter writer(false, databaseForm);
            writer.Row().units = value;
            writer.Row().cost = value;
            char text[kFieldTextBuffer];
            DistributionRowAdapter reader(true);
            for (const int16_t field : {distribution_row_fields::Units, distribution_row_fields::Cost}) {
                writer.FieldText(field, text, 0);
                ASSERT_EQ(reader.SetFieldText(field, text, FieldTextMode::Undo), 0) << text;
            }
            // EXPECT_DOUBLE_EQ would also accept a neighbouring value, so the comparison is exact.
            EXPECT_EQ(reader.Row().units, value) << databaseForm << " " << text;
            EXPECT_EQ(reader.Row().cost, value) << databaseForm << " " << text;
        }
    }
    DistributionRowAdapter reader(true);
    ASSERT_EQ(reader.SetFieldText(distribution_row_fields::Units, "1.234568e+06", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.Row().units, 1234568.0);
}

// Units and Cost read as the C library reads a number, with blanks allowed around it; what it
// cannot read whole, or reads only out of range, is refused.
TEST_F(ImexTest, DistributionNumbersReadAsTheLibraryReadsThem)
{
    const auto libraryReading = [](const char* text) -> std::optional<double> {
        // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
        // would spoil the reading.
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // Refuses a text with no number at its start, one out of range such as 1e400, and inf and
        // nan, which strtod itself accepts.
        if (end == text || errno == ERANGE || !std::isfinite(value))
            return std::nullopt;
        // strtod skips blanks in front by itself but stops at those behind. A 7 and a blank
        // therefore pass, while in "7 x" the x is left over and the text is refused.
        while (*end == ' ' || *end == '\t')
            ++end;
        return *end ? std::nullopt : std::optional<double>(value);
    };
    const char* const texts[] = {
        "960.00", "0.00", "-0.5", ".5",    "5.",     "1e5",    "1E-3", " 7", "+7",    "7 ",
        "7\t",    "7 x",  "0x10", "1e400", "1e-310", "1e-400", "-",    "",   "inf",   "nan",
        "--1",    "1,5",  "0e5",  "-0.0",  "00012",  "1e",     "1e+",  ".",  "-.5e1", "2.2250738585072014e-308"};
    for (const char* text : texts) {
        DistributionRowAdapter reader(true);
        // None of the texts spells this number, so a text reported as taken but not stored would
        // show.
        reader.Row().units = -123.0;
        const bool taken = reader.SetFieldText(distribution_row_fields::Units, text, FieldTextMode::Undo) == 0;
        const std::optional<double> expected = libraryReading(text);
        if (!text[0])
            continue;  // an empty column sets nothing
        EXPECT_EQ(taken, expected.has_value()) << "'" << text << "'";
        if (taken && expected) {
            EXPECT_EQ(reader.Row().units, *expected) << "'" << text << "'";
        }
    }
}

TEST_F(ImexTest, DistributionDatesRoundTrip)
{
    DistributionRowAdapter writer;
    writer.Row().start1 = MakeDateTime(2027, 2, 14, 9, 30);
    char text[kFieldTextBuffer];
    writer.FieldText(distribution_row_fields::Start1, text, 0);
    DistributionRowAdapter reader(true);
    ASSERT_EQ(reader.SetFieldText(distribution_row_fields::Start1, text, FieldTextMode::Undo), 0) << text;
    // Compares the stored times, so the test does not depend on how the date is spelled.
    EXPECT_EQ(reader.Row().start1, writer.Row().start1);
}

}  // namespace
