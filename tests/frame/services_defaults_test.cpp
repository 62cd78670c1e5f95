// The filter, files, model and resource services as a new table holds them, before any provider
// registered: every entry can be called and answers the default its header documents, each is
// named by the start-up check until a provider sets it, and putting the default back (as a
// provider does when it withdraws) names it again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/change_codes.h"
#include "core/services/service_entry.h"
#include "frame/services/services_check.h"
#include "model/project.h"
#include "model/task.h"

namespace {

// Entries answering as documented, by their names in the start-up check.
using Answers = std::vector<std::pair<std::string, bool>>;

// The names the start-up check gives for a table.
std::set<std::string> Named(const std::vector<const char*>& names) { return {names.begin(), names.end()}; }

// Collects the names the rows give, without their answers. A set drops order and repeats, so the
// result compares directly with what Named makes of MissingEntries, but a row written twice for
// one entry goes unnoticed.
std::set<std::string> NamesOf(const Answers& answers)
{
    std::set<std::string> names;
    for (const auto& [name, asDocumented] : answers)
        names.insert(name);
    return names;
}

// The answers were worked out when the list was built, so this only reports them. EXPECT rather
// than ASSERT lets one run name every entry that answers differently.
void ExpectEachAsDocumented(const Answers& answers)
{
    for (const auto& [name, asDocumented] : answers)
        EXPECT_TRUE(asDocumented) << name;
}

// Stand-ins for the filter layer's objects: the defaults never look at them.
char listPlace, filterPlace, otherPlace, compiledPlace;
// Each pointer is the address of a char of its own, so it is not null and differs from the others.
// No such object lies behind it: it may be passed to a default entry, but reading through it would
// be undefined.
FilterList* const kList = reinterpret_cast<FilterList*>(&listPlace);
Filter* const kFilter = reinterpret_cast<Filter*>(&filterPlace);
Filter* const kOtherFilter = reinterpret_cast<Filter*>(&otherPlace);
void* const kCompiled = &compiledPlace;

TEST(ServicesDefaults, ANewFilterTableHasNoFiltersAndPassesEveryRecord)
{
    const FilterServices filters;
    Project project;
    Task task(nullptr);
    // The entries called for their effect run before the answers are gathered, so the rows below
    // also show that choosing a filter or making the lists left nothing behind in the table.
    filters.setCurrentTaskFilter(kFilter);
    filters.setCurrentResourceFilter(kFilter);
    filters.emptyFormula(kCompiled);
    filters.runFiltersDialog(nullptr, nullptr, filter_kinds::Task);
    filters.runFormulasDialog(nullptr, nullptr);
    filters.createFilterLists();
    filters.destroyFilterLists();
    // Without the filter layer a pass is nothing, and closing nothing is harmless.
    void* pass = filters.openFilterPass();
    // Closing gets exactly what opening answered, here null, as a caller without a provider would
    // pass it on.
    filters.closeFilterPass(pass);
    // The rows are evaluated in the order written. A row that is plainly true stands for an entry
    // already called above: reaching this point is its whole proof, and the row is there to put
    // its name in the list.
    const Answers answers = {
        {"FilterServices.taskFilters", filters.taskFilters() == nullptr},
        {"FilterServices.resourceFilters", filters.resourceFilters() == nullptr},
        // Selecting a filter above chose none.
        {"FilterServices.currentTaskFilter", filters.currentTaskFilter() == nullptr},
        {"FilterServices.currentResourceFilter", filters.currentResourceFilter() == nullptr},
        {"FilterServices.count", filters.count(kList) == 0},
        {"FilterServices.numberAt", filters.numberAt(kList, 0) == 0},
        {"FilterServices.positionOf", filters.positionOf(kList, 3) == -1},
        {"FilterServices.byNumber", filters.byNumber(kList, 3) == nullptr},
        {"FilterServices.findOrAdd", filters.findOrAdd(kList, "Critical") == nullptr},
        {"FilterServices.openFilterPass", pass == nullptr},
        {"FilterServices.closeFilterPass", true},
        {"FilterServices.matches", filters.matches(kFilter, &task)},
        {"FilterServices.name", filters.name(kFilter) == nullptr},
        {"FilterServices.isBuiltIn", !filters.isBuiltIn(kFilter)},
        {"FilterServices.refersTo", !filters.refersTo(kFilter, kOtherFilter, &task)},
        {"FilterServices.evaluateFormula", filters.evaluateFormula(kCompiled, &task) == nullptr},
        {"FilterServices.emptyFormula", true},
        {"FilterServices.formulaRefersTo", !filters.formulaRefersTo(kCompiled, kFilter)},
        {"FilterServices.setCurrentTaskFilter", true},
        {"FilterServices.setCurrentResourceFilter", true},
        {"FilterServices.runFiltersDialog", !Provided(filters, &FilterServices::runFiltersDialog)},
        {"FilterServices.runFormulasDialog", !Provided(filters, &FilterServices::runFormulasDialog)},
        // Without the filter layer there are no lists to make or free, and still none after.
        {"FilterServices.createFilterLists", filters.taskFilters() == nullptr},
        {"FilterServices.destroyFilterLists", filters.resourceFilters() == nullptr},
    };
    ExpectEachAsDocumented(answers);
    // Equality works both ways: an entry added to the table without a row here fails, and so does
    // a row whose name the check does not give.
    EXPECT_EQ(NamesOf(answers), Named(MissingEntries(filters))) << "every entry is here and in the check";
}

TEST(ServicesDefaults, ANewFilesTableHasNoLibrariesCancelsPromptsAndLetsTheProgramClose)
{
    const FilesServices files;
    Project group;
    files.createFormulaFileKind();
    files.destroyFormulaFileKind();
    files.loadSetupFiles(SetupFileBit::Formulas | SetupFileBit::Calendars);
    files.markSetupFileChanged(SetupFileBit::Calendars);
    files.markCalendarUsersChanged(nullptr);
    files.clearGroupLists(group);
    files.runSaveAsDialog(0, 0);
    // A calendar kept by the caller is left as it is.
    Calendar* const kept = reinterpret_cast<Calendar*>(&otherPlace);
    // Starts as a pointer that is not null, so a default that cleared or replaced the caller's
    // calendar would show.
    Calendar* calendar = kept;
    // The default answers Ok and leaves the pointer alone, so Ok by itself does not tell a caller
    // that a calendar was found.
    const uint16_t found = files.findOrCreateCalendar("Night Shift", &calendar);
    // The buffer has room for 8 characters and holds 5 with the terminator. The refused prompt
    // must leave them, so the text is compared as well as the answer.
    char typed[8] = "kept";
    const bool password = files.askPassword("A.KWP", typed, int16_t(sizeof typed));
    // The first of two calls. This one switches painting off and should answer true, the state
    // before it. The one in the rows switches it on and should answer true again; a table that had
    // really stored the false would answer false there.
    const bool painted = files.setPaintEnabled(false);
    // The defaults lean two ways: questions that would change data are refused (no password,
    // Cancel for merge or replace), while steps on the way to closing or opening let the caller go
    // on (Done, true).
    const Answers answers = {
        {"FilesServices.createFormulaFileKind", true},
        {"FilesServices.destroyFormulaFileKind", true},
        {"FilesServices.loadSetupFiles", true},
        {"FilesServices.markSetupFileChanged", true},
        {"FilesServices.findOrCreateCalendar", found == CalendarRefResult::Ok && calendar == kept},
        {"FilesServices.calendarCount", files.calendarCount() == 0},
        {"FilesServices.calendarAt", files.calendarAt(0) == nullptr},
        {"FilesServices.findCalendar", files.findCalendar("Standard") == nullptr},
        {"FilesServices.markCalendarUsersChanged", true},
        {"FilesServices.clearGroupLists", true},
        {"FilesServices.askPassword", !password && std::string(typed) == "kept"},
        {"FilesServices.askMergeOrReplace", files.askMergeOrReplace("CREW.KWT", true, 1) == MergeAnswer::Cancel},
        {"FilesServices.exitWalk", files.exitWalk(0) == ExitWalkResult::Done},
        {"FilesServices.saveChangedSetupFiles", files.saveChangedSetupFiles(0)},
        {"FilesServices.runSaveAsDialog", !Provided(files, &FilesServices::runSaveAsDialog)},
        {"FilesServices.confirmOpenGroup", files.confirmOpenGroup(0, group)},
        // Switching painting off answers that it was on, and it stays on.
        {"FilesServices.setPaintEnabled", painted && files.setPaintEnabled(true)},
    };
    ExpectEachAsDocumented(answers);
    EXPECT_EQ(NamesOf(answers), Named(MissingEntries(files))) << "every entry is here and in the check";
}

TEST(ServicesDefaults, ANewModelTableSchedulesNothing)
{
    const ModelServices model;
    model.invalidateAndScheduleAllProjects();
    model.finishCalendarEdit(nullptr, change_codes::kCalendarsChanged, true);
    const Answers answers = {
        {"ModelServices.invalidateAndScheduleAllProjects", true},
        {"ModelServices.finishCalendarEdit", true},
    };
    // Both rows are plainly true, so there are no answers to report one by one. What is tested is
    // that the calls above return and that the names agree.
    EXPECT_EQ(NamesOf(answers), Named(MissingEntries(model))) << "every entry is here and in the check";
}

TEST(ServicesDefaults, ANewResourceTableWidensNothingAndTotalsNothing)
{
    const ResourceServices resources;
    Project project;
    Task task(nullptr);
    // Both ends are passed by reference. Widening would lower the 100 or raise the 200, so finding
    // both unchanged shows that the default did neither.
    int32_t earliest = 100, latest = 200;
    resources.widenToDistributions(task.ownAssignment, earliest, latest);
    const Answers answers = {
        {"ResourceServices.widenToDistributions", earliest == 100 && latest == 200},
        {"ResourceServices.projectValueTotal",
         resources.projectValueTotal(project, 1, false) == 0.0 && resources.projectValueTotal(project, 1, true) == 0.0},
        {"ResourceServices.ganttEffortMeasure",
         [measure = resources.ganttEffortMeasure()] {
             // The capture asks for the measure once and all three flags are read from that
             // answer. The lambda is called on the spot, so the row holds a bool like the others.
             return !measure.inCost && !measure.byWorkPerformed && !measure.allResources;
         }()},
    };
    ExpectEachAsDocumented(answers);
    EXPECT_EQ(NamesOf(answers), Named(MissingEntries(resources))) << "every entry is here and in the check";
}

// One entry of each table set by a provider, then withdrawn by putting the default back.
template <class Table, class Entry>
void ExpectNamedUntilProvided(Entry Table::*entry, Entry provided, const char* name)
{
    SCOPED_TRACE(name);
    Table table;
    // Guards the comparison below: erasing a misspelt name would change nothing in the expected
    // set, and this line points at the name itself.
    EXPECT_TRUE(Named(MissingEntries(table)).count(name));
    table.*entry = provided;
    EXPECT_TRUE(Provided(table, entry));
    // Expected is a new table's list less this one name, for a filter table 23 of its 24.
    // Comparing whole sets also catches a provider that hides a neighbouring entry.
    std::set<std::string> expected = Named(MissingEntries(Table{}));
    expected.erase(name);
    EXPECT_EQ(Named(MissingEntries(table)), expected) << "only the provided entry is no longer named";
    // Withdrawing copies the entry from a new table instead of writing null, so the entry can
    // still be called afterwards.
    table.*entry = Table{}.*entry;
    EXPECT_FALSE(Provided(table, entry));
    EXPECT_TRUE(Named(MissingEntries(table)).count(name));
}

TEST(ServicesDefaults, TheStartUpCheckNamesAnEntryUntilAProviderSetsItAndAgainOnceWithdrawn)
{
    // Entries with a named default and entries with the null answer.
    ExpectNamedUntilProvided(
        &FilterServices::matches, +[](Filter*, DataRecord*) { return false; }, "FilterServices.matches");
    // The plus turns the lambda into a plain function pointer, which Entry needs because it is
    // deduced from both arguments. The types must match exactly: returning a bare 0 would make the
    // result int, and the call would not compile.
    ExpectNamedUntilProvided(
        &FilterServices::positionOf, +[](const FilterList*, uint16_t) { return int16_t(0); },
        "FilterServices.positionOf");
    ExpectNamedUntilProvided(
        &FilesServices::exitWalk, +[](win::HWND) { return ExitWalkResult::Cancelled; }, "FilesServices.exitWalk");
    ExpectNamedUntilProvided(
        &FilesServices::askMergeOrReplace, +[](const char*, bool, int16_t) { return MergeAnswer::Merge; },
        "FilesServices.askMergeOrReplace");
    ExpectNamedUntilProvided(
        &FilesServices::calendarCount, +[] { return int16_t(1); }, "FilesServices.calendarCount");
    // This provider does nothing, just as the default does nothing, yet it counts as provided: the
    // check goes by which function is registered, not by its effect.
    ExpectNamedUntilProvided(
        &ModelServices::invalidateAndScheduleAllProjects, +[] {}, "ModelServices.invalidateAndScheduleAllProjects");
    ExpectNamedUntilProvided(
        &ResourceServices::projectValueTotal, +[](const Project&, int16_t, bool) { return 1.0; },
        "ResourceServices.projectValueTotal");
}

}  // namespace
