// The MPX record reader: fields cut from a line (quotes, separators, line-break marks), the
// value conversions, and the lines of a file on disk (header, record numbers, a last line
// without a line break, over-long lines).
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "database/mpx_records.h"
#include "support/files_world.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the record reader in two ways: some tests hand it one line with SetLine and take fields
// off its front, others write a small file, open it, read the header and then step through the
// records. Each typed read uses up one field, so the expectations of a test stand in the order of
// the fields in its line. State() tells the outcome apart from the returned value, so a read can
// give a text and still leave an error state. The tests outside the fixture call the code page and
// the duration and date parsers directly, without a reader.
class MpxRecordsTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture; the plain TEST cases further down do without it.
    void SetUp() override { testsupport::FilesWorld::Get(); }

    // Every field of a line, as the field reader cuts them.
    static std::vector<std::string> Fields(MpxRecordReader& reader, const std::string& line, bool breaks = false)
    {
        reader.SetLine(line);
        std::vector<std::string> fields;
        // LineEmpty is the only way out, so each NextField has to use up part of the line. An
        // empty field does not stop the loop: "a,b,,c" goes round four times.
        while (!reader.LineEmpty())
            fields.push_back(reader.NextField(breaks));
        return fields;
    }

    // GoogleTest makes a new fixture object for each test, so each test writes its files in a
    // folder object of its own.
    testsupport::TempDir dir_;
};

TEST_F(MpxRecordsTest, FieldsAreCutAtTheSeparatorAndUnquoted)
{
    struct Case {
        const char* line;
        bool breaks;
        std::vector<std::string> fields;
    };
    // A hex escape takes in every hex digit that follows it. \x7F can stand right before "next"
    // because n is not one; before a letter from a to f the literal would have to be split.
    const Case cases[] = {
        {"a,b,,c", false, {"a", "b", "", "c"}},
        {"\"x, y\",z", false, {"x, y", "z"}},
        {"\"say \"\"hi\"\"\",2", false, {"say \"hi\"", "2"}},
        {"\"line\x7Fnext\"", true, {"line\r\nnext"}},
        {"plain\x7Fnext", true, {"plain\nnext"}},
        {"plain\x7Fnext", false, {"plain\x7Fnext"}},
        {"\"unclosed", false, {"unclosed"}},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so that the state checked below can only come from this
        // line.
        MpxRecordReader reader;
        EXPECT_EQ(Fields(reader, c.line, c.breaks), c.fields) << c.line;
        EXPECT_EQ(reader.State(), MpxState::Ok) << c.line;
    }
}

TEST_F(MpxRecordsTest, TextAfterAClosingQuoteIsABadFormat)
{
    MpxRecordReader reader;
    // The first call stops at the closing quote and gives "quoted", though no separator follows.
    // The x is left at the front of the line and is cut as a field of its own, up to the comma.
    reader.SetLine("\"quoted\"x,next");
    EXPECT_EQ(reader.NextField(), "quoted");
    EXPECT_EQ(reader.State(), MpxState::TextAfterQuote);
    // The character stays in the line; the reader still moves on.
    EXPECT_EQ(reader.NextField(), "x");
    EXPECT_EQ(reader.NextField(), "next");
}

