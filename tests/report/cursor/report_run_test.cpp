// The layout pass and the page drawing of report runs without a surface (text output) over a
// small real model: rows, pages down, page-break lines, widowed headers, and the cell texts.
#include "report/report_run.h"

#include "calendar/calendar.h"
#include "draw/color_choice.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/built_in_filters.h"
#include "filters/filter_list.h"
#include "filters/filter_logic_list.h"
#include "filters/services/filter_services.h"
#include "filters/services/install_filter_services.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/graph_definition.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/link.h"
#include "model/project_fields.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "model/project_list.h"
#include "report/print_settings.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_cell_output.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "resource/assign/assign_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::AppendOutlineTask;

// The text of each row, cells joined by "|".
class RowTexts final : public ReportTextSink {
public:
    // Joins a cell to the row with "|" in front of it unless it is the row's first cell. The flag
    // started_ is needed because an empty first cell leaves line_ empty: with the flag, the cells
    // "" and "x" give "|x", without it they would give "x" and the empty column would be lost.
    void WriteCell(const ReportCell&, const std::string& text) override
    {
        line_ += line_.empty() && !started_ ? text : "|" + text;
        started_ = true;
    }
    void EndLine() override
    {
        // A row is stored even when its text is empty, and both line_ and started_ are cleared so
        // that the next row begins without a separator.
        rows.push_back(line_);
        line_.clear();
        started_ = false;
    }
    std::vector<std::string> rows;

private:
    std::string line_;
    bool started_ = false;
};

// Points the global report context at the fixture's own settings, tree and page layout, and fills
// one project with a small outline. The tests hang blocks and lines under Root(), then start a
// ReportRun, which reads the definition through that context, or ask for the texts of single cells
// through a RecordCursor.
class ReportRunTest : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        // The context is emptied before it is pointed at this fixture's members, so nothing set by
        // an earlier test remains in it.
        ResetReportContext();
        SetCurrentReportSettings(&settings_);
        // kept_ is a different object from layout_, which the runs are given. That lets a test see
        // that the current layout is kept_ again once Start has returned.
        SetCurrentPageLayout(&kept_);
        SetCurrentReportTree(&tree_);
        tree_.SetRoot(std::make_unique<ReportBlock>(RecordKind::Report));
        settings_.SetAllProjects(0);
        // The project is filled between Suspend and Resume; an added task belongs inside this
        // pair.
        manager().Suspend();
        project_->projectName = "Alpha";
        // The order mode decides the blanks in front of task names. In WbsOrder a name is indented
        // two blanks for each level below the first, so "Frame" at level 2 prints as "  Frame" and
        // "Nails" at level 3 as "    Nails".
        project_->orderMode = WbsOrder;
        // The last argument is the outline level. The order of the calls gives the order of the
        // printed rows and the task numbers: "Nails", added fourth, is found as task 4. The five
        // rows at 25 units are what the page counts below rest on.
        AppendOutlineTask(*project_, "Design", 480, 1);
        AppendOutlineTask(*project_, "Build", 960, 1);
        AppendOutlineTask(*project_, "Frame", 480, 2);
        AppendOutlineTask(*project_, "Nails", 480, 3);
        AppendOutlineTask(*project_, "Test", 480, 1);
        manager().Resume();
        // Rows of 25 units (5 characters of 5 units): four to a page of 100.
        layout_.height = 100;
    }
    void TearDown() override
    {
        // The context holds plain pointers to members of this fixture, so it is reset here, while
        // those members still exist, and before the base class takes the project down.
        ResetReportContext();
        AssignFixture::TearDown();
    }

    ReportBlock& Root() { return *tree_.Root(); }
    // The reference is taken before the move, since the parent owns the block afterwards. It stays
    // good as long as the parent keeps the child. Position 0 appends: the children print in the
    // order in which they were added.
    static ReportBlock& AddBlock(ReportBlock& parent, uint32_t mask)
    {
        auto block = std::make_unique<ReportBlock>(mask);
        ReportBlock& added = *block;
        parent.AddChild(std::move(block), 0);
        return added;
    }
    // Builds a line from pairs of record kind and field id, with the cells from left to right in
    // the order given. As with blocks, the line belongs to its block and the caller gets only a
    // reference.
    static ReportLine& AddLine(ReportBlock& block, std::vector<std::pair<uint32_t, int16_t>> cells)
    {
        auto line = std::make_unique<ReportLine>();
        for (auto [kind, field] : cells)
            line->AddCell(std::make_unique<ReportCell>(kind, field), 0);
        ReportLine& added = *line;
        block.AddChild(std::move(line), 0);
        return added;
    }
    static ReportLine& AddText(ReportBlock& block, const char* text)
    {
        ReportLine& line = AddLine(block, {{RecordKind::Text, 0}});
        // Cells() gives only const access. The cast is defined behaviour because AddLine created
        // the cell as a non-const object.
        const_cast<ReportCell&>(*line.Cells().front()).SetText(text);
        return line;
    }
    // The text of every page down, page by page.
    std::vector<std::vector<std::string>> PagesOf(ReportRun& run)
    {
        // Draws from the page the run stands on after Start, and NextDown both moves one page down
        // and tells whether there was one. The test on PagesDown() keeps a run without pages from
        // being drawn at all, which gives an empty list rather than one empty page.
        std::vector<std::vector<std::string>> pages;
        for (bool more = run.PagesDown() > 0; more; more = run.NextDown()) {
            // A new sink for each page keeps the rows of one page apart from those of the next.
            RowTexts texts;
            run.DrawPage(context_, &texts);
            pages.push_back(texts.rows);
        }
        return pages;
    }

    ReportSettings settings_;
    ReportPageLayout kept_;
    ReportPageLayout layout_;
    ReportTree tree_{false, 1};
    CellOutputContext context_;
};

