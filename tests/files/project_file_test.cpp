// A project saved to its file and opened again: every field of the project, its tasks, links
// and assignments comes back; damaged files are refused whole.
#include "files_fixture.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/res_message.h"
#include "files/file_password.h"
#include "files/setup_file_flags.h"
#include "model/find_or_create.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"
#include "resource/assignment_list_ops.h"

#include <set>

namespace {

using filestest::FilesFixture;

class ProjectFileTest : public FilesFixture {
protected:
    // Five tasks: an outline, links of every type with a lead and a lag, assignments with
    // time-phased values, a baseline, texts and notes, a task calendar and two passwords.
    void BuildRichProject()
    {
        a = AddTask("Survey", 960);
        b = AddTask("Foundations", 1440);
        c = AddTask("Frame", 2400);
        d = AddTask("Roof", 480);
        e = AddTask("Handover", 0);
        manager().Suspend();
        project_->projectName = "Harbour";
        project_->manager = "Mara";
        project_->projectId = "H-7";
        project_->texts[2] = "third text";
        project_->overviewNames[1] = "Phase";
        project_->priority = 77;
        a->wbsCode = "1";
        b->wbsCode = "1.1";
        b->notes = "Pour in dry weather.";
        b->texts[4] = "fifth";
        c->taskId = "FR-1";
        c->calendar = &calendar();
        d->priority = 12;
        d->dependencyDate = project_->startDate + 3 * 1440;
        e->requiredDate = project_->startDate + 30 * 1440;
        ASSERT_TRUE(project_->wbsOutline.Indent(&b->wbsNode));
        manager().Resume();
        ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        ASSERT_EQ(project_->AddLink(b, c, StartToStart), 0);
        ASSERT_EQ(project_->AddLink(c, d, FinishToFinish), 0);
        ASSERT_EQ(project_->AddLink(a, d, FinishToStart), 0);
        ASSERT_EQ(project_->AddLink(d, e, FinishToStart), 0);
        b->FirstPredecessor()->lag = 240;
        c->FirstPredecessor()->lag = -120;
        ASSERT_NE(FindOrAddAssignment(*b, ann), nullptr);
        ASSERT_NE(FindOrAddAssignment(*c, ann), nullptr);
        ASSERT_NE(FindOrAddAssignment(*c, bob), nullptr);
        project_->Schedule();
        c->baseStart = c->schedStart;
        c->baseFinish = c->schedFinish;
        c->ownAssignment.SetBaselineSpan(c->schedStart, c->schedFinish);
        ASSERT_TRUE(HashPassword("Harbour", project_->readOnlyPassword));
    }

    std::vector<std::string> FieldTexts(DataRecord& record, int16_t count)
    {
        std::vector<std::string> texts;
        for (int16_t i = 0; i < count; ++i)
            texts.push_back(Text(record, i));
        return texts;
    }

    static std::vector<uint8_t> AssignmentBytes(const Assignment& assignment, Project& project)
    {
        MemoryRecordStream stream;
        EXPECT_EQ(assignment.Write(stream, 50, CalendarsOfProject(&project), false), 0);
        return stream.Bytes();
    }

