// Formula fields and the formula library: the reset table, values through the record's field
// access, the dependency walk over formulas and filters, the library file written and read
// back, a result-type line that is not a number, and a library holding a cycle.
#include "filter_world.h"

#include "core/disk_file.h"
#include "filters/evaluation_guard.h"
#include "filters/formula_library.h"
#include "files/file_kind.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "model/field_list.h"
#include "model/formula_descriptor.h"
#include "model/prototypes.h"
#include "resource/assignment.h"
#include "resource/assignment_prototypes.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace filtertest {
namespace {

// Drives formula fields from two ends: by compiling a text straight into a table entry, and by
// reading a library file built as a string. Either way the outcome is looked at through a task's
// or assignment's field access, by field number. A directly defined formula goes through compile,
// a probing evaluation on the prototype record, then TakeResultType, in that order. Files go
// through a temporary folder, and AfterRead follows a successful Read. The formula tables come
// from GetPrototypes() and are shared by the tests, so what one test defines must be reset before
// the next.
class FormulaLibraryTest : public FilterWorld {
protected:
    void TearDown() override
    {
        // The tests write into the shared prototype tables, not into members of the fixture, so
        // names and texts are put back here, while the base world is still up.
        TheFormulaLibrary().Reset();
        FilterWorld::TearDown();
    }
    static FormulaTable& Tasks() { return *GetPrototypes().taskFormulas; }
    // Formula fields are numbered straight after the built-in fields of the record, so formula i
    // of the table is field BuiltInFieldCount() + i.
    static int16_t TaskFormulaField(int16_t i) { return int16_t(TaskPrototypeRecord()->BuiltInFieldCount() + i); }
    // Names and compiles task formula i as an edit would (without its checks).
    static void Define(int16_t i, const char* name, const char* text)
    {
        FormulaDescriptor& field = Tasks().entries[i];
        field.SetFormulaName(name);
        ErrorReport report;
        // A failed ASSERT returns from this helper alone; the calling test carries on with the
        // formula undefined, so look at the first failure reported.
        ASSERT_TRUE(CompileFormulaField(field, text, TaskPrototypeRecord(), report).ok()) << report.Format();
        // A variable is needed because the evaluation writes back through the pointer: it clears
        // the flag when there is no value. With the flag set, the list takes the type of its
        // result, as "Sched Start + 2d" turns the initial number type into a date.
        bool probe = true;
        (void)CompiledFormulaOf(field)->Evaluate(TaskPrototypeRecord(), &probe);
        // Must follow the probing evaluation, since before it the list still holds its earlier
        // type and the field would take that one.
        TakeResultType(field);
    }
    static double NumberOf(Task& task, int16_t field)
    {
        // The -1 stays when the field gives null or UnavailableValue, so a missing value cannot
        // pass for one of the expected numbers. Eight bytes are copied, so call this for number
        // fields; a duration, for one, is stored in four.
        const FieldValue value = task.FieldValueOf(field);
        double number = -1;
        if (value.Data() && value.Data() != UnavailableValue)
            std::memcpy(&number, value.Data(), sizeof number);
        return number;
    }
    std::string PathOf(const char* name) const { return (files_.Path() / name).string(); }
    std::string Write(const char* name)
    {
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Create().code(), 0);
        EXPECT_TRUE(TheFormulaLibrary().Write(file));
        EXPECT_EQ(file.Close().code(), 0);
        // Read after Close, so the whole text is on disk, and in binary mode, so the "\r\n" line
        // ends reach the comparison unchanged.
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Read(const char* name)
    {
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Open().code(), 0);
        const bool read = TheFormulaLibrary().Read(file);
        (void)file.Close();  // only read
        // AfterRead is run just for a library that was read to its end; after a refused one the
        // tests look at the names as the reading left them.
        if (read)
            TheFormulaLibrary().AfterRead();
        return read;
    }
    void Put(const char* name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // A library of 120 lines: every formula its reset form, except the task formulas given.
    static std::string Library(const std::vector<std::array<std::string, 3>>& taskFormulas)
    {
        std::string text;
        // Four kinds of ten formulas with three lines each make the 120 lines.
        for (int kind = 0; kind < 4; ++kind)
            for (int i = 0; i < 10; ++i) {
                // The three lines of a formula are its name, its text and its result type, in this
                // order.
                std::array<std::string, 3> lines = {"Formula " + std::to_string(i), "0", "4"};
                // The given formulas fill the task table from entry 0; entries past the end of the
                // list keep their reset lines.
                if (kind == formula_kinds::Task && std::size_t(i) < taskFormulas.size())
                    lines = taskFormulas[std::size_t(i)];
                for (const std::string& line : lines)
                    text += line + "\r\n";
            }
        return text;
    }

    testsupport::TempDir files_;
};

TEST_F(FormulaLibraryTest, AResetTableNamesEachFormulaAndGivesNoValueUntilOneIsDefined)
{
    TheFormulaLibrary().Reset();
    const FormulaDescriptor& third = Tasks().entries[3];
    EXPECT_STREQ(third.formulaName, "Formula 3");
    EXPECT_STREQ(third.Source(), "0");
    EXPECT_EQ(walls->FieldTypeOf(TaskFormulaField(3)), Decimal);
    EXPECT_EQ(walls->FieldValueOf(TaskFormulaField(3)).Data(), UnavailableValue);
    EXPECT_EQ(walls->FieldTypeOf(TaskFormulaField(3)), Decimal) << "asking for the value changes no type";
    // The reset text "0" would compile to the number 0, so a recompilation that took in reset
    // formulas would turn "no value" into a value of 0.
    RecompileFormulaTables();
    EXPECT_EQ(walls->FieldValueOf(TaskFormulaField(3)).Data(), UnavailableValue) << "a reset formula stays empty";
    char name[kFieldNameBuffer] = {};
    walls->GetFieldName(TaskFormulaField(3), name);
    EXPECT_STREQ(name, "Formula 3");
}

TEST_F(FormulaLibraryTest, AFormulaFieldGivesItsValueAndItsDependencies)
{
    Define(0, "Weight", "Priority + 1");
    // Weight has to be defined first, because the compiler looks the name up while it reads this
    // text.
    Define(1, "Double", "Weight * 2");
    // The walls have priority 700, so Weight is 700 + 1 = 701 and Double is 701 * 2 = 1402.
    EXPECT_EQ(NumberOf(*walls, TaskFormulaField(0)), 701.0);
    EXPECT_EQ(NumberOf(*walls, TaskFormulaField(1)), 1402.0);
    DataRecord& record = *TaskPrototypeRecord();
    const int16_t priority = FindFieldByName(record, "Priority");
    // Double names just Weight; the priority is found one step further, through Weight's own
    // formula.
    EXPECT_TRUE(FieldDependsOn(record, TaskFormulaField(1), priority));
    EXPECT_TRUE(FieldDependsOn(record, TaskFormulaField(1), TaskFormulaField(0)));
    EXPECT_FALSE(FieldDependsOn(record, TaskFormulaField(0), TaskFormulaField(1)));
    // Asked about itself, Double gives false, because nothing its formula reads leads back to it.
    EXPECT_FALSE(FieldDependsOnOther(record, TaskFormulaField(1), TaskFormulaField(1)));
    // A filter on the formula depends on what the formula reads; a formula over that filter's
    // field refers to the filter.
    Filter& heavy = TaskFilter("Heavy", {{"Double", ">", "1000"}});
    // (priority + 1) * 2 > 1000 holds from priority 500 up; the walls pass with 1402.
    EXPECT_EQ(Passing(heavy), "Footings Walls Roof");
    EXPECT_TRUE(FieldDependsOn(record, heavy.FieldIndex(record), priority));
    Define(2, "Heavy Bonus", "Heavy + 1");
    EXPECT_TRUE(FormulaRefersTo(Tasks().entries[2].Compiled(), &heavy));
    // The filter reads Weight through Double, but that does not make Weight refer to the filter:
    // the relation runs one way.
    EXPECT_FALSE(FormulaRefersTo(Tasks().entries[0].Compiled(), &heavy));
    EXPECT_TRUE(FieldRefersToFilter(record, TaskFormulaField(2), &heavy));
}

TEST_F(FormulaLibraryTest, AnAssignmentFormulaIsAFieldOfEveryAssignment)
{
    // Takes the first assignment in the walls' list; the base world must have given them one, as
    // the cast result is used without a null check.
    Assignment& assignment = *static_cast<Assignment*>(walls->ownAssignment.nextAssignment);
    ASSERT_EQ(assignment.FixedFieldCount(), assignment.BuiltInFieldCount() + FormulaDescriptor::kFormulasPerTable);
    const int16_t number1 = FindFieldByName(assignment, "Number 1");
    ASSERT_GE(number1, 0);
    ASSERT_TRUE(assignment.SetFieldText(number1, "21", FieldTextMode::Silent).ok());
    // Names are resolved against the template record, while the value below is asked of a real
    // assignment; both number their fields alike.
    Assignment* prototype = GetAssignmentPrototypes().templateRecord;
    FormulaDescriptor& field = GetPrototypes().assignmentFormulas->entries[0];
    field.SetFormulaName("Twice");
    ErrorReport report;
    ASSERT_TRUE(CompileFormulaField(field, "Number 1 * 2", prototype, report).ok()) << report.Format();
    bool probe = true;
    (void)CompiledFormulaOf(field)->Evaluate(prototype, &probe);
    TakeResultType(field);
    const int16_t twice = assignment.BuiltInFieldCount();
    const FieldValue value = assignment.FieldValueOf(twice);
    ASSERT_NE(value.Data(), nullptr);
    ASSERT_NE(value.Data(), UnavailableValue);
    double number = 0;
    std::memcpy(&number, value.Data(), sizeof number);
    // 21 * 2, which shows that the value comes from this assignment and not from the template the
    // formula was probed on.
    EXPECT_EQ(number, 42.0);
    EXPECT_TRUE(FieldDependsOn(*prototype, twice, number1));
}

TEST_F(FormulaLibraryTest, TheLibraryWrittenAndReadBackGivesTheSameNamesTextsAndTypes)
{
    Define(0, "Weight", "Priority + 1");
    Define(1, "Later", "Sched Start + 2d");
    // Entry 9 is the last of the table, so the round trip covers both ends of it.
    Define(9, "Staff Cost", "SUM(Total Cost)");
    FormulaDescriptor& resource = GetPrototypes().resourceFormulas->entries[4];
    resource.SetFormulaName("Dear");
    ErrorReport report;
    ASSERT_TRUE(CompileFormulaField(resource, "Cost * 2", ResourcePrototypeRecord(), report).ok()) << report.Format();
    const std::string written = Write("KW6.FRM");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 120);
    EXPECT_NE(written.find("Weight\r\nPriority + 1\r\n4\r\n"), std::string::npos);
    // The 7 is the date type that Define took from the probe; Weight, a number, has 4 in the same
    // place.
    EXPECT_NE(written.find("Later\r\nSched Start + 2d\r\n7\r\n"), std::string::npos);