TEST_F(MpxRecordsTest, ALineBreakMarkInAFieldIsALineBreakWhereTextMayHoldOne)
{
    // Character 127 stands for a line break in a note: a CR LF in a quoted field, an LF in a
    // bare one; where no line break may stand it is kept as it is.
    const std::string mark(1, char(127));
    // Each line carries both expected texts, one for each value of the breaks argument. A mark in
    // a quoted field grows to two characters, so a, mark, b becomes four characters long.
    const struct {
        std::string line;
        std::string withBreaks;
        std::string withoutBreaks;
    } cases[] = {
        {"\"a" + mark + "b\",next", "a\r\nb", "a" + mark + "b"},
        {"a" + mark + "b,next", "a\nb", "a" + mark + "b"},
        {"\"he said \"\"hi\"\"" + mark + "\",next", "he said \"hi\"\r\n", "he said \"hi\"" + mark},
        {mark + mark + ",next", "\n\n", mark + mark},
        {"\"" + mark + "\",next", "\r\n", mark},
        {"plain words,next", "plain words", "plain words"},
    };
    for (const auto& c : cases) {
        // The second field is read in both modes to show that replacing a mark does not move the
        // place where the line is cut.
        for (const bool breaks : {true, false}) {
            MpxRecordReader reader;
            reader.SetLine(c.line);
            EXPECT_EQ(reader.NextField(breaks), breaks ? c.withBreaks : c.withoutBreaks) << c.line;
            EXPECT_EQ(reader.NextField(), "next") << c.line;
            EXPECT_EQ(reader.State(), MpxState::Ok) << c.line;
        }
    }
    // An unclosed quote takes the rest of the line.
    MpxRecordReader reader;
    // The field began with a quote, so its mark becomes CR LF even though the closing quote is
    // missing.
    reader.SetLine("\"open" + mark + "end");
    EXPECT_EQ(reader.NextField(true), "open\r\nend");
}

TEST_F(MpxRecordsTest, NumbersLoseTheThousandsSeparatorAndCurrencySymbol)
{
    MpxRecordReader reader;
    // The comma is both the field separator and the thousands separator here, so the numbers that
    // hold one have to be quoted. The reads below take the six fields in turn, and the fourth and
    // fifth show the two ways to get the default back.
    reader.SetLine("\"1,234.5\",$12,\"2,500\",abc,,7");
    EXPECT_DOUBLE_EQ(reader.ReadMoney(-1.0), 1234.5);
    EXPECT_DOUBLE_EQ(reader.ReadMoney(-1.0), 12.0);
    EXPECT_EQ(reader.ReadInt(-1), 2500);
    EXPECT_EQ(reader.ReadInt(-1), -1) << "a text that is no integer keeps the default";
    EXPECT_EQ(reader.ReadInt(42), 42) << "an empty field gives the default";
    EXPECT_DOUBLE_EQ(reader.ReadNumber(0.0), 7.0);
}

TEST_F(MpxRecordsTest, LongFieldsAreReadWholeAndAFieldEndsAtANul)
{
    MpxRecordReader reader;
    // Numbers longer than the room a short field is read in; a NUL ends what a field says.
    const std::string digits(70, '1');
    // Built with a count because a literal "\0" added to a string would end at once and add
    // nothing.
    const std::string nul(1, '\0');
    // The NUL ends the value but not the field. "12", NUL, "34" reads as 12, and the next read
    // starts after the comma, so the 34 is dropped and does not turn up as a value.
    reader.SetLine(digits + ",0." + std::string(68, '5') + "1,12" + nul + "34,7" + nul + "5.5,2");
    // Seventy digits fit no integer type, so the expected value is parsed from the same text and
    // rounded to a double the same way.
    EXPECT_DOUBLE_EQ(reader.ReadMoney(-1.0), std::stod(digits));
    EXPECT_DOUBLE_EQ(reader.ReadNumber(-1.0), std::stod("0." + std::string(68, '5') + "1"));
    EXPECT_EQ(reader.ReadLong(-1), 12);
    EXPECT_DOUBLE_EQ(reader.ReadNumber(-1.0), 7.0);
    EXPECT_EQ(reader.ReadInt(-1), 2);
}

TEST_F(MpxRecordsTest, RecordTenChangesTheSymbolsTheReadersRemove)
{
    MpxRecordReader reader;
    reader.SetCurrencySymbol('#');
    // With the point as thousands separator "1.000" means one thousand; were it still read as a
    // decimal point, the result would be 1.
    reader.SetThousandsSeparator('.');
    reader.SetLine("#1.000;$5");
    EXPECT_DOUBLE_EQ(reader.ReadMoney(0.0), 1000.0);
    EXPECT_DOUBLE_EQ(reader.ReadMoney(0.0), 0.0) << "the old symbol is no longer removed";
}

