// Global memory blocks behind 16-bit handles, as Windows hands them out: allocated
// (optionally zero-filled), locked to get their address, unlocked, resized and freed.
// A byte limit lets tests make allocation fail for real.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstddef>

namespace win {

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of bytes (at least 1), or 0 when memory runs out or the limit is reached.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address, counting one lock more; null for a handle that is no block.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block; 0 on success, the handle itself when it is no block.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes; 0 for a handle that is no block.
DWORD GlobalSize(HGLOBAL block);
// Resizes the block, keeping its handle and contents; with GMEM_ZEROINIT the bytes it grows
// by are zero. A locked block does not move, so it cannot grow unless GMEM_MOVEABLE is
// given. Returns the handle, or 0 (the block unchanged) on failure.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The lock count of the block (0 for no block).
UINT GlobalLockCount(HGLOBAL block);

// For tests: the most bytes that all blocks together may hold (0 = no limit), and the
// number of blocks alive.
void SetGlobalMemoryLimit(std::size_t bytes);
std::size_t GlobalBlockCount();

}  // namespace win
