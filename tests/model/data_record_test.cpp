// The record base: kinds and their names, the field index space, descriptors by index,
// filter fields, value addresses and the prototypes.
#include "model_test_support.h"

#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "model/link.h"
#include "model/project_file_record.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using modeltest::ModelFixture;

class DataRecordTest : public ModelFixture {};

TEST_F(DataRecordTest, KindsAnswerTheirNamesCodesAndCounts)
{
    Task* task = AddTask("Survey");
    Link link;
    Project& project = *project_;

    EXPECT_EQ(task->KindNameId(), 6160);
    EXPECT_STREQ(task->KindName(), "Task");
    EXPECT_EQ(task->KindCode(), 9);
    EXPECT_EQ(task->NotFoundMessageId(), 129);
    // Built-in fields plus the ten formula fields make the fixed count, 84 + 10 = 94. No filters
    // are installed in this test, so the total is the same; FilterFieldTest shows how listed
    // filters add to it.
    EXPECT_EQ(task->BuiltInFieldCount(), 84);
    EXPECT_EQ(task->FixedFieldCount(), 94);
    EXPECT_EQ(task->TotalFieldCount(), 94);

    EXPECT_STREQ(link.KindName(), "Predecessor");
    // A link answers the same kind code as a task, so the code alone cannot tell the two kinds
    // apart.
    EXPECT_EQ(link.KindCode(), 9);
    EXPECT_EQ(link.FixedFieldCount(), 7);
    EXPECT_EQ(link.TotalFieldCount(), 7);
    EXPECT_EQ(link.NotFoundMessageId(), 128);

    EXPECT_STREQ(project.KindName(), "Project");
    EXPECT_EQ(project.KindCode(), 4);
    EXPECT_EQ(project.FixedFieldCount(), 47);
    EXPECT_TRUE(project.RequiresCalendar());
    EXPECT_FALSE(task->RequiresCalendar());

    EXPECT_STREQ(task->ownAssignment.KindName(), "Assignment");
}

TEST_F(DataRecordTest, FieldIdsSwapElapsedDurationAndActualStart)
{
    Task* task = AddTask("Survey");
    // The swap is its own inverse: index 8 has id 32 and index 32 has id 8, while an index such as
    // 7 is its own id. Names are looked up by index, not by id, so 32 gives Actual Start below.
    EXPECT_EQ(task->FieldId(8), 32);
    EXPECT_EQ(task->FieldId(32), 8);
    EXPECT_EQ(task->FieldId(7), 7);
    EXPECT_EQ(task->FieldIndexOfId(8), 32);
    EXPECT_EQ(task->FieldIndexOfId(32), 8);
    EXPECT_STREQ(task->FieldNameText(32), "Actual Start");
    EXPECT_STREQ(task->FieldNameText(8), "Elapsed Dura");
}

TEST_F(DataRecordTest, TaskTableRowsCarryTheirDescriptors)
{
    Task* task = AddTask("Survey");
    const FieldDescriptor& number = task->DescriptorAt(0);
    EXPECT_EQ(number.type, Integer);
    EXPECT_TRUE(number.Has(FieldFlag::MustBePositive));
    EXPECT_TRUE(number.Has(FieldFlag::KeepOnClear));
    EXPECT_EQ(number.exchangeFlags, 0x08);
    EXPECT_EQ(number.columnWidth, 40);
    EXPECT_EQ(number.alignment, AlignRight);

    const FieldDescriptor& id = task->DescriptorAt(1);
    EXPECT_EQ(id.exchangeFlags, 0x98);
    EXPECT_TRUE(id.Has(FieldFlag::Unique));

    const FieldDescriptor& successors = task->DescriptorAt(18);
    EXPECT_EQ(successors.type, FixedList);
    EXPECT_EQ(successors.refField2, 16);
    // Compared by address: the descriptor must point at the very prototype that GetPrototypes
    // gives, not at an equal record.
    EXPECT_EQ(successors.fixedRecord, GetPrototypes().taskTemplate);

    EXPECT_EQ(task->DescriptorAt(12).alignment, AlignCentre);
    EXPECT_EQ(task->DescriptorAt(39).summaryRule, 4);
    // Masked with the flag so that other bits set in the kind do not matter.
    EXPECT_EQ(task->DescriptorAt(9).kind & FieldKind::HasAltValueHandler, FieldKind::HasAltValueHandler);

    char longName[kFieldNameBuffer];
    task->GetFieldLongName(4, longName);
    EXPECT_STREQ(longName, "Task Name");
}