TEST_F(MpxRecordsTest, DurationsAndUnits)
{
    // The duration flag picks ReadDuration or ReadUnits. Both give minutes, whatever unit the text
    // was written in.
    struct Case {
        const char* text;
        bool duration;
        double minutes;
        DurationUnit unit;
    };
    // The factors are working time: 480 minutes a day and 2400 a week, so "2w" is 4800 minutes.
    const Case cases[] = {
        {"5ed", true, 5 * 480.0, kUnitDay},  // elapsed durations read as ordinary ones
        {"3", true, 3 * 480.0, kUnitDay},    // days unless the text names a unit
        {"16h", true, 16 * 60.0, kUnitHour},
        {"2w", true, 2 * 2400.0, kUnitWeek},
        {"\"1,200\"", true, 1200 * 480.0, kUnitDay},
        {"8", false, 8 * 60.0, kUnitHour},  // quantities are hours unless named
        {"$30m", false, 30.0, kUnitMinute},
        {"-4h", false, 0.0, kUnitHour},  // negative quantities are refused
    };
    for (const Case& c : cases) {
        MpxRecordReader reader;
        reader.SetLine(c.text);
        const UnitsValue value = c.duration ? reader.ReadDuration() : reader.ReadUnits();
        EXPECT_DOUBLE_EQ(value.value, c.minutes) << c.text;
        // The unit is checked even where the amount is refused: "-4h" gives 0 minutes but still
        // names hours.
        EXPECT_EQ(value.unit, c.unit) << c.text;
    }
}

TEST_F(MpxRecordsTest, ConstraintAndPriorityWordsIgnoreLetterCase)
{
    struct Case {
        const char* text;
        int32_t constraint;
        int32_t priority;
    };
    const Case cases[] = {
        {"As Late As Possible", 1, 0}, {"must start on", 5, 0}, {"START NO LATER THAN", 7, 0}, {"Lowest", -1, 10},
        {"do not level", -1, 1},       {"very high", -1, 3},    {"Sometime", -1, 0},
    };
    for (const Case& c : cases) {
        MpxRecordReader reader;
        // The same word fills two fields, one for each reader, as a word known to one is unknown
        // to the other. An unknown constraint gives -1 although the default passed is 0, while an
        // unknown priority gives the default: "Lowest" reads as -1 and then 10, "must start on" as
        // 5 and then 0.
        reader.SetLine(std::string(c.text) + "," + c.text);
        EXPECT_EQ(reader.ReadConstraint(0), c.constraint) << c.text;
        EXPECT_EQ(reader.ReadPriority(0), c.priority) << c.text;
    }
    MpxRecordReader reader;
    // An empty constraint is not treated like an unknown word: it gives the default 0 and not -1.
    reader.SetLine(",");
    EXPECT_EQ(reader.ReadConstraint(0), 0) << "an empty type gives the default";
}

TEST_F(MpxRecordsTest, DatesTimesAndTheNotAvailableWord)
{
    MpxRecordReader reader;
    // The default -5 differs from the -1 that stands for "not available", so the two outcomes
    // cannot be mistaken for each other.
    reader.SetLine("03/15/95,na,03/15/95 10:30,13:30,soon,");
    EXPECT_EQ(reader.ReadDate(-5), DateToDayNumber(YearToYearIndex(1995), 3, 15));
    EXPECT_EQ(reader.ReadDateOrNotAvailable(-5), -1);
    // Field() holds the text of the field read last, so it has to be looked at before the next
    // read.
    EXPECT_EQ(reader.Field(), "") << "the not-available word leaves an empty text";
    EXPECT_EQ(reader.ReadDateTime(-5), MakeDateTime(1995, 3, 15, 10, 30));
    // Times are minutes since midnight: 13:30 is 810.
    EXPECT_EQ(reader.ReadTime(0), 13 * 60 + 30);
    EXPECT_EQ(reader.ReadDate(-5), -5) << "a text that is no date keeps the default";
    // The field after the last comma is empty. 1441 is more than the minutes of a day, so it can
    // only be the default handed back.
    EXPECT_EQ(reader.ReadTime(1441), 1441);
}

