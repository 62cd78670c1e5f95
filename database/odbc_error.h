// The last ODBC error record and the message the user sees for it.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint16_t kOdbcHandleErrorId = 5056;       // "Handle Error"
inline constexpr uint16_t kOdbcUnspecifiedErrorId = 5057;  // "Unspecified Error"
inline constexpr uint16_t kOdbcErrorMessageId = 5058;      // "ODBC Error State %s\nNative Error %s\n%s"

inline constexpr int kOdbcMessageBytes = 512;

// ODBC return codes.
namespace odbcrc {
inline constexpr int16_t Success = 0;
inline constexpr int16_t SuccessWithInfo = 1;
inline constexpr int16_t NeedData = 99;
inline constexpr int16_t NoData = 100;
inline constexpr int16_t Error = -1;
inline constexpr int16_t InvalidHandle = -2;
}  // namespace odbcrc

// What SQLError answered last.
struct OdbcErrorRecord {
    int16_t returnCode = odbcrc::NoData;
    char sqlState[6] = {};
    std::string message;          // at most kOdbcMessageBytes - 1 characters
    int32_t nativeError = 0;
    int16_t reportedLength = 0;   // the full length the driver had to give

    void Clear() { *this = OdbcErrorRecord{}; }
    bool StateIs(const char* state) const;
};

// Turns what SQLError answered into the record the user is shown: an invalid handle becomes
// "Handle Error", an empty message "Unspecified Error", and a message cut by the buffer ends
// in "...".
void CompleteErrorRecord(OdbcErrorRecord& record);

// The three texts of the message box: the SQLSTATE, the native error in decimal, the message.
struct OdbcErrorTexts {
    std::string state;
    std::string native;
    std::string message;
};
OdbcErrorTexts ErrorTextsOf(const OdbcErrorRecord& record);
