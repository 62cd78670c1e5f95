// DOS error codes as the file services return them (0 = success), and the translation of
// host errors into them.
#pragma once

#include <cstdint>

namespace win {

constexpr uint16_t kDosOk = 0;
constexpr uint16_t kDosInvalidFunction = 1;
constexpr uint16_t kDosFileNotFound = 2;
constexpr uint16_t kDosPathNotFound = 3;
constexpr uint16_t kDosTooManyOpenFiles = 4;
constexpr uint16_t kDosAccessDenied = 5;
constexpr uint16_t kDosInvalidHandle = 6;
constexpr uint16_t kDosNotEnoughMemory = 8;
constexpr uint16_t kDosInvalidAccess = 12;
constexpr uint16_t kDosInvalidDrive = 15;
constexpr uint16_t kDosNotSameDevice = 17;
constexpr uint16_t kDosNoMoreFiles = 18;
constexpr uint16_t kDosWriteFault = 29;
constexpr uint16_t kDosReadFault = 30;
constexpr uint16_t kDosGeneralFailure = 31;
constexpr uint16_t kDosSharingViolation = 32;
constexpr uint16_t kDosNotSupported = 50;
constexpr uint16_t kDosFileExists = 80;
constexpr uint16_t kDosInvalidParameter = 87;
constexpr uint16_t kDosDiskFull = 112;
constexpr uint16_t kDosBufferTooSmall = 111;
constexpr uint16_t kDosNegativeSeek = 131;
constexpr uint16_t kDosNameTooLong = 206;

// The DOS code for a host errno. notFound is what ENOENT means at the call site (2 for a
// file, 3 for a directory on the way).
uint16_t DosErrorFromErrno(int error, uint16_t notFound = kDosFileNotFound);

}  // namespace win
