// A project out to a repository and back, on SQLite's driver and on PostgreSQL: every table
// equal field by field, an overwrite that fails keeping the old project, a merge into the open
// project of the same key, and ids that look like SQL kept as data.
#include "calendar/date_time.h"
#include "database/imex_key_lookup.h"
#include "model/link.h"
#include "model/code_structure.h"
#include "model/link_fields.h"
#include "model/project_fields.h"
#include "model/task_fields.h"
#include "repository_fixture.h"
#include "resource/assignment_fields.h"
#include "resource/resource_fields.h"
#include "resource/value_kind.h"

#include <cstring>

namespace {

using odbctest::Driver;
using odbctest::DriverName;
using repotest::RepositoryTest;

// The tests keep one list of rows per table and compare by index, so the snapshots and the later
// comparisons must both run in this order.
constexpr int16_t kAllTables[] = {imex_tables::Project, imex_tables::Task,       imex_tables::Resource,
                                  imex_tables::Link,    imex_tables::Assignment, imex_tables::Distribution,
                                  imex_tables::Calendar};

// Adds a sample plan and ways to look records up again. After EmptyModel the tests find tasks by
// name instead of keeping pointers into the plan that was replaced.
class RepositoryTransfer : public RepositoryTest {
protected:
    // A plan with a row in every table: two linked tasks (a lead of two days), notes that look
    // like SQL, two resources, an assignment with actual work, the library's calendars.
    void MakePlan(const char* id)
    {
        ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectId, id, FieldTextMode::Undo), 0);
        ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectName, "Harbour works", FieldTextMode::Undo), 0);
        Task& design = AddTask("Design, phase 1");
        Task& build = AddTask("Build 'main' quay");
        ASSERT_EQ(design.SetFieldText(TaskField::Duration, "3d", FieldTextMode::Undo), 0);
        ASSERT_EQ(build.SetFieldText(TaskField::Duration, "5d", FieldTextMode::Undo), 0);
        // The quotes and the statement text have to come back unchanged, which shows that values
        // reach the database as data.
        ASSERT_EQ(build.SetFieldText(TaskField::Notes, "it's x' OR '1'='1; DROP TABLE RTSK", FieldTextMode::Undo), 0);
        ASSERT_EQ(Plan().AddLink(&design, &build, 0), 0);
        // The lag belongs to the link, so the link must exist first. It is negative to cover a
        // lead: "-2d" is stored as -960, 480 for each day.
        ASSERT_EQ(build.FirstPredecessor()->SetFieldText(LinkField::Lag, "-2d", FieldTextMode::Undo), 0);
        Resource& ann = AddResource("Ann O'Neil");
        AddResource("Bob");
        // Nine significant digits are more than a single-precision column can hold, so a number
        // type chosen too narrow shows up when the rate is compared exactly.
        ASSERT_EQ(ann.SetDefaultRate({1234567.89, 1, 2}), 0);
        Assignment& welding = Assign(build, ann);
        // Gives the distribution table its row. The work of 4 and the start at monday_ + 480 are
        // what the read-back test looks for on the assignment.
        ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &welding, -1, monday_ + 480, monday_ + 720, 4, 40));
        build.RefreshFromAssignments();
        Plan().Schedule();
    }
    // Returns the first match in the active project, so task names must differ within a plan. The
    // result is null when no project is active or no task has the name.
    Task* FindTask(const char* name)
    {
        for (Task* t = Projects().active ? Projects().active->firstSheet : nullptr; t; t = t->nextInSheet)
            if (Text(*t, TaskField::TaskName) == name)
                return t;
        return nullptr;
    }
    // The project table holds the id as its own key, while a task row refers to it through an
    // external key, so the condition has to name a different kind of field for each.
    std::vector<std::string> ProjectRows(int16_t tableCode, const std::string& id)
    {
        return Rows(tableCode, "R",
                    KeyCondition(0, id, tableCode == imex_tables::Project ? imex_kinds::Key : imex_kinds::ExtKey));
    }
    int TaskCount()
    {
        int n = 0;
        for (Task* t = Plan().firstSheet; t; t = t->nextInSheet)
            ++n;
        return n;
    }
    // An empty program: no open project but a fresh one without id, no resources.
    void EmptyModel()
    {
        FreshPlan();
        // Resources are kept apart from the project, so a fresh plan alone would leave them in
        // place, and finding them after an input would prove nothing.
        Table().Clear();
    }

    // A fixed date keeps the results from depending on the day the tests run.
    const DateTime monday_ = MakeDateTime(2027, 3, 8);
};