using Pages = std::vector<std::vector<std::string>>;

// The record that task filters read their fields on.
Task* gCriteriaRecord = nullptr;
// The filter list takes a function and not a record, so the record reaches it through the global
// pointer. A test that points it at a local record sets it back to null before that record goes
// out of scope.
DataRecord* CriteriaRecord() { return gCriteriaRecord; }

TEST_F(ReportRunTest, RowsThatFitMakeOnePageAndAnEmptyDefinitionNone)
{
    ReportRun empty(nullptr, layout_, 1);
    // Root has no children yet, so the layout pass finds no row: no pages, and a first page of
    // height 0.
    empty.Start(0);
    EXPECT_EQ(empty.PagesDown(), 0);
    EXPECT_EQ(empty.FirstPageHeight(), 0);

    AddText(Root(), "Title");
    // The blocks nest as loops do: for the project, then for each of its tasks, the line prints
    // once. One line in the definition therefore gives five rows.
    AddLine(AddBlock(AddBlock(Root(), RecordKind::Project), RecordKind::Task),
            {{RecordKind::Task, TaskField::TaskName}});
    // 1000 units hold 40 rows of 25, so the page height cannot split the six rows of this test.
    layout_.height = 1000;
    ReportRun run(nullptr, layout_, 1);
    run.Start(0);
    EXPECT_EQ(run.PagesDown(), 1);
    EXPECT_EQ(run.PagesAcross(), 1);
    // One title and five task rows make six rows of 25 units, a height of 150. It is the height
    // the rows take up and not the 1000 units of the page.
    EXPECT_EQ(run.FirstPageHeight(), 6 * 25);
    EXPECT_EQ(CurrentPageLayout(), &kept_) << "the run's layout is current only while it starts";
    EXPECT_EQ(PagesOf(run), (Pages{{"Title", "Design", "Build", "  Frame", "    Nails", "Test"}}));
}

TEST_F(ReportRunTest, RowsGoOnTheNextPageWhenTheyNoLongerFitAndAPageBreakLastAddsNoPage)
{
    AddLine(AddBlock(AddBlock(Root(), RecordKind::Project), RecordKind::Task),
            {{RecordKind::Task, TaskField::TaskName}});
    ReportLine& pageBreak = AddText(Root(), "");
    // The page-break line stands after the last task and nothing follows it, so it opens no third
    // page. It leaves no row of its own either: the second page holds only "Test".
    pageBreak.SetPageBreak(1);
    ReportRun run(nullptr, layout_, 1);
    run.Start(0);
    // A page of 100 units takes four rows of 25. The fifth task would end at 125 and goes to page
    // 2.
    EXPECT_EQ(run.PagesDown(), 2);
    EXPECT_EQ(PagesOf(run), (Pages{{"Design", "Build", "  Frame", "    Nails"}, {"Test"}}));
    // A page-break line between rows starts a new page.
    AddText(Root(), "After");
    // A new run lays out the tree as it now is. Page 2 has used 25 of its 100 units, so "After"
    // would fit there; it stands on page 3 only because of the break line before it.
    ReportRun broken(nullptr, layout_, 1);
    broken.Start(0);
    EXPECT_EQ(PagesOf(broken), (Pages{{"Design", "Build", "  Frame", "    Nails"}, {"Test"}, {"After"}}));
}

