// A field's reader, learnt once from one record of a kind, reads the text FieldText makes for
// every field of every record of the kind: stored values, handlers' values, percent fields,
// formulas, lists and references (each read from the record it leads to), and nothing for the
// kind's template.
#include "model_test_support.h"

#include "model/field_text_reader.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/task_fields.h"

#include <string>
#include <vector>

namespace {

class FieldTextReaderTest : public modeltest::ModelFixture {
protected:
    // The fields of records whose reader's text differs from their field text, each as
    // "index: field text / read text", or whose reader answers another length.
    std::vector<std::string> Differences(DataRecord& sample, const std::vector<DataRecord*>& records)
    {
        std::vector<std::string> differing;
        for (int16_t index = 0; index < sample.TotalFieldCount(); ++index) {
            const FieldTextReader reader(sample, index);
            for (DataRecord* record : records) {
                char read[kFieldTextBuffer];
                const std::size_t length = reader.Read(*record, read);
                const std::string shown = Text(*record, index);
                if (shown != read)
                    differing.push_back(std::to_string(index) + ": " + shown + " / " + read);
                else if (length != shown.size())
                    differing.push_back(std::to_string(index) + ": " + shown + " answered as " +
                                        std::to_string(length) + " characters");
            }
        }
        return differing;
    }
};

TEST_F(FieldTextReaderTest, EveryFieldOfATaskReadsAsItsFieldText)
{
    Task* first = AddTask("Survey, \"north\"", 960);
    Task* second = AddTask("Pour", 480);
    ASSERT_EQ(first->SetFieldText(TaskField::Notes, "long note", FieldTextMode::Undo), 0);
    ASSERT_EQ(second->SetFieldText(TaskField::Text1, "lot 12", FieldTextMode::Undo), 0);
    ASSERT_EQ(second->SetFieldText(TaskField::Date1, "2/14/27", FieldTextMode::Undo), 0);
    ASSERT_EQ(second->AddPredecessor(first, FinishToStart), 0);
    first->ResetCaches();
    second->ResetCaches();
    // Learnt from one task, read from the other as well, and from the template (empty).
    EXPECT_EQ(Differences(*first, {first, second, GetPrototypes().taskTemplate}), std::vector<std::string>{});
}

TEST_F(FieldTextReaderTest, EveryFieldOfALinkAndOfAProjectReadsAsItsFieldText)
{
    Task* first = AddTask("Survey", 960);
    Task* second = AddTask("Pour", 480);
    ASSERT_EQ(second->AddPredecessor(first, StartToStart), 0);
    Link* link = second->FirstPredecessor();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Differences(*link, {link, GetPrototypes().linkTemplate}), std::vector<std::string>{});
    EXPECT_EQ(Differences(*project_, {project_, GetPrototypes().projectTemplate}), std::vector<std::string>{});
}

// A decimal field's reader keeps the text of each value it made: a value read again reads the
// same text, and values that differ only in their low bits (a quarter, a half, an eighth)
// each read their own, as their field texts show them.
TEST_F(FieldTextReaderTest, ADecimalFieldReadAgainReadsEachValueAsItsFieldText)
{
    std::vector<DataRecord*> tasks;
    for (const char* percent : {"25%", "50%", "12.5%", "25%", "0%", "100%", "50%", "37.5%"}) {
        Task* task = AddTask("Pour", 960);
        ASSERT_EQ(task->SetFieldText(TaskField::PercentComplete, percent, FieldTextMode::Undo), 0) << percent;
        tasks.push_back(task);
    }
    const FieldTextReader reader(*tasks[0], TaskField::PercentComplete);
    std::vector<std::string> read;
    std::vector<std::string> shown;
    for (DataRecord* task : tasks) {
        char text[kFieldTextBuffer];
        read.emplace_back(text, reader.Read(*task, text));
        shown.push_back(Text(*task, TaskField::PercentComplete));
    }
    EXPECT_EQ(read, shown);
    EXPECT_EQ(read[1], "50.00%");
    EXPECT_EQ(read[2], "12.50%");
}

// A reference's text is read from the record each record leads to, not from the one the
// reader learnt the reference from: tasks of two projects show their own project's fields.
TEST_F(FieldTextReaderTest, AReferenceIsReadFromTheRecordEachRecordLeadsTo)
{
    Task* north = AddTask("Survey");
    ASSERT_EQ(project_->SetFieldText(ProjectField::ProjectName, "North", FieldTextMode::Undo), 0);
    Project other;
    ASSERT_EQ(other.SetFieldText(ProjectField::ProjectName, "South", FieldTextMode::Undo), 0);
    auto* south = new Task(&other);
    other.AppendTask(south);
    south->taskNumber = 7;

    const FieldTextReader reader(*north, TaskField::ProjectName);
    char read[kFieldTextBuffer];
    EXPECT_EQ(std::string(read, reader.Read(*north, read)), "North");
    EXPECT_EQ(std::string(read, reader.Read(*south, read)), "South");
    EXPECT_EQ(Differences(*north, {north, south}), std::vector<std::string>{});
    testsupport::FreeSheetTasks(other);
}

}  // namespace
