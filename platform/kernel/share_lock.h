// DOS sharing modes between opens of one file, kept as open-file-description locks on four
// marker bytes far beyond the data of any file: one byte each for "open for reading",
// "open for writing", "denies reading" and "denies writing". An open holds a shared lock on
// the bytes that describe it, then checks that no other open holds a byte that forbids it.
// Locks of one open file description never conflict with each other, so the check sees only
// the other opens, in this process and in others; closing the descriptor drops the locks.
#pragma once

#include <cstdint>

namespace win {

enum class [[nodiscard]] ShareResult { Granted, Refused, Unsupported };

// Takes the locks for an open of descriptor fd with the given access (bits 0-2) and sharing
// (bits 4-6) of the DOS mode and checks them. On Refused the caller closes fd. Unsupported:
// the file system has no such locks; the open goes ahead unshared (see ShareLocksHeld).
ShareResult AcquireShareLocks(int fd, bool readAccess, bool writeAccess, bool denyRead, bool denyWrite);

// False once an open met a file system without those locks. The first such open says so once,
// on the standard error: files there are opened unshared, so two programs may both write one.
bool ShareLocksHeld();

// True when some open of the file behind fd (other than fd's own description) holds any of
// the marker bytes: the file is in use.
bool IsHeldByAnotherOpen(int fd);

}  // namespace win
