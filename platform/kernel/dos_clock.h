// The current local date and time as DOS gives them (get date, get time). Tests may fix
// the time so that "today" is known.
#pragma once

#include <cstdint>
#include <ctime>

namespace win {

struct DosDateTime {
    uint16_t year = 1980;  // 1980 to 2099
    uint8_t month = 1;     // 1 to 12
    uint8_t day = 1;       // 1 to 31
    uint8_t weekday = 2;   // 0 = Sunday
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
};

DosDateTime DosGetDateTime();
void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday);
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths);

namespace dosclock {
// From now on the local time is the given one (weekday computed), until UseRealTime.
void UseFixedTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second = 0);
void UseRealTime();
}  // namespace dosclock

}  // namespace win
