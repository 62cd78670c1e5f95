// The record cursor over a small real model: two projects with a WBS outline and a collapsed
// summary, two resources with assignments, links, notes, calendars with exception days and
// formulas; what each loop kind visits under the enclosing records.
#include "report/record_cursor.h"

#include "calendar/calendar_library.h"
#include "frame/services/frame_services.h"
#include "model/link.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "resource/assign/assign_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::AppendOutlineTask;

// A fixed font: every character is one tenth of a twelve-character cell wide.
class FixedPitchMeter final : public NotesLineMeter {
public:
    // Divides first to get the device units per character, then multiplies by the length. In a
    // cell 12 wide, 12 characters come to at most the full device width, so the wrapping cases can
    // be counted in characters.
    int32_t TextWidth(ReportCell& cell, const char*, int32_t length) override
    {
        return length * (cell.DeviceWidth() / cell.GetWidth());
    }
};

// Builds the two projects that the cursor walks. Alpha holds Design, Build and Test at the top
// level, with Frame and Roof below Build; Beta holds only Survey. The resources ann and bob come
// from the base fixture.
class RecordCursorTest : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        ResetReportContext();
        SetCurrentReportSettings(&settings_);
        // The preferences are global and outlive the test, so the old value is kept here and put
        // back in TearDown.
        keptCumulate_ = GetGlobalPreferences().cumulateParents;
        GetGlobalPreferences().cumulateParents = 0;
        manager().Suspend();
        project_->projectName = "Alpha";
        project_->orderMode = WbsOrder;
        // The last argument is the outline level. Frame and Roof get level 2 right after Build and
        // so become its children, and Test returns to level 1.
        design_ = &AppendOutlineTask(*project_, "Design", 480, 1);
        build_ = &AppendOutlineTask(*project_, "Build", 960, 1);
        frame_ = &AppendOutlineTask(*project_, "Frame", 480, 2);
        roof_ = &AppendOutlineTask(*project_, "Roof", 480, 2);
        test_ = &AppendOutlineTask(*project_, "Test", 480, 1);
        // With Build collapsed, an outline walk shows Build in place of Frame and Roof.
        build_->wbsNode.collapsed = 1;
        manager().Resume();

        second_ = new Project();
        second_->projectName = "Beta";
        second_->orderMode = WbsOrder;
        OpenProjects()->Add(second_);
        manager().Suspend();
        survey_ = &AppendOutlineTask(*second_, "Survey", 480, 1);
        manager().Resume();

        // Build and Roof get no assignment of their own. Whenever Build turns up for Ann in the
        // tests below, it is through Frame, unless a test adds more.
        AddBareAssignment(*design_, bob);
        AddBareAssignment(*frame_, ann);
        AddBareAssignment(*test_, ann);
        AddBareAssignment(*survey_, bob);
    }
    void TearDown() override
    {
        ClearHistory();
        // The contents of the second project go first, then its entry in the open list, then the
        // project itself. Deleting it while still listed would leave the list with a dangling
        // pointer.
        FreeAssignments(*second_);
        testsupport::FreeSheetTasks(*second_);
        OpenProjects()->UnlinkWithoutUndo(second_);
        delete second_;
        GetGlobalPreferences().cumulateParents = keptCumulate_;
        // A calendar library registered by a test is a local of that test, so the registration
        // must not outlast it.
        RegisterCalendarLibrary(nullptr);
        ResetReportContext();
        AssignFixture::TearDown();
    }

    static std::string Name(const Task* task) { return task ? task->taskName.Text() : "-"; }

    // Every task of the current project that a task block visits.
    std::vector<std::string> Tasks(RecordCursor& cursor)
    {
        std::vector<std::string> names;
        ReportBlock block(RecordKind::Task);
        // First moves to the first record and returns false when there is none; Next returns false
        // after the last. An empty block therefore gives an empty list.
        for (bool more = cursor.First(block); more; more = cursor.Next(block))
            names.push_back(Name(cursor.CurrentTask()));
        return names;
    }

    // For each record of the outer block: its name, then the inner records in brackets.
    template <class Outer, class Inner>
    std::vector<std::string> Nested(RecordCursor& cursor, uint32_t outerMask, uint32_t innerMask, Outer outerName,
                                    Inner innerName)
    {
        std::vector<std::string> rows;
        ReportBlock outer(outerMask);
        ReportBlock inner(innerMask);
        // The inner block is started anew for each outer record, so what it visits depends on the
        // record the outer loop has just made current.
        for (bool more = cursor.First(outer); more; more = cursor.Next(outer)) {
            std::string row = outerName(cursor) + ":";
            for (bool in = cursor.First(inner); in; in = cursor.Next(inner))
                row += " " + innerName(cursor);
            // The row is added even when the inner loop found nothing, so such a record shows as a
            // name with a bare colon, like "Build:".
            rows.push_back(row);
        }
        return rows;
    }

    ReportSettings settings_;
    Project* second_ = nullptr;
    Task* design_ = nullptr;
    Task* build_ = nullptr;
    Task* frame_ = nullptr;
    Task* roof_ = nullptr;
    Task* test_ = nullptr;
    Task* survey_ = nullptr;
    uint8_t keptCumulate_ = 0;
};

