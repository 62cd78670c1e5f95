/*
 * Checks that durations, PERT triples, rates, quantities and percents are written as text and read
 * back with the same meaning. Tests mostly walk tables of cases through free functions that take
 * the working lengths and the default time scale from the preferences the fixture registers.
 * Readers return how far they got in the text, or -1 with their outputs untouched; several outputs
 * are also inputs that carry a preset or a strictness marker. Read-back loops then join writer and
 * reader. A second fixture repeats the main paths with a decimal comma, which is state outside the
 * preferences and has to be put back afterwards.
 */
#include "calendar/duration_text.h"
#include "core/international_settings.h"
#include "core/string.h"
#include "platform/kernel/module_path.h"
#include "support/temp_dir.h"
#include "text_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using DurationTextTest = TextPreferencesTest;

TEST_F(DurationTextTest, MinutesPerUnitFollowTheWorkingLengths)
{
    // Changes made here end with the test, since each test gets a new fixture object. These
    // lengths differ from the fallbacks 480, 2400 and 10080, so a function that ignored the
    // preferences would show up.
    preferences.workPerDay = 420;
    preferences.workPerWeek = 2100;
    preferences.workPerMonth = 8400;
    preferences.defaultTimeScale = kUnitWeek;
    // The last three rows are not real units: each takes the length of the default time scale,
    // here a week of 2100 minutes.
    const std::vector<std::pair<DurationUnit, int32_t>> cases = {
        {kUnitMinute, 1},   {kUnitHour, 60}, {kUnitDay, 420}, {kUnitWeek, 2100},
        {kUnitMonth, 8400}, {kNoUnit, 2100}, {-1, 2100},      {40, 2100},
    };
    for (const auto& [unit, minutes] : cases)
        EXPECT_EQ(MinutesPerDurationUnit(unit), minutes) << unit;
    // In a rate a missing unit counts as one minute and so leaves the value unscaled; it does not
    // take the default time scale as a duration does.
    EXPECT_EQ(MinutesPerRateUnit(kNoUnit), 1);
    EXPECT_EQ(MinutesPerRateUnit(kUnitDay), 420);

    // A default time scale that is no unit counts as one working day.
    preferences.defaultTimeScale = kNoUnit;
    EXPECT_EQ(MinutesPerDurationUnit(kNoUnit), 420);
    // Lengths that cannot be divided by fall back to their defaults.
    preferences.workPerDay = 0;
    // A negative length falls back just as a zero one does.
    preferences.workPerWeek = -5;
    preferences.workPerMonth = 0;
    EXPECT_EQ(MinutesPerDurationUnit(kUnitDay), 480);
    EXPECT_EQ(MinutesPerDurationUnit(kUnitWeek), 2400);
    EXPECT_EQ(MinutesPerDurationUnit(kUnitMonth), 10080);
}

TEST_F(DurationTextTest, UnitLetters)
{
    // Case matters only between m and M. The last two letters are negative where char is signed,
    // so a lookup must cope with values outside ASCII.
    const std::vector<std::pair<char, DurationUnit>> cases = {
        {'m', kUnitMinute}, {'M', kUnitMonth}, {'h', kUnitHour},  {'H', kUnitHour},  {'d', kUnitDay},
        {'D', kUnitDay},    {'w', kUnitWeek},  {'W', kUnitWeek},  {'x', kNoUnit},    {'5', kNoUnit},
        {'/', kNoUnit},     {'\0', kNoUnit},   {'\xe9', kNoUnit}, {'\xff', kNoUnit},
    };
    for (const auto& [letter, unit] : cases)
        EXPECT_EQ(UnitFromLetter(letter), unit) << letter;
    // The numbers 0 to 4 run from minute up to month; the loops that step from kUnitMinute to
    // kUnitMonth rely on that order.
    EXPECT_EQ(std::string({UnitLetter(0), UnitLetter(1), UnitLetter(2), UnitLetter(3), UnitLetter(4)}), "mhdwM");
    // This blank is what ends a duration written without a unit, as in "5 ".
    EXPECT_EQ(UnitLetter(kNoUnit), ' ');
    EXPECT_EQ(UnitLetter(-1), ' ');
}