TEST_F(MpxRecordsTest, RatesAndPercentages)
{
    MpxRecordReader reader;
    reader.SetLine("$25/h,8h/d,50%,\"1,000\",x");
    (void)reader.ReadRate();
    // This read is made only for the text it leaves behind; the rate itself is ignored.
    EXPECT_EQ(reader.Field(), "25/h") << "the text handed on lost its currency symbol";
    const RateValue rate = reader.ReadRate();
    // 8 hours are 480 minutes, and a working day is 480 minutes, so the rate is 480 / 480. The
    // units below still tell how it was written, amount first and then what follows the slash.
    EXPECT_DOUBLE_EQ(rate.value, 1.0) << "8 hours a day is one working minute a minute";
    EXPECT_EQ(rate.unit, kUnitHour);
    EXPECT_EQ(rate.perUnit, kUnitDay);
    // Only a percent sign divides by 100: "50%" is 0.5 but "1,000" stays 1000. A text that is no
    // number gives 0 here and not the default -1.
    EXPECT_DOUBLE_EQ(reader.ReadPercent(-1.0), 0.5);
    EXPECT_DOUBLE_EQ(reader.ReadPercent(-1.0), 1000.0);
    EXPECT_DOUBLE_EQ(reader.ReadPercent(-1.0), 0.0);
}

TEST_F(MpxRecordsTest, TheFileGivesItsRecordsLineByLine)
{
    // The header's fourth character is the separator; a record number that is not an
    // integer reads as -1; the last line, without a line break, is read like the others.
    const std::string path = dir_.Write("a.mpx", "xyz;rest\r\n30;Title\r\n0;comment\nabc;x\r\n70;last");
    MpxRecordReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    // Has to come before the first NextRecord: it takes the header line off the file and sets the
    // separator by which the records are cut.
    ASSERT_TRUE(reader.ReadHeader());
    EXPECT_EQ(reader.Separator(), ';');
    std::vector<int16_t> numbers;
    int16_t number = 0;
    // NextRecord returns false only when no line is left. The line starting with "abc" gives -1
    // and the loop goes on to the line after it.
    while (reader.NextRecord(number))
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<int16_t>{30, 0, -1, 70}));
    EXPECT_EQ(reader.LineNumber(), 5);
    EXPECT_EQ(reader.State(), MpxState::Ok);
}

TEST_F(MpxRecordsTest, LinesEndedByALoneCarriageReturnAcrossAPageOfTheFile)
{
    // The file is read ahead a page (4096 bytes) at a time: the first record's CR is the last
    // byte of the first page, and the byte after it, on the next page, starts the next record.
    const std::string header = "MPX,x\r";
    // The 3 stands for "0," and the CR. The header has 6 bytes, so there are 4087 letters and the
    // record has 4090 bytes, which fills the page exactly.
    const std::string first = "0," + std::string(4096 - header.size() - 3, 'a') + "\r";
    // If the header text is changed and the sum no longer holds, the CR leaves the page's end and
    // the test would prove nothing.
    ASSERT_EQ(header.size() + first.size(), 4096u);
    const std::string path = dir_.Write("cr.mpx", header + first + "70,next\r0,end");
    MpxRecordReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    ASSERT_TRUE(reader.ReadHeader());
    // No record here has the number -2, so a call that left the number unset would show.
    int16_t number = -2;
    ASSERT_TRUE(reader.NextRecord(number));
    EXPECT_EQ(number, 0);
    ASSERT_TRUE(reader.NextRecord(number));
    // After a CR the reader has to look at one more byte to see whether an LF belongs to it. If
    // that byte were lost at the page's edge, "70" would read as 0.
    EXPECT_EQ(number, 70);
    EXPECT_EQ(reader.ReadText(), "next");
    ASSERT_TRUE(reader.NextRecord(number));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(reader.ReadText(), "end");
    // Running out of lines is no error: the call returns false and the state stays Ok.
    EXPECT_FALSE(reader.NextRecord(number));
    EXPECT_EQ(reader.State(), MpxState::Ok);
}