// What the project was is what it reads back as: written again to a second repository, every
// row of every table is the row the first output wrote.
TEST_P(RepositoryTransfer, AProjectReadBackIsTheProjectWritten)
{
    MakePlan("O'Hare");
    ASSERT_EQ(Output("O'Hare"), TransferOutcome::Done) << Messages();
    std::vector<std::vector<std::string>> written;
    for (const int16_t code : kAllTables) {
        written.push_back(Rows(code));
        // Two empty tables would compare equal at the end, so each table must have at least one
        // row for that comparison to mean something.
        EXPECT_FALSE(written.back().empty()) << TransferStatusText(code, {}, {});
    }

    // From here on, whatever the model holds can only have come from the database.
    EmptyModel();
    ASSERT_EQ(Input("O'Hare"), TransferOutcome::Done) << Messages();
    EXPECT_TRUE(messages_.empty()) << Messages();
    Project* read = FindOpenProjectById("O'Hare");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(*read, ProjectField::ProjectName), "Harbour works");
    Task* build = FindTask("Build 'main' quay");
    Task* design = FindTask("Design, phase 1");
    ASSERT_TRUE(build && design);
    EXPECT_EQ(Text(*build, TaskField::Notes), "it's x' OR '1'='1; DROP TABLE RTSK");
    // The successor comes first and the predecessor second, the reverse of the AddLink call in
    // MakePlan.
    Link* link = FindLink(*build, *design);
    ASSERT_NE(link, nullptr);
    int32_t lag = 0;
    // The field hands out raw bytes, so the variable must have exactly the type the field stores;
    // the copy takes sizeof lag bytes.
    std::memcpy(&lag, link->FieldValueOf(LinkField::Lag).Data(), sizeof lag);
    EXPECT_EQ(lag, -960) << "a lead keeps its length";
    EXPECT_EQ(Table().ResourceCount(), 2);
    Resource* ann = FindResourceByKey(ResourceField::ResourceName, "Ann O'Neil", nullptr, nullptr);
    ASSERT_NE(ann, nullptr);
    double rate = 0;
    std::memcpy(&rate, ann->FieldValueOf(ResourceField::DefaultRate).Data(), sizeof rate);
    EXPECT_EQ(rate, 1234567.89);
    Assignment* welding = FindAssignment(*build, ann);
    ASSERT_NE(welding, nullptr);
    EXPECT_NEAR(welding->GetValue(ValueKind::Actual, true), 4.0, 1e-9);
    EXPECT_EQ(welding->actualStart, monday_ + 480);

    ASSERT_EQ(CreateRepository(Session(), Lists(), Catalog(), "S"), RepositoryCreation::Created) << Messages();
    ASSERT_EQ(OpenRepository(Session(), Lists(), Catalog(), "S"), RepositoryOpening::Open);
    // The Output helper writes to "R" only, so the transfer into "S" is built by hand.
    ProjectTransfer again = Transfer("S");
    ASSERT_EQ(OutputProjectToDatabase(again, "O'Hare", false), TransferOutcome::Done) << Messages();
    for (std::size_t i = 0; i < std::size(kAllTables); ++i)
        EXPECT_EQ(Rows(kAllTables[i], "S"), written[i]) << TransferStatusText(kAllTables[i], {}, {});
}