TEST_F(ReportRunTest, AHeaderLeftLastOnAPageIsRemoved)
{
    // A task block's header with a row after it on page 1 stays.
    AddText(Root(), "One");
    AddText(Root(), "Two");
    ReportBlock& section = AddBlock(Root(), RecordKind::Project);
    ReportLine& header = AddText(section, "Tasks:");
    // The association ties the line to the task records that follow it. It is what makes the line
    // a header that can be dropped; "Spacer", an ordinary text line, stays last on its page.
    header.SetAssociation(kHeaderRow, RecordKind::Task);
    AddText(section, "Spacer");
    AddLine(AddBlock(section, RecordKind::Task), {{RecordKind::Task, TaskField::TaskName}});
    // Page 1 is filled exactly: "One", "Two", "Tasks:" and "Spacer" take 4 x 25 = 100 units. The
    // header is third, not last, and so is kept although the first task row is on page 2.
    ReportRun run(nullptr, layout_, 1);
    run.Start(0);
    EXPECT_EQ(PagesOf(run),
              (Pages{{"One", "Two", "Tasks:", "Spacer"}, {"Design", "Build", "  Frame", "    Nails"}, {"Test"}}));

    // Left as the last row of page 1 (the task rows start page 2), the header goes.
    section.DeleteChild(section.Children()[1].get());
    // With "Spacer" gone a new line has to take its place in the count, but above the header, so
    // that "Tasks:" becomes the fourth and last row of page 1. AddText would append it after the
    // project block, hence the line is built by hand.
    auto three = std::make_unique<ReportLine>();
    auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
    cell->SetText("Three");
    three->AddCell(std::move(cell), 0);
    // Position 1 makes the line the first child, where 0 would append it: "Three" prints above
    // "One".
    Root().AddChild(std::move(three), 1);
    // Taking out the header leaves page 1 with three rows. The task rows are not pulled up into
    // the free space; page 2 still begins with "Design".
    ReportRun widowed(nullptr, layout_, 1);
    widowed.Start(0);
    EXPECT_EQ(PagesOf(widowed),
              (Pages{{"Three", "One", "Two"}, {"Design", "Build", "  Frame", "    Nails"}, {"Test"}}));
}

TEST_F(ReportRunTest, AHeaderPrintsOnlyWhenItsKindHasRecords)
{
    ReportLine& header = AddText(Root(), "Tasks:");
    // Both headers have the same association and differ only in where they stand. This one is a
    // child of the root, outside the project loop, so there is no current project whose tasks
    // could be counted and it does not print.
    header.SetAssociation(kHeaderRow, RecordKind::Task);
    ReportBlock& projects = AddBlock(Root(), RecordKind::Project);
    ReportLine& inProject = AddText(projects, "Tasks of the project:");
    inProject.SetAssociation(kHeaderRow, RecordKind::Task);
    AddLine(AddBlock(projects, RecordKind::Task), {{RecordKind::Task, TaskField::TaskName}});
    layout_.height = 1000;
    ReportRun run(nullptr, layout_, 1);
    run.Start(0);
    // Outside a project block there is no task; inside, the project has five.
    EXPECT_EQ(PagesOf(run), (Pages{{"Tasks of the project:", "Design", "Build", "  Frame", "    Nails", "Test"}}));
}

TEST_F(ReportRunTest, CellTextsOfEveryKind)
{
    Task* nails = project_->FindTaskByNumber(4);
    ASSERT_NE(nails, nullptr);
    // Cell texts are asked for without a run: the cursor is given its project and task by hand,
    // and a cell reads the record of its own kind from it. The argument 1 is the run kind of a
    // report body.
    RecordCursor cursor(1);
    cursor.SetProject(project_);
    cursor.SetTask(nails);
    // The last page of the job: band 2 of 2 and page 3 of 3 across. Its page number therefore
    // equals the total, 3 x 2 = 6, while the horizontal number is 3 and the vertical number 2.
    context_.page = BandPagePosition{2, 3, 3, 2};
    struct Case {
        const char* name;
        uint32_t kind;
        int16_t field;
        int16_t justification;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a level-3 task name", RecordKind::Task, TaskField::TaskName, kJustifyLeft, "    Nails"},
        {"a right-justified task name", RecordKind::Task, TaskField::TaskName, kJustifyRight, "Nails"},
        {"Page # on band 2, page 3 of 3", RecordKind::Report, 1, kJustifyLeft, "6"},
        {"Horiz. Page #", RecordKind::Report, 2, kJustifyLeft, "3"},
        {"Vert. Page #", RecordKind::Report, 3, kJustifyLeft, "2"},
        {"Total Pages", RecordKind::Report, 4, kJustifyLeft, "6"},
        {"units time scale", RecordKind::Report, 12, kJustifyLeft, "Day"},
    };
    for (const Case& each : cases) {
        ReportCell cell(each.kind, each.field);
        // Justification is set before the text is asked for because it changes the content: the
        // outline indent is kept for a left-justified name and dropped for a right-justified one.
        cell.SetJustification(each.justification);
        EXPECT_EQ(CellContentText(cursor, cell, context_), each.text) << each.name;
    }
    // Without a print job (a report body, text output) the page numbers are empty, the totals 1.
    context_.page = BandPagePosition{};
    ReportCell pageNumber(RecordKind::Report, 1);
    ReportCell totalPages(RecordKind::Report, 4);
    EXPECT_EQ(CellContentText(cursor, pageNumber, context_), "");
    EXPECT_EQ(CellContentText(cursor, totalPages, context_), "1");
    // A 255-character name at level 3 is whole, behind its indent.
    const std::string longName(255, 'n');
    // The indent comes on top of the full name: 4 blanks and 255 characters make 259, so a limit
    // of 255 on the finished text would cut off the end of the name.
    nails->taskName = longName.c_str();
    ReportCell name(RecordKind::Task, TaskField::TaskName);
    EXPECT_EQ(CellContentText(cursor, name, context_), "    " + longName);
}