TEST_F(DataRecordTest, FormulaFieldsAfterTheBuiltInOnes)
{
    Task* task = AddTask("Survey");
    // The formulas follow the built-in fields without a gap: formula 0 is at index 84 and formula
    // 9 at 93.
    for (int16_t i = 0; i < 10; ++i) {
        const int16_t index = int16_t(84 + i);
        const FieldDescriptor& descriptor = task->DescriptorAt(index);
        // An assertion that ends the test, because the cast to FormulaDescriptor below is only
        // valid for a formula's descriptor.
        ASSERT_TRUE(descriptor.IsFormula());
        EXPECT_EQ(task->FieldNameText(index), "Formula " + std::to_string(i));
        EXPECT_EQ(task->FieldTypeOf(index), Decimal);
        EXPECT_STREQ(static_cast<const FormulaDescriptor&>(descriptor).Source(), "0");
        EXPECT_TRUE(task->IsFieldReadOnly(index));
    }
    char longName[kFieldNameBuffer];
    task->GetFieldLongName(86, longName);
    EXPECT_STREQ(longName, "Formula 2");
    // Without a formula evaluator the value cannot be given.
    EXPECT_EQ(task->FieldValueOf(85).Data(), UnavailableValue);
    // The text is still a decimal zero with two places, so a caller that must know whether there
    // is a value has to look at the value and not at the text.
    EXPECT_EQ(Text(*task, 85), "0.00");
}

TEST_F(DataRecordTest, ResettingTheFormulaTablesTwiceGivesTheSameState)
{
    FormulaTable& table = *GetPrototypes().taskFormulas;
    // One entry is changed in source, type and name, so that the first reset has something to undo
    // and the second meets a table already reset.
    table.entries[3].SetSource("Duration");
    table.entries[3].SetResultType(Duration);
    table.entries[3].SetFormulaName("Longest");
    ResetFormulaTables();
    std::vector<std::string> first;
    for (const FormulaDescriptor& f : table.entries)
        first.push_back(std::string(f.formulaName) + "|" + f.Source() + "|" + std::to_string(f.ResultType()));
    ResetFormulaTables();
    for (int i = 0; i < 10; ++i) {
        const FormulaDescriptor& f = table.entries[i];
        EXPECT_EQ(std::string(f.formulaName) + "|" + f.Source() + "|" + std::to_string(f.ResultType()), first[i]);
    }
    // Checked against a fixed text too, since two resets that both left "Longest" in place would
    // also agree with each other. The last part is the result type printed as its number.
    EXPECT_EQ(first[3], "Formula 3|0|4");
}

TEST_F(DataRecordTest, PrototypesAreWired)
{
    ModelPrototypes& p = GetPrototypes();
    // Each task prototype belongs to the project prototype of its own sort, template to template
    // and default to default, though both sorts share one calendar.
    EXPECT_EQ(p.taskTemplate->project, p.projectTemplate);
    EXPECT_EQ(p.taskDefault->project, p.projectDefault);
    EXPECT_EQ(p.taskTemplate->calendar, &calendar());
    EXPECT_EQ(p.projectDefault->calendar, &calendar());
    EXPECT_EQ(p.projectTemplate->startDate, 0);
    EXPECT_EQ(p.linkTemplate->predecessor, p.taskTemplate);
    EXPECT_EQ(p.assignmentTemplate->task, p.taskTemplate);
    EXPECT_TRUE(p.taskTemplate->IsTemplatePrototype());
    // IsPrototype holds for the default prototype as well; only IsTemplatePrototype tells the two
    // apart.
    EXPECT_TRUE(p.taskDefault->IsPrototype());
    EXPECT_FALSE(p.taskDefault->IsTemplatePrototype());
    // The template prototype shows empty texts.
    p.taskTemplate->taskName = "template";
    // The name was stored just above, so it is the text that is held back, not the value.
    EXPECT_EQ(Text(*p.taskTemplate, 4), "");
}

