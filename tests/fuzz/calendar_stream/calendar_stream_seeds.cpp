// Seeds: calendars written in their stored form.
#include "fuzz/calendar_seeds.h"
#include "fuzz/fuzz_support.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int n = 0;
    // The counter names the seeds calendar0 to calendar3 in list order; the first failed write
    // ends the run with 1.
    for (const Calendar& calendar : fuzzsupport::SeedCalendars())
        if (!fuzzsupport::WriteSeed(argv[1], "calendar" + std::to_string(n++), calfiletest::StreamOf(calendar)))
            return 1;
    return 0;
}