TEST_F(MpxRecordsTest, HeaderLines)
{
    // The return value and the state are separate answers: a header too short to hold a separator
    // is read with true, yet sets EmptyHeader.
    struct Case {
        const char* contents;
        bool read;
        int16_t state;
    };
    const Case cases[] = {
        {"", false, MpxState::Ok},       // an empty file: nothing to read, no message
        {"MPX,1", true, MpxState::Ok},   // one line without a line break is the header
        {"MPX\r\n", true, MpxState::EmptyHeader},
        {"abc|x\r\n", true, MpxState::Ok},  // the first three characters may be anything
    };
    for (const Case& c : cases) {
        // The same file is written anew for each case; the reader of the case before has gone by
        // then, as it lives inside the loop body.
        const std::string path = dir_.Write("h.mpx", c.contents);
        MpxRecordReader reader;
        ASSERT_TRUE(reader.Open(path.c_str()));
        EXPECT_EQ(reader.ReadHeader(), c.read) << c.contents;
        EXPECT_EQ(reader.State(), c.state) << c.contents;
    }
}

TEST_F(MpxRecordsTest, ALongLineIsKeptWhole)
{
    // 70000 is more than a 16-bit length can hold, and the line runs over more than 17 pages of
    // 4096 bytes.
    const std::string longField(70000, 'n');
    const std::string path = dir_.Write("long.mpx", "MPX,x\r\n30," + longField + ",end\r\n0,after\r\n");
    MpxRecordReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    ASSERT_TRUE(reader.ReadHeader());
    int16_t number = 0;
    ASSERT_TRUE(reader.NextRecord(number));
    EXPECT_EQ(number, 30);
    EXPECT_EQ(reader.ReadText(), longField);
    EXPECT_EQ(reader.ReadText(), "end");
    // The record after the long one shows that the reader stopped at the right line end.
    ASSERT_TRUE(reader.NextRecord(number));
    EXPECT_EQ(number, 0);
}

// The header's fourth field names the code page of the texts; they are read as the program's
// own Windows-1252 letters. An unknown code page reads as ANSI.
TEST_F(MpxRecordsTest, TextsAreReadFromTheCodePageTheHeaderNames)
{
    // The literals are split before the letter e because it is a hex digit and would be taken into
    // the escape in front of it.
    const struct {
        const char* header;
        std::string bytes;  // "Caf\xe9 Gr\xf6\xdfe \xc5" as the code page writes it
    } cases[] = {
        {"MPX,Some Planner,4.0,ANSI", "Caf\xe9 Gr\xf6\xdf" "e \xc5"},
        {"MPX,Some Planner,4.0,437", "Caf\x82 Gr\x94\xe1" "e \x8f"},
        {"MPX,Some Planner,4.0,850", "Caf\x82 Gr\x94\xe1" "e \x8f"},
        {"MPX;Some Planner;4.0;865", "Caf\x82 Gr\x94\xe1" "e \x8f"},
        {"MPX,Some Planner,4.0, 437 ", "Caf\x82 Gr\x94\xe1" "e \x8f"},
        {"MPX,Some Planner,4.0,1250x", "Caf\xe9 Gr\xf6\xdf" "e \xc5"},
        {"MPX,x", "Caf\xe9 Gr\xf6\xdf" "e \xc5"},
    };
    for (const auto& c : cases) {
        // The record has to be written with the header's own separator, its fourth character; one
        // case uses a semicolon.
        const char separator = c.header[3];
        const std::string path =
            dir_.Write("cp.mpx", std::string(c.header) + "\r\n70" + separator + "\"" + c.bytes + "\"\r\n");
        MpxRecordReader reader;
        ASSERT_TRUE(reader.Open(path.c_str()));
        ASSERT_TRUE(reader.ReadHeader());
        EXPECT_EQ(reader.State(), MpxState::Ok);
        int16_t number = 0;
        ASSERT_TRUE(reader.NextRecord(number));
        // Each case expects the same text, whichever bytes the file held. The blanks around " 437
        // " do not keep the code page from being found.
        EXPECT_EQ(reader.ReadText(), "Caf\xe9 Gr\xf6\xdf" "e \xc5") << c.header;
    }
}