TEST_F(DataRecordTest, ValueAddressesOfStoredAndComputedFields)
{
    Task* task = AddTask("Survey");
    // The value points into the record itself and is no copy: what is written through it changes
    // the task, and it must not be used after the task is gone.
    EXPECT_EQ(task->FieldValueOf(38).Data(), &task->priority);
    EXPECT_EQ(task->FieldValueOf(4).Data(), &task->taskName);
    EXPECT_EQ(task->FieldValueOf(73).Data(), &task->date1);
    // Sched Start has only a summary handler: its plain value is the stored one.
    EXPECT_EQ(task->FieldValueOf(29).Data(), &task->schedStart);
    // Elapsed Dura is computed, never stored.
    EXPECT_EQ(task->StoredFieldAddress(8), nullptr);
    EXPECT_NE(task->FieldValueOf(8).Data(), nullptr);
    // An index below the range gives null here and is not used to reach into the table.
    EXPECT_EQ(task->StoredFieldAddress(-1), nullptr);
}

TEST_F(DataRecordTest, RecordsOfTheKindInSheetOrder)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    EXPECT_EQ(a->First(false), a);
    EXPECT_EQ(a->Next(false), b);
    EXPECT_EQ(b->Next(true), c) << "the project is in sheet order";
    // The walk ends with null after the last record, which is what a loop over Next has to test
    // for.
    EXPECT_EQ(c->Next(false), nullptr);
    EXPECT_EQ(a->CountRecords(), 3);
    EXPECT_EQ(a->NextInOrder(3), nullptr);
    EXPECT_EQ(a->NextInOrder(WbsOrder), b);
    EXPECT_EQ(a->LastInRange(2), c);
}

// A filter list of three filters whose stable numbers are 5, 0 and 2 (in list order); only
// tasks named "pass" pass.
struct TestFilters {
    // Static, so that the callbacks below can read it without capturing anything. The order is not
    // sorted, so that a filter's position and its number differ: number 5 is at position 0.
    static inline std::vector<uint16_t> numbers = {5, 0, 2};
    // The pointer is only a token for the list. The callbacks below ignore it and read the numbers
    // directly; nothing may use it as a real FilterList.
    static FilterList* List() { return reinterpret_cast<FilterList*>(&numbers); }
    static void Install()
    {
        FilterServices& s = GetFilterServices();
        s.taskFilters = List;
        s.count = [](const FilterList*) { return int16_t(numbers.size()); };
        // There is no range check: the position must be from 0 to count - 1.
        s.numberAt = [](const FilterList*, int16_t position) { return numbers[std::size_t(position)]; };
        // The reverse of numberAt: 5 gives 0, 2 gives 2, and a number not listed, such as 1, gives
        // -1.
        s.positionOf = [](const FilterList*, uint16_t number) -> int16_t {
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (numbers[i] == number)
                    return int16_t(i);
            return -1;
        };
        // A filter is its number plus one, made into a pointer, so that filter 0 becomes 1 and is
        // not taken for null. Like the list, it must never be dereferenced.
        s.byNumber = [](FilterList*, uint16_t number) { return reinterpret_cast<Filter*>(uintptr_t(number) + 1); };
        // The filter itself is ignored, so all three answer alike. The cast relies on the record
        // being a task.
        s.matches = [](Filter*, DataRecord* record) {
            return TextEquals(static_cast<Task*>(record)->taskName, "pass");
        };
        // The value 1 stands for filter number 0 in the encoding of byNumber, so only that filter
        // is built in.
        s.isBuiltIn = [](const Filter* filter) { return reinterpret_cast<uintptr_t>(filter) == 1; };
    }
};

class FilterFieldTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        TestFilters::Install();
    }
    void TearDown() override
    {
        // The services are global: left in place, these callbacks would add filter fields to the
        // tasks of later tests.
        GetFilterServices() = FilterServices{};
        ModelFixture::TearDown();
    }
};