TEST_F(ReportRunTest, LogicWordsCriterionLettersAndWorkRanges)
{
    // Each operator is replaced by a word with a blank on both sides. Where "+" and "-" meet, " OR
    // " and " NOT " stand next to each other, which is why two blanks come between OR and NOT.
    EXPECT_EQ(LogicAsWords("A*B+-C"), "A AND B OR  NOT C");
    EXPECT_EQ(LogicAsWords("A^B"), "A XOR B");
    // Positions 0 to 25 are a single letter. From 26 on, the letter is the position modulo 26 and
    // the digit counts the further rounds from 0: 27 is 1 x 26 + 1, so "B0", and 52 is 2 x 26, so
    // "A1".
    const std::vector<std::pair<int32_t, std::string>> letters = {
        {0, "A"}, {25, "Z"}, {26, "A0"}, {27, "B0"}, {52, "A1"}};
    for (const auto& [position, letter] : letters)
        EXPECT_EQ(CriterionLetter(int16_t(position)), letter) << position;

    WorkDayPair day = WorkDayPair::Standard();
    WorkDay& withOvertime = day[true];
    // The new period is written at index count, so count must be below 4 before the write.
    ASSERT_LT(withOvertime.count, 4);
    // Times are minutes from midnight: 18 x 60 = 1080 to 20 x 60 = 1200. The last value, 1, marks
    // the period as overtime and gives the range its " (OT)". The count is raised only after the
    // write, because it is the index of the free slot.
    withOvertime.periods[withOvertime.count] = WorkPeriod{int16_t(18 * 60), int16_t(20 * 60), 1};
    ++withOvertime.count;
    const std::string ranges = WorkRangesText(day);
    EXPECT_NE(ranges.find(", "), std::string::npos);
    EXPECT_EQ(ranges.substr(ranges.size() - 5), " (OT)");
    // Two commas separate three ranges: the two of the standard day and the added overtime.
    EXPECT_EQ(std::count(ranges.begin(), ranges.end(), ','), 2) << ranges;
    EXPECT_EQ(WorkRangesText(WorkDayPair::NoWork()), "None");
}