struct FormatCase {
    int32_t minutes;
    DurationUnit unit;
    // The most decimals shown, with trailing zeros trimmed: 1000 minutes are 2.0833 days, so 0
    // gives "2d" and 3 gives "2.083d", while 720 minutes with 2 give "1.5d" and not "1.50d".
    int16_t decimals;
    const char* shown;
};

TEST_F(DurationTextTest, DurationsShowInTheirUnit)
{
    // An amount that rounds to zero loses its sign too: -1 minute is -0.002 days and shows as
    // "0d", not "-0d".
    const std::vector<FormatCase> cases = {
        {2400, kUnitDay, 2, "5d"},
        {480, kUnitDay, 2, "1d"},
        {720, kUnitDay, 2, "1.5d"},
        {90, kUnitHour, 2, "1.5h"},
        {100, kUnitHour, 2, "1.67h"},
        {13, kUnitHour, 2, "0.22h"},
        {0, kUnitDay, 2, "0d"},
        {-960, kUnitDay, 2, "-2d"},
        {1, kUnitDay, 2, "0d"},
        {-1, kUnitDay, 2, "0d"},
        {50400, kUnitMonth, 2, "5M"},
        {7, kUnitMinute, 2, "7m"},
        {2400, kUnitWeek, 2, "1w"},
        {1000, kUnitDay, 0, "2d"},
        {1000, kUnitDay, 3, "2.083d"},
        {4800, kUnitDay, 2, "10d"},
        {52176960, kUnitMinute, 2, "52176960m"},
        {2400, kNoUnit, 2, "5 "},  // no unit: the default time scale, shown with a blank
    };
    for (const FormatCase& c : cases) {
        String out;
        EXPECT_TRUE(FormatDuration(c.minutes, out, c.unit, c.decimals));
        EXPECT_STREQ(out.Text(), c.shown) << c.minutes << " in unit " << c.unit;
    }
}

TEST_F(DurationTextTest, ADurationThatDoesNotFitIsRefusedWhole)
{
    char buffer[4];
    // Works in the caller's buffer, with room for three characters and the terminator; the four of
    // "120h" are one too many.
    String out(3, buffer);
    out = "old";
    EXPECT_FALSE(FormatDuration(7200, out, kUnitHour, 2));  // "120h"
    EXPECT_STREQ(out.Text(), "old");
    // A refusal leaves the string usable: the next text that fits replaces the old one.
    EXPECT_TRUE(FormatDuration(480, out, kUnitHour, 2));
    EXPECT_STREQ(out.Text(), "8h");
}

struct ParseCase {
    const char* text;
    // Counts the characters ahead of the unit letter, not the letter itself: "1.5h" gives 3 and "5
    // days" gives 2. Without a letter it is the whole length. The readers of triples, rates and
    // quantities count the letter as well.
    int16_t result;  // -1 refused
    int32_t minutes;
    DurationUnit unit;
};

TEST_F(DurationTextTest, TypedDurations)
{
    // Results are rounded to whole minutes: 0.5 becomes 1, and 0.004h, which is 0.24 minutes,
    // becomes 0. The largest amount in either direction is 52176960 minutes, exactly 108702 days
    // of 480; one more day or one more minute is refused rather than clamped.
    const std::vector<ParseCase> cases = {
        {"5d", 1, 2400, kUnitDay},
        {"5D", 1, 2400, kUnitDay},
        {"5M", 1, 50400, kUnitMonth},
        {"5m", 1, 5, kUnitMinute},
        {"5w", 1, 12000, kUnitWeek},
        {"1.5h", 3, 90, kUnitHour},
        {"0.004h", 5, 0, kUnitHour},
        {"0.5m", 3, 1, kUnitMinute},
        {"-2d", 2, -960, kUnitDay},
        {" 3 d", 3, 1440, kUnitDay},
        {"5 days", 2, 2400, kUnitDay},
        {"5", 1, 2400, kUnitDay},  // no letter: the default time scale
        {"2.5", 3, 1200, kUnitDay},
        {"108702d", 6, 52176960, kUnitDay},
        {"52176960m", 8, 52176960, kUnitMinute},
        {"-52176960m", 9, -52176960, kUnitMinute},
        {"108703d", -1, 0, 0},
        {"52176961m", -1, 0, 0},
        {"-108703d", -1, 0, 0},
        {"99999999999999999999999999M", -1, 0, 0},
        {"d", -1, 0, 0},
        {"", -1, 0, 0},
        {"abc", -1, 0, 0},
        {".d", -1, 0, 0},
    };
    for (const ParseCase& c : cases) {
        // Neither 31 nor 9 is an expected result, so a refused text that still wrote to an output
        // is noticed.
        int32_t minutes = 31;
        DurationUnit unit = 9;
        EXPECT_EQ(ParseDuration(String(c.text), minutes, unit), c.result) << c.text;
        if (c.result >= 0) {
            EXPECT_EQ(minutes, c.minutes) << c.text;
            EXPECT_EQ(unit, c.unit) << c.text;
        } else {
            EXPECT_EQ(minutes, 31) << c.text;
            EXPECT_EQ(unit, 9) << c.text;
        }
    }
}

