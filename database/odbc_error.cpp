/*
 * Compares, completes and splits the error record that OdbcSession::ReportError fills and shows.
 */
#include "database/odbc_error.h"

#include "core/res_message.h"

#include <cstring>

bool OdbcErrorRecord::StateIs(const char* state) const
{
    return std::strncmp(sqlState, state, 5) == 0;
}

void CompleteErrorRecord(OdbcErrorRecord& record)
{
    if (record.returnCode == odbcrc::InvalidHandle) {
        record.message = LoadResText(kOdbcHandleErrorId);
        // A length of 1 keeps the last step from ending this text in dots.
        record.reportedLength = 1;
    }
    // Cuts to 511 characters, the most a 512-byte buffer holds beside its closing null.
    if (record.message.size() >= std::size_t(kOdbcMessageBytes))
        record.message.resize(kOdbcMessageBytes - 1);
    if (record.message.empty()) {
        record.message = LoadResText(kOdbcUnspecifiedErrorId);
        return;
    }
    // The driver had more to say than the buffer held: the kept text ends in "...".
    if (record.reportedLength > int16_t(record.message.size()) && record.message.size() >= 3)
        record.message.replace(record.message.size() - 3, 3, "...");
}

OdbcErrorTexts ErrorTextsOf(const OdbcErrorRecord& record)
{
    OdbcErrorTexts texts;
    // A state shorter than five characters ends at its null.
    texts.state.assign(record.sqlState, strnlen(record.sqlState, 5));
    texts.native = std::to_string(long(record.nativeError));
    texts.message = record.message;
    return texts;
}