TEST_F(ReportRunTest, PrintedTextsOfCellsAsTheyStandInTheirRows)
{
    Task* nails = project_->FindTaskByNumber(4);
    ASSERT_NE(nails, nullptr);
    Task record(project_);
    gCriteriaRecord = &record;
    // A task filter of 27 criteria on the priority, the last one's letter A0.
    FilterList filters(&CriteriaRecord, true);
    Filter& filter = *filters.Add(std::make_unique<Filter>("Urgent work", uint8_t(0), nullptr));
    // 27 criteria are needed to get past the single letters: the last has position 26 and so the
    // letter "A0". It alone has another operator and other values, so that the criterion cells
    // below show which one they read.
    for (int i = 0; i < 27; ++i) {
        FilterCriterion& criterion = filter.AppendCriterion();
        // The field is set first, since the operator and the values are then parsed for that field
        // against the record.
        criterion.field = TaskField::Priority;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseOperator(i == 26 ? ">" : "=", record, report)) << report.Format();
        ASSERT_TRUE(criterion.ParseValues(i == 26 ? "100-700" : "500", record, report, false)) << report.Format();
    }
    ErrorReport report;
    // The logic names only three of the 27 criteria. Count and logic are separate cells, "27" and
    // "A AND B OR  NOT C".
    ASSERT_EQ(filter.CompileLogic("A*B+-C", report).code(), 0) << report.Format();

    // A graph of one line element, red, on "Urgent work".
    GraphDefinition graph;
    graph.name = "Load";
    GraphItem element;
    element.customName = "Crew load";
    element.type = GraphItemType::Line;
    element.colour = kColorRed;
    element.pattern = kLineSolid;
    element.taskFilter.name = "Urgent work";
    element.resourceFilter.name.clear();
    // push_back stores a copy, so the cursor is later given the address of graph.items[0] and not
    // of element. Another push_back after that could move the items and leave the cursor with a
    // dangling pointer.
    graph.items.push_back(element);

    // A calendar whose Monday works 8:00-12:00 and 13:00-17:00, and 18:00-20:00 overtime.
    Calendar calendar("Site");
    // A copy of the week is edited and put back with SetWeek; until then the calendar itself is
    // unchanged.
    CalendarWeek week = calendar.Week();
    WorkDay& monday = week.days[1][true];
    // The day that includes overtime starts as the standard day without it, two ordinary periods
    // at index 0 and 1. The overtime goes to index 2, and the count must become 3 for it to be
    // printed.
    monday = WorkDayPair::Standard()[false];
    ASSERT_EQ(monday.count, 2);
    monday.periods[2] = WorkPeriod{int16_t(18 * 60), int16_t(20 * 60), 1};
    monday.count = 3;
    calendar.SetWeek(week);

    RecordCursor cursor(1);
    cursor.SetProject(project_);
    cursor.SetTask(nails);
    cursor.SetTaskFilter(&filter);
    cursor.SetFilterCriterion(filter.CriterionAt(26));
    cursor.SetGraph(&graph);
    cursor.SetGraphElement(&graph.items[0]);
    cursor.SetCalendar(&calendar);
    // Taken after SetWeek, so the day the cursor shows is the one with the overtime period.
    cursor.SetStandardDay(&calendar.Week().days[1]);
    struct Case {
        const char* name;
        uint32_t kind;
        int16_t field;
        int16_t justification;
        std::string printed;
    };
    // The printed text is the content with one blank on the side it is justified to, and none when
    // centred. A left-justified level-3 name thus has five blanks, one for the cell edge and four
    // of indent. Empty content stays empty and gets no blank, as the field outside the table
    // shows.
    const std::vector<Case> cases = {
        {"a left-justified text", RecordKind::Text, 0, kJustifyLeft, " abc"},
        {"a right-justified text", RecordKind::Text, 0, kJustifyRight, "abc "},
        {"a centred text", RecordKind::Text, 0, kJustifyCentre, "abc"},
        {"a level-3 task name, left", RecordKind::Task, TaskField::TaskName, kJustifyLeft, "     Nails"},
        {"a level-3 task name, centred", RecordKind::Task, TaskField::TaskName, kJustifyCentre, "Nails"},
        {"work ranges with overtime", RecordKind::StandardDay, 1, kJustifyCentre,
         "8:00 am-12:00 pm, 1:00 pm-5:00 pm, 6:00 pm-8:00 pm (OT)"},
        {"filter name", RecordKind::TaskFilter, 0, kJustifyCentre, "Urgent work"},
        {"Num Criteria", RecordKind::TaskFilter, 1, kJustifyCentre, "27"},
        {"Logic", RecordKind::TaskFilter, 2, kJustifyCentre, "A AND B OR  NOT C"},
        {"a filter field outside the table", RecordKind::TaskFilter, 3, kJustifyLeft, ""},
        {"criterion field", RecordKind::FilterCriterion, 0, kJustifyCentre, "Priority"},
        {"criterion operation", RecordKind::FilterCriterion, 1, kJustifyCentre, ">"},
        {"criterion values", RecordKind::FilterCriterion, 2, kJustifyCentre, "100-700"},
        {"the 27th criterion's logic letter", RecordKind::FilterCriterion, 3, kJustifyCentre, "A0"},
        {"element title", RecordKind::GraphElement, 1, kJustifyCentre, "Crew load"},
        {"element bar or line", RecordKind::GraphElement, 2, kJustifyCentre, "Line"},
        {"element task filter", RecordKind::GraphElement, 5, kJustifyCentre, "Urgent work"},
        {"element without a resource filter", RecordKind::GraphElement, 6, kJustifyLeft, ""},
        {"graph elements", RecordKind::Graph, 4, kJustifyCentre, "1"},
    };
    for (const Case& each : cases) {
        ReportCell cell(each.kind, each.field);
        cell.SetJustification(each.justification);
        // Each cell gets the text "abc", whatever its kind. Only the Text cells print it; the
        // others take their content from the cursor.
        cell.SetText("abc");
        EXPECT_EQ(JustifiedText(CellContentText(cursor, cell, context_), each.justification), each.printed)
            << each.name;
    }
    // The element's colour and line style by name.
    ReportCell colour(RecordKind::GraphElement, 3);
    ReportCell style(RecordKind::GraphElement, 4);
    EXPECT_EQ(CellContentText(cursor, colour, context_), "Red");
    EXPECT_EQ(CellContentText(cursor, style, context_), "Solid");
    // In plain list order the task name has no outline indent, only the justification blank.
    project_->orderMode = SheetOrder;
    ReportCell name(RecordKind::Task, TaskField::TaskName);
    EXPECT_EQ(JustifiedText(CellContentText(cursor, name, context_), kJustifyLeft), " Nails");
    // record is a local of this test, so the global pointer must let go of it before the function
    // ends.
    gCriteriaRecord = nullptr;
}