TEST_F(DurationTextTest, WorkingLengthsAndTheDefaultTimeScaleShapeTypedDurations)
{
    // With this day length "2d" is 2 x 420 = 840 minutes, where the default day would give 960.
    preferences.workPerDay = 420;
    preferences.defaultTimeScale = kUnitHour;
    int32_t minutes = 0;
    DurationUnit unit = 0;
    EXPECT_EQ(ParseDuration(String("2d"), minutes, unit), 1);
    EXPECT_EQ(minutes, 840);
    // A bare number takes the default time scale, 5 x 60 = 300, and the unit used is reported
    // back.
    EXPECT_EQ(ParseDuration(String("5"), minutes, unit), 1);
    EXPECT_EQ(minutes, 300);
    EXPECT_EQ(unit, kUnitHour);
}

TEST_F(DurationTextTest, StrictParsingNeedsAUnitLetter)
{
    // The incoming value of minutes selects the mode: this marker makes a text without a unit
    // letter fail instead of taking the default time scale.
    int32_t minutes = kStrictDurationMinutes;
    DurationUnit unit = 0;
    EXPECT_EQ(ParseDuration(String("5"), minutes, unit), -1);
    // Still strict, because the refusal above left the marker in minutes.
    EXPECT_EQ(ParseDuration(String("5h"), minutes, unit), 1);
    EXPECT_EQ(minutes, 300);

    // The same switch for the reader that returns the bare number, passed in its double. The
    // number is not turned into minutes: "2.5w" gives 2.5, not 6000.
    double number = kStrictDurationParse;
    EXPECT_EQ(ParseDurationNumber(String("2.5"), number, unit), -1);
    EXPECT_EQ(ParseDurationNumber(String("2.5w"), number, unit), 3);
    EXPECT_DOUBLE_EQ(number, 2.5);
    EXPECT_EQ(unit, kUnitWeek);
}

TEST_F(DurationTextTest, ShownDurationsReadBack)
{
    for (DurationUnit unit = kUnitMinute; unit <= kUnitMonth; ++unit) {
        // A quarter of a unit needs at most two decimals, so the text loses nothing: 37 quarters
        // of a day are 4440 minutes, shown as "9.25d".
        for (int32_t quarters : {0, 1, 3, 4, 10, 37, 400, -6}) {
            // Multiplying first keeps the quarters exact for hours and longer units. For minutes
            // the division truncates towards zero, so 37 gives 9 and -6 gives -1, still whole
            // minutes.
            const int32_t minutes = quarters * MinutesPerDurationUnit(unit) / 4;
            String shown;
            ASSERT_TRUE(FormatDuration(minutes, shown, unit, 2));
            int32_t back = 0;
            DurationUnit backUnit = 9;
            EXPECT_GE(ParseDuration(shown, back, backUnit), 0) << shown.Text();
            EXPECT_EQ(back, minutes) << shown.Text();
            EXPECT_EQ(backUnit, unit) << shown.Text();
        }
    }
}

