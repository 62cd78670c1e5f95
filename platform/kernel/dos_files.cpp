/*
 * Carries out the DOS file calls on host descriptors and answers with DOS error codes, passing
 * results back through reference parameters. Calls that take a path turn it into a host path
 * through ResolveExisting; calls that take a handle look it up in one table of open files, which
 * DosExtendedOpen fills and DosClose empties. Sharing between opens rests on locks taken on the
 * descriptors, and DosRename and DosDelete probe for them before they touch a file. Many calls
 * first ask TakeFault for an injected error, and DosWrite also obeys a byte budget, so that tests
 * can bring about failures; ClearDosFaults ends both.
 */
#include "platform/kernel/dos_files.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/share_lock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <vector>

namespace win {
namespace {

constexpr int kStandardHandles = 5;  // DOS handles 0-4 are the standard devices
constexpr UINT kMaxHandleCount = 255;
constexpr UINT kDefaultHandleCount = 20;

// A negative fd marks a free slot. The two flags are the access the program asked for, which can
// be narrower than the descriptor's: a write-only handle normally sits on a descriptor that can
// read too.
struct OpenFile {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
};

// Slot i serves handle i + 5, so handle 5 is slot 0. The table never closes a descriptor; whoever
// removes an entry must do that.
class HandleTable {
public:
    UINT Count() const { return count_; }
    // Holds the count between 5 and 255: 300 gives 255, and 0 gives 5, which leaves no handle for
    // files. Lowering it closes nothing, and handles above the new count stay usable, because Find
    // does not look at count_.
    UINT SetCount(UINT count)
    {
        count_ = count > kMaxHandleCount ? kMaxHandleCount : count;
        if (count_ < kStandardHandles)
            count_ = kStandardHandles;
        return count_;
    }
    // A free handle number, or -1 when all the program's handles are in use.
    HFILE FreeHandle() const
    {
        // Takes the lowest free number; a slot beyond the vector's end has not been used yet and
        // is free as well. The default count of 20 gives handles 5 to 19, so 15 open files.
        for (UINT h = kStandardHandles; h < count_; ++h) {
            std::size_t i = h - kStandardHandles;
            if (i >= files_.size() || files_[i].fd < 0)
                return HFILE(h);
        }
        return HFILE_ERROR;
    }
    // handle must come from FreeHandle. Growing the vector can move the slots, so a pointer from
    // an earlier Find must not be used after this.
    void Put(HFILE handle, const OpenFile& file)
    {
        std::size_t i = std::size_t(handle - kStandardHandles);
        if (files_.size() <= i)
            files_.resize(i + 1);
        files_[i] = file;
    }
    // The standard devices 0 to 4 have no slot, so the calls here answer kDosInvalidHandle for
    // them. The pointer is good until the next Put.
    OpenFile* Find(HFILE handle)
    {
        if (handle < kStandardHandles)
            return nullptr;
        std::size_t i = std::size_t(handle - kStandardHandles);
        if (i >= files_.size() || files_[i].fd < 0)
            return nullptr;
        return &files_[i];
    }
    void Remove(HFILE handle)
    {
        if (OpenFile* f = Find(handle))
            *f = OpenFile();
    }
    int OpenCount() const
    {
        int n = 0;
        for (const auto& f : files_)
            n += f.fd >= 0;
        return n;
    }

private:
    UINT count_ = kDefaultHandleCount;
    std::vector<OpenFile> files_;
};

HandleTable& Handles()
{
    static HandleTable table;
    return table;
}

UINT g_errorMode = 0;

// One for each kind of call. skip is how many calls pass before the error strikes.
struct PendingFault {
    bool armed = false;
    uint16_t error = 0;
    int skip = 0;
};

std::array<PendingFault, 10>& Faults()
{
    // The numeric value of a DosFault is the index, so each must be below 10; a larger enum needs
    // a larger array.
    static std::array<PendingFault, 10> faults;
    return faults;
}

// The injected error for this call of kind, or 0.
uint16_t TakeFault(DosFault kind)
{
    PendingFault& fault = Faults()[std::size_t(kind)];
    if (!fault.armed)
        return 0;
    // With skip 2 the first two calls only count down, and the third disarms the fault and returns
    // its error. A fault strikes once and must be injected again to strike again.
    if (fault.skip > 0) {
        --fault.skip;
        return 0;
    }
    fault.armed = false;
    return fault.error;
}

// The bytes that writes may still put on disk before the injected full disk; negative: no
// such fault.
int64_t& WriteBudget()
{
    // 64 bits with a sign hold every uint32_t limit beside the -1 that means no limit.
    static int64_t budget = -1;
    return budget;
}

// A full disk must come back as a short write, never as the host's file-size signal.
void IgnoreFileSizeSignal()
{
    static bool done = false;
    if (!done) {
        // The signal's default action ends the process. Ignored, it leaves write and ftruncate to
        // fail with EFBIG, which the callers handle. The setting holds for the whole process, so
        // once is enough.
        std::signal(SIGXFSZ, SIG_IGN);
        done = true;
    }
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// A missing last component is no error here, whatever the name suggests: callers must look at
// resolved.exists. An unmapped drive becomes a missing path. Wildcards in the last component are
// refused because the host allows * and ? in file names and would take them literally.
uint16_t ResolveExisting(const char* path, ResolvedPath& resolved)
{
    uint16_t error = ResolveDosPath(path, resolved);
    if (error == kDosInvalidDrive)
        return kDosPathNotFound;
    if (error)
        return error;
    if (!resolved.parts.empty() && HasWildcard(resolved.parts.back()))
        return kDosFileNotFound;
    return kDosOk;
}

// The owner's write bit alone stands for the DOS read-only attribute, whoever runs the program.
// DosSetFileAttributes sets and clears the same bit.
bool IsWritableMode(mode_t mode) { return (mode & S_IWUSR) != 0; }
bool IsWritable(const struct stat& st) { return IsWritableMode(st.st_mode); }

// Whether another open holds the file at host (a file we cannot open is taken as free).
bool InUse(const std::string& host)
{
    // O_NONBLOCK keeps the probe from waiting on a pipe that has no writer.
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool held = IsHeldByAnotherOpen(fd);
    ::close(fd);
    return held;
}

uint32_t& FolderSyncs()
{
    static uint32_t syncs = 0;
    return syncs;
}

// Syncs the folder that holds host, so that a rename in it is on disk.
void SyncFolderOf(const std::string& host)
{
    const std::size_t cut = host.rfind('/');
    // For a name directly under the root the slash is at 0 and the cut text would be empty, so "/"
    // is spelled out.
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : host.substr(0, cut);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // EINVAL and EROFS mean that the file system has no sync to offer for the folder, and count as
    // done. Other failures are not reported, because the rename has already taken place.
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        ++FolderSyncs();
    ::close(fd);
}

}  // namespace

// The arguments, the file's existence and a free handle are settled before the host file is
// touched. An existing file is then opened, locked and only after that emptied. handle and
// actionTaken are written only on success.
uint16_t DosExtendedOpen(const char* path, uint8_t mode, uint16_t attributes, uint16_t action, HFILE& handle,
                         uint16_t* actionTaken)
{
    IgnoreFileSizeSignal();
    if (uint16_t fault = TakeFault(DosFault::Open))
        return fault;
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (resolved.parts.empty() || resolved.isDirectory)
        return kDosAccessDenied;

    // Bits 0 to 2 are the access and bits 4 to 6 the sharing mode; bits 3 and 7 are not looked at.
    // 0x42 splits into access 2 and sharing 0x40.
    const uint8_t access = mode & 0x07;
    const uint8_t sharing = mode & 0x70;
    if (access > kDosAccessReadWrite || sharing > kDosShareDenyNone)
        return kDosInvalidAccess;
    const bool canRead = access != kDosAccessWrite;
    const bool canWrite = access != kDosAccessRead;

    // The low four bits say what to do with an existing file, the next four what to do with a
    // missing one. Only the half that applies is judged.
    const uint16_t ifExists = action & 0x0F;
    const uint16_t ifMissing = action & 0xF0;
    if (resolved.exists) {
        if (ifExists == kDosFailIfExists)
            return kDosFileExists;
        if (ifExists != kDosOpenIfExists && ifExists != kDosReplaceIfExists)
            return kDosInvalidParameter;
    } else if (ifMissing != kDosCreateIfMissing) {
        return ifMissing == kDosFailIfMissing ? kDosFileNotFound : kDosInvalidParameter;
    }

    // Looked for before the host open, so that a full table cannot leave a newly created or
    // emptied file behind.
    HFILE free = Handles().FreeHandle();
    if (free == HFILE_ERROR)
        return kDosTooManyOpenFiles;

    int fd = -1;
    uint16_t taken = kDosActionOpened;
    const bool replace = resolved.exists && ifExists == kDosReplaceIfExists;
    if (resolved.exists) {
        // The file as the resolution found it: a directory, device or pipe is not opened (a
        // pipe would wait for a writer), nor a file without write permission for writing.
        const auto hostMode = mode_t(resolved.hostMode);
        if (!S_ISREG(hostMode))
            return kDosAccessDenied;
        // Judged from the mode bits and not left to open, because a privileged user could open a
        // read-only file for writing. Replacing needs the permission even for a handle that only
        // reads.
        if ((canWrite || replace) && !IsWritableMode(hostMode))
            return kDosAccessDenied;
        // The host descriptor may always read (the sharing locks need it) and writes when the
        // handle writes or the file is to be emptied; the handle's own access is kept apart.
        int flags = canWrite || replace ? O_RDWR : O_RDONLY;
        fd = ::open(resolved.host.c_str(), flags | O_CLOEXEC);
        // A file that may be written but not read refuses O_RDWR. A handle that does not read can
        // make do with a write-only descriptor.
        if (fd < 0 && errno == EACCES && flags == O_RDWR && !canRead)
            fd = ::open(resolved.host.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return DosErrorFromErrno(errno);
        taken = replace ? kDosActionReplaced : kDosActionOpened;
    } else {
        // The permissions govern later opens only: the creating handle can write to a file made
        // read-only here. The process's umask narrows them further.
        mode_t perms = (attributes & kDosAttrReadOnly) ? 0444 : 0666;
        int flags = canWrite ? O_RDWR : O_RDONLY;
        // O_EXCL makes the open fail if the name has appeared since the resolution, instead of
        // taking over someone else's file.
        fd = ::open(resolved.host.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, perms);
        // With O_CREAT, ENOENT means that the folder is missing, so it is reported as the path and
        // not the file.
        if (fd < 0)
            return DosErrorFromErrno(errno, kDosPathNotFound);
        taken = kDosActionCreated;
    }

    // Any other accepted mode, kDosShareDenyNone among them, denies nothing to other opens.
    const bool denyRead = sharing == kDosShareDenyAll || sharing == kDosShareDenyRead;
    const bool denyWrite = sharing == kDosShareDenyAll || sharing == kDosShareDenyWrite;
    if (AcquireShareLocks(fd, canRead, canWrite, denyRead, denyWrite) == ShareResult::Refused) {
        ::close(fd);
        return kDosSharingViolation;
    }
    // Emptied only once the sharing modes allow it: a file another open protects stays whole.
    if (replace && ::ftruncate(fd, 0) != 0) {
        // Saved first, because close may change errno.
        int error = errno;
        ::close(fd);
        return DosErrorFromErrno(error);
    }
    // From here on the table holds the descriptor, and DosClose is what gives it back.
    Handles().Put(free, OpenFile{fd, canRead, canWrite});
    handle = free;
    if (actionTaken)
        *actionTaken = taken;
    return kDosOk;
}

uint16_t DosOpen(const char* path, uint8_t mode, HFILE& handle)
{
    // The attributes matter only when a file is created, which this action rules out, so 0 will
    // do.
    return DosExtendedOpen(path, mode, 0, kDosOpenIfExists | kDosFailIfMissing, handle);
}

uint16_t DosCreate(const char* path, uint16_t attributes, HFILE& handle)
{
    // An existing file is emptied and keeps its permissions; the attributes take effect only when
    // the file is new.
    return DosExtendedOpen(path, kDosAccessReadWrite, attributes, kDosReplaceIfExists | kDosCreateIfMissing, handle);
}

uint16_t DosClose(HFILE handle)
{
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    // Copied out first, because Remove resets the slot that file points to. The handle is freed
    // even when the close then reports an error.
    int fd = file->fd;
    Handles().Remove(handle);
    // The injected error replaces only the answer: the host descriptor is closed all the same,
    // which also lets go of its locks.
    if (uint16_t fault = TakeFault(DosFault::Close)) {
        ::close(fd);
        return fault;
    }
    // On Linux the descriptor is gone even when close reports EINTR, so that counts as success; a
    // second try could close a number already given to another file.
    if (::close(fd) != 0 && errno != EINTR)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosRead(HFILE handle, void* buffer, uint16_t count, uint16_t& done)
{
    done = 0;
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    if (!file->canRead)
        return kDosAccessDenied;
    if (count && !buffer)
        return kDosInvalidParameter;
    if (uint16_t fault = TakeFault(DosFault::Read))
        return fault;
    uint16_t total = 0;
    // One host read may return less than asked, so it is repeated until count is reached or the
    // file ends. A done below count with kDosOk therefore means the end of the file.
    while (total < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // done is still 0 here, even if earlier rounds have read bytes and moved the position.
            return errno == EIO ? kDosReadFault : DosErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        total = uint16_t(total + n);
    }
    done = total;
    return kDosOk;
}

uint16_t DosWrite(HFILE handle, const void* buffer, uint16_t count, uint16_t& done)
{
    IgnoreFileSizeSignal();
    done = 0;
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    if (!file->canWrite)
        return kDosAccessDenied;
    // An injected full disk shows as success with 0 bytes done, the same answer a real one gives
    // below.
    if (uint16_t fault = TakeFault(DosFault::Write))
        return fault == kDosDiskFull ? kDosOk : fault;
    // Writing 0 bytes sets the file's size to the current position, as in DOS: at position 100, a
    // file of 300 bytes is cut to 100 and one of 50 grows to 100. This comes before the buffer
    // check, so a null buffer is accepted here.
    if (count == 0) {
        off_t position = ::lseek(file->fd, 0, SEEK_CUR);
        if (position < 0 || ::ftruncate(file->fd, position) != 0)
            return errno == EFBIG || errno == ENOSPC ? kDosOk : DosErrorFromErrno(errno);
        return kDosOk;
    }
    if (!buffer)
        return kDosInvalidParameter;
    // A write budget cuts this write short once it is spent, as a full disk would.
    uint16_t allowed = count;
    // With 10 bytes left and a count of 25, allowed is 10 and the budget falls to 0, so later
    // writes store nothing. The budget is shared by all handles and charged before the host write.
    if (WriteBudget() >= 0) {
        allowed = uint16_t(std::min<int64_t>(count, WriteBudget()));
        WriteBudget() -= allowed;
    }
    uint16_t total = 0;
    while (total < allowed) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + total, allowed - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A full disk is a short write, as DOS reports it.
            if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)
                break;
            return errno == EIO ? kDosWriteFault : DosErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        total = uint16_t(total + n);
    }
    // kDosOk does not say that everything was written: the caller has to compare done with count.
    done = total;
    return kDosOk;
}

uint16_t DosSeek(HFILE handle, int32_t distance, uint8_t method, uint32_t& newPosition)
{
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    // An unknown method becomes -1 and is refused before any fault is used up.
    int whence = method == kDosSeekStart     ? SEEK_SET
                 : method == kDosSeekCurrent ? SEEK_CUR
                 : method == kDosSeekEnd     ? SEEK_END
                                             : -1;
    if (whence < 0)
        return kDosInvalidFunction;
    if (uint16_t fault = TakeFault(DosFault::Seek))
        return fault;
    // The target is worked out here and not by lseek, so that one that is out of range gets its
    // DOS code while the position is still unmoved.
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = ::lseek(file->fd, 0, SEEK_CUR);
    else if (whence == SEEK_END) {
        // Asking for the size leaves the position alone, which seeking to the end would not.
        struct stat st {};
        if (::fstat(file->fd, &st) != 0)
            return DosErrorFromErrno(errno);
        base = st.st_size;
    }
    if (base < 0)
        return DosErrorFromErrno(errno);
    // From the start the distance is unsigned, as DOS takes it; from elsewhere signed.
    long long target = whence == SEEK_SET ? (long long)uint32_t(distance) : (long long)base + distance;
    // At position 100 a distance of -150 from the current position gives -50 and fails here. From
    // the start, a distance of -1 is 4294967295 and is accepted.
    if (target < 0)
        return kDosNegativeSeek;
    // newPosition has 32 bits, so a larger target could not be reported.
    if (target > 0xFFFFFFFFLL)
        return kDosInvalidParameter;
    if (::lseek(file->fd, off_t(target), SEEK_SET) < 0)
        return DosErrorFromErrno(errno);
    newPosition = uint32_t(target);
    return kDosOk;
}

uint16_t DosCommit(HFILE handle)
{
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    if (uint16_t fault = TakeFault(DosFault::Commit))
        return fault;
    // EINVAL and EROFS come from descriptors that have nothing to sync, which is no failure for
    // the program.
    if (::fsync(file->fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno == EIO ? kDosWriteFault : DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosSetFileSize(HFILE handle, uint32_t size)
{
    IgnoreFileSizeSignal();
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    if (!file->canWrite)
        return kDosAccessDenied;
    // The file position does not move: after a cut it may lie beyond the new end. Added bytes read
    // as zeros.
    if (::ftruncate(file->fd, off_t(size)) != 0)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosGetFileSize(HFILE handle, uint32_t& size)
{
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    struct stat st {};
    if (::fstat(file->fd, &st) != 0)
        return DosErrorFromErrno(errno);
    // Sizes beyond 32 bits are capped: 5 GB is reported as 4294967295 and not as the remainder
    // above 4 GB.
    size = st.st_size > off_t(0xFFFFFFFFLL) ? 0xFFFFFFFFu : uint32_t(st.st_size);
    return kDosOk;
}

uint16_t DosGetFileAttributes(const char* path, uint16_t& attributes)
{
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (!resolved.exists)
        return kDosFileNotFound;
    struct stat st {};
    if (::stat(resolved.host.c_str(), &st) != 0)
        return DosErrorFromErrno(errno);
    uint16_t attrs = 0;
    // The host mode has no archive bit, so whatever is not a directory is reported as having it.
    if (S_ISDIR(st.st_mode))
        attrs |= kDosAttrDirectory;
    else
        attrs |= kDosAttrArchive;
    if (!IsWritable(st))
        attrs |= kDosAttrReadOnly;
    // A leading dot is how Unix hosts mark a hidden name; a drive's root has no name to test.
    if (!resolved.parts.empty() && resolved.parts.back()[0] == '.')
        attrs |= kDosAttrHidden;
    attributes = attrs;
    return kDosOk;
}

uint16_t DosSetFileAttributes(const char* path, uint16_t attributes)
{
    // Volume, directory and bits 6 to 15 cannot be set. Of the bits let through only read-only has
    // an effect, because the host mode has no place for the others.
    if (attributes & (kDosAttrVolume | kDosAttrDirectory | 0xFFC0))
        return kDosAccessDenied;
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (!resolved.exists)
        return kDosFileNotFound;
    struct stat st {};
    if (::stat(resolved.host.c_str(), &st) != 0)
        return DosErrorFromErrno(errno);
    mode_t perms = st.st_mode & 07777;
    // Read-only takes the write bit from owner, group and others, but clearing it gives it back to
    // the owner alone: 0664 becomes 0444 and then 0644.
    if (attributes & kDosAttrReadOnly)
        perms &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        perms |= S_IWUSR;
    // Without a change chmod is not called, so a file of another owner can be given the state it
    // already has.
    if (perms != (st.st_mode & 07777) && ::chmod(resolved.host.c_str(), perms) != 0)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosRename(const char* oldPath, const char* newPath)
{
    if (uint16_t fault = TakeFault(DosFault::Rename))
        return fault;
    ResolvedPath from, to;
    if (uint16_t error = ResolveExisting(oldPath, from))
        return error;
    if (!from.exists || from.parts.empty())
        return kDosFileNotFound;
    if (uint16_t error = ResolveExisting(newPath, to))
        return error;
    if (from.drive != to.drive)
        return kDosNotSameDevice;
    if (to.parts.empty())
        return kDosAccessDenied;
    // A change of case only finds the file itself under the new name.
    const bool sameFile = to.exists && to.host == from.host;
    std::string target = to.host;
    // The resolution answers with the name on disk, so the new spelling has to come from the
    // argument. Renaming a.txt to A.TXT finds to.host ending in a.txt; that name is cut off and
    // A.TXT put in its place. If the result equals the old name, there is nothing to do.
    if (sameFile) {
        std::string requested = newPath;
        std::size_t cut = requested.find_last_of("\\/:");
        std::string name = cut == std::string::npos ? requested : requested.substr(cut + 1);
        target = to.host.substr(0, to.host.size() - to.parts.back().size()) + name;
        if (target == from.host)
            return kDosOk;
    } else if (to.exists) {
        return kDosAccessDenied;
    }
    // Directories are not probed: DosExtendedOpen refuses them, so no handle here can hold one.
    if (!from.isDirectory && InUse(from.host))
        return kDosSharingViolation;
    // RENAME_NOREPLACE makes the host refuse a target that has appeared since the check above. It
    // is left out for a change of case, where a host file system that folds case would count the
    // file itself as that target.
    if (::renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, target.c_str(), sameFile ? 0 : RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return kDosAccessDenied;
        return DosErrorFromErrno(errno, kDosPathNotFound);
    }
    return kDosOk;
}

uint16_t DosReplaceFile(const char* sourcePath, const char* targetPath)
{
    if (uint16_t fault = TakeFault(DosFault::Replace))
        return fault;
    ResolvedPath from, to;
    if (uint16_t error = ResolveExisting(sourcePath, from))
        return error;
    if (!from.exists || from.isDirectory || from.parts.empty())
        return kDosFileNotFound;
    if (uint16_t error = ResolveExisting(targetPath, to))
        return error;
    if (from.drive != to.drive)
        return kDosNotSameDevice;
    if (to.parts.empty() || (to.exists && to.isDirectory))
        return kDosAccessDenied;
    // rename puts the source in the target's place in one step, so the target name leads to the
    // old file or the new one and is never absent in between. Unlike DosRename, this accepts an
    // existing target and does not probe for open handles.
    if (::rename(from.host.c_str(), to.host.c_str()) != 0)
        return DosErrorFromErrno(errno, kDosPathNotFound);
    // Makes the change of name lasting. The source's contents are not synced here, so a caller who
    // needs them on disk calls DosCommit before the replacement.
    SyncFolderOf(to.host);
    return kDosOk;
}

// Makes targetPath a further name of the file at existingPath, which keeps its own name. link
// cannot overwrite, so the file is first linked under scratchPath and that name is then renamed
// over the target. All three must be on one DOS drive.
uint16_t DosReplaceWithLink(const char* existingPath, const char* scratchPath, const char* targetPath)
{
    if (uint16_t fault = TakeFault(DosFault::Link))
        return fault;
    ResolvedPath from, scratch, to;
    if (uint16_t error = ResolveExisting(existingPath, from))
        return error;
    if (!from.exists || from.isDirectory || from.parts.empty())
        return kDosFileNotFound;
    if (uint16_t error = ResolveExisting(scratchPath, scratch))
        return error;
    if (uint16_t error = ResolveExisting(targetPath, to))
        return error;
    if (from.drive != scratch.drive || from.drive != to.drive)
        return kDosNotSameDevice;
    if (scratch.parts.empty() || to.parts.empty() || (to.exists && to.isDirectory))
        return kDosAccessDenied;
    // The scratch name must be free, because a failure further down deletes it.
    if (scratch.exists)
        return kDosFileExists;
    if (::link(from.host.c_str(), scratch.host.c_str()) != 0) {
        if (errno == EEXIST || errno == ENOENT || errno == ENOTDIR)
            return DosErrorFromErrno(errno, kDosPathNotFound);
        // One DOS drive can span several host file systems, so EXDEV is possible even after the
        // drive check. The remaining errors are reported as a host that does not support the link.
        return errno == EXDEV ? kDosNotSameDevice : kDosNotSupported;
    }
    // The second name goes again whatever holds the file: it is this call's own.
    uint16_t error = TakeFault(DosFault::Replace);
    // An injected Replace error takes the place of the rename, which lets a test reach the removal
    // of the scratch name.
    if (error == 0 && ::rename(scratch.host.c_str(), to.host.c_str()) != 0)
        error = DosErrorFromErrno(errno, kDosPathNotFound);
    if (error != 0) {
        ::unlink(scratch.host.c_str());
        return error;
    }
    SyncFolderOf(to.host);
    return kDosOk;
}

uint32_t DosFolderSyncCount() { return FolderSyncs(); }

// Follows the links of the last component by hand, because realpath fails when the final file does
// not exist, and a link may point to a name not yet created. If the last component is no link, the
// caller gets path back as given.
uint16_t DosFinalPath(const char* path, std::string& finalPath)
{
    // Bounds the walk, so that links pointing at each other cannot keep it going.
    constexpr int kMaxLinks = 40;
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    finalPath = path;
    std::string host = resolved.host;
    bool followed = false;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char target[4096];
        // readlink does not add a NUL, so one byte is kept free for it.
        const ssize_t length = ::readlink(host.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return DosErrorFromErrno(errno);
        target[length] = '\0';
        std::string next = target;
        // A relative target counts from the link's own folder: /a/b/link pointing to ../c gives
        // /a/b/../c. With no links among the folders, realpath below turns that into /a/c.
        if (next[0] != '/')
            next = host.substr(0, host.rfind('/') + 1) + next;
        host = next;
        followed = true;
    }
    if (!followed)
        return kDosOk;
    // The folder of the final name is made canonical; the name itself is the link's target.
    const std::size_t cut = host.rfind('/');
    char folder[PATH_MAX];
    if (::realpath(cut == 0 ? "/" : host.substr(0, cut).c_str(), folder) == nullptr)
        return DosErrorFromErrno(errno, kDosPathNotFound);
    std::string canonical = folder;
    // realpath ends in a slash only for the root, where another would double it.
    if (canonical.back() != '/')
        canonical += '/';
    return HostPathToDosPath(canonical + host.substr(cut + 1), finalPath);
}

bool DosSameFile(const char* a, const char* b)
{
    ResolvedPath first, second;
    struct stat one {};
    struct stat other {};
    // Device and inode together identify a host file, so two hard links, or a link and its target,
    // are the same file. A missing file or any error answers false.
    return ResolveExisting(a, first) == 0 && ResolveExisting(b, second) == 0 && first.exists && second.exists &&
           ::stat(first.host.c_str(), &one) == 0 && ::stat(second.host.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

uint16_t DosCopyPermissions(const char* fromPath, HFILE handle)
{
    OpenFile* file = Handles().Find(handle);
    if (!file)
        return kDosInvalidHandle;
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(fromPath, resolved))
        return error;
    struct stat from {};
    if (!resolved.exists || ::stat(resolved.host.c_str(), &from) != 0)
        return kDosFileNotFound;
    struct stat to {};
    if (::fstat(file->fd, &to) != 0)
        return DosErrorFromErrno(errno);
    // The group first (an owner may give a file any group of their own), then the owner.
    if (to.st_gid != from.st_gid && ::fchown(file->fd, uid_t(-1), from.st_gid) != 0 && errno != EPERM)
        return DosErrorFromErrno(errno);
    // EPERM is let pass, as an ordinary user cannot give files away; the file then keeps its owner
    // and still gets the mode.
    if (to.st_uid != from.st_uid && ::fchown(file->fd, from.st_uid, gid_t(-1)) != 0 && errno != EPERM)
        return DosErrorFromErrno(errno);
    // The mode comes last, because a change of owner or group can clear the set-user-ID and
    // set-group-ID bits.
    if (::fchmod(file->fd, from.st_mode & 07777) != 0)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosDelete(const char* path)
{
    if (uint16_t fault = TakeFault(DosFault::Delete))
        return fault;
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (!resolved.exists)
        return kDosFileNotFound;
    if (resolved.isDirectory || resolved.parts.empty())
        return kDosAccessDenied;
    struct stat st {};
    // lstat looks at the name itself, as unlink does: a link is removed without its target, so the
    // target's mode has no say.
    if (::lstat(resolved.host.c_str(), &st) != 0)
        return DosErrorFromErrno(errno);
    // The host would allow the removal, since unlink depends on the folder's permissions and not
    // the file's. The DOS read-only rule has to be kept here.
    if (S_ISREG(st.st_mode) && !IsWritable(st))
        return kDosAccessDenied;
    if (InUse(resolved.host))
        return kDosSharingViolation;
    if (::unlink(resolved.host.c_str()) != 0)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

// Removes path only while otherName is a different name of the same file, so the contents live on
// under that one. Unlike DosDelete it is stopped neither by the read-only attribute nor by an open
// handle.
uint16_t DosDeleteSecondName(const char* path, const char* otherName)
{
    ResolvedPath resolved, other;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (uint16_t error = ResolveExisting(otherName, other))
        return error;
    if (!resolved.exists)
        return kDosFileNotFound;
    struct stat mine {};
    struct stat theirs {};
    // A missing otherName fails here too, and path is then kept.
    if (::lstat(resolved.host.c_str(), &mine) != 0 || ::lstat(other.host.c_str(), &theirs) != 0)
        return kDosAccessDenied;
    if (!S_ISREG(mine.st_mode) || mine.st_dev != theirs.st_dev || mine.st_ino != theirs.st_ino ||
        resolved.host == other.host)
        return kDosAccessDenied;
    if (::unlink(resolved.host.c_str()) != 0)
        return DosErrorFromErrno(errno);
    return kDosOk;
}

uint16_t DosMakeDirectory(const char* path)
{
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (resolved.exists || resolved.parts.empty())
        return kDosAccessDenied;
    // The umask narrows the 0777.
    if (::mkdir(resolved.host.c_str(), 0777) != 0)
        return DosErrorFromErrno(errno, kDosPathNotFound);
    return kDosOk;
}

uint16_t DosRemoveDirectory(const char* path)
{
    ResolvedPath resolved;
    if (uint16_t error = ResolveExisting(path, resolved))
        return error;
    if (!resolved.exists || !resolved.isDirectory)
        return kDosPathNotFound;
    if (resolved.parts.empty())
        return kDosAccessDenied;
    // The current directory of its drive cannot go.
    std::string here;
    char buffer[4096];
    if (DosGetCurrentDirectory(resolved.drive, buffer, sizeof buffer) == kDosOk) {
        ResolvedPath current;
        std::string dos = std::string(1, char('A' + resolved.drive - 1)) + ":\\" + buffer;
        // Compared as host paths, so that the spelling does not matter. The host knows nothing of
        // the current directories kept by this layer and would remove an empty one. A parent of
        // the current directory needs no check, because it is not empty and rmdir refuses it.
        if (ResolveDosPath(dos.c_str(), current) == kDosOk && current.host == resolved.host)
            return kDosAccessDenied;
    }
    if (::rmdir(resolved.host.c_str()) != 0)
        return DosErrorFromErrno(errno, kDosPathNotFound);
    return kDosOk;
}

namespace {

// Descriptors the host libraries (display, fonts, sanitizers) may hold beside the program's.
constexpr rlim_t kHostDescriptors = 64;

// Raises the soft limit when it is too low and never lowers it; failures are ignored. For 255
// handles wanted is 319, so a soft limit of 256 under a hard limit of 4096 becomes 319, while a
// hard limit of 300 would stop it at 300.
void AllowOpenDescriptors(UINT handles)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(handles) + kHostDescriptors;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

UINT SetHandleCount(UINT count)
{
    // The descriptor limit follows the granted count and not the one asked for, which may lie
    // outside 5 to 255.
    const UINT granted = Handles().SetCount(count);
    AllowOpenDescriptors(granted);
    return granted;
}

UINT HandleCount() { return Handles().Count(); }
int DosOpenFileCount() { return Handles().OpenCount(); }

UINT SetErrorMode(UINT mode)
{
    UINT previous = g_errorMode;
    g_errorMode = mode;
    return previous;
}

void InjectDosFault(DosFault kind, uint16_t error, int skip)
{
    // Replaces a fault of the same kind that is still waiting. error must not be 0, since that is
    // how TakeFault says that no fault is due.
    Faults()[std::size_t(kind)] = PendingFault{true, error, skip < 0 ? 0 : skip};
}

// A limit of 0 makes the next write of one or more bytes meet a full disk.
void InjectDosWriteLimit(uint32_t bytes) { WriteBudget() = int64_t(bytes); }

void ClearDosFaults()
{
    for (auto& fault : Faults())
        fault = PendingFault();
    // -1 and not 0, which would mean a disk already full.
    WriteBudget() = -1;
}

int DosHostDescriptor(HFILE handle)
{
    // The descriptor still belongs to the table, so the caller must not close it.
    OpenFile* file = Handles().Find(handle);
    return file ? file->fd : -1;
}

}  // namespace win
