/*
 * Records how a file is opened as shared locks on four marker bytes, and refuses an open that
 * conflicts with the markers of another open file description. The caller's own markers are set
 * first and the opposing ones tested afterwards. Markers belong to the open file description and
 * last until it is closed, even after a refusal.
 */
#include "platform/kernel/share_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace win {
namespace {

// Locks may lie beyond the end of a file, so these high offsets mark it without touching its data
// or size. The four bytes must stay adjacent, as IsHeldByAnotherOpen tests them as one range.
constexpr off_t kMarkerBase = off_t(0x7FFFFFFF00000000LL);
constexpr off_t kOpenForRead = kMarkerBase + 0;
constexpr off_t kOpenForWrite = kMarkerBase + 1;
constexpr off_t kDeniesRead = kMarkerBase + 2;
constexpr off_t kDeniesWrite = kMarkerBase + 3;

// 0 on success, else errno.
int LockShared(int fd, off_t byte)
{
    struct flock lock {};
    // Shared locks coexist, so several opens can hold the same marker at once.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

// Whether another open file description holds a lock in [byte, byte + length).
bool HeldByOther(int fd, off_t byte, off_t length)
{
    struct flock lock {};
    // Asks about a write lock because any shared lock would block one. The query sets nothing and
    // passes over locks of fd's own description.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

bool g_locksMissing = false;

ShareResult NoteUnsupported()
{
    if (!g_locksMissing)
        std::fputs("kw6: this file system keeps no file locks; files are opened without sharing "
                   "protection, and a file open in another program is not reported as in use.\n",
                   stderr);
    g_locksMissing = true;
    return ShareResult::Unsupported;
}

}  // namespace

bool ShareLocksHeld() { return !g_locksMissing; }

ShareResult AcquireShareLocks(int fd, bool readAccess, bool writeAccess, bool denyRead, bool denyWrite)
{
    // Take our own markers first, then look for conflicts: two opens racing each other then
    // both see the other and are both refused, rather than both let in.
    const struct {
        bool wanted;
        off_t byte;
    } own[] = {
        {readAccess, kOpenForRead}, {writeAccess, kOpenForWrite}, {denyRead, kDeniesRead}, {denyWrite, kDeniesWrite}};
    for (const auto& marker : own) {
        if (!marker.wanted)
            continue;
        int error = LockShared(fd, marker.byte);
        if (error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == EBADF)
            return NoteUnsupported();
        if (error)
            return ShareResult::Refused;
    }
    // Each access is tested against others' denial of it, and each denial against others' access.
    // If one open reads and denies writing, a second asking to write is refused, while one that
    // only reads and denies nothing is granted.
    if (readAccess && HeldByOther(fd, kDeniesRead, 1))
        return ShareResult::Refused;
    if (writeAccess && HeldByOther(fd, kDeniesWrite, 1))
        return ShareResult::Refused;
    if (denyRead && HeldByOther(fd, kOpenForRead, 1))
        return ShareResult::Refused;
    if (denyWrite && HeldByOther(fd, kOpenForWrite, 1))
        return ShareResult::Refused;
    return ShareResult::Granted;
}

bool IsHeldByAnotherOpen(int fd) { return HeldByOther(fd, kMarkerBase, 4); }

}  // namespace win
