// Calls through a services table: a set entry is called with the arguments and its answer
// kept; an unset one answers the caller's default and is reported by name.
#include "core/service_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names passed to Record, in call order. The tests share this list, so SetUp empties it before
// each one.
std::vector<std::string> reported;
void Record(const char* name) { reported.push_back(name); }

class ServiceCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reported.clear();
        // The setter hands back the reporter it replaces, which TearDown puts back.
        saved_ = SetMissingServiceReporter(Record);
    }
    void TearDown() override { SetMissingServiceReporter(saved_); }

private:
    MissingServiceReporter saved_ = nullptr;
};

// Add and Note both write here, so an unchanged value shows that neither ran.
int lastSum = 0;
int Add(int a, int b) { return lastSum = a + b; }
void Note(int value) { lastSum = value; }

TEST_F(ServiceCallTest, ASetEntryIsCalledAndNothingIsReported)
{
    int (*add)(int, int) = Add;
    void (*note)(int) = Note;
    // The -1 is the caller's default; 2 + 3 = 5 differs from it, so the answer can only come from
    // Add.
    EXPECT_EQ(CallService(add, "Table.add", -1, 2, 3), 5);
    CallService(note, "Table.note", 9);
    EXPECT_EQ(lastSum, 9);
    EXPECT_TRUE(ServiceIsSet(add, "Table.add"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ServiceCallTest, AnUnsetEntryAnswersTheDefaultAndIsReportedEachCall)
{
    int (*add)(int, int) = nullptr;
    void (*note)(int) = nullptr;
    lastSum = 0;
    EXPECT_EQ(CallService(add, "Table.add", -1, 2, 3), -1);
    CallService(note, "Table.note", 9);
    EXPECT_EQ(lastSum, 0) << "nothing was called";
    EXPECT_FALSE(ServiceIsSet(add, "Table.add"));
    // The third name comes from ServiceIsSet, which reports an unset entry too; the repeated name
    // is not suppressed.
    EXPECT_EQ(reported, (std::vector<std::string>{"Table.add", "Table.note", "Table.add"}));
}

TEST_F(ServiceCallTest, TheReporterCanBeReplacedAndPutBack)
{
    // Relies on SetUp having installed Record.
    EXPECT_EQ(SetMissingServiceReporter(nullptr), &Record);
    EXPECT_EQ(SetMissingServiceReporter(Record), nullptr);
}

}  // namespace
