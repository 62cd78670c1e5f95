#include "database/record_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* name;
    std::string line;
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

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitRecordLineCases,
    ::testing::Values(
        LineCase{"QuotedSeparatorReadWhole", "\"Design, build\",12", {true, false}, ',', {"Design, build", "12"}},
        LineCase{"UnquotedTextEndsAtSeparator", "Design, build,12", {true, false}, ',', {"Design", "build"}},
        LineCase{"TabSeparator", "\"a\"\t 7\t2027-01-04", {true, false, false}, '\t', {"a", "7", "2027-01-04"}},
        LineCase{"NumbersLoseLeadingBlanks", "  5,   6", {false, false}, ',', {"5", "6"}},
        LineCase{"TextAfterClosingQuotePassedOver", "\"a\"xyz;\"b\"", {true, true}, ';', {"a", "b"}},
        LineCase{"QuoteAfterBlanksStaysInValue", "1, \"x\"", {false, true}, ',', {"1", "\"x\""}},
        LineCase{"QuoteInNumberColumnIsText", "\"4\",5", {false, false}, ',', {"\"4\"", "5"}},
        LineCase{"ShortLineLeavesColumnsEmpty", "\"a\"", {true, false, true}, ',', {"a", "", ""}},
        LineCase{"EmptyColumnsBetweenSeparators", "1,,3", {false, false, false}, ',', {"1", "", "3"}},
        LineCase{"ExtraColumnsIgnored", "1,2,3,4", {false, false}, ',', {"1", "2"}},
        LineCase{"EmptyQuotedValue", "\"\",2", {true, false}, ',', {"", "2"}},
        LineCase{"LongValueCutTo255", std::string(300, 'x'), {true}, ',', {std::string(255, 'x')}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(SplitRecordLine, BlankLineIsPassedOver)
{
    std::vector<std::string> values;
    EXPECT_EQ(SplitRecordLine("    ", {true, false}, ',', values).result, record_line::Empty);
    EXPECT_EQ(SplitRecordLine("", {true}, ',', values).result, record_line::Empty);
}

TEST(SplitRecordLine, MissingClosingQuoteIsAMismatchAtItsColumn)
{
    std::vector<std::string> values;
    const RecordLineSplit split = SplitRecordLine("7,\"open text,8", {false, true, false}, ',', values);
    EXPECT_EQ(split.result, record_line::Mismatch);
    EXPECT_EQ(split.badColumn, 1u);
    EXPECT_EQ(std::string("7,\"open text,8").substr(split.restAt), "open text,8");
}

}  // namespace