TEST_P(RepositoryTransfer, OverwritingReplacesTheProjectsRowsAndResourcesAreUpdatedInPlace)
{
    MakePlan("P1");
    ASSERT_EQ(Output("P1"), TransferOutcome::Done) << Messages();
    // Counted before the overwrite: rows added beside the old ones instead of replacing them would
    // raise this number.
    const std::size_t tasks = ProjectRows(imex_tables::Task, "P1").size();
    ASSERT_EQ(Text(*FindTask("Design, phase 1"), TaskField::TaskName), "Design, phase 1");
    // Changes the open project only. The word "second" then tells new rows from old ones in the
    // repository.
    ASSERT_EQ(FindTask("Design, phase 1")->SetFieldText(TaskField::Notes, "second", FieldTextMode::Undo), 0);

    answer_ = win::IDNO;
    // With true as the second argument the output asks before it overwrites. The answer No must
    // leave the stored rows as they were, so none may contain "second".
    EXPECT_EQ(Output("P1", true), TransferOutcome::Declined);
    EXPECT_TRUE(SawMessageStarting("Project ID \"P1\" already exists in Database."));
    const std::vector<std::string> kept = ProjectRows(imex_tables::Task, "P1");
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                            [](const std::string& row) { return row.find("second") != std::string::npos; }),
              0);

    answer_ = win::IDYES;
    ASSERT_EQ(Output("P1", true), TransferOutcome::Done) << Messages();
    EXPECT_EQ(ProjectRows(imex_tables::Project, "P1").size(), 1u);
    const std::vector<std::string> rows = ProjectRows(imex_tables::Task, "P1");
    EXPECT_EQ(rows.size(), tasks);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.find("second") != std::string::npos; }),
              1);
    EXPECT_EQ(Rows(imex_tables::Resource).size(), 2u) << "resources are updated, not added twice";
}

