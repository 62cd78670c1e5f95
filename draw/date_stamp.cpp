#include "draw/date_stamp.h"

#include <cstdio>

#include "core/string.h"
#include "platform/kernel/dos_clock.h"

bool StampDateTime(String* stamps)
{
    const win::DosDateTime now = win::DosGetDateTime();
    // The year is written in full: years since 1900 run to three digits from 2000 on.
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", unsigned(now.month), unsigned(now.day), unsigned(now.year));
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(now.hour), unsigned(now.minute), unsigned(now.second));
    stamps[0] = date;
    stamps[1] = time;
    return true;
}