TEST_F(ReportRunTest, ACriterionBlockRunsThroughTheCurrentFiltersCriteria)
{
    Task record(project_);
    gCriteriaRecord = &record;
    FilterList filters(&CriteriaRecord, true);
    Filter& filter = *filters.Add(std::make_unique<Filter>("Two tests", uint8_t(0), nullptr));
    for (const char* value : {"100", "900"}) {
        FilterCriterion& criterion = filter.AppendCriterion();
        criterion.field = TaskField::Priority;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseValues(value, record, report, false)) << report.Format();
    }
    // The third argument is the filter's own test function. The filters made with nullptr there
    // are tested by their criteria.
    Filter builtIn("Everything", uint8_t(0), [](DataRecord&) { return true; });
    // The block hangs directly under the report, not inside a filter block, so in a run no filter
    // is current when it is reached.
    ReportBlock& block = AddBlock(Root(), RecordKind::FilterCriterion);
    AddLine(block, {{RecordKind::FilterCriterion, 3}, {RecordKind::FilterCriterion, 2}});
    layout_.height = 1000;
    // A criterion block inside no filter loop has no criteria.
    ReportRun run(nullptr, layout_, 1);
    run.Start(0);
    EXPECT_EQ(run.PagesDown(), 0);
    // The task filter's criteria, in their order; without a task filter the resource filter's.
    RecordCursor cursor(1);
    cursor.SetTaskFilter(&filter);
    std::vector<std::string> visited;
    // First and Next are driven directly, as a run would do for the block. Each criterion found is
    // turned back into its position and letter, so the list checks both the order and that the
    // loop ends after two.
    for (bool more = cursor.First(block); more; more = cursor.Next(block))
        visited.push_back(CriterionLetter(filter.IndexOfCriterion(cursor.FilterCriterion())));
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B"}));
    // The task filter has to be cleared, because the resource filter's criteria are used only when
    // there is no task filter.
    cursor.SetTaskFilter(nullptr);
    cursor.SetResourceFilter(&filter);
    EXPECT_TRUE(cursor.First(block));
    EXPECT_EQ(cursor.FilterCriterion(), filter.CriterionAt(0));
    // A built-in filter tests by a function of its own and has no criteria.
    cursor.SetResourceFilter(&builtIn);
    EXPECT_FALSE(cursor.First(block));
    EXPECT_FALSE(cursor.HasAny(RecordKind::FilterCriterion));
    gCriteriaRecord = nullptr;
}

TEST_F(ReportRunTest, AColumnDateCellShowsTheStartOfItsPeriod)
{
    RecordCursor cursor(1);
    ReportCell column(RecordKind::Report, kPeriodDateField);
    // The role, not the field id alone, makes this a period cell. The cell named description below
    // has the same field but no role, and stays empty even with the time scale on.
    column.SetColumnRole(kPeriodRole);
    column.SetPeriod(2);
    // Without a time scale the cell shows nothing (the editor's "Column Date" is a label only).
    EXPECT_EQ(CellContentText(cursor, column, context_), "");
    // Day periods from Monday 4 January 1993: the second starts on the 5th.
    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(2);
    // Periods are numbered from 1: period 1 starts on the 4th and period 2 on the 5th. The cell
    // prints only the day of the month.
    settings_.TimeScale().Periods().Build(MakeDateTime(1993, 1, 4), MakeDateTime(1993, 1, 9));
    ASSERT_GE(settings_.TimeScale().Periods().Count(), 2);
    EXPECT_EQ(CellContentText(cursor, column, context_), "5");
    column.SetPeriod(1);
    EXPECT_EQ(CellContentText(cursor, column, context_), "4");
    // Only a period cell has a period.
    ReportCell description(RecordKind::Report, kPeriodDateField);
    EXPECT_EQ(CellContentText(cursor, description, context_), "");
}