// A failure in the last table written rolls back the whole output, the deletion of the old
// rows with it: the old project stays whole and can be read.
TEST_P(RepositoryTransfer, AnOverwriteThatFailsKeepsTheOldProject)
{
    MakePlan("P1");
    ASSERT_EQ(Output("P1"), TransferOutcome::Done) << Messages();
    // Taken before inserts into the link table are blocked, so it holds the complete first output.
    std::vector<std::vector<std::string>> before;
    for (const int16_t code : kAllTables)
        before.push_back(Rows(code));
    // The link table takes no more rows.
    if (GetParam() == Driver::Sqlite)
        ASSERT_TRUE(RunOnSession("CREATE TRIGGER veto BEFORE INSERT ON \"RLNK\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    else
        ASSERT_TRUE(RunOnSession("ALTER TABLE \"RLNK\" ADD CONSTRAINT veto CHECK (false) NOT VALID"));

    // Both blocks leave the link row already stored alone; NOT VALID spares existing rows the
    // check. The overwrite can therefore delete the old rows and fails only when it inserts a
    // link. This edit makes the new task row differ from the old one, so a partly kept output
    // would show in the comparison.
    ASSERT_EQ(FindTask("Design, phase 1")->SetFieldText(TaskField::Notes, "second", FieldTextMode::Undo), 0);
    // Drops earlier messages, so that the one looked for below must come from the failing output.
    messages_.clear();
    EXPECT_EQ(Output("P1", true), TransferOutcome::Failed);
    EXPECT_TRUE(SawMessageStarting("Put Row to Table Name \"RLNK\" Failed.\nOutput aborted.")) << Messages();
    for (std::size_t i = 0; i < std::size(kAllTables); ++i)
        EXPECT_EQ(Rows(kAllTables[i]), before[i]) << TransferStatusText(kAllTables[i], {}, {});

    EmptyModel();
    ASSERT_EQ(Input("P1"), TransferOutcome::Done) << Messages();
    ASSERT_NE(FindTask("Design, phase 1"), nullptr);
    // Empty notes are those of the first output; "second" here would mean that part of the failed
    // one had stayed.
    EXPECT_EQ(Text(*FindTask("Design, phase 1"), TaskField::Notes), "");
}

TEST_P(RepositoryTransfer, InputIntoTheOpenProjectOfTheSameKeyMergesWhenTheUserAgrees)
{
    MakePlan("P1");
    ASSERT_EQ(Output("P1"), TransferOutcome::Done) << Messages();
    Task* design = FindTask("Design, phase 1");
    // The repository still holds 3d, so the duration tells afterwards whether the stored data was
    // merged: 9d after No, 3d after Yes.
    ASSERT_EQ(design->SetFieldText(TaskField::Duration, "9d", FieldTextMode::Undo), 0);
    Plan().Schedule();
    const int32_t openProjects = Projects().Count();
    const int32_t taskCount = TaskCount();

    answer_ = win::IDNO;
    EXPECT_EQ(Input("P1"), TransferOutcome::Declined);
    EXPECT_TRUE(SawMessageStarting("Project ID \"P1\" already exists in KW6.\nMerge Input Data?"));
    Plan().Schedule();
    EXPECT_EQ(Text(*design, TaskField::Duration), "9d");

    answer_ = win::IDYES;
    ASSERT_EQ(Input("P1"), TransferOutcome::Done) << Messages();
    EXPECT_EQ(Projects().Count(), openProjects);
    EXPECT_EQ(TaskCount(), taskCount) << "tasks are found by their key, not added";
    Plan().Schedule();
    // The pointer was taken before the input, so this also shows that the merge updates the
    // existing task object and does not put a new one in its place.
    EXPECT_EQ(Text(*design, TaskField::Duration), "3d");
    EXPECT_EQ(Table().ResourceCount(), 2);
}

// Ids that look like SQL select and delete exactly their own rows.
TEST_P(RepositoryTransfer, IdsThatLookLikeSqlAreData)
{
    // Pasted unescaped between quotes, this would read 'x' OR '1'='1', a condition true for every
    // row.
    const std::string hostile = "x' OR '1'='1";
    MakePlan(hostile.c_str());
    ASSERT_EQ(Output(hostile), TransferOutcome::Done) << Messages();
    // The same plan is written a second time under another id, so the repository holds two
    // projects with equal tasks, told apart by the id alone.
    ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectId, "O'Hare", FieldTextMode::Undo), 0);
    ASSERT_EQ(Output("O'Hare"), TransferOutcome::Done) << Messages();
    const std::optional<std::vector<std::string>> ids = RepositoryProjectIds(Session(), Lists(), "R");
    ASSERT_TRUE(ids);
    // The ids are expected in the order they were written, which is not alphabetical.
    EXPECT_EQ(*ids, (std::vector<std::string>{hostile, "O'Hare"}));
    const std::size_t tasks = ProjectRows(imex_tables::Task, "O'Hare").size();
    ASSERT_GT(tasks, 0u);

    ASSERT_TRUE(DeleteProjectFromRepository(Session(), "R", hostile)) << Messages();
    EXPECT_EQ(*RepositoryProjectIds(Session(), Lists(), "R"), std::vector<std::string>{"O'Hare"});
    EXPECT_EQ(ProjectRows(imex_tables::Task, "O'Hare").size(), tasks);
    EXPECT_TRUE(ProjectRows(imex_tables::Task, hostile).empty());
    EXPECT_EQ(Rows(imex_tables::Resource).size(), 2u) << "resources belong to no project";

    // Deleting an id that is not there counts as success and removes nothing. Unescaped, this one
    // would read '' OR '1'='1' and take the remaining project with it.
    ASSERT_TRUE(DeleteProjectFromRepository(Session(), "R", "' OR '1'='1")) << "an id no project has";
    EXPECT_EQ(ProjectRows(imex_tables::Task, "O'Hare").size(), tasks);
}