TEST_F(DurationTextTest, PertTriples)
{
    String out;
    // The three amounts share one unit letter, written after the last.
    EXPECT_TRUE(FormatPertTriple(960, 1440, 2400, out, kUnitDay, 2));
    EXPECT_STREQ(out.Text(), "2/3/5d");
    EXPECT_TRUE(FormatPertTriple(90, 120, 150, out, kUnitHour, 2));
    EXPECT_STREQ(out.Text(), "1.5/2/2.5h");

    struct Case {
        const char* text;
        int16_t result;
        int32_t a, m, b;
        DurationUnit unit;
    };
    // A dash between two numbers separates them, but one at the start or straight after a slash
    // makes the whole text refused, so no negative amount gets through. The range limit of single
    // durations holds here too: 108703 days is over it.
    const std::vector<Case> cases = {
        {"2/3/5d", 6, 960, 1440, 2400, kUnitDay},
        {"2 3 5 d", 7, 960, 1440, 2400, kUnitDay},
        {"2-3-5d", 6, 960, 1440, 2400, kUnitDay},
        {"2d/3d/5d", 8, 960, 1440, 2400, kUnitDay},
        {"2h/3h/5d", 8, 960, 1440, 2400, kUnitDay},  // the last unit letter holds for all
        {"2/3/5", 5, 960, 1440, 2400, kUnitDay},     // the default time scale
        {"1.5/2/2.5h", 10, 90, 120, 150, kUnitHour},
        {"0/0/0w", 6, 0, 0, 0, kUnitWeek},
        {"2/-3/5d", -1, 0, 0, 0, 0},
        {"-2/3/5d", -1, 0, 0, 0, 0},
        {"2/3d", -1, 0, 0, 0, 0},
        {"2/3/5/7d", -1, 0, 0, 0, 0},
        {"2/./5d", -1, 0, 0, 0, 0},
        {"108703/1/1d", -1, 0, 0, 0, 0},
        {"", -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Four different values show both a swap and a partial write: "2/3d" holds two good
        // numbers before it fails, and neither may be stored.
        int32_t a = 11, m = 12, b = 13;
        DurationUnit unit = 9;
        EXPECT_EQ(ParsePertTriple(String(c.text), a, m, b, unit), c.result) << c.text;
        if (c.result >= 0) {
            EXPECT_EQ(a, c.a) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(b, c.b) << c.text;
            EXPECT_EQ(unit, c.unit) << c.text;
        } else {
            EXPECT_EQ(a, 11) << c.text;
            EXPECT_EQ(m, 12) << c.text;
            EXPECT_EQ(b, 13) << c.text;
            EXPECT_EQ(unit, 9) << c.text;
        }
    }
}

TEST_F(DurationTextTest, ShownPertTriplesReadBack)
{
    for (DurationUnit unit = kUnitMinute; unit <= kUnitMonth; ++unit) {
        const int32_t per = MinutesPerDurationUnit(unit);
        String shown;
        // One, two and a half and seven units. For minutes per / 2 is 0, so the middle amount is
        // 2.
        ASSERT_TRUE(FormatPertTriple(per, 2 * per + per / 2, 7 * per, shown, unit, 2));
        int32_t a = 0, m = 0, b = 0;
        DurationUnit back = 9;
        // The triple reader counts the unit letter, so a full read equals the length of the text.
        EXPECT_EQ(ParsePertTriple(shown, a, m, b, back), shown.Length()) << shown.Text();
        EXPECT_EQ(a, per);
        EXPECT_EQ(m, 2 * per + per / 2);
        EXPECT_EQ(b, 7 * per);
        EXPECT_EQ(back, unit);
    }
}

TEST_F(DurationTextTest, RatesShowWithTheirUnits)
{
    struct Case {
        // Minutes of the unit per minute of the per-unit. The amount shown is value x per-unit
        // minutes / unit minutes: 1.0 for hours per day is 1.0 x 480 / 60 = 8.
        double value;
        DurationUnit unit, perUnit;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {1.0, kUnitHour, kUnitDay, "8h/d"},        {2.0, kUnitDay, kUnitWeek, "10d/w"},
        {8.0 / 480, kNoUnit, kUnitDay, "8/d"},     {480.0, kUnitHour, kNoUnit, "8h/*"},
        {1.0 / 3, kUnitHour, kUnitDay, "2.67h/d"}, {0.0, kUnitHour, kUnitDay, "0h/d"},
    };
    for (const Case& c : cases) {
        String out;
        EXPECT_TRUE(FormatRate(c.value, c.unit, c.perUnit, out, 2));
        EXPECT_STREQ(out.Text(), c.shown);
    }
}

// Whole amounts below a billion are written by their digits; larger and fractional ones by
// the two-decimal form trimmed: either way the text is whole, however long.
TEST_F(DurationTextTest, AmountsOfEverySizeShowWhole)
{
    struct Case {
        double amount;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {999999999.0, "999999999"},
        {1e9, "1000000000"},
        {1e15, "1000000000000000"},
        {-5.0, "-5"},
        {-0.0, "0"},
        {2.5, "2.5"},
    };
    for (const Case& c : cases) {
        String out;
        // Sixty minutes to the hour cancel the factor, so the text shows the amount itself; the
        // rate below has no units and scales by one.
        EXPECT_TRUE(FormatUnitsValue(c.amount * 60.0, kUnitHour, out, 2));
        EXPECT_EQ(std::string(out.Text()), std::string(c.shown) + "h") << c.amount;
        EXPECT_TRUE(FormatRate(c.amount, kNoUnit, kNoUnit, out, 2));
        EXPECT_EQ(std::string(out.Text()), std::string(c.shown) + "/*") << c.amount;
    }
}

TEST_F(DurationTextTest, TypedRates)
{
    struct Case {
        const char* text;
        // When set, a text without a slash is refused: "8h" and "8" fail. When clear, even "8hd"
        // is read.
        bool slashRequired;
        int16_t result;
        double value;
        DurationUnit unit, perUnit;
    };
    // Every case starts from a record preset to hours per day.
    const std::vector<Case> cases = {
        {"8h/d", false, 4, 1.0, kUnitHour, kUnitDay},
        {"8H\\D", false, 4, 1.0, kUnitHour, kUnitDay},
        {"8 h / d", false, 7, 1.0, kUnitHour, kUnitDay},
        {"8hd", false, 3, 1.0, kUnitHour, kUnitDay},
        {"10d/w", false, 5, 2.0, kUnitDay, kUnitWeek},
        {"8/d", false, 3, 8.0 / 480, kNoUnit, kUnitDay},
        {"8h*", false, 3, 480.0, kUnitHour, kNoUnit},
        {"8h/*", true, 4, 480.0, kUnitHour, kNoUnit},
        {"8h", false, 2, 8.0, kUnitHour, kUnitHour},  // one letter is the per-unit
        {"8", false, 1, 1.0, kUnitHour, kUnitDay},    // the presets
        {"1.5h/d", true, 6, 1.5 * 60 / 480, kUnitHour, kUnitDay},
        {"8h//d", false, -1, 0, 0, 0},
        {"8h/\\d", false, -1, 0, 0, 0},
        {"-8h/d", false, -1, 0, 0, 0},
        {"h/d", false, -1, 0, 0, 0},
        {"", false, -1, 0, 0, 0},
        {"8h", true, -1, 0, 0, 0},
        {"8", true, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The preset units are input as well: "8" reads as 8 hours per day, 8 x 60 / 480 = 1, and
        // "8h" takes the hour preset as its unit, 8 x 60 / 60 = 8. The value 0.25 only shows that
        // a refusal stores nothing.
        RateValue rate{0.25, kUnitHour, kUnitDay};
        EXPECT_EQ(ParseRate(String(c.text), rate, c.slashRequired), c.result) << c.text;
        if (c.result >= 0) {
            EXPECT_DOUBLE_EQ(rate.value, c.value) << c.text;
            EXPECT_EQ(rate.unit, c.unit) << c.text;
            EXPECT_EQ(rate.perUnit, c.perUnit) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(rate.value, 0.25) << c.text;
            EXPECT_EQ(rate.unit, kUnitHour) << c.text;
            EXPECT_EQ(rate.perUnit, kUnitDay) << c.text;
        }
    }
}

TEST_F(DurationTextTest, ShownRatesReadBack)
{
    // kNoUnit sorts after the real units, so both loops take in the missing unit and the missing
    // per-unit.
    for (DurationUnit unit = kUnitMinute; unit <= kNoUnit; ++unit) {
        for (DurationUnit perUnit = kUnitMinute; perUnit <= kNoUnit; ++perUnit) {
            // Makes the amount shown exactly 3 for every pair of units, so rounding to two
            // decimals loses nothing: days per week give 3 x 480 / 2400 = 0.6, shown as "3d/w".
            const double value = 3.0 * MinutesPerRateUnit(unit) / MinutesPerRateUnit(perUnit);
            String shown;
            ASSERT_TRUE(FormatRate(value, unit, perUnit, shown, 2));
            RateValue back{0.0, kUnitMonth, kUnitMonth};
            EXPECT_EQ(ParseRate(shown, back, true), shown.Length()) << shown.Text();
            EXPECT_NEAR(back.value, value, 1e-9 * value) << shown.Text();
            EXPECT_EQ(back.unit, unit) << shown.Text();
            EXPECT_EQ(back.perUnit, perUnit) << shown.Text();
        }
    }
}

TEST_F(DurationTextTest, Quantities)
{
    struct Case {
        const char* text;
        int16_t result;
        double value;
        DurationUnit unit;
    };
    // A bare number takes the unit already in the record, so "5" is 300 minutes, while a star says
    // outright that there is no unit and leaves 5.0 as it is.
    const std::vector<Case> cases = {
        {"16h", 3, 960.0, kUnitHour},
        {"2d", 2, 960.0, kUnitDay},
        {"2.5w", 4, 6000.0, kUnitWeek},
        {"5", 1, 300.0, kUnitHour},
        {"5*", 2, 5.0, kNoUnit},
        {"3 d", 3, 1440.0, kUnitDay},
        {"-5h", -1, 0, 0},
        {"h", -1, 0, 0},
        {"", -1, 0, 0},
    };
    for (const Case& c : cases) {
        UnitsValue units{7.0, kUnitHour};
        EXPECT_EQ(ParseUnitsValue(String(c.text), units), c.result) << c.text;
        EXPECT_DOUBLE_EQ(units.value, c.result >= 0 ? c.value : 7.0) << c.text;
        EXPECT_EQ(units.unit, c.result >= 0 ? c.unit : kUnitHour) << c.text;
    }

    String out;
    EXPECT_TRUE(FormatUnitsValue(960.0, kUnitHour, out, 2));
    EXPECT_STREQ(out.Text(), "16h");
    // Unlike a duration, a quantity without a unit ends in no blank and no star, so reading this
    // text again would take the unit of the record it is read into.
    EXPECT_TRUE(FormatUnitsValue(5.0, kNoUnit, out, 2));
    EXPECT_STREQ(out.Text(), "5");
    EXPECT_TRUE(FormatUnitsValue(6000.0, kUnitWeek, out, 2));
    EXPECT_STREQ(out.Text(), "2.5w");
    EXPECT_TRUE(FormatUnitsValue(100.0, kUnitHour, out, 2));
    EXPECT_STREQ(out.Text(), "1.67h");
}

// The readers take their letters out of a copy of the text: a text longer than the room they
// work in is read whole, never cut to it.
TEST_F(DurationTextTest, TextsLongerThanTheReadersRoomAreReadWhole)
{
    // Leading zeros lengthen the text without changing its value, so a cut would lose the digits
    // and letters that matter.
    const std::string zeros(300, '0');
    const String duration((zeros + "5d").c_str());
    int32_t minutes = 0;
    DurationUnit unit = kUnitHour;
    // 300 zeros and the 5; the letter is not counted.
    EXPECT_EQ(ParseDuration(duration, minutes, unit), 301);
    EXPECT_EQ(minutes, 2400);
    EXPECT_EQ(unit, kUnitDay);

    const String rate((zeros + "8h/d").c_str());
    RateValue read;
    EXPECT_EQ(ParseRate(rate, read, true), int16_t(rate.Length()));
    EXPECT_DOUBLE_EQ(read.value, 1.0);
    EXPECT_EQ(read.unit, kUnitHour);
    EXPECT_EQ(read.perUnit, kUnitDay);

    const String quantity((zeros + "16h").c_str());
    UnitsValue units;
    // Differs from the unit in the text, so kUnitHour below can only have been read.
    units.unit = kUnitDay;
    EXPECT_EQ(ParseUnitsValue(quantity, units), int16_t(quantity.Length()));
    EXPECT_DOUBLE_EQ(units.value, 960.0);
    EXPECT_EQ(units.unit, kUnitHour);
}

TEST_F(DurationTextTest, Percents)
{
    struct Case {
        const char* text;
        int16_t result;
        double fraction;
    };
    // The sign decides the scale: "50%" is 0.5, but "50" stays 50.0. Reading stops after the sign,
    // so the x in "5%x" is ignored, and negative percents are accepted, unlike negative rates.
    const std::vector<Case> cases = {
        {"50%", 3, 0.5}, {"50", 2, 50.0},  {"50 %", 4, 0.5}, {"12.5%", 5, 0.125}, {"-10%", 4, -0.1},
        {"0%", 2, 0.0},  {"5%x", 2, 0.05}, {"abc", -1, 0},   {"", -1, 0},         {"%", -1, 0},
    };
    for (const Case& c : cases) {
        double fraction = 9.0;
        EXPECT_EQ(ParsePercent(String(c.text), fraction), c.result) << c.text;
        EXPECT_DOUBLE_EQ(fraction, c.result >= 0 ? c.fraction : 9.0) << c.text;
    }

    // Percents keep both decimals, zeros included, where durations trim them.
    const std::vector<std::pair<double, const char*>> shown = {
        {0.5, "50.00%"}, {0.0, "0.00%"}, {1.234, "123.40%"}, {-0.05, "-5.00%"}, {0.12345, "12.35%"},
    };
    for (const auto& [fraction, text] : shown) {
        String out;
        FormatPercent(fraction, out);
        EXPECT_STREQ(out.Text(), text);
        double back = 0.0;
        // Only the count is compared, since two decimals can lose part of the value: 0.12345 shows
        // as "12.35%", which reads as 0.1235.
        EXPECT_EQ(ParsePercent(out, back), out.Length());
    }
}

}  // namespace

namespace {

// Numbers are written and read with the decimal separator of [intl], here a comma.
class CommaSeparatorTest : public TextPreferencesTest {
protected:
    void SetUp() override
    {
        TextPreferencesTest::SetUp();
        ::setenv("KW6_HOME", home_.Path().c_str(), 1);
        win::ResetProgramDirectory();
        // Has to be in place before ReadDecimalSeparator below, which sets the separator the tests
        // see.
        home_.Write("win.ini", "[intl]\r\nsDecimal=,\r\n");
        ForgetInternationalSettings();
        ReadDecimalSeparator();
    }
    // The separator outlives the fixture, so without the second read the comma would stay for
    // later tests. KW6_HOME goes first: home_ is destroyed only after this method, so win.ini may
    // still be there to be found.
    void TearDown() override
    {
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
        ReadDecimalSeparator();
        TextPreferencesTest::TearDown();
    }

    testsupport::TempDir home_;
};

TEST_F(CommaSeparatorTest, DurationsRatesAndPercentsUseTheSeparator)
{
    // Stops the test here if the setting did not arrive, as the texts below depend on it.
    ASSERT_EQ(DecimalSeparator(), ',');
    String out;
    ASSERT_TRUE(FormatDuration(720, out, kUnitDay, 2));
    EXPECT_STREQ(out.Text(), "1,5d");
    int32_t minutes = 0;
    DurationUnit unit = 0;
    EXPECT_EQ(ParseDuration(String("1,5d"), minutes, unit), 3);
    EXPECT_EQ(minutes, 720);

    int32_t a = 0, m = 0, b = 0;
    // The comma belongs to the number and does not separate the three amounts: 1,5 hours are 90
    // minutes.
    EXPECT_EQ(ParsePertTriple(String("1,5/2/2,5h"), a, m, b, unit), 10);
    EXPECT_EQ(a, 90);
    EXPECT_EQ(b, 150);

    RateValue rate;
    // Hours over hours cancel, so the value equals the number typed.
    EXPECT_EQ(ParseRate(String("1,5h/h"), rate, true), 6);
    EXPECT_DOUBLE_EQ(rate.value, 1.5);
    ASSERT_TRUE(FormatRate(rate.value, rate.unit, rate.perUnit, out, 2));
    EXPECT_STREQ(out.Text(), "1,5h/h");

    double fraction = 0.0;
    EXPECT_EQ(ParsePercent(String("12,5%"), fraction), 5);
    EXPECT_DOUBLE_EQ(fraction, 0.125);
    FormatPercent(0.125, out);
    EXPECT_STREQ(out.Text(), "12,50%");
}

}  // namespace