    Task *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
};

TEST_F(ProjectFileTest, EveryFieldOfAProjectComesBackFromItsFile)
{
    BuildRichProject();
    const std::string path = Path("HARBOUR.KWP");
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, true), 0);
    EXPECT_TRUE(project_->IsSaved());

    Project& back = NewProject();
    script_.passwords = {"harbour"};
    ASSERT_EQ(LoadProjectFile(0, path.c_str(), back, table), 0);
    EXPECT_EQ(script_.passwordAsked, 1);
    EXPECT_TRUE(back.file.IsReadOnly()) << "the Read-Only Password opened it";

    // Successors are listed from the active project's tasks, so the loaded one joins the open
    // projects and is active while its fields are read (the original while its own are). Proj# is
    // its place among them (project field 0, task field 75), and File Status (13) says the
    // Read-Only Password opened it: those differ on purpose.
    OpenProjects()->Add(&back);
    const std::set<int16_t> ownProjectFields = {0, 13};
    const int16_t taskProjectNumber = 75;
    std::vector<std::string> want = FieldTexts(*project_, Project::kFieldCount);
    std::vector<std::string> got = FieldTexts(back, Project::kFieldCount);
    auto tasksOf = [&](Project& project) {
        OpenProjects()->active = &project;
        std::vector<std::vector<std::string>> texts;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet)
            texts.push_back(FieldTexts(*task, Task::kFieldCount));
        return texts;
    };
    const auto wantTasks = tasksOf(*project_);
    const auto gotTasks = tasksOf(back);
    OpenProjects()->active = project_;
    for (int16_t i = 0; i < Project::kFieldCount; ++i)
        if (!ownProjectFields.count(i)) {
            EXPECT_EQ(got[std::size_t(i)], want[std::size_t(i)]) << "project field " << i;
        }

    Task* original = project_->firstSheet;
    Task* loaded = back.firstSheet;
    int tasks = 0;
    for (; original && loaded; original = original->nextInSheet, loaded = loaded->nextInSheet, ++tasks) {
        const auto& wantTask = wantTasks[std::size_t(tasks)];
        const auto& gotTask = gotTasks[std::size_t(tasks)];
        for (int16_t i = 0; i < Task::kFieldCount; ++i)
            if (i != taskProjectNumber) {
                EXPECT_EQ(gotTask[std::size_t(i)], wantTask[std::size_t(i)])
                    << original->taskName.Text() << " field " << i;
            }
        EXPECT_EQ(loaded->ownAssignment.TotalWorkMinutes(), original->ownAssignment.TotalWorkMinutes());
        EXPECT_EQ(loaded->ownAssignment.BaselineStart(), original->ownAssignment.BaselineStart());
        EXPECT_EQ(loaded->ownAssignment.BaselineFinish(), original->ownAssignment.BaselineFinish());
        EXPECT_EQ(loaded->wbsNode.level, original->wbsNode.level);
        Link* wantLink = original->FirstPredecessor();
        Link* gotLink = loaded->FirstPredecessor();
        for (; wantLink && gotLink; wantLink = wantLink->NextLink(), gotLink = gotLink->NextLink()) {
            EXPECT_EQ(FieldTexts(*gotLink, Link::kFieldCount), FieldTexts(*wantLink, Link::kFieldCount));
            EXPECT_EQ(gotLink->predecessor->taskName.Text(), std::string(wantLink->predecessor->taskName.Text()));
            EXPECT_EQ(gotLink->successor, loaded);
        }
        EXPECT_EQ(wantLink == nullptr, gotLink == nullptr) << "as many links";
        TaskAssignment* wantEach = original->FirstRealAssignment();
        TaskAssignment* gotEach = loaded->FirstRealAssignment();
        for (; wantEach && gotEach; wantEach = wantEach->nextAssignment, gotEach = gotEach->nextAssignment) {
            auto& want = dynamic_cast<Assignment&>(*wantEach);
            auto& got = dynamic_cast<Assignment&>(*gotEach);
            EXPECT_EQ(got.resource, want.resource);
            EXPECT_EQ(got.task, loaded);
            EXPECT_EQ(AssignmentBytes(got, back), AssignmentBytes(want, *project_)) << "values and distributions";
        }
        EXPECT_EQ(wantEach == nullptr, gotEach == nullptr) << "as many assignments";
    }
    EXPECT_EQ(tasks, 5);
    EXPECT_EQ(original, nullptr);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(back.activeTask, back.firstSheet);
    OpenProjects()->UnlinkWithoutUndo(&back);
}

TEST_F(ProjectFileTest, ANewProjectWithoutTasksIsSignatureProjectAndEnd)
{
    const std::string path = Path("EMPTY.KWP");
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, true), 0);
    const std::string bytes = Contents("EMPTY.KWP");
    ASSERT_GT(bytes.size(), 13u);
    EXPECT_EQ(bytes.substr(0, 13), std::string("\x01\x08\x00KW60-PRJ\x00\x02", 13));
    EXPECT_EQ(bytes.back(), '\0');
    MemoryRecordStream record;
    ASSERT_EQ(project_->WriteRecord(record), 0);
    EXPECT_EQ(bytes.size(), 13 + record.Bytes().size() + 1) << "tag 1, tag 2 with the project record, tag 0";
}

