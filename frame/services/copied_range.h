// A copied block of cells, ordered (from <= to): whole-row and whole-column flags, rows and
// columns from and to. The grids' selection copies and copy marquees hold it, and the
// clipboard manager keeps the one last copied.
#pragma once

#include <cstdint>

struct CopiedRange {
    uint8_t wholeRows = 0;
    uint8_t wholeColumns = 0;
    int32_t rowFrom = -1;
    int32_t rowTo = -1;
    int32_t columnFrom = -1;
    int32_t columnTo = -1;
};
