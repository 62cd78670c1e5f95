// Reads the rest of an input as the kind of typed text its first byte names, and shows what
// was read again in that kind's text.
#include "calendar/date_text.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "fuzz/fuzz_support.h"
#include "value_texts.h"

#include <cstdint>
#include <string>

using fuzzsupport::ValueText;

// The first byte picks the reader and the rest is the typed text. A case formats the value again
// if its parser reports success; the two strict reads and DurationNumber format nothing. No result
// is compared, so a run fails only when a parser or formatter itself breaks down.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzFolder::Get();  // the program's directory, for the preferences
    if (size == 0)
        return 0;
    // The remainder keeps any byte inside the real kinds: Count is 8, so byte 10 gives 2,
    // DateTime.
    const auto kind = ValueText(data[0] % uint8_t(ValueText::Count));
    // The input has no terminating NUL, so it is copied before it is used as a C string; text then
    // ends at the first NUL byte inside it.
    const std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
    const String text(typed.c_str());
    String shown;
    switch (kind) {
    case ValueText::Date: {
        int32_t day = 0;
        if (ParseDate(text, day) > 0)
            FormatDate(day, shown, false);
        // The result variable goes in holding kStrictDateParse instead of 0, so the same text is
        // read a second time from that start value.
        int32_t strict = kStrictDateParse;
        (void)ParseDate(text, strict);
        break;
    }
    case ValueText::Time: {
        int16_t minute = 0;
        if (ParseTime(text, minute) > 0)
            FormatTime(minute, shown, true);
        break;
    }
    case ValueText::DateTime: {
        DateTime value = 0;
        bool dateOnly = false;
        if (ParseDateTimeEx(text, value, dateOnly) > 0)
            FormatDateTime(value, shown, false);
        break;
    }
    case ValueText::Duration: {
        int32_t minutes = 0;
        DurationUnit unit{};
        if (ParseDuration(text, minutes, unit) >= 0)
            FormatDuration(minutes, shown, unit, 2);
        break;
    }
    case ValueText::DurationNumber: {
        double number = kStrictDurationParse;
        DurationUnit unit{};
        (void)ParseDurationNumber(text, number, unit);
        break;
    }
    case ValueText::PertTriple: {
        int32_t optimistic = 0, likely = 0, pessimistic = 0;
        DurationUnit unit{};
        if (ParsePertTriple(text, optimistic, likely, pessimistic, unit) >= 0)
            FormatPertTriple(optimistic, likely, pessimistic, shown, unit, 2);
        break;
    }
    case ValueText::Rate: {
        RateValue rate{};
        // The text is read once with each value of the flag, and rate is not cleared in between.
        for (bool slash : {false, true})
            if (ParseRate(text, rate, slash) >= 0)
                FormatRate(rate.value, rate.unit, rate.perUnit, shown, 2);
        break;
    }
    case ValueText::Units: {
        UnitsValue units{};
        if (ParseUnitsValue(text, units) >= 0)
            FormatUnitsValue(units.value, units.unit, shown, 2);
        break;
    }
    case ValueText::Count:
        break;
    }
    return 0;
}
