// The error record as the user is shown it.
#include "database/odbc_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds error records like those a driver hands back and checks what the user gets to read.
// CompleteErrorRecord changes a record in place, cutting a long message or filling in an empty
// one, and ErrorTextsOf turns a record into its three texts.
OdbcErrorRecord Record(int16_t rc, const std::string& message, int16_t reported)
{
    OdbcErrorRecord record;
    record.returnCode = rc;
    // Six bytes: the five characters of the state and the closing zero.
    std::memcpy(record.sqlState, "S1000", 6);
    record.message = message;
    record.reportedLength = reported;
    record.nativeError = -123;
    return record;
}

TEST(OdbcErrorRecord, LongMessageIsCutAndEndsInDots)
{
    OdbcErrorRecord record = Record(odbcrc::SuccessWithInfo, std::string(600, 'm'), 700);
    CompleteErrorRecord(record);
    // 508 characters of the message and three dots make 511, so position 505 starts the last three
    // letters before the dots.
    ASSERT_EQ(record.message.size(), 511u);
    EXPECT_EQ(record.message.substr(505), "mmm...");

    OdbcErrorRecord fits = Record(odbcrc::Success, "Table PLANSPRJ not found", 24);
    CompleteErrorRecord(fits);
    EXPECT_EQ(fits.message, "Table PLANSPRJ not found");
}

TEST(OdbcErrorRecord, InvalidHandleAndEmptyMessageGetTheProgramsWords)
{
    OdbcErrorRecord handle = Record(odbcrc::InvalidHandle, "", 0);
    CompleteErrorRecord(handle);
    // The return code alone chooses these words, and the reported length is set to 1.
    EXPECT_EQ(handle.message, "Handle Error");
    EXPECT_EQ(handle.reportedLength, 1);

    OdbcErrorRecord empty = Record(odbcrc::Success, "", 0);
    CompleteErrorRecord(empty);
    EXPECT_EQ(empty.message, "Unspecified Error");
}

TEST(OdbcErrorRecord, TextsOfTheMessage)
{
    const OdbcErrorTexts texts = ErrorTextsOf(Record(odbcrc::Success, "no such table", 13));
    EXPECT_EQ(texts.state, "S1000");
    EXPECT_EQ(texts.native, "-123");
    EXPECT_EQ(texts.message, "no such table");
    EXPECT_TRUE(Record(0, "", 0).StateIs("S1000"));
    EXPECT_FALSE(Record(0, "", 0).StateIs("IM001"));
}

}  // namespace