TEST_F(ProjectFileTest, EachSaveCountsARevisionAndAFailedOneDoesNot)
{
    const std::string path = Path("REV.KWP");
    const int16_t first = project_->revision;
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, true), 0);
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, false), 0);
    EXPECT_EQ(project_->revision, first + 2);
    const DateTime revised = project_->revisionDate;
    win::InjectDosFault(win::DosFault::Commit, 29);  // the new file's commit
    EXPECT_EQ(SaveProjectFile(path.c_str(), *project_, table, false), 1);
    EXPECT_EQ(project_->revision, first + 2);
    EXPECT_EQ(project_->revisionDate, revised);
}

TEST_F(ProjectFileTest, EveryTaskHasOneOwnAssignmentRecordRightAfterItsLinks)
{
    BuildRichProject();
    project_->readOnlyPassword = "";
    const std::string path = Path("TAGS.KWP");
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, true), 0);
    // Walk the tags through the records' own readers.
    const std::string bytes = Contents("TAGS.KWP");
    MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::string tags;
    Project scratch;
    uint8_t tag = 0;
    int16_t version = 0;
    while (ReadRecordTag(in, tag) == 0 && tag != 0) {
        tags += char('0' + tag);
        uint16_t result = 0;
        if (tag == 1) {
            result = ReadFileSignature(in, version);
        } else if (tag == 2) {
            result = scratch.ReadRecord(in);
        } else if (tag == 3) {
            Task task(&scratch);
            result = task.ReadFromFile(in);
        } else if (tag == 4) {
            Link link;
            result = link.ReadRecord(in);
        } else if (tag == 10) {
            uint8_t body[24];
            result = in.ReadExact(body, sizeof body) ? 0 : 1;
        } else if (tag == 5) {
            Assignment assignment(nullptr);
            result = assignment.Read(in, 50, nullptr, false);
        }
        ASSERT_EQ(result, 0) << "tag " << int(tag);
    }
    EXPECT_EQ(version, 60);
    // Survey; Foundations (one link, Ann); Frame (one link, Ann, Bob); Roof (two links); Handover.
    EXPECT_EQ(tags, "12"
                    "3:"
                    "34:5"
                    "34:55"
                    "344:"
                    "34:");
}

struct DamageCase {
    const char* what;
    std::string (*make)(const std::string& good);
};

TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndLeaveTheProjectEmpty)
{
    a = AddTask("One", 480);
    b = AddTask("Two", 480);
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    const std::string path = Path("GOOD.KWP");
    ASSERT_EQ(SaveProjectFile(path.c_str(), *project_, table, true), 0);
    const std::string good = Contents("GOOD.KWP");
    MemoryRecordStream record;
    ASSERT_EQ(project_->WriteRecord(record), 0);
    const std::size_t projectEnd = 13 + record.Bytes().size();
    // The task count sits in the project record's fixed block at 26.
    auto withCount = [&](int16_t count) {
        std::string bytes = good;
        bytes[13 + 26] = char(count & 0xFF);
        bytes[13 + 27] = char(count >> 8);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ends after the project record", good.substr(0, projectEnd)},
        {"no signature", good.substr(3)},
        {"a tag above 10", good.substr(0, projectEnd) + "\x0B"},
        {"an old-version tag in a current file", good.substr(0, projectEnd) + "\x06"},
        {"an announced count of 0", withCount(0)},
        {"an announced count too small", withCount(1)},
        {"an announced count too large", withCount(3)},
        {"a negative announced count", withCount(-1)},
        {"a link before any task", good.substr(0, projectEnd) + std::string("\x04", 1) + good.substr(projectEnd + 1)},
        {"a task before the project record",
         std::string("\x01\x08\x00KW60-PRJ\x00\x03", 13) + good.substr(projectEnd + 1)},
        {"the signature twice", good.substr(0, 12) + good},
    };
    for (const auto& c : cases) {
        temp_.Write("BAD.KWP", c.bytes);
        Project& into = NewProject();
        EXPECT_EQ(LoadProjectFile(0, Path("BAD.KWP").c_str(), into, table), 501) << c.what;
        EXPECT_EQ(into.firstSheet, nullptr) << c.what;
        EXPECT_EQ(into.taskCount, 0) << c.what;
        EXPECT_FALSE(into.file.HoldsOpenFile()) << c.what;
    }
}