TEST_F(FilterFieldTest, FilterFieldsFollowTheFilterList)
{
    Task* passing = AddTask("pass");
    Task* failing = AddTask("fail");
    EXPECT_EQ(passing->TotalFieldCount(), 84 + 10 + 3);
    // Position 94 is the first filter in list order, whose number is 5.
    EXPECT_EQ(passing->FieldIndexAt(94), 99);
    // The index is 94 plus the filter's number, not its position. Position 96 holds number 2, so
    // the two happen to agree; position 94 holds number 5 and gives 99.
    EXPECT_EQ(passing->FieldIndexAt(96), 96);
    // The way back: 99 - 94 is number 5, which is listed at position 0, so the field position is
    // 94 + 0.
    EXPECT_EQ(passing->FieldPosition(99), 94);
    EXPECT_EQ(passing->FieldIndexAt(50), 50);
    EXPECT_TRUE(passing->DescriptorAt(99).IsFilter());
    EXPECT_EQ(passing->FieldTypeOf(99), YesNo);
    EXPECT_TRUE(passing->IsHiddenFilterField(94)) << "filter 0 is built in";
    EXPECT_FALSE(passing->IsHiddenFilterField(99));

    EXPECT_EQ(*static_cast<int16_t*>(passing->FieldValueOf(99).Data()), 1);
    EXPECT_EQ(*static_cast<int16_t*>(failing->FieldValueOf(99).Data()), 0);
    // Neither prototype is named "pass" in this test, yet both answer yes.
    EXPECT_EQ(*static_cast<int16_t*>(GetPrototypes().taskTemplate->FieldValueOf(96).Data()), 1);
    EXPECT_EQ(*static_cast<int16_t*>(GetPrototypes().taskDefault->FieldValueOf(99).Data()), 1);

    // A task excluded from the outline the project is ordered by passes no filter.
    project_->orderMode = WbsOrder;
    // The task is still named "pass" and answered 1 above, so the 0 below comes from the exclusion
    // alone.
    passing->displayOptions |= uint8_t(1 << TaskDisplay::OutlineExcludeShift);
    EXPECT_TRUE(passing->IsExcludedFromFilters());
    EXPECT_EQ(*static_cast<int16_t*>(passing->FieldValueOf(99).Data()), 0);
    project_->orderMode = SheetOrder;
}

TEST_F(FilterFieldTest, AnIndexNamesAFieldOnlyWhenItsFilterIsListed)
{
    Task* task = AddTask("pass");
    struct Case {
        int16_t index;
        bool field;
    };
    // Built-in 0 to 83, formulas 84 to 93, then 94 + each listed filter's number.
    for (const Case c : {Case{0, true}, Case{93, true}, Case{94, true}, Case{95, false}, Case{96, true},
                         Case{97, false}, Case{99, true}, Case{100, false}, Case{-1, false}})
        EXPECT_EQ(task->IsFieldIndex(c.index), c.field) << c.index;
    // A kind without filters has only its built-in and formula fields.
    EXPECT_TRUE(project_->IsFieldIndex(int16_t(project_->FixedFieldCount() - 1)));
    EXPECT_FALSE(project_->IsFieldIndex(project_->FixedFieldCount()));
}

// The calendar field's choices and the calendars named in files, as the file layer's calendar
// library gives them; without one, the default calendar is still known by its name.
class CalendarNames : public FieldChoiceList {
public:
    void Clear() override { names.clear(); }
    // Keeps a copy, so the caller's text need not outlive the call.
    void AddString(const char* text) override { names.emplace_back(text); }
    std::vector<std::string> names;
};

class CalendarLookupTest : public ModelFixture {
protected:
    void TearDown() override
    {
        GetFilesServices() = FilesServices{};
        ModelFixture::TearDown();
    }
    // Static, so that the callbacks can hand out its address without a capture and the pointer
    // stays good after a test's body ends.
    static inline Calendar night{"Night Shift"};
};

TEST_F(CalendarLookupTest, WithoutACalendarLibraryTheDefaultCalendarIsTheOneKnown)
{
    // The rest of the test holds only while no findCalendar is installed, so it stops here if one
    // is.
    ASSERT_FALSE(Provided(GetFilesServices(), &FilesServices::findCalendar));
    CalendarNames choices;
    CalendarFieldChoices(*AddTask("Survey"), choices);
    EXPECT_EQ(choices.names, (std::vector<std::string>{" ", "Default"}));
    EXPECT_EQ(FindLibraryCalendar("Default"), DefaultCalendarCell());
    EXPECT_EQ(FindLibraryCalendar("Night Shift"), nullptr);
    // Starts at another calendar, so that the checks show the resolver really writes its result,
    // including the null for an unknown name.
    Calendar* calendar = &night;
    EXPECT_EQ(ResolveCalendarName(RecordString("Default"), calendar), CalendarRefResult::Ok);
    EXPECT_EQ(calendar, DefaultCalendarCell());
    // The result is Ok even though no calendar was found: a caller must test the pointer as well.
    EXPECT_EQ(ResolveCalendarName(RecordString("Night Shift"), calendar), CalendarRefResult::Ok);
    EXPECT_EQ(calendar, nullptr) << "an unknown name names no calendar";
}

