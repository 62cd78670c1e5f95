/*
 * Computes sums, differences, products, quotients and negations of typed tokens by trying one
 * operand-type pair after another until a row matches. Durations are brought to minutes or to the
 * left operand's unit, while units values already hold minutes and enter as they are. Rows that
 * move or compare dates go through the record's calendar. A pair without a row answers false and
 * leaves the output token untouched, so callers must test the answer before reading it.
 */
#include "filters/value_arithmetic.h"

#include "calendar/calendar.h"
#include "model/data_record.h"
#include "model/project.h"
#include "model/project_list.h"

namespace {

namespace types = token_types;

bool IsN(const Token& t) { return t.IsNumber(); }
bool IsD(const Token& t) { return t.type == types::Duration; }
bool IsT(const Token& t) { return t.type == types::Date; }
bool IsR(const Token& t) { return t.type == types::Rate; }
bool IsU(const Token& t) { return t.type == types::Units; }

double Mpu(DurationUnit unit) { return double(MinutesPerDurationUnit(unit)); }

// Where date arithmetic on the record is done: its calendar, else the default one.
struct WorkingTime {
    const Calendar* calendar = nullptr;
    bool overtime = false;
};

// The record's own calendar may be null, and then the default one is taken while the record's
// overtime setting still applies. The default may be null as well, which is why callers test the
// calendar before using it.
WorkingTime WorkingTimeOf(DataRecord* record)
{
    WorkingTime time;
    if (record) {
        time.calendar = record->RecordCalendar();
        time.overtime = record->UsesOvertime() != 0;
    }
    if (!time.calendar)
        time.calendar = DefaultCalendarCell();
    return time;
}

// A date of none stands for the active project's start; false when there is none either.
bool GivenDate(int32_t date, int32_t& out)
{
    // Zero is a real date here; just negative values mean none.
    if (date >= 0) {
        out = date;
        return true;
    }
    ProjectList* projects = OpenProjects();
    if (!projects || !projects->active || projects->active->startDate < 0)
        return false;
    out = projects->active->startDate;
    return true;
}

// The date moved by working minutes.
bool MoveDate(int32_t date, double minutes, DataRecord* record, Token& out)
{
    int32_t from = 0;
    const WorkingTime time = WorkingTimeOf(record);
    // Both checks come before the output is written, so a failed move leaves it as it was.
    if (!GivenDate(date, from) || !time.calendar)
        return false;
    out = Token::Date(time.calendar->AddTimeUnits(from, minutes, kUnitMinute, 1, time.overtime));
    return true;
}

// Answers true so that a row can store its result and return in one statement. The value is
// complete before the output is written, so the output may be the same token as an operand.
bool Give(Token& out, const Token& value)
{
    out = value;
    return true;
}

// Copying the whole operand carries its type and units into the result; just the amount is
// replaced.
Token WithAmount(const Token& operand, double amount)
{
    Token result = operand;
    result.amount = amount;
    return result;
}

}  // namespace

bool AddValues(const Token& left, const Token& right, Token& out, DataRecord* record)
{
    if (IsN(left) && IsN(right))
        return Give(out, Token::Number(left.amount + right.amount));
    // The right side is converted to the left one's unit, which the result keeps: with 480 minutes
    // to a day, 2 days plus 4 hours is 2 + 240 / 480 = 2.5 days.
    if (IsD(left) && IsD(right))
        return Give(out, WithAmount(left, left.amount + right.Amount().In(left.unit)));
    // A units amount is in minutes already, so it is divided by the minutes of the left unit: 1
    // day plus 960 minutes of effort gives 3 days.
    if (IsD(left) && IsU(right))
        return Give(out, WithAmount(left, left.amount + right.amount / Mpu(left.unit)));
    if (IsD(left) && IsT(right))
        return MoveDate(right.date, left.Amount().Minutes(), record, out);
    if (IsT(left) && IsD(right))
        return MoveDate(left.date, right.Amount().Minutes(), record, out);
    if (IsT(left) && IsU(right))
        return MoveDate(left.date, right.amount, record, out);
    if (IsU(left) && IsU(right))
        return Give(out, WithAmount(left, left.amount + right.amount));
    // The reverse order yields a units value instead, so the duration is turned into minutes
    // before it is added.
    if (IsU(left) && IsD(right))
        return Give(out, WithAmount(left, left.amount + right.Amount().Minutes()));
    if (IsU(left) && IsT(right))
        return MoveDate(right.date, left.amount, record, out);
    if (IsR(left) && IsR(right))
        return Give(out, WithAmount(left, left.amount + right.amount));
    return false;
}