// The filter layer of the running program for one test, over the fixture's record
// prototypes: the filter services and the two filter lists with their built-in filters.
class FilterLayerInUse {
public:
    // The services are installed before the built-in filters are created, and the destructor
    // undoes the two in the opposite order. The result is kept in made_ because a constructor
    // cannot return it; a test asserts Made() before it uses the lists.
    FilterLayerInUse()
    {
        InstallFilterServices();
        made_ = CreateBuiltInFilters();
    }
    ~FilterLayerInUse()
    {
        DestroyFilterLists();
        // The services are global, so they are put back to empty ones and do not reach the next
        // test.
        GetFilterServices() = FilterServices{};
    }
    // A copy would run the destructor a second time on the same global lists, so copying is ruled
    // out.
    FilterLayerInUse(const FilterLayerInUse&) = delete;
    FilterLayerInUse& operator=(const FilterLayerInUse&) = delete;
    bool Made() const { return made_; }

private:
    bool made_ = false;
};

TEST_F(ReportRunTest, AFilterReportListsEveryFilterWithItsCriteria)
{
    FilterLayerInUse layer;
    ASSERT_TRUE(layer.Made());
    DataRecord& record = *TaskPrototypeRecord();
    // No filter of this name exists yet, so one is added after the built-in ones. Its rows are
    // therefore the last of the report.
    Filter& urgent = *TaskFilterList()->FindOrAdd("Urgent");
    const std::pair<const char*, const char*> tests[] = {{">", "100"}, {"=", "900"}};
    for (const auto& [op, value] : tests) {
        FilterCriterion& criterion = urgent.AppendCriterion();
        criterion.field = TaskField::Priority;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseOperator(op, record, report)) << report.Format();
        ASSERT_TRUE(criterion.ParseValues(value, record, report, false)) << report.Format();
    }
    ErrorReport report;
    ASSERT_EQ(urgent.CompileLogic("A*-B", report).code(), 0) << report.Format();

    ReportBlock& filters = AddBlock(Root(), RecordKind::TaskFilter);
    AddLine(filters, {{RecordKind::TaskFilter, 0}, {RecordKind::TaskFilter, 1}, {RecordKind::TaskFilter, 2}});
    AddLine(AddBlock(filters, RecordKind::FilterCriterion), {{RecordKind::FilterCriterion, 3},
                                                             {RecordKind::FilterCriterion, 0},
                                                             {RecordKind::FilterCriterion, 1},
                                                             {RecordKind::FilterCriterion, 2}});
    layout_.height = 1000;
    // All filters are wanted here, so the block runs through the whole list. With 0, further down,
    // it runs only for the active filter, and the built-in rows disappear.
    settings_.SetAllFilters(1);
    ReportRun all(nullptr, layout_, 1);
    all.Start(0);
    const Pages pages = PagesOf(all);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string>& rows = pages[0];
    ASSERT_GE(rows.size(), 3u);
    // The built-in filters test by functions of their own: no criteria, no logic.
    EXPECT_EQ(rows[0], "All Tasks|0|");
    EXPECT_EQ(rows[1], "Current Task|0|");
    // Comparing from the end leaves the number of built-in filters open. The last three rows are
    // the filter's own line and one line for each of its two criteria.
    EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
              (std::vector<std::string>{"Urgent|2|A AND  NOT B", "A|Priority|>|100", "B|Priority|=|900"}));

    // With the active filters only, the filter the views apply.
    SetActiveTaskFilter(&urgent);
    settings_.SetAllFilters(0);
    ReportRun active(nullptr, layout_, 1);
    active.Start(0);
    EXPECT_EQ(PagesOf(active), (Pages{{"Urgent|2|A AND  NOT B", "A|Priority|>|100", "B|Priority|=|900"}}));
}

TEST_F(ReportRunTest, ACriterionOnAFilterFieldNamesThatFilter)
{
    FilterLayerInUse layer;
    ASSERT_TRUE(layer.Made());
    DataRecord& record = *TaskPrototypeRecord();
    Filter& urgent = *TaskFilterList()->FindOrAdd("Urgent");
    Filter& late = *TaskFilterList()->FindOrAdd("Late");
    // The field of the last filter: its index, from the filter's number, passes the field count.
    const int16_t lateField = int16_t(record.FixedFieldCount() + late.Id());
    ASSERT_GE(lateField, record.TotalFieldCount());
    FilterCriterion& criterion = urgent.AppendCriterion();
    criterion.field = lateField;
    ErrorReport report;
    ASSERT_TRUE(criterion.ParseOperator("=", record, report)) << report.Format();
    ASSERT_TRUE(criterion.ParseValues("Yes", record, report, false)) << report.Format();
    ASSERT_EQ(urgent.CompileLogic("A", report).code(), 0) << report.Format();
    RecordCursor cursor(1);
    cursor.SetTaskFilter(&urgent);
    cursor.SetFilterCriterion(urgent.CriterionAt(0));
    EXPECT_EQ(CellContentText(cursor, ReportCell(RecordKind::FilterCriterion, 0), context_), "Late");
}