// These helpers follow the cursor's current record without a null check, so they may only be
// called while a loop or a setter has filled that slot.
std::string ProjectName(RecordCursor& c) { return c.CurrentProject()->projectName.Text(); }
std::string TaskName(RecordCursor& c) { return c.CurrentTask()->taskName.Text(); }
std::string ResourceName(RecordCursor& c) { return c.CurrentResource()->name.Text(); }
std::string LinkedName(RecordCursor& c) { return c.LinkedTask()->taskName.Text(); }

// Alpha has five tasks but shows three: Frame and Roof lie under the collapsed Build and are not
// visited themselves.
TEST_F(RecordCursorTest, ProjectsThenTheirTasksInOutlineOrderWithTheCollapsedSummaryStandingForItsChildren)
{
    RecordCursor cursor(1);
    EXPECT_EQ(Nested(cursor, RecordKind::Project, RecordKind::Task, ProjectName, TaskName),
              (std::vector<std::string>{"Alpha: Design Build Test", "Beta: Survey"}));
    // After the loop the project slot is empty again and the task slot with it.
    EXPECT_EQ(cursor.CurrentProject(), nullptr);
    EXPECT_EQ(cursor.CurrentTask(), nullptr);
}

TEST_F(RecordCursorTest, CurrentProjectOnlyVisitsTheActiveProject)
{
    // With all projects switched off, the project loop takes the active project of the open list,
    // so Beta is made active and Alpha drops out.
    settings_.SetAllProjects(0);
    OpenProjects()->active = second_;
    RecordCursor cursor(1);
    EXPECT_EQ(Nested(cursor, RecordKind::Project, RecordKind::Task, ProjectName, TaskName),
              (std::vector<std::string>{"Beta: Survey"}));
}

TEST_F(RecordCursorTest, AResourceBlockRestrictsTheProjectsAndTasksInsideIt)
{
    RecordCursor cursor(1);
    std::vector<std::string> rows;
    ReportBlock resources(RecordKind::Resource);
    ReportBlock projects(RecordKind::Project);
    // The resource loop is the outermost, so its current resource filters both loops inside. Ann
    // has no assignment in Beta and Bob none on Test, so neither pair gives a row.
    for (bool r = cursor.First(resources); r; r = cursor.Next(resources)) {
        for (bool p = cursor.First(projects); p; p = cursor.Next(projects))
            for (const std::string& task : Tasks(cursor))
                rows.push_back(ResourceName(cursor) + "/" + ProjectName(cursor) + "/" + task);
    }
    // Ann works on Frame (under the collapsed Build) and on Test; Bob on Design and Survey.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Ann/Alpha/Build", "Ann/Alpha/Test", "Bob/Alpha/Design", "Bob/Beta/Survey"}));
}

TEST_F(RecordCursorTest, ATaskBlockRestrictsTheResourcesInsideIt)
{
    RecordCursor cursor(1);
    // Setting the project by hand takes the place of an enclosing project loop. Build then lists
    // Ann although only Frame, its hidden child, is assigned to her.
    cursor.SetProject(project_);
    EXPECT_EQ(Nested(cursor, RecordKind::Task, RecordKind::Resource, TaskName, ResourceName),
              (std::vector<std::string>{"Design: Bob", "Build: Ann", "Test: Ann"}));
    // Inside a project block alone: the resources with any task of the project.
    cursor.SetProject(second_);
    // No current task may narrow the resources in this part, so that the project alone decides.
    cursor.SetTask(nullptr);
    // A report block runs exactly once, so it turns Nested into a single pass over the inner
    // block, with the fixed label "Beta".
    EXPECT_EQ(Nested(
                  cursor, RecordKind::Report, RecordKind::Resource, [](RecordCursor&) { return std::string("Beta"); },
                  ResourceName),
              (std::vector<std::string>{"Beta: Bob"}));
    // Finding the resources of a project means looking through its tasks, and that search must not
    // leave one of them as the current task.
    EXPECT_EQ(cursor.CurrentTask(), nullptr);
}