TEST_F(ProjectFileTest, EveryTruncationIsRefused)
{
    a = AddTask("One", 480);
    b = AddTask("Two", 480);
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    ASSERT_NE(FindOrAddAssignment(*b, ann), nullptr);
    ASSERT_EQ(SaveProjectFile(Path("GOOD.KWP").c_str(), *project_, table, true), 0);
    const std::string good = Contents("GOOD.KWP");
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::string bytes = good.substr(0, length);
        MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        Project into;
        const ProjectFileReadResult read = ReadProjectFileRecords(0, in, "CUT.KWP", into, table);
        EXPECT_NE(read.result, 0) << "cut at " << length;
        EXPECT_EQ(into.firstSheet, nullptr);
    }
}

TEST_F(ProjectFileTest, ALinkNamingATaskPastTheLastIsRefused)
{
    a = AddTask("One", 480);
    b = AddTask("Two", 480);
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    // The predecessor's record number is the link record's last two bytes.
    a->fileOrdinal = 0;
    MemoryRecordStream out;
    ASSERT_EQ(WriteRecordTag(out, 1), 0);
    ASSERT_EQ(WriteFileSignature(out, kProjectSignature), 0);
    ASSERT_EQ(WriteRecordTag(out, 2), 0);
    project_->taskCount = 2;
    a->fileOrdinal = 0;
    b->fileOrdinal = 1;
    ASSERT_EQ(project_->WriteRecord(out), 0);
    for (Task* task : {a, b}) {
        ASSERT_EQ(WriteRecordTag(out, 3), 0);
        ASSERT_EQ(task->WriteToFile(out), 0);
    }
    a->fileOrdinal = 2;  // no such task
    ASSERT_EQ(WriteRecordTag(out, 4), 0);
    ASSERT_EQ(b->FirstPredecessor()->WriteRecord(out), 0);
    ASSERT_EQ(WriteRecordTag(out, 0), 0);
    MemoryRecordStream in(out.Bytes());
    Project into;
    EXPECT_EQ(ReadProjectFileRecords(0, in, "LINK.KWP", into, table).result, 501);
    EXPECT_EQ(into.firstSheet, nullptr);
}

TEST_F(ProjectFileTest, GroupMemberAndTaskOriginRecordsComeBack)
{
    auto* member = new GroupMember();
    member->revision = 4;
    member->priority = 60;
    member->path = "C:\\PLANS\\QUAY.KWP";
    member->projectId = "Q";
    member->projectName = "Quay";
    member->manager = "Ola";
    ASSERT_TRUE(HashPassword("quay", member->readWritePassword));
    AppendGroupMember(*project_, member);
    auto* origin = new TaskOrigin();
    origin->memberNumber = 1;
    origin->taskNumber = 17;
    origin->networkColumn = 3;
    origin->networkRow = 498;
    AppendTaskOrigin(*project_, origin);
    ASSERT_EQ(SaveProjectFile(Path("GROUP.KWP").c_str(), *project_, table, true), 0);

    Project& back = NewProject();
    ASSERT_EQ(LoadProjectFile(0, Path("GROUP.KWP").c_str(), back, table), 0);
    GroupMember* m = GroupMember::OfNode(back.groupMembers.Head());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->revision, 4);
    EXPECT_EQ(m->priority, 60);
    EXPECT_STREQ(m->path.Text(), "C:\\PLANS\\QUAY.KWP");
    EXPECT_STREQ(m->projectName.Text(), "Quay");
    EXPECT_STREQ(m->manager.Text(), "Ola");
    EXPECT_TRUE(PasswordMatches(m->readWritePassword, "QUAY")) << "the member's hash is handed on";
    EXPECT_EQ(m->node.next, nullptr);
    TaskOrigin* o = TaskOrigin::OfNode(back.taskOrigins.Head());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->memberNumber, 1);
    EXPECT_EQ(o->taskNumber, 17);
    EXPECT_EQ(o->networkColumn, 3);
    EXPECT_EQ(o->networkRow, 498);
}