TEST_F(ReportRunTest, TheRangeFieldsShowTheRangeThePrintedViewPrints)
{
    MakePrintSettings();
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    // Only the Gantt settings have their manual range switched on here. The distribution settings
    // are given dates but no switch, and their dates still show.
    gantt.ManualDateRange = 1;
    gantt.ManualStart = MakeDateTime(1993, 1, 4, 8);
    gantt.ManualFinish = MakeDateTime(1993, 2, 26, 17);
    DistributionPrintSettings& distribution = *GetDistributionPrintSettings();
    distribution.ManualStart = MakeDateTime(1993, 3, 1, 9);
    distribution.ManualFinish = MakeDateTime(1993, 3, 31, 18);
    RecordCursor cursor(2);
    struct Case {
        int16_t viewType;
        std::vector<std::string> fields;  // report fields 8 to 11
    };
    const Case cases[] = {
        {view_types::GanttChart, {"01/04/93", "8:00 am", "02/26/93", "5:00 pm"}},
        // The distribution spreadsheet's manual dates, whether or not its manual range is on.
        {view_types::DistributionSpreadsheet, {"03/01/93", "9:00 am", "03/31/93", "6:00 pm"}},
        {view_types::TaskList, {"", "", "", ""}},
    };
    for (const Case& each : cases) {
        context_.viewType = each.viewType;
        std::vector<std::string> texts;
        // Fields 8 to 11 are start date, start time, finish date and finish time, so one view
        // gives four texts. The view type in the context picks the settings they come from; a view
        // without a print range leaves all four empty.
        for (int16_t field = 8; field <= 11; ++field) {
            ReportCell cell(RecordKind::Report, field);
            texts.push_back(CellContentText(cursor, cell, context_));
        }
        EXPECT_EQ(texts, each.fields) << "view type " << each.viewType;
    }
    // The settings made at the top are global and are taken down here. The checks above are of the
    // EXPECT kind, which do not leave the function, so this line is reached even when one fails.
    DestroyPrintSettings();
}

TEST_F(ReportRunTest, AProjectCellNamesTheProjectOrAllProjectsByTheView)
{
    OpenProjects()->active = project_;
    struct Case {
        const char* name;
        int16_t viewType;
        int16_t runKind;
        bool ganttAllProjects;
        bool graphAllProjects;
        bool reportAllProjects;
        std::string text;
    };
    // Each view looks at its own flag: the graph of the active project still shows "Alpha" with
    // the Gantt flag on. In the report writer the run kind counts too: the header follows the
    // report setting, while the body, run kind 1, shows the cursor's project even when all
    // projects are set.
    const Case cases[] = {
        {"project list", view_types::ProjectList, 2, false, false, false, "All projects"},
        {"Gantt chart of the active project", view_types::GanttChart, 2, false, false, false, "Alpha"},
        {"Gantt chart of all projects", view_types::GanttChart, 2, true, false, false, "All projects"},
        {"graph of the active project", view_types::Graphs, 2, true, false, false, "Alpha"},
        {"graph of all projects", view_types::Graphs, 2, false, true, false, "All projects"},
        {"report header of all projects", view_types::ReportWriter, 2, false, false, true, "All projects"},
        {"report header of the active project", view_types::ReportWriter, 3, false, false, false, "Alpha"},
        {"report body: the cursor's project", view_types::ReportWriter, 1, false, false, true, "Alpha"},
    };
    for (const Case& each : cases) {
        // All three flags are written for each case, so none is carried over from the case before.
        GetGanttPreferences().allProjects = each.ganttAllProjects ? 1 : 0;
        GetGraphViewPreferences().allProjects = each.graphAllProjects ? 1 : 0;
        settings_.SetAllProjects(each.reportAllProjects ? 1 : 0);
        context_.viewType = each.viewType;
        RecordCursor cursor(each.runKind);
        cursor.SetProject(project_);
        ReportCell cell(RecordKind::Project, ProjectField::ProjectName);
        EXPECT_EQ(CellContentText(cursor, cell, context_), each.text) << each.name;
    }
    // The preferences are global and outlive the test, so they are cleared; settings_ belongs to
    // the fixture and needs no such step.
    GetGanttPreferences().allProjects = 0;
    GetGraphViewPreferences().allProjects = 0;
}

}  // namespace
