/*
 * Checks how a line of a record file is split into column values, and that a text written by
 * QuotedRecordValue is read back unchanged. SplitRecordLine takes the line, a flag per column
 * telling whether a quote may open its value, the separator and the vector to fill. Its result is
 * Filled, Empty or Mismatch, the last with the column and the place where an unclosed value
 * begins. Single lines are run from a table of cases; the tests after it cover blank lines, a
 * vector used again, missing closing quotes and values written and read back.
 */
#include "database/record_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::string line;
    // One flag per column; its size also sets how many values are expected, whatever number of
    // pieces the line has.
    std::vector<bool> quotable;
    char separator;
    std::vector<std::string> values;
};

class SplitRecordLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitRecordLineCases, GivesEachColumnItsValue)
{
    const LineCase& c = GetParam();
    std::vector<std::string> values;
    const RecordLineSplit split = SplitRecordLine(c.line, c.quotable, c.separator, values);
    EXPECT_EQ(split.result, record_line::Filled);
    EXPECT_EQ(values, c.values);
}

// Some cases traced: six quotes in a row are an opening one, two doubled ones and a closing one,
// so the value is two quotes. In the undoubled line the quote before hi closes the value, and
// everything up to the comma is passed over. Blanks before a quote are skipped in the first column
// only; later the quote is part of the value. Too few pieces or too many still count as Filled.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitRecordLineCases,
    ::testing::Values(
        LineCase{"QuotedSeparatorReadWhole", "\"Design, build\",12", {true, false}, ',', {"Design, build", "12"}},
        LineCase{"UnquotedTextEndsAtSeparator", "Design, build,12", {true, false}, ',', {"Design", "build"}},
        LineCase{"TabSeparator", "\"a\"\t 7\t2027-01-04", {true, false, false}, '\t', {"a", "7", "2027-01-04"}},
        LineCase{"NumbersLoseLeadingBlanks", "  5,   6", {false, false}, ',', {"5", "6"}},
        // A tab separator is not a blank the value loses: the empty column stays a column.
        LineCase{"TabSeparatorIsNoLeadingBlank", "1\t\t 3", {false, false, false}, '\t', {"1", "", "3"}},
        LineCase{"BlanksBeforeTheFirstQuotePassedOver", "  \"a,b\",2", {true, false}, ',', {"a,b", "2"}},
        LineCase{"TextAfterClosingQuotePassedOver", "\"a\"xyz;\"b\"", {true, true}, ';', {"a", "b"}},
        LineCase{"QuoteAfterBlanksStaysInValue", "1, \"x\"", {false, true}, ',', {"1", "\"x\""}},
        LineCase{"QuoteInNumberColumnIsText", "\"4\",5", {false, false}, ',', {"\"4\"", "5"}},
        LineCase{"ShortLineLeavesColumnsEmpty", "\"a\"", {true, false, true}, ',', {"a", "", ""}},
        LineCase{"EmptyColumnsBetweenSeparators", "1,,3", {false, false, false}, ',', {"1", "", "3"}},
        LineCase{"ExtraColumnsIgnored", "1,2,3,4", {false, false}, ',', {"1", "2"}},
        LineCase{"EmptyQuotedValue", "\"\",2", {true, false}, ',', {"", "2"}},
        LineCase{"LongValueReadWhole", std::string(5000, 'x') + ",7", {true, false}, ',', {std::string(5000, 'x'), "7"}},
        LineCase{"LongQuotedValueReadWhole", "\"" + std::string(600, 'n') + "\",7", {true, false}, ',',
                 {std::string(600, 'n'), "7"}},
        LineCase{"DoubledQuoteIsOneQuote", "\"Say \"\"hi\"\"\",2", {true, false}, ',', {"Say \"hi\"", "2"}},
        LineCase{"DoubledQuotesAlone", "\"\"\"\"\"\",2", {true, false}, ',', {"\"\"", "2"}},
        LineCase{"DoubledQuoteBeforeSeparator", "\"a\"\",b\",2", {true, false}, ',', {"a\",b", "2"}},
        // A file written before quotes were doubled: its inner quote still ends the value.
        LineCase{"OldUndoubledQuoteEndsTheValue", "\"Say \"hi\"\",2", {true, false}, ',', {"Say ", "2"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(SplitRecordLine, BlankLineIsPassedOver)
{
    std::vector<std::string> values;
    // Blanks alone count as nothing: the answer is Empty, not Filled with empty columns.
    EXPECT_EQ(SplitRecordLine("    ", {true, false}, ',', values).result, record_line::Empty);
    EXPECT_EQ(SplitRecordLine("", {true}, ',', values).result, record_line::Empty);
}

// The lines of a file are split into one vector in turn: each line's values replace the last
// line's whole, a shorter line's missing columns empty, a failed line's open value empty.
TEST(SplitRecordLine, EachLineSplitIntoTheSameValuesReplacesThemWhole)
{
    const std::vector<bool> quotable = {true, false, true};
    std::vector<std::string> values;
    ASSERT_EQ(SplitRecordLine("\"a long first value, quoted\",12345,\"third\"", quotable, ',', values).result,
              record_line::Filled);
    // Only the first column is in this line. The 12345 and the third value of the line before must
    // not show through.
    ASSERT_EQ(SplitRecordLine("\"b\"", quotable, ',', values).result, record_line::Filled);
    EXPECT_EQ(values, (std::vector<std::string>{"b", "", ""}));
    ASSERT_EQ(SplitRecordLine("x, 7,\"\"\"y\"\"\"", quotable, ',', values).result, record_line::Filled);
    EXPECT_EQ(values, (std::vector<std::string>{"x", "7", "\"y\""}));
    // The third value never closes. What was read of it is dropped, so neither "open" nor the "y"
    // of the line before is left in its place.
    ASSERT_EQ(SplitRecordLine("\"c\",7,\"open", quotable, ',', values).result, record_line::Mismatch);
    EXPECT_EQ(values[2], "");
    // A blank line clears the values too, and the vector keeps its three places.
    ASSERT_EQ(SplitRecordLine("   ", quotable, ',', values).result, record_line::Empty);
    EXPECT_EQ(values, (std::vector<std::string>{"", "", ""}));
}

TEST(SplitRecordLine, MissingClosingQuoteIsAMismatchAtItsColumn)
{
    std::vector<std::string> values;
    const RecordLineSplit split = SplitRecordLine("7,\"open text,8", {false, true, false}, ',', values);
    EXPECT_EQ(split.result, record_line::Mismatch);
    // Columns are counted from 0 here. The comma after "text" is inside the open quote and does
    // not start a third column. restAt is 3, the place just after the quote at index 2.
    EXPECT_EQ(split.badColumn, 1u);
    EXPECT_EQ(std::string("7,\"open text,8").substr(split.restAt), "open text,8");
}

TEST(QuotedRecordValue, SplitGivesEveryValueBack)
{
    const std::vector<std::string> values = {"", "\"", "\"\"", "a\"b", "x,\"y\";z", "\"lead", "trail\"", "plain"};
    for (const char separator : {',', ';', '\t'}) {
        std::string line;
        std::vector<bool> quotable;
        for (const std::string& value : values) {
            // The first value is empty but is written as two quotes, so the line is no longer
            // empty when the second value comes and the separator is not left out.
            if (!line.empty())
                line += separator;
            line += QuotedRecordValue(value);
            quotable.push_back(true);
        }
        std::vector<std::string> read;
        ASSERT_EQ(SplitRecordLine(line, quotable, separator, read).result, record_line::Filled) << line;
        EXPECT_EQ(read, values) << line;
    }
}

TEST(SplitRecordLine, ADoubledQuoteAtTheLineEndLeavesTheValueOpen)
{
    std::vector<std::string> values;
    // The two quotes at the end are read as one doubled quote belonging to the value, which leaves
    // nothing to close it.
    EXPECT_EQ(SplitRecordLine("\"abc\"\"", {true}, ',', values).result, record_line::Mismatch);
}

// Values of every length up to well past a few dozen characters, quoted and not, a quote or
// separator at each place of a value in turn, behind a prefix that moves each value's end over
// every position: each comes back as it went in, however the line's length falls.
TEST(SplitRecordLine, ValuesOfEveryLengthAtEveryPlaceComeBackWhole)
{
    for (std::size_t prefix = 0; prefix < 17; ++prefix) {
        for (std::size_t length = 0; length < 40; ++length) {
            // The last round, with mark equal to length, sets no mark, so each length is also
            // tried with a plain value; for length 0 it is the only round.
            for (std::size_t mark = 0; mark <= length; ++mark) {
                std::string text(length, 'v');
                if (mark < length)
                    text[mark] = '"';
                // This column is not quotable and is written bare. It can hold a ";" because the
                // line is split at commas; a comma here would break it in two.
                std::string plain(length, 'n');
                if (mark < length)
                    plain[mark] = ';';
                const std::vector<std::string> values = {std::string(prefix, 'p'), text, plain, text};
                const std::vector<bool> quotable = {false, true, false, true};
                const std::string line =
                    values[0] + "," + QuotedRecordValue(text) + "," + plain + "," + QuotedRecordValue(text);
                std::vector<std::string> read;
                ASSERT_EQ(SplitRecordLine(line, quotable, ',', read).result, record_line::Filled) << line;
                ASSERT_EQ(read, values) << line;
            }
        }
    }
}

TEST(SplitRecordLine, TextPassedOverAfterAClosingQuoteMayBeLong)
{
    std::vector<std::string> values;
    // Runs of 37 and 16 characters stand between a closing quote and the next comma. They belong
    // to no value, and the column after them must still be found.
    const std::string line = "\"a\"" + std::string(37, 'z') + ",\"b\"" + std::string(16, 'y') + ",9";
    ASSERT_EQ(SplitRecordLine(line, {true, true, false}, ',', values).result, record_line::Filled);
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "9"}));
}

TEST(SplitRecordLine, AMissingClosingQuoteFarIntoALongLineIsAMismatch)
{
    std::vector<std::string> values;
    // The doubled quote after 50 characters is a quote in the value, not its end, so the value
    // runs on to the end of the line.
    const std::string line = "1,\"" + std::string(50, 'x') + "\"\"" + std::string(20, 'x');
    const RecordLineSplit split = SplitRecordLine(line, {false, true}, ',', values);
    EXPECT_EQ(split.result, record_line::Mismatch);
    EXPECT_EQ(split.badColumn, 1u);
    EXPECT_EQ(split.restAt, 3u);
    // The first column keeps its value, while the open one is emptied although 71 characters of it
    // had been read.
    EXPECT_EQ(values, (std::vector<std::string>{"1", ""}));
}

}  // namespace