TEST_F(ProjectFileTest, OpenProjectFileAddsTheProjectAndMakesItActive)
{
    AddTask("Only", 480);
    ASSERT_EQ(SaveProjectFile(Path("OPEN.KWP").c_str(), *project_, table, true), 0);
    ProjectList& open = *OpenProjects();
    const int32_t before = open.Count();
    ASSERT_EQ(OpenProjectFile(0, Path("OPEN.KWP").c_str()), 0);
    ASSERT_EQ(open.Count(), before + 1);
    Project* opened = open.active;
    ASSERT_NE(opened, project_);
    EXPECT_STREQ(opened->firstSheet->taskName.Text(), "Only");
    EXPECT_EQ(opened->activeTask, opened->firstSheet);
    EXPECT_TRUE(opened->IsSaved());
    EXPECT_TRUE(opened->file.HoldsOpenFile()) << "Lock Projects keeps it open";
    open.UnlinkWithoutUndo(opened);
    loaded_.push_back(opened);

    EXPECT_EQ(OpenProjectFile(0, Path("NONE.KWP").c_str()), 500);
    EXPECT_EQ(open.Count(), before);
}

TEST_F(ProjectFileTest, TheResourceTableTheProjectNamesIsRetrieved)
{
    ann->cost = 55.0;
    ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    AddTask("Dig", 480);
    ASSERT_NE(FindOrAddAssignment(*project_->firstSheet, ann), nullptr);
    ASSERT_EQ(SaveProjectFile(Path("DIG.KWP").c_str(), *project_, table, true), 0);

    // Another table holds the shared one's place; the project asks to replace it.
    ResourceTable other;
    ResourceTable::SetGlobal(&other);
    script_.merges = {MergeAnswer::Replace};
    other.SetFileName(Path("OTHER.KWT").c_str());
    Project& back = NewProject();
    ASSERT_EQ(LoadProjectFile(0, Path("DIG.KWP").c_str(), back, other), 0);
    EXPECT_EQ(script_.mergeAsked, 1);
    ASSERT_NE(other.FirstInList(), nullptr);
    EXPECT_EQ(other.FirstInList()->cost, 55.0);
    auto* assignment = dynamic_cast<Assignment*>(back.firstSheet->FirstRealAssignment());
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->resource, other.FindByResId("ANN")) << "assignments find their resources in the table read";
    EXPECT_TRUE(back.IsSaved());
    DiscardProjectContents(back);
    ResourceTable::SetGlobal(&table);
}

TEST_F(ProjectFileTest, AMissingTableAsksWhetherToGoOn)
{
    AddTask("Dig", 480);
    table.SetFileName(Path("GONE.KWT").c_str());
    ASSERT_EQ(SaveProjectFile(Path("DIG.KWP").c_str(), *project_, table, true), 0);
    table.SetFileName(Path("OTHER.KWT").c_str());
    Project& back = NewProject();
    ASSERT_EQ(LoadProjectFile(0, Path("DIG.KWP").c_str(), back, table), 0) << "the box hook answers OK: go on";
    EXPECT_STREQ(back.resourceTableFile.Text(), Path("OTHER.KWT").c_str());
    EXPECT_FALSE(back.IsSaved());
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes().back().text.find("cannot be retrieved"), std::string::npos);
}

TEST_F(ProjectFileTest, AMissingTableAsksNothingWhileBatchMessagesAreOff)
{
    AddTask("Dig", 480);
    table.SetFileName(Path("GONE.KWT").c_str());
    ASSERT_EQ(SaveProjectFile(Path("DIG.KWP").c_str(), *project_, table, true), 0);
    table.SetFileName(Path("OTHER.KWT").c_str());
    const std::size_t shownBefore = boxes().size();
    SetMessagesSuppressed(true);
    Project& back = NewProject();
    const uint16_t result = LoadProjectFile(0, Path("DIG.KWP").c_str(), back, table);
    SetMessagesSuppressed(false);
    EXPECT_EQ(result, 0) << "the load goes on";
    EXPECT_EQ(boxes().size(), shownBefore) << "no box stops a batch played with errors ignored";
    EXPECT_STREQ(back.resourceTableFile.Text(), Path("OTHER.KWT").c_str());
}

}  // namespace