    // Clearing the tables first makes sure that what is found below came from the file.
    TheFormulaLibrary().Reset();
    EXPECT_STREQ(Tasks().entries[0].formulaName, "Formula 0");
    ASSERT_TRUE(Read("KW6.FRM"));
    // Writing once more and comparing the bytes covers all forty formulas, including the ones not
    // looked at singly below.
    EXPECT_EQ(Write("AGAIN.FRM"), written);
    EXPECT_STREQ(Tasks().entries[9].formulaName, "Staff Cost");
    EXPECT_STREQ(Tasks().entries[9].Source(), "SUM(Total Cost)");
    EXPECT_EQ(walls->FieldTypeOf(TaskFormulaField(1)), Date);
    EXPECT_EQ(NumberOf(*walls, TaskFormulaField(0)), 701.0);
    EXPECT_STREQ(GetPrototypes().resourceFormulas->entries[4].formulaName, "Dear");
}

TEST_F(FormulaLibraryTest, AResultTypeLineThatIsNoNumberStopsTheReadingAtThatFormula)
{
    Put("BAD.FRM", Library({{"Weight", "Priority + 1", "4"}, {"Broken", "Priority * 3", "four"}, {"Never", "5", "4"}}));
    EXPECT_FALSE(Read("BAD.FRM"));
    EXPECT_STREQ(Tasks().entries[0].formulaName, "Weight");
    // The name is already in the table when the bad type line is met, so the failing formula is
    // left partly read, and the one after it untouched.
    EXPECT_STREQ(Tasks().entries[1].formulaName, "Broken");
    EXPECT_STREQ(Tasks().entries[2].formulaName, "Formula 2") << "the reading stopped before it";
    // Through the file kind the failed read is the file error.
    auto* kind = dynamic_cast<FileKind*>(RegisteredSetupFileFlags()->KindOf(SetupFileBit::Formulas));
    ASSERT_NE(kind, nullptr);
    RegisteredSetupFileFlags()->EndStartup(0);
    // Drops earlier messages, so the count below is that of Open alone.
    boxes.clear();
    (void)kind->Open(PathOf("BAD.FRM").c_str(), false, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().text.find("BAD.FRM"), std::string::npos) << boxes.front().text;
}

