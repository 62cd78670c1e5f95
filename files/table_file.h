// The resource-table file: the signature, the table record, one record per resource in list
// order, the inflation schedule and the end tag. Saved safely with a ".KT$" backup copy;
// loaded in place of the shared table's resources, or merged into them by Res ID.
#pragma once

#include "core/result.h"
#include "platform/kernel/win_types.h"

#include <cstdint>

class ResourceTable;

namespace TableFileTag {
inline constexpr uint8_t End = 0;
inline constexpr uint8_t Signature = 1;
inline constexpr uint8_t Resource = 5;
inline constexpr uint8_t Inflation = 7;
inline constexpr uint8_t OldHeader = 10;
inline constexpr uint8_t Table = 11;
}  // namespace TableFileTag

inline constexpr int32_t kMaxTableResources = 10000;

// 0, 1 (a write failed; the old file is as it was) or a locked-file result.
Result SaveTableFile(const char* name, ResourceTable& table, bool saveAs, int16_t format = 50);

// 0 or a file result (1, 2, 500, 501, 504, 505, 508). Replacing empties the table before the
// first resource is read, and a failed replace leaves it empty; a failed merge keeps the
// resources merged before the failure.
Result LoadTableFile(win::HWND owner, const char* name, ResourceTable& table, bool merge);