TEST_F(RecordCursorTest, CumulateParentsMakesAnExpandedSummaryTakeOverItsChildrensAssignments)
{
    // A collapsed Build takes over its children's assignments even when the preference is 0, as
    // the tests above show. Expanding it leaves the preference as the only thing that decides.
    build_->wbsNode.collapsed = 0;
    struct Case {
        uint8_t cumulate;
        std::vector<std::string> annsTasks;
    };
    // With 0, Build has no assignment of its own and is passed over. With 1 it counts Frame's
    // assignment as its own and joins the list, while Frame is still visited too.
    const Case cases[] = {
        {0, {"Frame", "Test"}},
        {1, {"Build", "Frame", "Test"}},
    };
    for (const Case& each : cases) {
        GetGlobalPreferences().cumulateParents = each.cumulate;
        RecordCursor cursor(1);
        cursor.SetProject(project_);
        // Stands in for an enclosing resource loop, so the task block visits only Ann's tasks.
        cursor.SetResource(ann);
        EXPECT_EQ(Tasks(cursor), each.annsTasks) << "cumulate " << int(each.cumulate);
        // The summary's assignment of Ann is its child's.
        EXPECT_EQ(cursor.FindAssignment(project_, build_, ann, nullptr) != nullptr, each.cumulate == 1);
    }
}

TEST_F(RecordCursorTest, ListOrderLeavesSummariesWithTheirOwnAssignmentsOnly)
{
    RecordCursor cursor(1);
    // List order ignores the outline: the children of the collapsed Build are visited like any
    // other task, and Build no longer answers for them. That is why the search for Ann on Build
    // finds nothing here.
    cursor.SetListOrder(true);
    cursor.SetProject(project_);
    EXPECT_EQ(Tasks(cursor), (std::vector<std::string>{"Design", "Build", "Frame", "Roof", "Test"}));
    EXPECT_EQ(cursor.FindAssignment(project_, build_, ann, nullptr), nullptr);
}

TEST_F(RecordCursorTest, FindAssignmentGoesOnAfterThePreviousHit)
{
    // Gives the collapsed Build two hits for Ann, Frame's from SetUp and this one on Roof.
    AddBareAssignment(*roof_, ann);
    RecordCursor cursor(1);
    Assignment* first = cursor.FindAssignment(project_, build_, ann, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->task, frame_);
    // Passing the previous hit continues the search behind it, while null starts from the
    // beginning. After Roof's assignment nothing is left, so the third call returns null and ends
    // such a loop.
    Assignment* second = cursor.FindAssignment(project_, build_, ann, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->task, roof_);
    EXPECT_EQ(cursor.FindAssignment(project_, build_, ann, second), nullptr);
    // Without a project there is nothing to search, and the result is null.
    EXPECT_EQ(cursor.FindAssignment(nullptr, build_, ann, nullptr), nullptr);
}

TEST_F(RecordCursorTest, PredecessorsAndSuccessorsOfTheCurrentTask)
{
    manager().Suspend();
    ASSERT_EQ(project_->AddLink(design_, frame_, 0), LinkResult::Linked);
    ASSERT_EQ(project_->AddLink(design_, test_, 0), LinkResult::Linked);
    ASSERT_EQ(project_->AddLink(frame_, test_, 0), LinkResult::Linked);
    manager().Resume();
    RecordCursor cursor(1);
    cursor.SetProject(project_);
    // Frame and Roof are hidden in outline order while Build is collapsed. List order visits them,
    // so their links can be checked too.
    cursor.SetListOrder(true);
    EXPECT_EQ(Nested(cursor, RecordKind::Task, RecordKind::Successor, TaskName, LinkedName),
              (std::vector<std::string>{"Design: Frame Test", "Build:", "Frame: Test", "Roof:", "Test:"}));
    // The same three links seen from the other end: Design to Frame, Design to Test and Frame to
    // Test appear once in each direction.
    EXPECT_EQ(Nested(cursor, RecordKind::Task, RecordKind::Predecessor, TaskName, LinkedName),
              (std::vector<std::string>{"Design:", "Build:", "Frame: Design", "Roof:", "Test: Design Frame"}));
}