TEST(MpxCodePage, EveryLetterOfTheDosPagesFindsItsWindowsLetter)
{
    // Box-drawing characters have no Windows-1252 letter; the accented letters have.
    const MpxCodePage page437 = MpxCodePage::Named("437");
    ASSERT_FALSE(page437.IsAnsi());
    // The conversion works in place, one byte for one: seven go in and seven come out. The fifth
    // has no counterpart and becomes a question mark.
    std::string text = "\x80\x81\x9c\xa4\xc4\xe6\xf8";
    page437.ToWindows1252(text);
    EXPECT_EQ(text, "\xc7\xfc\xa3\xf1?\xb5\xb0");
    std::string ansi = "\x80\xe9";
    MpxCodePage::Named("ANSI").ToWindows1252(ansi);
    EXPECT_EQ(ansi, "\x80\xe9");
    // The name is matched without regard to letter case.
    EXPECT_TRUE(MpxCodePage::Named("ansi").IsAnsi());
    for (const char* name : {"850", "852", "860", "863", "865"})
        EXPECT_FALSE(MpxCodePage::Named(name).IsAnsi()) << name;
}

TEST_F(MpxRecordsTest, AFileThatCannotBeOpened)
{
    MpxRecordReader reader;
    // Nothing writes this name, so the folder is there but the file is not.
    EXPECT_FALSE(reader.Open((dir_ / "missing.mpx").c_str()));
    EXPECT_EQ(reader.State(), MpxState::OpenFailed);
}

TEST_F(MpxRecordsTest, MessagesNameTheLine)
{
    EXPECT_EQ(MpxStateMessage(MpxState::UnknownResource, 12), "Invalid Resource ID on Line 12.");
    // The line number is passed in each call, but this message leaves it out, and Ok gives no text
    // at all.
    EXPECT_EQ(MpxStateMessage(MpxState::OpenFailed, 12), "Problems opening file.");
    EXPECT_EQ(MpxStateMessage(MpxState::Ok, 12), "");
}

}  // namespace

