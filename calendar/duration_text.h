// The texts of durations, PERT triples, rates, quantities and percentages.
//
// Durations are working minutes shown in a unit: minutes, hours, and the working day, week
// and month of the global preferences (Work Per Day, Work Per Week, Work Per Month), so that
// "5d" is five of the planner's working days. Rates are ratios of working minutes (8 hours
// per day is 8 x 60 / 480 = 1.0), quantities are amounts of a unit in minutes, percentages
// are fractions (0.5 is 50%). Numbers are written and read with the decimal separator of the
// international settings.
#pragma once

#include <cstddef>
#include <cstdint>

class String;

// Duration units; 5 stands for "no unit".
using DurationUnit = int16_t;
inline constexpr DurationUnit kUnitMinute = 0;
inline constexpr DurationUnit kUnitHour = 1;
inline constexpr DurationUnit kUnitDay = 2;
inline constexpr DurationUnit kUnitWeek = 3;
inline constexpr DurationUnit kUnitMonth = 4;
inline constexpr DurationUnit kNoUnit = 5;

// The largest magnitude of a duration read from a text, in minutes.
inline constexpr int32_t kLargestTypedDuration = 52176960;

// The in-value of the number of ParseDurationNumber, and of the minutes of ParseDuration,
// that makes a unit letter compulsory.
inline constexpr double kStrictDurationParse = -99999.0;
inline constexpr int32_t kStrictDurationMinutes = -99999;

// A rate: amount of work of `unit` per `perUnit`, stored as a ratio of minutes.
struct RateValue {
    double value = 0.0;
    DurationUnit unit = kUnitHour;
    DurationUnit perUnit = kUnitDay;
};

// A quantity of a unit, stored as minutes of that unit.
struct UnitsValue {
    double value = 0.0;
    DurationUnit unit = kUnitHour;
};

// The record values of Rate and Units fields hold the amount and then the 16-bit unit codes,
// so their first 12 and 10 bytes are these records' fields in this order.
static_assert(offsetof(RateValue, unit) == 8 && offsetof(RateValue, perUnit) == 10);
static_assert(offsetof(UnitsValue, unit) == 8);

// Minutes in one unit: 1, 60 and the working day, week and month lengths (a length of 0 or
// less in the preferences counts as its default, 480, 2400 or 10080). Any other unit is one
// of the default time scale.
int32_t MinutesPerDurationUnit(DurationUnit unit);
// As MinutesPerDurationUnit, with 1 for "no unit".
int32_t MinutesPerRateUnit(DurationUnit unit);

// The letter of a unit 0-4 from the string table ("mhdwM"), a blank for any other unit.
char UnitLetter(DurationUnit unit);
// The unit of a letter: "m" minutes and "M" months, h, d and w in either case; kNoUnit for a
// character that is no unit letter.
DurationUnit UnitFromLetter(char c);

// "5d": the minutes in the unit with at most `decimals` decimals (trailing zeros dropped)
// and the unit letter. False, with out unchanged, when out cannot hold the text.
bool FormatDuration(int32_t minutes, String& out, DurationUnit unit, int16_t decimals);
// Reads a number and the first unit letter of the text. Answers the position of the unit
// letter, or the text's length when there is none (the unit then is the default time scale;
// with number preset to kStrictDurationParse that is refused), or -1 when no number is read.
[[nodiscard]] int16_t ParseDurationNumber(const String& text, double& number, DurationUnit& unit);
// Reads a duration into working minutes, rounded to the nearest minute. Answers as
// ParseDurationNumber; -1 also for a magnitude above kLargestTypedDuration. Nothing is
// changed on -1.
int16_t ParseDuration(const String& text, int32_t& minutes, DurationUnit& unit);

// "2/3/5d": the optimistic, most likely and pessimistic durations with one unit letter at
// the end. False when a duration cannot be formatted.
bool FormatPertTriple(int32_t optimistic, int32_t mostLikely, int32_t pessimistic, String& out, DurationUnit unit,
                      int16_t decimals);
// Reads three durations in one unit (the last unit letter given, else the default time
// scale): "2/3/5d", "2 3 5 d", "2d/3d/5d". Negative numbers and more than three numbers are
// refused. Answers the text's length, or -1 leaving the outputs unchanged.
[[nodiscard]] int16_t ParsePertTriple(const String& text, int32_t& optimistic, int32_t& mostLikely,
                                      int32_t& pessimistic, DurationUnit& unit);

// "8h/d"; the unit letter is left out for "no unit", and "*" stands for a per-unit of none.
bool FormatRate(double value, DurationUnit unit, DurationUnit perUnit, String& out, int16_t decimals);
// Reads a rate into a record whose unit and per-unit the caller presets: "8h/d", "8/d"; a
// single letter without a slash is the per-unit ("8h" is 8 of the preset unit per hour).
// Answers the text's length, or -1 (no number, a negative number, a second slash, or no
// slash when one is required), leaving the record unchanged.
int16_t ParseRate(const String& text, RateValue& rate, bool slashRequired);

// "16h": the quantity in its unit, with the unit letter unless the unit is "no unit".
bool FormatUnitsValue(double value, DurationUnit unit, String& out, int16_t decimals);
// Reads a quantity; the last unit letter (or "*" for none) sets the unit, else the preset one
// stays. Answers the text's length, or -1 (no number or a negative one), leaving the record
// unchanged.
int16_t ParseUnitsValue(const String& text, UnitsValue& units);

// Reads a number; a "%" after it divides it by 100. Answers the characters used (through
// the "%"), or -1 when no number is read.
int16_t ParsePercent(const String& text, double& fraction);
// "50.00%" for 0.5.
void FormatPercent(double fraction, String& out);
