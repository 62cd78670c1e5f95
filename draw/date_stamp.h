// The date and time a printed page is stamped with.
#pragma once

class String;

// Writes the system date "MM/DD/YYYY" into stamps[0] and the time "HH:MM:SS" into
// stamps[1] (the texts grow their buffers as needed); answers true.
bool StampDateTime(String* stamps);