TEST_F(FormulaLibraryTest, TwoFormulasUsingEachOtherReadAndBothGiveNoValueAtOnce)
{
    // Ping's text names Pong before Pong's own lines have been read, so the texts cannot all be
    // resolved in the order of the file.
    Put("CYCLE.FRM", Library({{"Ping", "Pong + 1", "4"}, {"Pong", "Ping + 1", "4"}, {"Plain", "Priority", "4"}}));
    ASSERT_TRUE(Read("CYCLE.FRM"));
    EXPECT_EQ(walls->FieldValueOf(TaskFormulaField(0)).Data(), UnavailableValue);
    EXPECT_EQ(walls->FieldValueOf(TaskFormulaField(1)).Data(), UnavailableValue);
    // The file gives type 4 for Ping, but the cycle found on reading replaces it by the error
    // type.
    EXPECT_EQ(walls->FieldTypeOf(TaskFormulaField(0)), token_types::Error);
    EXPECT_EQ(EvaluationGuard::Depth(), 0);
    EXPECT_STREQ(Tasks().entries[0].Source(), "Pong + 1") << "the text is kept for editing";
    EXPECT_TRUE(CompiledFormulaOf(Tasks().entries[0])->IsEmpty()) << "no walk enters it";
    // Plain stands in the same file outside the cycle and keeps its value, the walls' priority.
    EXPECT_EQ(NumberOf(*walls, TaskFormulaField(2)), 700.0);
    DataRecord& record = *TaskPrototypeRecord();
    EXPECT_FALSE(FieldDependsOnOther(record, TaskFormulaField(0), TaskFormulaField(0)));
}

TEST_F(FormulaLibraryTest, AFormulaAndAFilterReachingEachOtherAreMarkedFailingOnReading)
{
    // Task formula 0 adds 1 to the filter field of "Loop"; "Loop" tests formula 0.
    Define(0, "Looped", "Priority");
    // The filter is made while formula 0 is still a plain "Priority". The file then keeps the name
    // "Looped" and changes the text, which closes the circle from formula to filter and back.
    TaskFilter("Loop", {{"Looped", ">", "10"}});
    Put("LOOP.FRM", Library({{"Looped", "Loop + 1", "4"}}));
    ASSERT_TRUE(Read("LOOP.FRM"));
    EXPECT_EQ(walls->FieldValueOf(TaskFormulaField(0)).Data(), UnavailableValue);
    EXPECT_EQ(walls->FieldTypeOf(TaskFormulaField(0)), token_types::Error);
}

}  // namespace
}  // namespace filtertest