bool SubtractValues(const Token& left, const Token& right, Token& out, DataRecord* record)
{
    if (IsN(left) && IsN(right))
        return Give(out, Token::Number(left.amount - right.amount));
    if (IsD(left) && IsD(right))
        return Give(out, WithAmount(left, left.amount - right.Amount().In(left.unit)));
    if (IsD(left) && IsU(right))
        return Give(out, WithAmount(left, left.amount - right.amount / Mpu(left.unit)));
    // Subtracting moves the date by negated minutes. There is no row with a date on the right of a
    // duration or units value, so that order is undefined.
    if (IsT(left) && IsD(right))
        return MoveDate(left.date, -right.Amount().Minutes(), record, out);
    if (IsT(left) && IsU(right))
        return MoveDate(left.date, -right.amount, record, out);
    if (IsT(left) && IsT(right)) {
        int32_t from = 0, to = 0;
        const WorkingTime time = WorkingTimeOf(record);
        // The right date is the start of the span and the left date its end. Each one that holds
        // no date is replaced by the project's start separately.
        if (!GivenDate(right.date, from) || !GivenDate(left.date, to) || !time.calendar)
            return false;
        const DurationUnit unit = record ? *record->DurationUnitCell() : kUnitDay;
        const double minutes = time.calendar->TimeUnitsBetween(from, to, kUnitMinute, 1, time.overtime);
        // The span is counted in minutes and then expressed in the record's duration unit, or in
        // days without a record: 960 minutes at 480 to a day become 2 days.
        out = Token::Duration(minutes / Mpu(unit), unit);
        return true;
    }
    if (IsU(left) && IsU(right))
        return Give(out, WithAmount(left, left.amount - right.amount));
    if (IsU(left) && IsD(right))
        return Give(out, WithAmount(left, left.amount - right.Amount().Minutes()));
    if (IsR(left) && IsR(right))
        return Give(out, WithAmount(left, left.amount - right.amount));
    return false;
}

bool MultiplyValues(const Token& left, const Token& right, Token& out)
{
    if (IsN(left) && IsN(right))
        return Give(out, Token::Number(left.amount * right.amount));
    // A number scales the amount of the other operand, which keeps its kind and units.
    if (IsN(left) && (IsD(right) || IsR(right) || IsU(right)))
        return Give(out, WithAmount(right, right.amount * left.amount));
    if (IsN(right) && (IsD(left) || IsR(left) || IsU(left)))
        return Give(out, WithAmount(left, left.amount * right.amount));
    if ((IsD(left) && IsR(right)) || (IsR(left) && IsD(right))) {
        const Token& duration = IsD(left) ? left : right;
        const Token& rate = IsR(left) ? left : right;
        // The duration is taken to minutes first because the rate's amount is per minute: 2 days
        // at 0.5 give 2 x 0.5 x 480 = 480. A rate that has a unit is a plain ratio, so 2 days
        // times 0.5 stay a duration, 1 day.
        if (rate.unit == kNoUnit)  // a cost per time: duration x rate is money
            return Give(out, Token::Number(duration.amount * rate.amount * Mpu(duration.unit)));
        return Give(out, WithAmount(duration, duration.amount * rate.amount));
    }
    if ((IsU(left) && IsR(right)) || (IsR(left) && IsU(right))) {
        const Token& units = IsU(left) ? left : right;
        const Token& rate = IsR(left) ? left : right;
        // Unlike a duration, a units amount needs no factor for its unit, being in minutes
        // already.
        const double product = units.amount * rate.amount;
        if (rate.unit == kNoUnit)
            return Give(out, Token::Number(product));
        return Give(out, WithAmount(units, product));
    }
    return false;
}

bool DivideValues(const Token& left, const Token& right, Token& out, bool typeProbe)
{
    // Each row gives the result's kind (a copy of the operand the quotient is expressed in)
    // and the divisor the amount is divided by.
    Token result;
    // These defaults suit operands whose amounts share a scale; rows that mix scales replace one
    // or both with minutes.
    double dividend = left.amount;
    double divisor = right.amount;
    if (IsN(left) && IsN(right)) {
        result = Token::Number(left.amount);
    } else if ((IsD(left) || IsU(left) || IsR(left)) && IsN(right)) {
        result = left;
    } else if (IsD(left) && IsD(right)) {
        result = Token::Number(left.amount);
        // The two units may differ, so both sides go to minutes: 1 day by 4 hours is 480 / 240 =
        // 2.
        dividend = left.Amount().Minutes();
        divisor = right.Amount().Minutes();
    } else if ((IsD(left) || IsU(left)) && IsR(right)) {
        // A rate without a unit is a cost per time, and dividing time by it has no result type.
        if (right.unit == kNoUnit)
            return false;
        result = left;
    } else if (IsD(left) && IsU(right)) {
        // Minutes of work per minute of effort.
        result = Token::Number(left.amount);
        dividend = left.Amount().Minutes();
    } else if (IsU(left) && IsD(right)) {
        result = Token::Number(left.amount);
        divisor = right.Amount().Minutes();
    } else if ((IsU(left) && IsU(right)) || (IsR(left) && IsR(right))) {
        result = Token::Number(left.amount);
    } else {
        return false;
    }
    // A zero divisor still answers true, and the result has the same type and units as for any
    // other divisor.
    if (divisor == 0.0) {
        if (!typeProbe)
            result.amount = 0.0;
    } else {
        result.amount = dividend / divisor;
    }
    out = result;
    return true;
}

bool NegateValue(const Token& operand, Token& out)
{
    // Dates have no negative, nor do tokens that are not values, such as operators and field
    // references.
    if (!IsN(operand) && !IsD(operand) && !IsR(operand) && !IsU(operand))
        return false;
    out = WithAmount(operand, -operand.amount);
    return true;
}
