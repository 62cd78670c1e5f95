// Reads bytes as one stored calendar. A calendar read is written again and must read back
// equal, and its working-time arithmetic must answer.
#include "calendar/calendar.h"
#include "calendar/date_time.h"
#include "calendar/files/calendar_file_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    calfiletest::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    Calendar calendar;
    if (calendar.Read(in) != CalendarStreamResult::Ok)
        return 0;
    calfiletest::MemoryStream out;
    if (calendar.Write(out) != CalendarStreamResult::Ok)
        std::abort();
    calfiletest::MemoryStream back(out.Bytes());
    Calendar again;
    if (again.Read(back) != CalendarStreamResult::Ok || !(again == calendar))
        std::abort();  // what was read must write and read back as itself

    const DateTime start = MakeDateTime(2026, 3, 2, 8, 0);
    const DateTime finish = calendar.AddWorkingMinutes(start, 5 * 480, false);
    (void)calendar.WorkingMinutesBetween(start, finish, true);
    (void)calendar.SubtractWorkingMinutes(finish, 480, true);
    return 0;
}
