#include "draw/date_stamp.h"

#include <algorithm>
#include <cstdio>

#include "core/string.h"
#include "platform/kernel/dos_clock.h"

bool StampDateTime(String* stamps)
{
    const win::DosDateTime now = win::DosGetDateTime();
    // The year is written in full (years since 1900 run to three digits from 2000 on), and no
    // field grows past its width: "MM/DD/YYYY" and "HH:MM:SS" always.
    auto two = [](unsigned value) { return std::min(value, 99u); };
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", two(now.month), two(now.day),
                  std::min(unsigned(now.year), 9999u));
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", two(now.hour), two(now.minute), two(now.second));
    stamps[0] = date;
    stamps[1] = time;
    return true;
}
