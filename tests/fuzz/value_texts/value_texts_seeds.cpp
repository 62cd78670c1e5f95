// Seeds: the texts the program itself shows for dates, times, durations, PERT triples, rates
// and quantities, each behind the byte of its kind.
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "fuzz/fuzz_support.h"
#include "value_texts.h"

#include <string>

using fuzzsupport::ValueText;

namespace {

// Numbers the seed files across the kinds: text0, text1 and so on.
int seeds = 0;
// Stays false after the first failed write; Seed then short-circuits, writing nothing more and
// leaving the number as it is.
bool ok = true;

// The kind goes in front as one raw byte. It is below Count, so the harness's remainder gives the
// same kind back.
void Seed(const char* folder, ValueText kind, const String& text)
{
    ok = ok &&
         fuzzsupport::WriteSeed(folder, "text" + std::to_string(seeds++), std::string(1, char(kind)) + text.Text());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::FuzzFolder::Get();
    const char* folder = argv[1];
    const DateTime when = MakeDateTime(2026, 3, 15, 8, 30);
    String text;
    for (bool exportForm : {false, true}) {
        FormatDate(DateToDayNumber(YearToYearIndex(2026), 3, 15), text, exportForm);
        Seed(folder, ValueText::Date, text);
        // Times are minutes of the day: 20 * 60 + 30 is 1230, half past eight in the evening.
        FormatTime(20 * 60 + 30, text, exportForm);
        Seed(folder, ValueText::Time, text);
        FormatDateTime(when, text, exportForm);
        Seed(folder, ValueText::DateTime, text);
    }
    FormatMonthName(8, text);
    text += " 3, 2026";
    Seed(folder, ValueText::Date, text);
    for (DurationUnit unit : {kUnitMinute, kUnitHour, kUnitDay, kUnitWeek, kUnitMonth}) {
        // 1530 minutes is 25.5 hours, so the hour text needs a fraction.
        FormatDuration(3 * 480 + 90, text, unit, 2);
        Seed(folder, ValueText::Duration, text);
        // The same text is stored under both duration kinds because each goes to a different
        // parser.
        Seed(folder, ValueText::DurationNumber, text);
        FormatPertTriple(480, 960, 2400, text, unit, 1);
        Seed(folder, ValueText::PertTriple, text);
        FormatRate(0.5, unit, kUnitDay, text, 2);
        Seed(folder, ValueText::Rate, text);
        FormatUnitsValue(16, unit, text, 2);
        Seed(folder, ValueText::Units, text);
    }
    // A failed write exits with 1, a missing folder argument with 2.
    return ok ? 0 : 1;
}
