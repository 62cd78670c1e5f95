// Pricing of work placed in a period: regular and overtime minutes of the calendar on which it
// falls, and the overlap rule of pieces and ranges with signed ends.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

class Calendar;

// The cost of an amount spread evenly over the working minutes of [from, to]; overtime minutes
// are priced at the overtime rate when overtime is allowed. An amount at an instant without
// working time is priced by the kind of the working minute in which it falls.
double CostOfAmount(DateTime from, DateTime to, double amount, const Calendar* calendar, bool overtimeAllowed,
                    double regularRate, double overtimeRate);

// Whether a piece [s, e] lies in the range [from, |to|]; a piece of length zero at the range's
// end counts only when the end is given negative.
bool SegmentOverlapsRange(DateTime s, DateTime e, DateTime from, int32_t signedTo);