TEST_F(CalendarLookupTest, ACalendarLibraryGivesItsCalendarsOnceAndItsAnswers)
{
    FilesServices& files = GetFilesServices();
    files.calendarCount = [] { return int16_t(2); };
    files.calendarAt = [](int16_t index) { return index == 0 ? DefaultCalendarCell() : &night; };
    files.findCalendar = [](const char* name) { return std::strcmp(name, "Night Shift") == 0 ? &night : nullptr; };
    // Declines every name, even "Default". Without a library that name resolves to Ok and the
    // default calendar, so the outcome below can only be the library's.
    files.findOrCreateCalendar = [](const char*, Calendar** found) -> Result {
        *found = nullptr;
        return CalendarRefResult::Declined;
    };
    CalendarNames choices;
    CalendarFieldChoices(*AddTask("Survey"), choices);
    // The default calendar is also the library's entry 0, yet it is listed once.
    EXPECT_EQ(choices.names, (std::vector<std::string>{" ", "Default", "Night Shift"}));
    EXPECT_EQ(FindLibraryCalendar("Night Shift"), &night);
    Calendar* calendar = &night;
    EXPECT_EQ(ResolveCalendarName(RecordString("Default"), calendar), CalendarRefResult::Declined)
        << "the library's answer stands";
    EXPECT_EQ(calendar, nullptr);
}

}  // namespace

namespace {

class SummaryRowTest : public modeltest::ModelFixture {};

TEST_F(SummaryRowTest, OutlineParentShowsTheSpanOfItsVisibleDescendants)
{
    Task* parent = AddTask("Phase", 0);
    Task* first = AddTask("Dig", 480);
    Task* second = AddTask("Pour", 480);
    Task* hidden = AddTask("Hidden", 480);
    Task* after = AddTask("Next phase", 480);
    project_->orderMode = WbsOrder;
    // The deeper level puts these three under Phase. The last task keeps the level it was added
    // with and so ends the branch.
    first->wbsNode.level = second->wbsNode.level = hidden->wbsNode.level = 2;
    parent->schedStart = MakeDateTime(2026, 1, 6, 8, 0);
    parent->schedFinish = MakeDateTime(2026, 1, 6, 8, 0);
    first->schedStart = MakeDateTime(2026, 1, 7, 8, 0);
    first->schedFinish = MakeDateTime(2026, 1, 7, 17, 0);
    second->schedStart = MakeDateTime(2026, 1, 8, 8, 0);
    second->schedFinish = MakeDateTime(2026, 1, 9, 17, 0);
    // The hidden task begins before and ends after all the others under Phase, so counting it
    // would show at either end of the span.
    hidden->schedStart = MakeDateTime(2026, 1, 2, 8, 0);
    hidden->schedFinish = MakeDateTime(2026, 1, 20, 17, 0);
    hidden->displayOptions |= TaskDisplay::HideGanttBar;
    after->schedFinish = MakeDateTime(2026, 2, 1, 17, 0);

    char text[kFieldTextBuffer];
    parent->FieldText(29, text, 1);
    // The parent's own date takes part: its 6 January is earlier than the 7 January of Dig, the
    // first visible child. The hidden task would have given 2 January.
    EXPECT_STREQ(text, "01/06/26");
    parent->FieldText(30, text, 1);
    // The latest of 6, 7 and 9 January. The hidden task would have given the 20th and the next
    // phase 1 February.
    EXPECT_STREQ(text, "01/09/26") << "the hidden bar and the next phase do not count";
    parent->FieldText(30, text, 0);
    EXPECT_STREQ(text, "01/06/26") << "without the summary mode the task's own value";
    // Priority has summary rule 0: a summary row shows nothing for it; Task Name (rule 1) shows
    // the row's own value.
    parent->FieldText(38, text, 2);
    EXPECT_STREQ(text, "");
    parent->FieldText(4, text, 1);
    EXPECT_STREQ(text, "Phase");
    // Base Start of none anywhere stays empty.
    parent->FieldText(34, text, 1);
    EXPECT_STREQ(text, "");
    project_->orderMode = SheetOrder;
}

}  // namespace
