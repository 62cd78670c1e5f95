// Opening an MPX file through the MPX file kind, as File > Open with the type "MPX File" does:
// a whole file with settings records, calendars, resources, tasks, links and assignments opens
// as the active project, and that project schedules.
#include "calendar/date_time.h"
#include "files/document_file_kinds.h"
#include "files/file_kind.h"
#include "files/setup_file_flags.h"
#include "mpx_fixture.h"
#include "resource/resource_fields.h"
#include "resource/task_assignments.h"
#include "resource/value_kind.h"

namespace {

using mpxtest::MpxFixture;

// A small office move, with the records a scheduling program writes around the ones read.
std::vector<std::string> OfficeMove()
{
    return {
        "MPX,Corvelle 6,4.0",
        "10,$,0,2,\",\",.",
        "11,0,1,0,8.00,40.00,$10.00/h,$15.00/h,1,0",
        "12,0,1,:,8:00am,0,/,1",
        "20,Standard,0,1,1,1,1,1,0",
        "25,2,08:00,12:00,13:00,17:00",
        "25,3,08:00,12:00,13:00,17:00",
        "25,4,08:00,12:00,13:00,17:00",
        "25,5,08:00,12:00,13:00,17:00",
        "25,6,08:00,12:00,13:00,17:00",
        "26,01/16/95,01/16/95,0",
        "30,\"Office move, phase 1\",Movers Ltd,Sam Ortiz,Standard,01/09/95 08:00,NA",
        "40,ID,Name,Max Units,Standard Rate,Overtime Rate,Cost Per Use,Base Calendar,Unique ID,Code",
        "50,1,Packer,2,$12.50/h,$18.75/h,$0.00,Standard,P1,MOVE.PACK",
        "51,Hired for the week",
        "55,Standard,2,2,2,2,2,0,2",
        "50,2,Van,1,$0.00/h,$0.00/h,$80.00,Standard,V1,MOVE.VAN",
        "60,ID,Name,Duration,Outline Level,Predecessors,Priority,Text1,Unique ID,Notes",
        "61,90,1,40,3,70,95,4,98,14",
        "70,1,Move,8d,1,,Medium,office,M,",
        "70,2,Pack,3d,2,,High,\"boxes, tape\",PK,",
        "75,1,2,48h,0,0,0,0,0,0,01/09/95,01/11/95,0d,P1",
        "71,\"Label every box\"",
        "70,3,Drive,1d,2,2,Highest,,DR,",
        "75,2,1,1,0,0,0,0,0,0,01/12/95,01/12/95,0d,V1",
        "70,4,Unpack,2d,2,3FS+1d,Low,,UN,",
        "70,5,Open doors,0d,1,1,Medium,,OD,",
        "80,MOVE.MPP",
        "0,written for the test",
    };
}

TEST_F(MpxFixture, TheFileKindOpensAnMpxFileAsTheActiveProject)
{
    SetupFileFlags flags;
    RegisterSetupFileFlags(&flags);
    MpxFileKind kind(&flags);
    const std::string path = WriteFile("OFFICE.MPX", OfficeMove());
    EXPECT_EQ(kind.Open(path.c_str(), false, 0), FileKindResult::Done);
    RegisterSetupFileFlags(nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    ASSERT_EQ(Projects().Count(), projectsBefore_ + 1);
    Project* p = Projects().active;
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->projectName.Text(), "Office move, phase 1");
    EXPECT_STREQ(p->manager.Text(), "Sam Ortiz");
    EXPECT_NE(flags.Changed() & SetupLibraryBit::Calendars, 0) << "the calendar library counts as changed";

    EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Move", "Pack", "Drive", "Unpack", "Open doors"}));
    const std::vector<Task*> t = SheetTasks(*p);
    EXPECT_STREQ(t[1]->texts[0].Text(), "boxes, tape");
    EXPECT_STREQ(t[1]->notes.Text(), "Label every box");
    EXPECT_EQ(t[2]->priority, 2) << "Highest";
    EXPECT_EQ(Predecessors(*t[2]), (std::vector<std::string>{"2:0", "1:1"}));
    Link* drive = LinkFrom(*t[3], 3);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->lag, 480);
    // The last task follows the summary, so the child that ends the move.
    EXPECT_EQ(Predecessors(*t[4]), (std::vector<std::string>{"1:0", "4:0"}));

    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Packer", "Van"}));
    Resource* packer = Table().FirstInList();
    Resource* van = packer->NextInList();
    EXPECT_STREQ(packer->rbsCode.Text(), "MOVE.PACK");
    EXPECT_EQ(Shown(*packer, ResourceField::Cost), "12.5/h");
    ASSERT_NE(packer->calendar, nullptr);
    EXPECT_STREQ(packer->calendar->Name(), "1 Packer") << "Packer does not work on Fridays";
    EXPECT_EQ(van->type, 'M');
    EXPECT_NE(AssignmentList(*t[1]).FindByResource(packer), nullptr);
    EXPECT_NE(AssignmentList(*t[2]).FindByResource(van), nullptr);

    // The schedule: packing from the start on the packer's four-day week, the drive after it,
    // a day's lag, unpacking over the free Monday 16 January.
    EXPECT_EQ(t[1]->schedStart, MakeDateTime(1995, 1, 9, 8, 0));
    EXPECT_GE(t[2]->schedStart, t[1]->schedFinish);
    EXPECT_GT(t[3]->schedStart, t[2]->schedFinish);
    EXPECT_GE(t[4]->schedStart, t[3]->schedFinish);
    EXPECT_GT(p->finishDate, MakeDateTime(1995, 1, 17));
    EXPECT_FALSE(p->NeedsSchedule());
}

TEST_F(MpxFixture, ABlankNameOpensNothing)
{
    MpxFileKind kind(nullptr);
    EXPECT_EQ(kind.Open("   ", false, 0), FileKindResult::NotDone);
    EXPECT_EQ(Projects().Count(), projectsBefore_);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