TEST_F(RecordCursorTest, ASuccessorBeforeTheTaskInTheNumberChainIsNotVisited)
{
    manager().Suspend();
    ASSERT_EQ(project_->AddLink(design_, roof_, 0), LinkResult::Linked);
    manager().Resume();
    // Roof moved to the front of the chain, before its predecessor.
    NumberListNode* node = &roof_->numberLink;
    // Takes Roof out by joining its neighbours, each side only if it exists, and moves the end of
    // the chain back if Roof was the last node.
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    if (project_->lastNumber == node)
        project_->lastNumber = node->prev;
    node->prev = nullptr;
    node->next = project_->firstNumber;
    // The old first node is reached through firstNumber, so its back pointer must be set before
    // firstNumber is changed to Roof on the next line.
    project_->firstNumber->prev = node;
    project_->firstNumber = node;

    RecordCursor cursor(1);
    cursor.SetProject(project_);
    cursor.SetTask(design_);
    // The link still exists, but the successor search from Design finds nothing, since Roof now
    // stands before Design in the chain.
    EXPECT_FALSE(cursor.HasAny(RecordKind::Successor));
    cursor.FirstPredecessor();
    // Seen from Roof, the same link is found: its predecessor Design is reached although it comes
    // later in the chain.
    cursor.SetTask(roof_);
    cursor.FirstPredecessor();
    EXPECT_EQ(cursor.LinkedTask(), design_);
}

