// DOS directory searches (find first / find next) into a 43-byte transfer area filled as
// DOS fills it: 21 bytes of the search's own state, the attribute byte at 21, the packed
// time at 22, the packed date at 24, the 32-bit size at 26 and the NUL-ended name at 30.
// Names are long on this system: the area's 13-byte name holds the name when it fits the
// 8.3 form and a short alias ("LONGNA~1.TXT") otherwise; the whole name is kept beside the
// area, in the long-name field.
//
// Which entries a search returns follows DOS: normal, read-only and archive files always;
// hidden, system files and directories only when the attribute mask asks for them; with the
// volume-label bit set, only the volume label of the drive (in its root). Names compare
// without regard to case; "*" and "?" are the wildcards, "*.*" matches every name, and
// "NAME.*" also matches NAME without an extension. Entries come in name order. Hidden files
// are those whose host names begin with a period; "." and ".." are listed in directories
// other than a drive's root, as DOS lists them.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

namespace win {

struct DosTransferArea {
    static constexpr int kSize = 43;
    static constexpr int kAttributeOffset = 21;
    static constexpr int kTimeOffset = 22;
    static constexpr int kDateOffset = 24;
    static constexpr int kSizeOffset = 26;
    static constexpr int kNameOffset = 30;
    static constexpr int kNameSize = 13;

    uint8_t bytes[kSize] = {};
    char longName[256] = {};  // NUL-ended

    uint8_t Attribute() const { return bytes[kAttributeOffset]; }
    uint16_t Time() const;
    uint16_t Date() const;
    uint32_t Size() const;
    const char* ShortName() const { return reinterpret_cast<const char*>(bytes + kNameOffset); }
};

// Starts a search for pattern (a DOS path whose last component may hold wildcards) with the
// attribute mask and fills area with the first entry. 3 when the directory does not exist,
// 18 when nothing matches. A search that area held before is ended.
uint16_t DosFindFirst(const char* pattern, uint16_t attributes, DosTransferArea& area);
// The next entry of the search that area holds; 18 at the end (the search is then ended).
uint16_t DosFindNext(DosTransferArea& area);
// Ends the search that area holds, if any (DOS needs no such call; this system keeps each
// search's list until its end or this call).
void DosFindClose(DosTransferArea& area);
// Searches not yet ended (tests use it).
int DosOpenSearchCount();

// The packed DOS forms: date = (year - 1980) << 9 | month << 5 | day; time = hours << 11 |
// minutes << 5 | seconds / 2. Dates before 1980 are taken as 1 January 1980, after 2107 as
// 31 December 2107.
uint16_t PackDosDate(int year, int month, int day);
uint16_t PackDosTime(int hours, int minutes, int seconds);

}  // namespace win