namespace {

// Answers the question whether to create a missing resource or calendar with Create, and
// counts it.
int& CreateQuestionsAsked()
{
    static int asked = 0;
    return asked;
}

class FailedOpenTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        CreateQuestionsAsked() = 0;
        SetCreateMissingQuestion([](int16_t) {
            ++CreateQuestionsAsked();
            return CreateMissingAnswerValue::Create;
        });
    }
    void TearDown() override
    {
        SetCreateMissingQuestion(nullptr);
        FilesFixture::TearDown();
    }

    // A file whose last task is assigned to a resource the shared table no longer holds by
    // that Res ID, cut off before its end record.
    std::string FileNamingAMissingResource()
    {
        auto* zed = new Resource();
        zed->resId = "ZED";
        zed->number = table.AssignNextNumber();
        table.Append(zed);
        Task* pour = AddTask("Pour", 480);
        EXPECT_NE(FindOrAddAssignment(*pour, zed), nullptr);
        EXPECT_EQ(SaveProjectFile(Path("WHOLE.KWP").c_str(), *project_, table, true), 0);
        project_->file.Close();
        zed->resId = "ZEE";
        const std::string whole = Contents("WHOLE.KWP");
        return temp_.Write("CUT.KWP", whole.substr(0, whole.size() - 1));
    }
};

TEST_F(FailedOpenTest, AFailedLoadTakesBackTheResourceItCreated)
{
    const std::string path = FileNamingAMissingResource();
    table.SetSaved(true);
    const int16_t count = table.ResourceCount();
    const int16_t highest = table.HighestNumber();
    Project& into = NewProject();
    EXPECT_EQ(LoadProjectFile(0, path.c_str(), into, table), 501);
    EXPECT_EQ(CreateQuestionsAsked(), 1) << "the file asked to create the resource";
    EXPECT_EQ(table.FindByResId("ZED"), nullptr) << "the resource made for the failed load is gone";
    EXPECT_EQ(table.ResourceCount(), count);
    EXPECT_EQ(table.HighestNumber(), highest);
    EXPECT_TRUE(table.IsSaved());
    EXPECT_EQ(into.firstSheet, nullptr);

    // The whole file creates it and keeps it.
    EXPECT_EQ(LoadProjectFile(0, Path("WHOLE.KWP").c_str(), NewProject(), table), 0);
    EXPECT_NE(table.FindByResId("ZED"), nullptr);
}

TEST_F(FailedOpenTest, AFailedOpenLeavesTheOpenProjectsAndTheTableAsTheyWere)
{
    const std::string path = FileNamingAMissingResource();
    ProjectList* open = OpenProjects();
    const int32_t projects = open->Count();
    Project* active = open->active;
    const int16_t count = table.ResourceCount();
    EXPECT_EQ(OpenProjectFile(0, path.c_str()), 501);
    EXPECT_EQ(open->Count(), projects);
    EXPECT_EQ(open->active, active);
    EXPECT_EQ(table.ResourceCount(), count);
    EXPECT_EQ(table.FindByResId("ZED"), nullptr);
}

TEST_F(FailedOpenTest, AFailedLoadTakesBackTheCalendarItCreated)
{
    CalendarLibrary library;
    library.Append(std::make_unique<Calendar>("Default"));
    SetupFileFlags flags;
    RegisterSetupFileFlags(&flags);
    RegisterCalendarLibrary(&library);
    RegisterFindOrCreateCalendar(&library);
    Calendar night("Night");
    Task* late = AddTask("Night shift", 480);
    late->calendar = &night;
    ASSERT_EQ(SaveProjectFile(Path("NIGHT.KWP").c_str(), *project_, table, true), 0);
    project_->file.Close();
    late->calendar = nullptr;
    const std::string whole = Contents("NIGHT.KWP");
    const std::string path = temp_.Write("NIGHTCUT.KWP", whole.substr(0, whole.size() - 1));
    const int32_t calendars = library.Count();

    EXPECT_EQ(LoadProjectFile(0, path.c_str(), NewProject(), table), 501);
    EXPECT_GE(CreateQuestionsAsked(), 1);
    EXPECT_EQ(library.Find("Night"), nullptr) << "the calendar made for the failed load is gone";
    EXPECT_EQ(library.Count(), calendars);
    EXPECT_EQ(flags.Changed() & SetupFileBit::Calendars, 0) << "and the library is not changed";

    EXPECT_EQ(LoadProjectFile(0, Path("NIGHT.KWP").c_str(), NewProject(), table), 0);
    EXPECT_NE(library.Find("Night"), nullptr) << "the whole file keeps it";
    for (Project* loaded : loaded_)
        DiscardProjectContents(*loaded);
    RegisterFindOrCreateCalendar(nullptr);
    RegisterCalendarLibrary(nullptr);
    RegisterSetupFileFlags(nullptr);
}

}  // namespace