TEST_F(RecordCursorTest, NotesLinesFixedAndVariableWrappedToTheCell)
{
    ReportBlock block(RecordKind::Notes);
    auto line = std::make_unique<ReportLine>();
    auto cell = std::make_unique<ReportCell>(RecordKind::Notes, 0);
    cell->SetWidth(12);
    // The reference is taken before the cell is moved into the line. Only the pointer changes
    // hands, so it stays valid and each case can change the cell's content through it.
    ReportCell& notes = *cell;
    line->AddCell(std::move(cell), 0);
    // The notes loop works on the block's own layout: the cell inside it gives the wrapping width
    // and says whether the number of lines is fixed.
    block.AddChild(std::move(line), 0);
    FixedPitchMeter meter;

    struct Case {
        const char* name;
        int16_t field;  // 0 variable, n exactly n lines
        const char* text;
        std::vector<std::string> lines;
    };
    const std::string longWord(300, 'x');
    // In 12 characters "Pour the slab today" gets as far as "Pour the sla", so the line breaks
    // after the last blank and keeps that blank: 9 characters, then the 10 of "slab today". The
    // 16-letter word has no blank and is cut at 12, leaving 4. The fixed field gives 3 lines
    // however short the text is.
    const Case cases[] = {
        {"exactly 3 of one line", 3, "Only line", {"1", "2", "3"}},
        {"variable, empty notes", 0, "", {}},
        {"variable, paragraphs", 0, "Pour\rCure", {"Pour", "Cure"}},
        {"variable, wrapped at a blank", 0, "Pour the slab today", {"Pour the ", "slab today"}},
        {"variable, a word wider than the cell", 0, "abcdefghijklmnop", {"abcdefghijkl", "mnop"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        notes.SetContent(RecordKind::Notes, each.field);
        design_->notes = each.text;
        RecordCursor cursor(1);
        cursor.SetNotesLineMeter(&meter);
        cursor.SetProject(project_);
        cursor.SetTask(design_);
        std::vector<std::string> lines;
        for (bool more = cursor.First(block); more; more = cursor.Next(block)) {
            // A fixed field is checked by line number, which counts from 1 even where the text has
            // run out. A variable field is checked by the piece of text each line shows.
            if (each.field)
                lines.push_back(std::to_string(cursor.NotesLine()));
            else {
                const NotesLinePlace place = cursor.CurrentNotesLinePlace();
                // The place holds an offset into the notes and a character count, so the line is
                // cut straight out of the task's own text.
                lines.emplace_back(design_->notes.Text() + place.start, size_t(place.shown));
            }
        }
        EXPECT_EQ(lines, each.lines);
    }

    // Without a meter (text output) only carriage returns end a line, and no line holds more
    // than 255 characters.
    notes.SetContent(RecordKind::Notes, 0);
    design_->notes = longWord.c_str();
    // This cursor gets no meter, so the cell's width plays no part. The 300 letters contain no
    // carriage return and split at the limit: 255 and then 45.
    RecordCursor text(1);
    text.SetProject(project_);
    text.SetTask(design_);
    std::vector<int16_t> lengths;
    for (bool more = text.First(block); more; more = text.Next(block))
        lengths.push_back(text.CurrentNotesLinePlace().shown);
    EXPECT_EQ(lengths, (std::vector<int16_t>{255, 45}));
}

TEST_F(RecordCursorTest, CalendarsWithSevenStandardDaysAndTheirExceptionDays)
{
    CalendarLibrary library;
    // The library takes ownership and returns a plain pointer, which stays usable as long as the
    // library lives.
    Calendar* standard = library.Append(std::make_unique<Calendar>("Standard"));
    Calendar* night = library.Append(std::make_unique<Calendar>("Night"));
    ASSERT_TRUE(standard && night);
    WorkDayPair holiday;
    // Only the first calendar gets exceptions, so the second shows that an exception loop does not
    // carry days over from the calendar before.
    standard->SetException(100, holiday);
    standard->SetException(120, holiday);
    RegisterCalendarLibrary(&library);

    RecordCursor cursor(1);
    ReportBlock calendars(RecordKind::Calendar);
    ReportBlock days(RecordKind::StandardDay);
    ReportBlock exceptions(RecordKind::ExceptionDay);
    std::vector<std::string> rows;
    // Both inner loops depend on the current calendar: the standard days are counted and the
    // exception days listed by number. A calendar without exceptions still has its seven standard
    // days.
    for (bool c = cursor.First(calendars); c; c = cursor.Next(calendars)) {
        int count = 0;
        for (bool d = cursor.First(days); d; d = cursor.Next(days))
            ++count;
        std::string row = std::string(cursor.CurrentCalendar()->Name()) + " " + std::to_string(count);
        for (bool e = cursor.First(exceptions); e; e = cursor.Next(exceptions))
            row += " " + std::to_string(cursor.ExceptionDay()->day);
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Standard 7 100 120", "Night 7"}));
    // Without a calendar there are no days.
    EXPECT_FALSE(cursor.HasAny(RecordKind::StandardDay));
    EXPECT_FALSE(cursor.HasAny(RecordKind::ExceptionDay));
}

TEST_F(RecordCursorTest, FormulasNeverDefinedAndTablesSwitchedOffAreSkipped)
{
    // The formula tables belong to the shared prototypes, not to this test, so they are reset
    // before use and again at the end to leave nothing for later tests.
    FormulaTable& tasks = *GetPrototypes().taskFormulas;
    FormulaTable& resources = *GetPrototypes().resourceFormulas;
    ResetFormulaTables();
    tasks.entries[1].SetSource("Duration*2");
    // A source of "0" counts as never defined: entry 4 is missing from the expected results
    // although its source was set.
    tasks.entries[4].SetSource("0");
    resources.entries[0].SetSource("Cost+1");
    struct Case {
        uint8_t resourceFormulas;
        std::vector<const FormulaDescriptor*> visited;
    };
    // The visited formulas are compared by address, which fixes the table and the entry as well as
    // the order, task formulas before resource formulas. Switching the resource table off leaves
    // the task table alone.
    const Case cases[] = {
        {1, {&tasks.entries[1], &resources.entries[0]}},
        {0, {&tasks.entries[1]}},
    };
    for (const Case& each : cases) {
        settings_.SetResourceFormulas(each.resourceFormulas);
        RecordCursor cursor(1);
        ReportBlock block(RecordKind::Formula);
        std::vector<const FormulaDescriptor*> visited;
        for (bool more = cursor.First(block); more; more = cursor.Next(block))
            visited.push_back(cursor.CurrentFormula());
        EXPECT_EQ(visited, each.visited);
    }
    ResetFormulaTables();
}

TEST_F(RecordCursorTest, AReportBlockRunsOnceAndAKindOutsideTheTableNever)
{
    RecordCursor cursor(1);
    ReportBlock once(RecordKind::Report);
    EXPECT_TRUE(cursor.First(once));
    EXPECT_FALSE(cursor.Next(once));
    // None of these masks selects a loop: three are kinds that cannot be iterated, 0x3 has two
    // bits set and 0 has none. First and HasAny must agree on that, so neither a body nor a header
    // would appear.
    for (uint32_t mask : {RecordKind::Text, RecordKind::Link, RecordKind::Assignment, uint32_t(0x3), uint32_t(0)}) {
        ReportBlock never(mask);
        EXPECT_FALSE(cursor.First(never)) << mask;
        EXPECT_FALSE(cursor.HasAny(mask)) << mask;
    }
}

TEST_F(RecordCursorTest, HasAnyLooksAheadWithoutMovingTheCursor)
{
    RecordCursor cursor(1);
    cursor.SetProject(second_);
    // The look-ahead finds Survey, yet the task slot stays empty. A caller can ask whether a loop
    // has records before it starts one.
    EXPECT_TRUE(cursor.HasAny(RecordKind::Task));
    EXPECT_EQ(cursor.CurrentTask(), nullptr);
    // A resource that has nothing in the project: no task header.
    cursor.SetResource(ann);
    // Survey is Beta's only task and belongs to Bob, so with Ann current the answer turns to
    // false. The resource and project slots must come through the search unchanged.
    EXPECT_FALSE(cursor.HasAny(RecordKind::Task));
    EXPECT_EQ(cursor.CurrentResource(), ann);
    EXPECT_EQ(cursor.CurrentProject(), second_);
    // Notes: a current task with a text.
    cursor.SetTask(survey_);
    // A current task is not enough: the notes must hold text, which they do only after the next
    // line.
    EXPECT_FALSE(cursor.HasAny(RecordKind::Notes));
    survey_->notes = "Check the soil";
    EXPECT_TRUE(cursor.HasAny(RecordKind::Notes));
}

TEST_F(RecordCursorTest, StatesSaveRestoreAndCopyRecordsOnly)
{
    RecordCursor cursor(1);
    ReportLine line;
    cursor.SetProject(project_);
    cursor.SetTask(frame_);
    cursor.SetResource(ann);
    cursor.SetLine(&line);
    cursor.SetNotesLine(2);
    cursor.SetPageDown(3);
    cursor.SetRowTop(40);
    cursor.SetRowBottom(55);
    EXPECT_FALSE(cursor.HasSetupSlots());
    cursor.SetCalendar(nullptr);
    EXPECT_FALSE(cursor.HasSetupSlots()) << "storing null makes no setup record";
    // The graph is only stored and compared here, never used as a graph, so the address of the
    // line serves as a recognisable non-null value.
    GraphDefinition* graph = reinterpret_cast<GraphDefinition*>(&line);
    cursor.SetGraph(graph);
    EXPECT_TRUE(cursor.HasSetupSlots());

    CursorState saved;
    cursor.SaveState(saved);
    // Clearing between save and restore makes sure that the values checked afterwards come from
    // the saved state and not from what the cursor still held.
    cursor.Clear();
    EXPECT_EQ(cursor.CurrentGraph(), nullptr);
    EXPECT_EQ(cursor.PageDown(), 0);
    cursor.RestoreState(saved);
    EXPECT_EQ(cursor.CurrentTask(), frame_);
    EXPECT_EQ(cursor.CurrentResource(), ann);
    EXPECT_EQ(cursor.CurrentGraph(), graph);
    EXPECT_EQ(cursor.NotesLine(), 2);
    EXPECT_EQ(cursor.PageDown(), 3);
    EXPECT_EQ(cursor.RowTop(), 40);
    EXPECT_EQ(cursor.RowBottom(), 55);
    // The saved state has its own setup record.
    cursor.SetGraph(nullptr);
    // Emptying the graph in the cursor must not reach the saved state, which it would if both
    // shared one setup record.
    EXPECT_EQ(saved.CurrentGraph(), graph);

    CursorState header;
    header.SetPageDown(7);
    header.SetRowTop(900);
    // Copies the records, the line and the graph but leaves the position alone: the header keeps
    // page 7 and row top 900 where the saved state has 3 and 40.
    header.CopyRecordsFrom(saved);
    EXPECT_EQ(header.CurrentTask(), frame_);
    EXPECT_EQ(header.CurrentGraph(), graph);
    EXPECT_EQ(header.Line(), &line);
    EXPECT_EQ(header.PageDown(), 7);
    EXPECT_EQ(header.RowTop(), 900);
}

}  // namespace
