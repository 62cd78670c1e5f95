/*
 * Turns a host errno into the DOS code the file services hand back, with one switch that folds
 * many host errors into few DOS codes.
 */
#include "platform/kernel/dos_error.h"

#include <cerrno>

namespace win {

uint16_t DosErrorFromErrno(int error, uint16_t notFound)
{
    switch (error) {
    case 0:
        return kDosOk;
    case ENOENT:
        return notFound;
    case ENOTDIR:
        return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return kDosAccessDenied;
    case EMFILE:
    case ENFILE:
        return kDosTooManyOpenFiles;
    case EBADF:
        return kDosInvalidHandle;
    case EEXIST:
        return kDosFileExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return kDosDiskFull;
    case ENAMETOOLONG:
        return kDosNameTooLong;
    case EXDEV:
        return kDosNotSameDevice;
    case ENOMEM:
        return kDosNotEnoughMemory;
    case EINVAL:
        return kDosInvalidParameter;
    case EAGAIN:
        return kDosSharingViolation;
    // An errno without a case of its own, such as EIO, ends here, so callers that want a read or
    // write fault test EIO first.
    default:
        return kDosGeneralFailure;
    }
}

}  // namespace win