namespace {

TEST(MpxValues, DurationsReadTheirUnitWordsWhole)
{
    // Where read is false the amount and unit are only fillers and are never compared.
    const struct {
        const char* text;
        bool percentAllowed;
        bool read;
        double amount;
        DurationUnit unit;
        bool percent;
    } cases[] = {
        {"2mon", false, true, 2, kUnitMonth, false},   {"2emon", false, true, 2, kUnitMonth, false},
        {"2mo", false, true, 2, kUnitMonth, false},    {"2M", false, true, 2, kUnitMonth, false},
        {"1y", false, true, 12, kUnitMonth, false},    {"2ed", false, true, 2, kUnitDay, false},
        {"3w", false, true, 3, kUnitWeek, false},      {"5h", false, true, 5, kUnitHour, false},
        {"30m", false, true, 30, kUnitMinute, false},  {"30em", false, true, 30, kUnitMinute, false},
        {"1.5d", false, true, 1.5, kUnitDay, false},   {"4", false, true, 4, kUnitDay, false},
        {"2 days", false, true, 2, kUnitDay, false},   {"3d?", false, true, 3, kUnitDay, false},
        {"1,000h", false, true, 1000, kUnitHour, false}, {"50%", true, true, 50, kUnitDay, true},
        {"50%", false, false, 0, kUnitDay, false},     {"2dx", false, false, 0, kUnitDay, false},
        {"2q", false, false, 0, kUnitDay, false},      {"2e", false, false, 0, kUnitDay, false},
        {"d", false, false, 0, kUnitDay, false},       {"", false, false, 0, kUnitDay, false},
    };
    for (const auto& c : cases) {
        MpxDuration duration;
        // kUnitDay is the unit for a text that names none, such as "4". Letter case matters for a
        // single m: "30m" is minutes, "2M" months. Years have no unit of their own, so "1y" comes
        // out as 12 months.
        ASSERT_EQ(ParseMpxDuration(c.text, kUnitDay, ',', c.percentAllowed, duration), c.read) << c.text;
        if (!c.read)
            continue;
        EXPECT_DOUBLE_EQ(duration.amount, c.amount) << c.text;
        EXPECT_EQ(duration.percent, c.percent) << c.text;
        // A percentage is compared by amount and flag alone.
        if (!c.percent) {
            EXPECT_EQ(duration.unit, c.unit) << c.text;
        }
    }
    MpxDuration months{2, kUnitMonth, false};
    EXPECT_EQ(ProgramDurationText(months), "2M");
    MpxDuration days{1.5, kUnitDay, false};
    EXPECT_EQ(ProgramDurationText(days), "1.5d");
    // The largest amounts are written whole: every digit before the point, then the unit.
    const auto writtenWhole = [](const std::string& text, std::size_t digits, char unit) {
        const std::size_t point = text.find('.');
        // Without a point the digits are all the characters but the unit at the end.
        const std::size_t before = point == std::string::npos ? text.size() - 1 : point;
        // The last test finds the first character that is neither digit nor point and wants it to
        // be the unit. This rules out an exponent: in "1e+300d" the search would stop at the e.
        return before == digits && text.back() == unit && text.find_first_not_of("0123456789.") == text.size() - 1;
    };
    // 1e300 is a 1 with 300 zeros, so 301 digits. The amount below is the largest double, with 309
    // digits, and its percent flag puts a % in place of the hour's letter.
    EXPECT_TRUE(writtenWhole(ProgramDurationText(MpxDuration{1e300, kUnitDay, false}), 301, 'd'));
    EXPECT_TRUE(writtenWhole(ProgramDurationText(MpxDuration{1.7976931348623157e308, kUnitHour, true}), 309, '%'));
    // A number longer than the room a duration's number is read in.
    MpxDuration longNumber;
    ASSERT_TRUE(ParseMpxDuration(std::string(40, '2') + "h", kUnitDay, ',', false, longNumber));
    EXPECT_DOUBLE_EQ(longNumber.amount, std::stod(std::string(40, '2')));
}

TEST(MpxValues, DatesFollowTheOrderOfTheDateSettings)
{
    namespace order = mpx_date_order;
    // The same text can be read under several orders: "07/02/2006" is 2 July or 7 February, and
    // "29/04/15" is refused when the month comes first, as there is no month 29.
    const struct {
        const char* text;
        int16_t order;
        bool read;
        DateTime when;  // -1: the date alone
    } cases[] = {
        {"07/02/2006", order::MonthDayYear, true, MakeDateTime(2006, 7, 2)},
        {"07/02/2006", order::DayMonthYear, true, MakeDateTime(2006, 2, 7)},
        {"2006-02-07", order::YearMonthDay, true, MakeDateTime(2006, 2, 7)},
        {"Wed 29/04/15", order::DayMonthYear, true, MakeDateTime(2015, 4, 29)},
        {"Wednesday, 29/04/15 08:30", order::DayMonthYear, true, MakeDateTime(2015, 4, 29, 8, 30)},
        {"1/2/95 5:00pm", order::MonthDayYear, true, MakeDateTime(1995, 1, 2, 17, 0)},
        {"29.04.2015", order::DayMonthYear, true, MakeDateTime(2015, 4, 29)},
        {"29/04/15", order::MonthDayYear, false, 0},
        {"31/04/15", order::DayMonthYear, false, 0},
        {"01/02/79", order::MonthDayYear, true, MakeDateTime(2079, 1, 2)},
        {"01/02/1979", order::MonthDayYear, false, 0},
        {"Wed", order::DayMonthYear, false, 0},
        {"29/04/15 later", order::DayMonthYear, false, 0},
        {"29/04", order::DayMonthYear, false, 0},
    };
    for (const auto& c : cases) {
        MpxDate date;
        ASSERT_EQ(ParseMpxDate(c.text, c.order, date), c.read) << c.text;
        if (!c.read)
            continue;
        // A DateTime counts minutes, so dividing by 1440 gives the day and the remainder the
        // minute of the day.
        EXPECT_EQ(date.day, c.when / 1440) << c.text;
        // Midnight and no time at all look the same in the expected value, so a case with 00:00
        // could not be written in this table.
        const bool timed = c.when % 1440 != 0;
        // A date without a time has the minute -1; 08:30 gives 510.
        EXPECT_EQ(date.minute, timed ? int16_t(c.when % 1440) : int16_t(-1)) << c.text;
    }
}

}  // namespace