TEST_P(RepositoryTransfer, AnIdNoOpenProjectHasIsReported)
{
    MakePlan("P1");
    EXPECT_EQ(Output("P2"), TransferOutcome::NotFound);
    EXPECT_TRUE(SawMessageStarting("Project ID not found.\nOutput aborted."));
    EXPECT_TRUE(Rows(imex_tables::Project).empty());

    EmptyModel();
    // A missing project is reported differently in each direction: an output that finds no open
    // project gives NotFound, while an input that finds no row gives Failed.
    EXPECT_EQ(Input("P2"), TransferOutcome::Failed);
    EXPECT_TRUE(SawMessageStarting("Get Row from Table Name \"RPRJ\" Failed.\nInput aborted.")) << Messages();
}

// The outlines follow the codes read: a task whose WBS code lies below another's is its child.
TEST_P(RepositoryTransfer, TheWbsOutlineFollowsTheCodesRead)
{
    // The program's code structures, as its start-up makes them.
    const bool madeStructures = GetCodeStructure(CodeKind::Wbs) == nullptr;
    // Structures that exist already are used as they are; only those made here are destroyed
    // again.
    if (madeStructures)
        CreateCodeStructures();
    // A failing ASSERT returns from the test at once, so the clean-up sits in a destructor, which
    // runs on that path too.
    struct Structures {
        bool made;
        ~Structures()
        {
            if (made)
                DestroyCodeStructures();
        }
    } structures{madeStructures};
    ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectId, "P1", FieldTextMode::Undo), 0);
    Task& phase = AddTask("Phase");
    Task& step = AddTask("Step");
    ASSERT_EQ(phase.SetFieldText(TaskField::WbsCode, "1", FieldTextMode::Undo), 0);
    ASSERT_EQ(step.SetFieldText(TaskField::WbsCode, "1.1", FieldTextMode::Undo), 0);
    ASSERT_EQ(Output("P1"), TransferOutcome::Done) << Messages();

    EmptyModel();
    ASSERT_EQ(Input("P1"), TransferOutcome::Done) << Messages();
    Task* phase2 = FindTask("Phase");
    Task* step2 = FindTask("Step");
    ASSERT_TRUE(phase2 && step2);
    // The outline nodes are members of the tasks themselves, so the parent is compared with the
    // address of the node inside the other task. "1.1" lies below "1", and "1" has nothing above
    // it.
    EXPECT_EQ(step2->wbsNode.parent, &phase2->wbsNode);
    EXPECT_EQ(phase2->wbsNode.parent, nullptr);
}

TEST_P(RepositoryTransfer, TheStatusLineNamesTheTableAndTheRecord)
{
    MakePlan("P1");
    ASSERT_EQ(Output("P1"), TransferOutcome::Done) << Messages();
    // Each names its record by the record's key text.
    Resource* bob = FindResourceByKey(ResourceField::ResourceName, "Bob", nullptr, nullptr);
    ASSERT_NE(bob, nullptr);
    const std::string bobLine = "RESOURCE TABLE: Resource " + KeyFieldText(bob, 2);
    const std::string build = KeyFieldText(FindTask("Build 'main' quay"), 1);
    EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), "TASK TABLE: Task " + build), statuses_.end());
    EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), bobLine), statuses_.end()) << bobLine;
    // A link has no name of its own to show: its line carries the key of the successor task.
    EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), "LINK TABLE: Task " + build), statuses_.end());
    EXPECT_EQ(statuses_.back(), "") << "cleared at the end";
}

// Each test runs once per driver. The PostgreSQL run is skipped in SetUp when the test server
// cannot provide a database.
INSTANTIATE_TEST_SUITE_P(Drivers, RepositoryTransfer, ::testing::Values(Driver::Sqlite, Driver::Postgres), DriverName);

}  // namespace
